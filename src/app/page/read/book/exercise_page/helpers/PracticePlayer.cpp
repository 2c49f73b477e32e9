/*
 * Connects the practice pages to the chapter player by forwarding calls and re-emitting its
 * position and state streams as signals, unless an installed factory supplies another player.
 */
#include "PracticePlayer.h"

#include "common/audio/PlayModes.h"
#include "common/audio/TxVodPlayerGetController.h"

#include <QPointer>

namespace reader {

namespace {

std::function<PracticePlayer *(QObject *)> &factory()
{
    static std::function<PracticePlayer *(QObject *)> f;
    return f;
}

class ChapterPracticePlayer : public PracticePlayer {
public:
    // The controller is looked up once, here; if there is none, this object stays on its fallback
    // values for life.
    explicit ChapterPracticePlayer(QObject *parent) : PracticePlayer(parent), m_player(media::TxVodPlayerGetController::to())
    {
        if (m_player) {
            m_player->positionStream().listen(this, [this](Duration p) { emit positionChanged(p); });
            m_player->stateStream().listen(this, [this](media::MediaPlayerState s) { emit stateChanged(s); });
        }
    }

    Duration position() const override { return m_player ? m_player->position() : Duration(0); }
    Duration duration() const override { return m_player ? m_player->duration() : Duration(0); }
    media::MediaPlayerState state() const override
    {
        return m_player ? m_player->state() : media::MediaPlayerState::paused;
    }
    core::Future<void> seekTo(Duration position) override
    {
        // Without a controller the commands return resolved futures, so chained steps still run.
        return m_player ? m_player->seekTo(position) : core::Future<void>::resolved();
    }
    core::Future<void> play() override
    {
        return m_player ? m_player->play(media::PlayTypeEnum::Function) : core::Future<void>::resolved();
    }
    core::Future<void> pause() override { return m_player ? m_player->pause() : core::Future<void>::resolved(); }
    core::Future<void> setSpeed(double rate) override
    {
        return m_player ? m_player->setSpeed(rate) : core::Future<void>::resolved();
    }

private:
    // Not owned: the pointer clears itself when the controller is destroyed, which is why each
    // method tests it first.
    QPointer<media::TxVodPlayerGetController> m_player;
};

} // namespace

PracticePlayer *PracticePlayer::create(QObject *parent)
{
    // An empty std::function tests false, so setting one brings back the real player. Players
    // already created are unaffected.
    if (factory())
        return factory()(parent);
    return new ChapterPracticePlayer(parent);
}

void PracticePlayer::setFactoryForTesting(std::function<PracticePlayer *(QObject *)> f) { factory() = std::move(f); }

} // namespace reader
