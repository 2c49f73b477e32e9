// The two reading-aloud pages' logic: the read-after list keeps one scored take per learner and
// sentence in the encrypted database; follow-and-read keeps its scores in memory. Both share
// the take files, refuse what cannot be done while recording, and never keep a failed scoring.

#include "FollowReadTestSupport.h"

#include "page/read/book/follow_read/FollowAndReadController.h"
#include "page/read/book/follow_read/FollowReadController.h"

#include <QTest>

using namespace practicetest;
using namespace reader;

namespace {

// Start times in milliseconds of a three-sentence chapter. The tests meet these sentences by list
// index (0, 1, 2) and by sentence id (500, 501, 502), while their texts count from one, so index 0
// is id 500 with the text "Sentence 1.".
const std::vector<qint64> kStarts{0, 2000, 5000};

// Puts a read-after controller in the registry and lets its queued start-up work run before
// handing it back. The registry holds the instance, so a test that wants a second list first ends
// this one with closeList instead of deleting it.
FollowReadController *openList(int start = 0, const model::catalogue_detail_data::CatalogueDetailData &data = chapter(kStarts))
{
    auto *controller = core::ControllerRegistry::instance().put(
        new FollowReadController(7, QStringLiteral("The Little Prince"), data, 100, start));
    settle();
    return controller;
}

// Takes the controller out of the registry, as leaving the page does, and lets the work this sets
// off run. The pointer must not be used afterwards.
void closeList(FollowReadController *controller)
{
    core::ControllerRegistry::instance().removeInstance(controller);
    settle();
}

// Records sentence `index` of the list: permission, start, stop.
void recordTake(FollowReadController *controller, int index)
{
    // A tap on the card that is already current replays the model voice instead of selecting it,
    // so the tap is made only when the index differs.
    if (controller->currentIndex() != index)
        controller->tapCard(index);
    settle();
    // One handler both starts and stops: the first call begins the take, the second ends it and
    // sends it to scoring. The request is still open when this helper returns, so the caller
    // decides with answer() or failScoring() how it ends.
    controller->handlePermissionToRecord();
    settle();
    QVERIFY(controller->isRecording());
    controller->handlePermissionToRecord();
    settle();
    QVERIFY(!controller->isRecording());
}

std::vector<model::catalogue_detail_data::SentenceDtoList> sentencesOf(const model::catalogue_detail_data::CatalogueDetailData &data)
{
    // The chapter must hold a sentence list, because it is dereferenced unchecked; the chapter of
    // noSentencesShowsNoData could not be passed here. The caller gets a copy of its own.
    return *data.sentenceDtoList;
}

} // namespace

// Tests that drive a controller build their own FollowReadFixture first, so it outlives
// controllers declared after it on the stack. A slot ending in _data supplies the rows for the
// slot of the same name; soundBands and scoreColours check plain functions and need no fixture.
class PracticeFollowReadTest : public QObject {
    Q_OBJECT
private slots:
    void scoredTakeIsKeptAndShownOnReopen();
    void scoreLandsOnTheRecordedSentenceAfterATap();
    void failedScoringIsNotStoredAndIsSentAgain();
    void oneRowPerLearnerAndSentence();
    void deletingRemovesRowAndFileOfThatLearnerOnly();
    void backWhileRecordingStillStores();
    void refusalsAndMessages();
    void noSentencesShowsNoData();
    void modelVoiceWindows_data();
    void modelVoiceWindows();
    void followAndReadScoresTheRecordedSentence();
    void followAndReadFailureAndSounds();
    void soundBands_data();
    void soundBands();
    void scoreColours_data();
    void scoreColours();
    void bothPagesShareTheTake();
};

// Follows one take the whole way: row written at stop, request sent, answer kept in memory and in
// the table, then read back by a new controller.
void PracticeFollowReadTest::scoredTakeIsKeptAndShownOnReopen()
{
    FollowReadFixture f;
    auto *list = openList(1);
    QCOMPARE(list->currentIndex(), 1);
    recordTake(list, 1);
    // The row exists before the score, with its result still NULL.
    auto rows = f.rows();
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows[0].value(QStringLiteral("result")).isNull());
    QCOMPARE(rows[0].value(QStringLiteral("local_path")).toString(), f.recordings().value(0));
    QVERIFY(f.recordings().value(0).startsWith(QStringLiteral("book_")));
    QVERIFY(!f.recordings().value(0).contains(QStringLiteral("learner-1")));
    // The request at the front of the queue must carry the text of index 1 and the learner who was
    // logged in, since the answer is filed under that pair.
    QCOMPARE(f.scores->front()->text, QStringLiteral("Sentence 2."));
    QCOMPARE(f.scores->front()->userId, QStringLiteral("learner-1"));
    f.answer(scoreOf(QStringLiteral("88"), {{QStringLiteral("Sentence"), 1}, {QStringLiteral("2."), 3}}));
    // The entity in memory has its words as soon as the answer is in; the stored row is looked at
    // after the event loop has run.
    QVERIFY(list->entityOf(501)->hasWords());
    settle();
    rows = f.rows();
    QVERIFY(rows[0].value(QStringLiteral("result")).toString().contains(QStringLiteral("\"88\"")));
    closeList(list);

    // This controller opens at another sentence and did not make the take, so the score 88 and its
    // two words can only have come from the database. The load may end after openList has settled,
    // hence the retrying check.
    auto *again = openList(0);
    QTRY_VERIFY(again->entityOf(501) != nullptr);
    QCOMPARE(again->entityOf(501)->result->score, QStringLiteral("88"));
    QCOMPARE(again->entityOf(501)->result->textScoreList.size(), size_t(2));
}

// The sentence is fixed when the take is made and not when the answer comes, so moving to another
// card in between cannot put the score in the wrong place.
void PracticeFollowReadTest::scoreLandsOnTheRecordedSentenceAfterATap()
{
    FollowReadFixture f;
    auto *list = openList(0);
    list->handlePermissionToRecord();
    settle();
    QVERIFY(list->isRecording());
    // Another card: the take ends and goes to scoring for sentence 1 with its own text.
    list->tapCard(2);
    settle();
    QCOMPARE(list->currentIndex(), 2);
    QCOMPARE(f.scores->size(), size_t(1));
    // The current index is already 2 here, yet the request still carries the text of index 0. The
    // checks below look for the score under id 500 and for nothing under id 502.
    QCOMPARE(f.scores->front()->text, QStringLiteral("Sentence 1."));
    f.answer(scoreOf(QStringLiteral("70")));
    QVERIFY(list->entityOf(500) && list->entityOf(500)->result);
    QVERIFY(!list->entityOf(502));
}

// Covers three outcomes that are easily confused: a failure answer is not stored, a score of "0"
// without words is stored but counts as unfinished, and a failed upload shows a message.
void PracticeFollowReadTest::failedScoringIsNotStoredAndIsSentAgain()
{
    FollowReadFixture f;
    auto *list = openList(0);
    recordTake(list, 0);
    f.answer(VoiceDto::failure());
    // The entity itself survives a failure, since it stands for the take; just its result stays
    // empty. That is what lets back() find the take and send it again.
    QVERIFY(!list->entityOf(500)->result);
    QVERIFY(f.rows()[0].value(QStringLiteral("result")).isNull());
    // Leaving (or another card) sends the unscored take again.
    list->back();
    settle();
    // The first request left the queue when it was answered, so the single entry here is the
    // repeated one.
    QCOMPARE(f.scores->size(), size_t(1));
    f.answer(scoreOf(QStringLiteral("0")));
    // A neutral answer without words is stored, and sent again on the next stop.
    QCOMPARE(list->entityOf(500)->result->score, QStringLiteral("0"));
    list->stopRecorder();
    settle();
    QCOMPARE(f.scores->size(), size_t(1));
    // An upload that fails: message, nothing kept.
    f.failScoring();
    QVERIFY(f.toasts.contains(FollowReadController::kUploadFailed));
    // The failed upload must also end the scoring state, or the page would go on waiting for an
    // answer that is not coming.
    QVERIFY(!list->isScoring());
}

// Learner and sentence together form the key: a new take by the same learner replaces the row and
// the file, while another learner gets a second of both.
void PracticeFollowReadTest::oneRowPerLearnerAndSentence()
{
    FollowReadFixture f;
    auto *list = openList(0);
    recordTake(list, 0);
    f.answer(scoreOf(QStringLiteral("60")));
    // A second take: the old score goes at once in memory, stays in the table until the new one.
    list->handlePermissionToRecord();
    settle();
    QVERIFY(!list->entityOf(500)->result);
    QVERIFY(f.rows()[0].value(QStringLiteral("result")).toString().contains(QStringLiteral("\"60\"")));
    list->handlePermissionToRecord();
    settle();
    f.answer(scoreOf(QStringLiteral("95")));
    // Two takes were scored, 60 and then 95, and one row and one file remain: the second take
    // overwrote the first instead of being added.
    QCOMPARE(f.rows().size(), 1);
    QVERIFY(f.rows()[0].value(QStringLiteral("result")).toString().contains(QStringLiteral("\"95\"")));
    QCOMPARE(f.recordings().size(), 1);
    closeList(list);

    // Another learner: rows and takes of their own.
    f.login(QStringLiteral("learner-2"));
    auto *other = openList(0);
    settle();
    // Sentence id 500 has a score in the table by now, but it belongs to learner-1 and must not
    // show up for learner-2.
    QVERIFY(!other->entityOf(500));
    recordTake(other, 0);
    f.answer(scoreOf(QStringLiteral("40")));
    QCOMPARE(f.rows().size(), 2);
    QCOMPARE(f.rows(QStringLiteral("learner-1")).size(), 1);
    QCOMPARE(f.recordings().size(), 2);
}

// Both learners record the same sentence, so a delete that looked at the sentence id alone would
// take two rows and two files; the counts below must drop by one each.
void PracticeFollowReadTest::deletingRemovesRowAndFileOfThatLearnerOnly()
{
    FollowReadFixture f;
    auto *list = openList(0);
    recordTake(list, 0);
    f.answer(scoreOf(QStringLiteral("80")));
    closeList(list);
    f.login(QStringLiteral("learner-2"));
    list = openList(0);
    recordTake(list, 0);
    f.answer(scoreOf(QStringLiteral("81")));
    QCOMPARE(f.recordings().size(), 2);

    list->deleteScoreResult(500);
    settle();
    QVERIFY(!list->entityOf(500));
    QCOMPARE(f.rows(QStringLiteral("learner-2")).size(), 0);
    QCOMPARE(f.rows(QStringLiteral("learner-1")).size(), 1);
    QCOMPARE(f.recordings().size(), 1);
    // With the row and the file gone the controller has no take to play, and asking for it gives
    // the same message as a sentence that was not recorded yet.
    list->playSound();
    QCOMPARE(f.toasts.last(), FollowReadController::kNoOwnVoice);
}

// Leaving the page in the middle of a take must not lose it. back() ends the recording and starts
// the scoring, and that work has to outlive the controller's place in the registry.
void PracticeFollowReadTest::backWhileRecordingStillStores()
{
    FollowReadFixture f;
    auto *list = openList(1);
    list->handlePermissionToRecord();
    settle();
    QVERIFY(list->isRecording());
    list->back();
    // The page goes before the score arrives.
    closeList(list);
    // The recorder is still held while the score is outstanding; its release comes after the
    // answer has been stored.
    QVERIFY(!f.log->contains(QStringLiteral("dispose")));
    f.answer(scoreOf(QStringLiteral("77")));
    settle();
    QVERIFY(f.rows()[0].value(QStringLiteral("result")).toString().contains(QStringLiteral("\"77\"")));
    // Then the recorder is released.
    QVERIFY(f.log->contains(QStringLiteral("dispose")));
}

// Walks through the refusals in one session. Each part returns the fixture's switch to normal
// before the next, so that a refusal has one cause at a time.
void PracticeFollowReadTest::refusalsAndMessages()
{
    FollowReadFixture f;
    auto *list = openList(0);
    // No take yet.
    list->playSound();
    QCOMPARE(f.toasts.last(), FollowReadController::kNoOwnVoice);
    // The microphone refused: nothing starts.
    f.microphone = false;
    list->handlePermissionToRecord();
    settle();
    QVERIFY(!list->isRecording());
    // The log shows that the recorder was not even asked to start, which the isRecording() check
    // alone could not tell apart from a start that failed.
    QVERIFY(!f.log->join(QLatin1Char(',')).contains(QStringLiteral("start:")));
    f.microphone = true;
    // A failed start.
    *f.failStart = true;
    list->handlePermissionToRecord();
    settle();
    QVERIFY(!list->isRecording());
    QCOMPARE(f.toasts.last(), FollowReadController::kRecordFailed);
    *f.failStart = false;
    // While recording the voices refuse.
    list->handlePermissionToRecord();
    settle();
    list->playStandardVoice();
    QCOMPARE(f.toasts.last(), FollowReadController::kRecordingBusy);
    list->playSound();
    QCOMPARE(f.toasts.last(), FollowReadController::kRecordingBusy);
    // No learner: no recording.
    list->handlePermissionToRecord();
    settle();
    // The running take is stopped and answered first, so the check without a learner starts from
    // an idle controller.
    f.answer(scoreOf(QStringLiteral("50")));
    // An empty user id stands for nobody being logged in. A take could not be filed under a
    // learner then, and the attempt ends with the same message as a failed start.
    f.login(QString());
    list->handlePermissionToRecord();
    settle();
    QVERIFY(!list->isRecording());
    QCOMPARE(f.toasts.last(), FollowReadController::kRecordFailed);
}

void PracticeFollowReadTest::noSentencesShowsNoData()
{
    FollowReadFixture f;
    // The chapter has an id but no sentence list. The page must report itself empty, and pressing
    // record must do nothing instead of reaching for a current sentence.
    auto *list = openList(0, model::catalogue_detail_data::CatalogueDetailData::fromJson({{"catalogueId", 100}}));
    QCOMPARE(list->loadState(), core::LoadState::empty);
    list->handlePermissionToRecord();
    settle();
    QVERIFY(!list->isRecording());
}

// Where the model voice stops. A sentence ends at the start of the next one, so list index 1 ends
// at 5000. The last one has no next start: the list plays to the media length, 9000, while
// follow-and-read stops 800 ms earlier, at 8200. A media length of 0 means unknown, and then there
// is no stop at all.
void PracticeFollowReadTest::modelVoiceWindows_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("mediaMs");
    QTest::addColumn<int>("endMs"); // -1: plays to the end
    QTest::newRow("list, middle") << true << 1 << 9000 << 5000;
    QTest::newRow("list, last") << true << 2 << 9000 << 9000;
    QTest::newRow("list, last, unknown") << true << 2 << 0 << -1;
    QTest::newRow("follow, middle") << false << 0 << 9000 << 2000;
    QTest::newRow("follow, last") << false << 2 << 9000 << 8200;
    QTest::newRow("follow, last, unknown") << false << 2 << 0 << -1;
}

void PracticeFollowReadTest::modelVoiceWindows()
{
    QFETCH(bool, list);
    QFETCH(int, start);
    QFETCH(int, mediaMs);
    QFETCH(int, endMs);
    FollowReadFixture f;
    const auto data = chapter(kStarts);
    std::unique_ptr<FollowAndReadController> follow;
    FollowReadController *readAfter = nullptr;
    // Hides which of the two controllers is under test, so that the position checks below are
    // written once for both pages.
    std::function<bool()> playing;
    if (list) {
        readAfter = openList(start, data);
        playing = [readAfter] { return readAfter->isStandardPlaying(); };
    } else {
        follow = std::make_unique<FollowAndReadController>(data, sentencesOf(data), start);
        // Unlike the list, which begins to play once it is registered, this controller is not in
        // the registry and has to be started by hand and closed by hand at the end.
        follow->start();
        playing = [&follow] { return follow->isStandardPlaying(); };
    }
    f.player->media = Duration(mediaMs);
    settle();
    QVERIFY(playing());
    // For rows without an end a position beyond every end in the table is used, to show that
    // playing goes on.
    const int stopAt = endMs < 0 ? 20000 : endMs;
    // One millisecond before the end must still play and the end itself must stop. For "follow,
    // last" that means 8199 plays on and 8200 stops, with a pause followed by a seek to 0.
    f.player->pos = Duration(stopAt - 1);
    emit f.player->positionChanged(f.player->pos);
    QVERIFY(playing());
    f.player->pos = Duration(stopAt);
    emit f.player->positionChanged(f.player->pos);
    QCOMPARE(playing(), endMs < 0);
    if (endMs >= 0)
        QCOMPARE(f.player->calls.mid(f.player->calls.size() - 2),
                 QStringList({QStringLiteral("pause"), QStringLiteral("seek:0")}));
    if (follow)
        follow->onClose();
}

// The page controller lives on the stack here, so the test itself calls onClose(), which also
// releases the player for the feedback sounds.
void PracticeFollowReadTest::followAndReadScoresTheRecordedSentence()
{
    FollowReadFixture f;
    const auto data = chapter(kStarts);
    FollowAndReadController page(data, sentencesOf(data), 0);
    page.start();
    settle();
    page.recordButton();
    settle();
    QVERIFY(page.isRecording());
    // No paging while recording.
    QVERIFY(!page.selectSentence(1));
    QCOMPARE(page.currentIndex(), 0);
    page.recordButton();
    settle();
    QCOMPARE(f.scores->size(), size_t(1));
    QCOMPARE(f.scores->front()->text, QStringLiteral("Sentence 1."));
    // Swiped while scoring: the score still lands on sentence 1.
    QVERIFY(page.selectSentence(2));
    f.answer(scoreOf(QStringLiteral("60.5"), {{QStringLiteral("Sentence"), 2}}));
    QVERIFY(page.scoreAt(0));
    QVERIFY(!page.scoreAt(2));
    // The score 60.5 lies in the band above 60 up to 80, so that band's sound is played although
    // the learner has swiped on to another sentence.
    QVERIFY(f.log->contains(QStringLiteral("sound:assets/mp3/acoustics/60-80.mp3")));
    page.onClose();
    // Its feedback player is released with the page.
    QVERIFY(f.log->contains(QStringLiteral("sound:dispose")));
}

// Runs three takes on index 1 with different ends: a failed scoring, a good score whose sound
// cannot start, and a failed upload.
void PracticeFollowReadTest::followAndReadFailureAndSounds()
{
    FollowReadFixture f;
    const auto data = chapter(kStarts);
    FollowAndReadController page(data, sentencesOf(data), 1);
    page.start();
    settle();
    page.play();
    QCOMPARE(f.toasts.last(), FollowReadController::kNoOwnVoice);
    page.recordButton();
    settle();
    page.recordButton();
    settle();
    f.answer(VoiceDto::failure());
    QVERIFY(!page.scoreAt(1));
    // A failed scoring has no band, so no feedback sound may be heard.
    QVERIFY(!f.log->join(QLatin1Char(',')).contains(QStringLiteral("sound:assets")));
    // The take is there: "我的发音" plays it.
    page.play();
    QVERIFY(f.log->last().startsWith(QStringLiteral("own:book_")));
    // A feedback sound that cannot start.
    *f.failSound = true;
    page.recordButton();
    settle();
    page.recordButton();
    settle();
    f.answer(scoreOf(QStringLiteral("90")));
    QCOMPARE(f.toasts.last(), FollowAndReadController::kSoundFailed);
    // The sound is a side effect: when it cannot start the learner sees a message, but the score
    // is kept.
    QVERIFY(page.scoreAt(1));
    // The upload fails.
    page.recordButton();
    settle();
    page.recordButton();
    settle();
    f.failScoring();
    QCOMPARE(f.toasts.last(), FollowReadController::kUploadFailed);
    page.onClose();
}

// The upper edge of a band belongs to it: 20 still gives the 0-20 sound and 21 the next, 80 still
// gives 60-80 and 81 the last. Scores outside 0 to 100, or text that is not a number, give an
// empty name, which means no sound.
void PracticeFollowReadTest::soundBands_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("asset");
    const QString a = QStringLiteral("assets/mp3/acoustics/");
    QTest::newRow("20") << "20" << a + "0-20.mp3";
    QTest::newRow("21") << "21" << a + "20-40.mp3";
    QTest::newRow("60.5") << "60.5" << a + "60-80.mp3";
    QTest::newRow("80") << "80" << a + "60-80.mp3";
    QTest::newRow("81") << "81" << a + "80-100.mp3";
    QTest::newRow("100") << "100" << a + "80-100.mp3";
    QTest::newRow("above 100") << "101" << QString();
    QTest::newRow("below 0") << "-1" << QString();
    QTest::newRow("no number") << "n/a" << QString();
}

void PracticeFollowReadTest::soundBands()
{
    QFETCH(QString, score);
    QFETCH(QString, asset);
    QCOMPARE(feedbackSoundFor(score), asset);
}

// Three colour bands that change between 33 and 34 and between 66 and 67. Scores beyond the scale
// are clamped first, so 140 is coloured like 100 and -5 like 0.
void PracticeFollowReadTest::scoreColours_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<QColor>("colour");
    const QColor red(0xEF, 0x41, 0x48), orange(0xF9, 0x84, 0x3A), green(0x22, 0xCC, 0x77);
    QTest::newRow("33") << 33 << red;
    QTest::newRow("34") << 34 << orange;
    QTest::newRow("66") << 66 << orange;
    QTest::newRow("67") << 67 << green;
    QTest::newRow("100") << 100 << green;
    QTest::newRow("140 clamped") << 140 << green;
    QTest::newRow("-5 clamped") << -5 << red;
}

void PracticeFollowReadTest::scoreColours()
{
    QFETCH(int, score);
    QFETCH(QColor, colour);
    QCOMPARE(scoreColour(score), colour);
    // Word colour classes read from the end of the list; out-of-range classes clamp.
    QCOMPARE(wordScoreColour(1), QColor(0x22, 0xCC, 0x77));
    QCOMPARE(wordScoreColour(3), QColor(0xEF, 0x41, 0x48));
    QCOMPARE(wordScoreColour(9), QColor(0xEF, 0x41, 0x48));
}

// The take files are common to both pages though the scores are not: a take made in the list can
// be played in follow-and-read, which has recorded nothing itself.
void PracticeFollowReadTest::bothPagesShareTheTake()
{
    FollowReadFixture f;
    auto *list = openList(0);
    recordTake(list, 0);
    f.answer(scoreOf(QStringLiteral("70")));
    const QString take = f.recordings().value(0);
    const auto data = chapter(kStarts);
    FollowAndReadController page(data, sentencesOf(data), 0);
    page.start();
    settle();
    page.play();
    // The log names the file that was played, and it must be the very one the list recorded.
    QCOMPARE(f.log->last(), QStringLiteral("own:") + take);
    page.onClose();
}

// Defines main() with a QApplication and runs the slots. The .moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(PracticeFollowReadTest)
#include "tst_practice_follow_read.moc"
