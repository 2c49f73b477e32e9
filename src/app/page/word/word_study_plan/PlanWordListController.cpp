/*
 * Keeps one list of word rows and applies server pages, cover modes and taps to it, editing the
 * rows in place and then calling m_words.refresh(). Subclasses supply the page request and the
 * count, while the base numbers the requests with m_serial so that an outdated answer can be
 * recognised and dropped. The voice listener and the delayed reload each hang on a small QObject,
 * which is replaced or deleted to end them.
 */
#include "page/word/word_study_plan/PlanWordListController.h"

#include "common/audio/TimerSource.h"
#include "common/audio/TxVoiceUtils.h"

namespace notebook {

namespace {

// Returns a reference to the pointer, so the same function serves for reading the override and for
// setting it.
media::TimerSource *&timerSourceOverride()
{
    static media::TimerSource *source = nullptr;
    return source;
}

media::TimerSource &timerSource()
{
    return timerSourceOverride() ? *timerSourceOverride() : media::TimerSource::system();
}

QStringList translations(const model::Values &values)
{
    QStringList list;
    if (!values)
        return list;
    // An entry that is not a string is shown as its JSON text, so the number 12 becomes "12".
    for (const auto &value : *values)
        list << (value.is_string() ? QString::fromStdString(value.get_ref<const std::string &>()) : QString::fromStdString(value.dump()));
    return list;
}

} // namespace

PlanWordListController::PlanWordListController(QVariantMap arguments, QObject *parent)
    : core::BaseController(parent), m_arguments(std::move(arguments))
{
}

PlanWordListController::~PlanWordListController() = default;

void PlanWordListController::setTimerSource(media::TimerSource *source)
{
    timerSourceOverride() = source;
}

QString PlanWordListController::planId() const
{
    return m_arguments.value(QStringLiteral("planId")).toString();
}

QString PlanWordListController::bookName() const
{
    return m_arguments.value(QStringLiteral("bookName")).toString();
}

// Empty when the text is not a whole decimal number in range: "42" gives 42, "4a" or an empty text
// gives nothing.
std::optional<qint64> PlanWordListController::parsedPlanId() const
{
    bool ok = false;
    const qint64 id = planId().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

WordRowData PlanWordListController::rowData(const PlanWordItemBean &item)
{
    WordRowData row;
    row.wordsBasicId = item.wordsBasicId;
    row.wordName = item.wordName.value_or(QString());
    row.wordSymbolEn = item.wordSymbolEn.value_or(QString());
    row.wordVoiceEn = item.wordVoiceEn.value_or(QString());
    // Kept apart from the list itself, because a missing list and an empty one both give no
    // translations.
    row.hasTranslations = item.wordTranslateList.has_value();
    row.wordTranslateList = translations(item.wordTranslateList);
    return row;
}

bool PlanWordListController::isCovered(const PlanWordItemBean &item) const
{
    const int mode = state.coverIndex();
    // A row is covered only while its own value equals the page's mode. selectWord() breaks that
    // match for one row, and changeCoverIndex() restores it for the whole list.
    return mode != kCoverNone && item.coverIndex.value_or(0) == mode;
}

core::Future<void> PlanWordListController::loadUserWordList(int pageNo, bool reload)
{
    if (!reload && m_running) {
        // The dropped load-more still has to close its loading indicator, as no answer will do it.
        if (state.refresh->phase() == core::RefreshController::Phase::loading)
            state.refresh->loadComplete();
        return core::Future<void>::resolved();
    }
    if (!canRequest()) {
        if (state.refresh->phase() != core::RefreshController::Phase::idle)
            state.refresh->loadComplete();
        return core::Future<void>::resolved();
    }
    // If a load-more takes number 5 and a reload then takes 6, the answer to 5 no longer matches
    // and is ignored. It also leaves m_running alone, which by then belongs to request 6.
    const quint64 serial = ++m_serial;
    m_running = true;
    state.loading.set(true);
    return requestPage(pageNo)
        .then(this,
              [this, serial, pageNo, reload](const PlanWordListBean &answer) {
                  if (serial != m_serial)
                      return; // superseded by a later reload or another day
                  m_running = false;
                  const bool hasRows = answer.dataBeans && !answer.dataBeans->empty();
                  auto &rows = m_words.edit();
                  if (reload) {
                      // The old rows go only once the new answer is here, so they stay on screen
                      // during a reload and after a failed one.
                      rows.clear();
                      state.refresh->refreshCompleted();
                      state.pageNo = 1;
                  } else {
                      if (hasRows)
                          state.refresh->loadComplete();
                      else
                          state.refresh->loadNoData();
                      state.pageNo = pageNo;
                  }
                  state.countText.set(QString::number(countOf(answer).value_or(0)));
                  if (answer.dataBeans) {
                      for (PlanWordItemBean item : *answer.dataBeans) {
                          // New rows take the current mode, so a page loaded later is covered like
                          // the rest, while rows already tapped open stay open.
                          item.coverIndex = state.coverIndex();
                          rows.push_back(std::move(item));
                      }
                  }
                  state.failure.set(std::nullopt);
                  state.loading.set(false);
                  m_words.refresh();
              })
        .recover(this, [this, serial, reload](const core::Failure &failure) {
            if (serial != m_serial)
                return;
            m_running = false;
            // The failure look is set only when there are no rows to show; otherwise the existing
            // list stays in view.
            if (reload && m_words().empty())
                state.failure.set(core::failureLook(failure));
            state.loading.set(false);
            // Marked as a failure, also when the pull-down indicator was closed at once (the
            // review list does that); rows, count and page number stay as they were.
            reload ? state.refresh->refreshFailed() : state.refresh->loadFailed();
        });
}

void PlanWordListController::replaceRows(std::vector<PlanWordItemBean> rows, std::optional<qint64> count)
{
    ++m_serial;
    // The superseded answer returns before it resets this flag, so without the reset here later
    // load-more calls would be dropped.
    m_running = false;
    m_words.edit() = std::move(rows);
    state.pageNo = 1;
    state.countText.set(QString::number(count.value_or(0)));
    m_words.refresh();
}

void PlanWordListController::onRefresh()
{
    loadUserWordList(1, true);
}

void PlanWordListController::onLoading()
{
    loadUserWordList(state.pageNo + 1, false);
}

void PlanWordListController::changeCoverIndex(int index)
{
    if (index < kCoverNone || index > kCoverEnglish)
        return;
    state.coverIndex.set(index);
    // Choosing a mode, also the current one, covers every row again.
    for (auto &item : m_words.edit())
        item.coverIndex = index;
    m_words.refresh();
}

void PlanWordListController::selectWord(int position)
{
    if (position < 0 || position >= int(m_words().size()))
        return;
    PlanWordItemBean &item = m_words.edit()[size_t(position)];
    item.coverIndex = 0;
    // A row without an id is still uncovered and played, but the selection stays on the earlier
    // word.
    if (item.wordsBasicId)
        state.selectedWordId.set(*item.wordsBasicId);
    m_words.refresh();
    playWordVoice(item.wordVoiceEn.value_or(QString()));
}

void PlanWordListController::cancelVoiceSubscription()
{
    delete m_voiceListener;
    m_voiceListener = nullptr;
}

void PlanWordListController::playWordVoice(const QString &url)
{
    // The old listener goes before stopPlay(), so the stop of the previous word does not reach it
    // and playing is reset by hand. The new one is attached before playNetUrl() so that it sees
    // the start.
    cancelVoiceSubscription();
    auto &voice = media::TxVoiceUtils::instance();
    voice.stopPlay();
    playing.set(false);
    m_voiceListener = new QObject(this);
    voice.playerStateStream().listen(m_voiceListener, [this](const media::MediaPlayerState &playerState) {
        playing.set(playerState == media::MediaPlayerState::playing);
    });
    voice.playNetUrl(url);
}

// Prefers the selected word and otherwise takes the first row that has an id: with ids none, 7, 9
// the result is 7.
std::optional<qint64> PlanWordListController::startWordId() const
{
    if (state.selectedWordId() != WordListState::kNoSelection)
        return state.selectedWordId();
    for (const auto &item : m_words())
        if (item.wordsBasicId)
            return *item.wordsBasicId;
    return std::nullopt;
}

void PlanWordListController::scheduleRefresh()
{
    // Each call starts the delay afresh, so several calls in quick succession lead to one reload.
    _cancelRefreshTimer();
    m_refreshTimer = new QObject(this);
    QObject *timer = m_refreshTimer;
    timerSource().singleShot(timer, kPlanReloadDelay, [this, timer]() {
        if (m_refreshTimer != timer)
            return;
        // Cleared before onRefresh(), so refreshPending() is already false during the reload. The
        // object is deleted later because its own callback is still running.
        m_refreshTimer = nullptr;
        timer->deleteLater();
        onRefresh();
    });
}

void PlanWordListController::_cancelRefreshTimer()
{
    delete m_refreshTimer;
    m_refreshTimer = nullptr;
}

void PlanWordListController::onClose()
{
    // The pending reload is cancelled first so that it cannot start a request on a closed list;
    // the base class closes last.
    _cancelRefreshTimer();
    media::TxVoiceUtils::instance().disposeAllSources();
    cancelVoiceSubscription();
    core::BaseController::onClose();
}

} // namespace notebook
