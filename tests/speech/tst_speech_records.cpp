/*
 * Checks that speech and OCR records keep their content on the way from JSON to struct and back.
 * The tests parse a short JSON text or build a record, then compare the fields or the written
 * text, so absent, null and empty members, member order and number form all count. StData,
 * Phonics, Pron and OcrResultBean go through the free fromJson and toJson functions, while
 * VoiceDto has its own pair and forgives a broken word list. The tests share no state, so their
 * order does not matter.
 */
#include "common/repository/model/OcrResultBean.h"
#include "common/repository/model/StData.h"
#include "common/repository/model/VoiceDto.h"
#include "common/repository/model/VoiceWordDto.h"

#include <QTest>

using media::wire::Json;
using media::wire::WireError;
namespace st = media::st_data;
namespace vw = media::voice_word_dto;
using media::voice_dto::VoiceDto;

namespace {

Json json(const char *text) { return Json::parse(text); }

// The names come in the object's iteration order, so comparing this list checks member order as
// well as presence.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (const auto &item : object.items())
        keys.append(QString::fromStdString(item.key()));
    return keys;
}

} // namespace

class SpeechRecordsTest : public QObject {
    Q_OBJECT

private slots:
    void errorOnlyAnswerHasNoResult()
    {
        const auto data = media::wire::fromJson<st::StData>(json(R"({"errId":40092})"));
        QCOMPARE(data.errId.value_or(0), std::int64_t(40092));
        QVERIFY(!data.result && !data.params);

        const Json written = media::wire::toJson(data);
        // An absent result or params is left out of the written object, while the other empty
        // members, such as error and eof, are written as null.
        QCOMPARE(keysOf(written), (QStringList{"errId", "error", "applicationId", "recordId", "dtLastResponse", "eof"}));
        QVERIFY(written["error"].is_null() && written["eof"].is_null());
    }

    void absentListStaysAbsentEmptyListStaysEmpty()
    {
        const auto without = media::wire::fromJson<st::Result>(json(R"({"overall":1})"));
        QVERIFY(!without.words.has_value());
        // An empty list must stay distinct from no list: "words":[] gives a list of size zero,
        // while a null liaison reads the same as a missing one.
        const auto empty = media::wire::fromJson<st::Result>(json(R"({"overall":1,"words":[],"liaison":null})"));
        QVERIFY(empty.words.has_value() && empty.words->empty());
        QVERIFY(!empty.liaison.has_value());
    }

    void missingTextListReadsEmptyAndIsWrittenBack()
    {
        // phoneme is a plain list, not an optional, so a missing one cannot be told from an empty
        // one and is written as [] in its place between spell and overall.
        const auto phonics = media::wire::fromJson<st::Phonics>(json(R"({"spell":"a","overall":90})"));
        QVERIFY(phonics.phoneme.isEmpty());
        QCOMPARE(media::wire::toJson(phonics).dump(), std::string(R"({"spell":"a","phoneme":[],"overall":90})"));
        const auto pron = media::wire::fromJson<vw::Pron>(json(R"({"eraser":["ˈɪreɪzə"]})"));
        QCOMPARE(pron.eraser, QStringList{QStringLiteral("ˈɪreɪzə")});
    }

    void answerRoundTripsInWireOrderWithItsNumbers()
    {
        // This text must stay compact and in the writer's member order, because it is compared
        // byte for byte. It mixes integers such as 80 with reals such as 79.9, and has duration as
        // text beside numeric_duration as a number, so a change of number form or type shows up.
        const char *text =
            R"({"result":{"pause_count":0,"duration":"2.1","overall":80,"resource_version":null,"pronunciation":79.9,)"
            R"("speed":null,"words":[{"phonemes":[{"stress_mark":0,"pronunciation":95,"phoneme":"h","span":{"end":3,"start":1}}],)"
            R"("phonics":[{"spell":"h","phoneme":["h"],"overall":95}],"linkable":null,"charType":0,"linked":null,)"
            R"("linkable_type":null,"word":"hi","scores":{"pronunciation":95,"prominence":null,"overall":95.5}}],)"
            R"("integrity":null,"fluency":88,"rear_tone":null,"kernel_version":null,"rhythm":null,"numeric_duration":2.1},)"
            R"("errId":null,"error":null,"applicationId":"a","recordId":"r","dtLastResponse":null,"eof":1})";
        const auto data = media::wire::fromJson<st::StData>(json(text));
        QCOMPARE(media::wire::toJson(data).dump(), std::string(text));
    }

    void memberOfAnotherTypeFailsTheParse_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The rows put a wrong type at different depths, from a top-level member down to a list
        // element. Nothing is converted: the text "1" does not pass for 1, and 40092.5 is not
        // rounded.
        QTest::newRow("text for number") << QByteArray(R"({"eof":"1"})");
        QTest::newRow("real for integer") << QByteArray(R"({"errId":40092.5})");
        QTest::newRow("object for list") << QByteArray(R"({"result":{"words":{}}})");
        QTest::newRow("number for text") << QByteArray(R"({"result":{"words":[{"word":7}]}})");
        QTest::newRow("list element") << QByteArray(R"({"result":{"words":[1]}})");
    }

    void memberOfAnotherTypeFailsTheParse()
    {
        QFETCH(QByteArray, text);
        QVERIFY_THROWS_EXCEPTION(WireError, media::wire::fromJson<st::StData>(json(text.constData())));
    }

    void scoreRoundTripsAndToleratesABadWordList()
    {
        VoiceDto dto;
        dto.score = dto.pronAccuracy = dto.pronCompletion = QStringLiteral("72.5");
        dto.pronFluency = QStringLiteral("60");
        // The entries are deliberately unsorted and differ in all three fields, so reordering them
        // or mixing up their numbers would fail the comparison.
        dto.textScoreList = {{QStringLiteral("b"), 2, 0}, {QStringLiteral("a"), 1, 1}};
        const VoiceDto back = VoiceDto::fromJson(json(dto.toJsonText().toUtf8().constData()));
        QCOMPARE(back.toJsonText(), dto.toJsonText());
        QVERIFY(back.textScoreList == dto.textScoreList);

        // The entry lacks wordsColorType. That empties the whole list but leaves the four score
        // texts intact.
        const VoiceDto bad = VoiceDto::fromJson(json(
            R"({"score":"1","pronFluency":"2","pronAccuracy":"3","pronCompletion":"4","textScoreList":[{"words":"x","underLine":0}]})"));
        QCOMPARE(bad.pronCompletion, QStringLiteral("4"));
        QVERIFY(bad.textScoreList.empty());

        // The score texts get no such leniency: a missing pronCompletion, or a score given as the
        // number 1, fails the call.
        QVERIFY_THROWS_EXCEPTION(WireError, VoiceDto::fromJson(json(R"({"score":"1","pronFluency":"2","pronAccuracy":"3"})")));
        QVERIFY_THROWS_EXCEPTION(WireError, VoiceDto::fromJson(json(
            R"({"score":1,"pronFluency":"2","pronAccuracy":"3","pronCompletion":"4"})")));
    }

    void failureMarkIsNeverWritten()
    {
        // The mark lives in memory only. A failure writes the same JSON as a default VoiceDto, so
        // it reads back as an ordinary record, and code that needs the difference must ask
        // isFailure before the text is written.
        QCOMPARE(VoiceDto::failure().toJsonText(), VoiceDto().toJsonText());
        QVERIFY(!VoiceDto::fromJson(VoiceDto::failure().toJson()).isFailure());
    }

    void anyJsonMemberIsKeptUnchanged()
    {
        // metadata nests a list, a real and a null, with b before a, so sorting the members or
        // dropping the null would show.
        const char *text = R"({"id":"1","choices":[],"created":5,"model":null,"object":null,"metadata":{"b":[1,2.5],"a":null}})";
        const auto bean = media::wire::fromJson<media::ocr_result_bean::OcrResultBean>(json(text));
        QCOMPARE(media::wire::toJson(bean).dump(), std::string(text));
    }
};

QTEST_GUILESS_MAIN(SpeechRecordsTest)
#include "tst_speech_records.moc"
