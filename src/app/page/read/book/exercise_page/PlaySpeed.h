#pragma once

// The playback rates of the sentence exercises.

#include <QList>
#include <QString>

namespace reader {

enum class PlaySpeed { sp_0_5, sp_0_8, sp_1, sp_1_2, sp_1_5 };

inline double rateOf(PlaySpeed speed)
{
    switch (speed) {
    case PlaySpeed::sp_0_5: return 0.5;
    case PlaySpeed::sp_0_8: return 0.8;
    case PlaySpeed::sp_1: return 1.0;
    case PlaySpeed::sp_1_2: return 1.2;
    case PlaySpeed::sp_1_5: return 1.5;
    }
    return 1.0;
}

// The number part of the label: one digit after the point ("0.5", "1.0"); the menu adds "x".
inline QString rateText(PlaySpeed speed) { return QString::number(rateOf(speed), 'f', 1); }

// "PlaySpeed.sp_1_2".
inline QString enumText(PlaySpeed speed)
{
    static const char *const names[] = {"sp_0_5", "sp_0_8", "sp_1", "sp_1_2", "sp_1_5"};
    return QStringLiteral("PlaySpeed.") + QLatin1String(names[int(speed)]);
}

struct PlaySpeedExtension {
    static QList<PlaySpeed> supportedPlaySpeed()
    {
        return {PlaySpeed::sp_0_5, PlaySpeed::sp_0_8, PlaySpeed::sp_1, PlaySpeed::sp_1_2, PlaySpeed::sp_1_5};
    }
};

} // namespace reader
