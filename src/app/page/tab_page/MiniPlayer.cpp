/*
 * Shows what the audio player is playing as one row: a progress ring with a play or pause control,
 * the title over the elapsed time, and a close button. The player holds the playback truth; its
 * position, state, duration and title events all end in refresh(), which repaints the row from the
 * last position and state plus the player's current duration and title. Taps go the other way, as
 * calls on the player or a push of the chapter page. Dragging the text area moves the enclosing
 * draggable widget, found by walking up the parents. Sizes and fonts come from applySizes(), to be
 * called with the window width and again when it changes.
 */
#include "page/tab_page/MiniPlayer.h"
#include "core/widgets/ElidedLabel.h"

#include "common/audio/TxVodPlayerGetController.h"
#include "common/navigation/RouteUtils.h"
#include "common/style/AppTextStyles.h"
#include "core/base_theme/AssetPath.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/TextUtils.h"
#include "page/read/book/BookContentPage.h"
#include "page/tab_page/DraggableFloatingActionButton.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace core {

using namespace std::chrono;
using media::MediaPlayerState;

namespace {

const QColor kRingTrack(0xE3, 0xE7, 0xEC);
const QColor kRingProgress(0x1B, 0x88, 0xEE);
const QString kPlayingIcon = QStringLiteral(":/assets/svg/play.svg");
const QString kPausedIcon = QStringLiteral(":/assets/svg/stop.svg");
// Movement below this many pixels is a tap, not a drag.
constexpr double kTapSlop = 4;

// QFont accepts only pixel sizes above zero, so a tiny scaled size is raised to 1.
QFont englishFont(double pixelSize, QFont::Weight weight)
{
    QFont font = AppTextStyles::english();
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setWeight(weight);
    return font;
}

} // namespace

// Both times are cut to whole seconds first, so the ring advances in one-second steps: 30,900 ms
// of 120,500 ms gives 30 / 120 = 0.25. A duration under one second, including the zero of an
// unknown length, gives 0 and avoids dividing by zero; a position past the end gives 1.
double miniPlayerProgress(milliseconds position, milliseconds duration)
{
    const auto total = duration_cast<seconds>(duration).count();
    if (total < 1)
        return 0;
    return std::clamp(double(duration_cast<seconds>(position).count()) / double(total), 0.0, 1.0);
}

// A player still reporting `playing` at its end counts as stopped here, so the control then offers
// to play. With a zero duration the result is false too.
bool miniPlayerShowsPlaying(MediaPlayerState state, milliseconds position, milliseconds duration)
{
    return state == MediaPlayerState::playing && position < duration;
}

// The ring with the play or pause glyph in its middle.
class PlayControl : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onTap;

    void setState(double progress, bool playing)
    {
        m_progress = progress;
        m_playing = playing;
        update();
    }
    double progress() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pen is centred on the outline, so the ring is inset by half a stroke to keep it
        // inside the widget. At a width of 40 the stroke is about 2.86; below 28 it stays at 2.
        const double stroke = std::max(2.0, width() / 14.0);
        const QRectF ring = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        painter.setPen(QPen(kRingTrack, stroke));
        painter.drawEllipse(ring);
        painter.setPen(QPen(kRingProgress, stroke, Qt::SolidLine, Qt::RoundCap));
        // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at 90 * 16 puts the start at the top and the negative span runs clockwise:
        // progress 0.25 spans -1440, a quarter turn.
        painter.drawArc(ring, 90 * 16, -qRound(m_progress * 360 * 16));
        const double icon = width() * 32.0 / 40.0;
        QSvgRenderer(core::assetResourcePath(m_playing ? kPlayingIcon : kPausedIcon))
            .render(&painter, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && onTap)
            onTap();
    }
    // QWidget ignores presses by default; accepting this one keeps it from the parent and brings
    // the release back here.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    double m_progress = 0;
    bool m_playing = false;
};

// A tap opens the chapter; a drag that starts here moves the whole mini player.
class DragOrTapArea : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onTap;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Global coordinates are needed because the widget moves under the pointer while dragged,
        // which would distort local ones.
        m_start = m_last = event->globalPosition();
        m_dragging = false;
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QPointF pointer = event->globalPosition();
        // The distance is horizontal plus vertical, so 3 right and 2 down makes 5 and starts a
        // drag. Once set, the flag lasts until the next press, so returning to the start does not
        // turn the drag into a tap.
        if ((pointer - m_start).manhattanLength() > kTapSlop)
            m_dragging = true;
        if (auto *draggable = draggableAncestor(); draggable && m_dragging)
            draggable->dragBy(pointer - m_last);
        // Updated below the threshold too, so a starting drag moves by the latest step only and
        // does not jump.
        m_last = pointer;
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_dragging && rect().contains(event->position().toPoint()) && onTap)
            onTap();
    }
    // A double tap does nothing.
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }

private:
    DraggableFloatingActionButton *draggableAncestor() const
    {
        for (QWidget *w = parentWidget(); w; w = w->parentWidget())
            if (auto *draggable = qobject_cast<DraggableFloatingActionButton *>(w))
                return draggable;
        return nullptr;
    }

    QPointF m_start;
    QPointF m_last;
    bool m_dragging = false;
};

MiniPlayer::MiniPlayer(media::TxVodPlayerGetController *player, QWidget *parent)
    : QWidget(parent), m_player(player)
{
    setObjectName(QStringLiteral("miniPlayer"));
    // A plain QWidget subclass needs this attribute to paint the style sheet background; the
    // object name above is what the `#miniPlayer` selector matches.
    setAttribute(Qt::WA_StyledBackground);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 40));
    setGraphicsEffect(shadow);

    auto *row = new QHBoxLayout(this);
    m_control = new PlayControl(this);
    m_control->onTap = [this]() { togglePlay(); };
    row->addWidget(m_control, 0, Qt::AlignVCenter);

    m_textArea = new DragOrTapArea(this);
    m_textArea->onTap = [this]() { openChapter(); };
    auto *texts = new QVBoxLayout(m_textArea);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    m_title = new ElidedLabel(QString(), m_textArea);
    m_time = new QLabel(m_textArea);
    texts->addWidget(m_title);
    texts->addWidget(m_time);
    row->addWidget(m_textArea, 1);

    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("miniPlayerClose"));
    m_close->setText(QStringLiteral("✕"));
    m_close->setAutoRaise(true);
    connect(m_close, &QToolButton::clicked, this, &MiniPlayer::close);
    row->addWidget(m_close, 0, Qt::AlignVCenter);

    // Subscribed only after the child widgets exist, since each handler ends in refresh(), which
    // writes to them.
    m_player->positionStream().listen(this, [this](const milliseconds &position) { onPosition(position); });
    m_player->stateStream().listen(this, [this](const MediaPlayerState &state) { onState(state); });
    m_player->videoDurationStream().listen(this, [this](const milliseconds &) { refresh(); });
    m_player->title.watch(this, [this]() { refresh(); });
    refresh();
}

void MiniPlayer::applySizes(double windowWidth)
{
    setFixedSize(std::max(1, qRound(windowWidth - SizeExtension::w(40))), std::max(1, qRound(SizeExtension::h(46))));
    const double radius = SizeExtension::r(12);
    // The id selector limits the background to this widget; a bare rule would reach the children
    // as well.
    setStyleSheet(QStringLiteral("#miniPlayer { background: #F4F5F7; border-radius: %1px; }").arg(radius));
    layout()->setContentsMargins(qRound(SizeExtension::w(8)), 0, qRound(SizeExtension::w(8)), 0);
    const int ring = std::max(1, qRound(SizeExtension::r(40)));
    m_control->setFixedSize(ring, ring);
    m_title->setFont(englishFont(SizeExtension::r(14), QFont::DemiBold));
    m_time->setFont(englishFont(SizeExtension::r(12), QFont::DemiBold));
    m_time->setStyleSheet(QStringLiteral("color: #8A9099;"));
    const int closeSize = std::max(1, qRound(SizeExtension::dr(24, 22)));
    m_close->setFont(englishFont(closeSize * 0.7, QFont::Normal));
    m_close->setFixedSize(closeSize, closeSize);
    refresh();
}

QString MiniPlayer::titleText() const { return m_title->fullText(); }
QString MiniPlayer::positionText() const { return m_time->text(); }
double MiniPlayer::progress() const { return m_control->progress(); }

void MiniPlayer::onPosition(milliseconds position)
{
    m_position = position;
    refresh();
}

void MiniPlayer::onState(MediaPlayerState state)
{
    m_state = state;
    refresh();
}

// Position and state are kept from their last events, because a change of title or duration also
// lands here without carrying them.
void MiniPlayer::refresh()
{
    const milliseconds duration = m_player->duration();
    m_control->setState(miniPlayerProgress(m_position, duration), miniPlayerShowsPlaying(m_state, m_position, duration));
    const QString title = m_player->title();
    m_title->setFullText(title);
    m_time->setText(TextUtils::formatDuration(m_position));
}

// Uses the same test as the glyph, so a tap does the opposite of what is shown; at the end of the
// audio it calls play().
void MiniPlayer::togglePlay()
{
    if (miniPlayerShowsPlaying(m_state, m_position, m_player->duration()))
        m_player->pause();
    else
        m_player->play();
}

void MiniPlayer::openChapter()
{
    RouteUtils::push(this, new reader::BookContentPage(m_player->bookId(), m_player->catalogueId()));
}

// Does not hide or delete this widget itself; it only acts on the player.
void MiniPlayer::close()
{
    m_player->setShowFloatingButton();
    m_player->pause();
    m_player->removeInfo();
}

} // namespace core
