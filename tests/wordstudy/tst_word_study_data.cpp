/*
 * Checks the word-study data layer against a local fake server, preferences and audio host, mostly
 * without showing widgets. Table rows build a page parameter, call the code under test, and
 * compare the request path and JSON body the server recorded with the result and the shared word
 * cache. Further cases cover the stored settings record, the change signals of the controllers,
 * the routing of play-end events by tag, the choice of spelling cue and two small views. One
 * environment object is shared by all the cases and is renewed before each row, so no case relies
 * on what another left behind.
 */
#include "WordStudyTestSupport.h"
#include "WidgetSnapshot.h"
#include "../widgets/WidgetTestWindow.h"

#include "common/audio/DefaultVoiceUtils.h"
#include "page/word/load_data_view/LoadDataView.h"
#include "page/word/word_detail/SpellController.h"
#include "page/word/word_detail/WordDetailController.h"
#include "page/word/word_detail/WordDetailLeanController.h"
#include "page/word/word_detail/WordDetailPracticeController.h"
#include "page/word/word_detail/WordDetailReadController.h"
#include "page/word/word_detail/WordVoiceController.h"
#include "page/word/word_detail/WriteController.h"
#include "page/word/word_detail/widget/an_other/CardBgDecoration.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace wordstudy;
using namespace wordtest;

// Lets a Json value travel inside a QVariant, which the Json columns of the data tables and QFETCH
// depend on.
Q_DECLARE_METATYPE(model::Json)

namespace {

// Builds a parameter record with fixed ids that the expected bodies below repeat. The default id
// 12 is "banana", the middle entry of `kWords`, so an index of 1 can be told apart from a default
// of 0.
WordDetailParam paramOf(DetailType kind, qint64 wordsBasicId = 12)
{
    switch (kind) {
    case DetailType::oneWordDetail:
        return WordDetailParam::oneWord("生词本", wordsBasicId);
    case DetailType::bookPageOneWordDetail:
        return WordDetailParam::bookPageOneWord("单词详情", wordsBasicId, "banana");
    case DetailType::bookCourseWordDetail:
        // The values come back in the request body as bookId 5, courseId 6, the word id and
        // wordsType 0.
        return WordDetailParam::bookCourseWord("Unit 1", {5, 6, wordsBasicId, 0});
    case DetailType::selfWordDetail:
        return WordDetailParam::selfWord("我的词本", {7, wordsBasicId});
    case DetailType::planDetail:
        return WordDetailParam::plan("今日计划", {8, wordsBasicId});
    case DetailType::planReviewDetail:
        // Here 9 is the planId and 3 the studyDay; swapping them would show up in the review rows,
        // which expect both.
        return WordDetailParam::planReview("复习", {9, 3, wordsBasicId});
    }
    // Reached only for a kind the switch doesn't list; a new kind needs its own case, or its rows
    // run on an empty record.
    return {};
}

// Turns a setting into its JSON text, so that comparisons cover absent flags (written as null),
// the order of the steps and the order of the keys at once.
QString textOf(const WordDetailSetting &setting)
{
    return QString::fromStdString(setting.toJson().dump());
}

} // namespace

// Qt Test runs each private slot as a case and feeds it the rows of the slot with the same name
// plus `_data`. A new case therefore needs matching names, and its column names must equal the
// variables given to QFETCH.
class WordStudyDataTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before any case; if the server can't listen, the failure here keeps the cases
    // from running.
    void initTestCase() { QVERIFY(m_env.start()); }
    // Runs before every data row, not just every function, so request counts and cache sizes start
    // from zero in each row.
    void init() { m_env.reset(); }
    // Runs after a failed row too, so requests still under way are waited for before the registry
    // and the fakes go.
    void cleanup() { m_env.finish(); }

    void detailRequestOfEachKind_data();
    void detailRequestOfEachKind();
    void unusableBatchFailsAndCachesNothing_data();
    void unusableBatchFailsAndCachesNothing();
    void wordListOfEachKind_data();
    void wordListOfEachKind();
    void courseListKeepsOrderAndFindsOpeningWord_data();
    void courseListKeepsOrderAndFindsOpeningWord();
    void closingReport_data();
    void closingReport();

    void firstReadStoresTheDefaultRecord();
    void storedRecordReading_data();
    void storedRecordReading();

    void everyStoreNotifies();
    void playEndDispatchByTag();
    void spellCue_data();
    void spellCue();
    void loadDataViewForms();
    void cardBackgroundFollowsShowCard_data();
    void cardBackgroundFollowsShowCard();

private:
    // Lives as long as the test object: the server keeps listening throughout, while preferences
    // and audio host are replaced for each row.
    Environment m_env;
};

// ---- lists and details

void WordStudyDataTest::detailRequestOfEachKind_data()
{
    QTest::addColumn<WordDetailParam>("param");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Json>("body");
    // Number of words expected in the cache after one lookup: 3 when the answer is a batch of all
    // of `kWords`, 1 when it is a single detail.
    QTest::addColumn<int>("cached");

    QTest::newRow("new-word book: batch") << paramOf(DetailType::oneWordDetail) << kNewWordListPath
                                          << Json{{"wordsBasicId", 12}} << 3;
    QTest::newRow("page word: one") << paramOf(DetailType::bookPageOneWordDetail) << kDetailPath
                                    << Json{{"wordsBasicId", 12}} << 1;
    QTest::newRow("course: one") << paramOf(DetailType::bookCourseWordDetail) << kDetailPath
                                 << Json{{"wordsBasicId", 12}} << 1;
    // The record opens at 99 while the test asks for 12. A body holding 12 shows that the id asked
    // for is sent, not the one the record started with.
    QTest::newRow("notebook: batch") << paramOf(DetailType::selfWordDetail, 99) << kSelfListPath
                                     << Json{{"bookId", 7}, {"wordsBasicId", 12}} << 3;
    QTest::newRow("plan: batch") << paramOf(DetailType::planDetail, 99) << kPlanListPath
                                 << Json{{"planId", 8}, {"wordsBasicId", 12}} << 3;
    QTest::newRow("review: batch") << paramOf(DetailType::planReviewDetail, 99) << kReviewListPath
                                   << Json{{"planId", 9}, {"studyDay", 3}, {"wordsBasicId", 12}} << 3;
}

// Looks up word 12 once, checks the single request it caused, then repeats the lookup for each
// cached word to show that the cache answers.
void WordStudyDataTest::detailRequestOfEachKind()
{
    QFETCH(WordDetailParam, param);
    QFETCH(QString, path);
    QFETCH(Json, body);
    QFETCH(int, cached);
    m_env.serveWords();

    // `param` is a local that the lookup may change: in the batch rows opened at 99 it must hold
    // 12 afterwards.
    auto lookup = WordDetailUtils::getWordDetailBean(12, param);
    QVERIFY(testsupport::waitForSettled(lookup));
    QVERIFY(!lookup.isFailed());
    QCOMPARE(lookup.result()->value().wordName.value_or(""), QString("banana"));
    QCOMPARE(m_env.server.requests().size(), 1);
    QCOMPARE(m_env.server.last().path, path);
    // Compares text, so key order counts: the notebook body must be written with bookId before
    // wordsBasicId.
    QCOMPARE(dumpOf(m_env.server.last().json()), dumpOf(body));
    QCOMPARE(WordDetailUtils::allWordsDetailMap().size(), cached);
    // The batch kinds keep the id they fetched last in their record (the rows opened at 99).
    QCOMPARE(param.wordsBasicId().value(), qint64(12));

    // Every cached word comes without a further request.
    for (const auto &[id, name] : kWords) {
        // The single-detail kinds cached only 12. Asking for 11 or 13 there would send new
        // requests and break the final count.
        if (!WordDetailUtils::allWordsDetailMap().contains(id))
            continue;
        auto again = WordDetailUtils::getWordDetailBean(id, param);
        QVERIFY(testsupport::waitForSettled(again));
        QCOMPARE(again.result()->value().wordName.value_or(""), QString::fromStdString(name));
    }
    // Still the one request from the first lookup, although up to three more lookups followed.
    QCOMPARE(m_env.server.requests().size(), 1);
}

// Separates two outcomes: an answer that can't be used fails the lookup, while a well-formed batch
// lacking the word succeeds with an empty result.
void WordStudyDataTest::unusableBatchFailsAndCachesNothing_data()
{
    QTest::addColumn<Json>("answer");
    QTest::addColumn<bool>("fails");
    QTest::newRow("no data list") << Json{{"wordIndex", 0}} << true;
    // Word 11 is complete here, yet one bad entry rejects the whole batch, so 11 must not reach
    // the cache either.
    QTest::newRow("entry without autoId") << Json{{"data", Json::array({detailJson(11, "apple"), Json{{"wordName", "x"}}})}}
                                          << true;
    // The lookup for 12 finds nothing, but the batch itself is good, so word 11 is kept for later
    // lookups.
    QTest::newRow("batch without the word") << Json{{"data", Json::array({detailJson(11, "apple")})}} << false;
}

void WordStudyDataTest::unusableBatchFailsAndCachesNothing()
{
    QFETCH(Json, answer);
    QFETCH(bool, fails);
    m_env.server.route(kPlanListPath, FakeReply::envelope(answer));
    WordDetailParam param = paramOf(DetailType::planDetail);
    auto lookup = WordDetailUtils::getWordDetailBean(12, param);
    QVERIFY(testsupport::waitForSettled(lookup));
    QCOMPARE(lookup.isFailed(), fails);
    if (!fails)
        QVERIFY(!lookup.result()->has_value());
    // One check serves both outcomes: 11 is cached exactly when the lookup didn't fail.
    QCOMPARE(WordDetailUtils::allWordsDetailMap().contains(11), !fails);
}

void WordStudyDataTest::wordListOfEachKind_data()
{
    QTest::addColumn<WordDetailParam>("param");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Json>("body");
    QTest::newRow("new-word book") << paramOf(DetailType::oneWordDetail) << kNewWordTopPath << Json{{"wordsBasicId", 12}};
    QTest::newRow("notebook") << paramOf(DetailType::selfWordDetail) << kSelfTopPath
                              << Json{{"bookId", 7}, {"wordsBasicId", 12}};
    // This body has wordsBasicId before planId, the reverse of the plan's batch request above; the
    // text comparison makes that order matter.
    QTest::newRow("plan") << paramOf(DetailType::planDetail) << kPlanTopPath << Json{{"wordsBasicId", 12}, {"planId", 8}};
    QTest::newRow("review") << paramOf(DetailType::planReviewDetail) << kReviewTopPath
                            << Json{{"planId", 9}, {"studyDay", 3}, {"wordsBasicId", 12}};
    // An empty path marks the kind that builds its list locally, from the id and name already in
    // the parameter.
    QTest::newRow("page word: no request") << paramOf(DetailType::bookPageOneWordDetail) << QString() << Json();
}

void WordStudyDataTest::wordListOfEachKind()
{
    QFETCH(WordDetailParam, param);
    QFETCH(QString, path);
    QFETCH(Json, body);
    // The server reports index 1, so a result of 1 must come from the answer. The page-word row
    // expects 0, its only word's position.
    m_env.serveWords(1);
    auto list = WordDetailUtils::getWordDetailTopBean(param);
    QVERIFY(testsupport::waitForSettled(list));
    QVERIFY(list.result()->has_value());
    const WordDetailTopBean &top = **list.result();
    // The record was made with id 12 and the name "banana", and both must appear in the one-entry
    // list without any request.
    if (path.isEmpty()) {
        QCOMPARE(m_env.server.requests().size(), 0);
        QCOMPARE(int(top.topList->size()), 1);
        QCOMPARE(top.topList->front().wordsBasicId.value(), 12);
        QCOMPARE(top.topList->front().wordName.value(), QString("banana"));
        QCOMPARE(top.wordsIndex.value(), 0);
        return;
    }
    QCOMPARE(m_env.server.last().path, path);
    QCOMPARE(dumpOf(m_env.server.last().json()), dumpOf(body));
    QCOMPARE(int(top.topList->size()), 3);
    QCOMPARE(top.wordsIndex.value(), 1);
}

// The course answer is a plain array without an index, so the expected index is the position of
// the opening word: 11 is at 0, 13 at 2, and 77 is missing, giving -1.
void WordStudyDataTest::courseListKeepsOrderAndFindsOpeningWord_data()
{
    QTest::addColumn<qint64>("opening");
    QTest::addColumn<int>("index");
    QTest::newRow("first") << qint64(11) << 0;
    QTest::newRow("last") << qint64(13) << 2;
    QTest::newRow("not in the course") << qint64(77) << -1;
}

// The served entries carry a bookWordId of id + 100, such as 113 for word 13. The index comes out
// right only if the search uses wordsBasicId.
void WordStudyDataTest::courseListKeepsOrderAndFindsOpeningWord()
{
    QFETCH(qint64, opening);
    QFETCH(int, index);
    m_env.serveWords();
    auto list = WordDetailUtils::getWordDetailTopBean(paramOf(DetailType::bookCourseWordDetail, opening));
    QVERIFY(testsupport::waitForSettled(list));
    QCOMPARE(m_env.server.last().path, kCourseTopPath);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    QCOMPARE(dumpOf(m_env.server.last().json()), dumpOf((Json{{"bookId", 5}, {"courseId", 6}, {"wordsBasicId", opening}, {"wordsType", 0}})));
    const WordDetailTopBean &top = **list.result();
    QStringList names;
    for (const auto &word : *top.topList)
        names << word.wordName.value_or("");
    QCOMPARE(names, (QStringList{"apple", "banana", "cherry"}));
    QCOMPARE(top.wordsIndex.value(), index);
}

// Only plan and review send a report on closing; an empty path marks the kinds that must stay
// silent. The ids are out of numeric order, 12, 11, 13, so sorting them would be noticed.
void WordStudyDataTest::closingReport_data()
{
    QTest::addColumn<WordDetailParam>("param");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Json>("body");
    QTest::newRow("plan") << paramOf(DetailType::planDetail) << kPlanReportPath
                          << Json{{"planId", 8}, {"wordsBasicIdList", Json::array({12, 11, 13})}};
    QTest::newRow("review") << paramOf(DetailType::planReviewDetail) << kReviewReportPath
                            << Json{{"planId", 9}, {"wordsBasicIdList", Json::array({12, 11, 13})}, {"studyDay", 3}};
    QTest::newRow("new-word book") << paramOf(DetailType::oneWordDetail) << QString() << Json();
    QTest::newRow("notebook") << paramOf(DetailType::selfWordDetail) << QString() << Json();
    QTest::newRow("page word") << paramOf(DetailType::bookPageOneWordDetail) << QString() << Json();
    QTest::newRow("course") << paramOf(DetailType::bookCourseWordDetail) << QString() << Json();
}

void WordStudyDataTest::closingReport()
{
    QFETCH(WordDetailParam, param);
    QFETCH(QString, path);
    QFETCH(Json, body);
    // Gives the report a successful empty answer, since no handler is set for its path.
    m_env.server.setDefaultReply(FakeReply::envelope(Json()));
    WordDetailUtils::handleDetailDispose({param, {12, 11, 13}});
    if (path.isEmpty()) {
        // That nothing is sent can't be waited for as an event, so the test gives a stray request
        // 200 ms to arrive before it counts.
        QTest::qWait(200);
        QCOMPARE(m_env.server.requests().size(), 0);
        return;
    }
    // The call hands the test nothing to wait on, so the request reaching the server is the sign
    // that it ran.
    QVERIFY(m_env.server.waitForRequests(1));
    QCOMPARE(m_env.server.last().path, path);
    QCOMPARE(dumpOf(m_env.server.last().json()), dumpOf(body));
}

// ---- settings record

void WordStudyDataTest::firstReadStoresTheDefaultRecord()
{
    // Preferences are new in this row, so nothing is stored yet; the read must both return the
    // default record and write it, as the last check confirms.
    auto read = WordDetailUtils::getConfig();
    QVERIFY(testsupport::waitForSettled(read));
    const QString expected = QStringLiteral(
        R"({"showCard":true,"autoRead":true,"autoNext":true,"learnOrderSetting":[)"
        R"({"type":0,"title":"学","isSwitch":true},{"type":1,"title":"读","isSwitch":true},)"
        R"({"type":2,"title":"练","isSwitch":true},{"type":3,"title":"拼","isSwitch":true},)"
        R"({"type":4,"title":"写","isSwitch":true}]})");
    QCOMPARE(textOf(*read.result()), expected);
    QCOMPARE(m_env.storedConfig(), expected);
}

// Each row stores a text and names what reading it gives. Damage to the record as a whole gives
// the defaults, while a bad entry in the step list costs only that entry.
void WordStudyDataTest::storedRecordReading_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read"); // "default" for the default record
    const QString entries = R"([{"type":4,"title":"写","isSwitch":true},{"type":0,"title":"学","isSwitch":true},)"
                            R"({"type":1,"title":"读","isSwitch":false}])";
    QTest::newRow("kept as stored") << R"({"showCard":false,"autoRead":true,"autoNext":false,"learnOrderSetting":)" + entries + "}"
                                    << R"({"showCard":false,"autoRead":true,"autoNext":false,"learnOrderSetting":)" + entries + "}";
    // A missing flag reads as null, not as false or as its default of true.
    QTest::newRow("absent flag stays absent") << R"({"learnOrderSetting":)" + entries + "}"
                                              << R"({"showCard":null,"autoRead":null,"autoNext":null,"learnOrderSetting":)" + entries + "}";
    QTest::newRow("not JSON") << "{showCard" << "default";
    QTest::newRow("not an object") << "[1,2]" << "default";
    // The step list is valid here, but a text where a flag belongs discards the whole record.
    QTest::newRow("wrong kind of flag") << R"({"showCard":"yes","learnOrderSetting":)" + entries + "}" << "default";
    QTest::newRow("no step list") << R"({"showCard":true})" << "default";
    // A list with no step switched on would leave nothing to study, and it reads as the default
    // record.
    QTest::newRow("every step off")
        << R"({"learnOrderSetting":[{"type":0,"title":"学","isSwitch":false}]})" << "default";
    // Of five entries one survives: type 9 is unknown, the second has no type, type 2 has no
    // isSwitch, and the last repeats type 3. The first type 3 entry wins, so the step stays on.
    QTest::newRow("unusable entries dropped")
        << R"({"autoNext":true,"learnOrderSetting":[{"type":9,"title":"?","isSwitch":true},{"title":"学","isSwitch":true},)"
           R"({"type":2,"title":"练"},{"type":3,"title":"拼","isSwitch":true},{"type":3,"title":"拼","isSwitch":false}]})"
        << R"({"showCard":null,"autoRead":null,"autoNext":true,"learnOrderSetting":[{"type":3,"title":"拼","isSwitch":true}]})";
}

void WordStudyDataTest::storedRecordReading()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    QVERIFY(m_env.storeConfig(stored));
    auto config = WordDetailUtils::getConfig();
    QVERIFY(testsupport::waitForSettled(config));
    QVERIFY(!config.isFailed());
    // The word "default" stands for the default record's text, so the rows needn't repeat it.
    QCOMPARE(textOf(*config.result()), read == "default" ? textOf(WordDetailSetting::defaults()) : read);
    // Reading never rewrites what is stored.
    QCOMPARE(m_env.storedConfig(), stored);
}

// ---- controllers and player

void WordStudyDataTest::everyStoreNotifies()
{
    // Pairs a state's change signal with a call that stores into it, so one loop can test every
    // state; the name tells which one failed.
    struct Check {
        const char *name;
        core::ObservableSignal *notifier;
        std::function<void()> store;
    };
    auto *details = WordDetailController::to();
    auto *learn = WordDetailLeanController::to();
    auto *read = WordDetailReadController::to();
    auto *practice = WordDetailPracticeController::to();
    auto *spell = SpellController::to();
    auto *write = WriteController::to();
    auto *voices = WordVoiceController::to();
    const std::vector<Check> checks{
        {"detail state", details->detailState.notifier(), [=] { details->refreshDetailState(WordDetailBean{}); }},
        {"step done", details->detailBackState.notifier(),
         [=] { details->refreshDetailBack({AllStudyCallBack{StepType::read, {}}}); }},
        {"settings", details->wordDetailSettingState.notifier(),
         [=] { details->refreshWordDetailSetting(WordDetailSetting::defaults()); }},
        {"learn voice", learn->learnVoiceState.notifier(), [=] { learn->refreshLearnVoiceState(1); }},
        {"read reset", read->readInitState.notifier(), [=] { read->refreshReadInitState(); }},
        {"practice map", practice->practiceMapState.notifier(), [=] { practice->refreshPracticeMapState({}); }},
        {"practice success", practice->practiceShowSuccess.notifier(), [=] { practice->refreshPracticeShowSuccess(false); }},
        {"spell reset", spell->spellListen.notifier(), [=] { spell->refreshSpellListen(); }},
        {"write input", write->writeInputColor.notifier(), [=] { write->refreshWriteInputColor(4); }},
        {"write button", write->writeBtnBean.notifier(), [=] { write->refreshWriteBtnBean(1); }},
        {"stop all", voices->stopAllGif.notifier(), [=] { voices->refreshStopAllGif(); }},
    };
    // Stores the same thing twice and expects two signals: listeners must hear a store even when
    // the value is equal. The count is read at once, so the signal has to be sent during the
    // store, not queued.
    for (const Check &check : checks) {
        QSignalSpy spy(check.notifier, &core::ObservableSignal::changed);
        check.store();
        check.store();
        QVERIFY2(spy.count() == 2, check.name);
    }
    // The stop-all trigger draws a different value each time.
    const int before = voices->stopAllGif.value();
    // A random draw could repeat the old value, which is why the new one is compared with the
    // value just before.
    voices->refreshStopAllGif();
    QVERIFY(voices->stopAllGif.value() != before);
}

// Follows one player through four sounds. `stops` counts every play end, `states` only those whose
// tag someone follows, so the two counts drift apart as the test goes on.
void WordStudyDataTest::playEndDispatchByTag()
{
    auto &player = TxVoiceUtils::instance();
    // The player must exist before its id can be read, and the fake host needs that id to send the
    // end of a sound.
    QVERIFY(testsupport::waitForSettled(player.initVoice()));
    const QString id = m_env.audio->lastPlayerId();
    auto *voices = WordVoiceController::to();
    QSignalSpy stops(voices->stopAllGif.notifier(), &core::ObservableSignal::changed);
    QSignalSpy states(voices->voiceState.notifier(), &core::ObservableSignal::changed);

    // A sound nobody follows only stops the animations.
    player.playNetUrl(WordVoiceType::other, "https://voice.test/a.mp3");
    m_env.audio->sendCompleted(id);
    // The count is polled because the end may arrive through the event loop; once it has, the
    // state count can be checked directly.
    QTRY_COMPARE(stops.count(), 1);
    QCOMPARE(states.count(), 0);

    // A word-card sound is published once, and the tag goes back to other.
    player.playNetUrl(WordVoiceType::topWordView, "https://voice.test/b.mp3");
    m_env.audio->sendCompleted(id);
    QTRY_COMPARE(stops.count(), 2);
    QCOMPARE(states.count(), 1);
    QCOMPARE(voices->voiceState.value().voiceType, WordVoiceType::topWordView);
    // A second end without a new sound finds the tag already back at other: stops goes to 3 and
    // states stays at 1.
    m_env.audio->sendCompleted(id);
    QTRY_COMPARE(stops.count(), 3);
    QCOMPARE(states.count(), 1);

    // A stop between start and end withdraws the tag.
    player.playNetUrl(WordVoiceType::topWordViewCancelTap, "https://voice.test/c.mp3");
    // Stopping before the end clears the tag, so the late end raises stops to 4 but publishes
    // nothing.
    player.stopPlay();
    m_env.audio->sendCompleted(id);
    QTRY_COMPARE(stops.count(), 4);
    QCOMPARE(states.count(), 1);

    // After the release a new visit follows its sounds again.
    player.disposeAllSources();
    QVERIFY(!player.isFollowingEnds());
    QVERIFY(testsupport::waitForSettled(player.initVoice()));
    const QString second = m_env.audio->lastPlayerId();
    // A different id shows that a new player was made, so the last end has to be sent to the
    // second player.
    QVERIFY(second != id);
    player.playNetUrl(WordVoiceType::topWordView, "https://voice.test/d.mp3");
    m_env.audio->sendCompleted(second);
    QTRY_COMPARE(states.count(), 2);
}

// The value of enWordsStatus decides which split is read: 1 and 2 use the phonics pieces, 3 the
// syllables. The two phonics pieces are 27 and 3, so a cue of 27 shows that the first one is
// taken.
void WordStudyDataTest::spellCue_data()
{
    QTest::addColumn<Json>("detail");
    QTest::addColumn<QString>("cue"); // "asset:..." / "url:..." / empty for none
    const Json phonics{{"letterSplitDataList", Json::array({Json{{"letterSymbolFile", "27"}}, Json{{"letterSymbolFile", "3"}}})}};
    const Json syllables{{"letterSplitDataList", Json::array({Json{{"letterVoice", "https://voice.test/s1.mp3"}}})}};
    QTest::newRow("kind 1: first phonics piece") << Json{{"enWordsStatus", 1}, {"exercisePhonicsSplitData", phonics}}
                                                << ":asset::/assets/mp3/phonetic/man/27.mp3";
    QTest::newRow("kind 2: first phonics piece") << Json{{"enWordsStatus", 2}, {"exercisePhonicsSplitData", phonics}}
                                                << ":asset::/assets/mp3/phonetic/man/27.mp3";
    QTest::newRow("kind 3: first syllable's voice") << Json{{"enWordsStatus", 3}, {"enSyllableSplitData", syllables}}
                                                   << ":url:https://voice.test/s1.mp3";
    // Carries the same syllables as the row for kind 3, so the status alone accounts for the
    // missing cue.
    QTest::newRow("kind 4: none") << Json{{"enWordsStatus", 4}, {"enSyllableSplitData", syllables}} << "";
    QTest::newRow("split missing") << Json{{"enWordsStatus", 1}} << "";
    QTest::newRow("empty split") << Json{{"enWordsStatus", 3}, {"enSyllableSplitData", Json{{"letterSplitDataList", Json::array()}}}}
                                 << "";
    // A name that would climb out of the sound folder gives no cue at all, not a shortened or
    // corrected path.
    QTest::newRow("sound name leaving the folder")
        << Json{{"enWordsStatus", 1},
                {"exercisePhonicsSplitData", Json{{"letterSplitDataList", Json::array({Json{{"letterSymbolFile", "../x"}}})}}}}
        << "";
}

void WordStudyDataTest::spellCue()
{
    QFETCH(Json, detail);
    QFETCH(QString, cue);
    const auto found = spellCueOf(WordDetailBean::fromJson(detail));
    // The double colon in the expected asset cues is the end of the ":asset:" prefix followed by
    // the colon that opens a Qt resource path. Without a cue the text is a null QString, which
    // compares equal to the empty one in the table.
    QCOMPARE(found ? QString(found->asset ? ":asset:" : ":url:") + found->source : QString(), cue);
}

// ---- shared views

void WordStudyDataTest::loadDataViewForms()
{
    // The first argument is the title while loading and the second the title after a failure;
    // giving the second switches the view to its failure form.
    LoadDataView loading(QString("生词本"), std::nullopt);
    QVERIFY(!loading.isFailureForm());
    QCOMPARE(loading.titleText(), QString("生词本"));
    QVERIFY(!loading.findChild<QLabel *>("loadDataFailure"));

    LoadDataView failed(std::nullopt, QString("生词本"));
    QVERIFY(failed.isFailureForm());
    QCOMPARE(failed.titleText(), QString("生词本"));
    QCOMPARE(failed.findChild<QLabel *>("loadDataFailure")->text(), QString("初始化失败"));

    LoadDataView untitled(std::nullopt, std::nullopt);
    // With neither title given, the view must still build and show an empty title.
    QCOMPARE(untitled.titleText(), QString());
}

void WordStudyDataTest::cardBackgroundFollowsShowCard_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("decorated");
    QTest::newRow("on") << R"({"showCard":true,"learnOrderSetting":[{"type":0,"title":"学","isSwitch":true}]})" << true;
    QTest::newRow("off") << R"({"showCard":false,"learnOrderSetting":[{"type":0,"title":"学","isSwitch":true}]})" << false;
    // An absent flag counts as off for the card, although the default record has it on.
    QTest::newRow("absent") << R"({"learnOrderSetting":[{"type":0,"title":"学","isSwitch":true}]})" << false;
}

void WordStudyDataTest::cardBackgroundFollowsShowCard()
{
    QFETCH(QString, stored);
    QFETCH(bool, decorated);
    // The record is stored before the controller is asked for, so that the controller's first read
    // finds it.
    QVERIFY(m_env.storeConfig(stored));
    auto *details = WordDetailController::to();
    // The setting arrives asynchronously. Waiting for it also makes the later dereference of the
    // optional valid.
    QTRY_VERIFY(details->wordDetailSettingState.value().setting.has_value());
    std::unique_ptr<CardBgDecoration> card(
        CardBgDecoration::addCardBgDecoration(new QLabel("card"), QMargins(10, 10, 10, 10), QMargins(8, 8, 8, 8)));
    QCOMPARE(card->isDecorated(), decorated);
    // It follows a record the page applies later.
    WordDetailSetting flipped = *details->wordDetailSettingState.value().setting;
    // Starts from the opposite of the current look, so the card has to change in every row,
    // including the one where the flag was absent.
    flipped.showCard = !decorated;
    details->refreshWordDetailSetting(flipped);
    // Checked without waiting: the card must react within the refresh call itself.
    QCOMPARE(card->isDecorated(), !decorated);
}

// Creates the application object that the labels and the event loop need. The class with Q_OBJECT
// is defined in this source file, so its generated moc code has to be included below it.
QTEST_MAIN(WordStudyDataTest)
#include "tst_word_study_data.moc"
