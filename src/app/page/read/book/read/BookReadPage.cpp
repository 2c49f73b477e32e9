/*
 * Drives the book reading page: a stack switches between a loading skeleton, an error view and the
 * content as the controller's load state changes. The content is built in one go from the
 * controller's current values and is thrown away and rebuilt when orientation, screen scale or the
 * kind of media changes; the sentence list is carried over where it still fits. Taps pass a login
 * check before they reach the controller, and results come back through its signals and watched
 * values. The settings menus hold fixed values, so they are replaced after a change rather than
 * updated.
 */
#include "BookReadPage.h"

#include "BookReadMedia.h"
#include "CatalogueDrawerWidget.h"
#include "common/audio/TxVodPlayerGetController.h"
#include "common/navigation/RouteUtils.h"
#include "core/base/ControllerRegistry.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ElidedLabel.h"
#include "core/widgets/PageStateViews.h"
#include "page/read/book/BookReadSettingController.h"
#include "page/read/book/enums/PracticeFunction.h"
#include "page/read/book/enums/ReadingEnums.h"
#include "page/read/book/follow_read/FollowAndReadPage.h"
#include "page/read/book/follow_read/FollowReadPage.h"
#include "page/read/book/widget/BookSheet.h"
#include "page/read/book/widget/BookUi.h"
#include "widget/AssetIconView.h"
#include "widget/CustomNetworkImage.h"
#include "widget/NetworkImageLoader.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/media/LyricView.h"
#include "widget/media/SeekBar.h"
#include "widget/popup/PopupMenu.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace reader {

using core::SizeExtension;
using media::PlayMode;
using std::chrono::milliseconds;

namespace {

const QString kMedia = QStringLiteral("assets/svg/book/media/");
const QString kRead = QStringLiteral("assets/svg/book/read/");

// Turns a speed into the number used in icon file names: 1.5 gives 15, hence "15Speed.svg".
// Rounding matters, because a product that lands just below 15 would be cut to 14 by a plain cast
// and name another file.
int speedIconNumber(double speed) { return int(std::lround(speed * 10)); }

// Label for a cover index. Index 0 and anything outside 1 to 3 fall to the default, which stands
// for no cover.
QString coverLabel(int cover)
{
    switch (cover) {
    case 1: return QStringLiteral("遮中文");
    case 2: return QStringLiteral("遮英文");
    case 3: return QStringLiteral("盲听    ");
    default: return QStringLiteral("无遮盖");
    }
}

// Falls back to a fresh setting when no settings controller is registered, so callers never have
// to test for null.
BookReadSetting readSettings()
{
    auto *s = BookReadSettingController::to();
    return s ? s->readSetting() : BookReadSetting::fresh();
}

// The white bottom panel with rounded top corners.
class BottomPanel : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The rectangle reaches one radius below the widget, where painting is clipped, so the
        // lower rounded corners are never seen. With a radius of 20 and a panel 200 high, the
        // shape is 220 high and its bottom curves lie between 200 and 220.
        const double r = SizeExtension::r(20);
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
    }
};

// An icon in a round grey badge, above a small label: the trigger of a settings menu.
QWidget *menuTrigger(const QString &icon, const QString &text, bool badge, bool highlighted, double iconSize = 20)
{
    auto *w = new QWidget;
    auto *column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *view = new core::AssetIconView(icon, QSizeF(SizeExtension::r(iconSize), SizeExtension::r(iconSize)));
    if (highlighted)
        view->setTint(ui::kAccent);
    if (badge) {
        auto *circle = new QWidget;
        // The radius of 15 in the style sheet is half this size, which makes the badge a circle;
        // change the two together.
        circle->setFixedSize(30, 30);
        circle->setStyleSheet(QStringLiteral("background: #EEEEEE; border-radius: 15px;"));
        auto *centre = new QVBoxLayout(circle);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(view, 0, Qt::AlignCenter);
        column->addWidget(circle, 0, Qt::AlignHCenter);
    } else {
        column->addWidget(view, 0, Qt::AlignHCenter);
    }
    auto *caption = ui::label(text, 9, highlighted ? ui::kAccent : ui::kGrey999);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    return w;
}

// One item of a settings menu: icon (optional) and label, chosen ones in the accent colour.
QWidget *menuItem(const QString &icon, const QString &text, bool chosen, std::function<void()> onTap,
                  double iconSize = 18)
{
    auto *item = new ui::TapArea(std::move(onTap));
    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(6, 4, 6, 4);
    column->setSpacing(2);
    if (!icon.isEmpty())
        column->addWidget(new core::AssetIconView(icon, QSizeF(SizeExtension::r(iconSize), SizeExtension::r(iconSize))),
                          0, Qt::AlignHCenter);
    if (!text.isEmpty()) {
        auto *caption = ui::label(text, 12.5, chosen ? ui::kAccent : ui::kGrey666, 700);
        caption->setAlignment(Qt::AlignCenter);
        column->addWidget(caption);
    }
    return item;
}

} // namespace

// The tag contains the page's own address in hex, so two pages open at the same time register
// separate controllers. The destructor removes the controller under the same tag.
BookReadPage::BookReadPage(BookReadPageController::Params params, QWidget *parent)
    : QWidget(parent), m_tag(QStringLiteral("BookReadPage_") + QString::number(quintptr(this), 16))
{
    auto *controller = new BookReadPageController(std::move(params));
    controller->setImagePreloader([](const QString &url) { core::NetworkImageLoader::shared().prefetch(url); });
    m_controller = core::ControllerRegistry::instance().put(controller, m_tag);

    m_stack = new QStackedLayout(this);
    auto *loading = new QWidget;
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->setContentsMargins(int(SizeExtension::w(16)), 0, int(SizeExtension::w(16)), 0);
    loadingLayout->addWidget(new core::LoadingArticleSkeletonizer);
    m_loading = loading;
    m_stack->addWidget(m_loading);

    connect(m_controller, &core::BaseController::loadStateChanged, this, [this] { showLoadState(); });
    connect(m_controller, &BookReadPageController::chapterChanged, this, [this] { refreshChapter(); });
    connect(m_controller, &BookReadPageController::lyricResetRequested, this, [this] {
        if (m_lyric)
            m_lyric->reset();
    });
    // Sizes are scaled once, while the widgets are built, so a change of screen metrics needs a
    // full rebuild. Before the first load there is nothing to redo.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this] {
        if (m_content)
            rebuildContent();
    });
    if (auto *settings = BookReadSettingController::to())
        settings->readSetting.watch(this, [this] {
            const BookReadSetting s = readSettings();
            if (m_lyric)
                m_lyric->setReadSetting(s.fontSize.value_or(0), s.autoPage == true);
            refreshExpandButton();
        });
    // In the landscape layout the media column comes and goes with the picture: a chapter
    // whose first picture belongs to a later sentence gains it when playback gets there.
    m_controller->currentPictureUrl.watch(this, [this] {
        // The column is missing in one case: pictures are switched on but there is no current
        // picture. With pictures switched off it stays, whether or not there is a URL. The same
        // test is used in refreshChapter and rebuildContent and must stay equal in the three
        // places, or the page would rebuild needlessly or miss a change.
        const bool mediaColumn = !m_controller->currentPictureUrl().isEmpty() || !m_controller->showPictures();
        if (m_content && m_lastLandscape && !m_lastVideo && mediaColumn != m_lastMediaColumn)
            rebuildContent();
    });
    m_controller->coverIndex.watch(this, [this] {
        if (m_lyric)
            m_lyric->setCoverType(m_controller->coverIndex());
        refreshExpandButton();
    });
    // There may be no player. Play mode and speed are shown on the menu triggers, so a change of
    // either has to refresh them.
    if (auto *player = m_controller->player()) {
        player->playMode.watch(this, [this] { refreshExpandButton(); });
        player->speedStream().listen(this, [this](double) { refreshExpandButton(); });
    }
    // The signal connected above reports later changes only, so the state that already holds is
    // shown here.
    showLoadState();
}

BookReadPage::~BookReadPage() { core::ControllerRegistry::instance().remove<BookReadPageController>(m_tag); }

bool BookReadPage::loggedIn(bool withDialog) { return core::PlatformDialog::checkLogin(this, withDialog); }

// Picks the stack page for the controller's load state. An empty state keeps the skeleton on
// screen, the same as loading.
void BookReadPage::showLoadState()
{
    if (!m_controller)
        return;
    switch (m_controller->loadState()) {
    case core::LoadState::loading:
    case core::LoadState::empty:
        m_stack->setCurrentWidget(m_loading);
        break;
    case core::LoadState::error: {
        // The message is fixed when the view is created, so each error gets a new view. The old
        // one may be the view whose retry handler is still running, hence the deferred deletion.
        if (m_error)
            m_error->deleteLater();
        QPointer<BookReadPageController> controller = m_controller;
        m_error = new core::ErrorStateView(m_controller->errorMessage(), [controller] {
            if (controller)
                controller->safeLoadData();
        });
        m_stack->addWidget(m_error);
        m_stack->setCurrentWidget(m_error);
        break;
    }
    case core::LoadState::success:
        // The content is built on the first success and kept on later ones; after that,
        // refreshChapter brings it up to date.
        if (!m_content)
            rebuildContent();
        m_stack->setCurrentWidget(m_content);
        break;
    }
}

// Brings a new chapter into the existing content with as little rebuilding as it can: title and
// sentences are swapped in place, and a rebuild follows only if the layout no longer fits.
void BookReadPage::refreshChapter()
{
    // Nothing to update before the first build, which reads the chapter from the controller
    // itself.
    if (!m_content)
        return;
    if (m_title)
        m_title->setFullText(m_controller->chapterTitle());
    if (m_lyric) {
        // A sentence list is made for one media type and cannot be switched. The rebuild reaches
        // buildTextColumn, which sees the same mismatch and creates a new list; it also covers the
        // layout check below, so this returns.
        if (m_lyricMediaType != m_controller->chapterMediaType()) {
            rebuildContent();
            return;
        }
        m_lyric->setSentenceList(m_controller->sentences());
    }
    const bool landscape = SizeExtension::isLandscapeWindow();
    const bool mediaColumn = !m_controller->currentPictureUrl().isEmpty() || !m_controller->showPictures();
    // In portrait the picture box is added to the layout in any case, so a change of the media
    // column matters in landscape only.
    if (landscape != m_lastLandscape || m_controller->isVideoChapter() != m_lastVideo ||
        (landscape && mediaColumn != m_lastMediaColumn))
        rebuildContent();
}

// Answers from the values stored by the last rebuild, so it describes the layout as built rather
// than the controller's present state.
bool BookReadPage::hasMediaColumn() const { return m_lastVideo || m_lastMediaColumn; }

// Stricter than the test for the media column: with pictures switched off the column still exists,
// but this returns false.
bool BookReadPage::showsPictureBox() const
{
    return !m_controller->isVideoChapter() && !m_controller->currentPictureUrl().isEmpty() &&
           m_controller->showPictures();
}

QString BookReadPage::pictureCounterText() const { return m_counter ? m_counter->text() : QString(); }

QString BookReadPage::titleText() const { return m_title ? m_title->fullText() : QString(); }

// Replaces the content widget with one built from current values. The three m_last values are
// stored first because the layout below depends on them, and later calls compare against them to
// decide whether another rebuild is due.
void BookReadPage::rebuildContent()
{
    const int index = m_content ? m_stack->indexOf(m_content) : -1;
    QWidget *old = m_content;
    // The sentence list survives (its scroll position and highlight).
    if (m_lyric)
        m_lyric->setParent(nullptr);
    m_content = new QWidget;
    const bool landscape = SizeExtension::isLandscapeWindow();
    m_lastLandscape = landscape;
    m_lastVideo = m_controller->isVideoChapter();
    m_lastMediaColumn = !m_controller->currentPictureUrl().isEmpty() || !m_controller->showPictures();
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget *media = m_lastVideo ? buildVideoArea() : buildPictureBox();
    if (landscape) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, int(SizeExtension::h(16)), 0, 0);
        row->setSpacing(0);
        if (m_lastVideo || m_lastMediaColumn) {
            auto *mediaColumn = new QWidget;
            auto *mediaLayout = new QVBoxLayout(mediaColumn);
            mediaLayout->setContentsMargins(m_lastVideo ? int(SizeExtension::w(20)) : 0, 0, 0, 0);
            mediaLayout->addWidget(media);
            // The stretch takes the spare height, which keeps the media at the top of its half.
            mediaLayout->addStretch();
            row->addWidget(mediaColumn, 1);
        } else {
            // The box was built before the layout was chosen. Here no layout takes it, so it has
            // to be released explicitly.
            media->deleteLater();
        }
        row->addWidget(buildTextColumn(), 1);
        column->addLayout(row, 1);
    } else {
        column->addWidget(media);
        column->addWidget(buildTextColumn(), 1);
    }
    column->addWidget(buildBottomPanel());
    m_stack->addWidget(m_content);
    // On the first build showLoadState selects the page itself. On a replacement the switch is
    // made here, before the old content goes. Its deletion is deferred because this may be running
    // inside a handler of one of its own buttons, such as the one for the next chapter.
    if (old) {
        m_stack->setCurrentWidget(m_content);
        old->deleteLater();
    }
    Q_UNUSED(index)
}

QWidget *BookReadPage::buildTextColumn()
{
    auto *w = new QWidget;
    auto *column = new QVBoxLayout(w);
    const int side = int(SizeExtension::w(18));
    column->setContentsMargins(side, 0, side, 0);
    column->setSpacing(int(SizeExtension::h(10)));
    auto *titleRow = new QHBoxLayout;
    // At most three lines, the third cut with "…"; the label's height follows the lines the
    // font really draws (a Chinese line is taller than a Latin one).
    m_title = new core::ElidedLabel(m_controller->chapterTitle(),
                                    core::widgetFont(SizeExtension::fs(18), 500), ui::kTitle);
    m_title->setMaximumLines(3);
    titleRow->addWidget(m_title, 1);
    auto *menu = new core::AssetIconButton(QStringLiteral("assets/svg/book/menu.svg"),
                                           QSizeF(SizeExtension::r(23), SizeExtension::r(23)));
    menu->setObjectName(QStringLiteral("drawerMenu"));
    connect(menu, &core::AssetIconButton::clicked, this, [this] { openDrawer(); });
    titleRow->addWidget(menu, 0, Qt::AlignTop);
    column->addLayout(titleRow);
    const int mediaType = m_controller->chapterMediaType();
    // After a rotation the detached list is reused, with its state intact. It is created anew only
    // when none exists or its media type differs; deleting null is harmless on the first pass.
    if (!m_lyric || m_lyricMediaType != mediaType) {
        delete m_lyric;
        QPointer<BookReadPage> self = this;
        m_lyric = new media::LyricView(m_controller->sentences(), m_controller->coverIndex(), mediaType,
                                       [self](milliseconds start) {
                                           if (self && self->loggedIn() && self->m_controller)
                                               self->m_controller->onSentenceTap(start.count());
                                       },
                                       m_controller->player());
        m_lyricMediaType = mediaType;
        // A new list knows nothing of the stored reading settings. The watcher in the constructor
        // reports later changes only, so the current ones are applied here.
        const BookReadSetting s = readSettings();
        m_lyric->setReadSetting(s.fontSize.value_or(0), s.autoPage == true);
    }
    column->addWidget(m_lyric, 1);
    return w;
}

QWidget *BookReadPage::buildPictureBox()
{
    auto *box = new PictureBox(m_controller, this);
    m_counter = box->counter();
    return box;
}

QWidget *BookReadPage::buildVideoArea() { return new VideoArea(m_controller, this); }

QWidget *BookReadPage::buildBottomPanel()
{
    auto *panel = new BottomPanel;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, int(SizeExtension::h(18)), 0, int(SizeExtension::h(10)));
    column->setSpacing(0);
    m_expandRow = buildExpandRow();
    // The open or closed state lives in the controller, so the row comes back as it was after a
    // rebuild.
    m_expandRow->setVisible(m_controller->expandRowVisible());
    column->addWidget(m_expandRow);

    // Seek row.
    auto *seekRow = new QHBoxLayout;
    seekRow->setContentsMargins(int(SizeExtension::w(20)), 0, int(SizeExtension::w(20)), 0);
    auto *positionText = ui::label(QStringLiteral("00:00"), 10, ui::kTimeGrey);
    auto *durationText = ui::label(QStringLiteral("00:00"), 10, ui::kTimeGrey);
    auto *seekBar = new media::SeekBar;
    seekBar->setFixedHeight(int(SizeExtension::h(20)));
    // Start and move ignore their position; only the end of the drag passes one on, in
    // milliseconds.
    seekBar->setCallbacks([this](milliseconds) { onSeekStart(); }, [this](milliseconds) { onSeekChanged(); },
                          [this](milliseconds end) { onSeekEnd(end.count()); });
    seekRow->addWidget(positionText);
    seekRow->addWidget(seekBar, 1);
    seekRow->addWidget(durationText);
    column->addLayout(seekRow);
    if (auto *player = m_controller->player()) {
        QPointer<media::TxVodPlayerGetController> guard = player;
        // The bar and both labels are captured as raw pointers. They share this panel, so the
        // updates are bound to the seek bar rather than the page, which outlives the panel when
        // the content is rebuilt.
        const auto follow = [guard, positionText, durationText, seekBar] {
            if (!guard)
                return;
            seekBar->setDuration(guard->duration());
            seekBar->setBufferedPosition(guard->duration());
            seekBar->setPosition(guard->position());
            positionText->setText(formatDuration(guard->position().count()));
            durationText->setText(formatDuration(guard->duration().count()));
        };
        player->positionStream().listen(seekBar, [follow](milliseconds) { follow(); });
        player->videoDurationStream().listen(seekBar, [follow](milliseconds) { follow(); });
    }

    // Player row.
    auto *playerRow = new QHBoxLayout;
    playerRow->setContentsMargins(int(SizeExtension::w(20)), int(SizeExtension::h(6)), int(SizeExtension::w(20)), 0);
    auto *expand = new ui::TapArea([this] { tapExpand(); });
    auto *expandLayout = new QVBoxLayout(expand);
    expandLayout->setContentsMargins(0, 0, 0, 0);
    auto *expandIcon = new core::AssetIconView(kMedia + QStringLiteral("expandIcon.svg"),
                                               QSizeF(SizeExtension::r(20), SizeExtension::r(20)));
    expandLayout->addWidget(expandIcon);
    m_expandButton = expandIcon;
    // Must come after m_expandButton is set, since it tints that icon to match the current
    // settings.
    refreshExpandButton();
    const auto iconButton = [](const QString &asset, double size, std::function<void()> onTap) {
        auto *button = new core::AssetIconButton(asset, QSizeF(SizeExtension::r(size), SizeExtension::r(size)));
        QObject::connect(button, &core::AssetIconButton::clicked, button, std::move(onTap));
        return button;
    };
    playerRow->addWidget(expand);
    playerRow->addStretch();
    playerRow->addWidget(iconButton(kMedia + QStringLiteral("previousIcon.svg"), 20, [this] { tapPrevious(); }));
    playerRow->addStretch();
    playerRow->addWidget(new PlayButton(m_controller, [this] { tapPlay(); }));
    playerRow->addStretch();
    playerRow->addWidget(iconButton(kMedia + QStringLiteral("nextIcon.svg"), 20, [this] { tapNext(); }));
    playerRow->addStretch();
    playerRow->addWidget(iconButton(kMedia + QStringLiteral("recordingIcon.svg"), 20, [this] { tapFollowRead(); }));
    column->addLayout(playerRow);
    return panel;
}

// Fills the row with five menus spread by stretches. The position in m_menus is the index
// menuButton takes, and refreshExpandButton and openMenu depend on that match, so a new menu needs
// both a higher count here and a case there.
QWidget *BookReadPage::buildExpandRow()
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(int(SizeExtension::w(20)), 0, int(SizeExtension::w(20)), int(SizeExtension::h(14)));
    m_menus.clear();
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            row->addStretch();
        QWidget *menu = menuButton(i);
        m_menus.append(menu);
        row->addWidget(menu);
    }
    return w;
}

// Builds one settings menu from the values in force now. Trigger and items do not follow later
// changes, so refreshExpandButton calls this again to get a replacement. Without a player it
// assumes speed 1.0 and the single cycle mode, the two values that leave their triggers without
// highlight.
QWidget *BookReadPage::menuButton(int index)
{
    auto *player = m_controller->player();
    const double speed = player ? player->speed() : 1.0;
    const PlayMode mode = player ? player->playMode() : PlayMode::SingleCycle;
    const int cover = m_controller->coverIndex();
    const int fontSize = readSettings().fontSize.value_or(0);
    QWidget *trigger = nullptr;
    QList<QWidget *> items;
    QPointer<BookReadPage> self = this;
    // Every choice needs a login; the menu closes after it.
    const auto choose = [self](std::function<void(BookReadPage *)> action) {
        // The order counts: without login nothing is applied, and the menu is told to close before
        // the action runs, because the action can change a setting and so start a refresh that has
        // to wait for the open menu.
        return [self, action] {
            if (!self || !self->loggedIn())
                return;
            interaction::PopupMenu::pop(self);
            action(self);
        };
    };
    switch (index) {
    case 0:
        // Speeds are compared with a tolerance since they are floating point. At 1.5 the trigger
        // shows "15Speed.svg" and is highlighted, as 0.5 exceeds 1e-9; in the list that speed gets
        // "15SelectSpeed.svg" and the others keep the plain name.
        trigger = menuTrigger(kMedia + QString::number(speedIconNumber(speed)) + QStringLiteral("Speed.svg"),
                              QStringLiteral("倍速"), true, std::abs(speed - 1.0) > 1e-9);
        for (double s : BookReadPageController::kSpeeds) {
            const bool current = std::abs(s - speed) < 1e-9;
            items.append(menuItem(kMedia + QString::number(speedIconNumber(s)) + (current ? QStringLiteral("Select") : QString()) +
                                      QStringLiteral("Speed.svg"),
                                  {}, current, choose([s](BookReadPage *page) { page->m_controller->chooseSpeed(s); }), 30));
        }
        break;
    case 1:
        // The trigger uses the unselected icon even for an active cover and relies on the accent
        // tint. Cover 2 gives "unselectCover2.svg", tinted because it is not 0.
        trigger = menuTrigger(kRead + QStringLiteral("unselectCover%1.svg").arg(cover), coverLabel(cover), true, cover != 0);
        for (int c = 0; c < 4; ++c)
            items.append(menuItem(kRead + (c == cover ? QStringLiteral("selectCover") : QStringLiteral("unselectCover")) +
                                      QString::number(c) + QStringLiteral(".svg"),
                                  coverLabel(c), c == cover, choose([c](BookReadPage *page) { page->m_controller->chooseCover(c); })));
        break;
    case 2:
        trigger = menuTrigger(kRead + QStringLiteral("unselect") + media::playModeKey(mode) + QStringLiteral(".svg"),
                              media::playModeLabel(mode), true, mode != PlayMode::SingleCycle);
        for (const auto &info : media::kPlayModes)
            items.append(menuItem(kRead + (info.mode == mode ? QStringLiteral("select") : QStringLiteral("unselect")) +
                                      QLatin1String(info.key) + QStringLiteral(".svg"),
                                  QString::fromUtf8(info.label), info.mode == mode,
                                  choose([m = info.mode](BookReadPage *page) { page->m_controller->choosePlayMode(m); })));
        break;
    case 3:
        // Practice entries start something rather than set a value, so neither the trigger nor an
        // item is ever marked as chosen.
        trigger = menuTrigger(kRead + QStringLiteral("practiceIcon.svg"), QStringLiteral("练习"), false, false, 30);
        for (const auto &info : kPracticeFunctions)
            items.append(menuItem(kRead + QLatin1String(info.key) + QStringLiteral(".svg"), QString::fromUtf8(info.label),
                                  false, choose([f = info.function](BookReadPage *page) { page->practiceFunction(f); })));
        break;
    default:
        trigger = menuTrigger(QStringLiteral("assets/svg/book/textFontSizeIcon.svg"), QStringLiteral("字号"), false,
                              fontSize != 0, 30);
        for (const auto &info : kFontSizes)
            items.append(menuItem({}, QString::fromUtf8(info.label), info.value == fontSize,
                                  choose([v = info.value](BookReadPage *page) { page->m_controller->chooseFontSize(v); })));
        break;
    }
    interaction::VerticalPopupMenuOptions options;
    options.showArrow = true;
    options.showDivider = false;
    options.withFocusField = false;
    return new interaction::VerticalPopupMenu(trigger, items, options);
}

// Tints the expand icon and replaces the five menus with ones showing current values. It runs on
// changes of settings, cover, play mode and speed, and once while the bottom panel is built.
void BookReadPage::refreshExpandButton()
{
    if (auto *icon = qobject_cast<core::AssetIconView *>(m_expandButton.data()))
        icon->setTint(m_controller->settingsHighlighted() ? ui::kAccent : QColor(Qt::black));
    // The triggers show the current values.
    if (core::RouteUtils::containPopup()) {
        // The open menu's items belong to their trigger: refresh once it has closed.
        QTimer::singleShot(interaction::PopupMenu::kTransitionMs + 50, this, [this] { refreshExpandButton(); });
        return;
    }
    if (m_expandRow && !m_menus.isEmpty()) {
        // The cast holds because buildExpandRow gives the row a QHBoxLayout.
        auto *row = static_cast<QHBoxLayout *>(m_expandRow->layout());
        for (int i = 0; i < m_menus.size(); ++i) {
            QWidget *old = m_menus[i];
            if (!old)
                continue;
            QWidget *fresh = menuButton(i);
            // Swapping in place keeps the stretches between the menus. replaceWidget hands back
            // the old layout item, which the caller owns and must delete; the old widget itself is
            // untouched by this.
            delete row->replaceWidget(old, fresh);
            // Deletion waits for the event loop, so the old menu is hidden now to keep it from
            // showing alongside its replacement.
            old->hide();
            old->deleteLater();
            m_menus[i] = fresh;
        }
    }
}

bool BookReadPage::expandHighlighted() const { return m_controller->settingsHighlighted(); }

void BookReadPage::openMenu(int index)
{
    // An index outside the list, such as -1 or 5, yields a null pointer, the cast fails and
    // nothing opens.
    if (auto *menu = qobject_cast<interaction::PopupMenu *>(m_menus.value(index).data()))
        menu->showPopup();
}

// Works without login, unlike the other buttons of the player row, because it only shows or hides
// the settings row.
void BookReadPage::tapExpand()
{
    m_controller->expandRowVisible = !m_controller->expandRowVisible();
    if (m_expandRow)
        m_expandRow->setVisible(m_controller->expandRowVisible());
}

void BookReadPage::tapPrevious()
{
    if (loggedIn())
        m_controller->previousChapter();
}

void BookReadPage::tapNext()
{
    if (loggedIn())
        m_controller->nextChapter();
}

void BookReadPage::tapPlay()
{
    auto *player = m_controller->player();
    if (!player || !loggedIn())
        return;
    // Any state other than playing counts as a request to play, including a player that is still
    // buffering.
    if (player->state() == media::MediaPlayerState::playing)
        m_controller->pausePressed();
    else
        m_controller->playPressed();
}

void BookReadPage::tapFollowRead()
{
    if (!loggedIn())
        return;
    const auto &chapter = m_controller->chapterDetail();
    // Both values are dereferenced below, so a tap before the chapter has loaded ends here. The
    // book may still be missing, in which case the name is passed as empty.
    if (!chapter || !m_controller->currentCatalogueId())
        return;
    const auto &book = m_controller->bookDetail();
    FollowReadPage::push(this, m_controller->bookId(), book ? book->bookName : std::nullopt, *chapter,
                         *m_controller->currentCatalogueId(), m_controller->currentSentenceIndex());
}

// Hands the controller a function that opens the practice page, and the controller supplies the
// starting sentence when it calls it. The page may be gone by then, hence the guard; the resolved
// future lets a waiting caller carry on.
void BookReadPage::practiceFunction(PracticeFunction function)
{
    if (!loggedIn())
        return;
    QPointer<BookReadPage> self = this;
    m_controller->openPractice([self, function](int start) -> core::Future<void> {
        if (!self || !self->m_controller->chapterDetail())
            return core::Future<void>::resolved();
        const auto chapter = *self->m_controller->chapterDetail();
        // Functions that map to an exercise open the exercise page with the start as given. The
        // rest open the follow-and-read page, where a negative start is raised to 0, so -1 begins
        // at the first sentence.
        if (const auto exercise = practiceExercise(function))
            return ExercisePage::push(self, chapter, *exercise, start).toVoid();
        return core::RouteUtils::push(self, new FollowAndReadPage(chapter, self->m_controller->sentences(), std::max(start, 0)))
            .toVoid();
    });
}

void BookReadPage::openDrawer()
{
    if (!loggedIn())
        return;
    const auto &book = m_controller->bookDetail();
    QPointer<BookReadPage> self = this;
    // If the book details have not arrived, the drawer opens with an empty title and an empty
    // chapter list.
    auto *drawer = new CatalogueDrawerWidget(
        book ? book->bookName.value_or(QString()) : QString(),
        book && book->catalogueDtoList ? *book->catalogueDtoList : CatalogueDrawerWidget::Chapters(),
        m_controller->currentCatalogueId(), [self](int index) {
            if (!self)
                return;
            self->m_controller->playNewCatalogue(index);
            if (self->m_lyric)
                self->m_lyric->reset();
        });
    showSheet(this, drawer, SheetSide::right);
}

// Clears the flag so that a new drag can offer the login again. The check is silent here; the
// dialog is left to the first move.
void BookReadPage::onSeekStart()
{
    m_dragLoginOffered = false;
    if (loggedIn(false))
        m_controller->seekDragStarted();
}

void BookReadPage::onSeekChanged()
{
    // A logged-out drag offers the login once, not at every move.
    if (m_dragLoginOffered)
        return;
    if (!core::PlatformDialog::checkLogin(this, false)) {
        // Set before the dialog opens, so further moves of the same drag return early and cannot
        // open a second one.
        m_dragLoginOffered = true;
        loggedIn(true);
    }
}

// Without login the release is ignored and the player keeps its position. No dialog is needed, as
// the drag's moves have already offered it.
void BookReadPage::onSeekEnd(qint64 positionMs)
{
    if (loggedIn(false))
        m_controller->seekDragEnded(positionMs);
}

} // namespace reader
