/*
 * Passes on the shared player's state and url changes as the two signals of the now-playing icon,
 * and reads the loaded ids from the player when asked. The player is held by a weak pointer, so
 * once it is gone the ids are empty, nothing plays and opening does nothing.
 */
#include "ChapterNowPlayingSource.h"

#include "BookContentPage.h"
#include "common/audio/TxVodPlayerGetController.h"
#include "common/navigation/RouteUtils.h"

namespace reader {

ChapterNowPlayingSource::ChapterNowPlayingSource(media::TxVodPlayerGetController *player, QObject *parent)
    : core::NowPlayingSource(parent), m_player(player)
{
    if (!player)
        return;
    player->stateStream().listen(this, [this](media::MediaPlayerState state) {
        // States other than playing count as not playing, so a move between two of them emits
        // nothing. m_playing serves this filter alone; isPlaying() asks the player.
        const bool playing = state == media::MediaPlayerState::playing;
        if (playing == m_playing)
            return;
        m_playing = playing;
        emit playingChanged(playing);
    });
    player->url.watch(this, [this] { emit chapterChanged(); });
}

std::optional<int> ChapterNowPlayingSource::bookId() const
{
    if (!m_player || !m_player->bookId())
        return std::nullopt;
    return int(*m_player->bookId());
}

std::optional<int> ChapterNowPlayingSource::catalogueId() const
{
    if (!m_player || !m_player->catalogueId())
        return std::nullopt;
    return int(*m_player->catalogueId());
}

bool ChapterNowPlayingSource::isPlaying() const { return m_player && m_player->state() == media::MediaPlayerState::playing; }

void ChapterNowPlayingSource::openLoadedChapter(QWidget *context)
{
    if (!m_player || !m_player->bookId())
        return;
    // The catalogue id may still be empty here; just the book id is required.
    core::RouteUtils::push(context, new BookContentPage(m_player->bookId(), m_player->catalogueId()));
}

} // namespace reader
