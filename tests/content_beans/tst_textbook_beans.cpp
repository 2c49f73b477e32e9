// School textbooks: the choice of grade, version and textbook, and a textbook's units and pages,
// which are read leniently.
#include "tst_textbook_beans.h"

#include "ContentBeanTest.h"

#include "common/repository/model/TextBookHomeData.h"
#include "common/repository/model/TextbookBookUnitInfo.h"
#include "common/repository/model/TextbookGradeData.h"
#include "common/repository/model/TextbookKindByGradeData.h"
#include "common/repository/model/TextbookList.h"
#include "common/repository/model/TextbookUnitData.h"

using namespace model;
using contentbeans::outcomeAt;
using contentbeans::verifyRoundTrip;
using testsupport::jsonText;
using testsupport::parseJson;

namespace {

// An empty field becomes "~", which keeps it apart from a field that holds empty text: the first
// gives "~", the second gives nothing between the bars.
QString orTilde(const Text &text)
{
    return text ? *text : QStringLiteral("~");
}

QString orTilde(const Int &number)
{
    // Zero is a value here and gives "0"; only an empty number gives "~".
    return number ? QString::number(*number) : QStringLiteral("~");
}

// The units as "courseId|unitId|unitName;..." with "~" for an empty field.
QString describeUnits(const QString &input)
{
    // A BeanError is not caught here, so unitInfoMustBeAnObject can see it through this function.
    const auto info = textbook_book_unit_info::TextbookBookUnitInfo::fromJson(parseJson(input));
    QStringList units;
    for (const auto &unit : info.unitList)
        units << orTilde(unit.courseId) + '|' + orTilde(unit.unitId) + '|' + orTilde(unit.unitName);
    // With no units the result is the empty string, whatever form the missing list had in the
    // input.
    return units.join(';');
}

textbook_unit_data::TextbookSentence sentenceFrom(const QString &input)
{
    return textbook_unit_data::TextbookSentence::fromJson(parseJson(input));
}

// "word|phonetic|meaning|audioUrl|learned" of one word object.
QString describeWord(const QString &input)
{
    const auto word = textbook_unit_data::TextbookWord::fromJson(parseJson(input));
    // The order of these five fields fixes how the expected texts in words_data are read:
    // "~|~|~|~|1" is a word with only the learned number set.
    return QStringList{orTilde(word.word), orTilde(word.phonetic), orTilde(word.meaning),
                       orTilde(word.audioUrl), orTilde(word.learned)}
        .join('|');
}

// The number of pages, or "fail:" and the failing key's path.
QString pageListOutcome(const QString &input)
{
    // Turning the error into text lets rows that succeed and rows that fail share one expected
    // column. Exceptions of other types still end the test.
    try {
        return QString::number(textbook_unit_data::TextbookUnitPageData::listFromJson(parseJson(input)).size());
    } catch (const BeanError &error) {
        // The path is empty when the outermost value itself is wrong, so such a row expects just
        // "fail:".
        return QStringLiteral("fail:") + QString::fromStdString(error.path());
    }
}

// 24 keys of a textbook, in the order in which they are read and written.
const char *const kBookItemFixture = R"({
    "addTime": "2024-03-01 08:00:00", "autoId": 501, "bookCover": "img.example/b.png",
    "bookDesc": "人教版", "bookName": "英语三年级上册", "bookType": 1, "bookTypeName": "课本",
    "bookVersion": "PEP", "chapterNum": 6, "createTime": 1709251200000, "frequencyType": 0,
    "grade": 3, "readKindType": 2, "showOrder": 1, "showStatus": 1, "stageId": 1,
    "stageType": 1, "tags": "小学", "typeId": 4, "typeName": "人教版", "unitStatus": 1,
    "uploadDesc": null, "uploadUser": null, "wordsNum": 120})";

} // namespace

void TextbookBeansTest::currentTextbookRoundTrip()
{
    verifyRoundTrip<text_book_home_data::TextBookHomeData>(R"({
        "bookCover": "img.example/b.png", "bookDesc": null, "bookId": 501,
        "bookName": "英语三年级上册", "bookTypeName": "课本", "grade": 3, "kindId": 2,
        "typeName": "人教版", "unitNum": 6, "wordsNum": 120, "gradeName": "三年级"})");
}

void TextbookBeansTest::gradesRoundTrip()
{
    // The outermost value is an array, so the list functions are used instead of verifyRoundTrip,
    // which is given a single bean type. Parsing the fixture and writing it again first removes
    // its line breaks and spaces, so the later comparison sees only content and key order.
    const QString input = jsonText(parseJson(R"([
        {"iconImg": "img.example/p.png", "textImg": "img.example/pt.png",
         "list": [{"key": "1", "value": "一年级"}, {"key": "2", "value": "二年级"}]},
        {"iconImg": null, "textImg": null, "list": []}])"));
    const auto stages = listFromJson<textbook_grade_data::TextbookGradeItem>(parseJson(input));
    QCOMPARE(jsonText(listToJson(stages)), input);
}

void TextbookBeansTest::versionsRoundTrip()
{
    // The same textbook is placed both under a book type and directly in "sefBookList", so both
    // routes to a textbook are read and written. A std::string is needed because two character
    // pointers cannot be joined with "+".
    const std::string book = kBookItemFixture;
    verifyRoundTrip<textbook_kind_by_grade_data::TextbookKindByGradeData>(
        (R"({"id": 9, "name": "三年级", "showStatus": 1, "stageType": 1, "bookStageResults": [
            {"id": 2, "name": "人教版", "showStatus": 1, "stageType": 1, "type": 0,
             "bookTypeList": [{"autoId": 4, "typeName": "课本", "bookList": [)"
         + book + R"(]}], "sefBookList": [)" + book + "]}]}")
            .c_str());
}

void TextbookBeansTest::textbooksOfVersionRoundTrip()
{
    const std::string book = kBookItemFixture;
    // Here one version is the outermost object, whereas versionsRoundTrip reaches its versions
    // through "bookStageResults". The joined text is a temporary that lives until the end of this
    // statement, long enough for the call that receives its c_str().
    verifyRoundTrip<textbook_list::TextbookListData>(
        (R"({"id": 2, "name": "人教版", "showStatus": 1, "stageType": 1, "type": 0,
             "sefBookList": [)" + book + "]}")
            .c_str());
}

void TextbookBeansTest::choiceEdgeCases_data()
{
    QTest::addColumn<QString>("bean");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QString>("expected");

    // This row and the next form a pair: a missing list stays missing and an empty one stays [].
    QTest::newRow("textbooks without list") << "list" << "{}" << "/sefBookList" << "absent";
    QTest::newRow("textbooks with empty list") << "list" << R"({"sefBookList":[]})"
                                               << "/sefBookList" << "[]";
    // The choice beans read strictly: the text "3" is not turned into a number, although the unit
    // beans further down would accept it.
    QTest::newRow("grade as text fails") << "home" << R"({"grade":"3"})" << "" << "fail:grade";
    QTest::newRow("no current textbook") << "home" << R"({"bookId":1})" << "/bookName" << "null";
    // The key of a grade is text even though it looks like a number, so 3 fails here and "3"
    // passes in the next row.
    QTest::newRow("grade key as number fails") << "grade" << R"({"list":[{"key":3}]})" << ""
                                               << "fail:list[0].key";
    QTest::newRow("grade key as text") << "grade" << R"({"list":[{"key":"3"}]})" << "/list/0/key"
                                       << R"("3")";
    // Both lists of the version, "bookTypeList" and "sefBookList", are missing from the expected
    // text because they were absent, while the unset scalars appear as null.
    QTest::newRow("version without lists writes its five scalars")
        << "version" << R"({"bookStageResults":[{"id":2}]})" << "/bookStageResults/0"
        << R"({"id":2,"name":null,"showStatus":null,"stageType":null,"type":null})";
    QTest::newRow("textbook with real id fails")
        << "version" << R"({"bookStageResults":[{"sefBookList":[{"autoId":5.0}]}]})" << ""
        << "fail:bookStageResults[0].sefBookList[0].autoId";
    // The textbook lies two lists deep, and the path names each list with its index, so a failure
    // can be traced to a single textbook.
    QTest::newRow("creation time as text fails")
        << "list" << R"({"bookTypeList":[{"bookList":[{"createTime":"2024"}]}]})" << ""
        << "fail:bookTypeList[0].bookList[0].createTime";
}

void TextbookBeansTest::choiceEdgeCases()
{
    QFETCH(QString, bean);
    QFETCH(QString, input);
    QFETCH(QString, pointer);
    QFETCH(QString, expected);
    // The last branch takes each name not matched before it, so a row for a further bean needs a
    // branch of its own above it.
    QString outcome;
    if (bean == "home")
        outcome = outcomeAt<text_book_home_data::TextBookHomeData>(input, pointer);
    else if (bean == "grade")
        outcome = outcomeAt<textbook_grade_data::TextbookGradeItem>(input, pointer);
    else if (bean == "version")
        outcome = outcomeAt<textbook_kind_by_grade_data::TextbookKindByGradeData>(input, pointer);
    else
        outcome = outcomeAt<textbook_list::TextbookListData>(input, pointer);
    QCOMPARE(outcome, expected);
}

void TextbookBeansTest::textbookWithAllKeysNull()
{
    // The keys are taken from the fixture and not typed again, so a key added there is also tested
    // as null here.
    const model::Json fixture = parseJson(kBookItemFixture);
    model::Json allNull = model::Json::object();
    for (const auto &entry : fixture.items())
        allNull[entry.key()] = nullptr;
    // Null is accepted for each of the keys, whether it normally holds text or a number; the field
    // is then simply empty.
    const auto book = textbook_kind_by_grade_data::BookItem::fromJson(allNull);
    QVERIFY(!book.autoId && !book.bookName && !book.createTime && !book.wordsNum);
    // Empty fields are still written, so the count stays at 24. It has to change together with the
    // fixture when a key is added.
    QCOMPARE(book.toJson().size(), std::size_t(24));
    // Comparing the written text also checks the order of the keys, which the count alone would
    // miss.
    QCOMPARE(jsonText(book.toJson()), jsonText(allNull));
}

void TextbookBeansTest::units_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // This row and the next three show that a list that is absent, null or of the wrong type gives
    // no units and no error.
    QTest::newRow("no unit list") << "{}" << "";
    QTest::newRow("null unit list") << R"({"unitList":null})" << "";
    QTest::newRow("unit list as text") << R"({"unitList":"units"})" << "";
    QTest::newRow("unit list as object") << R"({"unitList":{"unitId":1}})" << "";
    // Of the four elements only the object becomes a unit, and the text "7" is read as the number
    // 7.
    QTest::newRow("non-objects skipped, id from text")
        << R"({"unitList":["x",{"unitId":"7"},null,[1]]})" << "~|7|~";
    // The fraction is cut off towards zero, so -7.9 gives -7; rounding down would give -8.
    QTest::newRow("real id truncated") << R"({"unitList":[{"unitId":7.9,"courseId":-7.9}]})"
                                       << "-7|7|~";
    // Spaces around the digits are ignored, and the next row shows that a leading plus or minus
    // sign is read too.
    QTest::newRow("id text with spaces") << R"({"unitList":[{"unitId":" 12 "}]})" << "~|12|~";
    QTest::newRow("id text with sign") << R"({"unitList":[{"unitId":"+5","courseId":"-3"}]})"
                                       << "-3|5|~";
    // The whole text has to be a number. "12a" gives an empty id, not the 12 at its start.
    QTest::newRow("id text with letters") << R"({"unitList":[{"unitId":"12a"}]})" << "~|~|~";
    QTest::newRow("id empty text") << R"({"unitList":[{"unitId":""}]})" << "~|~|~";
    // Only a JSON real is cut to an integer. As text, 1.5 is not an integer and leaves the id
    // empty, in contrast to the number 7.9 above.
    QTest::newRow("id decimal text") << R"({"unitList":[{"unitId":"1.5"}]})" << "~|~|~";
    // A boolean does not count as 0 or 1.
    QTest::newRow("id boolean") << R"({"unitList":[{"unitId":true}]})" << "~|~|~";
    // Both values lie outside the signed 64-bit range. The second is 2^64 - 1, which a plain
    // conversion would wrap to -1, so the expected "~" shows that the range is checked.
    QTest::newRow("id beyond 64 bits")
        << R"({"unitList":[{"unitId":1e300,"courseId":18446744073709551615}]})" << "~|~|~";
    // Names are read more freely than ids: a number, and in the next row a boolean, becomes its
    // text.
    QTest::newRow("name from number") << R"({"unitList":[{"unitName":5}]})" << "~|~|5";
    QTest::newRow("name from boolean") << R"({"unitList":[{"unitName":false}]})" << "~|~|false";
    // Wrong types under "bookName" and "collectStatus" neither raise an error nor disturb the unit
    // beside them.
    QTest::newRow("ignored keys") << R"({"bookName":7,"collectStatus":"x","unitList":[{"unitName":"Unit 1"}]})"
                                  << "~|~|Unit 1";
}

void TextbookBeansTest::units()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(describeUnits(input), expected);
}

void TextbookBeansTest::unitInfoMustBeAnObject()
{
    // Leniency starts inside the object. When the outermost value is not an object, reading
    // throws.
    QVERIFY_THROWS_EXCEPTION(BeanError, describeUnits("[]"));
}

void TextbookBeansTest::sentenceLines_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");

    // Spaces at both ends are removed from the English and the Chinese line alike.
    QTest::newRow("trimmed English") << R"({"nameEn":"  Hello  ","nameCn":" 你好 "})" << "Hello"
                                     << "你好";
    // An English line of spaces alone counts as missing, so the segments are joined with one space
    // between them. The empty segment is left out first; otherwise two spaces would stand between
    // "Good" and "morning".
    QTest::newRow("blank English joins segments")
        << R"({"nameEn":"   ","textList":[{"words":"Good"},{"words":""},{"words":"morning"}]})"
        << "Good morning" << "";
    // Segments are not trimmed before the test for emptiness, so a single space stays a segment.
    // With a joining space on each side of it, three spaces stand between "a" and "b".
    QTest::newRow("lone space segment kept")
        << R"({"textList":[{"words":"a"},{"words":" "},{"words":"b"}]})" << "a   b" << "";
    // An object without "words", a null text and an element that is not an object all drop out,
    // and no stray spaces remain around "Hi".
    QTest::newRow("segments without text dropped")
        << R"({"textList":[{},{"words":null},{"words":"Hi"},3]})" << "Hi" << "";
    QTest::newRow("number as English") << R"({"nameEn":42})" << "42" << "";
    // With nothing to show, both methods return empty text, so a caller needs no test for a
    // missing line.
    QTest::newRow("nothing") << "{}" << "" << "";
}

void TextbookBeansTest::sentenceLines()
{
    QFETCH(QString, input);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    const auto sentence = sentenceFrom(input);
    QCOMPARE(sentence.displayEnglish(), english);
    QCOMPARE(sentence.displayChinese(), chinese);
}

void TextbookBeansTest::sentenceFields()
{
    // Good and bad elements are mixed on purpose: each list should keep its objects and drop the
    // null or text beside them, without failing the sentence.
    const auto sentence = sentenceFrom(R"({
        "digWordsList": [{"wordName": "apple"}, null],
        "grammarList": [{"backgroundColor": "#FFCC00", "tagName": "主语", "text": "I", "tagType": 1}],
        "nameCn": "我喜欢苹果。", "nameEn": "I like apples.", "sentenceId": "31",
        "sentenceWordsTimeData": [{"beginTime": 0, "endTime": "420", "word": "I"}, "x"],
        "textList": [{"words": "I", "phoneList": null}, {"words": "like", "phoneList": [3, {}]}],
        "voiceUsUrl": "voice.example/s31.mp3",
        "wordList": "not a list", "startMillisecond": "ignored"})");
    QCOMPARE(sentence.digWordsList.size(), std::size_t(1));
    // The text is given under "wordName" and arrives in the field "word"; words_data tests the
    // other keys.
    QCOMPARE(sentence.digWordsList[0].word, Text("apple"));
    QCOMPARE(sentence.grammarList.size(), std::size_t(1));
    QCOMPARE(sentence.grammarList[0].tagName, Text("主语"));
    // The id is given as text and still becomes a number, as does the "endTime" checked below.
    QCOMPARE(sentence.sentenceId, Int(31));
    QCOMPARE(sentence.sentenceWordsTimeData.size(), std::size_t(1));
    QCOMPARE(sentence.sentenceWordsTimeData[0].endTime, Int(420));
    // The odd elements in the second segment's "phoneList" cost neither that segment nor the
    // sentence.
    QCOMPARE(sentence.textList.size(), std::size_t(2));
    // Text in place of a list is read as an empty list.
    QVERIFY(sentence.wordList.empty());
}

void TextbookBeansTest::words_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Several keys can supply one field and are tried in turn. A null lets the search go on to the
    // next key.
    QTest::newRow("second key when first is null") << R"({"word":null,"wordName":"apple"})"
                                                   << "apple|~|~|~|~";
    // Empty text counts as found, so "apple" is not used. The expected text starts with a bar
    // because the word is empty, not missing.
    QTest::newRow("empty text stops the search") << R"({"word":"","wordName":"apple"})"
                                                 << "|~|~|~|~";
    // Each of the five fields is filled here from an alternative key, for instance the meaning
    // from "wordMeaning" and the learned number from "collectStatus".
    QTest::newRow("last keys")
        << R"({"name":"pear","symbol":"peə","wordMeaning":"梨","voiceUrl":"v.mp3","collectStatus":1})"
        << "pear|peə|梨|v.mp3|1";
    // In a text field a real keeps its fraction, so 1.5 becomes "1.5". The learned number, by
    // contrast, is cut to an integer in the last row.
    QTest::newRow("number as text") << R"({"wordName":7,"translate":1.5})" << "7|~|1.5|~|~";
    // The search ends at the first key that is not null, even if its value cannot be read as a
    // number. "yes" therefore leaves the field empty, and the 1 under "newWordStatus" is not
    // tried.
    QTest::newRow("unreadable learned stops the search")
        << R"({"learned":"yes","newWordStatus":1})" << "~|~|~|~|~";
    QTest::newRow("learned from text") << R"({"newWordStatus":"1"})" << "~|~|~|~|1";
    QTest::newRow("learned truncated") << R"({"learned":1.9})" << "~|~|~|~|1";
}

void TextbookBeansTest::words()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(describeWord(input), expected);
}

void TextbookBeansTest::pageList_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << "[]" << "0";
    // The expected number counts pages, not sentences: the page survives although two elements of
    // its sentence list are no objects.
    QTest::newRow("sentences skip non-objects")
        << R"([{"pageName":"P1","sentenceList":[null,3,{"nameEn":"Hi"}]}])" << "1";
    QTest::newRow("phones null or odd elements")
        << R"([{"sentenceList":[{"textList":[{"phoneList":null},{"phoneList":[3,{}]}]}]}])" << "1";
    // A "phoneList" that is neither null nor an array is an exception to the lenient reading: it
    // fails the entire list, including the good page before it.
    QTest::newRow("phones as text fail the pages")
        << R"([{},{"sentenceList":[{"textList":[{"phoneList":"t"}]}]}])"
        << "fail:[1].sentenceList[0].textList[0].phoneList";
    // The same rule holds under "sentenceDigWordsList", and the path names the list that held the
    // sentence.
    QTest::newRow("phones as object fail the pages")
        << R"([{"sentenceDigWordsList":[{"textList":[{"phoneList":{}}]}]}])"
        << "fail:[0].sentenceDigWordsList[0].textList[0].phoneList";
    // Units that are not objects are skipped, but a page that is not an object fails the list.
    QTest::newRow("page not an object") << R"([{},null])" << "fail:[1]";
    QTest::newRow("pages not an array") << R"({"sentenceList":[]})" << "fail:";
}

void TextbookBeansTest::pageList()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(pageListOutcome(input), expected);
}

void TextbookBeansTest::pageFields()
{
    // The two sentence lists differ in length, one against two, so a mix-up between them would
    // show in the checks below.
    const auto pages = textbook_unit_data::TextbookUnitPageData::listFromJson(parseJson(R"([
        {"pageName": 3, "pageId": 9, "emptyToast": "x",
         "sentenceDigWordsList": [{"nameEn": "Dig"}], "sentenceList": [{"nameEn": "A"}, {"nameEn": "B"}]}])"));
    QCOMPARE(pages.size(), std::size_t(1));
    QCOMPARE(pages[0].pageName, Text("3"));
    QCOMPARE(pages[0].sentenceDigWordsList.size(), std::size_t(1));
    QCOMPARE(pages[0].sentenceList.size(), std::size_t(2));
    QCOMPARE(pages[0].sentenceList[1].displayEnglish(), QStringLiteral("B"));
}

QTEST_GUILESS_MAIN(TextbookBeansTest)
