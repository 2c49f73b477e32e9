/*
 * Loads the stages once, holds the choice the page writes and turns it into the record for the
 * server. The choice is a pair of positions, so it means something only together with the list it
 * was made from. The two static methods depend on their arguments alone.
 */
#include "page/login/grade_level/GradeLevelController.h"

#include "common/controller/UserInfoController.h"
#include "common/local/PrivacyManager.h"
#include "common/repository/api/AccountApi.h"
#include "core/utils/Toast.h"

#include <QCoreApplication>

#include <cmath>

namespace usercenter {

namespace {

// Gives null for a missing list or an index outside it, including the -1 of an unset choice. The
// pointer is valid only as long as the list is.
template <typename T>
const T *at(const std::optional<std::vector<T>> &list, int index)
{
    if (!list || index < 0 || index >= int(list->size()))
        return nullptr;
    return &(*list)[size_t(index)];
}

} // namespace

GradeLevelController::GradeLevelController(QObject *parent) : BaseController(parent) {}

int GradeLevelController::chipColumns(double windowWidth, double chipWidth)
{
    if (chipWidth <= 0)
        return 1;
    // A window of 350 holds 3 chips of 100; one of 80 gives 0, raised to 1 so that callers can
    // divide by the result.
    return std::max(1, int(std::floor(windowWidth / chipWidth)));
}

std::optional<GradeRecord> GradeLevelController::recordFor(const ClassListData &list, const GradeChoice &choice)
{
    const auto *stage = at(list.data, choice.stageIndex);
    if (!stage || !stage->gradeData)
        return std::nullopt;
    const auto *grade = at(stage->gradeData->data, choice.gradeIndex);
    if (!grade || !grade->gradeName || !grade->index || !stage->typeKind || !stage->typeKind->isInteger())
        return std::nullopt;
    return GradeRecord{*grade->gradeName, grade->index->toInt(), stage->typeKind->toInt()};
}

core::Future<void> GradeLevelController::loadData()
{
    // The heading and the button show at once; the stages fill in when they arrive.
    showSuccess();
    if (!m_requested) {
        // Set before the request leaves, so a further load sends no second one.
        m_requested = true;
        net::UserApi::instance()
            .getAddClassListData()
            .then(this, [this](const ClassListData &list) { classList = list; })
            .onFailed(this, [](const core::Failure &) {});
    }
    return core::Future<void>::resolved();
}

void GradeLevelController::confirm()
{
    if (!choice().isSet()) {
        core::showToast(kChooseGradeFirstText);
        return;
    }
    // Without a list or a complete record nothing is sent and the page stays open.
    const auto record = classList() ? recordFor(*classList(), choice()) : std::nullopt;
    if (!record)
        return;
    // Neither is awaited: the page closes at once and the record reaches the server on its own.
    net::UserApi::instance()
        .addSimpleKfRecode(record->gradeName, record->gradeType, record->typeKind)
        .onFailed(qApp, [](const core::Failure &) {});
    const auto *user = core::UserInfoController::to();
    core::PrivacyManager::setUserAddGrade(user && user->user() ? user->user()->domainId : std::nullopt);
    emit closeRequested();
}

} // namespace usercenter
