#pragma once

// The app-wide chapter player. Filled in when the chapter player arrives; until then it holds
// the state the mini player reads and answers its controls without playing anything.

#include "common/audio/MediaPlayerState.h"
#include "common/audio/ValueStream.h"
#include "core/async/Future.h"
#include "core/base/Controller.h"
#include "core/base/Observable.h"

#include <chrono>
#include <optional>

namespace media {

class TxVodPlayerGetController : public core::Controller {
    Q_OBJECT
public:
    using Duration = std::chrono::milliseconds;

    explicit TxVodPlayerGetController(QObject *parent = nullptr);

    static TxVodPlayerGetController *to();

    core::Observable<bool> showFloatingButton{false};
    core::Observable<QString> chapterTitle;
    core::Observable<double> speed{1.0};
    std::optional<qint64> bookId;
    std::optional<qint64> catalogueId;

    ValueStream<Duration> positionStream;
    ValueStream<MediaPlayerState> stateStream{MediaPlayerState::paused};
    ValueStream<Duration> videoDurationStream;
    Duration duration() const { return videoDurationStream.latest().value_or(Duration::zero()); }

    core::Future<void> play();
    core::Future<void> pause();
    void removeInfo();
    // Hides the mini player after the current frame.
    void setShowFloatingButton();
};

} // namespace media
