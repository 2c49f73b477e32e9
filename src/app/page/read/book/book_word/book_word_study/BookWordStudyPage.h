#pragma once

// The chapter's word list: word, phonetic with its voice, meaning, the notebook icon and
// "去学习" per row, page by page with pull-to-refresh and load-more. It finds (or registers)
// the logic for its chapter and removes it when it goes.

#include "BookWordStudyLogic.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace core {
class PositionedList;
}

namespace reader {



class BookWordStudyPage : public QWidget {
    Q_OBJECT
public:
    BookWordStudyPage(qint64 bookId, qint64 catalogueId, QWidget *parent = nullptr);
    ~BookWordStudyPage() override;

    BookWordStudyLogic *logic() const { return m_logic; }
    core::PositionedList *list() const { return m_list; }
    // For tests: the text the list shows before it has words ("" while words show).
    QString stateText() const;
    QString notebookIconOf(int index) const;
    void tapNotebookIcon(int index);
    void tapStudy(int index);
    void tapRow(int index);
    void pullUp();

private:
    void showState();
    QWidget *buildRow(int index);

    QString m_tag;
    QPointer<BookWordStudyLogic> m_logic;
    QStackedLayout *m_stack;
    QWidget *m_spinner;
    QWidget *m_empty;
    QWidget *m_failed;
    QWidget *m_listHolder;
    core::PositionedList *m_list;
    QWidget *m_refresh;
};

} // namespace reader
