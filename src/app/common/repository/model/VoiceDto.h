#pragma once

// The application's own score of a read-aloud sentence, shown by the follow-read pages and
// stored as compact JSON text in the result column of their tables.

#include "common/repository/model/WireJson.h"

#include <vector>

namespace media::voice_dto {

using Json = media::wire::Json;

// Colour classes of a word's score.
constexpr std::int64_t kColourGood = 1; // 80 and above
constexpr std::int64_t kColourFair = 2; // 60 to below 80
constexpr std::int64_t kColourPoor = 3; // below 60
std::int64_t colourClassOf(double score);

struct ContentWordsDialoguePojo {
    QString words;
    std::int64_t wordsColorType = kColourGood;
    std::int64_t underLine = 0;

    // All three members must be present with their types; otherwise WireError.
    static ContentWordsDialoguePojo fromJson(const Json &json);
    Json toJson() const;

    friend bool operator==(const ContentWordsDialoguePojo &, const ContentWordsDialoguePojo &) = default;
};

struct VoiceDto {
    QString score = QStringLiteral("0");
    QString pronFluency = QStringLiteral("0");
    QString pronAccuracy = QStringLiteral("0");
    QString pronCompletion = QStringLiteral("0");
    std::vector<ContentWordsDialoguePojo> textScoreList;
    // The client's mark for "no score could be had" (network, HTTP status, service error). It
    // is never written: a failure must not be stored or shown as a score of 0.
    bool failed = false;

    static VoiceDto failure();
    bool isFailure() const { return failed; }

    // The four score texts must be present as texts (WireError otherwise); a bad word list
    // reads as empty.
    static VoiceDto fromJson(const Json &json);
    Json toJson() const;
    QString toJsonText() const;
};

} // namespace media::voice_dto
