/*
 * Loads a textbook unit's pages, switches between units and keeps the reading settings with their
 * sleep timer. Opening starts the settings read, and each load waits for it before fetching the
 * book's unit list and then the current unit's pages. Two counters decide which asynchronous
 * answers still count: m_loadGeneration for loads and m_shutdownGeneration for timers. A unit
 * change sets its flags and the new unit before it starts the load, because loadUnit() reads them.
 * Settings changes take effect at once and are saved through a chain of writes.
 */
#include "page/read/textbook_reading/textbook_reading_page/TextbookReadingPageController.h"

#include "core/utils/VariantNumbers.h"
#include "common/audio/TimerSource.h"
#include "common/local/LocalStorage.h"
#include "common/repository/api/ReadApi.h"
#include "core/utils/Toast.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cmath>

namespace textbook {

namespace {

// Shared by all page controllers and not owned: a source set here must stay alive while it is in
// use, and null brings back the system timers.
media::TimerSource *g_timerSource = nullptr;

media::TimerSource &timerSource()
{
    return g_timerSource ? *g_timerSource : media::TimerSource::system();
}

constexpr double kMsPerHour = 3600000.0;

} // namespace

void TextbookReadingPageController::setTimerSource(media::TimerSource *source)
{
    g_timerSource = source;
}

TextbookReadingPageController::TextbookReadingPageController(QVariant arguments, QObject *parent)
    : BaseController(parent), m_arguments(std::move(arguments))
{
}

// Gives 0 when the arguments are not a map or the value holds no usable number. Floating values
// are cut toward zero, so 12.9 becomes 12, and infinity or NaN gives 0; text must parse as a whole
// integer.
qint64 TextbookReadingPageController::bookId() const
{
    if (m_arguments.typeId() != QMetaType::QVariantMap)
        return 0;
    const QVariant value = m_arguments.toMap().value(QStringLiteral("bookId"));
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        return std::isfinite(number) ? qint64(std::trunc(number)) : 0;
    }
    default:
        break;
    }
    if (const auto integer = core::integerOf(value))
        return *integer;
    bool ok = false;
    const qint64 parsed = value.toString().toLongLong(&ok);
    return ok ? parsed : 0;
}

void TextbookReadingPageController::onInit()
{
    if (m_arguments.typeId() == QMetaType::QVariantMap) {
        const QVariant unit = m_arguments.toMap().value(QStringLiteral("bookUnitItem"));
        if (unit.canConvert<TextbookBookUnitItem>())
            currentBookUnitItem = unit.value<TextbookBookUnitItem>();
    }
    // Started before the base initialisation, so that a load begun from there already has
    // m_settingsReady to wait for.
    m_settingsReady = restoreSettings();
    BaseController::onInit();
}

void TextbookReadingPageController::onClose()
{
    m_closed = true;
    // Makes a pending timer's callback stale, while m_closed keeps a late settings read from
    // arming a new one.
    ++m_shutdownGeneration;
    m_shutdownArmed = false;
    BaseController::onClose();
}

core::Future<void> TextbookReadingPageController::loadData()
{
    // Raising the counter is what turns every earlier load stale.
    return loadUnit(++m_loadGeneration);
}

core::Future<void> TextbookReadingPageController::loadUnit(quint64 generation)
{
    // A unit change that preserves content leaves the load state as it is until the new pages
    // arrive.
    if (!m_preserveContent)
        showLoading();
    // Every step asks whether a newer load has started: its answer then belongs to a unit that
    // is no longer current and is dropped, failures included.
    return m_settingsReady
        .recover(this, [](const core::Failure &) {})
        .then(this,
              [this, generation]() -> core::Future<void> {
                  // The unit list belongs to the book, not to the unit, so one successful fetch
                  // serves all later loads.
                  if (!isCurrent(generation) || unitInfo())
                      return core::Future<void>::resolved();
                  return net::ReadApi::instance().getBookUnitInfo(bookId()).then(
                      this, [this, generation](const TextbookBookUnitInfo &info) {
                          // A superseded load may still fill in a missing list, since its answer
                          // holds for any unit of the book, but it does not replace one already
                          // there.
                          if (isCurrent(generation) || !unitInfo())
                              unitInfo = info;
                      });
              })
        .then(this,
              [this, generation]() -> core::Future<void> {
                  if (!isCurrent(generation))
                      return core::Future<void>::resolved();
                  const qint64 unitId = currentBookUnitItem.unitId.value_or(0);
                  return net::ReadApi::instance().getBookUnitPageAllList(unitId).then(
                      this, [this, generation](const std::vector<TextbookUnitPageData> &pages) {
                          if (!isCurrent(generation))
                              return;
                          unitPages = TextbookUnitPages{pages};
                          if (pages.empty())
                              showEmpty();
                          else
                              showSuccess();
                      });
              })
        .recover(this,
                 [this, generation](const core::Failure &failure) -> core::Future<void> {
                     // A stale failure becomes a normal end, so the caller of the older load does
                     // not report an error over the newer unit.
                     if (!isCurrent(generation))
                         return core::Future<void>::resolved();
                     return core::Future<void>::failed(failure);
                 })
        .finally(this, [this, generation]() {
            // The unit change ends with the newest load, whoever started it (a unit choice, a
            // retry or a reload on resume); an older load ending later changes nothing.
            if (!isCurrent(generation))
                return;
            m_preserveContent = false;
            isSwitchingUnit = false;
        });
}

core::Future<bool> TextbookReadingPageController::selectUnit(const TextbookBookUnitItem &unit, bool preserveContent)
{
    // Choosing the current unit again counts as success and starts no load. Two units without an
    // id compare equal here as well.
    if (unit.unitId == currentBookUnitItem.unitId)
        return core::Future<bool>::resolved(true);
    isSwitchingUnit = true;
    m_preserveContent = preserveContent;
    currentBookUnitItem = unit;
    unitPages = TextbookUnitPages{};
    if (resetContentHook)
        resetContentHook();
    if (!preserveContent)
        showLoading();
    // A load that replaces one still running for the previous unit, whose answer is then
    // dropped by generation; it keeps the base controller's guard up, so no reload on resume
    // starts beside it.
    const core::Future<void> load = supersedingLoad();
    // Read after the load has started, because loadData() raises the counter; an earlier value
    // would make this load look stale to the checks below.
    const quint64 generation = m_loadGeneration;
    return load
        .recover(this,
                 [this, generation](const core::Failure &failure) {
                     if (isCurrent(generation))
                         handleApiError(failure);
                 })
        .then(this,
              [this, generation]() { return isCurrent(generation) && loadState() == core::LoadState::success; });
}

// Resolves to false without changing anything when there is no unit to move to. With units 1, 2
// and 3 and 2 current, the random way picks 1 or 3 and the ordered way takes 3; from 3 the ordered
// way stops and does not wrap.
core::Future<bool> TextbookReadingPageController::moveToNextUnit(bool random)
{
    std::vector<TextbookBookUnitItem> units;
    if (unitInfo()) {
        // Units without an id are left out, as their pages could not be requested by id.
        for (const auto &unit : unitInfo()->unitList)
            if (unit.unitId)
                units.push_back(unit);
    }
    if (units.size() < 2)
        return core::Future<bool>::resolved(false);
    const auto currentId = currentBookUnitItem.unitId;
    TextbookBookUnitItem picked;
    if (random) {
        std::vector<TextbookBookUnitItem> others;
        for (const auto &unit : units)
            if (unit.unitId != currentId)
                others.push_back(unit);
        if (others.empty())
            return core::Future<bool>::resolved(false);
        const int bound = int(others.size());
        int index = m_randomIndex ? m_randomIndex(bound) : int(QRandomGenerator::global()->bounded(bound));
        // The clamp keeps the access in range whatever m_randomIndex returns.
        picked = others[std::size_t(std::clamp(index, 0, bound - 1))];
    } else {
        auto it = std::find_if(units.begin(), units.end(),
                               [&](const TextbookBookUnitItem &unit) { return unit.unitId == currentId; });
        if (it == units.end() || std::next(it) == units.end())
            return core::Future<bool>::resolved(false);
        picked = *std::next(it);
    }
    return selectUnit(picked, true);
}

core::Future<void> TextbookReadingPageController::restoreSettings()
{
    return core::LocalStorage::get(kTextbookSettingsKey).then(this, [this](const QString &text) {
        // A change made while the read was still running wins over the stored values.
        if (m_settingsTouched || m_closed || text.isEmpty())
            return;
        const auto stored = TextbookReadingSettings::fromJsonText(text);
        if (!stored)
            return;
        // Set directly and not through updateSettings(), so restoring neither writes the settings
        // back nor marks them as touched. The timer then starts over with the full stored hours.
        settings = *stored;
        scheduleShutdown(stored->shutdownHours);
    });
}

void TextbookReadingPageController::updateSettings(const TextbookReadingSettings &next)
{
    m_settingsTouched = true;
    const TextbookReadingSettings old = settings();
    settings = next;
    // Only a changed duration re-arms the timer; otherwise any other setting would restart the
    // countdown.
    if (next.shutdownHours != old.shutdownHours)
        scheduleShutdown(next.shutdownHours);
    // One write at a time, in the order of the changes; a failed write does not stop the next.
    const QString text = next.toJsonText();
    // The writes belong to the store, not to the page: a page that closes still has them done.
    QObject *context = QCoreApplication::instance();
    // The recover step comes before the next save, so an earlier failure is swallowed and does not
    // skip it. The text is captured by value, so each write saves the settings of its own change.
    m_writeChain = m_writeChain.recover(context, [](const core::Failure &) {}).then(context, [text]() {
        return core::LocalStorage::save(kTextbookSettingsKey, text);
    });
}

void TextbookReadingPageController::scheduleShutdown(double hours)
{
    // An earlier timer is not stopped: it still fires, finds another generation and does nothing.
    const quint64 generation = ++m_shutdownGeneration;
    m_shutdownArmed = false;
    // Written this way round so that NaN, like zero and negative hours, leaves the timer off.
    if (!(hours > 0))
        return;
    m_shutdownArmed = true;
    // Fractions of an hour work too: 0.5 gives 1,800,000 ms.
    const auto delay = std::chrono::milliseconds(qint64(std::llround(hours * kMsPerHour)));
    timerSource().singleShot(this, delay, [this, generation]() {
        if (generation != m_shutdownGeneration || m_closed)
            return;
        m_shutdownArmed = false;
        core::Future<void> paused =
            pauseAllTabAudioHook ? pauseAllTabAudioHook() : core::Future<void>::resolved();
        // The message waits until pausing has ended and appears even if pausing failed.
        paused.recover(this, [](const core::Failure &) {}).then(this, []() { core::showToast(kSleepTimerMessage); });
    });
}

} // namespace textbook
