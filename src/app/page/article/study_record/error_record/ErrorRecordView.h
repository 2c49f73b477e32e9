#pragma once

// The answer review page: the article's card with its attempts, the question chips, the
// selected question with its options, answers and analysis, and the bar with "再次阅读" and
// "重新答题".

#include "core/base/BaseView.h"
#include "page/article/study_record/error_record/ErrorRecordController.h"

#include <QPointer>
#include <QWidget>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace browse {

inline const QString kReadAgainText = QStringLiteral("再次阅读");
inline const QString kAnswerAgainText = QStringLiteral("重新答题");

// A numbered question chip: red when the last answer was wrong, green otherwise; the selected
// one carries a ring.
class QuestionChip : public QWidget {
    Q_OBJECT
public:
    QuestionChip(int index, bool wrong, bool selected, QWidget *parent = nullptr);
    int index() const { return m_index; }
    bool isWrong() const { return m_wrong; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

signals:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_index;
    bool m_wrong;
    bool m_selected;
};

class ErrorRecordContent : public QWidget {
    Q_OBJECT
public:
    explicit ErrorRecordContent(ErrorRecordController *controller, QWidget *parent = nullptr);

    QList<QuestionChip *> chips() const;
    QPushButton *readAgainButton() const { return m_readAgain; }
    QPushButton *answerAgainButton() const { return m_answerAgain; }
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The whole column, for a record that arrived.
    void rebuild();
    void showSelection();
    QWidget *buildBookCard(const SwStudyBookDetail &detail);
    QWidget *buildOverviewCard(const SwStudyBookDetail &detail);
    // The selected question: its text, options, answers and analysis.
    QWidget *buildQuestion(const SwStudyBookDetail &detail, int selected);
    void layoutButtons();

    QPointer<ErrorRecordController> m_controller;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QList<QuestionChip *> m_chips;
    QWidget *m_question = nullptr;
    QWidget *m_bar = nullptr;
    QPushButton *m_readAgain = nullptr;
    QPushButton *m_answerAgain = nullptr;
};

class ErrorRecordView : public core::BaseView<ErrorRecordController> {
    Q_OBJECT
public:
    explicit ErrorRecordView(QWidget *parent = nullptr);

    QString pageTitle() const override;
    core::PageDecoration pageDecoration() const override;
    QWidget *buildWidget() override;
};

} // namespace browse
