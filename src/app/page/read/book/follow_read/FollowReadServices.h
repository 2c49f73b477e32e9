#pragma once

// What the two book reading-aloud pages use of the outside world, in one place so tests can
// replace it: the recorder, the scoring call, the player of the learner's own take and the
// player of the feedback sounds. The chapter player is the practice player (PracticePlayer).

#include "common/audio/IRecorder.h"
#include "common/audio/MediaPlayerState.h"
#include "common/repository/model/VoiceDto.h"
#include "core/async/Future.h"

#include <QObject>

#include <functional>
#include <memory>

namespace reader {

// Plays the learner's own take (a local WAV file).
class OwnVoicePlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual core::Future<void> playFile(const QString &path) = 0;
    virtual core::Future<void> stop() = 0;
    virtual media::MediaPlayerState state() const = 0;
    bool isPlaying() const { return state() == media::MediaPlayerState::playing; }
    virtual void dispose() = 0;

signals:
    void stateChanged();
};

// Plays a feedback sound asset; fails when it cannot start.
class FeedbackSoundPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual core::Future<void> playAsset(const QString &asset) = 0;
    virtual void dispose() = 0;
};

struct FollowReadServices {
    std::function<std::unique_ptr<media::IRecorder>()> recorder;
    std::function<core::Future<media::voice_dto::VoiceDto>(const QString &file, const QString &text,
                                                           const QString &userId)>
        score;
    std::function<OwnVoicePlayer *(QObject *parent)> ownVoice;
    std::function<FeedbackSoundPlayer *(QObject *parent)> feedback;

    // The application's own, or what a test installed.
    static FollowReadServices current();
    static void setForTesting(std::optional<FollowReadServices> services);
};

// The learner id of the logged-in user (its domainId); empty when nobody is logged in.
QString currentLearnerId();

// Score colours of the reading-aloud pages: red "纠正", orange "一般", green "很好", green.
QColor scoreColourAt(int index);
// The colour of a score value: entry [whole part of v / 33.33], clamped into the four entries.
QColor scoreColour(double value);
// A score text read as a whole number (0 for anything else).
int wholeScore(const QString &scoreText);
// The colour of a scored word: entry [3 - its colour class], clamped.
QColor wordScoreColour(std::int64_t colourClass);
// The feedback sound of a score text (nearest whole number of its decimal value): the band
// asset, or empty below 0, above 100 or for no number.
QString feedbackSoundFor(const QString &scoreText);

} // namespace reader
