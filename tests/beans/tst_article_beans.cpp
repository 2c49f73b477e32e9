/*
 * Pins down the JSON form of the article beans through tables of input text and expected text. A
 * row names a bean; outcome() looks up its decoder, which reads the input and gives back either
 * the JSON written again or "fail:" with the path of the offending value. The edge case table
 * covers missing, null, empty and wrongly typed values, and the round trip table covers filled
 * beans and their key order. Three further tests call the models directly for a list that fails as
 * a whole, the dubbing save entries and the day strip.
 */
#include "BeanTestSupport.h"
#include "common/repository/model/DailyUpdateCalendarItem.h"
#include "common/repository/model/ShadowingBean.h"
#include "common/repository/model/ShadowingDetailBean.h"
#include "common/repository/model/SwBookListByTime.h"
#include "common/repository/model/SwBookReadDetail.h"
#include "common/repository/model/SwBookReadOtherDetail.h"
#include "common/repository/model/SwBookSenAiDetail.h"
#include "common/repository/model/SwHomeData.h"
#include "common/repository/model/SwSearchBook.h"

#include <QHash>
#include <QTest>

using model::Json;
using testsupport::decodeOutcome;
using testsupport::jsonText;
using testsupport::parseJson;
using testsupport::roundTrip;

namespace {

using Decoder = QString (*)(const QString &);

// Every bean of the article answers by name, so one table can mix them.
QString outcome(const QString &bean, const QString &input)
{
    namespace detail = model::sw_book_read_detail;
    namespace other = model::sw_book_read_other_detail;
    namespace byTime = model::sw_book_list_by_time;
    // Built once, on the first call. Each template instance has the same signature, which is what
    // lets beans of unrelated types share one table.
    static const QHash<QString, Decoder> decoders = {
        {"SwBookReadDetail", &decodeOutcome<detail::SwBookReadDetail>},
        {"TextList", &decodeOutcome<detail::TextList>},
        {"SwBookReadOtherDetail", &decodeOutcome<other::SwBookReadOtherDetail>},
        {"SentenceList", &decodeOutcome<other::SentenceList>},
        {"ExercisesList", &decodeOutcome<other::ExercisesList>},
        {"PhraseCollectList", &decodeOutcome<other::PhraseCollectList>},
        {"SentenceCollectList", &decodeOutcome<other::SentenceCollectList>},
        {"SwBookSenAIDetailModel", &decodeOutcome<model::sw_book_sen_ai_detail::SwBookSenAIDetailModel>},
        {"ColorListItem", &decodeOutcome<model::sw_book_sen_ai_detail::ColorListItem>},
        {"ShadowingDetailBean", &decodeOutcome<model::shadowing_detail_bean::ShadowingDetailBean>},
        {"TextListItem", &decodeOutcome<model::shadowing_detail_bean::TextListItem>},
        {"SwHomeData", &decodeOutcome<model::sw_home_data::SwHomeData>},
        {"SwBookTimeList", &decodeOutcome<byTime::SwBookTimeList>},
        {"SwBookListByTime", &decodeOutcome<byTime::SwBookListByTime>},
        {"SwSearchBook", &decodeOutcome<model::sw_search_book::SwSearchBook>},
    };
    // An unknown name would give a null function pointer, so a bean must be entered above before a
    // row may use it.
    return decoders.value(bean)(input);
}

void addColumns()
{
    // The order of the columns must match the order in which addRow() streams its values.
    QTest::addColumn<QString>("bean");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
}

void addRow(const char *name, const char *bean, const char *input, const QString &expected)
{
    // The char texts are read as UTF-8 because rows carry Chinese and phonetic characters.
    QTest::newRow(name) << QString::fromUtf8(bean) << QString::fromUtf8(input) << expected;
}

// What an article detail with no input writes: plain fields appear as null and tagList as [],
// while the other lists are left out entirely. The comparison is on text, so key order matters
// here.
const QString kEmptyDetail = QStringLiteral(
    R"({"bookId":null,"bookCnName":null,"bookEnName":null,"bookImg":null,"bookUrl":null,"bookEnUrl":null,)"
    R"("titleUsUrl":null,"clickNum":null,"wordNum":null,"kindName":null,"kindParentName":null,"tagList":[],)"
    R"("createTime":null,"collectStatus":null,"titleEnFemale":null,"titleEnMale":null,"titleUsFemale":null,)"
    R"("titleUsMale":null,"voiceEnFemale":null,"voiceEnMale":null,"voiceUsFemale":null,"voiceUsMale":null,)"
    R"("titleEnUrl":null})");

// Both arguments are pasted in as raw JSON, so a caller passes 7 or 0 without quotes. The
// two-argument arg() replaces both places in one pass.
QString sentencePattern(const QString &orderNum, const QString &collectStatus)
{
    return QStringLiteral(R"({"exSenCn":null,"exSenEn":null,"orderNum":%1,"orgSenCn":null,"orgSenEn":null,)"
                          R"("patternSenCn":null,"patternSenEn":null,"enlightenment":null,"collectStatus":%2})")
        .arg(orderNum, collectStatus);
}

// The sentence list has no key here because an absent list is not written.
const QString kEmptyShadowing = QStringLiteral(
    R"({"bookId":null,"bookImg":null,"bookName":null,"bookNameEn":null,"bookUrl":null,"titleEnUrl":null})");

// The arguments are JSON fragments: a text value must bring its own quotes, and null is passed
// bare. That way one helper serves both kinds of row.
QString group(const QString &dateTime, const QString &date)
{
    return QStringLiteral(R"({"dateTime":%1,"totalNum":null,"date":%2})").arg(dateTime, date);
}

} // namespace

// edgeCases and roundTrips run the same check on different tables; they are kept apart so that a
// failure shows which kind of rule was broken.
class ArticleBeansTest : public QObject
{
    Q_OBJECT
private slots:
    void edgeCases_data();
    void edgeCases();
    void roundTrips_data();
    void roundTrips();
    void collectionListFailsWhole();
    void dubbingSaveEntriesWriteScoreAsText();
    void dailyUpdateDayStrip();
};

void ArticleBeansTest::edgeCases_data()
{
    addColumns();

    // Article detail.
    addRow("detail: no tags gives empty tag list, no sentences gives no list", "SwBookReadDetail", "{}",
           kEmptyDetail);
    // Null and absent are the same for this list: neither writes a key.
    addRow("detail: null sentences give no list", "SwBookReadDetail", R"({"senList":null})", kEmptyDetail);
    // An empty list is different from an absent one and keeps its key. The expected text is made
    // from a copy of the constant by putting the list in front of titleEnUrl, a key that occurs
    // once.
    addRow("detail: empty sentences stay an empty list", "SwBookReadDetail", R"({"senList":[]})",
           QString(kEmptyDetail).replace(R"("titleEnUrl")", R"("senList":[],"titleEnUrl")"));
    // Absent fields are written as null, including isSpecial and translation, so a segment has the
    // same keys whatever was sent.
    addRow("detail: segment with only words writes the seven keys", "TextList", R"({"words":"a"})",
           R"({"words":"a","wordsColor":null,"wordsBackgroundColor":null,"underLine":null,"inputType":null,)"
           R"("isSpecial":null,"translation":null})");
    // Ids are not converted from text, even when the text is all digits.
    addRow("detail: article id as digit text fails", "SwBookReadDetail", R"({"bookId":"12"})", "fail:bookId");
    // Indexes in a failure path count from 0, so the second tag is [1].
    addRow("detail: tag that is no text fails", "SwBookReadDetail", R"({"tagList":["a",1]})", "fail:tagList[1]");
    // One bad value deep inside rejects the whole article, and the path names each level: first
    // sentence, second segment, then the field.
    addRow("detail: deep segment of the wrong kind fails the article", "SwBookReadDetail",
           R"({"senList":[{"textList":[{"words":"a"},{"underLine":"1"}]}]})", "fail:senList[0].textList[1].underLine");
    // A single text is not wrapped into a list of one.
    addRow("detail: phrase words as one text fails", "SwBookReadDetail", R"({"specialWords":[{"wordsList":"go"}]})",
           "fail:specialWords[0].wordsList");

    // Accumulation and collections.
    addRow("pattern: order number 7", "SentenceList", R"({"orderNum":7})", sentencePattern("7", "0"));
    // The order number is the tolerant exception: an integer sent as text is read and written back
    // as a number.
    addRow("pattern: order number as text 7", "SentenceList", R"({"orderNum":"7"})", sentencePattern("7", "0"));
    // Empty text counts as 0, whereas absent and null are failures in the rows below.
    addRow("pattern: order number as empty text is 0", "SentenceList", R"({"orderNum":""})",
           sentencePattern("0", "0"));
    // The field is required, so an empty object is not a valid pattern although its other fields
    // may be missing.
    addRow("pattern: no order number fails", "SentenceList", "{}", "fail:orderNum");
    addRow("pattern: null order number fails", "SentenceList", R"({"orderNum":null})", "fail:orderNum");
    addRow("pattern: order number as fraction text fails", "SentenceList", R"({"orderNum":"7.5"})", "fail:orderNum");
    // Only integer numbers pass. 7.0 is refused although its value is whole, because the JSON type
    // decides and not the value.
    addRow("pattern: order number as real fails", "SentenceList", R"({"orderNum":7.0})", "fail:orderNum");
    addRow("pattern: order number as letters fails", "SentenceList", R"({"orderNum":"seven"})", "fail:orderNum");
    // Unlike the order number, a collect status of the wrong type does not fail and is not
    // converted: "1" becomes 0, the same as an absent one.
    addRow("pattern: collect status as text reads 0", "SentenceList", R"({"orderNum":1,"collectStatus":"1"})",
           sentencePattern("1", "0"));
    // The type decides here as well: 1.0 is a real number and reads as 0, while the integer 1 in
    // the next row is kept.
    addRow("pattern: collect status as real reads 0", "SentenceList", R"({"orderNum":1,"collectStatus":1.0})",
           sentencePattern("1", "0"));
    addRow("pattern: collect status 1 reads 1", "SentenceList", R"({"orderNum":1,"collectStatus":1})",
           sentencePattern("1", "1"));
    // The collected content is required, while the ids around it may be missing.
    addRow("collected phrase: no dataJson fails", "PhraseCollectList", R"({"bookId":1})", "fail:dataJson");
    addRow("collected phrase: null dataJson fails", "PhraseCollectList", R"({"dataJson":null})", "fail:dataJson");
    // An object without fields is enough to satisfy the required dataJson; its fields then come
    // out as null.
    addRow("collected phrase: empty phrase is kept", "PhraseCollectList", R"({"dataJson":{}})",
           R"({"bookId":null,"orderNum":null,"dataJson":{"phrCn":null,"phrEn":null,"usage":null,"exSenCn":null,)"
           R"("exSenEn":null,"orderNum":null,"voiceUrl":null,"collectStatus":null,"orgSenEn":null,"orgSenCn":null}})");
    // The pattern inside keeps its own required field, and the path runs through the wrapper to
    // reach it.
    addRow("collected pattern: pattern without order number fails", "SentenceCollectList", R"({"dataJson":{}})",
           "fail:dataJson.orderNum");
    // pdfData is carried as free JSON. Keys stay in the order received, b before a, and 1.0 stays
    // a real number and is not shortened to 1.
    addRow("extras: pdfData object kept", "SwBookReadOtherDetail", R"({"pdfData":{"b":1,"a":[1.0]}})",
           R"({"pdfData":{"b":1,"a":[1.0]}})");
    addRow("extras: pdfData array kept", "SwBookReadOtherDetail", R"({"pdfData":[2,"x"]})", R"({"pdfData":[2,"x"]})");
    addRow("extras: pdfData text kept", "SwBookReadOtherDetail", R"({"pdfData":"p.pdf"})", R"({"pdfData":"p.pdf"})");
    // The number is kept as a value and not as its source text, so the trailing zero is lost: 3.50
    // comes back as 3.5.
    addRow("extras: pdfData number kept", "SwBookReadOtherDetail", R"({"pdfData":3.50})", R"({"pdfData":3.5})");
    // The absent lists leave no key, but pdfData is written as null.
    addRow("extras: no pdfData writes null", "SwBookReadOtherDetail", "{}", R"({"pdfData":null})");
    // The first pattern is valid, yet it is not delivered on its own: the second one fails the
    // complete answer.
    addRow("extras: one bad pattern fails all extras", "SwBookReadOtherDetail",
           R"({"sentenceList":[{"orderNum":1},{"orderNum":null}]})", "fail:sentenceList[1].orderNum");
    // The list was present, so it is written even though it holds nothing. The keys q_cn and
    // loc_cn keep their underscores beside camel case ones.
    addRow("question: empty option list written as []", "ExercisesList", R"({"opts":[]})",
           R"({"ans":null,"desc":null,"opts":[],"q_cn":null,"q_en":null,"loc_cn":null,"loc_en":null,"orderNum":null})");

    // Sentence analysis.
    addRow("analysis: no segments gives no segment list", "SwBookSenAIDetailModel",
           R"({"grammarData":{"display_analysis":[]}})", R"({"chatBotId":null,"grammarData":{"display_analysis":[]}})");
    addRow("analysis: section id as digit text fails", "SwBookSenAIDetailModel",
           R"({"grammarData":{"display_analysis":[{"section_id":"3"}]}})",
           "fail:grammarData.display_analysis[0].section_id");
    // The absent items list is left out of the section, while its plain fields are written as
    // null.
    addRow("analysis: section id as number, snake keys written back", "SwBookSenAIDetailModel",
           R"({"grammarData":{"display_analysis":[{"section_id":3}]}})",
           R"({"chatBotId":null,"grammarData":{"display_analysis":[{"content":null,"explain":null,"section_id":3,)"
           R"("section_name":null}]}})");
    addRow("analysis: grammar data as text fails", "SwBookSenAIDetailModel", R"({"grammarData":"x"})",
           "fail:grammarData");
    // Checks the bean on its own: no legend field is required, and each is written as null.
    addRow("analysis: legend entry made empty", "ColorListItem", "{}",
           R"({"tagName":null,"tagType":null,"color":null})");

    // Dubbing.
    addRow("dubbing: empty work writes six nulls and no sentences", "ShadowingDetailBean", "{}", kEmptyShadowing);
    // The word score is text in this model, so a number is refused, and that rejects the whole
    // work and not just the word.
    addRow("dubbing: word score as number fails the work", "ShadowingDetailBean",
           R"({"senList":[{"textList":[{"wordScore":85}]}]})", "fail:senList[0].textList[0].wordScore");
    // The score goes through as the text "85". The absent phoneme list leaves no key behind.
    addRow("dubbing: word score as text kept as text", "TextListItem", R"({"wordScore":"85"})",
           R"({"inputType":null,"underLine":null,"wordScore":"85","words":null,"wordsBackgroundColor":null,)"
           R"("wordsColor":null})");
    // The opposite of the word score: a sentence score must be a number, so text is refused.
    addRow("dubbing: sentence score as text fails", "ShadowingDetailBean", R"({"senList":[{"score":"90"}]})",
           "fail:senList[0].score");
    // Phoneme scores must be integers; 9.5 is neither rounded nor cut. The path shows three nested
    // lists.
    addRow("dubbing: phoneme score as real fails", "ShadowingDetailBean",
           R"({"senList":[{"textList":[{"phoneList":[{"phoneScore":9.5}]}]}]})",
           "fail:senList[0].textList[0].phoneList[0].phoneScore");

    // Article home and lists.
    addRow("group: no date takes dateTime", "SwBookListByTime", R"({"dateTime":"05-01"})",
           group(R"("05-01")", R"("05-01")"));
    // An explicit null falls back to dateTime in the same way as a missing key.
    addRow("group: null date takes dateTime", "SwBookListByTime", R"({"dateTime":"05-01","date":null})",
           group(R"("05-01")", R"("05-01")"));
    // The fallback applies only when there is no date, so a label that was sent is not
    // overwritten.
    addRow("group: own date kept apart", "SwBookListByTime", R"({"dateTime":"05-01","date":"今天"})",
           group(R"("05-01")", R"("今天")"));
    // The fallback works one way: dateTime is not filled in from date and stays null.
    addRow("group: date alone", "SwBookListByTime", R"({"date":"x"})", group("null", R"("x")"));
    // A value of the wrong type is an error and not an absent one, so dateTime does not step in
    // for it.
    addRow("group: date as number fails", "SwBookListByTime", R"({"dateTime":"05-01","date":5})", "fail:date");
    // The list is required here, unlike the lists of the other beans, which may be missing.
    addRow("day list: no dataList fails", "SwBookTimeList", "{}", "fail:dataList");
    addRow("day list: null dataList fails", "SwBookTimeList", R"({"dataList":null})", "fail:dataList");
    // An empty list satisfies the requirement, so a period without articles is still a valid
    // answer.
    addRow("day list: empty dataList is an empty list", "SwBookTimeList", R"({"dataList":[]})", R"({"dataList":[]})");
    addRow("day list: bad article id fails the answer", "SwBookTimeList",
           R"({"dataList":[{"bookInfoList":[{"bookId":"1"}]}]})", "fail:dataList[0].bookInfoList[0].bookId");
    // The top level and the nested levels have different shapes: only the top one writes
    // kindSelectImg and kindDesc. The nested shape repeats itself, and its innermost empty list is
    // kept as [].
    addRow("home: sub-categories three levels deep", "SwHomeData",
           R"({"kindList":[{"kindId":1,"childKindList":[{"kindId":2,"childKindList":[{"kindId":3,"childKindList":[]}]}]}]})",
           R"({"kindList":[{"childKindList":[{"childKindList":[{"childKindList":[],"kindId":3,"kindImg":null,)"
           R"("kindName":null,"orderNum":null}],"kindId":2,"kindImg":null,"kindName":null,"orderNum":null}],)"
           R"("kindId":1,"kindImg":null,"kindSelectImg":null,"kindName":null,"kindDesc":null,"orderNum":null}],)"
           R"("realExamBannerUrl":null,"realExamBannerPadUrl":null,"realExamBannerLandscapeUrl":null})");
    // The result list is the only thing that could be written, so without it the object is empty.
    addRow("search: no result list", "SwSearchBook", "{}", "{}");
}

void ArticleBeansTest::edgeCases()
{
    QFETCH(QString, bean);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    // Success and failure are compared as one text, so a row can expect either kind of outcome.
    QCOMPARE(outcome(bean, input), expected);
}

void ArticleBeansTest::roundTrips_data()
{
    // Each data function has to declare the columns itself, as they belong to the table of one
    // test.
    addColumns();

    // Article detail: title and voice keys move behind "collectStatus", "startTime" before
    // "startTimeEn", segments gain their two written-only keys.
    addRow("article detail", "SwBookReadDetail",
           R"({"bookId":12,"bookCnName":"城市","bookEnName":"City","bookImg":"i.png","bookUrl":"b.mp3",)"
           R"("bookEnUrl":"be.mp3","titleUsUrl":"tu.mp3","clickNum":3,"wordNum":120,"kindName":"科技",)"
           R"("kindParentName":"初一","titleEnFemale":"t1","titleEnMale":"t2","titleUsFemale":"t3","titleUsMale":"t4",)"
           R"("voiceEnFemale":"v1","voiceEnMale":"v2","voiceUsFemale":"v3","voiceUsMale":"v4","tagList":["新闻"],)"
           R"("createTime":"2024-05-01","collectStatus":0,)"
           R"("previewWordList":[{"wordsBasicId":9,"wordName":"city","wordSymbolEn":"/ˈsɪti/","wordVoiceEn":"c.mp3",)"
           R"("wordTranslate":"城市","newWordStatus":1}],)"
           R"("extensiveList":[{"sentenceId":4,"sentenceEn":"Go.","sentenceCn":"走。","textList":[]}],)"
           R"("senList":[{"sentenceId":5,"sentenceEn":"Hi.","sentenceCn":"嗨。","startMillisecond":0,)"
           R"("startMillisecondEn":10,"enFemaleMs":100,"enFemaleTime":"00:00.100","enMaleMs":200,)"
           R"("enMaleTime":"00:00.200","usFemaleMs":300,"usFemaleTime":"00:00.300","usMaleMs":400,)"
           R"("usMaleTime":"00:00.400","startTimeEn":"00:00.010","startTime":"00:00.000","imgUrl":"s.png",)"
           R"("textList":[{"words":"Hi","wordsColor":"#000","wordsBackgroundColor":null,"underLine":1,"inputType":0}]}],)"
           R"("specialWords":[{"words":"go on","wordsList":["go","on"],"translation":"继续"}],"titleEnUrl":"te.mp3",)"
           R"("bookEnNameWordList":[{"words":"City"}]})",
           QString::fromUtf8(
               R"({"bookId":12,"bookCnName":"城市","bookEnName":"City","bookImg":"i.png","bookUrl":"b.mp3",)"
               R"("bookEnUrl":"be.mp3","titleUsUrl":"tu.mp3","clickNum":3,"wordNum":120,"kindName":"科技",)"
               R"("kindParentName":"初一","tagList":["新闻"],"createTime":"2024-05-01","collectStatus":0,)"
               R"("titleEnFemale":"t1","titleEnMale":"t2","titleUsFemale":"t3","titleUsMale":"t4",)"
               R"("voiceEnFemale":"v1","voiceEnMale":"v2","voiceUsFemale":"v3","voiceUsMale":"v4",)"
               R"("previewWordList":[{"wordsBasicId":9,"wordName":"city","wordSymbolEn":"/ˈsɪti/","wordVoiceEn":"c.mp3",)"
               R"("wordTranslate":"城市","newWordStatus":1}],)"
               R"("extensiveList":[{"sentenceId":4,"sentenceEn":"Go.","sentenceCn":"走。","textList":[]}],)"
               R"("senList":[{"sentenceId":5,"sentenceEn":"Hi.","sentenceCn":"嗨。","startMillisecond":0,)"
               R"("startMillisecondEn":10,"enFemaleMs":100,"enFemaleTime":"00:00.100","enMaleMs":200,)"
               R"("enMaleTime":"00:00.200","usFemaleMs":300,"usFemaleTime":"00:00.300","usMaleMs":400,)"
               R"("usMaleTime":"00:00.400","startTime":"00:00.000","startTimeEn":"00:00.010","imgUrl":"s.png",)"
               R"("textList":[{"words":"Hi","wordsColor":"#000","wordsBackgroundColor":null,"underLine":1,"inputType":0,)"
               R"("isSpecial":null,"translation":null}]}],)"
               R"("specialWords":[{"words":"go on","wordsList":["go","on"],"translation":"继续"}],"titleEnUrl":"te.mp3",)"
               R"("bookEnNameWordList":[{"words":"City","wordsColor":null,"wordsBackgroundColor":null,"underLine":null,)"
               R"("inputType":null,"isSpecial":null,"translation":null}]})"));

    // Extras: a pattern's order number sent as text comes back as a number, its missing collect
    // status as 0; pdfData keeps its real number.
    addRow("article extras", "SwBookReadOtherDetail",
           R"({"wordList":[{"wordsBasicId":1,"wordName":"go","wordSymbolEn":"/ɡəʊ/","wordVoiceEn":"g.mp3",)"
           R"("wordTranslate":"去","newWordStatus":0}],)"
           R"("exercisesList":[{"ans":"A","desc":"因为","opts":[{"k":"A","cn":"是","en":"yes","imgUrl":null}],)"
           R"("q_cn":"问","q_en":"Q?","loc_cn":"原","loc_en":"Orig","orderNum":1}],)"
           R"("phraseList":[{"phrCn":"继续","phrEn":"go on","usage":"u","exSenCn":"例","exSenEn":"Ex.","orderNum":2,)"
           R"("voiceUrl":"p.mp3","collectStatus":1,"orgSenEn":"We go on.","orgSenCn":"我们继续。"}],)"
           R"("sentenceList":[{"exSenCn":"例","exSenEn":"Ex.","orderNum":"3","orgSenCn":"原","orgSenEn":"Org.",)"
           R"("patternSenCn":"型","patternSenEn":"It is ... to","enlightenment":"启示"}],)"
           R"("pdfData":{"url":"a.pdf","scale":2.0}})",
           QString::fromUtf8(
               R"({"wordList":[{"wordsBasicId":1,"wordName":"go","wordSymbolEn":"/ɡəʊ/","wordVoiceEn":"g.mp3",)"
               R"("wordTranslate":"去","newWordStatus":0}],)"
               R"("exercisesList":[{"ans":"A","desc":"因为","opts":[{"k":"A","cn":"是","en":"yes","imgUrl":null}],)"
               R"("q_cn":"问","q_en":"Q?","loc_cn":"原","loc_en":"Orig","orderNum":1}],)"
               R"("phraseList":[{"phrCn":"继续","phrEn":"go on","usage":"u","exSenCn":"例","exSenEn":"Ex.","orderNum":2,)"
               R"("voiceUrl":"p.mp3","collectStatus":1,"orgSenEn":"We go on.","orgSenCn":"我们继续。"}],)"
               R"("sentenceList":[{"exSenCn":"例","exSenEn":"Ex.","orderNum":3,"orgSenCn":"原","orgSenEn":"Org.",)"
               R"("patternSenCn":"型","patternSenEn":"It is ... to","enlightenment":"启示","collectStatus":0}],)"
               R"("pdfData":{"url":"a.pdf","scale":2.0}})"));

    // Already in the order in which the bean writes its keys, so the same text serves as input and
    // expected output.
    const char *collected = R"({"bookId":8,"orderNum":1,"dataJson":{"exSenCn":"例","exSenEn":"Ex.","orderNum":4,)"
                            R"("orgSenCn":"原","orgSenEn":"Org.","patternSenCn":"型","patternSenEn":"P",)"
                            R"("enlightenment":"启示","collectStatus":1}})";
    addRow("collected pattern", "SentenceCollectList", collected, QString::fromUtf8(collected));

    // Holds every list of the analysis with one entry each, so a lost or renamed snake case key
    // shows up as a difference.
    const char *analysis =
        R"({"chatBotId":"bot-1","grammarData":{"segment_split":[{"text":"I","text_id":1,"tag_name":"主语",)"
        R"("tag_type":"subject"}],"display_analysis":[{"content":"c","explain":"e","section_id":2,)"
        R"("section_name":"结构","items":[{"phrase":"I","explain":"我"}]}]},"tagList":[{"type":"t","name":"简单句"}],)"
        R"("colorList":[{"tagName":"主语","tagType":"subject","color":"#FF0000"}]})";
    addRow("sentence analysis", "SwBookSenAIDetailModel", analysis, QString::fromUtf8(analysis));

    // Mixes the score types on purpose: 88 for the sentence and 90 for the phoneme are numbers,
    // while "90" for the word is text and must stay so.
    const char *dubbing =
        R"({"bookId":3,"bookImg":"i.png","bookName":"城市","bookNameEn":"City","bookUrl":"b.mp3","titleEnUrl":"t.mp3",)"
        R"("senList":[{"enFemaleMs":1,"enFemaleTime":"00:00.001","enMaleMs":2,"enMaleTime":"00:00.002",)"
        R"("imgUrl":"s.png","score":88,"sentenceCn":"嗨","sentenceEn":"Hi","sentenceId":7,"startMillisecond":0,)"
        R"("startTime":"00:00.000","textList":[{"inputType":0,"phoneList":[{"ipaId":"12","phone":"h",)"
        R"("phoneScore":90,"phoneSymbol":"h","wordsColor":"#0F0"}],"underLine":0,"wordScore":"90","words":"Hi",)"
        R"("wordsBackgroundColor":null,"wordsColor":"#0F0"}],"usFemaleMs":3,"usFemaleTime":"00:00.003",)"
        R"("usMaleMs":4,"usMaleTime":"00:00.004","voiceUrl":"r.wav"}]})";
    addRow("dubbing work", "ShadowingDetailBean", dubbing, QString::fromUtf8(dubbing));

    // A group is read date-first and written list-first, date last.
    addRow("article group", "SwBookListByTime",
           R"({"dateTime":"2024-05-01","date":"05.01","bookInfoList":[{"bookCnName":"城市","bookEnName":"City",)"
           R"("bookId":1,"bookImg":"i","bookType":2,"clickNum":10,"collectStatus":0,"createTime":"2024-05-01",)"
           R"("kindName":"科技","kindParentName":"初一","wordNum":300,"kindTagImg":"k","readTime":"5",)"
           R"("studyStatus":1,"topicKindId":6}],"totalNum":1})",
           QString::fromUtf8(R"({"bookInfoList":[{"bookCnName":"城市","bookEnName":"City",)"
                          R"("bookId":1,"bookImg":"i","bookType":2,"clickNum":10,"collectStatus":0,"createTime":"2024-05-01",)"
                          R"("kindName":"科技","kindParentName":"初一","wordNum":300,"kindTagImg":"k","readTime":"5",)"
                          R"("studyStatus":1,"topicKindId":6}],"dateTime":"2024-05-01","totalNum":1,"date":"05.01"})"));

    // The input puts kindDesc and kindSelectImg last; the output has them after kindName and
    // kindImg. Reading does not depend on key order, but writing has a fixed one.
    addRow("article category", "SwHomeData",
           R"({"kindList":[{"childKindList":[],"kindId":1,"kindImg":"a","kindName":"科技","orderNum":1,)"
           R"("kindDesc":"d","kindSelectImg":"s"}],"realExamBannerUrl":"p","realExamBannerPadUrl":"t",)"
           R"("realExamBannerLandscapeUrl":"l"})",
           QString::fromUtf8(R"({"kindList":[{"childKindList":[],"kindId":1,"kindImg":"a","kindSelectImg":"s",)"
                          R"("kindName":"科技","kindDesc":"d","orderNum":1}],"realExamBannerUrl":"p",)"
                          R"("realExamBannerPadUrl":"t","realExamBannerLandscapeUrl":"l"})"));
}

void ArticleBeansTest::roundTrips()
{
    QFETCH(QString, bean);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(outcome(bean, input), expected);
}

void ArticleBeansTest::collectionListFailsWhole()
{
    namespace other = model::sw_book_read_other_detail;
    // The first entry is valid and the second lacks dataJson, so the test would notice a reader
    // that skips bad entries and returns the rest.
    const Json answer = parseJson(R"([{"dataJson":{"phrEn":"go on"}},{"bookId":2}])");
    try {
        model::listFromJson<other::PhraseCollectList>(answer);
        // Reached only when nothing was thrown, so a silent success also fails the test.
        QFAIL("a collection entry without dataJson must fail the list");
    } catch (const model::BeanError &error) {
        // The list itself is the root, so the path starts with the index and has no name before
        // it.
        QCOMPARE(QString::fromStdString(error.path()), QStringLiteral("[1].dataJson"));
    }
    // Writing is more lenient than reading: a default bean writes dataJson as null, which the same
    // bean would refuse to read back.
    QCOMPARE(jsonText(other::PhraseCollectList().toJson()), R"({"bookId":null,"orderNum":null,"dataJson":null})");
}

void ArticleBeansTest::dubbingSaveEntriesWriteScoreAsText()
{
    using model::shadowing_bean::SentenceData;
    // The score is an optional text; the second entry has none and must be sent as "0", neither
    // null nor left out.
    const std::vector<SentenceData> sentences = {
        SentenceData(3, QStringLiteral("86"), QStringLiteral("https://oss/a.wav")),
        SentenceData(4, std::nullopt, QStringLiteral("https://oss/b.wav")),
    };
    const QString expected = QString::fromUtf8(
        R"([{"readSentenceId":3,"score":"86","voiceUrl":"https://oss/a.wav"},)"
        R"({"readSentenceId":4,"score":"0","voiceUrl":"https://oss/b.wav"}])");
    // The whole vector is converted in one go, so this also checks that the entries keep their
    // order.
    QCOMPARE(jsonText(Json(sentences)), expected);
}

void ArticleBeansTest::dailyUpdateDayStrip()
{
    using model::daily_update_calendar_item::DailyUpdateCalendarItem;
    // A fixed date whose weekday is known, so the test does not depend on the day it runs.
    const QDate monday(2024, 5, 6);
    // The first argument is the day shown and the second is the current day; equal dates give the
    // label for today in place of the day number.
    const auto today = DailyUpdateCalendarItem::forDate(monday, monday);
    QCOMPARE(today.weekLabel, QStringLiteral("周一"));
    QCOMPARE(today.dayLabel, QStringLiteral("今"));
    QCOMPARE(today.dateKey, QStringLiteral("2024-05-06"));

    // One day back crosses into the previous week. The label is month.day without padding, 5.5,
    // while the key keeps the padded form 2024-05-05.
    const auto sunday = DailyUpdateCalendarItem::forDate(monday.addDays(-1), monday);
    QCOMPARE(sunday.weekLabel, QStringLiteral("周日"));
    QCOMPARE(sunday.dayLabel, QStringLiteral("5.5"));
    QCOMPARE(sunday.dateKey, QStringLiteral("2024-05-05"));

    // The entry for older content stands for no single day: all three fields hold the same text,
    // so dateKey cannot be parsed as a date here.
    const auto older = DailyUpdateCalendarItem::olderContent();
    QCOMPARE(older.weekLabel, QStringLiteral("往期内容"));
    QCOMPARE(older.dayLabel, older.weekLabel);
    QCOMPARE(older.dateKey, older.weekLabel);
}

QTEST_MAIN(ArticleBeansTest)
#include "tst_article_beans.moc"
