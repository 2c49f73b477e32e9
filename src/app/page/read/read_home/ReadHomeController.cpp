/*
 * Loads the reading home's data and keeps the textbook card in step with the logged-in user,
 * reporting to the page through one changed signal. initData drives the phase, and a generation
 * number shared by its callbacks decides whether an answer still counts. The user watch set up in
 * the constructor leads to onUserChanged, which hands the textbook controller its learner before
 * asking it for data. runStartupDuties chains the version check and the user refresh.
 */
#include "page/read/read_home/ReadHomeController.h"

#include "common/controller/UserInfoController.h"
#include "common/repository/api/AccountApi.h"
#include "common/repository/api/ReadApi.h"
#include "page/read/textbook_reading/entry_widget/TextbookReadingEntryController.h"

namespace browse {

namespace {

constexpr double kCanUpdate = 1;

// The learner a textbook answer belongs to; none when logged out.
std::optional<QString> learnerOf(const core::UserInfoController *info)
{
    if (!info || !info->user())
        return std::nullopt;
    const auto &user = *info->user();
    if (user.domainId)
        return user.domainId;
    // A user with neither id nor token still gives a filled optional holding an empty string, so
    // onUserChanged treats that user as logged in; only a missing user gives nullopt.
    return user.token.value_or(QString());
}

} // namespace

ReadHomeController::ReadHomeController(QObject *parent)
    : QObject(parent), m_textbook(new textbook::TextbookReadingEntryController(this))
{
    connect(m_textbook, &textbook::TextbookReadingEntryController::changed, this, &ReadHomeController::changed);
    // Only later changes of the user load the home textbook; the start-up user refresh is the
    // first of them for a learner who is already logged in.
    if (auto *info = core::UserInfoController::to())
        info->user.watch(this, [this]() { onUserChanged(); });
}

bool ReadHomeController::hasTextbookCard() const { return m_textbook->homeTextbook.has_value(); }

core::Future<void> ReadHomeController::initData()
{
    // The callbacks keep a copy of this number. If a second call starts while the first is
    // running, the counter stands at 2 and answers carrying 1 leave the state alone.
    const quint64 generation = ++m_loadGeneration;
    if (m_phase != Phase::loading) {
        m_phase = Phase::loading;
        emit changed();
    }
    return net::ReadApi::instance()
        .getHomeDataInfo()
        .then(this,
              [this, generation](const model::home_data_info::HomeDataInfo &data) {
                  if (generation != m_loadGeneration)
                      return core::Future<void>::resolved();
                  m_homeData = data;
                  // recover turns a failed versions load into a success, so the next step still
                  // runs and sets the content phase.
                  return m_textbook->loadBookKindByGrade().recover(this, [](const core::Failure &) {});
              })
        .then(this,
              [this, generation]() {
                  if (generation != m_loadGeneration)
                      return;
                  m_phase = Phase::content;
                  emit changed();
              })
        .onFailed(this, [this, generation](const core::Failure &failure) {
            if (generation != m_loadGeneration)
                return;
            m_failure = core::failureLook(failure);
            // Data from an earlier good load is dropped before the signal, so listeners never see
            // the noNetwork phase together with old home data.
            m_homeData.reset();
            m_phase = Phase::noNetwork;
            emit changed();
        });
}

core::Future<void> ReadHomeController::runStartupDuties()
{
    return checkVersion()
        .recover(this, [](const core::Failure &) {})
        .then(this, [this]() {
            auto *info = core::UserInfoController::to();
            if (!info)
                return core::Future<void>::resolved();
            return info->refreshUserInfo().toVoid();
        });
}

core::Future<void> ReadHomeController::checkVersion()
{
    return net::AppVersionApi::instance().appVersionUpdate().then(this, [](const net::app_version::AppVersion &answer) {
        // A missing flag or a number other than 1 leaves the stored address and hint as they were.
        if (!answer.canUpdate || answer.canUpdate->toDouble() != kCanUpdate)
            return;
        auto *info = core::UserInfoController::to();
        if (!info)
            return;
        info->updateUrl = answer.appLink.value_or(QString()).trimmed();
        // The hint follows the trimmed link: a positive answer whose link is missing or blank
        // stores an empty address and shows no hint.
        info->hasNewVersion = !info->updateUrl.isEmpty();
    });
}

void ReadHomeController::onUserChanged()
{
    const std::optional<QString> learner = learnerOf(core::UserInfoController::to());
    m_textbook->setLearner(learner);
    // Without a learner there is no textbook to show: asking would only let an answer bring a
    // card back to a logged-out page.
    if (learner)
        m_textbook->loadTextbookData();
}

} // namespace browse
