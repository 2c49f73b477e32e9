/*
 * Checks that the last visited video, the progress values and the last data id survive in the
 * preference store, and which stored values are ignored or rejected. Tests that use the store
 * create a PreferenceFixture first and, where they check persistence, call restart between writing
 * and reading. The decoding cases need no store and pass their text straight to the decoder.
 */
#include "AsyncTestSupport.h"
#include "PreferenceFixture.h"

#include "common/local/PreferenceStore.h"
#include "common/service/VideoProgressService.h"

#include <QTest>

using media::LastVisited;
using media::VideoProgressService;
using testsupport::waitForSettled;

// Qt Test carries table columns as meta types, so addColumn and QFETCH need this type declared.
Q_DECLARE_METATYPE(std::optional<LastVisited>)

namespace {

// Waits for a future and returns its value. It throws on a timeout or a failure because QVERIFY
// expands to a plain return, which does not fit a function that returns a value.
template <typename T>
T settledValue(const core::Future<T> &future)
{
    if (!waitForSettled(future) || future.isFailed())
        throw std::runtime_error("the call did not succeed");
    return *future.result();
}

} // namespace

class VideoProgressTest : public QObject {
    Q_OBJECT
private slots:
    void lastVisitedIsReadBackAfterARestart();
    void decodeLastVisited_data();
    void decodeLastVisited();
    void progressMapTakesOnlyThisCoursesPositiveEntries();
    void progressMapFailsOnAValueThatIsNotText();
    void lastDataIdIsAbsentUntilSaved();
};

void VideoProgressTest::lastVisitedIsReadBackAfterARestart()
{
    testsupport::PreferenceFixture preferences;
    // The arguments are course, kind and video: 12, 3, 45 is read back as kind 3 and video 45 of
    // course 12.
    QVERIFY(waitForSettled(VideoProgressService::saveLastVisited(12, 3, 45)));
    QVERIFY(waitForSettled(VideoProgressService::saveLastVisited(13, 1, 2)));
    preferences.restart();

    QCOMPARE(settledValue(VideoProgressService::getLastVisited(12)), std::optional(LastVisited{3, 45}));
    QCOMPARE(settledValue(VideoProgressService::getLastVisited(13)), std::optional(LastVisited{1, 2}));
    // A course without an entry gives an empty optional, not a pair of zeros.
    QCOMPARE(settledValue(VideoProgressService::getLastVisited(14)), std::nullopt);
    QVERIFY(preferences.fileText().contains(QStringLiteral("last_visited_12")));
}

void VideoProgressTest::decodeLastVisited_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<LastVisited>>("expected");
    QTest::newRow("both ids") << QString("{\"kindId\": 3, \"videoId\": 9}") << std::optional(LastVisited{3, 9});
    QTest::newRow("no videoId") << QString("{\"kindId\": 3}") << std::optional<LastVisited>();
    QTest::newRow("empty text") << QString("") << std::optional<LastVisited>();
    QTest::newRow("not JSON") << QString("{kindId") << std::optional<LastVisited>();
    QTest::newRow("an array") << QString("[3, 9]") << std::optional<LastVisited>();
    // Ids must be whole JSON numbers: the text "3" is not converted, and 3.5 below is not cut down
    // to 3. One bad id drops the pair even though videoId is fine.
    QTest::newRow("id as text") << QString("{\"kindId\": \"3\", \"videoId\": 9}") << std::optional<LastVisited>();
    QTest::newRow("id as fraction") << QString("{\"kindId\": 3.5, \"videoId\": 9}") << std::optional<LastVisited>();
}

void VideoProgressTest::decodeLastVisited()
{
    QFETCH(QString, text);
    QFETCH(std::optional<LastVisited>, expected);
    QCOMPARE(VideoProgressService::decodeLastVisited(text), expected);
}

void VideoProgressTest::progressMapTakesOnlyThisCoursesPositiveEntries()
{
    testsupport::PreferenceFixture preferences;
    auto &store = core::PreferenceStore::instance();
    const QList<QPair<QString, QString>> entries = {
        {"video_progress_12_5_30", "75"},  // taken
        {"video_progress_12_6_1_2", "10"}, // three parts: taken
        {"video_progress_12_7", "50"},     // one part
        {"video_progress_12_8_1", "0"},    // not started
        {"video_progress_12_9_1", "abc"},  // not a number
        {"video_progress_12_9_2", ""},     // empty
        {"video_progress_123_5_30", "90"}, // course 123, not 12
    };
    for (const auto &[key, value] : entries)
        QVERIFY(waitForSettled(store.setValue(key, value)));
    preferences.restart();

    // The map key is what follows the prefix and the course id, so video_progress_12_5_30 becomes
    // 5_30. Unusable text values are skipped without failing the call.
    const QMap<QString, int> expected{{QStringLiteral("5_30"), 75}, {QStringLiteral("6_1_2"), 10}};
    QCOMPARE(settledValue(VideoProgressService::getVideoProgressMap(12)), expected);
    // The underscore after the course id is part of the match; without it, course 12 would also
    // pick up the entry of course 123.
    QCOMPARE(settledValue(VideoProgressService::getVideoProgressMap(123)),
             (QMap<QString, int>{{QStringLiteral("5_30"), 90}}));
}

void VideoProgressTest::progressMapFailsOnAValueThatIsNotText()
{
    testsupport::PreferenceFixture preferences;
    // Stores the number 75, not the text "75". Unlike unreadable text, which is skipped, a value
    // of another type fails the whole map.
    QVERIFY(waitForSettled(core::PreferenceStore::instance().setValue(QStringLiteral("video_progress_12_5_30"), 75)));
    const auto progress = VideoProgressService::getVideoProgressMap(12);
    QVERIFY(waitForSettled(progress));
    QVERIFY(progress.isFailed());
}

void VideoProgressTest::lastDataIdIsAbsentUntilSaved()
{
    testsupport::PreferenceFixture preferences;
    // Before the first save the id is absent, which callers can tell apart from an id of 0.
    QCOMPARE(settledValue(VideoProgressService::getLastDataId()), std::nullopt);
    QVERIFY(waitForSettled(VideoProgressService::saveLastDataId(88)));
    preferences.restart();
    QCOMPARE(settledValue(VideoProgressService::getLastDataId()), std::optional<std::int64_t>(88));
}

QTEST_MAIN(VideoProgressTest)
#include "tst_video_progress.moc"
