#pragma once

// The study-record page: the figures card with its "累计"/"今日" switch over the tab bar and
// the four record pages.

#include "core/base/BaseView.h"
#include "page/article/study_record/StudyRecordController.h"
#include "widget/HorizontalPager.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

namespace browse {
class StudyRecordTabView;
}

namespace browse {

inline const QString kStudyRecordTitle = QStringLiteral("学习记录");
inline const QString kTotalText = QStringLiteral("累计");
inline const QString kTodayText = QStringLiteral("今日");

// The tab bar and the four pages, which the learner swipes between.
class StudyRecordTabContent : public QWidget {
    Q_OBJECT
public:
    explicit StudyRecordTabContent(StudyRecordController *controller, QWidget *parent = nullptr);

    QList<QPushButton *> tabChips() const { return m_chips; }
    core::HorizontalPager *pages() const { return m_pages; }
    // The tab of a page, once it has come into view (nullptr before).
    StudyRecordTabView *tab(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshChips();
    void ensureTab(int index);

    QPointer<StudyRecordController> m_controller;
    QList<QPushButton *> m_chips;
    QScrollArea *m_barScroll = nullptr;
    core::HorizontalPager *m_pages = nullptr;
    QList<StudyRecordTabView *> m_tabs{nullptr, nullptr, nullptr, nullptr};
};

class StudyRecordContent : public QWidget {
    Q_OBJECT
public:
    explicit StudyRecordContent(StudyRecordController *controller, QWidget *parent = nullptr);

    QPushButton *totalSwitch() const { return m_total; }
    QPushButton *todaySwitch() const { return m_today; }
    // The four numbers as shown, with their units.
    QStringList figureTexts() const;
    StudyRecordTabContent *tabContent() const { return m_tabs; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshCard();

    QPointer<StudyRecordController> m_controller;
    QPushButton *m_total = nullptr;
    QPushButton *m_today = nullptr;
    QList<QLabel *> m_numbers;
    QList<QLabel *> m_units;
    StudyRecordTabContent *m_tabs = nullptr;
    QWidget *m_corner = nullptr;
};

class StudyRecordView : public core::BaseView<StudyRecordController> {
    Q_OBJECT
public:
    explicit StudyRecordView(QWidget *parent = nullptr);

    QString pageTitle() const override { return kStudyRecordTitle; }
    core::PageDecoration pageDecoration() const override;
    QWidget *buildWidget() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace browse
