#pragma once

// The plan update dialog "修改计划": the pace of the current plan book chosen on a wheel of the
// server's options and saved, or the book's plan records cleared. The owner of the plan beans
// opens it and passes its reload of today's plan, which runs after a save or a clear.

#include "common/repository/model/HomeTodayPlanBookInfoBean.h"
#include "common/repository/model/LoginPlanBookInfoBean.h"
#include "page/bookshelf/update_plan_logic/UpdatePlanLogic.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace notebook {

using HomeTodayPlanBookInfoBean = net::home_today_plan_book_info_bean::HomeTodayPlanBookInfoBean;
using LoginPlanBookInfoBean = net::login_plan_book_info_bean::LoginPlanBookInfoBean;

inline const QString kUpdatePlanRouteName = QStringLiteral("/showUpdatePlanDialog");
inline const QString kUpdatePlanTitle = QStringLiteral("修改计划");
inline const QString kPlanMissingText = QStringLiteral("计划不存在");
inline const QString kSavePlanText = QStringLiteral("保存计划");
inline const QString kSavePlanDoneText = QStringLiteral("保存计划成功");
inline const QString kClearRecordsText = QStringLiteral("清空记录");
inline const QString kClearConfirmTitle = QStringLiteral("是否清空学习数据");
inline const QString kClearConfirmContent = QStringLiteral("计划学习和计划复习数据，清空后将无法撤销，是否确定清空?");
inline const QString kClearDoneText = QStringLiteral("清空学习数据成功");
inline const QString kWordsPerDayHeading = QStringLiteral("每天背单词");
inline const QString kDaysHeading = QStringLiteral("完成天数");

// The option wheel: one row per option, the centred row at offset index × row height. It
// scrolls by mouse wheel (a row per notch) and by drag, and snaps to a row when let go.
class PlanOptionWheel : public QWidget {
    Q_OBJECT
public:
    using RowBuilder = std::function<QWidget *(int index)>;

    PlanOptionWheel(WheelScrollController *controller, int rowCount, RowBuilder builder, QWidget *parent = nullptr);
    ~PlanOptionWheel() override;

    double rowHeight() const { return m_rowHeight; }
    int rowCount() const { return m_rowCount; }
    // Rebuilds the rows (the highlight follows the selected index).
    void rebuildRows();
    QList<QWidget *> rows() const { return m_rows; }

    // Where the wheel snaps for a given offset: the nearest row inside the list.
    double snappedOffset(double offset) const;

    std::function<void(int index)> onSelectedItemChanged;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void place();
    void moveTo(double offset, bool snap);

    QPointer<WheelScrollController> m_controller;
    int m_rowCount;
    RowBuilder m_builder;
    double m_rowHeight;
    QList<QWidget *> m_rows;
    std::optional<double> m_dragFrom;
    double m_dragStartOffset = 0;
    int m_reported = -1;
};

// The card of the dialog (title, book band, headings, wheel, save button) with the close icon.
class UpdatePlanDialogView : public QWidget {
    Q_OBJECT
public:
    UpdatePlanDialogView(const QString &bookName, const BookPlanSettingInfo &options, core::Observable<int> &selectedIndex,
                         WheelScrollController *wheelController, QWidget *parent = nullptr);

    PlanOptionWheel *wheel() const { return m_wheel; }
    QWidget *saveButton() const { return m_save; }
    QWidget *clearButton() const { return m_clear; }
    QWidget *closeButton() const { return m_close; }

    std::function<void()> onSave;
    std::function<void()> onClear;
    std::function<void()> onCloseTapped;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_card;
    PlanOptionWheel *m_wheel;
    QWidget *m_save;
    QWidget *m_clear;
    QWidget *m_close;
};

// One wheel row for option `index` = [words, days], highlighted when `index` is selected.
QWidget *updatePlanListRow(int index, const QString &words, const QString &days, int selectedIndex);

// After the next drawn frame: when the wheel is shown, preselects the book's default option
// (kept inside the list) and jumps the wheel to it.
void goScrollViewMiddle(WheelScrollController *wheelScrollViewController, const BookPlanSettingInfo &info,
                        core::Observable<int> &selectedIndex, QObject *context);

// Checks the login and the plan, loads the options and shows the dialog unless one is open;
// settles when the dialog has closed or at once when it does not open.
core::Future<void> showUpdatePlanDialog(QWidget *context, const std::optional<HomeTodayPlanBookInfoBean> &todayPlanInfo,
                                        const std::optional<LoginPlanBookInfoBean> &loginPlanBookInfo,
                                        std::function<core::Future<void>()> onPlanChanged,
                                        core::Observable<bool> &dialogOpen, core::Observable<int> &selectedIndex,
                                        UpdatePlanLogic &logic, WheelScrollController *wheelScrollViewController);

} // namespace notebook
