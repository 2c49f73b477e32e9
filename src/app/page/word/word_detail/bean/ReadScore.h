#pragma once

// A read-aloud result of the word-study screens and how it is shown: the band of a score (face
// picture and feedback sound), the score's colour and its stars, and the scorer the read step
// and the sentence sheet call (the pronunciation-scoring service; tests install their own).

#include "common/repository/model/VoiceDto.h"
#include "common/repository/model/VoiceWordDto.h"
#include "core/async/Future.h"

#include <QColor>
#include <QString>

#include <optional>

namespace wordstudy {

using media::voice_dto::VoiceDto;
using media::voice_word_dto::VoiceWordDto;

// The last scoring of a recording view. `type`: none = not scored yet, 0 = the scoring failed
// (nothing shown), 1 = a sentence result in `senData`, 2 = a single-word result in `wordData`.
struct ReadResult {
    std::optional<int> type;
    std::optional<VoiceDto> senData;
    std::optional<VoiceWordDto> wordData;

    static ReadResult failed() { return ReadResult{0, std::nullopt, std::nullopt}; }
    bool hasScore() const { return type && *type > 0; }
};

namespace read_score {

// A score text as an integer (rounded); nothing when it is not a number.
std::optional<int> parseScore(const QString &text);
// The overall score of a result: the sentence's score, or the first word's overall score.
std::optional<int> overallScore(const ReadResult &result);
// The face picture of a score's band (small_1 below 0 and above 100).
QString faceAsset(int score);
// The feedback sound of a score's band; none outside 0..100.
std::optional<QString> bandSound(int score);
// 60 or less red, 61..80 orange, above 80 green.
QColor scoreColor(int score);
// Stars out of five, to one decimal place.
double starsOf(int score);

} // namespace read_score

// The scoring calls of the read step and the sentence sheet.
class WordScorer {
public:
    virtual ~WordScorer() = default;
    virtual core::Future<VoiceDto> scoreSentence(const QString &file, const QString &refText, const QString &userId) = 0;
    virtual core::Future<VoiceWordDto> scoreWord(const QString &file, const QString &word, const QString &phonetic) = 0;

    // The scorer in use: the pronunciation-scoring service unless a test installed its own
    // (nullptr restores the service).
    static WordScorer &instance();
    static void setInstance(WordScorer *scorer);
};

} // namespace wordstudy
