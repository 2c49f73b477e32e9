// The practice settings: reading stored values tolerantly, the stored form, one instance per
// key, and the sheet's rows and height.

#include "AsyncTestSupport.h"
#include "PracticeTestSupport.h"

#include "common/local/LocalStorage.h"
#include "core/device/ScreenAdaptation.h"
#include "page/read/book/exercise_page/helpers/BookPracticeSettingsController.h"
#include "page/read/book/exercise_page/widgets/ReadingSettingsBottomSheet.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace reader;
using practicetest::settle;

namespace {

// Puts the raw text into local storage before asking for the controller, so that the load it then
// waits for has that text to find. Both callers create their PreferenceFixture first. Since the
// key is fixed, a second call without a registry reset in between would get the controller that
// already exists.
BookPracticeSettingsController *loadedFrom(const QString &stored)
{
    const QString key = QStringLiteral("practice_settings_Test");
    testsupport::waitForSettled(core::LocalStorage::save(key, stored));
    auto *settings = BookPracticeSettingsController::of(key);
    testsupport::waitForSettled(settings->loaded());
    return settings;
}

} // namespace

// Qt Test runs the private slots as tests, pairing a slot with the one of the same name plus
// _data, whose rows it is run against.
class PracticeSettingsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row. Controllers are shared per key, and the rows of
    // readsStoredValues all use one key, so without the reset a row would see the values loaded
    // for the row before.
    void init() { core::ControllerRegistry::instance().reset(); }
    void cleanup() { core::ControllerRegistry::instance().reset(); }

    void readsStoredValues_data();
    void readsStoredValues();
    void storedFormAndTimerMinutesSurvive();
    void oneInstancePerKeyAndKindsApart();
    void sheetHeightAndRows_data();
    void sheetHeightAndRows();
};

// Each row gives a stored text and the six values expected from it. Fields that are absent or
// unusable are expected at their defaults: 2, 1, true, true, false and 30.
void PracticeSettingsTest::readsStoredValues_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<bool>("autoNext");
    QTest::addColumn<bool>("images");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("minutes");
    QTest::newRow("nothing stored") << "" << 2 << 1 << true << true << false << 30;
    QTest::newRow("not JSON") << "{oops" << 2 << 1 << true << true << false << 30;
    QTest::newRow("not an object") << "[1,2]" << 2 << 1 << true << true << false << 30;
    // Unlimited repetition is held as -1 in the controller, though it is stored as a word.
    QTest::newRow("unlimited") << R"({"repeatTimes":"无限"})" << 2 << -1 << true << true << false << 30;
    // The count is read from the digits within the text, so the unit after it does no harm; text
    // with no digits gives the default 1.
    QTest::newRow("3 times") << R"({"repeatTimes":"3次"})" << 2 << 3 << true << true << false << 30;
    QTest::newRow("number 4") << R"({"repeatTimes":4})" << 2 << 4 << true << true << false << 30;
    QTest::newRow("no digits") << R"({"repeatTimes":"次"})" << 2 << 1 << true << true << false << 30;
    QTest::newRow("empty text") << R"({"repeatTimes":""})" << 2 << 1 << true << true << false << 30;
    QTest::newRow("TRUE text") << R"({"autoPlayNext":"TRUE"})" << 2 << 1 << true << true << false << 30;
    QTest::newRow("text 1") << R"({"autoPlayNext":"1"})" << 2 << 1 << true << true << false << 30;
    // Unrecognised text or a number other than 1 reads as false, not as the default true. A value
    // of another kind, such as the object below, does fall back to true.
    QTest::newRow("other text") << R"({"autoPlayNext":"yes"})" << 2 << 1 << false << true << false << 30;
    QTest::newRow("number 1") << R"({"autoPlayNext":1})" << 2 << 1 << true << true << false << 30;
    QTest::newRow("number 2") << R"({"autoPlayNext":2})" << 2 << 1 << false << true << false << 30;
    QTest::newRow("object") << R"({"autoPlayNext":{}})" << 2 << 1 << true << true << false << 30;
    QTest::newRow("interval text") << R"({"intervalSeconds":"5"})" << 5 << 1 << true << true << false << 30;
    // Fractions are cut off, not rounded: 5.9 gives 5.
    QTest::newRow("interval 5.9") << R"({"intervalSeconds":5.9})" << 5 << 1 << true << true << false << 30;
    QTest::newRow("interval no number") << R"({"intervalSeconds":"soon"})" << 2 << 1 << true << true << false << 30;
    // Fallback works field by field: the array leaves the interval at 2, while the other three
    // values are still taken.
    QTest::newRow("one bad field, others read")
        << R"({"intervalSeconds":[],"showImages":false,"isDarkMode":true,"timerMinutes":45})" << 2 << 1 << true << false
        << true << 45;
}

void PracticeSettingsTest::readsStoredValues()
{
    // The names and types fetched here must match the columns added in the _data slot.
    QFETCH(QString, stored);
    QFETCH(int, interval);
    QFETCH(int, repeat);
    QFETCH(bool, autoNext);
    QFETCH(bool, images);
    QFETCH(bool, dark);
    QFETCH(int, minutes);
    testsupport::PreferenceFixture prefs;
    auto *settings = loadedFrom(stored);
    QCOMPARE(settings->intervalSeconds, interval);
    QCOMPARE(settings->repeatTimes, repeat);
    QCOMPARE(settings->autoPlayNext, autoNext);
    QCOMPARE(settings->showImages(), images);
    QCOMPARE(settings->isDarkMode, dark);
    QCOMPARE(settings->timerMinutes, minutes);
}

void PracticeSettingsTest::storedFormAndTimerMinutesSurvive()
{
    testsupport::PreferenceFixture prefs;
    auto *settings = loadedFrom(R"({"timerMinutes":45})");
    ReadingSettingsBottomSheet sheet(settings, {true, true, true, true, true}, {});
    sheet.chooseRepeatTimes(-1);
    settle();
    testsupport::waitForSettled(settings->saveSettings());
    // Reads storage afresh on each call, so the checks see what was written and not the
    // controller's fields.
    auto stored = [&]() {
        auto text = core::LocalStorage::get(settings->settingsKey());
        testsupport::waitForSettled(text);
        return QJsonDocument::fromJson(text.result()->toUtf8()).object();
    };
    // The -1 is written as the same word that the "unlimited" row reads.
    QCOMPARE(stored().value(QStringLiteral("repeatTimes")).toString(), QStringLiteral("无限"));
    sheet.chooseRepeatTimes(2);
    testsupport::waitForSettled(settings->saveSettings());
    QCOMPARE(stored().value(QStringLiteral("repeatTimes")).toString(), QStringLiteral("2次"));
    // The sheet calls above only change the repeat count, so 45, which differs from the default
    // 30, shows that saving keeps a loaded value.
    QCOMPARE(stored().value(QStringLiteral("timerMinutes")).toInt(), 45);
    // Saving writes all six settings, although the text loaded at the start held just one.
    QCOMPARE(stored().keys().size(), 6);
    // The written order of the keys.
    QCOMPARE(settings->storedForm().left(20), QStringLiteral("{\"intervalSeconds\":2"));

    // A new instance (the next visit) reads it back.
    core::ControllerRegistry::instance().reset();
    prefs.restart();
    auto *again = BookPracticeSettingsController::of(settings->settingsKey());
    testsupport::waitForSettled(again->loaded());
    QCOMPARE(again->repeatTimes, 2);
    QCOMPARE(again->timerMinutes, 45);
}

void PracticeSettingsTest::oneInstancePerKeyAndKindsApart()
{
    testsupport::PreferenceFixture prefs;
    auto *first = BookPracticeSettingsController::of(QStringLiteral("practice_settings_OfflineDictationHelper"));
    auto *second = BookPracticeSettingsController::of(QStringLiteral("practice_settings_OfflineDictationHelper"));
    auto *other = BookPracticeSettingsController::of(QStringLiteral("practice_settings_KeyboardInputWordsHelper"));
    QCOMPARE(first, second);
    QVERIFY(first != other);
    // Changing and saving one key's controller must leave the other at its default of 1.
    first->repeatTimes = 3;
    testsupport::waitForSettled(first->saveSettings());
    QCOMPARE(other->repeatTimes, 1);
}

void PracticeSettingsTest::sheetHeightAndRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<int>("height");
    // At the design size the height factor is 1.
    QTest::newRow("dark mode only") << 1 << 556 << 165;
    // Four more rows add 180, so a row takes 45 and the rest of the sheet 120: 120 + 5 * 45 = 345.
    // That is below 80 % of 556, about 444, so no limit applies.
    QTest::newRow("five rows") << 5 << 556 << 345;
    // The full 345 would exceed the limit of 0.8 * 400 = 320, so the limit is the result.
    QTest::newRow("five rows, short window") << 5 << 400 << 320; // 80 % of the window
}

void PracticeSettingsTest::sheetHeightAndRows()
{
    QFETCH(int, rows);
    QFETCH(int, windowHeight);
    QFETCH(int, height);
    // The adaptation object is shared, so it is reset and given two equal sizes; the expected
    // heights hold only at a factor of 1.
    core::ScreenAdaptation::instance().reset();
    core::ScreenAdaptation::instance().configure(QSizeF(834, 556), QSizeF(834, 556));
    QCOMPARE(ReadingSettingsBottomSheet::sheetHeight(rows, windowHeight), height);
}

QTEST_MAIN(PracticeSettingsTest)
#include "tst_practice_settings.moc"
