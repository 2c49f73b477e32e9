#pragma once

// The tap-a-word look-up: any reading text hands a tapped word to WordClick::handleWordTap,
// which looks it up on the server and shows its word dialog. One dialog at a time for the
// whole application; an answer that arrives while one is open is dropped.

#include "common/repository/model/ClickWordDetail.h"
#include "core/async/Future.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace media {
class TimerSource;
}

namespace interaction {

// Which of the two word dialogs shows the word.
enum class WordDialogType { normal, article };
// A centred dialog or a bottom sheet.
enum class WordDialogDirection { center, bottom };

struct WordTapOptions {
    WordDialogType type = WordDialogType::normal;
    WordDialogDirection direction = WordDialogDirection::center;
    std::function<void()> onShow;  // just before the dialog appears
    std::function<void()> onClose; // once it has gone
};

inline const QString kLookupFailedText = QStringLiteral("网络不好，请稍后重试");
inline const QString kNoMeaningText = QStringLiteral("未找到该单词的释义");
inline const QString kLoginTitle = QStringLiteral("请登录");
inline const QString kLoginConfirmText = QStringLiteral("登录");

class WordClick : public QObject {
    Q_OBJECT
public:
    // The look-up gives up after this long even when the request's own time-outs have not
    // fired (a server that trickles its answer).
    static constexpr int kLookupTimeoutMs = 10000;

    // Shows the dialog of a looked-up word; settles when the dialog has closed.
    using DialogPresenter = std::function<core::Future<void>(QWidget *context,
                                                             const model::click_word_detail::WordClickData &data,
                                                             WordDialogType type, WordDialogDirection direction)>;

    static WordClick &instance();

    // Looks `text` up and shows its dialog. Settles when the look-up has ended: after the
    // dialog closed when one was shown. `context` is any widget of the calling page.
    core::Future<void> handleWordTap(QWidget *context, const QString &text, WordTapOptions options = {});

    // True when a learner is logged in; otherwise offers the login page and answers false.
    static bool checkLogin(QWidget *context);

    // The word as sent to the server: one run of trailing characters that are neither ASCII
    // word characters nor white space is cut ("word!?" -> "word", "café" -> "caf").
    static QString cleanWord(const QString &text);

    bool isDialogOpen() const { return m_dialogOpen; }

    // The word dialogs' side installs the presenter at start-up; tests install their own.
    static void setDialogPresenter(DialogPresenter presenter);
    // nullptr restores Qt's timers.
    static void setTimerSource(media::TimerSource *timers);

private:
    WordClick() = default;

    core::Future<model::click_word_detail::WordClickData> lookUp(const QString &word);
    void presentAnswer(QWidget *context, const model::click_word_detail::WordClickData &data,
                       const WordTapOptions &options, const core::Promise<void> &ended);

    bool m_dialogOpen = false;
};

} // namespace interaction
