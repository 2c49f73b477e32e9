// The unit reading page's controller against the loopback fake server: loading a unit, the
// stored settings, the sleep timer and changing units.

#include "TextbookReadingTestSupport.h"

#include "ManualTimerSource.h"

#include "common/local/LocalStorage.h"
#include "core/utils/Toast.h"

#include <QTest>

using namespace textbooktest;
using namespace std::chrono_literals;
using textbook::TextbookReadingPageController;
using textbook::TextbookReadingSettings;

// Drives a real reading controller against canned server replies, with timers that move only when
// a test advances them. Each test sets up replies or stored settings, opens a controller, spins
// the event loop until loading has settled, then acts and compares controller state with the
// requests the server counted. Replies and stored settings must be in place before the controller
// opens, because opening starts both the load and the settings restore. Unit number n has the id
// 10 + n throughout, so unit 2 is requested as 12.
Q_DECLARE_METATYPE(QVariant)

class TextbookReadingControllerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fx.initTestCase()); }
    // Qt Test runs this pair around every test function and every data row, so each row gets a new
    // controller.
    void init();
    void cleanup();

    void bookIdArgument_data();
    void bookIdArgument();
    void loadsUnitInfoOnceAndPages();
    void unitWithoutPagesIsEmpty();
    void storedSettingsAreRestored();
    void quickChangesAreWrittenInOrder();
    void changeBeforeRestoreIsKept();
    void sleepTimer();
    void moveToNextUnit_data();
    void moveToNextUnit();
    void currentUnitAnswersTrueWithoutRequest();
    void unitChosenDuringHeldLoadShowsOnlyItsPages();

private:
    // The returned pointer is borrowed: m_controller owns the object, and the pointer dies at the
    // next open() or in cleanup().
    TextbookReadingPageController *open(const QVariantMap &arguments);
    bool waitLoaded(TextbookReadingPageController *controller);

    Fixture m_fx;
    // Declared before m_controller, so it is destroyed after the controller that may still have
    // timers from it.
    testsupport::ManualTimerSource m_timers;
    std::unique_ptr<TextbookReadingPageController> m_controller;
};

void TextbookReadingControllerTest::init()
{
    QVERIFY(m_fx.init());
    // Default replies: three units, and two pages for unit 2. A test that needs others replaces
    // the route before it calls open().
    m_fx.server.route(kUnitsPath, FakeReply::envelope(unitList(3)));
    m_fx.server.setHandler({});
    m_fx.server.route(kPagesPath, FakeReply::envelope(pagesJson(12, 2, 2)));
    TextbookReadingPageController::setTimerSource(&m_timers);
}

// The controller is closed and destroyed while the manual timer source is still installed; only
// then is the source removed and the fixture taken down. It may be null here, since
// bookIdArgument() never calls open().
void TextbookReadingControllerTest::cleanup()
{
    if (m_controller)
        m_controller->onClose();
    m_controller.reset();
    TextbookReadingPageController::setTimerSource(nullptr);
    m_fx.cleanup();
}

// Returns without waiting, so a caller can act while the load and the settings restore are still
// pending, as changeBeforeRestoreIsKept() does.
TextbookReadingPageController *TextbookReadingControllerTest::open(const QVariantMap &arguments)
{
    m_controller = std::make_unique<TextbookReadingPageController>(arguments);
    m_controller->onInit();
    return m_controller.get();
}

bool TextbookReadingControllerTest::waitLoaded(TextbookReadingPageController *controller)
{
    // Both conditions are needed: the state must have left loading and the load itself must have
    // ended. An empty or failed load also satisfies this, so callers check loadState() where the
    // outcome matters. Gives false after five seconds.
    return QTest::qWaitFor([controller]() { return controller->loadState() != core::LoadState::loading && !controller->loadRunning(); },
                           5000);
}

void TextbookReadingControllerTest::bookIdArgument_data()
{
    QTest::addColumn<QVariant>("arguments");
    QTest::addColumn<qint64>("bookId");
    QTest::newRow("integer") << QVariant(QVariantMap{{"bookId", 42}}) << qint64(42);
    QTest::newRow("text") << QVariant(QVariantMap{{"bookId", "42"}}) << qint64(42);
    QTest::newRow("fraction truncated") << QVariant(QVariantMap{{"bookId", 42.9}}) << qint64(42);
    QTest::newRow("missing") << QVariant(QVariantMap{}) << qint64(0);
    // Text has to be a number as a whole; the leading 4 is not picked out, and the id falls back
    // to 0.
    QTest::newRow("not a number") << QVariant(QVariantMap{{"bookId", "4x"}}) << qint64(0);
    QTest::newRow("not a map") << QVariant(QStringLiteral("42")) << qint64(0);
}

void TextbookReadingControllerTest::bookIdArgument()
{
    QFETCH(QVariant, arguments);
    QFETCH(qint64, bookId);
    // onInit() is not called, so the id has to come from the constructor argument alone.
    QCOMPARE(TextbookReadingPageController(arguments).bookId(), bookId);
}

void TextbookReadingControllerTest::loadsUnitInfoOnceAndPages()
{
    auto *c = open(readingArguments(2, QStringLiteral("42")));
    QVERIFY(waitLoaded(c));
    QCOMPARE(c->loadState(), core::LoadState::success);
    QCOMPARE(m_fx.server.last(kUnitsPath).queryValue("bookId"), QStringLiteral("42"));
    QCOMPARE(m_fx.server.last(kPagesPath).queryValue("unitId"), QStringLiteral("12"));
    const auto sections = c->sections();
    QCOMPARE(int(sections.size()), 2);
    QCOMPARE(sections[1].title, QStringLiteral("Lesson 2")); // a blank page name
    QCOMPARE(c->courseName(), std::optional(QStringLiteral("Unit 2 Hello")));
    // A reload (the error view's retry, a resume) fetches the pages again, the units not.
    QVERIFY(waitForSettled(c->safeLoadData()));
    QCOMPARE(m_fx.server.count(kUnitsPath), 1);
    QCOMPARE(m_fx.server.count(kPagesPath), 2);
}

void TextbookReadingControllerTest::unitWithoutPagesIsEmpty()
{
    m_fx.server.route(kPagesPath, FakeReply::envelope(Json::array()));
    auto *c = open(readingArguments(2));
    QVERIFY(waitLoaded(c));
    QCOMPARE(c->loadState(), core::LoadState::empty);
}

void TextbookReadingControllerTest::storedSettingsAreRestored()
{
    // The hours are stored as text on purpose: "1" is not taken as a number and becomes 0.0, which
    // is why no sleep timer runs below. The whole number 2 is accepted as the scale 2.0.
    QVERIFY(waitForSettled(core::LocalStorage::save(textbook::kTextbookSettingsKey,
                                                    R"({"autoReplay":false,"textScale":2,"shutdownHours":"1"})")));
    auto *c = open(readingArguments(2));
    QVERIFY(waitLoaded(c));
    // The pages never show before the stored settings.
    QCOMPARE(c->settings(), (TextbookReadingSettings{false, 2.0, 0.0}));
    QVERIFY(!c->sleepTimerRunning());
}

void TextbookReadingControllerTest::quickChangesAreWrittenInOrder()
{
    auto *c = open(readingArguments(2));
    QVERIFY(waitLoaded(c));
    // copyWith() takes replay, text scale and hours in that order, and {} keeps the present value.
    // The third settings therefore hold false and 2.0, with 1.5 only in between.
    const auto first = c->settings().copyWith(false);
    const auto second = first.copyWith({}, 1.5);
    const auto third = second.copyWith({}, 2.0);
    c->updateSettings(first);
    c->updateSettings(second);
    c->updateSettings(third);
    QCOMPARE(c->settings(), third);
    // Reading storage before the chain has finished could find one of the earlier two values.
    QVERIFY(waitForSettled(c->settingsWriteChain()));
    QString stored;
    QVERIFY(waitForValue(core::LocalStorage::get(textbook::kTextbookSettingsKey), stored));
    // The last change is the one that stays.
    QCOMPARE(stored, third.toJsonText());
}

void TextbookReadingControllerTest::changeBeforeRestoreIsKept()
{
    QVERIFY(waitForSettled(core::LocalStorage::save(textbook::kTextbookSettingsKey, R"({"textScale":2.0,"shutdownHours":2.0})")));
    auto *c = open(readingArguments(2));
    c->updateSettings(c->settings().copyWith(false)); // before the restore has answered
    QVERIFY(waitForSettled(c->settingsReady()));
    QVERIFY(waitLoaded(c));
    // The early change wins as a whole, not field by field: the stored scale 2.0 and hours 2.0 are
    // both dropped, leaving the defaults 1.0 and 0.0 beside the changed false.
    QCOMPARE(c->settings(), (TextbookReadingSettings{false, 1.0, 0.0}));
    QVERIFY(!c->sleepTimerRunning());
}

void TextbookReadingControllerTest::sleepTimer()
{
    QVERIFY(waitForSettled(core::LocalStorage::save(textbook::kTextbookSettingsKey, R"({"shutdownHours":0.5})")));
    auto *c = open(readingArguments(2));
    QVERIFY(waitLoaded(c));
    int pauses = 0;
    c->pauseAllTabAudioHook = [&pauses]() {
        ++pauses;
        return core::Future<void>::resolved();
    };
    QStringList toasts;
    QObject::connect(&core::Toast::instance(), &core::Toast::shown, c, [&toasts](const QString &m) { toasts << m; });

    // Half an hour is 1,800,000 ms, so this stops one millisecond short. Processing events
    // afterwards lets queued work run, so that a pause fired too early would be counted.
    m_timers.advance(1'799'999ms);
    QCoreApplication::processEvents();
    QCOMPARE(pauses, 0);
    m_timers.advance(1ms);
    QTRY_COMPARE(toasts, QStringList{textbook::kSleepTimerMessage});
    QCOMPARE(pauses, 1);

    // 0.5 again leaves things alone; 1 starts a full hour from now; each fires once.
    c->updateSettings(c->settings().copyWith({}, {}, 0.5));
    // Two hours would be ample for a restarted half-hour timer, so an unchanged count shows that
    // setting the same value does not arm it again.
    m_timers.advance(2h);
    QCoreApplication::processEvents();
    QCOMPARE(pauses, 1);
    c->updateSettings(c->settings().copyWith({}, {}, 1.0));
    m_timers.advance(3'599'999ms);
    QCoreApplication::processEvents();
    QCOMPARE(pauses, 1);
    m_timers.advance(1ms);
    QTRY_COMPARE(pauses, 2);
    // Five more hours without a third pause show that the one-hour timer does not repeat.
    m_timers.advance(5h);
    QCoreApplication::processEvents();
    QCOMPARE(pauses, 2);
    QCOMPARE(toasts.size(), 2);
}

void TextbookReadingControllerTest::moveToNextUnit_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("current"); // unit number
    QTest::addColumn<bool>("random");
    QTest::addColumn<int>("pick");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<int>("after"); // unit number current afterwards
    QTest::newRow("last unit, in order") << 3 << 3 << false << 0 << false << 3;
    QTest::newRow("first unit, in order") << 3 << 1 << false << 0 << true << 2;
    // The pick is an index into the other units, without the current one: from unit 2 these are 1
    // and 3, so index 1 gives unit 3.
    QTest::newRow("middle unit, random second other") << 3 << 2 << true << 1 << true << 3;
    QTest::newRow("random from the last unit") << 3 << 3 << true << 0 << true << 1;
    QTest::newRow("one unit, in order") << 1 << 1 << false << 0 << false << 1;
    QTest::newRow("one unit, random") << 1 << 1 << true << 0 << false << 1;
    QTest::newRow("current unit not in the book") << 3 << 7 << false << 0 << false << 7;
}

void TextbookReadingControllerTest::moveToNextUnit()
{
    QFETCH(int, units);
    QFETCH(int, current);
    QFETCH(bool, random);
    QFETCH(int, pick);
    QFETCH(bool, moved);
    QFETCH(int, after);
    // Has to precede open(), because the unit list is fetched once per controller.
    m_fx.server.route(kUnitsPath, FakeReply::envelope(unitList(units)));
    auto *c = open(readingArguments(current));
    QVERIFY(waitLoaded(c));
    // Ignores the argument it is given and returns the row's pick, which makes the random choice
    // repeatable.
    c->setRandomIndex([pick](int) { return pick; });
    int resets = 0;
    c->resetContentHook = [&resets]() { ++resets; };
    QList<core::LoadState> states;
    // Connected after the first load, so the loading state of that load is not recorded.
    QObject::connect(c, &core::BaseController::loadStateChanged, c, [&states](core::LoadState s) { states << s; });
    bool switching = false;
    // Latches the flag, since it is already false again by the time the move has answered.
    c->isSwitchingUnit.watch(c, [&]() { switching |= c->isSwitchingUnit(); });

    // Starts as the opposite of the expected answer, so the comparison passes only if the future
    // delivered a value.
    bool answer = !moved;
    QVERIFY(waitForValue(c->moveToNextUnit(random), answer));
    QCOMPARE(answer, moved);
    QCOMPARE(c->currentBookUnitItem.unitId.value_or(0), qint64(10 + after));
    QCOMPARE(resets, moved ? 1 : 0);
    QCOMPARE(switching, moved);
    QVERIFY(!c->isSwitchingUnit());
    // An automatic change keeps the content on screen: no loading view.
    QVERIFY(!states.contains(core::LoadState::loading));
    if (moved)
        QCOMPARE(m_fx.server.last(kPagesPath).queryValue("unitId"), QString::number(10 + after));
}

void TextbookReadingControllerTest::currentUnitAnswersTrueWithoutRequest()
{
    auto *c = open(readingArguments(2));
    QVERIFY(waitLoaded(c));
    const int before = m_fx.server.count(kPagesPath);
    bool answer = false;
    QVERIFY(waitForValue(c->selectUnit(unitItem(2)), answer));
    QVERIFY(answer);
    QCOMPARE(m_fx.server.count(kPagesPath), before);
}

void TextbookReadingControllerTest::unitChosenDuringHeldLoadShowsOnlyItsPages()
{
    auto *c = open(readingArguments(1));
    m_fx.server.route(kPagesPath, FakeReply::envelope(pagesJson(11, 1, 1)));
    QVERIFY(waitLoaded(c));

    // Queued replies are used in order: unit 2's is held back, unit 3's goes out at once. The page
    // counts differ, 1 against 3, so the sections reveal whose pages are shown.
    m_fx.server.enqueue(kPagesPath, FakeReply::envelope(pagesJson(12, 1, 2)).held());
    m_fx.server.enqueue(kPagesPath, FakeReply::envelope(pagesJson(13, 3, 1)));
    auto toTwo = c->selectUnit(unitItem(2));
    // The second request is unit 2's, after the one from opening. Waiting until its reply is held
    // makes sure that unit 3 takes the next queued reply.
    QVERIFY(m_fx.waitForCount(kPagesPath, 2));
    QTRY_COMPARE(m_fx.server.heldCount(), 1);
    auto toThree = c->selectUnit(unitItem(3));
    bool three = false;
    QVERIFY(waitForValue(toThree, three));
    QVERIFY(three);
    QCOMPARE(int(c->sections().size()), 3);

    // Unit 2's pages now arrive after unit 3 is on screen. The overtaken selection must answer
    // false and leave the unit, sections and load state as they are.
    QVERIFY(m_fx.server.release());
    bool two = true;
    QVERIFY(waitForValue(toTwo, two));
    QVERIFY(!two);
    QCOMPARE(c->currentBookUnitItem.unitId, std::optional<std::int64_t>(13));
    QCOMPARE(int(c->sections().size()), 3);
    QCOMPARE(c->loadState(), core::LoadState::success);
    QVERIFY(!c->isSwitchingUnit());
}

// Supplies main() with an application object, which the event loop waits need. The moc output is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TextbookReadingControllerTest)
#include "tst_textbook_reading_controller.moc"
