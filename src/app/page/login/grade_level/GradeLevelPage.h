#pragma once

// The stage and grade choice: no back control and no way back but the heading, one block of
// grade chips per stage, and "确定" in the bottom bar. Only the login page opens it.

#include "core/base/BaseView.h"
#include "page/login/grade_level/GradeLevelController.h"

namespace usercenter {

class GradeLevelPage : public core::BaseView<GradeLevelController> {
    Q_OBJECT
public:
    explicit GradeLevelPage(QWidget *parent = nullptr);

    bool showAppBar() const override { return false; }
    // The system's back action cannot close the choice.
    core::Future<bool> onWillPop() override { return core::Future<bool>::resolved(false); }
    core::PageDecoration pageDecoration() const override;
    QWidget *buildWidget() override;

private:
    QWidget *buildHeading(QWidget *parent);
    QWidget *buildBottomBar(QWidget *parent);
    void fillStages(QWidget *list);
};

} // namespace usercenter
