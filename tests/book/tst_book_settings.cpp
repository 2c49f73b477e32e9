/*
 * Tests the reading settings controller and the book collect requests against a fake HTTP server,
 * with a clock and timers moved by hand. A fresh fixture is built before each test function and
 * data row, and the global clock and toast handler are set then and taken out afterwards. Settings
 * tests plant a record in local storage, let a controller load or save it, then look at the
 * controller's values or at the stored text. The countdown test drives clock and timers together
 * in steps of one second. Collect tests set the server's answer first and then check result,
 * signal and toast.
 */
#include "BookTestSupport.h"
#include "FakeClock.h"
#include "ManualTimerSource.h"

#include "common/local/LocalStorage.h"
#include "common/service/MediaFeedback.h"

using namespace std::chrono_literals;
using booktest::BookFixture;
using booktest::FakeReply;
using booktest::Json;
using reader::BookReadSetting;
using reader::ReadSettingChange;
using testsupport::waitForSettled;

namespace {

Json stored(const QString &text) { return Json::parse(text.toStdString()); }

// The same record in one normal form, to compare as text.
QString normal(const QString &text) { return QString::fromStdString(stored(text).dump()); }

// Reads past the controllers, straight from local storage, so a test sees what was really written.
// A read that yields no value gives an empty text, which is no JSON record; callers therefore wait
// for a save first.
QString storedText()
{
    auto read = core::LocalStorage::get(reader::kReadSettingKey);
    waitForSettled(read);
    return read.result().value_or(QString());
}

} // namespace

class BookSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_server.listen()); }
    void init();
    void cleanup();
    void readsStoredRecords_data();
    void readsStoredRecords();
    void firstSaveWritesElevenKeysAndKeepsReadCn();
    void saveMadeDuringTheLoadIsNotOverwritten();
    void shutdownCountdown_data();
    void shutdownCountdown();
    void collectAnswers_data();
    void collectAnswers();

private:
    testsupport::FakeHttpServer m_server;
    std::unique_ptr<BookFixture> m_fixture;
    // Timers and clock belong to the test object and live on from row to row, so time is not set
    // back to a start. Tests must count from the moment they begin, as shutdownCountdown does with
    // its own elapsed value.
    testsupport::ManualTimerSource m_timers;
    testsupport::FakeClock m_clock;
    QStringList m_mediaToasts;
};

void BookSettingsTest::init()
{
    m_fixture = std::make_unique<BookFixture>(m_server);
    core::Clock::setCurrent(&m_clock);
    m_mediaToasts.clear();
    // The handler captures this object, and the list it fills is cleared just before, so counts
    // from an earlier row do not leak into the next.
    media::MediaFeedback::install([this](const QString &text) { m_mediaToasts.append(text); }, {});
}

void BookSettingsTest::cleanup()
{
    // Handler and clock are global and point into this object, so both are taken out here before
    // the fixture goes.
    media::MediaFeedback::install({}, {});
    core::Clock::setCurrent(nullptr);
    m_fixture.reset();
}

void BookSettingsTest::readsStoredRecords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // the record as written back
    const QString fresh = BookReadSetting::fresh().toJsonText();
    // An empty text makes readsStoredRecords skip its save, so this row covers a key with no
    // record.
    QTest::newRow("never written") << QString() << fresh;
    QTest::newRow("not json") << "{broken" << fresh;
    QTest::newRow("missing keys stay absent, speed and mode default")
        << R"({"fontSize":2})"
        << R"({"autoPage":null,"readCn":null,"fontSize":2,"shutdown":null,"isSwitch":null,"positionIndex":null,"languageIndex":null,"playModel":null,"coverIndex":null,"speed":1.0,"playbackMode":"SingleCycle"})";
    QTest::newRow("integer speed reads as a real")
        << R"({"speed":2,"playModel":1,"playbackMode":"Random","shutdown":0.5})"
        << R"({"autoPage":null,"readCn":null,"fontSize":null,"shutdown":0.5,"isSwitch":null,"positionIndex":null,"languageIndex":null,"playModel":1,"coverIndex":null,"speed":2.0,"playbackMode":"Random"})";
    // A key that is present with the wrong kind takes the fresh value, while an absent key stays
    // null: coverIndex 1.5 becomes 0, but the missing playModel is null. readCn has the right kind
    // and is kept as true.
    QTest::newRow("wrong kinds take the fresh values")
        << R"({"autoPage":"yes","fontSize":"1","speed":"fast","coverIndex":1.5,"playbackMode":3,"readCn":true})"
        << R"({"autoPage":true,"readCn":true,"fontSize":0,"shutdown":null,"isSwitch":null,"positionIndex":null,"languageIndex":null,"playModel":null,"coverIndex":0,"speed":1.0,"playbackMode":"SingleCycle"})";
}

void BookSettingsTest::readsStoredRecords()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    if (!text.isEmpty())
        QVERIFY(waitForSettled(core::LocalStorage::save(reader::kReadSettingKey, text)));
    // The record was saved after the fixture was built, so a new controller under its own tag has
    // to load it.
    auto *controller = core::ControllerRegistry::instance().put(new reader::BookReadSettingController, QStringLiteral("2"));
    QVERIFY(waitForSettled(controller->ready()));
    // Both sides go through parse and dump, so spacing does not matter but the kind of a number
    // does: 2 and 2.0 dump differently, which is how the integer speed row shows the conversion.
    QCOMPARE(normal(controller->readSetting().toJsonText()), normal(expected));
}

void BookSettingsTest::firstSaveWritesElevenKeysAndKeepsReadCn()
{
    auto *controller = m_fixture->settingsController;
    ReadSettingChange change;
    change.coverIndex = 2;
    QVERIFY(waitForSettled(controller->saveReadSetting(change)));
    const Json first = stored(storedText());
    // Settings without a value are written as null and still count as keys, so one changed field
    // gives the full record.
    QCOMPARE(int(first.size()), 11);
    QCOMPARE(first["coverIndex"].get<int>(), 2);
    QVERIFY(first["playModel"].is_null());
    QCOMPARE(first["readCn"].get<bool>(), false);

    // A stored readCn survives every save.
    QVERIFY(waitForSettled(core::LocalStorage::save(reader::kReadSettingKey, R"({"readCn":true,"speed":1.5})")));
    // The fixture's controller loaded before this record was planted, so a second one is needed to
    // pick it up. Its save is not preceded by a wait for ready(); readCn coming back true shows
    // that the stored record was loaded before the change was applied.
    auto *reloaded = core::ControllerRegistry::instance().put(new reader::BookReadSettingController, QStringLiteral("2"));
    ReadSettingChange speed;
    speed.speed = 0.8;
    QVERIFY(waitForSettled(reloaded->saveReadSetting(speed)));
    const Json second = stored(storedText());
    QCOMPARE(second["readCn"].get<bool>(), true);
    QCOMPARE(second["speed"].get<double>(), 0.8);
}

void BookSettingsTest::saveMadeDuringTheLoadIsNotOverwritten()
{
    QVERIFY(waitForSettled(core::LocalStorage::save(reader::kReadSettingKey, R"({"fontSize":1,"coverIndex":3})")));
    auto *controller = new reader::BookReadSettingController;
    ReadSettingChange change;
    change.fontSize = 2;
    // Saved before anything was loaded: applied on top of the stored record.
    auto saving = controller->saveReadSetting(change);
    // Registering starts the load, so the pending save may be awaited from here on, not earlier.
    // The change then turns fontSize from 1 to 2, and coverIndex 3 can come only from the stored
    // record.
    core::ControllerRegistry::instance().put(controller, QStringLiteral("2"));
    QVERIFY(waitForSettled(saving));
    QCOMPARE(controller->readSetting().fontSize, std::optional(2));
    QCOMPARE(controller->readSetting().coverIndex, std::optional(3));
}

void BookSettingsTest::shutdownCountdown_data()
{
    // The shutdown values are hours and the other columns milliseconds since the first save. In
    // the second row the new hour starts at 10 minutes, so the pause is due at 10 + 60 = 70
    // minutes, not at 60.
    QTest::addColumn<double>("first");
    QTest::addColumn<qint64>("secondAfterMs"); // -1: no second save
    QTest::addColumn<double>("second");
    QTest::addColumn<qint64>("pausesAtMs");    // -1: never
    QTest::newRow("half an hour") << 0.5 << qint64(-1) << 0.0 << qint64(30 * 60 * 1000);
    QTest::newRow("saved again restarts from the second save") << 1.0 << qint64(10 * 60 * 1000) << 1.0
                                                               << qint64(70 * 60 * 1000);
    QTest::newRow("none stops it without pausing") << 2.0 << qint64(60 * 1000) << 0.0 << qint64(-1);
}

void BookSettingsTest::shutdownCountdown()
{
    QFETCH(double, first);
    QFETCH(qint64, secondAfterMs);
    QFETCH(double, second);
    QFETCH(qint64, pausesAtMs);
    auto *controller = m_fixture->settingsController;
    // Must come before the save that starts the countdown, so that its ticks come from the manual
    // timers.
    controller->setTimerSource(&m_timers);
    QVERIFY(waitForSettled(m_fixture->player->initPlayer(booktest::mediaUrlOf(1), QStringLiteral("c"), 1, 1, 1, {}, {})));
    m_fixture->player->play();
    // Pauses sent before the countdown starts must not count, so the later check uses the
    // difference.
    const int pausesBefore = m_fixture->host->count(media::protocol::player::kPause, m_fixture->playerId());

    ReadSettingChange change;
    change.shutdown = first;
    QVERIFY(waitForSettled(controller->saveReadSetting(change)));
    QVERIFY(controller->countdownRunning());
    // Another setting leaves the countdown alone.
    ReadSettingChange other;
    other.fontSize = 1;
    QVERIFY(waitForSettled(controller->saveReadSetting(other)));
    QVERIFY(controller->countdownRunning());

    qint64 elapsed = 0;
    // Takes a time since the first save, not a distance: elapsed is kept between calls, so going
    // from horizon - 1000 to horizon is a single step. The clock moves before the timers, so a
    // tick already sees the new time. The short wait lets queued work run.
    const auto advanceTo = [&](qint64 ms) {
        while (elapsed + 1000 <= ms) {
            elapsed += 1000;
            m_clock.advanceMs(1000);
            m_timers.advance(1s);
        }
        QTest::qWait(5);
    };
    if (secondAfterMs >= 0) {
        advanceTo(secondAfterMs);
        ReadSettingChange again;
        again.shutdown = second;
        QVERIFY(waitForSettled(controller->saveReadSetting(again)));
    }
    // Where no pause is due, three hours reach past the two hours first set, so a countdown that
    // was not stopped would have shown itself.
    const qint64 horizon = pausesAtMs >= 0 ? pausesAtMs : 3 * 3600 * 1000;
    advanceTo(horizon - 1000);
    QCOMPARE(m_mediaToasts.count(reader::kShutdownToast), 0);
    advanceTo(horizon);
    const int pauses = m_fixture->host->count(media::protocol::player::kPause, m_fixture->playerId()) - pausesBefore;
    if (pausesAtMs < 0) {
        QVERIFY(!controller->countdownRunning());
        QCOMPARE(pauses, 0);
        QCOMPARE(m_mediaToasts.count(reader::kShutdownToast), 0);
        return;
    }
    QTRY_COMPARE(m_mediaToasts.count(reader::kShutdownToast), 1);
    QVERIFY(pauses >= 1);
    QTRY_VERIFY(!controller->countdownRunning());
    // The end of the countdown writes shutdown back as 0, in a save that finishes later, hence the
    // retrying check. The fontSize saved during the countdown must survive that write.
    QTRY_COMPARE(stored(storedText())["shutdown"].get<double>(), 0.0);
    QCOMPARE(controller->readSetting().fontSize, std::optional(1));
}

void BookSettingsTest::collectAnswers_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("toast");
    // Changes per completed request, whatever the answer: a refusal still counts as 1, a failed
    // request as 0. collectAnswers sends two requests, so it expects twice this number.
    QTest::addColumn<int>("signalChanges");
    QTest::newRow("collect accepted") << false << 200 << true << "收藏成功" << 1;
    QTest::newRow("collect refused") << false << 200 << false << "收藏失败" << 1;
    QTest::newRow("cancel accepted") << true << 200 << true << "已取消收藏" << 1;
    QTest::newRow("cancel refused") << true << 200 << false << "取消收藏失败" << 1;
    QTest::newRow("request failed") << false << 500 << false << QString() << 0;
}

void BookSettingsTest::collectAnswers()
{
    QFETCH(bool, cancel);
    QFETCH(int, httpStatus);
    QFETCH(bool, answer);
    QFETCH(QString, toast);
    QFETCH(int, signalChanges);
    const QString path = cancel ? booktest::kCancelCollectPath : booktest::kCollectPath;
    m_fixture->routes.insert(path, httpStatus == 200 ? FakeReply::envelope(answer) : FakeReply::withStatus(httpStatus));
    auto *books = m_fixture->books;
    int changes = 0;
    books->collectSignal.watch(m_fixture->window.get(), [&changes] { ++changes; });
    // Two requests in a row: the signal changes for each completed one.
    for (int i = 0; i < 2; ++i) {
        auto request = cancel ? books->cancelCollectBook(booktest::kBookId) : books->collectBook(booktest::kBookId);
        QVERIFY(waitForSettled(request));
        // A refusal is a completed request with the result false; only the HTTP error makes the
        // request itself fail, and then there is no result to read.
        QCOMPARE(request.isFailed(), httpStatus != 200);
        if (!request.isFailed())
            QCOMPARE(*request.result(), answer);
    }
    QCOMPARE(m_server.last(path).json()["bookId"].get<qint64>(), booktest::kBookId);
    QCOMPARE(changes, 2 * signalChanges);
    QCOMPARE(m_fixture->toasts.count(toast), toast.isEmpty() ? 0 : 2);
}

QTEST_MAIN(BookSettingsTest)
#include "tst_book_settings.moc"
