// Words: course word pages, the new-word book, a word's full details, look-ups and study lists.
#include "tst_word_beans.h"

#include "ContentBeanTest.h"

#include "common/repository/model/BookCourseWords.h"
#include "common/repository/model/BookCourseWordsDetail.h"
#include "common/repository/model/ClickWordDetail.h"
#include "common/repository/model/UserNewWord.h"
#include "common/repository/model/WordDetailBean.h"
#include "common/repository/model/WordDetailListBean.h"
#include "common/repository/model/WordDetailTopBean.h"

using namespace model;
using contentbeans::outcomeAt;
using contentbeans::verifyRoundTrip;
using testsupport::jsonText;
using testsupport::parseJson;

namespace {

// A word with every split, list and number form; keys in the order the server sends them.
const char *const kWordDetailFixture = R"({
    "autoId": 5521, "wordName": "apple", "wordTopColor": "#333333",
    "wordBookTranslateList": ["n. 苹果", "n. 苹果树"],
    "wordVoiceEn": "voice.example/apple_en.mp3", "wordVoiceUs": null,
    "newWordStatus": 1.0, "studyStatus": 0, "masterStatus": 2, "wordSymbolUs": "ˈæpl",
    "wordSymbolEn": "ˈæpl", "topListIndex": 3, "wordsImage": "", "voiceId": "v1",
    "voiceIdStr": null, "senWordColor": "#FF6600", "enWordsStatus": 1,
    "phonicsSplitData": {"phonetic": "ˈæpl", "wordVoice": "w.mp3", "wordVoiceEn": null,
        "letterSplitDataList": [{"searchWordsLetter": "a", "wordsLetter": "a",
            "wordsSymbolColor": "#FF0000", "wordsTopShowColor": "#FF0000", "letterIndex": [0, 1.5],
            "letterSymbol": "æ", "letterSymbolFile": "ae", "letterSymbolShow": "/æ/",
            "videoUrl": null}]},
    "enSyllableSplitData": {"phonetic": "ˈæpl", "wordVoice": null, "letterSplitDataList": [
        {"wordsLetter": "ap", "wordsSymbolColor": null, "wordsTopShowColor": "#00AA00",
         "letterSymbol": "æp", "letterVoice": "s1.mp3", "videoUrl": null}]},
    "exercisePhonicsSplitData": {"phonetic": null, "wordVoice": null, "wordVoiceEn": null,
        "letterSplitDataList": []},
    "enSyllableSplitPhonicsData": {"phonetic": "ˈæpl", "wordVoice": null, "letterSplitDataList": [
        {"wordsLetter": "ple", "wordsSymbolColor": null, "wordsTopShowColor": null,
         "letterSymbol": "empty", "letterVoice": null, "videoUrl": null,
         "phonicsSplitDataList": [{"searchWordsLetter": null, "wordsLetter": "ple",
            "wordsSymbolColor": null, "wordsTopShowColor": "#999999", "letterIndex": [],
            "letterSymbol": "empty", "letterSymbolFile": null, "letterSymbolShow": " ",
            "videoUrl": null}]}]},
    "optionsList": [{"name": "苹果", "letter": "A", "letterEn": null, "chinese": ["苹果"],
        "chineseWordTranslate": "[n.] 苹果", "voice": null, "voiceEn": null, "chineseVoice": null,
        "rightFlg": true}],
    "bookWordsSentencesDataList": [{"name": "I eat an apple.", "textList": [
            {"words": "apple", "wordsColor": "#FF6600", "underLine": 1}],
        "textVoice": null, "textVoiceEn": "voice.example/s.mp3", "textCh": "我吃一个苹果。",
        "collectFlg": 0}],
    "enIpaDataList": [{"symbol": "æ", "video": null, "symbolFile": "ae", "videoCover": null}]})";

// The fixture as the bean writes it: the same values and number forms, with "enWordsStatus"
// moved before "senWordColor".
QString writtenWordDetail()
{
    // Parsing and writing the fixture removes its spaces, which the search text needs in order to
    // match. If the fixture's values for these two keys change, the search text has to change with
    // them, or the replacement finds nothing.
    return jsonText(parseJson(kWordDetailFixture))
        .replace(R"("senWordColor":"#FF6600","enWordsStatus":1)",
                 R"("enWordsStatus":1,"senWordColor":"#FF6600")");
}

} // namespace

void WordBeansTest::courseWordsRoundTrip()
{
    // The letter groups and the meanings are both filled here; wordPageEdgeCases_data shows how
    // differently the two lists are written when they are absent.
    verifyRoundTrip<book_course_words::BookCourseWords>(R"({
        "bookCourseWordsListDtoList": [
            {"autoId": 88, "collectStatus": 0,
             "enLetterSplitDataList": [{"letterSymbol": "æ", "letterVoice": "a.mp3",
                                        "wordsLetter": "a", "wordsSymbolColor": "#FF0000"}],
             "masterStatus": 1, "wordName": "apple", "wordSymbolEn": "ˈæpl",
             "wordTranslateList": ["n. 苹果"], "wordVoiceEn": "voice.example/a.mp3",
             "wordsBasicId": 5521, "newWordStatus": 1}],
        "wordsTotal": 40})");
}

void WordBeansTest::newWordBookRoundTrip()
{
    // "showDate" is an integer such as 20240301 and "showDateStr" is text, so the two are not
    // interchangeable. The second word checks that nulls come back as nulls.
    verifyRoundTrip<user_new_word::UserNewWord>(R"({
        "allWordNum": 2, "wordList": [
            {"newWordStatus": 1, "showDate": 20240301, "showDateStr": "2024-03-01",
             "wordName": "apple", "wordSymbolEn": "ˈæpl", "wordTranslate": "n. 苹果",
             "wordVoiceEn": null, "wordsBasicId": 5521},
            {"newWordStatus": 1, "showDate": null, "showDateStr": null, "wordName": "pear",
             "wordSymbolEn": null, "wordTranslate": null, "wordVoiceEn": null,
             "wordsBasicId": 7}]})");
}

void WordBeansTest::wordDetailRoundTripSwapsTwoKeys()
{
    const model::Json input = parseJson(kWordDetailFixture);
    // This guards the test itself: if the replacement in writtenWordDetail matched nothing, both
    // texts would be equal and the swap would go untested.
    QVERIFY(jsonText(input) != writtenWordDetail());
    // The text is compared and not the parsed value, so the position of each key and number forms
    // such as 1.0 and 1.5 count as well.
    QCOMPARE(jsonText(word_detail_bean::WordDetailBean::fromJson(input).toJson()), writtenWordDetail());
}

void WordBeansTest::lookUpRoundTrip()
{
    // "existStatus" is given as 1.0 while "newWordStatus" beside it is 1, so each number has to be
    // written in the form in which it was read.
    verifyRoundTrip<click_word_detail::WordClickData>(R"({
        "newWordStatus": 1, "existMessage": null, "existStatus": 1.0,
        "sentencesData": {"autoId": 3, "sentenceMeaning": "我吃苹果。",
            "sentencesVoiceEn": "voice.example/s.mp3", "sentencesVoiceEnSlow": null,
            "sentencesVoiceUs": null, "showStatus": 1, "source": null, "voiceStatus": 0,
            "wordId": 5521, "wordParaphrases": null, "wordPos": "n.",
            "wordSentence": "I eat apples."},
        "wordMeaningsList": [{"autoId": 1, "wordId": 5521, "wordMeaning": "苹果", "wordPos": "[n.]"}],
        "wordName": "apple", "wordSymbolEn": "ˈæpl", "wordSymbolUs": "ˈæpl",
        "wordVoiceEn": null, "wordVoiceUs": null, "wordsBasicId": 5521})");
}

void WordBeansTest::studyListsRoundTrip()
{
    // The placeholder takes the fixture as input and the rewritten word as expected output,
    // because a word inside a list has the same two keys swapped. Calling arg() returns a new
    // text, so the template can be filled twice.
    const QString input = QStringLiteral(R"({"data":[%1],"wordIndex":0})");
    QCOMPARE(testsupport::roundTrip<word_detail_list_bean::WordDetailListBean>(
                 input.arg(jsonText(parseJson(kWordDetailFixture)))),
             input.arg(writtenWordDetail()));
    // The words of the top list hold just an id and a name, and their order matches the fixture,
    // so the plain round trip is enough.
    verifyRoundTrip<word_detail_top_bean::WordDetailTopBean>(R"({
        "topList": [{"wordsBasicId": 5521, "wordName": "apple"},
                    {"wordsBasicId": 7, "wordName": "pear"}],
        "wordsIndex": 1})");
}

void WordBeansTest::lessonWordListRoundTrip()
{
    // The lesson's words arrive as a bare array, so they go through the list functions. The
    // fixture is parsed and written once to give it the same compact layout as the result.
    const QString input = jsonText(parseJson(R"([
        {"bookWordId": 1, "wordName": "apple", "wordsBasicId": 5521},
        {"bookWordId": 2, "wordName": null, "wordsBasicId": 7}])"));
    const auto words = listFromJson<book_course_words_detail::BookCourseWordsDetail>(parseJson(input));
    QCOMPARE(jsonText(listToJson(words)), input);
    // An empty array is a valid answer and gives an empty list.
    QVERIFY(listFromJson<book_course_words_detail::BookCourseWordsDetail>(parseJson("[]")).empty());
    // An element that is not an object throws; it is not skipped.
    QVERIFY_THROWS_EXCEPTION(
        BeanError, listFromJson<book_course_words_detail::BookCourseWordsDetail>(parseJson("[1]")));
}

void WordBeansTest::wordPageEdgeCases_data()
{
    QTest::addColumn<QString>("bean");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QString>("expected");

    // The list of meanings is written as [] even if its key was absent or, as in the next row,
    // null. Input and output therefore differ here, which is why a round trip cannot cover it.
    QTest::newRow("meanings absent give an empty list")
        << "course" << R"({"bookCourseWordsListDtoList":[{}]})"
        << "/bookCourseWordsListDtoList/0/wordTranslateList" << "[]";
    QTest::newRow("meanings null give an empty list")
        << "course" << R"({"bookCourseWordsListDtoList":[{"wordTranslateList":null}]})"
        << "/bookCourseWordsListDtoList/0/wordTranslateList" << "[]";
    // The elements are checked one by one: "a" passes, the number 1 fails, and the path ends in
    // its index.
    QTest::newRow("meaning not a text fails")
        << "course" << R"({"bookCourseWordsListDtoList":[{"wordTranslateList":["a",1]}]})" << ""
        << "fail:bookCourseWordsListDtoList[0].wordTranslateList[1]";
    // The list of words, unlike the list of meanings, stays absent when the input has none.
    QTest::newRow("page without words") << "course" << R"({"wordsTotal":3})"
                                        << "/bookCourseWordsListDtoList" << "absent";
    // The letter groups follow the same rule as the list of words, so two lists of one word behave
    // differently when absent.
    QTest::newRow("letter groups absent") << "course" << R"({"bookCourseWordsListDtoList":[{}]})"
                                          << "/bookCourseWordsListDtoList/0/enLetterSplitDataList"
                                          << "absent";
    // One given name is enough to have each of the eight keys written, the other seven as null.
    QTest::newRow("new-word book word writes eight keys")
        << "book" << R"({"wordList":[{"wordName":"apple"}]})" << "/wordList/0"
        << R"({"newWordStatus":null,"showDate":null,"showDateStr":null,"wordName":"apple",)"
           R"("wordSymbolEn":null,"wordTranslate":null,"wordVoiceEn":null,"wordsBasicId":null})";
    QTest::newRow("date as text fails") << "book" << R"({"wordList":[{"showDate":"2024"}]})" << ""
                                        << "fail:wordList[0].showDate";
}

void WordBeansTest::wordPageEdgeCases()
{
    QFETCH(QString, bean);
    QFETCH(QString, input);
    QFETCH(QString, pointer);
    QFETCH(QString, expected);
    // The row's text chooses the template argument; a name other than "course" is read as the
    // new-word book.
    const QString outcome = bean == "course"
                                ? outcomeAt<book_course_words::BookCourseWords>(input, pointer)
                                : outcomeAt<user_new_word::UserNewWord>(input, pointer);
    QCOMPARE(outcome, expected);
}

void WordBeansTest::wordDetailEdgeCases_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QString>("expected");

    // One of the seventeen values is the list of meanings, written as [] where the others are
    // null. The splits, options, sentences and "enIpaDataList" were absent and leave no key.
    QTest::newRow("empty word writes seventeen scalars")
        << "{}" << ""
        << R"({"autoId":null,"wordName":null,"wordTopColor":null,"wordBookTranslateList":[],)"
           R"("wordVoiceEn":null,"wordVoiceUs":null,"newWordStatus":null,"studyStatus":null,)"
           R"("masterStatus":null,"wordSymbolUs":null,"wordSymbolEn":null,"topListIndex":null,)"
           R"("wordsImage":null,"voiceId":null,"voiceIdStr":null,"enWordsStatus":null,)"
           R"("senWordColor":null})";
    // The status keeps the number form it was read in, so 1.0 does not become 1. The next row is
    // the counterpart with an integer.
    QTest::newRow("status as real kept") << R"({"newWordStatus":1.0})" << "/newWordStatus" << "1.0";
    QTest::newRow("status as integer kept") << R"({"newWordStatus":1})" << "/newWordStatus" << "1";
    // Ids are stricter than the status above: an integer is required, and 1.0 fails although its
    // value is whole.
    QTest::newRow("id as real fails") << R"({"autoId":1.0})" << "" << "fail:autoId";
    // The flag has to be a JSON boolean; 1 is not taken for true.
    QTest::newRow("right flag as 1 fails") << R"({"optionsList":[{"rightFlg":1}]})" << ""
                                           << "fail:optionsList[0].rightFlg";
    // An absent "letterIndex" is written as [], in the manner of the list of meanings.
    QTest::newRow("phonics piece without indexes")
        << R"({"phonicsSplitData":{"letterSplitDataList":[{}]}})"
        << "/phonicsSplitData/letterSplitDataList/0/letterIndex" << "[]";
    // The indexes may be reals, as 1.5 in the fixture shows, but a number given as text is
    // refused.
    QTest::newRow("index not a number fails")
        << R"({"phonicsSplitData":{"letterSplitDataList":[{"letterIndex":["1"]}]}})" << ""
        << "fail:phonicsSplitData.letterSplitDataList[0].letterIndex[0]";
    // The status does not bring a split into being: with no split in the input, none is written,
    // whatever "enWordsStatus" says.
    QTest::newRow("split kind without its split")
        << R"({"enWordsStatus":1})" << "/enSyllableSplitPhonicsData" << "absent";
    // One null segment deep inside a sentence fails the entire word, so a caller gets either the
    // complete word or an error.
    QTest::newRow("null sentence segment fails the word")
        << R"({"bookWordsSentencesDataList":[{"textList":[null]}]})" << ""
        << "fail:bookWordsSentencesDataList[0].textList[0]";
    // A split has to be an object. An empty array is not treated as a missing split.
    QTest::newRow("split as array fails") << R"({"enSyllableSplitData":[]})" << ""
                                          << "fail:enSyllableSplitData";
    QTest::newRow("underline as real kept")
        << R"({"bookWordsSentencesDataList":[{"textList":[{"underLine":1.0}]}]})"
        << "/bookWordsSentencesDataList/0/textList/0/underLine" << "1.0";
}

void WordBeansTest::wordDetailEdgeCases()
{
    QFETCH(QString, input);
    QFETCH(QString, pointer);
    QFETCH(QString, expected);
    // This table needs no bean column, since each of its rows reads the same type.
    QCOMPARE(outcomeAt<word_detail_bean::WordDetailBean>(input, pointer), expected);
}

void WordBeansTest::phoneticSoundAssets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // The asset path is the fixed folder, the given name and ".mp3", so the name has to come
    // without its extension.
    QTest::newRow("plain") << "ae" << ":/assets/mp3/phonetic/man/ae.mp3";
    // The extension is added even when the name already contains a dot: "ei_2-b.v1" ends in
    // ".v1.mp3".
    QTest::newRow("digits, dash, underscore, dot")
        << "ei_2-b.v1" << ":/assets/mp3/phonetic/man/ei_2-b.v1.mp3";
    // From here on the names are refused. An empty expected text stands for "no asset", as the
    // test turns a missing result into an empty text.
    QTest::newRow("parent folder") << "../../secret" << "";
    // A slash is refused even without "..", so a name cannot point into a subfolder.
    QTest::newRow("slash") << "man/ae" << "";
    QTest::newRow("backslash") << "..\\ae" << "";
    QTest::newRow("absolute path") << "/etc/passwd" << "";
    QTest::newRow("URL") << "evil.example/x" << "";
    // A dot is accepted inside a name, as "ei_2-b.v1" shows, but not as its first character.
    QTest::newRow("hidden name") << ".ae" << "";
    QTest::newRow("space") << "a e" << "";
    // The letter "æ" is a letter in Unicode, so a check by letter class would accept it; the name
    // has to use ASCII forms such as "ae".
    QTest::newRow("non-ASCII letter") << "æ" << "";
    QTest::newRow("empty") << "" << "";
}

void WordBeansTest::phoneticSoundAssets()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // The function returns an optional. value_or turns a refused name into empty text, so both
    // outcomes fit one column.
    QCOMPARE(word_detail_bean::phoneticSoundAsset(name).value_or(QString()), expected);
}

void WordBeansTest::absentSoundNameHasNoAsset()
{
    // A missing name is a valid argument, as a word's "letterSymbolFile" can be null, and it gives
    // no asset. The table cannot hold this case because its name column always carries a text.
    QVERIFY(!word_detail_bean::phoneticSoundAsset(std::nullopt));
}

void WordBeansTest::lookUpEdgeCases_data()
{
    QTest::addColumn<QString>("bean");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QString>("expected");

    QTest::newRow("in the new-word book") << "click" << R"({"newWordStatus":1})"
                                          << "/newWordStatus" << "1";
    // A scalar that was not given is written as null, so its key is still found at the pointer.
    QTest::newRow("status empty written as null") << "click" << "{}" << "/newWordStatus"
                                                  << "null";
    // As with the word details, the status is written back as 1.0 and not shortened to 1.
    QTest::newRow("found as real") << "click" << R"({"existStatus":1.0})" << "/existStatus"
                                   << "1.0";
    QTest::newRow("id as text fails") << "click" << R"({"wordsBasicId":"5"})" << ""
                                      << "fail:wordsBasicId";
    // The example sentence is an object and not a scalar, so when absent it leaves no key and is
    // not written as null.
    QTest::newRow("no sentence, no key") << "click" << "{}" << "/sentencesData" << "absent";
    QTest::newRow("sentence as text fails") << "click" << R"({"sentencesData":"s"})" << ""
                                            << "fail:sentencesData";
    // The absent list vanishes while the unset index stays as null, which leaves a single key.
    QTest::newRow("top list absent writes only the index") << "top" << "{}" << ""
                                                           << R"({"wordsIndex":null})";
    QTest::newRow("top list element not an object fails")
        << "top" << R"({"topList":[{"wordsBasicId":1},"x"]})" << "" << "fail:topList[1]";
    QTest::newRow("detail list keeps its words")
        << "list" << R"({"data":[{"autoId":1}],"wordIndex":0})" << "/data/0/autoId" << "1";
    // The "rightFlg" placed directly in the second word is no key of a word and raises no error,
    // though it is the number 1. The failure comes from the option, where 0 is not a boolean, and
    // the path leads through data[1] to it.
    QTest::newRow("bad word in detail list names it")
        << "list" << R"({"data":[{},{"rightFlg":1,"optionsList":[{"rightFlg":0}]}]})" << ""
        << "fail:data[1].optionsList[0].rightFlg";
}

void WordBeansTest::lookUpEdgeCases()
{
    QFETCH(QString, bean);
    QFETCH(QString, input);
    QFETCH(QString, pointer);
    QFETCH(QString, expected);
    // "list" has no test of its own: the last branch takes it, so a further bean name has to be
    // matched before that branch.
    QString outcome;
    if (bean == "click")
        outcome = outcomeAt<click_word_detail::WordClickData>(input, pointer);
    else if (bean == "top")
        outcome = outcomeAt<word_detail_top_bean::WordDetailTopBean>(input, pointer);
    else
        outcome = outcomeAt<word_detail_list_bean::WordDetailListBean>(input, pointer);
    QCOMPARE(outcome, expected);
}

QTEST_GUILESS_MAIN(WordBeansTest)
