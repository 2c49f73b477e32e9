/*
 * Runs the article screen: it reads the route arguments, owns one handler per tab, loads the
 * article in two dependent requests and keeps the reading preference. Tab changes go through
 * setTabIndex, which tells the chosen handler before the view updates. Pages with audio register a
 * pause handler under their own object, and these run one after another when all audio has to
 * stop, for instance when the listen tab's countdown ends. The handlers hold their tab's settings
 * and call back to the controller to save or redraw.
 */
#include "page/article/article_read_tab/ArticleReadTabController.h"

#include "core/utils/VariantNumbers.h"
#include "common/local/LocalStorage.h"
#include "common/repository/api/ApiRequest.h"
#include "common/audio/TimerSource.h"
#include "core/utils/Clock.h"
#include "core/utils/Toast.h"
#include "page/article/article_read_tab/article_listen/ListenSettings.h"

namespace article {

using model::sw_book_read_detail::SwBookReadDetail;
using model::sw_book_read_other_detail::SwBookReadOtherDetail;

// The id is required: without an integer bookId the other arguments are dropped too. A wrongly
// typed extraParam or routeTabIndex is just left unset. The tab index isn't checked against the
// number of tabs here; startTabIndex and onInit do that.
std::optional<ArticleRouteArguments> ArticleRouteArguments::fromVariant(const QVariant &arguments)
{
    const QVariantMap map = arguments.toMap();
    const QVariant id = map.value(QStringLiteral("bookId"));
    if (!core::isIntegerVariant(id))
        return std::nullopt;
    ArticleRouteArguments parsed;
    parsed.bookId = id.toLongLong();
    const QVariant extra = map.value(QStringLiteral("extraParam"));
    if (extra.typeId() == QMetaType::QString)
        parsed.extraParam = extra.toString();
    const QVariant tab = map.value(QStringLiteral("routeTabIndex"));
    if (core::isIntegerVariant(tab))
        parsed.routeTabIndex = tab.toInt();
    return parsed;
}

// All three keys are written every time, with an invalid QVariant for an unset option. fromVariant
// reads such an extraParam back as unset, because its type is not QString.
QVariantMap ArticleRouteArguments::toVariant() const
{
    QVariantMap map{{QStringLiteral("bookId"), bookId}};
    map.insert(QStringLiteral("extraParam"), extraParam ? QVariant(*extraParam) : QVariant());
    map.insert(QStringLiteral("routeTabIndex"), routeTabIndex ? QVariant(*routeTabIndex) : QVariant());
    return map;
}

ArticleReadTabController::ArticleReadTabController(qint64 bookId, std::optional<QString> extraParam,
                                                   std::optional<int> routeTabIndex, QObject *parent)
    : core::BaseController(parent), m_bookId(bookId), m_extraParam(std::move(extraParam)),
      m_routeTabIndex(routeTabIndex)
{
    // The order fixes the tab numbers: 0 read, 1 listen, 2 practice, 3 accumulation, 4 PDF. Route
    // indexes and backgroundColors, with its test for 0 and its blend from 2 to 3, depend on it.
    m_tabHandlers.push_back(std::make_unique<ReadTabHandler>(this));
    m_tabHandlers.push_back(std::make_unique<ListenTabHandler>(this));
    m_tabHandlers.push_back(std::make_unique<PracticeTabHandler>(this));
    m_tabHandlers.push_back(std::make_unique<AccumulationTabHandler>(this));
    m_tabHandlers.push_back(std::make_unique<PDFTabHandler>(this));
}

ArticleReadTabController::~ArticleReadTabController() = default;

ArticleReadTabController *ArticleReadTabController::fromArguments(const QVariant &arguments)
{
    // A route opened without an article id still gets a controller; its loads fail and show
    // the error view instead of crashing the navigator.
    const auto parsed = ArticleRouteArguments::fromVariant(arguments).value_or(ArticleRouteArguments{});
    return new ArticleReadTabController(parsed.bookId, parsed.extraParam, parsed.routeTabIndex);
}

// With five handlers, a route index of 4 is used as it is, while 5, -1 or none starts on the read
// tab.
int ArticleReadTabController::startTabIndex() const
{
    if (m_routeTabIndex && *m_routeTabIndex >= 0 && *m_routeTabIndex < int(m_tabHandlers.size()))
        return *m_routeTabIndex;
    return 0;
}

// Finds a handler by its type rather than its tab number, and gives nullptr when there is none.
// The constructor adds one of each type, which is why saveReadPreference and loadReadPreference
// use the read handler without a check.
template <typename H>
static H *findHandler(const std::vector<std::unique_ptr<AbstractArticleReadTabHandler>> &handlers)
{
    for (const auto &handler : handlers)
        if (auto *found = dynamic_cast<H *>(handler.get()))
            return found;
    return nullptr;
}

ReadTabHandler *ArticleReadTabController::readTabHandler() const { return findHandler<ReadTabHandler>(m_tabHandlers); }
ListenTabHandler *ArticleReadTabController::listenTabHandler() const { return findHandler<ListenTabHandler>(m_tabHandlers); }
PracticeTabHandler *ArticleReadTabController::practiceTabHandler() const
{
    return findHandler<PracticeTabHandler>(m_tabHandlers);
}
PDFTabHandler *ArticleReadTabController::pdfTabHandler() const { return findHandler<PDFTabHandler>(m_tabHandlers); }

void ArticleReadTabController::onInit()
{
    core::BaseController::onInit();
    loadReadPreference();
    if (m_routeTabIndex && *m_routeTabIndex >= 0 && *m_routeTabIndex < int(m_tabHandlers.size()))
        setTabIndex(*m_routeTabIndex);
}

core::Future<void> ArticleReadTabController::loadData()
{
    AbstractArticleReadTabHandler *start = m_tabHandlers.at(std::size_t(startTabIndex())).get();
    // The start tab's handler is told directly, because setTabIndex returns early for the index
    // that is already current.
    start->noteSelected();
    start->onTabSelected();
    // Read once and captured, so that both requests go to the same kind of article.
    const bool pastExam = isPastExam();
    auto detail = pastExam ? api().realExamReadDetail(m_bookId) : api().swBookReadDetail(m_bookId);
    // The second request starts only after the first has answered. Success is shown once both are
    // in; if the second fails, m_readDetail already holds the new answer and m_detailGeneration
    // has moved on.
    return detail
        .then(this,
              [this, pastExam](const SwBookReadDetail &answer) {
                  m_readDetail = answer;
                  ++m_detailGeneration;
                  return pastExam ? api().realExamReadOtherDetail(m_bookId) : api().swBookReadOtherDetail(m_bookId);
              })
        .then(this, [this](const SwBookReadOtherDetail &answer) {
            m_readOtherDetail = answer;
            showSuccess();
            update();
        });
}

void ArticleReadTabController::setTabIndex(int index)
{
    if (index == m_currentIndex || index < 0 || index >= int(m_tabHandlers.size()))
        return;
    // Set before the handler is told, so that code run from onTabSelected already sees the new
    // index.
    m_currentIndex = index;
    AbstractArticleReadTabHandler *handler = m_tabHandlers.at(std::size_t(index)).get();
    handler->noteSelected();
    handler->onTabSelected();
    update();
}

void ArticleReadTabController::updatePageStyle(PageStyleEnum style)
{
    if (style == m_pageStyle)
        return;
    m_pageStyle = style;
    saveReadPreference();
    update();
}

// Writes the whole record each time, collecting the style from the controller and the font values
// from the read handler. Changing one setting therefore stores the current values of the other two
// as well.
core::Future<void> ArticleReadTabController::saveReadPreference()
{
    ArticleReadPreference preference;
    const ReadTabHandler *read = readTabHandler();
    preference.fontSizeKey = fontSizeValue(read->fontSize);
    preference.pageStyleType = pageStyleKey(m_pageStyle);
    preference.fontWeight = fontWeightValue(read->fontWeight);
    return core::LocalStorage::save(kArticleReadPreferenceKey, preference.toJsonText());
}

// The values arrive asynchronously, so the screen may first use the defaults and is updated
// afterwards. Empty or rejected text leaves the defaults in place.
void ArticleReadTabController::loadReadPreference()
{
    core::LocalStorage::get(kArticleReadPreferenceKey)
        .subscribe(
            this,
            [this](const QString &text) {
                const auto preference = text.isEmpty() ? std::nullopt : ArticleReadPreference::fromJsonText(text);
                if (preference) {
                    m_pageStyle = pageStyleFromKey(preference->pageStyleType);
                    ReadTabHandler *read = readTabHandler();
                    read->fontSize = fontSizeOrDefault(preference->fontSizeKey);
                    read->fontWeight = fontWeightOrDefault(preference->fontWeight);
                    update();
                }
                // Resolved on every outcome, including a failed read, so that code waiting for the
                // preference isn't held up by a missing or broken record.
                m_preferenceLoaded.resolve();
            },
            [this](const core::Failure &) { m_preferenceLoaded.resolve(); });
}

void ArticleReadTabController::registerAudioPauseHandler(QObject *owner, PauseHandler handler)
{
    if (!owner || !handler)
        return;
    // A live owner that registers again gets its handler replaced in place and keeps its turn in
    // the pause order. QPointer becomes null when the owner is destroyed, while key keeps the bare
    // address, so both are compared.
    for (PauseEntry &entry : m_pauseHandlers) {
        if (entry.key == owner && entry.owner) {
            entry.handler = std::move(handler);
            return;
        }
    }
    // An entry left by a gone owner at the same address is not this owner's.
    std::erase_if(m_pauseHandlers, [owner](const PauseEntry &entry) { return entry.key == owner; });
    m_pauseHandlers.push_back(PauseEntry{owner, QPointer<QObject>(owner), std::move(handler)});
}

void ArticleReadTabController::unregisterAudioPauseHandler(QObject *owner)
{
    std::erase_if(m_pauseHandlers, [owner](const PauseEntry &entry) { return entry.key == owner; });
}

// Entries of destroyed owners can stay in the list, so its size would be too high: with three
// registered and one destroyed, this gives 2.
int ArticleReadTabController::audioPauseHandlerCount() const
{
    return int(std::count_if(m_pauseHandlers.begin(), m_pauseHandlers.end(),
                             [](const PauseEntry &entry) { return !entry.owner.isNull(); }));
}

core::Future<void> ArticleReadTabController::pauseAllTabAudios()
{
    core::Promise<void> done;
    // The run works on a copy, so a handler may register or unregister owners without shifting the
    // indexes. Each step shares the copy, which keeps it alive until the last one ends. An owner
    // that unregisters during the run but still lives is called all the same.
    auto snapshot = std::make_shared<std::vector<PauseEntry>>(m_pauseHandlers);
    runPauseHandlers(snapshot, 0, done, QPointer<QObject>(this));
    return done.future();
}

// Each call runs one handler and continues with index + 1 from its outcome. With entries 0 to 2
// and the owner of 1 gone, it runs 0, skips to 2, then resolves at 3. Owners are checked just
// before their turn, since one may go while an earlier handler is still pausing.
void ArticleReadTabController::runPauseHandlers(std::shared_ptr<std::vector<PauseEntry>> entries, std::size_t index,
                                                core::Promise<void> done, QPointer<QObject> context)
{
    while (index < entries->size() && (*entries)[index].owner.isNull())
        ++index;
    if (index >= entries->size() || !context) {
        done.resolve();
        return;
    }
    core::Future<void> step;
    try {
        step = (*entries)[index].handler();
    } catch (...) {
        // A throw becomes a failed step, so it takes the same path as an asynchronous failure and
        // the remaining handlers still run.
        step = core::Future<void>::failed(core::Failure::of(QStringLiteral("pause failed")));
    }
    // The next handler runs once this one has ended, whatever its outcome.
    step.subscribe(
        context, [=]() { runPauseHandlers(entries, index + 1, done, context); },
        [=](const core::Failure &) { runPauseHandlers(entries, index + 1, done, context); });
}

void ArticleReadTabController::onClose()
{
    // Closing does not wait for the pages to pause: each releases its own player when it goes.
    auto entries = std::move(m_pauseHandlers);
    // The entries now belong to the local list, so a handler that unregisters its owner while
    // closing changes the emptied member and not the list being walked. The clear makes the
    // moved-from vector certainly empty.
    m_pauseHandlers.clear();
    for (PauseEntry &entry : entries) {
        if (entry.owner.isNull())
            continue;
        // An exception is swallowed so that the other owners are still told to pause and the base
        // class's onClose still runs.
        try {
            entry.handler();
        } catch (...) {
        }
    }
    core::BaseController::onClose();
}

// ---- handlers ----

void ReadTabHandler::updateFontSize(FontSizeEnum size)
{
    if (size == fontSize)
        return;
    fontSize = size;
    controller()->saveReadPreference();
    controller()->update();
}

void ReadTabHandler::updateFontWeight(FontWeightEnum weight)
{
    if (weight == fontWeight)
        return;
    fontWeight = weight;
    controller()->saveReadPreference();
    controller()->update();
}

// The preference record has no field for this switch, so unlike font size and weight it isn't
// saved.
void ReadTabHandler::updateTranslation()
{
    showTranslation = !showTranslation;
    controller()->update();
}

ListenTabHandler::~ListenTabHandler() = default;

void ListenTabHandler::updateTranslateMode(TranslateMode mode)
{
    translateMode = mode;
    controller()->update();
}

void ListenTabHandler::updateSenIndex(int index)
{
    senIndex = index;
    controller()->update();
}

void ListenTabHandler::toggleSingleCycle()
{
    isArticleCycle = !isArticleCycle;
    // The flag is already flipped here, so the message names the mode now in force: true repeats
    // the article, false the sentence.
    core::showToast(isArticleCycle ? QStringLiteral("单篇循环已开启") : QStringLiteral("单句循环已开启"));
    controller()->update();
}

// shutdownTime has to be set by the caller, in milliseconds since the epoch. Cancelling comes
// first, because it clears the running flag and moves the generation on, which makes a tick left
// from an earlier countdown stale. The first check comes one tick later, even if the time has
// already passed.
void ListenTabHandler::startCountdownCheck()
{
    cancelTimer();
    m_countdownRunning = true;
    scheduleTick(m_countdownGeneration);
}

void ListenTabHandler::scheduleTick(int generation)
{
    media::TimerSource &timers = listenTimers();
    timers.singleShot(controller(), std::chrono::milliseconds(kCountdownTickMs), [this, generation]() {
        // A pending tick can't be withdrawn, so it checks whether it still counts. If it was
        // scheduled under generation 4 and a restart made that 5, it ends without scheduling
        // another, and only one chain goes on.
        if (!m_countdownRunning || generation != m_countdownGeneration)
            return;
        // Compared with the clock on every tick rather than counted down, so a changed
        // shutdownTime takes effect at the next tick. The pause can come up to about one tick
        // late.
        if (core::Clock::current().now().toMSecsSinceEpoch() >= shutdownTime) {
            m_countdownRunning = false;
            ++m_countdownGeneration;
            controller()->pauseAllTabAudios();
            return;
        }
        scheduleTick(generation);
    });
}

// Doesn't stop the timer itself; the tick still fires but finds its generation outdated and does
// nothing. Calling this with no countdown running does no harm.
void ListenTabHandler::cancelTimer()
{
    m_countdownRunning = false;
    ++m_countdownGeneration;
}

void PracticeTabHandler::IncreaseErrorNum()
{
    ++errorNum;
    controller()->update();
}

void PracticeTabHandler::IncreaseCorrectNum()
{
    ++correctNum;
    controller()->update();
}

} // namespace article
