#pragma once

// The now-playing icon's view of the shared chapter player: what is loaded, whether it plays,
// and opening its chapter page.

#include "widget/NowPlayingSource.h"

#include <QPointer>

namespace media {
class TxVodPlayerGetController;
}

namespace reader {

class ChapterNowPlayingSource : public core::NowPlayingSource {
    Q_OBJECT
public:
    explicit ChapterNowPlayingSource(media::TxVodPlayerGetController *player, QObject *parent = nullptr);

    std::optional<int> bookId() const override;
    std::optional<int> catalogueId() const override;
    bool isPlaying() const override;
    void openLoadedChapter(QWidget *context) override;

private:
    QPointer<media::TxVodPlayerGetController> m_player;
    bool m_playing = false;
};

} // namespace reader
