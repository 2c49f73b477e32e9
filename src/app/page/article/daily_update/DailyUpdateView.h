#pragma once

// The daily-update page: the header (back, title picture, "每日精选，洞见新知", the now-playing
// icon), the calendar strip and the list of day groups with its load-more footer. It hands
// the strip and the list to its controller as scroll views and reports the list's offsets.

#include "core/base/BaseView.h"
#include "page/article/daily_update/DailyUpdateController.h"

namespace browse {

class LazyRowList;

class DailyUpdateView : public core::BaseView<DailyUpdateController> {
    Q_OBJECT
public:
    DailyUpdateView();
    ~DailyUpdateView() override;

    bool showAppBar() const override { return false; }
    QWidget *buildWidget() override;
    core::PageDecoration pageDecoration() const override;

    // The row heights of the list, in pixels.
    static int headerRowHeight(bool groupHasArticles);
    static int articleRowHeight(bool lastOfGroup);
};

} // namespace browse
