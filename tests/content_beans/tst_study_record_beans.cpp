// Study records of articles: the summary figures and one article's questions, last answers and
// history of attempts.
#include "tst_study_record_beans.h"

#include "ContentBeanTest.h"

#include "common/repository/model/SwStudyBookDetail.h"
#include "common/repository/model/SwStudyRecordBean.h"

using namespace model;
using contentbeans::outcomeAt;
using contentbeans::verifyRoundTrip;

void StudyRecordBeansTest::figuresRoundTrip()
{
    // The rate is text while the three counts are integers, so the fixture needs this mix of
    // forms. The first two rows of edgeCases_data show that neither form is converted into the
    // other.
    verifyRoundTrip<sw_study_record_bean::StudyRecordBean>(
        R"({"answerRate": "85.5", "persistingDays": 12, "readingCount": 30, "dubbingNum": 4})");
}

void StudyRecordBeansTest::articleRecordRoundTrip()
{
    // Nulls sit inside the nested lists as well, such as the second day's counts and an option's
    // "en", so a null must survive at each depth and not only at the top.
    verifyRoundTrip<sw_study_book_detail::SwStudyBookDetail>(R"({
        "bookCnName": "太空里的一天", "bookEnName": "A Day in Space", "bookId": 3001,
        "bookImg": "img.example/space.png", "bookType": 1, "clickNum": 250,
        "collectStatus": 0, "createTime": "2024-03-01",
        "exerciseHistory": [{"dateStr": "2024-03-02", "rightNum": 3, "wrongNum": 1},
                            {"dateStr": "2024-03-01", "rightNum": null, "wrongNum": null}],
        "exercisesList": [{"ans": "B", "desc": "见第二段。",
            "opts": [{"k": "A", "cn": "一天", "en": "One day", "imgUrl": null},
                     {"k": "B", "cn": "两天", "en": null, "imgUrl": null}],
            "q_cn": "他们在太空待了多久？", "q_en": "How long did they stay?",
            "loc_cn": "他们待了两天。", "loc_en": "They stayed two days.", "orderNum": 1}],
        "kindName": "科技", "kindParentName": "时文", "kindTagImg": null,
        "lastExercise": [{"orderNum": 1, "correctStatus": 1, "userSelectedOption": "B"}],
        "studyStatus": 1, "topicKindId": 12, "wordNum": 320})");
}

void StudyRecordBeansTest::edgeCases_data()
{
    QTest::addColumn<QString>("bean");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QString>("expected");

    // An empty pointer means the whole document. In the "fail:" rows it plays no part, because
    // reading ends at the key whose path follows the colon.
    QTest::newRow("rate as number fails") << "figures" << R"({"answerRate":85})" << ""
                                          << "fail:answerRate";
    // 3.0 is a whole number but a real in JSON, and an integer field takes no real.
    QTest::newRow("days as real fails") << "figures" << R"({"persistingDays":3.0})" << ""
                                        << "fail:persistingDays";
    // Empty scalars are written as null, but the three lists (exerciseHistory, exercisesList,
    // lastExercise) leave no key at all when they were absent.
    QTest::newRow("empty record writes fourteen scalars")
        << "article" << "{}" << ""
        << R"({"bookCnName":null,"bookEnName":null,"bookId":null,"bookImg":null,"bookType":null,)"
           R"("clickNum":null,"collectStatus":null,"createTime":null,"kindName":null,)"
           R"("kindParentName":null,"kindTagImg":null,"studyStatus":null,"topicKindId":null,)"
           R"("wordNum":null})";
    // An empty list is kept apart from an absent one: it is written back as [] and does not
    // vanish.
    QTest::newRow("empty last answers") << "article" << R"({"lastExercise":[]})"
                                        << "/lastExercise" << "[]";
    // A null element is not skipped. It fails the whole record, and the path carries its index.
    QTest::newRow("null last answer fails") << "article" << R"({"lastExercise":[null]})" << ""
                                            << "fail:lastExercise[0]";
    QTest::newRow("empty options written") << "article" << R"({"exercisesList":[{"opts":[]}]})"
                                           << "/exercisesList/0/opts" << "[]";
    QTest::newRow("question without options") << "article" << R"({"exercisesList":[{}]})"
                                              << "/exercisesList/0/opts" << "absent";
    QTest::newRow("option key as number fails")
        << "article" << R"({"exercisesList":[{"opts":[{"k":1}]}]})" << ""
        << "fail:exercisesList[0].opts[0].k";
    QTest::newRow("history count as text fails")
        << "article" << R"({"exerciseHistory":[{"rightNum":"3"}]})" << ""
        << "fail:exerciseHistory[0].rightNum";
}

void StudyRecordBeansTest::edgeCases()
{
    QFETCH(QString, bean);
    QFETCH(QString, input);
    QFETCH(QString, pointer);
    QFETCH(QString, expected);
    // The bean type is a template argument and must be fixed at compile time, so the row's text
    // picks the call. Whatever is not "figures" is read as an article record, so another bean
    // needs its own branch.
    const QString outcome = bean == "figures"
                                ? outcomeAt<sw_study_record_bean::StudyRecordBean>(input, pointer)
                                : outcomeAt<sw_study_book_detail::SwStudyBookDetail>(input, pointer);
    QCOMPARE(outcome, expected);
}

// The main function starts no GUI application, so the tests run without a display.
QTEST_GUILESS_MAIN(StudyRecordBeansTest)
