#pragma once

#include <QObject>

#include <optional>

class QWidget;

namespace core {

// What the now-playing icon needs of the shared chapter player: whether a chapter is
// loaded, whether it is playing right now, and a way to open the loaded chapter. The player
// side registers one source for the whole run; the icon only listens, so it builds and
// tests without the player.
class NowPlayingSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The loaded chapter's book and catalogue ids; no book id while nothing is loaded.
    virtual std::optional<int> bookId() const = 0;
    virtual std::optional<int> catalogueId() const = 0;
    // True only while the player's latest state is "playing" (not paused, buffering or
    // stopped).
    virtual bool isPlaying() const = 0;
    // Opens the chapter page of what is loaded, from the screen of `context`.
    virtual void openLoadedChapter(QWidget *context) = 0;

    // The registered source, null before the player registers one.
    static NowPlayingSource *current();
    static void setCurrent(NowPlayingSource *source);

signals:
    void playingChanged(bool playing);
    void chapterChanged();
};

} // namespace core
