#pragma once

// "重点单词": the article's key words, one row each (notebook button, word with its phonetic and
// speaker, meanings, "去学习"). A row tap highlights the row and plays the word; the phonetic
// pill plays it without moving the highlight. Notebook changes made in word study come back
// through the new-word events.

#include "common/audio/DefaultVoiceUtils.h"
#include "common/repository/model/SwBookReadOtherDetail.h"
#include "core/async/Future.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QVariantAnimation;

namespace browse {
class MeasuredRowList;
}

namespace article {

class ArticleReadTabController;

using model::sw_book_read_other_detail::WordList;

inline const QString kGoStudyText = QStringLiteral("去学习");
inline const QString kWordStudyTitle = QStringLiteral("单词详情");

class AccumulationWordPage : public QWidget {
    Q_OBJECT
public:
    // How the page opens word study for one word and the notebook sheet (replaceable in tests).
    using WordStudyOpener = std::function<core::Future<QVariant>(QWidget *context, qint64 id, const QString &name)>;
    using NoteSheetOpener =
        std::function<void(QWidget *context, qint64 id, const QString &name, std::function<void(bool)> onResult)>;
    static void setWordStudyOpener(WordStudyOpener opener);
    static void setNoteSheetOpener(NoteSheetOpener opener);

    // `rows` belongs to the article's extras; notebook marks are changed in it in place.
    AccumulationWordPage(ArticleReadTabController *controller, std::vector<WordList> *rows, QWidget *parent = nullptr);
    ~AccumulationWordPage() override;

    int selectedIndex() const { return m_selected; }
    int playingIndex() const { return m_playing; }
    // The rows: only those near the view are built, and a change updates the rows it touches.
    browse::MeasuredRowList *list() const { return m_list; }
    media::DefaultVoiceUtils &player() { return *m_player; }
    QVariantAnimation *playingAnimation() const { return m_animation; }

    void tapRow(int index);
    void tapPhonetic(int index);
    void tapNotebook(int index);
    core::Future<void> tapGoStudy(int index);
    core::Future<void> pauseAudioIfPlaying();
    core::Future<void> playWord(const QString &url);

private:
    class Row;

    QWidget *buildRow(int index);
    // The row's widget while it is built, else nullptr.
    Row *builtRow(int index) const;
    void setSelected(int index);
    void setPlaying(int index);
    // Shows the notebook marks of the rows of word `id` as the words say.
    void showNotebookMarks(qint64 id);

    QPointer<ArticleReadTabController> m_controller;
    std::vector<WordList> *m_rows;
    int m_selected = -1;
    int m_playing = -1;
    media::DefaultVoiceUtils *m_player;
    QVariantAnimation *m_animation;
    browse::MeasuredRowList *m_list = nullptr;
};

} // namespace article
