/*
 * Turns read-aloud results into numbers and into the picture, sound, colour and stars shown for
 * them, and picks the scorer that produces such results. A score is first taken from the result as
 * a rounded integer, then each display function maps that integer by itself. Scoring calls go
 * through the installed scorer if there is one, else to the HTTP service.
 */
#include "page/word/word_detail/bean/ReadScore.h"

#include "common/service/OtherHttp.h"

#include <cmath>

namespace wordstudy {

namespace read_score {

namespace {

const QString kFaceFolder = QStringLiteral("assets/svg/wordDetail/other/png/small_");
const QString kSoundFolder = QStringLiteral("assets/mp3/acoustics/");

// The band 1..5 of a score from 0 to 100; 0 outside.
int bandOf(int score)
{
    if (score < 0 || score > 100)
        return 0;
    if (score <= 20)
        return 1;
    if (score <= 40)
        return 2;
    if (score <= 60)
        return 3;
    if (score <= 80)
        return 4;
    return 5;
}

} // namespace

std::optional<int> parseScore(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The text "nan" or "inf" converts with ok set, so the finite check is needed before lround,
    // which has no defined result for them.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return int(std::lround(value));
}

std::optional<int> overallScore(const ReadResult &result)
{
    if (!result.type)
        return std::nullopt;
    if (*result.type == 1 && result.senData)
        return parseScore(result.senData->score);
    // Each level of the word answer may be absent, so all are tested before front(), which must
    // not be called on an empty list.
    if (*result.type == 2 && result.wordData && result.wordData->result && result.wordData->result->words
        && !result.wordData->result->words->empty()) {
        const auto &first = result.wordData->result->words->front();
        if (first.scores && first.scores->overall)
            return int(std::lround(first.scores->overall->toDouble()));
    }
    return std::nullopt;
}

QString faceAsset(int score)
{
    // Band 0 is raised to 1 because the pictures start at small_1: 55 gives small_3.png, 150 gives
    // small_1.png.
    return kFaceFolder + QString::number(std::max(1, bandOf(score))) + QStringLiteral(".png");
}

std::optional<QString> bandSound(int score)
{
    static const QStringList names{"0-20", "20-40", "40-60", "60-80", "80-100"};
    const int band = bandOf(score);
    if (band == 0)
        return std::nullopt;
    // Bands count from 1 and the names from 0: score 20 is band 1 and plays 0-20.mp3, 21 is band 2
    // and plays 20-40.mp3.
    return kSoundFolder + names.at(band - 1) + QStringLiteral(".mp3");
}

QColor scoreColor(int score)
{
    if (score <= 60)
        return QColor(0xFF, 0x52, 0x52);
    if (score <= 80)
        return QColor(0xFF, 0xAB, 0x40);
    return QColor(0x07, 0xC1, 0x60);
}

double starsOf(int score)
{
    const double stars = std::clamp(score / 100.0 * 5.0, 0.0, 5.0);
    // Rounds to tenths by scaling: a score of 25 is 1.25 stars, 12.5 rounds up to 13, giving 1.3.
    return std::round(stars * 10.0) / 10.0;
}

} // namespace read_score

namespace {

class ServiceScorer : public WordScorer {
public:
    core::Future<VoiceDto> scoreSentence(const QString &file, const QString &refText, const QString &userId) override
    {
        return media::OtherHttp::instance().uploadStVoiceFile(file, refText, userId);
    }
    core::Future<VoiceWordDto> scoreWord(const QString &file, const QString &word, const QString &phonetic) override
    {
        return media::OtherHttp::instance().uploadStVoiceWordFile(file, word, phonetic);
    }
};

WordScorer *&installed()
{
    static WordScorer *scorer = nullptr;
    return scorer;
}

} // namespace

WordScorer &WordScorer::instance()
{
    static ServiceScorer service;
    return installed() ? *installed() : service;
}

void WordScorer::setInstance(WordScorer *scorer)
{
    // Only the pointer is kept and it is never deleted here, so the caller must keep the scorer
    // alive until it is replaced.
    installed() = scorer;
}

} // namespace wordstudy
