#pragma once

// The reading options every reader of the application shares: the text size and weight of
// the reading text and the model voice, next to the chapter player's play modes
// (common/audio/PlayModes.h). A value's index is its position in the declaration; its text
// form is the enum's name, a point and the value's name ("FontSizeEnum.Large").

#include "common/audio/PlayModes.h"

#include <QString>

#include <array>
#include <optional>

namespace reader {

// The reading text size as a level; each page turns the level into its own point sizes. The
// reader settings store the level ("fontSize").
enum class FontSizeEnum { Default, Large, SupLarge };

struct FontSizeInfo {
    FontSizeEnum size;
    const char *name;
    int value;
    const char *label;
};

inline constexpr std::array<FontSizeInfo, 3> kFontSizes{{
    {FontSizeEnum::Default, "Default", 0, "标准"},
    {FontSizeEnum::Large, "Large", 1, "大字"},
    {FontSizeEnum::SupLarge, "SupLarge", 2, "特大"},
}};

inline int fontSizeValue(FontSizeEnum size) { return kFontSizes[size_t(size)].value; }
inline QString fontSizeLabel(FontSizeEnum size) { return QString::fromUtf8(kFontSizes[size_t(size)].label); }

// The size whose level is `value`, when one is.
inline std::optional<FontSizeEnum> fontSizeFromValue(int value)
{
    for (const auto &info : kFontSizes)
        if (info.value == value)
            return info.size;
    return std::nullopt;
}

// The reading text weight. Where a weight is stored, the number (500 or 400) is stored.
enum class FontWeightEnum { Bold, Normal };

struct FontWeightInfo {
    FontWeightEnum weight;
    const char *name;
    int value;
    const char *label;
};

inline constexpr std::array<FontWeightInfo, 2> kFontWeights{{
    {FontWeightEnum::Bold, "Bold", 500, "粗"},
    {FontWeightEnum::Normal, "Normal", 400, "细"},
}};

inline int fontWeightValue(FontWeightEnum weight) { return kFontWeights[size_t(weight)].value; }
inline QString fontWeightLabel(FontWeightEnum weight) { return QString::fromUtf8(kFontWeights[size_t(weight)].label); }

// The model voice. Where a voice is stored, its value (1 to 4) is stored.
enum class PronunciationEnum { EnMale, EnFemale, UsMale, UsFemale };

struct PronunciationInfo {
    PronunciationEnum voice;
    const char *name;
    int value;
    const char *label;
};

inline constexpr std::array<PronunciationInfo, 4> kPronunciations{{
    {PronunciationEnum::EnMale, "EnMale", 1, "英音-男"},
    {PronunciationEnum::EnFemale, "EnFemale", 2, "英音-女"},
    {PronunciationEnum::UsMale, "UsMale", 3, "美音-男"},
    {PronunciationEnum::UsFemale, "UsFemale", 4, "美音-女"},
}};

inline int pronunciationValue(PronunciationEnum voice) { return kPronunciations[size_t(voice)].value; }
inline QString pronunciationLabel(PronunciationEnum voice)
{
    return QString::fromUtf8(kPronunciations[size_t(voice)].label);
}

// The value's name ("SupLarge") and its text form ("FontSizeEnum.SupLarge").
inline QString enumName(FontSizeEnum v) { return QString::fromLatin1(kFontSizes[size_t(v)].name); }
inline QString enumName(FontWeightEnum v) { return QString::fromLatin1(kFontWeights[size_t(v)].name); }
inline QString enumName(PronunciationEnum v) { return QString::fromLatin1(kPronunciations[size_t(v)].name); }
inline QString enumName(media::PlayMode v) { return media::playModeKey(v); }
inline QString enumName(media::PlayTypeEnum v)
{
    return v == media::PlayTypeEnum::Default ? QStringLiteral("Default") : QStringLiteral("Function");
}

inline QString enumText(FontSizeEnum v) { return QStringLiteral("FontSizeEnum.") + enumName(v); }
inline QString enumText(FontWeightEnum v) { return QStringLiteral("FontWeightEnum.") + enumName(v); }
inline QString enumText(PronunciationEnum v) { return QStringLiteral("PronunciationEnum.") + enumName(v); }
inline QString enumText(media::PlayMode v) { return QStringLiteral("PlayMode.") + enumName(v); }
inline QString enumText(media::PlayTypeEnum v) { return QStringLiteral("PlayTypeEnum.") + enumName(v); }

} // namespace reader
