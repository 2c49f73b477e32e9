/*
 * Draws a rounded pill holding a label and one of two pictures, and plays the pill's voice address
 * when the left button is released over it. Two flags decide the picture: one handed in by the
 * parent, the other written by player state events that arrive once press() has subscribed. Either
 * flag being on shows the moving picture, and updateIcon() applies the result. The subscription is
 * stored together with the player it was made on, so it can be cancelled before the next press and
 * on destruction.
 */
#include "BookWordVoiceWidget.h"

#include "common/audio/TxVoiceUtils.h"
#include "common/style/AppTextStyles.h"
#include "core/extension/SizeExtension.h"
#include "widget/AssetIconView.h"
#include "widget/MovingPicture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace media {

namespace {

using core::SizeExtension;

const QString kSpeakerAsset = QStringLiteral("assets/svg/book/sound.svg");
const QColor kPillGrey(0xF2, 0xF3, 0xF5);
const QColor kLabelGrey(0x77, 0x77, 0x77);
const QString kPlayingAsset = QStringLiteral("assets/svg/wordDetail/other/playing.gif");
constexpr double kPillHeight = 26;
constexpr double kPillPadding = 10;
constexpr double kGap = 4;
constexpr double kLabelSize = 12;
constexpr double kSpeakerSize = 14;
constexpr double kWaveSize = 16;

} // namespace

BookWordVoiceWidget::BookWordVoiceWidget(QString label, QString voiceUrl, bool isPlaying, QWidget *parent)
    : QWidget(parent), m_voiceUrl(std::move(voiceUrl)), m_parentPlaying(isPlaying), m_label(new QLabel(label)),
      m_speaker(new core::AssetIconView(kSpeakerAsset, QSizeF(SizeExtension::r(kSpeakerSize), SizeExtension::r(kSpeakerSize)))),
      m_wave(new core::MovingPicture(kPlayingAsset, QSizeF(SizeExtension::r(kWaveSize), SizeExtension::r(kWaveSize))))
{
    QFont font;
    // QFont rejects a pixel size of zero or less, so a very small scale is held at 1.
    font.setPixelSize(qMax(1, qRound(SizeExtension::r(kLabelSize))));
    m_label->setFont(core::AppTextStyles::english(font));
    m_label->setStyleSheet(QStringLiteral("color: %1;").arg(kLabelGrey.name()));
    auto *layout = new QHBoxLayout(this);
    const int padding = qRound(SizeExtension::w(kPillPadding));
    layout->setContentsMargins(padding, 0, padding, 0);
    layout->setSpacing(qRound(SizeExtension::w(kGap)));
    layout->addWidget(m_label);
    layout->addWidget(m_speaker);
    layout->addWidget(m_wave);
    setFixedHeight(pillHeight());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // Hides one of the two pictures before the first show; a hidden widget takes no room in the
    // layout, so the pill is sized for one picture only.
    updateIcon();
}

int BookWordVoiceWidget::pillHeight()
{
    return qRound(SizeExtension::h(kPillHeight));
}

BookWordVoiceWidget::~BookWordVoiceWidget()
{
    cancelSubscription();
}

void BookWordVoiceWidget::setIsPlaying(bool isPlaying)
{
    m_parentPlaying = isPlaying;
    updateIcon();
}

bool BookWordVoiceWidget::showsPlaying() const
{
    return m_playing || m_parentPlaying;
}

void BookWordVoiceWidget::updateIcon()
{
    m_wave->setVisible(showsPlaying());
    m_speaker->setVisible(!showsPlaying());
}

// The shared player may have been replaced since (a closed list disposes it); only a
// subscription on the player still there is cancelled, the old one went with its player.
void BookWordVoiceWidget::cancelSubscription()
{
    TxVoiceUtils &voices = TxVoiceUtils::instance();
    // The stored pointer may dangle, so it is only compared by address until it matches the
    // current player.
    if (m_subscribedVoice && voices.hasVoice() && &voices.voice() == m_subscribedVoice)
        m_subscribedVoice->playerStateStream().cancel(m_subscription);
    m_subscribedVoice = nullptr;
}

void BookWordVoiceWidget::press()
{
    // Only one subscription number is kept, so the old listener has to go before a new one is
    // made, or repeated presses would pile up listeners.
    cancelSubscription();
    TxVoiceUtils &voices = TxVoiceUtils::instance();
    m_subscribedVoice = &voices.voice();
    // Listening starts before playNetUrl() so that state changes caused by this very play reach
    // the pill.
    m_subscription = voices.playerStateStream().listen(this, [this](const MediaPlayerState &state) {
        m_playing = state == MediaPlayerState::playing;
        updateIcon();
    });
    voices.playNetUrl(m_voiceUrl);
}

void BookWordVoiceWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the pill does nothing, which lets a press be dragged off and dropped.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        press();
}

void BookWordVoiceWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPillGrey);
    // A radius of half the height makes the ends half circles: 13 for a height of 26.
    painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
}

} // namespace media
