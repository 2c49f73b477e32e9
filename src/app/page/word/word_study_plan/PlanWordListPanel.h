#pragma once

// The body the plan and review word lists share: the header card, the rows (each with its own
// cover value, its mark and the selected row's playing look, updated in place) and the start
// button, which opens word study and reloads 500 ms after it closes.

#include "page/word/note_common/WordListParts.h"
#include "page/word/word_study_plan/PlanWordListController.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace notebook {

class PlanWordListPanel : public QWidget {
    Q_OBJECT
public:
    using MarkOf = std::function<QString(const PlanWordItemBean &)>;

    PlanWordListPanel(PlanWordListController *controller, QString startText, MarkOf markOf, QWidget *parent = nullptr);

    WordListHeader *header() const { return m_header; }
    WordListArea *listArea() const { return m_list; }
    QWidget *startButton() const { return m_start; }
    // The row at `position`, scrolled into view when it was not built.
    WordRowView *row(int position) const;

    void startStudy();

private:
    QWidget *_buildWordListStack();
    void _buildWordDateList();
    void updateRows();
    WordRowView *_buildWordItem(const PlanWordItemBean &item, int position);
    std::vector<QString> marks() const;

    PlanWordListController *m_controller;
    QString m_startText;
    MarkOf m_markOf;
    QPointer<WordListHeader> m_header;
    QPointer<WordListArea> m_list;
    QPointer<QWidget> m_start;
    std::vector<std::optional<qint64>> m_shownIds;
    std::vector<QString> m_shownMarks;
};

} // namespace notebook
