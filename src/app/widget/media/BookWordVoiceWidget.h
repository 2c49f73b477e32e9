#pragma once

// The small pill that plays a word's voice in word lists and on the bookshelf: the label (the
// word's phonetic), then a speaker, or the moving playing picture while the voice plays. After its
// first press it follows the shared word-voice player, so it also moves while another pill's
// voice plays through the same player.

#include <QWidget>

class QLabel;
class QTimer;

namespace core {
class AssetIconView;
class MovingPicture;
}

namespace media {

class DefaultVoiceUtils;

class BookWordVoiceWidget : public QWidget {
    Q_OBJECT
public:
    BookWordVoiceWidget(QString label, QString voiceUrl, bool isPlaying = false, QWidget *parent = nullptr);
    ~BookWordVoiceWidget() override;

    // The pill's fixed height, for lists that measure their rows before building them.
    static int pillHeight();

    void setIsPlaying(bool isPlaying);
    bool showsPlaying() const;
    void press();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void cancelSubscription();
    void updateIcon();

    QString m_voiceUrl;
    bool m_parentPlaying;
    bool m_playing = false;
    DefaultVoiceUtils *m_subscribedVoice = nullptr;
    int m_subscription = 0;
    QLabel *m_label;
    core::AssetIconView *m_speaker;
    core::MovingPicture *m_wave;
};

} // namespace media
