#pragma once

// The article category page: the back arrow and the level tabs in the header; below, in a
// translucent panel, the category pills of the selected level over the selected category's
// articles.

#include "core/base/BaseView.h"
#include "page/article/classify/ClassifyController.h"

namespace browse {

class ClassifyView : public core::BaseView<ClassifyController> {
    Q_OBJECT
public:
    QWidget *buildAppBar() override;
    QWidget *buildWidget() override;
    core::PageDecoration pageDecoration() const override;
};

} // namespace browse
