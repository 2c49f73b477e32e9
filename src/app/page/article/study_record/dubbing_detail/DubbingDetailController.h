#pragma once

// The learner's dubbing work of one article: its sentences with their recordings, played one
// after another from a chosen sentence. Used by the page "我的配音作品" and, standalone, by the
// article screen's "配音作品" mode (which creates, starts and ends it itself).

#include "common/audio/DefaultVoiceUtils.h"
#include "common/repository/model/ShadowingDetailBean.h"
#include "core/base/BaseController.h"
#include "core/base/Observable.h"

#include <QVariantMap>

#include <optional>
#include <vector>

namespace media {
class TimerSource;
}

namespace browse {

using model::shadowing_detail_bean::SenItem;
using model::shadowing_detail_bean::ShadowingDetailBean;

// Only a web address is a recording; anything else a sentence has is not played.
bool isRecordingUrl(const QString &url);

class DubbingDetailController : public core::BaseController {
    Q_OBJECT
public:
    // A stop the player reports without the end of a recording (a failed or dropped source)
    // counts as the end of list play once nothing else followed it for this long.
    static constexpr int kStopGraceMs = 1000;

    explicit DubbingDetailController(QVariantMap arguments, QObject *parent = nullptr);
    ~DubbingDetailController() override;

    const QVariantMap &routeArguments() const { return m_arguments; }
    // The "bookId" argument when it is a whole number.
    std::optional<qint64> bookId() const;

    core::Observable<ShadowingDetailBean> dubbingDetail;
    core::Observable<bool> isPlaying{false};
    core::Observable<int> currentIndex{-1};
    bool isPaused() const { return m_isPaused; }
    int sentenceCount() const;

    media::DefaultVoiceUtils &voiceUtils() { return *m_voiceUtils; }

    // Pauses list play when it runs and remembers it, so the next play resumes.
    core::Future<void> pausePlayback();
    // The bottom button: pause, resume after a pause, or play all from the current sentence.
    core::Future<void> playOrPause();
    // A sentence tap: list play from that sentence when it has a recording.
    core::Future<void> playFromIndex(int index);
    // Asks the view to bring the sentence's card into view after the next frame.
    void scrollToIndex(int index);

    void onClose() override;
    bool closed() const { return m_closed; }

    static void setTimerSource(media::TimerSource *source);

signals:
    void scrollRequested(int index);

protected:
    core::Future<void> loadData() override;

private:
    void subscribePlayEvents();
    void onPlayEvent(const QVariantMap &event);
    void onPlayerState(media::MediaPlayerState state);
    // The sentences with a recording, from `from` on; and their addresses.
    std::vector<int> playableFrom(int from) const;
    core::Future<void> startListAt(int sentenceIndex);
    void finishListPlay();

    QVariantMap m_arguments;
    bool m_isPaused = false;
    bool m_closed = false;
    media::DefaultVoiceUtils *m_voiceUtils;
    bool m_subscribed = false;
    int m_eventSubscription = 0;
    int m_stateSubscription = 0;
    // The sentence indexes of the list being played, in play order.
    std::vector<int> m_playOrder;
    int m_stopGeneration = 0;
    bool m_stopPending = false;
};

} // namespace browse
