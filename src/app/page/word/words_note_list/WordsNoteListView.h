#pragma once

// The notebook list page ("生词本"): the default new-word book above the learner's own
// notebooks, with the "新建词本" button floating over the bottom.

#include "core/base/BaseView.h"
#include "page/word/note_common/NoteWidgets.h"
#include "page/word/words_note_list/WordsNoteListController.h"

#include <QPointer>

namespace notebook {

inline const QString kNotebookListTitle = QStringLiteral("生词本");
inline const QString kSystemSectionTitle = QStringLiteral("系统词本");
inline const QString kCustomSectionTitle = QStringLiteral("自建单词本");
inline const QString kNewNotebookText = QStringLiteral("新建词本");
inline const QString kNewNotebookTitle = QStringLiteral("新增词本名称");
inline const QString kEditNotebookTitle = QStringLiteral("编辑词本名称");
// The page of the default new-word book, registered by its owner under this name.
inline const QString kDefaultNotebookPageName = QStringLiteral("BookShelfWordWidget");

class WordsNoteListView : public core::BaseView<WordsNoteListController> {
    Q_OBJECT
public:
    explicit WordsNoteListView(Factory factory = {}, QWidget *parent = nullptr);

    QString pageTitle() const override { return kNotebookListTitle; }
    QString backgroundImageUrl() const override { return QStringLiteral("assets/images/shelfBg.png"); }
    std::optional<Qt::AspectRatioMode> backgroundImageFit() const override { return Qt::IgnoreAspectRatio; }
    bool resizeForKeyboard() const override { return false; }
    QWidget *buildWidget() override;

    // The card grids of the two sections (for tests).
    CardGrid *defaultSection() const { return m_defaultGrid; }
    CardGrid *customSection() const { return m_customGrid; }

    void openNotebook(NotebookType type, const SelfBookItem &book);
    void editNotebook(const SelfBookItem &book);
    void deleteNotebook(const SelfBookItem &book);
    void newNotebook();

private:
    QWidget *_buildTitle(const QString &text);
    void _buildContent(CardGrid *grid, const std::vector<SelfBookItem> &books, NotebookType type);
    QWidget *_buildNotebookItem(const SelfBookItem &book, NotebookType type);

    QPointer<CardGrid> m_defaultGrid;
    QPointer<CardGrid> m_customGrid;
};

} // namespace notebook
