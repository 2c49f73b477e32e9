/*
 * Feeds JSON text to the reader of a named bean and compares the text that the bean writes back.
 * Both tests go through decode(), which finds the reader in one constant map, so a row holds
 * nothing but strings. The edge cases pin what absent, null, empty and wrongly typed values turn
 * into; an expected text that starts with "fail:" names the key that stopped the read. The round
 * trips give a filled document and want the same text back. Results are compared as whole texts,
 * so key order and the choice between a null and a missing key are part of what is checked.
 */
#include "tst_account_beans.h"

#include "BeanTestSupport.h"

#include "common/repository/model/AddSelfbookWordsResultBean.h"
#include "common/repository/model/AppVersion.h"
#include "common/repository/model/BookShelf.h"
#include "common/repository/model/ClassListData.h"
#include "common/repository/model/HomeTodayPlanBookInfoBean.h"
#include "common/repository/model/LoginPlanBookInfoBean.h"
#include "common/repository/model/PageFeedback.h"
#include "common/repository/model/PlanWordListBean.h"
#include "common/repository/model/SelectBookPlanSettingInfoBean.h"
#include "common/repository/model/SelfBookListBean.h"
#include "common/repository/model/SelfbookWordListBean.h"
#include "common/repository/model/SpecialBookListBean.h"
#include "common/repository/model/SpecialBookTypeListBean.h"
#include "common/repository/model/StudyAllKindInfo.h"
#include "common/repository/model/UserVideoCourse.h"
#include "common/repository/model/VideoCourse.h"
#include "common/repository/model/VideoCourseDetail.h"

#include <QTest>

#include <functional>
#include <map>

using testsupport::decodeOutcome;

namespace {

using Decoder = std::function<QString(const QString &)>;

// Maps the name used in a row to the decodeOutcome instantiation for its type. The map is built on
// the first call and then reused, so iterators into it stay valid for the whole run. A type needs
// an entry here before a row can name it. Nested types such as WordListItem and KindChildList have
// entries of their own, so their rules can be tested without an enclosing document.
const std::map<QString, Decoder> &decoders()
{
    static const std::map<QString, Decoder> table{
        {"SelfBookListBean", decodeOutcome<net::self_book_list_bean::SelfBookListBean>},
        {"SelfBookWordListBean", decodeOutcome<net::selfbook_word_list_bean::SelfBookWordListBean>},
        {"WordListItem", decodeOutcome<net::selfbook_word_list_bean::WordListItem>},
        {"AddSelfBookWordsResultBean", decodeOutcome<net::add_selfbook_words_result_bean::AddSelfBookWordsResultBean>},
        {"BookShelf", decodeOutcome<net::book_shelf::BookShelf>},
        {"StudyAllKindInfo", decodeOutcome<net::study_all_kind_info::StudyAllKindInfo>},
        {"KindChildList", decodeOutcome<net::study_all_kind_info::KindChildList>},
        {"UserVideoCourse", decodeOutcome<net::user_video_course::UserVideoCourse>},
        {"VideoCourse", decodeOutcome<net::video_course::VideoCourse>},
        {"VideoCourseDetail", decodeOutcome<net::video_course_detail::VideoCourseDetail>},
        {"VideoList", decodeOutcome<net::video_course_detail::VideoList>},
        {"SpecialBookTypeListBean", decodeOutcome<net::special_book_type_list_bean::SpecialBookTypeListBean>},
        {"SpecialBookListBean", decodeOutcome<net::special_book_list_bean::SpecialBookListBean>},
        {"BookPlanSettingInfo", decodeOutcome<net::select_book_plan_setting_info_bean::BookPlanSettingInfo>},
        {"LoginPlanBookInfoBean", decodeOutcome<net::login_plan_book_info_bean::LoginPlanBookInfoBean>},
        {"HomeTodayPlanBookInfoBean", decodeOutcome<net::home_today_plan_book_info_bean::HomeTodayPlanBookInfoBean>},
        {"PlanWordItemBean", decodeOutcome<net::plan_word_list_bean::PlanWordItemBean>},
        {"PlanWordListBean", decodeOutcome<net::plan_word_list_bean::PlanWordListBean>},
        {"PlanReviewDataInfo", decodeOutcome<net::plan_word_list_bean::PlanReviewDataInfo>},
        {"ClassListData", decodeOutcome<net::class_list_data::ClassListData>},
        {"PageFeedback", decodeOutcome<net::page_feedback::PageFeedback>},
        {"FeedBackList", decodeOutcome<net::page_feedback::FeedBackList>},
        {"AppVersion", decodeOutcome<net::app_version::AppVersion>},
    };
    return table;
}

// Runs the reader registered for the bean on the input. A name that is not in the map gives
// "unknown bean" and the name instead of a dereferenced end(), so a mistyped row fails its
// comparison with a text that shows the cause.
QString decode(const QString &bean, const QString &input)
{
    const auto it = decoders().find(bean);
    // The iterator from the line above may be compared with this end() because decoders() returns
    // a reference to the same static map each time.
    return it == decoders().end() ? QStringLiteral("unknown bean ") + bean : it->second(input);
}

// What PlanWordItemBean writes when nothing was sent: null for the plain fields and for
// wordTranslateList, but 0 for coverIndex. The key enLetterSplitDataList is missing altogether.
// Two rows share this text because an absent coverIndex and a null one must give the same result.
const char *const kEmptyPlanWord =
    R"({"collectStatus":null,"studyStatus":null,"wordName":null,"wordSymbolEn":null,"wordTranslateList":null,)"
    R"("wordVoiceEn":null,"wordsBasicId":null,"reviewed":null,"coverIndex":0})";

// What BookShelf writes for an empty object. Here bookTagList is the one key that falls back to an
// empty list; the fifteen others become null.
const char *const kEmptyBookShelf =
    R"({"bookDesc":null,"bookId":null,"bookName":null,"bookTagList":[],"bookUrl":null,"clickNum":null,)"
    R"("collectNum":null,"collectStatus":null,"startNums":null,"wordNum":null,"bookType":null,"createTime":null,)"
    R"("kindName":null,"kindParentName":null,"bookEnName":null,"studyStatus":null})";

} // namespace

// Each row names a bean, an input and the one text that must come out. The rows sit next to each
// other in pairs where the beans differ, because an absent list may lose its key, become null or
// become an empty list depending on the field.
void AccountBeansTest::edgeCases_data()
{
    QTest::addColumn<QString>("bean");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected"); // toJson text, or "fail:" and the failing key's path

    // Notebooks
    QTest::newRow("notebook list without dataList has no list")
        << "SelfBookListBean" << "{}" << R"({"userNewNum":null})";
    // An empty list is written back as [], while the row before, which sends no dataList, gets no
    // dataList key. The two inputs stay distinguishable after a round trip.
    QTest::newRow("notebook list with empty dataList") << "SelfBookListBean" << R"({"dataList":[]})"
                                                       << R"({"dataList":[],"userNewNum":null})";
    // The number 1 is not taken as a bool, and one bad element fails the whole bean instead of
    // being skipped. For a list of beans the reported path carries the element's index.
    QTest::newRow("hasWord 1 fails the whole list")
        << "SelfBookListBean" << R"({"dataList":[{"bookId":1,"hasWord":1}]})" << "fail:dataList[0].hasWord";
    // An absent wordTranslateList is written as null, unlike an absent dataList above, whose key
    // disappears.
    QTest::newRow("word without meanings writes null")
        << "WordListItem" << R"({"wordName":"cat"})"
        << R"({"wordName":"cat","wordTranslateList":null,"wordVoiceEn":null,"wordSymbolEn":null,"wordsBasicId":null,"masterStatus":null})";
    QTest::newRow("word with empty meanings keeps the empty list")
        << "WordListItem" << R"({"wordTranslateList":[]})"
        << R"({"wordName":null,"wordTranslateList":[],"wordVoiceEn":null,"wordSymbolEn":null,"wordsBasicId":null,"masterStatus":null})";
    // Three of the seven keys are sent. The other four, two counts and two lists, come back as
    // null, so the written text still has all seven.
    QTest::newRow("add result writes absent lists as null")
        << "AddSelfBookWordsResultBean" << R"({"successNum":2,"successWordsList":["a","b"],"successWordsIdList":[1,2]})"
        << R"({"successNum":2,"successWordsList":["a","b"],"successWordsIdList":[1,2],"notFindNum":null,"notFindWordsList":null,"haveNum":null,"haveWordsList":null})";
    // For a list of plain numbers the failure is reported at the list's own key, without an index.
    // The 1 is accepted and the text "2" is what fails it.
    QTest::newRow("add result word ids must be whole numbers")
        << "AddSelfBookWordsResultBean" << R"({"successWordsIdList":[1,"2"]})" << "fail:successWordsIdList";

    // Book lists, categories and video courses
    QTest::newRow("empty book gives all sixteen keys") << "BookShelf" << "{}" << kEmptyBookShelf;
    // Text is not converted to a number, even when it holds only digits.
    QTest::newRow("book id as text fails") << "BookShelf" << R"({"bookId":"5"})" << "fail:bookId";
    // Category 2 is read as a bean and so gains null for kindName, orderNum and parentId. Its own
    // child comes back as {"kindId":3} with no keys added, which shows that this level is carried
    // along as JSON and not read into a bean.
    QTest::newRow("deeper sub-categories are kept raw")
        << "StudyAllKindInfo" << R"({"kindId":1,"kindChildList":[{"kindId":2,"kindChildList":[{"kindId":3}]}]})"
        << R"({"kindChildList":[{"kindChildList":[{"kindId":3}],"kindId":2,"kindName":null,"orderNum":null,"parentId":null}],)"
           R"("kindId":1,"kindName":null,"orderNum":null,"parentId":null})";
    QTest::newRow("child without list writes no key")
        << "KindChildList" << R"({"kindId":2})" << R"({"kindId":2,"kindName":null,"orderNum":null,"parentId":null})";
    // An absent nested object loses its key, whereas the absent text subtitle is written as null.
    QTest::newRow("course detail without dataInfo")
        << "VideoCourseDetail" << R"({"title":"T"})" << R"({"title":"T","subtitle":null})";
    // The value is a text such as "05:12" in the round trip below; a number is refused, not
    // converted.
    QTest::newRow("duration is a text") << "VideoList" << R"({"duration":90})" << "fail:duration";
    QTest::newRow("course part of the wrong kind")
        << "VideoCourse" << R"({"courseList":[{"dataType":"2"}]})" << "fail:courseList[0].dataType";

    // Word plan
    QTest::newRow("empty plan word") << "PlanWordItemBean" << "{}" << kEmptyPlanWord;
    // The fallback to 0 covers null as well as an absent key. The next row shows its limit: a
    // value of the wrong type still fails.
    QTest::newRow("coverIndex null gives 0") << "PlanWordItemBean" << R"({"coverIndex":null})" << kEmptyPlanWord;
    QTest::newRow("coverIndex as text fails") << "PlanWordItemBean" << R"({"coverIndex":"1"})" << "fail:coverIndex";
    // The elements of wordTranslateList are not checked, so the number 1 survives next to a text.
    // Compare successWordsIdList above, where one element of another type fails the bean.
    QTest::newRow("meanings kept as sent")
        << "PlanWordItemBean" << R"({"wordTranslateList":["n. cat",1]})"
        << R"({"collectStatus":null,"studyStatus":null,"wordName":null,"wordSymbolEn":null,"wordTranslateList":["n. cat",1],)"
           R"("wordVoiceEn":null,"wordsBasicId":null,"reviewed":null,"coverIndex":0})";
    // Absent and empty setUpList both come out as [], so unlike dataList of the notebook list the
    // two cannot be told apart afterwards.
    QTest::newRow("no plan options") << "BookPlanSettingInfo" << "{}" << R"({"setUpList":[],"defaultNumIndex":null})";
    QTest::newRow("empty plan options") << "BookPlanSettingInfo" << R"({"setUpList":[]})"
                                        << R"({"setUpList":[],"defaultNumIndex":null})";
    QTest::newRow("plan option that is not a list fails")
        << "BookPlanSettingInfo" << R"({"setUpList":[[10,30],5]})" << "fail:setUpList";
    // A wrong value two levels down is still reported as setUpList, without the position of the
    // inner list or of the value.
    QTest::newRow("plan option with a text fails")
        << "BookPlanSettingInfo" << R"({"setUpList":[[10,"30"]]})" << "fail:setUpList";
    QTest::newRow("review info without review list")
        << "PlanReviewDataInfo" << R"({"dateBeans":[{"showDay":"12-01","studyDay":3}]})"
        << R"({"dateBeans":[{"showDay":"12-01","studyDay":3}]})";

    // Account
    QTest::newRow("feedback total as text is left empty")
        << "PageFeedback" << R"({"total":"12"})" << R"({"total":null})";
    // The feedback beans read leniently. The text autoId, the number content and the number role
    // become null, and contentFileList, which is not a list, loses its key. The status 2 and the
    // message "ok" have the right type and are kept, so one bad value does not cost the others.
    QTest::newRow("feedback values of the wrong kind are left empty")
        << "FeedBackList" << R"({"autoId":"x","content":5,"contentFileList":"a.png","status":2,"questionAndAnswerList":[{"role":1,"message":"ok"}]})"
        << R"({"autoId":null,"avatarUrl":null,"content":null,"createDatetime":null,"nickName":null,)"
           R"("questionAndAnswerList":[{"datetime":null,"message":"ok","role":null}],"status":2,"type":null,"userId":null})";
    // An object in place of the list is treated like an absent list: the key is left out and total
    // is still read.
    QTest::newRow("feedback list that is not an array")
        << "PageFeedback" << R"({"feedBackList":{},"total":3})" << R"({"total":3})";
    // The output follows the bean's order and not the input's: judgeAndroid arrives before
    // updateMsg but is written after it. The number 1.0 stays 1.0 and is not shortened to 1.
    QTest::newRow("version writes its own order")
        << "AppVersion" << R"({"appLink":"l","appSwitch":1.0,"canUpdate":1,"judgeAndroid":0,"updateMsg":"m"})"
        << R"({"appLink":"l","appSwitch":1.0,"canUpdate":1,"updateMsg":"m","judgeAndroid":0})";
    // Both 1.5 and 2 come back in the form they were sent. The absent gradeData gets no key, while
    // the absent texts are written as null.
    QTest::newRow("stage index keeps its number form")
        << "ClassListData" << R"({"data":[{"index":1.5,"typeKind":2}]})"
        << R"({"title":null,"skipFlg":null,"data":[{"index":1.5,"typeKind":2,"name":null,"icon":null,"kfSimpleCode":null}]})";
}

// Runs once for each row above. A reordered or additional key fails the row just like a wrong
// value.
void AccountBeansTest::edgeCases()
{
    QFETCH(QString, bean);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(decode(bean, input), expected);
}

// One document serves as input and as expected result, so each must be written in the bean's own
// key order and in compact form without spaces between tokens.
void AccountBeansTest::roundTrip_data()
{
    QTest::addColumn<QString>("bean");
    QTest::addColumn<QString>("json"); // fully filled, in the bean's written order

    QTest::newRow("notebooks") << "SelfBookListBean"
                               << R"({"dataList":[{"bookId":3,"bookName":"我的单词本","wordsNum":12,"bookCover":"c.png","hasWord":true}],"userNewNum":7})";
    QTest::newRow("notebook words")
        << "SelfBookWordListBean"
        << R"({"wordsNum":40,"wordsListData":[{"wordName":"apple","wordTranslateList":["n. 苹果"],"wordVoiceEn":"a.mp3",)"
           R"("wordSymbolEn":"ˈæpl","wordsBasicId":9,"masterStatus":1,"enLetterSplitDataList":[{"wordsLetter":"ap",)"
           R"("wordsSymbolColor":"#f00","letterSymbol":"æp","letterVoice":"ap.mp3"}]}]})";
    QTest::newRow("add result")
        << "AddSelfBookWordsResultBean"
        << R"({"successNum":1,"successWordsList":["cat"],"successWordsIdList":[5],"notFindNum":1,"notFindWordsList":["xq"],"haveNum":0,"haveWordsList":[]})";
    QTest::newRow("book shelf")
        << "BookShelf"
        << R"({"bookDesc":"d","bookId":1,"bookName":"n","bookTagList":["t"],"bookUrl":"u","clickNum":2,"collectNum":3,)"
           R"("collectStatus":1,"startNums":4,"wordNum":500,"bookType":2,"createTime":"2026-01-01","kindName":"k",)"
           R"("kindParentName":"p","bookEnName":"e","studyStatus":1})";
    QTest::newRow("user video course") << "UserVideoCourse" << R"({"dataList":[{"courseId":4,"courseImageUrl":"i"}]})";
    QTest::newRow("video course")
        << "VideoCourse"
        << R"({"title":"t","backTitle":"b","subTitle":"s","iconUrl":"i","kfUrl":"k","courseList":[{"dataId":1,"title":"t",)"
           R"("subTitle":"s","iconUrl":"i","section":10,"minute":30,"dataType":2}]})";
    QTest::newRow("video course detail")
        << "VideoCourseDetail"
        << R"({"title":"t","subtitle":"s","dataInfo":{"kindList":[{"kindId":1,"kindName":"k"}],"courseList":[{"kindId":1,)"
           R"("kindName":"k","videoList":[{"videoId":2,"duration":"05:12","videoUrl":"v","videoName":"n","firstImageUrl":"f"}]}]}})";
    QTest::newRow("plan categories") << "SpecialBookTypeListBean" << R"({"typeId":1,"typeName":"考纲"})";
    QTest::newRow("plan books")
        << "SpecialBookListBean"
        << R"({"dataBeans":[{"bookCover":"c","bookId":1,"bookName":"n","bookTypeName":"t","bookWordsNum":300,"showStatus":1,)"
           R"("stageId":2,"typeId":3,"unitStatus":0}],"totalSize":1})";
    QTest::newRow("plan options") << "BookPlanSettingInfo" << R"({"setUpList":[[10,30],[20,15]],"defaultNumIndex":1})";
    QTest::newRow("plan book")
        << "LoginPlanBookInfoBean"
        << R"({"bookCover":"c","bookId":1,"bookName":"n","bookTypeName":"t","bookWordsNum":300,"estimateCompletionDay":30,)"
           R"("lastUnitId":4,"showStatus":1,"showTextBook":0,"stageId":2,"studyNum":40,"typeId":3,"unitStatus":0,"readTypeId":5})";
    QTest::newRow("today's plan")
        << "HomeTodayPlanBookInfoBean"
        << R"({"completeBook":0,"planId":8,"todayAllNum":10,"todayReviewDataNum":5,"todayReviewedDataNum":2,"todayStudyNum":3})";
    QTest::newRow("plan words")
        << "PlanWordListBean"
        << R"({"dataBeans":[{"collectStatus":0,"enLetterSplitDataList":[{"letterSymbol":"k","letterVoice":"v","wordsLetter":"c",)"
           R"("wordsSymbolColor":"#000"}],"studyStatus":1,"wordName":"cat","wordSymbolEn":"kæt","wordTranslateList":["n. 猫"],)"
           R"("wordVoiceEn":"v","wordsBasicId":5,"reviewed":0,"coverIndex":2}],"todayAllNum":10,"todayStudyNum":3,"reviewedSize":1,"totalSize":20})";
    // An empty dataBeans inside reviewList stays an empty list. The totals todayAllNum and
    // todayStudyNum, which the row for plan words carries, are not added here.
    QTest::newRow("review calendar")
        << "PlanReviewDataInfo"
        << R"({"dateBeans":[{"showDay":"12-01","studyDay":3}],"reviewList":{"dataBeans":[],"reviewedSize":0,"totalSize":0}})";
    // The values skipFlg and gradeType are texts although they hold digits, while index and
    // typeKind are numbers. Changing either kind would change the quotes and fail the row.
    QTest::newRow("grades")
        << "ClassListData"
        << R"({"title":"选择年级","skipFlg":"1","data":[{"index":0,"typeKind":1,"name":"小学","icon":"i","kfSimpleCode":"x",)"
           R"("gradeData":{"gradeTitle":"年级","data":[{"index":0,"gradeType":"1","gradeName":"一年级"}]}}]})";
    // With the right types the lenient feedback beans keep everything: role is the text "kf" here,
    // and contentFileList is a real list and so has its key.
    QTest::newRow("feedback page")
        << "PageFeedback"
        << R"({"feedBackList":[{"autoId":1,"avatarUrl":"a","content":"c","contentFileList":["x.png"],"createDatetime":"d",)"
           R"("nickName":"n","questionAndAnswerList":[{"datetime":"d","message":"m","role":"kf"}],"status":0,"type":2,"userId":3}],"total":1})";
    QTest::newRow("version") << "AppVersion" << R"({"appLink":"l","appSwitch":0,"canUpdate":1,"updateMsg":"m","judgeAndroid":1})";
}

// Gives the bean its own expected output. A key that is dropped, renamed, reordered or written in
// another number form makes the two texts differ.
void AccountBeansTest::roundTrip()
{
    QFETCH(QString, bean);
    QFETCH(QString, json);
    QCOMPARE(decode(bean, json), json);
}

QTEST_GUILESS_MAIN(AccountBeansTest)
