#pragma once

// The past-exam page: the back arrow and the five exam-level tabs in the header, the selected
// level's texts in a translucent panel below.

#include "core/base/BaseView.h"
#include "page/article/past_exam_classify/PastExamClassifyController.h"

namespace browse {

class PastExamClassifyView : public core::BaseView<PastExamClassifyController> {
    Q_OBJECT
public:
    QWidget *buildAppBar() override;
    QWidget *buildWidget() override;
    core::PageDecoration pageDecoration() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace browse
