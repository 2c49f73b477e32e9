#pragma once

// The own-notebook word list page: no title text, the settings icon at the right of the title
// bar, the header card, the rows (each can be swiped open to remove its word) and "开始学习".

#include "core/base/BaseView.h"
#include "page/word/note_common/WordListParts.h"
#include "page/word/words_list_custom_notebook/WordsListCustomNotebookController.h"

#include <QPointer>

namespace notebook {

// A row that a drag from right to left opens, revealing its end action (30 % of the row).
// Rows of one group close each other when one opens.
class SwipeRow : public QWidget {
    Q_OBJECT
public:
    SwipeRow(QWidget *content, QWidget *action, QWidget *parent = nullptr);
    bool isOpen() const { return m_open; }
    void open();
    void close();
    QWidget *content() const { return m_content; }
    QWidget *action() const { return m_action; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void opened();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *m_content;
    QWidget *m_action;
    bool m_open = false;
    std::optional<QPoint> m_pressAt;
    bool m_dragged = false;
};

// Closes every built swipe row of the list but `except` (rows alone or wrapped in a group).
void closeSwipeRows(WordListArea *list, const SwipeRow *except = nullptr);

class WordsListCustomNotebookView : public core::BaseView<WordsListCustomNotebookController> {
    Q_OBJECT
public:
    explicit WordsListCustomNotebookView(Factory factory = {}, QWidget *parent = nullptr);

    QList<QWidget *> appBarActions() override;
    QWidget *buildWidget() override;

    WordListArea *listArea() const { return m_list; }
    WordListHeader *header() const { return m_header; }
    QWidget *settingsIcon() const { return m_settings; }
    // The open menu (nullptr when closed) and its items.
    QWidget *menu() const { return m_menu; }

    void _showSettingMenu();
    void chooseMenu(const QString &text);
    void startStudy();

private:
    QWidget *_buildWordHeaderSizedBox();
    QWidget *_buildWordListStack();
    void _buildWordDateList();
    void updateRows();
    QWidget *buildEndActionPane(int position);
    QWidget *_buildStartStudyButton();

    QPointer<QWidget> m_settings;
    QPointer<QWidget> m_menu;
    QPointer<WordListArea> m_list;
    QPointer<WordListHeader> m_header;
};

} // namespace notebook
