#pragma once

// What the plan update dialog keeps between its openings: the selected option, whether a
// dialog is open, the wheel's scroll controller and the options last loaded. One instance
// lives for the whole run (registered permanently by its owner). Free of widget headers.

#include "common/repository/model/SelectBookPlanSettingInfoBean.h"
#include "core/async/Future.h"
#include "core/base/Controller.h"
#include "core/base/Observable.h"
#include "page/bookshelf/update_plan_logic/WheelScrollController.h"

#include <optional>

namespace notebook {

using BookPlanSettingInfo = net::select_book_plan_setting_info_bean::BookPlanSettingInfo;

class UpdatePlanLogic : public core::Controller {
    Q_OBJECT
public:
    explicit UpdatePlanLogic(QObject *parent = nullptr);
    ~UpdatePlanLogic() override;

    core::Observable<int> selectedIndex{0};
    core::Observable<bool> dialogOpen{false};
    WheelScrollController *wheelScrollViewController = nullptr;

    void onInit() override;
    void onClose() override;

    // Loads the plan options of `bookId` and keeps them as the latest.
    core::Future<BookPlanSettingInfo> loadBookPlanSettingInfo(qint64 bookId);
    const std::optional<BookPlanSettingInfo> &planSettingInfo() const { return m_planSettingInfo; }
    void setPlanSettingInfo(std::optional<BookPlanSettingInfo> info) { m_planSettingInfo = std::move(info); }

    // The option centred at `offset` for the row height the wheel draws with: the nearest row,
    // at least 0 and at most the last option; −1 with no options.
    int _getIndexFromScrollPosition(double offset) const;

private:
    void _wheelScrollListener();

    std::optional<BookPlanSettingInfo> m_planSettingInfo;
};

} // namespace notebook
