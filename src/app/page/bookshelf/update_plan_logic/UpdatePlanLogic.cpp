/*
 * Turns the offset of the plan wheel into the selected option. Each offset change runs the
 * listener, which divides by the row height, clamps to the options last loaded and publishes the
 * index only when it differs. onInit must run first, since the scroll controller does not exist
 * before it.
 */
#include "page/bookshelf/update_plan_logic/UpdatePlanLogic.h"

#include "common/repository/api/BookshelfApi.h"

#include <algorithm>
#include <cmath>

namespace notebook {

UpdatePlanLogic::UpdatePlanLogic(QObject *parent) : core::Controller(parent) {}

UpdatePlanLogic::~UpdatePlanLogic() = default;

void UpdatePlanLogic::onInit()
{
    if (wheelScrollViewController)
        return;
    wheelScrollViewController = new WheelScrollController(this);
    connect(wheelScrollViewController, &WheelScrollController::offsetChanged, this, [this]() { _wheelScrollListener(); });
}

void UpdatePlanLogic::onClose()
{
    if (wheelScrollViewController) {
        wheelScrollViewController->disconnect(this);
        wheelScrollViewController->deleteLater();
        // Cleared at once, because deleteLater frees the object only when control is back in the
        // event loop; a later onInit then finds null and makes a new one.
        wheelScrollViewController = nullptr;
    }
    core::Controller::onClose();
}

core::Future<BookPlanSettingInfo> UpdatePlanLogic::loadBookPlanSettingInfo(qint64 bookId)
{
    return net::HomePlanApi::instance().selectBookPlanSettingInfo(bookId).then(this, [this](const BookPlanSettingInfo &info) {
        m_planSettingInfo = info;
        return info;
    });
}

int UpdatePlanLogic::_getIndexFromScrollPosition(double offset) const
{
    const double extent = wheelScrollViewController ? wheelScrollViewController->itemExtent()
                                                    : WheelScrollController::kDefaultItemExtent;
    const int count = m_planSettingInfo ? int(m_planSettingInfo->setUpList.size()) : 0;
    // With rows of 50, an offset of 130 gives 2.6 and so row 3; with three options the upper bound
    // brings it back to 2.
    int index = int(std::lround(offset / extent));
    index = std::max(index, 0);
    return std::min(index, count - 1);
}

void UpdatePlanLogic::_wheelScrollListener()
{
    if (!wheelScrollViewController || !wheelScrollViewController->hasClients())
        return;
    const int index = _getIndexFromScrollPosition(wheelScrollViewController->offset());
    if (index != selectedIndex())
        selectedIndex.set(index);
}

} // namespace notebook
