#pragma once

// The two dialogs of a looked-up word (CustomDialogWord, ArticleDialogWord), the dialog that
// plays one video (CustomDialogVideo) and the presenter that WordClick shows them through.
// Both word dialogs share one state: the word, its phonetics and sound pills, its meanings,
// the example sentence and the notebook button; they differ in look and in what they show.

#include "common/interaction/WordClick.h"
#include "common/repository/model/ClickWordDetail.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace interaction {

class GradientButton;
class PhoneticPill;
class PlayingAnimation;

inline const QString kDialogCloseAsset = QStringLiteral("assets/svg/article/dialog_close.svg");
inline const QString kPlayingAsset = QStringLiteral("assets/svg/wordDetail/other/playing.gif");
inline const QString kAddToNotebookText = QStringLiteral("加入生词本");
inline const QString kRemoveFromNotebookText = QStringLiteral("取消生词");
inline const QString kMeaningLabel = QStringLiteral("释意");
inline const QString kSentencePlayTag = QStringLiteral("sentence");

class WordDialogBase : public QWidget {
    Q_OBJECT
public:
    ~WordDialogBase() override;

    const model::click_word_detail::WordClickData &data() const { return m_data; }
    // The notebook sheet's answer: whether the word is still in a notebook.
    void applyNotebookResult(bool stillCollected);
    QString playTag() const { return m_playTag; }
    // The box's height for a width: the content's, the inner insets included.
    int preferredHeight(int width) const;

    // The parts a test presses or reads (null when the dialog does not show them).
    QWidget *closeIcon() const { return m_close; }
    PhoneticPill *ukPill() const { return m_uk; }
    PhoneticPill *usPill() const { return m_us; }
    QWidget *exampleRow() const { return m_example; }
    PlayingAnimation *playingAnimation() const { return m_playing; }
    GradientButton *notebookButton() const { return m_notebook; }
    QStringList meaningLines() const;

protected:
    // What tells the two dialogs apart (sizes in landscape/portrait pairs where they differ).
    struct Look {
        bool article = false;
        bool showClose = true;
        bool showExample = true;
        bool grabHandle = false;
        bool scrolls = false;
    };

    WordDialogBase(model::click_word_detail::WordClickData data, Look look, QWidget *parent);
    void playWordVoice(const model::Text &url);

    void paintEvent(QPaintEvent *event) override;

private:
    void buildContent();
    QWidget *buildWordRow();
    QWidget *buildPills();
    QWidget *buildMeanings();
    QWidget *buildExample();
    QWidget *buildNotebookButton();
    void initAudioPlayer();
    void onPlayerEvent(const QVariantMap &event);
    void playSentence();
    void openNotebookSheet();
    QString notebookText() const;

    model::click_word_detail::WordClickData m_data;
    Look m_look;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_close = nullptr;
    PhoneticPill *m_uk = nullptr;
    PhoneticPill *m_us = nullptr;
    QWidget *m_example = nullptr;
    PlayingAnimation *m_playing = nullptr;
    GradientButton *m_notebook = nullptr;
    QList<QLabel *> m_meanings;
    QString m_playTag;
    const void *m_subscribedStream = nullptr;
    int m_subscription = 0;
};

class CustomDialogWord : public WordDialogBase {
    Q_OBJECT
public:
    explicit CustomDialogWord(model::click_word_detail::WordClickData data, QWidget *parent = nullptr);
};

// The article pages' dialog; in a bottom sheet it has a grab handle and no close icon or
// example, and it says the word once it is on screen.
class ArticleDialogWord : public WordDialogBase {
    Q_OBJECT
public:
    ArticleDialogWord(model::click_word_detail::WordClickData data, WordDialogDirection direction,
                      QWidget *parent = nullptr);
    WordDialogDirection direction() const { return m_direction; }

private:
    WordDialogDirection m_direction;
};

// A window-wide dialog playing one video; a tap closes it.
class CustomDialogVideo : public QWidget {
    Q_OBJECT
public:
    explicit CustomDialogVideo(QString videoUrl, QWidget *parent = nullptr);
    QString videoUrl() const { return m_videoUrl; }
    // Shows the dialog over the page of `context`; settles when it closes.
    static core::Future<void> show(QWidget *context, const QString &videoUrl);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_videoUrl;
};

// Shows the word dialog of `type` as a dialog or bottom sheet; settles once it has closed.
core::Future<void> showWordDialog(QWidget *context, const model::click_word_detail::WordClickData &data,
                                  WordDialogType type, WordDialogDirection direction);

// Makes WordClick show its words with showWordDialog.
void installWordDialogs();

} // namespace interaction
