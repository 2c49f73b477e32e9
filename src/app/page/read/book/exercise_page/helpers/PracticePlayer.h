#pragma once

// What the practice pages use of the app-wide chapter player: stretches of the chapter played
// with the practice play type (no play modes, no sentence cycle). The real one forwards to
// TxVodPlayerGetController; tests give their own.

#include "common/audio/MediaPlayerState.h"
#include "core/async/Future.h"

#include <QObject>

#include <chrono>
#include <functional>

namespace reader {

class PracticePlayer : public QObject {
    Q_OBJECT
public:
    using Duration = std::chrono::milliseconds;
    using QObject::QObject;

    virtual Duration position() const = 0;
    // The chapter's media duration; 0 while unknown.
    virtual Duration duration() const = 0;
    virtual media::MediaPlayerState state() const = 0;
    virtual core::Future<void> seekTo(Duration position) = 0;
    virtual core::Future<void> play() = 0;
    virtual core::Future<void> pause() = 0;
    virtual core::Future<void> setSpeed(double rate) = 0;

    // The chapter player's stand-in: the registered TxVodPlayerGetController, unless a test
    // installed a factory.
    static PracticePlayer *create(QObject *parent);
    static void setFactoryForTesting(std::function<PracticePlayer *(QObject *parent)> factory);

signals:
    // Every position the chapter player publishes.
    void positionChanged(std::chrono::milliseconds position);
    void stateChanged(media::MediaPlayerState state);
};

} // namespace reader
