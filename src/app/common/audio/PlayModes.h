#pragma once

#include <QString>

#include <array>

namespace media {

// What the chapter player does at the end of a chapter (or a sentence). The key is what the
// reader settings store ("playbackMode") and names the mode's icons.
enum class PlayMode { SingleCycle, Sequence, Random, SentenceCycle };

struct PlayModeInfo {
    PlayMode mode;
    const char *key;
    const char *label;
};

inline constexpr std::array<PlayModeInfo, 4> kPlayModes{{
    {PlayMode::SingleCycle, "SingleCycle", "单篇循环"},
    {PlayMode::Sequence, "Sequence", "顺序播放"},
    {PlayMode::Random, "Random", "随机播放"},
    {PlayMode::SentenceCycle, "SentenceCycle", "单句循环"},
}};

inline QString playModeKey(PlayMode mode) { return QString::fromLatin1(kPlayModes[size_t(mode)].key); }
inline QString playModeLabel(PlayMode mode) { return QString::fromUtf8(kPlayModes[size_t(mode)].label); }

// The first mode whose key equals `key` exactly; SingleCycle when none does.
inline PlayMode playModeFromKey(const QString &key)
{
    for (const auto &info : kPlayModes)
        if (key == QLatin1String(info.key))
            return info.mode;
    return PlayMode::SingleCycle;
}

// How the chapter player is playing: Default is chapter playback, where the play modes and
// the sentence cycle apply; Function plays a stretch for a practice function without them.
enum class PlayTypeEnum { Default, Function };

inline QString playTypeKey(PlayTypeEnum type)
{
    return type == PlayTypeEnum::Default ? QStringLiteral("default") : QStringLiteral("function");
}

inline QString playTypeLabel(PlayTypeEnum type)
{
    return type == PlayTypeEnum::Default ? QStringLiteral("默认-有监听及各种播放模式")
                                         : QStringLiteral("功能播放类型-无监听及各种播放模式");
}

} // namespace media
