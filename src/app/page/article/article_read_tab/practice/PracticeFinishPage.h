#pragma once

// The result page "完成练习": reports the answers once when it opens, then shows the counts, a
// chip per question (right green, wrong red) and, for the chosen chip, the question, the right
// and the chosen option, the passage and the analysis.

#include "page/article/article_read_tab/practice/PracticeResults.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace article {

class PracticeFinishPage : public QWidget {
    Q_OBJECT
public:
    PracticeFinishPage(Exercises exercises, ChosenOptions chosen, qint64 bookId, int correctCount, int errorCount,
                       QWidget *parent = nullptr);

    int shownIndex() const { return m_shownIndex; }
    void showQuestion(int index);

private:
    void rebuildReview();

    Exercises m_exercises;
    ChosenOptions m_chosen;
    qint64 m_bookId;
    int m_correctCount;
    int m_errorCount;
    int m_shownIndex = 0;
    QVBoxLayout *m_overviewColumn = nullptr;
    QPointer<QWidget> m_review;
};

} // namespace article
