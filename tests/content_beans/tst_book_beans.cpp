// Books, chapters, chapter images and chapter words as the book reader receives them.
#include "tst_book_beans.h"

#include "ContentBeanTest.h"

#include "common/repository/model/BookDetailData.h"
#include "common/repository/model/CatalogueDetailData.h"
#include "common/repository/model/CatalogueWordKindAndWords.h"
#include "common/repository/model/MediaImage.h"

using namespace model;
using contentbeans::outcomeAt;
using contentbeans::verifyRoundTrip;
using testsupport::jsonText;
using testsupport::parseJson;

// The comparison is on text, so the fixture must list its keys in the order the bean writes them,
// here alphabetical. It also pins the types: the star rating is text while the counts are numbers,
// and a null chapter name or duration is written back as null, not dropped.
void BookBeansTest::bookRoundTrip()
{
    verifyRoundTrip<book_detail_data::BookDetailData>(R"({
        "bookDesc": "A boy and a raft", "bookId": 12, "bookName": "Tom Sawyer",
        "bookUrl": "img.example/tom.png",
        "catalogueDtoList": [
            {"catalogueId": 3, "catalogueName": "Chapter 1", "clickNum": 40, "duration": 95,
             "durationStr": "01:35"},
            {"catalogueId": 4, "catalogueName": null, "clickNum": 0, "duration": null,
             "durationStr": null}],
        "chapterNum": 2, "clickNum": 900, "collectNum": 7, "collectStatus": 1,
        "startNum": "4.5", "title": "经典名著", "wordNum": 300})");
}

// Covers the whole nesting from chapter to sentence, text piece and phone. The media images are
// one string that contains JSON, and the word score is text beside a numeric phone score. The "!"
// piece has no phoneList key and must come back without one, whereas its null scalars are written
// as null.
void BookBeansTest::chapterRoundTrip()
{
    verifyRoundTrip<catalogue_detail_data::CatalogueDetailData>(R"({
        "catalogueId": 3, "catalogueName": "Chapter 1", "catalogueTitle": "The fence",
        "duration": 95, "mediaImage": "[{\"url\":\"img.example/1.png\",\"startSecond\":\"0\"}]",
        "mediaType": 2, "mediaUrl": "media.example/1.mp4", "pdfUrl": "",
        "sentenceDtoList": [
            {"imgUrl": null, "sentenceCn": "汤姆！", "sentenceEn": "Tom!", "sentenceId": 81,
             "startMillisecond": 1500, "startTime": "00:01.500",
             "textList": [
                {"inputType": 0,
                 "phoneList": [{"ipaId": "t", "phone": "t", "phoneScore": 92,
                                "phoneSymbol": "t", "wordsColor": "#00FF00"}],
                 "underLine": 0, "wordScore": "92", "words": "Tom", "wordsColor": "#00FF00"},
                {"inputType": 1, "underLine": 0, "wordScore": null, "words": "!",
                 "wordsColor": null}]}],
        "showWord": 1})");
}

// Chapter words arrive as a bare array with no object around it, so this goes through listFromJson
// and listToJson instead of verifyRoundTrip.
void BookBeansTest::chapterWordsRoundTrip()
{
    const QString input = jsonText(parseJson(R"([
        {"newWordStatus": 1, "wordName": "fence", "wordSymbolEn": "fens",
         "wordTranslate": "n. 篱笆", "wordVoiceEn": "voice.example/fence.mp3",
         "wordsBasicId": 5521},
        {"newWordStatus": 0, "wordName": "raft", "wordSymbolEn": null, "wordTranslate": null,
         "wordVoiceEn": null, "wordsBasicId": 77}])"));
    const auto words = listFromJson<catalogue_word_kind_and_words::WordBeanList>(parseJson(input));
    QCOMPARE(words.size(), std::size_t(2));
    QCOMPARE(words[0].newWordStatus, Int(1)); // in a notebook
    QCOMPARE(jsonText(listToJson(words)), input);
}

// The pointer names a place in the re-encoded chapter, and an empty pointer means the whole of it.
// Where decoding fails, outcomeAt returns the failing path before it looks at the pointer, so
// those rows leave it empty.
void BookBeansTest::chapterEdgeCases_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no sentence list") << "{}" << "/sentenceDtoList" << "absent";
    // A null list is treated like a missing one and disappears on writing, while an empty list in
    // the next row stays [].
    QTest::newRow("null sentence list") << R"({"sentenceDtoList":null})" << "/sentenceDtoList"
                                        << "absent";
    QTest::newRow("empty sentence list") << R"({"sentenceDtoList":[]})" << "/sentenceDtoList"
                                         << "[]";
    QTest::newRow("word score as text")
        << R"({"sentenceDtoList":[{"textList":[{"wordScore":"80"}]}]})"
        << "/sentenceDtoList/0/textList/0/wordScore" << R"("80")";
    // Numbers are not converted to text, and one wrong type deep inside fails the whole chapter,
    // not just that word.
    QTest::newRow("word score as number fails the chapter")
        << R"({"sentenceDtoList":[{"textList":[{"wordScore":80}]}]})" << ""
        << "fail:sentenceDtoList[0].textList[0].wordScore";
    QTest::newRow("phone score as real fails")
        << R"({"sentenceDtoList":[{"textList":[{"phoneList":[{"phoneScore":9.5}]}]}]})" << ""
        << "fail:sentenceDtoList[0].textList[0].phoneList[0].phoneScore";
    QTest::newRow("null sentence element fails") << R"({"sentenceDtoList":[null]})" << ""
                                                 << "fail:sentenceDtoList[0]";
    QTest::newRow("sentence list as object fails") << R"({"sentenceDtoList":{}})" << ""
                                                   << "fail:sentenceDtoList";
    QTest::newRow("id as digit text fails") << R"({"catalogueId":"12"})" << ""
                                            << "fail:catalogueId";
    // 12.0 has a whole value but is a real number in JSON, and an integer field accepts only the
    // integer form.
    QTest::newRow("id as real fails") << R"({"catalogueId":12.0})" << "" << "fail:catalogueId";
    QTest::newRow("media images as an array fail") << R"({"mediaImage":[]})" << ""
                                                  << "fail:mediaImage";
    // The expected value is itself JSON text, so the string comes back quoted and with its inner
    // quotes escaped.
    QTest::newRow("media images kept as their text")
        << R"({"mediaImage":"[{\"url\":\"a\"}]"})" << "/mediaImage" << R"("[{\"url\":\"a\"}]")";
    QTest::newRow("unknown keys ignored") << R"({"extra":1,"showWord":1})" << "/extra"
                                          << "absent";
    // Scalars with no value are written as null, but the sentence list is left out, which is how
    // the two kinds of missing value differ.
    QTest::newRow("empty chapter writes every scalar")
        << "{}" << ""
        << R"({"catalogueId":null,"catalogueName":null,"catalogueTitle":null,"duration":null,)"
           R"("mediaImage":null,"mediaType":null,"mediaUrl":null,"pdfUrl":null,"showWord":null})";
}

void BookBeansTest::chapterEdgeCases()
{
    QFETCH(QString, input);
    QFETCH(QString, pointer);
    QFETCH(QString, expected);
    QCOMPARE(outcomeAt<catalogue_detail_data::CatalogueDetailData>(input, pointer), expected);
}

void BookBeansTest::bookEdgeCases_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no chapter list") << "{}" << "/catalogueDtoList" << "absent";
    QTest::newRow("empty chapter list") << R"({"catalogueDtoList":[]})" << "/catalogueDtoList"
                                        << "[]";
    QTest::newRow("star rating as number fails") << R"({"startNum":4.5})" << ""
                                                 << "fail:startNum";
    QTest::newRow("collect status as bool fails") << R"({"collectStatus":true})" << ""
                                                  << "fail:collectStatus";
    // Indexes in a failure path count from zero. The empty first chapter decodes, so the failure
    // is reported at [1].
    QTest::newRow("bad chapter names its place")
        << R"({"catalogueDtoList":[{},{"duration":"95"}]})" << ""
        << "fail:catalogueDtoList[1].duration";
    // The root itself has the wrong type, so there is no key to name and the path after "fail:" is
    // empty.
    QTest::newRow("not an object fails") << "[]" << "" << "fail:";
}

void BookBeansTest::bookEdgeCases()
{
    QFETCH(QString, input);
    QFETCH(QString, pointer);
    QFETCH(QString, expected);
    QCOMPARE(outcomeAt<book_detail_data::BookDetailData>(input, pointer), expected);
}

void BookBeansTest::chapterWordEdgeCases_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QString>("expected");

    QTest::newRow("in a notebook") << R"({"newWordStatus":1})" << "/newWordStatus" << "1";
    // true is not taken as 1: the status has to be a JSON integer.
    QTest::newRow("status as bool fails") << R"({"newWordStatus":true})" << ""
                                          << "fail:newWordStatus";
    QTest::newRow("id as text fails") << R"({"wordsBasicId":"5"})" << ""
                                      << "fail:wordsBasicId";
    QTest::newRow("empty word")
        << "{}" << ""
        << R"({"newWordStatus":null,"wordName":null,"wordSymbolEn":null,"wordTranslate":null,)"
           R"("wordVoiceEn":null,"wordsBasicId":null})";
}

void BookBeansTest::chapterWordEdgeCases()
{
    QFETCH(QString, input);
    QFETCH(QString, pointer);
    QFETCH(QString, expected);
    QCOMPARE(outcomeAt<catalogue_word_kind_and_words::WordBeanList>(input, pointer), expected);
}

// The status can be changed on a decoded bean, going from 0 to 1 here, and is then written out as
// the number 1 like a status that came from the server.
void BookBeansTest::pageSetsNotebookStatusAfterAdding()
{
    auto word = catalogue_word_kind_and_words::WordBeanList::fromJson(
        parseJson(R"({"newWordStatus":0,"wordName":"fence"})"));
    word.newWordStatus = 1;
    QCOMPARE(jsonText(word.toJson()["newWordStatus"]), QStringLiteral("1"));
}

// A text that parses as an array of well-formed images gives those images in order. In the other
// rows the whole text becomes the address of a single image starting at "0", so a plain address
// works as well as a list.
void BookBeansTest::mediaImages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty array") << "[]" << "[]";
    QTest::newRow("plain address")
        << "img.example/a.png" << R"([{"url":"img.example/a.png","startSecond":"0"}])";
    QTest::newRow("two images in order")
        << R"([{"url":"a.png","startSecond":"0"},{"url":"b.png","startSecond":"12"}])"
        << R"([{"url":"a.png","startSecond":"0"},{"url":"b.png","startSecond":"12"}])";
    // startSecond must be text. The number 12 makes the list unusable, and the result is one image
    // whose address is the entire input, not an image for a.png.
    QTest::newRow("start as number takes the whole text")
        << R"([{"url":"a.png","startSecond":12}])"
        << R"([{"url":"[{\"url\":\"a.png\",\"startSecond\":12}]","startSecond":"0"}])";
    // Even an empty text gives one image, with an empty address; only an empty array gives no
    // images.
    QTest::newRow("empty text") << "" << R"([{"url":"","startSecond":"0"}])";
    QTest::newRow("null element takes the whole text") << "[null]"
                                                       << R"([{"url":"[null]","startSecond":"0"}])";
    QTest::newRow("object instead of array") << R"({"url":"a.png"})"
                                             << R"([{"url":"{\"url\":\"a.png\"}","startSecond":"0"}])";
    // An object without keys still counts as an image, so the fallback does not apply and both
    // fields stay null. The "0" start belongs to the fallback alone.
    QTest::newRow("image without keys") << "[{}]" << R"([{"url":null,"startSecond":null}])";
    QTest::newRow("broken JSON") << "[{" << R"([{"url":"[{","startSecond":"0"}])";
}

void BookBeansTest::mediaImages()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The images are written back to JSON so that one comparison covers their number, order and
    // fields, including the difference between null and empty text.
    QCOMPARE(jsonText(listToJson(media_image::MediaImage::fromJsonList(text))), expected);
}

// Decoding needs no windows, so the test runs on a core application without a display.
QTEST_GUILESS_MAIN(BookBeansTest)
