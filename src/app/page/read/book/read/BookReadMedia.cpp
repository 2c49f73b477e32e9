/*
 * Builds the media parts of the reading page: a picture box, a video area with subtitles and
 * controls, and a round play button. Each of them keeps no playback or picture state of its own;
 * it listens to the page controller, its player or both, and a refresh method reads the current
 * values again and applies them. User actions go the other way, to the controller or the player,
 * and the display follows from the change they cause. The constructors end with a refresh so that
 * the first display does not wait for a change.
 */
#include "BookReadMedia.h"

#include "BookReadPageController.h"
#include "common/audio/TxVodPlayerGetController.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/PageStateViews.h"
#include "page/read/book/BookReadSettingController.h"
#include "page/read/book/widget/BookUi.h"
#include "common/style/AppTextStyles.h"
#include "widget/AssetIconView.h"
#include "widget/CustomNetworkImage.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/media/SeekBar.h"
#include "common/audio/VideoPlayerController.h"
#include "widget/media/VideoPlayerViews.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace reader {

using core::SizeExtension;
using std::chrono::milliseconds;

namespace {

constexpr double kMediaRadius = 10.65;

// Clips its children to rounded corners.
void roundCorners(QWidget *w, double radius)
{
    // A mask is tied to the size it was made for, so this has to run again after every resize. It
    // cuts with whole pixels and also stops mouse input in the cut corners.
    QPainterPath path;
    path.addRoundedRect(QRectF(w->rect()), radius, radius);
    w->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

} // namespace

// The image, the close button and the counter are children of the frame without a layout;
// resizeEvent() places them by hand so that they can overlap. The address, the index and the
// chapter can change separately, and all three lead to refresh().
PictureBox::PictureBox(BookReadPageController *controller, QWidget *page) : m_controller(controller)
{
    Q_UNUSED(page)
    auto *outer = new QVBoxLayout(this);
    const int side = int(SizeExtension::w(18));
    outer->setContentsMargins(side, int(SizeExtension::h(8)), side, int(SizeExtension::h(8)));
    m_frame = new QWidget;
    outer->addWidget(m_frame);
    m_image = new core::CustomNetworkImage(controller->currentPictureUrl(),
                                           {.fit = core::BoxFit::cover, .keepOldImage = true, .fadeInMs = 300},
                                           m_frame);
    m_close = new core::AssetIconButton(QStringLiteral("assets/images/read/close.png"),
                                        QSizeF(SizeExtension::r(30), SizeExtension::r(30)), m_frame);
    connect(static_cast<core::AssetIconButton *>(m_close), &core::AssetIconButton::clicked, this, [this] {
        if (m_controller)
            m_controller->closePictures();
    });
    // Its pill is drawn by its own sheet, which colours its text too.
    m_counter = new QLabel(m_frame);
    m_counter->setFont(core::widgetFont(SizeExtension::fs(14), 500));
    // Both float over the picture.
    m_close->setProperty("layoutOverlay", true);
    m_close->setProperty("layoutSeeThrough", true); // an icon laid on the picture
    m_counter->setProperty("layoutOverlay", true);
    m_counter->setStyleSheet(QStringLiteral("color: white; background: rgba(0,0,0,128); border-radius: 8px; padding: 1px 8px;"));
    controller->currentPictureUrl.watch(this, [this] { refresh(); });
    controller->currentMediaImageIndex.watch(this, [this] { refresh(); });
    connect(controller, &BookReadPageController::chapterChanged, this, [this] { refresh(); });
    refresh();
}

QSize PictureBox::sizeHint() const { return {200, boxHeight()}; }

int PictureBox::boxHeight() const
{
    // The box is built before it joins the page's window, so its own window() is itself then:
    // the window's size comes from the screen adaptation, which the root keeps up to date.
    const auto &screen = core::ScreenAdaptation::instance();
    // One third of the window height: 900 gives 300. Without a known window, and while this box is
    // still its own top-level widget, the height counts as 0 and the result is 1.
    const QWidget *top = window();
    const int windowHeight = screen.hasWindow() ? int(screen.windowSize().height())
                                                : (top && top != this ? top->height() : 0);
    return std::max(1, windowHeight / 3);
}

void PictureBox::refresh()
{
    if (!m_controller)
        return;
    // Both conditions are needed: a picture exists, and the user has not closed the pictures.
    const bool shown = !m_controller->currentPictureUrl().isEmpty() && m_controller->showPictures();
    m_frame->setVisible(shown);
    // An empty address leaves the old picture in the hidden frame. The comparison avoids setting
    // the same address again when just the counter or the chapter has changed.
    if (m_image->url() != m_controller->currentPictureUrl() && !m_controller->currentPictureUrl().isEmpty())
        m_image->setUrl(m_controller->currentPictureUrl());
    m_counter->setText(m_controller->pictureCounterText());
    // The counter takes its new size before it is placed, because its position is worked out from
    // its right and lower edges.
    m_counter->adjustSize();
    // A height of 0 gives the space back to the page while no picture is shown.
    setFixedHeight(shown ? boxHeight() : 0);
    // Called directly because an unchanged height brings no resize event, although a counter going
    // from "9" to "10" digits has become wider and must move. The handler ignores its argument, so
    // null is fine.
    resizeEvent(nullptr);
}

void PictureBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Now in its window: its height can be taken from there.
    refresh();
}

void PictureBox::resizeEvent(QResizeEvent *)
{
    m_image->setGeometry(m_frame->rect());
    roundCorners(m_frame, SizeExtension::r(kMediaRadius));
    // Distances are measured from the frame's right edge: in a frame 300 wide, a button of 30 goes
    // to x = 264, leaving 6 pixels.
    m_close->move(m_frame->width() - m_close->width() - 6, 6);
    m_counter->move(m_frame->width() - m_counter->width() - 10, m_frame->height() - m_counter->height() - 10);
    // The image covers the whole frame, so both overlays are lifted above it.
    m_close->raise();
    m_counter->raise();
}

// Stacks the player, the subtitles, a tap layer and the control overlay in one frame whose aspect
// ratio follows the player. The tap layer and the overlay share tapVideo(), so a tap toggles the
// controls whether they are hidden or shown.
VideoArea::VideoArea(BookReadPageController *controller, QWidget *page) : m_controller(controller), m_page(page)
{
    auto *frame = new QWidget;
    frame->setAutoFillBackground(true);
    frame->setPalette(QPalette(Qt::white));
    auto *stack = new QStackedLayout(frame);
    // The default mode shows one page at a time; here all layers have to be visible together.
    stack->setStackingMode(QStackedLayout::StackAll);
    auto *playerView = new media::AdaptiveTxPlayerView(controller->player());

    // Subtitles.
    m_subtitleLayer = new QWidget;
    // Subtitles must not swallow taps meant for the video controls.
    m_subtitleLayer->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *subtitleColumn = new QVBoxLayout(m_subtitleLayer);
    subtitleColumn->setContentsMargins(int(SizeExtension::w(16)), int(SizeExtension::h(8)), int(SizeExtension::w(16)),
                                       int(SizeExtension::h(8)));
    m_subtitle = new QLabel;
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setWordWrap(true);
    m_subtitle->setStyleSheet(QStringLiteral("color: white; background: rgba(0,0,0,128); padding: 2px 6px;"));
    auto *shadow = new QGraphicsDropShadowEffect(m_subtitle);
    shadow->setBlurRadius(SizeExtension::r(4));
    m_subtitle->setGraphicsEffect(shadow);
    subtitleColumn->addWidget(m_subtitle);

    // Tap layer and the control overlay.
    auto *tapLayer = new ui::TapArea([this] { tapVideo(); });
    m_overlay = new ui::TapArea([this] { tapVideo(); });
    m_overlay->setAutoFillBackground(true);
    m_overlay->setPalette(QPalette(QColor(0, 0, 0, 0x99)));
    auto *overlayColumn = new QVBoxLayout(m_overlay);
    overlayColumn->addStretch();
    auto *centre = new QStackedLayout;
    const QSizeF centreSize(SizeExtension::r(50), SizeExtension::r(50));
    // The icons are named after the action they perform: pauseIcon is the one shown while the
    // video plays.
    auto *pauseIcon = new core::AssetIconButton(QStringLiteral("assets/svg/book/videoPlaying.svg"), centreSize);
    auto *playIcon = new core::AssetIconButton(QStringLiteral("assets/svg/book/videoStop.svg"), centreSize);
    centre->addWidget(pauseIcon);
    centre->addWidget(playIcon);
    auto *centreHolder = new QWidget;
    centreHolder->setLayout(centre);
    centreHolder->setFixedSize(centreSize.toSize());
    overlayColumn->addWidget(centreHolder, 0, Qt::AlignCenter);
    overlayColumn->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(int(SizeExtension::w(10)), 0, int(SizeExtension::w(10)), int(SizeExtension::h(10)));
    auto *position = ui::label(QStringLiteral("00:00"), 12, Qt::white);
    auto *duration = ui::label(QStringLiteral("00:00"), 12, Qt::white);
    auto *seek = new media::VideoSeekBar;
    bottom->addWidget(position);
    bottom->addWidget(seek, 1);
    bottom->addWidget(duration);
    overlayColumn->addLayout(bottom);

    // The login check needs the page as its parent, and the page is guarded because these
    // callbacks are stored. A page that is gone counts as not logged in.
    QPointer<QWidget> pageGuard = page;
    const auto loggedIn = [pageGuard](bool dialog) {
        return pageGuard && core::PlatformDialog::checkLogin(pageGuard, dialog);
    };
    connect(pauseIcon, &core::AssetIconButton::clicked, this, [this, loggedIn] {
        if (m_controller && loggedIn(true))
            m_controller->pausePressed();
    });
    connect(playIcon, &core::AssetIconButton::clicked, this, [this, loggedIn] {
        if (!m_controller || !loggedIn(true))
            return;
        // Play goes straight to the player, while pause goes through the controller. The timer is
        // restarted so that visible controls do not vanish right after the tap.
        m_controller->player()->play();
        if (m_controller->videoControlsVisible())
            m_controller->resetVideoControlTimer();
    });
    // One flag shared by the seek callbacks, held by shared pointer because they outlive this
    // constructor. It limits the login dialog to once per drag: with 40 moves while logged out,
    // the first one offers it and the other 39 return early. The start and end of a drag check
    // quietly, and without a login they do not reach the controller.
    auto dragOffered = std::make_shared<bool>(false);
    seek->setCallbacks(
        [this, loggedIn, dragOffered](milliseconds) {
            *dragOffered = false;
            if (m_controller && loggedIn(false))
                m_controller->seekDragStarted();
        },
        [loggedIn, dragOffered](milliseconds) {
            if (*dragOffered || loggedIn(false))
                return;
            *dragOffered = true;
            loggedIn(true);
        },
        [this, loggedIn](milliseconds end) {
            if (m_controller && loggedIn(false))
                m_controller->seekDragEnded(end.count());
        });

    // The layers lie over the picture on purpose, and the picture shows through them.
    for (QWidget *layer : {static_cast<QWidget *>(m_subtitleLayer), static_cast<QWidget *>(tapLayer), m_overlay}) {
        layer->setProperty("layoutOverlay", true);
        layer->setProperty("layoutSeeThrough", true);
    }
    stack->addWidget(playerView);
    stack->addWidget(m_subtitleLayer);
    stack->addWidget(tapLayer);
    stack->addWidget(m_overlay);
    // The order in which pages are added does not by itself put the last one on top, so the
    // overlay is raised explicitly to receive taps on its icons and seek bar.
    m_overlay->raise();

    auto *box = new media::AdaptiveVideoAspectRatio(frame, controller->player());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);

    if (auto *player = controller->player()) {
        QPointer<media::TxVodPlayerGetController> guard = player;
        // Reads position and duration together whichever of the two has changed, so the bar and
        // both labels show one matching pair.
        const auto follow = [guard, seek, position, duration] {
            if (!guard)
                return;
            seek->setPositionData({guard->position(), guard->duration()});
            position->setText(formatDuration(guard->position().count()));
            duration->setText(formatDuration(guard->duration().count()));
        };
        player->positionStream().listen(seek, [follow](milliseconds) { follow(); });
        player->videoDurationStream().listen(seek, [follow](milliseconds) { follow(); });
        // Every state other than playing, buffering included, shows the play icon.
        player->stateStream().listen(centreHolder, [centre, pauseIcon, playIcon](media::MediaPlayerState state) {
            centre->setCurrentWidget(state == media::MediaPlayerState::playing ? static_cast<QWidget *>(pauseIcon)
                                                                                : playIcon);
        });
    }
    // The subtitle depends on the playback position and on the reader's settings, so either change
    // leads to the same refresh.
    connect(controller, &BookReadPageController::positionChanged, this, [this] { refreshSubtitles(); });
    controller->videoControlsVisible.watch(this, [this] { refreshControls(); });
    if (auto *settings = BookReadSettingController::to())
        settings->readSetting.watch(this, [this] { refreshSubtitles(); });
    refreshSubtitles();
    refreshControls();
}

void VideoArea::tapVideo()
{
    if (m_controller)
        m_controller->toggleVideoControls();
}

// Qt reports a widget as visible only if its parents are too, so this is also false while the page
// itself is hidden.
bool VideoArea::controlsShown() const { return m_overlay->isVisible(); }

QString VideoArea::subtitleText() const { return m_subtitle->isVisible() ? m_subtitle->text() : QString(); }

void VideoArea::refreshControls()
{
    if (m_controller)
        m_overlay->setVisible(m_controller->videoControlsVisible());
}

void VideoArea::refreshSubtitles()
{
    if (!m_controller)
        return;
    // Without a settings controller the text is still shown, using the values of a fresh setting.
    const BookReadSetting s = BookReadSettingController::to() ? BookReadSettingController::to()->readSetting()
                                                              : BookReadSetting::fresh();
    const QString english = m_controller->subtitleEnglish();
    const QString chinese = m_controller->subtitleChinese();
    QStringList lines;
    if (!english.isEmpty())
        lines.append(english);
    if (!chinese.isEmpty())
        lines.append(chinese);
    // English comes first and Chinese below it; if one is empty, the other stands alone without a
    // blank line.
    m_subtitle->setText(lines.join(QLatin1Char('\n')));
    // Hidden when there is no text, as the padded dark background would otherwise remain as a
    // small box.
    m_subtitle->setVisible(!lines.isEmpty());
    const int level = s.fontSize.value_or(0);
    // Level 1 gives 15 and level 2 gives 19; level 0, an unset level and any other value give 11.
    const double size = level == 1 ? 15 : level == 2 ? 19 : 11;
    QFont font = core::AppTextStyles::english();
    // Pixel sizes are whole numbers and the fraction is cut off: a scaled size of 16.5 becomes 16.
    font.setPixelSize(int(SizeExtension::fs(size)));
    m_subtitle->setFont(font);
    auto *column = static_cast<QVBoxLayout *>(m_subtitleLayer->layout());
    // Position 0 is the top, 2 the bottom, and any other value the middle; an unset position
    // counts as 2.
    const int position = s.positionIndex.value_or(2);
    column->setAlignment(m_subtitle, position == 0 ? Qt::AlignTop : position == 2 ? Qt::AlignBottom : Qt::AlignVCenter);
}

// Three faces share one place: a spinner, a pause sign and a play icon. Both tappable faces call
// the same onTap, so the callback has to decide from the player's state what a tap means.
PlayButton::PlayButton(BookReadPageController *controller, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setFixedSize(int(SizeExtension::r(60)), int(SizeExtension::r(60)));
    m_stack = new QStackedLayout(this);
    m_spinner = new core::PageLoadingWidget;
    auto *pause = new ui::TapArea(onTap);
    auto *pauseLayout = new QVBoxLayout(pause);
    auto *pauseLabel = new QLabel(QStringLiteral("❚❚"));
    pauseLabel->setAlignment(Qt::AlignCenter);
    // Transparent, so that the gradient circle painted by PlayButton itself can show behind the
    // sign.
    pauseLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    pauseLabel->setFont(core::widgetFont(SizeExtension::fs(18), 700));
    pauseLayout->addWidget(pauseLabel);
    m_pause = pause;
    auto *play = new core::AssetIconButton(QStringLiteral("assets/svg/book/media/stop.svg"),
                                           QSizeF(SizeExtension::r(44), SizeExtension::r(44)));
    connect(play, &core::AssetIconButton::clicked, this, [onTap] { onTap(); });
    m_play = play;
    m_stack->addWidget(m_spinner);
    m_stack->addWidget(m_pause);
    m_stack->addWidget(m_play);
    if (auto *player = controller->player()) {
        player->stateStream().listen(this, [this](media::MediaPlayerState) { refresh(); });
        // The duration is watched as well as the state, because the spinner depends on both and
        // the duration can become known without a change of state.
        player->videoDurationStream().listen(this, [this](milliseconds) { refresh(); });
    }
    refresh();
}

void PlayButton::refresh()
{
    auto *player = m_controller ? m_controller->player() : nullptr;
    // A missing controller or player counts as paused, which leads to the play face.
    const auto state = player ? player->state() : media::MediaPlayerState::paused;
    // The spinner is for the first load, when no duration is known. Buffering in the middle of a
    // chapter of 65000 ms shows the play icon instead.
    if (state == media::MediaPlayerState::buffering && player->duration().count() == 0)
        m_stack->setCurrentWidget(m_spinner);
    else if (state == media::MediaPlayerState::playing)
        m_stack->setCurrentWidget(m_pause);
    else
        m_stack->setCurrentWidget(m_play);
    // The circle is painted by this widget and not by the stack, so changing the face must also
    // request a repaint here.
    update();
}

void PlayButton::paintEvent(QPaintEvent *)
{
    if (m_stack->currentWidget() != m_pause)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QLinearGradient gradient(rect().topLeft(), rect().topRight());
    gradient.setColorAt(0, ui::kGradientStart);
    gradient.setColorAt(1, ui::kGradientEnd);
    p.setBrush(gradient);
    // The circle is smaller than the button and centred in it: with a scale of 1, 44 in 60 leaves
    // 8 on each side.
    const double d = SizeExtension::r(44);
    p.drawEllipse(QRectF((width() - d) / 2, (height() - d) / 2, d, d));
}

} // namespace reader
