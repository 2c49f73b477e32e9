// Decoding a large chapter answer (about 1 MB: many sentences, each with scored words and
// phones) into beans, against a plain JSON parse of the same bytes in the same run. Decoding
// includes that parse, so the ratio shows what the beans add on top of it.
#include "BenchRow.h"
#include "common/repository/model/CatalogueDetailData.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <limits>

using namespace model;

namespace {

constexpr int kTargetBytes = 1'000'000;
constexpr int kWordsPerSentence = 12;
constexpr int kPhonesPerWord = 3;
constexpr int kRounds = 30;

Json phone(int index)
{
    // Ids repeat after 44 phones and scores after 40: index 45 gives ipa1 with a score of 65.
    return Json{{"ipaId", "ipa" + std::to_string(index % 44)}, {"phone", "æ"},
                {"phoneScore", 60 + index % 40}, {"phoneSymbol", "æ"}, {"wordsColor", "#21B573"}};
}

Json word(int index)
{
    // Neighbouring words share phones: word 5 takes phones 5, 6 and 7. Its wordScore is the string
    // "75", while phoneScore is a number, so the decoder meets both forms.
    Json phones = Json::array();
    for (int p = 0; p < kPhonesPerWord; ++p)
        phones.push_back(phone(index + p));
    return Json{{"inputType", 0}, {"phoneList", std::move(phones)}, {"underLine", index % 2},
                {"wordScore", std::to_string(70 + index % 30)}, {"words", "word" + std::to_string(index)},
                {"wordsColor", "#333333"}};
}

Json sentence(int index)
{
    Json words = Json::array();
    // Word numbers run on from one sentence to the next: sentence 2 holds words 24 to 35.
    for (int w = 0; w < kWordsPerSentence; ++w)
        words.push_back(word(index * kWordsPerSentence + w));
    return Json{{"imgUrl", "img.example/s" + std::to_string(index) + ".png"},
                {"sentenceCn", "这是第" + std::to_string(index) + "句。"},
                {"sentenceEn", "This is sentence number " + std::to_string(index) + "."},
                {"sentenceId", 100000 + index},
                {"startMillisecond", index * 2750},
                {"startTime", "00:" + std::to_string(index) + ".000"},
                {"textList", std::move(words)}};
}

std::string chapterAnswer()
{
    Json chapter{{"catalogueId", 3},          {"catalogueName", "Chapter 1"},
                 {"catalogueTitle", "A long chapter"}, {"duration", 3600},
                 {"mediaImage", "[]"},         {"mediaType", 1},
                 {"mediaUrl", "media.example/c.mp3"}, {"pdfUrl", ""},
                 {"sentenceDtoList", Json::array()}, {"showWord", 1}};
    // Sentence 0 has the shortest numbers and so the fewest bytes, and the loop's <= adds one
    // sentence more, so the answer always exceeds the target. At 4,000 bytes, say, 1,000,000 /
    // 4,000 is 250 and indices 0 to 250 add 251 sentences.
    const int sentenceBytes = static_cast<int>(sentence(0).dump().size());
    // The reference stays valid because no key is added to or removed from the chapter while it is
    // in use.
    Json &sentences = chapter["sentenceDtoList"];
    for (int i = 0; i <= kTargetBytes / sentenceBytes; ++i)
        sentences.push_back(sentence(i));
    return chapter.dump();
}

// Microseconds of one run of `step`.
template<typename Step>
qint64 timed(Step step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    // Integer division drops any part of a microsecond.
    return timer.nsecsElapsed() / 1000;
}

} // namespace

// Each private slot is a test of its own and builds its own bytes, so any one can be run alone.
class BeanDecodeBench : public QObject
{
    Q_OBJECT

private slots:
    void decodeAgainstParse()
    {
        const std::string bytes = chapterAnswer();
        std::size_t sentences = 0;
        // Rounds alternate between the two, and each keeps its fastest round: the one least
        // disturbed by other work on the machine.
        qint64 parseUs = std::numeric_limits<qint64>::max();
        // Both start at the largest value, so the first round always replaces them.
        qint64 decodeUs = parseUs;
        for (int round = 0; round < kRounds; ++round) {
            // The parsed tree is freed inside the lambda, so its release is timed too, as it is in
            // the decoding step.
            parseUs = std::min(parseUs, timed([&] {
                const Json json = Json::parse(bytes);
                QVERIFY(json.is_object());
            }));
            decodeUs = std::min(decodeUs, timed([&] {
                const auto chapter =
                    catalogue_detail_data::CatalogueDetailData::fromJson(Json::parse(bytes));
                // Carries the count out of the lambda for the report; the generated answer always
                // has the list.
                sentences = chapter.sentenceDtoList->size();
            }));
        }
        qInfo("answer: %zu bytes, %zu sentences", bytes.size(), sentences);
        // The casts keep the fraction: 13,500 us against 9,000 us prints 1.50, where integer
        // division would give 1.
        qInfo("plain parse: %lld us, decode into beans: %lld us, ratio %.2f", parseUs, decodeUs,
              double(decodeUs) / double(parseUs));
        benchrow::print("bean_decode", "decode a 1 MB chapter into beans", double(decodeUs), "us", double(parseUs),
                        benchrow::none());
    }

    void plainParse()
    {
        // Built outside QBENCHMARK, which may repeat its block many times, so generating the
        // answer is not measured.
        const std::string bytes = chapterAnswer();
        QBENCHMARK {
            const Json json = Json::parse(bytes);
            QVERIFY(json.is_object());
        }
    }

    void decodeIntoBeans()
    {
        // The measured block parses as well as decodes, so compare it with plainParse() to see the
        // cost of the beans.
        const std::string bytes = chapterAnswer();
        QBENCHMARK {
            const auto chapter = catalogue_detail_data::CatalogueDetailData::fromJson(Json::parse(bytes));
            QVERIFY(chapter.sentenceDtoList.has_value());
        }
    }
};

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(BeanDecodeBench)
#include "bench_bean_decode.moc"
