/*
 * Shows the user tab: a header, a card of menu rows, a logout row, the version and an update hint
 * in a scrolling column, with a draggable picture button floating over it. The constructor builds
 * the fixed frame and watches the shared user data; most changes there remake the column's
 * contents through rebuild, while a new menu list refills only the rows. The header leaves room
 * for the floating button, so its right margin is set again after each button change. Menu, logout
 * and update taps go to the controller, looked up at the time of the tap.
 */
#include "page/user/UserPage.h"

#include "common/controller/UserInfoController.h"
#include "common/route/RoutePages.h"
#include "common/service/OtherHttp.h"
#include "core/base/RefreshController.h"
#include "core/device/DeviceUtil.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"
#include "core/widgets/ClearScrollBackground.h"
#include "page/tab_page/DraggableFloatingActionButton.h"
#include "page/user/HomeMySupplement.h"
#include "page/user/UserPageController.h"
#include "page/user/profile/ProfilePhoto.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/CustomNetworkImage.h"
#include "widget/WidgetColors.h"
#include "core/widgets/ElidedLabel.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/TapArea.h"
#include "widget/user_name_dialog_widget/UserNameDialogWidget.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace usercenter {

namespace {

using core::SizeExtension;
using net::user_menu::UserMenu;

constexpr double kToolbarHeight = 56;
constexpr double kAvatarSize = 60;
constexpr double kMenuIconSize = 22;
constexpr double kCardRadius = 12;
constexpr double kHorizontalMargin = 16;
constexpr double kVersionGap = 24;
const QColor kSeparatorColor(0xE9, 0xEC, 0xF2);
const QColor kLogoutColor(0x1B, 0x88, 0xEE);
const QString kUserBackground = QStringLiteral("#F5F7FB");
const QString kDefaultAvatar = QStringLiteral("assets/images/icon/user_1.png");
const QString kLoginArrow = QStringLiteral("assets/images/icon/user_2.png");
const QString kEditIcon = QStringLiteral("assets/images/icon/user_5.png");
const QString kRowArrow = QStringLiteral("assets/svg/user/leftIcon.svg");
const QString kLogoutIcon = QStringLiteral("assets/svg/user/more/more_5.svg");
const QString kLogoutText = QStringLiteral("退出登录");
const QString kGifMarker = QStringLiteral(".gif");

// The floating button's size and first place, in design units: {landscape, portrait}.
constexpr QSizeF kFloatingSizeLandscape(70, 100);
constexpr QSizeF kFloatingSizePortrait(60, 40);
// The distance from the page's right edge to the button's left edge, not the gap beside the
// button.
constexpr double kFloatingRightLandscape = 120;
constexpr double kFloatingRightPortrait = 80;
constexpr double kFloatingTopLandscape = 40;
constexpr double kFloatingTopPortrait = 60;

// Can be null, which the page treats as a logged-out learner without a menu.
core::UserInfoController *userInfo()
{
    return core::UserInfoController::to();
}

// The font size is computed here once, so a label does not follow a later size change; the page
// makes new labels in rebuild instead.
QLabel *textLabel(const QString &text, double pixelSize, const QString &color, int weight = QFont::Normal,
                  QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setFont(core::widgetFont(SizeExtension::fs(pixelSize), weight));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    return label;
}

// The white card behind the menu and the logout row, with only the corners asked for rounded.
class CardSection : public QWidget {
    Q_OBJECT
public:
    CardSection(bool roundTop, bool roundBottom, QWidget *parent = nullptr)
        : QWidget(parent), m_roundTop(roundTop), m_roundBottom(roundBottom)
    {
    }
    // Called when the menu turns out empty or filled; update() schedules the repaint that shows
    // the change.
    void setRoundTop(bool round)
    {
        m_roundTop = round;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = SizeExtension::r(kCardRadius);
        QPainterPath path;
        path.setFillRule(Qt::WindingFill); // the square corners overlap the rounded box
        path.addRoundedRect(rect(), radius, radius);
        // A square corner is made by laying a strip as tall as the radius over the rounded end.
        // For the menu card of a logged-in learner only the bottom strip is added, and the logout
        // section continues below it.
        if (!m_roundTop)
            path.addRect(QRectF(0, 0, width(), radius));
        if (!m_roundBottom)
            path.addRect(QRectF(0, height() - radius, width(), radius));
        painter.fillPath(path.simplified(), Qt::white);
    }

private:
    bool m_roundTop;
    bool m_roundBottom;
};

// The floating button's picture: a looping animation for a ".gif" link (with a progress ring
// while it downloads), otherwise the still network picture scaled to fit.
class WxFloatingPicture : public QWidget {
public:
    WxFloatingPicture(const QString &url, const QSize &size, QWidget *parent = nullptr) : QWidget(parent)
    {
        setFixedSize(size);
        setCursor(Qt::PointingHandCursor);
        auto *box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        // The marker may stand anywhere in the link, so a query after it, as in "a.gif?v=2", still
        // selects the animation.
        if (url.contains(kGifMarker)) {
            m_animation = new QLabel(this);
            m_animation->setAlignment(Qt::AlignCenter);
            box->addWidget(m_animation);
            loadAnimation(url);
        } else {
            core::CustomNetworkImage::Options options;
            options.width = size.width();
            options.height = size.height();
            options.fit = core::BoxFit::contain;
            box->addWidget(new core::CustomNetworkImage(url, options, this));
        }
    }
    bool animated() const { return m_animation != nullptr; }
    std::function<void()> onTap;

protected:
    // Ignored events go on to the parent, so the surrounding button can follow the drag. The
    // position is kept in global coordinates, because the picture moves along with the button and
    // its local position would hardly change.
    void mousePressEvent(QMouseEvent *event) override { event->ignore(); m_pressAt = event->globalPosition(); }
    // The distance is the sum of both axes: 2 across and 1 down give 3 and count as a tap, 2 and 2
    // give 4 and count as a drag. The event is passed on in either case.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A drag of the button is not a tap.
        if ((event->globalPosition() - m_pressAt).manhattanLength() < 4 && onTap)
            onTap();
        event->ignore();
    }
    void paintEvent(QPaintEvent *) override
    {
        if (!m_animation || m_movie)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kLogoutColor, 2));
        // The ring is a third of the shorter side: 60 by 40 gives about 13. drawArc counts in
        // sixteenths of a degree, so 270 * 16 is three quarters of a circle, starting at three
        // o'clock.
        const double side = qMin(width(), height()) / 3.0;
        painter.drawArc(QRectF(rect().center().x() - side / 2, rect().center().y() - side / 2, side, side), 0,
                        270 * 16);
    }

private:
    void loadAnimation(const QString &url)
    {
        media::OtherHttp::instance().getNetworkImage(QUrl(url)).subscribe(
            this,
            [this](const QByteArray &bytes) {
                // QMovie reads its frames from the buffer while it plays, so the buffer must live
                // as long as the movie; as children of this widget both go with it.
                auto *buffer = new QBuffer(this);
                buffer->setData(bytes);
                m_movie = new QMovie(buffer, QByteArray(), this);
                m_movie->setScaledSize(size());
                m_animation->setMovie(m_movie);
                m_movie->start(); // QMovie loops as the file says; GIFs made for this loop forever
                // The new m_movie stops paintEvent from drawing the ring, and this repaint removes
                // the last one.
                update();
            },
            [](const core::Failure &) {});
    }

    QLabel *m_animation = nullptr;
    QMovie *m_movie = nullptr;
    QPointF m_pressAt;
};

} // namespace

// Makes the parts that stay for the page's life and leaves the column's contents to rebuild, which
// runs last because it needs m_column and m_columnLayout.
UserPage::UserPage(QWidget *parent) : QWidget(parent), m_refresh(new core::RefreshController(this))
{
    setObjectName(QStringLiteral("userPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#userPage { background: %1; }").arg(kUserBackground));

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(m_scroll);
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("userColumn"));
    m_column->setStyleSheet(QStringLiteral("#userColumn { background: transparent; }"));
    m_columnLayout = new QVBoxLayout(m_column);
    m_scroll->setWidget(m_column);
    m_scroll->viewport()->setAutoFillBackground(false);

    core::SmartRefreshOptions options;
    options.pullUpEnabled = false;
    options.onRefresh = [this]() { pullToRefresh(); };
    auto *refresh = new core::SmartRefreshWidget(m_refresh, m_scroll, options, this);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(refresh);

    // Watching starts only if the user data exists by now. The login state, the user and the
    // version flag each rebuild the whole column; the menu list touches only the menu card.
    if (auto *info = userInfo()) {
        info->isLogin.watch(this, [this]() { rebuild(); });
        info->user.watch(this, [this]() { rebuild(); });
        info->menuList.watch(this, [this]() { rebuildMenu(); });
        info->hasNewVersion.watch(this, [this]() { rebuild(); });
        // Only values that arrive while the page is open fill its copy.
        info->jumpWxInfo.watch(this, [this]() {
            if (const auto &value = userInfo()->jumpWxInfo(); value) {
                // An empty value is skipped, so the last prompt received stays in use.
                m_prompt = value;
                rebuildFloatingButton();
            }
        });
    }
    // Sizes are fixed into the widgets as they are built, so new screen measures need new widgets.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() { rebuild(); });
    rebuild();
}

UserPage::~UserPage() = default;

UserPageController *UserPage::controller() const
{
    return UserPageController::to();
}

void UserPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    // Set before the timer is queued, so hiding and showing the page again does not start a second
    // load.
    m_started = true;
    // After the first frame, as the tab comes into view.
    QTimer::singleShot(0, this, [this]() {
        if (auto *c = controller())
            c->loadTabData();
        rebuild();
    });
}

// The button is in no layout, so its place must be worked out again when the page's width changes.
void UserPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFloatingButton();
}

void UserPage::pullToRefresh()
{
    auto *c = controller();
    // Without a controller there is nothing to reload, so the pull ends at once as a success.
    if (!c) {
        core::showToast(kRefreshSuccessText);
        m_refresh->refreshCompleted();
        return;
    }
    // The header ends with how the reloads ended, not before they have answered.
    (void)c->refresh()
        .then(this, [this]() { m_refresh->refreshCompleted(); })
        .onFailed(this, [this](const core::Failure &) { m_refresh->refreshFailed(); });
}

// Replaces everything in the column. The menu card is filled only after it has joined the column,
// and the floating button comes last because it sets the margin of the header made here.
void UserPage::rebuild()
{
    while (QLayoutItem *item = m_columnLayout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Out of the column at once, so lookups in the column see only the new parts.
            w->hide();
            w->setParent(nullptr);
            // takeAt gives up the layout item but not its widget, so each is freed on its own.
            // deleteLater keeps the widget alive until control is back in the event loop, in case
            // this rebuild was set off by one of its own handlers.
            w->deleteLater();
        }
        delete item;
    }
    // These point into the old card; null makes rebuildMenu return early until the new card is
    // ready.
    m_menuCard = nullptr;
    m_menuLayout = nullptr;
    const bool loggedIn = userInfo() && userInfo()->isLogin();
    const int margin = qRound(SizeExtension::w(kHorizontalMargin));
    m_columnLayout->setContentsMargins(margin, qRound(SizeExtension::h(kToolbarHeight)), margin, margin);
    m_columnLayout->setSpacing(qRound(SizeExtension::h(16)));
    m_columnLayout->addWidget(buildHeader());

    auto *card = new QWidget;
    auto *cardBox = new QVBoxLayout(card);
    cardBox->setContentsMargins(0, 0, 0, 0);
    cardBox->setSpacing(0);
    // The two sections share one card shape: with a logout row below, the menu's bottom is square
    // and the row carries the round corners.
    m_menuCard = new CardSection(true, !loggedIn);
    m_menuLayout = new QVBoxLayout(m_menuCard);
    m_menuLayout->setContentsMargins(0, 0, 0, 0);
    m_menuLayout->setSpacing(0);
    cardBox->addWidget(m_menuCard);
    if (loggedIn)
        cardBox->addWidget(buildLogoutRow());
    m_columnLayout->addWidget(card);
    // rebuildMenu finds the logout section through m_column, so the card must already be in the
    // column here.
    rebuildMenu();

    m_columnLayout->addSpacing(qRound(SizeExtension::h(kVersionGap)));
    m_columnLayout->addWidget(buildVersionLine());
    m_updateHint = buildUpdateHint();
    m_columnLayout->addWidget(m_updateHint);
    m_columnLayout->addStretch(1);
    rebuildFloatingButton();
}

void UserPage::rebuildMenu()
{
    if (!m_menuLayout)
        return;
    while (QLayoutItem *item = m_menuLayout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const QList<UserMenu> menus = userInfo() ? userInfo()->menuList() : QList<UserMenu>{};
    for (int i = 0; i < menus.size(); ++i)
        m_menuLayout->addWidget(buildMenuRow(menus.at(i), i, int(menus.size())));
    m_menuCard->setVisible(!menus.isEmpty());
    // Without menu rows the logout row is the whole card.
    if (auto *logout = m_column->findChild<CardSection *>(QStringLiteral("userLogoutSection")))
        logout->setRoundTop(menus.isEmpty());
}

QWidget *UserPage::buildHeader()
{
    // The choice follows the user data, not the login flag, so buildUserHeader can rely on a user
    // being there.
    const bool hasUser = userInfo() && userInfo()->user().has_value();
    QWidget *header = hasUser ? buildUserHeader() : buildLoggedOutHeader();
    header->setObjectName(kUserHeaderName);
    m_header = header;
    leaveHeaderRoomForFloatingButton(header);
    return header;
}

void UserPage::leaveHeaderRoomForFloatingButton(QWidget *header)
{
    // The customer-service button starts over the header's right end: the header ends before
    // the button's first place, so the button never lies over the name's edit icon. Where the
    // learner drags it later is theirs to choose.
    if (!header || !header->layout())
        return;
    // Stays 0 without a button, which gives the header its full width back.
    int room = 0;
    if (m_floating) {
        const double right = SizeExtension::dw(kFloatingRightLandscape, kFloatingRightPortrait);
        // The header's right edge is already one page margin inside the page, so that margin comes
        // off and a gap is added. With values of 80, 16 and 8 the room is 72, which ends the
        // header 8 short of the button.
        room = std::max(0, qRound(right - SizeExtension::w(kHorizontalMargin) + SizeExtension::w(8)));
    }
    QMargins margins = header->layout()->contentsMargins();
    margins.setRight(room);
    header->layout()->setContentsMargins(margins);
}

QWidget *UserPage::buildLoggedOutHeader()
{
    // The handler holds a guarded pointer, which turns null when the page is destroyed, so a late
    // tap does nothing.
    QPointer<UserPage> self(this);
    auto *header = new core::TapArea([self]() {
        if (self)
            core::RoutePages::open(self, core::kLoginRouteName);
    });
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(SizeExtension::w(12)));
    const double avatar = SizeExtension::r(kAvatarSize);
    row->addWidget(new core::AssetIconView(kDefaultAvatar, QSizeF(avatar, avatar), header), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(qRound(SizeExtension::h(4)));
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(qRound(SizeExtension::w(4)));
    titleRow->addWidget(textLabel(kLoginTitleText, 20, QStringLiteral("#1D1D1F"), QFont::Bold, header));
    const double arrow = SizeExtension::r(14);
    titleRow->addWidget(new core::AssetIconView(kLoginArrow, QSizeF(arrow, arrow), header));
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    texts->addWidget(textLabel(kLoginSubtitleText, 13, QStringLiteral("#8A8F99"), QFont::Normal, header));
    row->addLayout(texts, 1);
    return header;
}

QWidget *UserPage::buildUserHeader()
{
    // value() needs a user to be present; buildHeader has checked for one. Missing fields become
    // empty text below.
    const auto user = userInfo()->user().value();
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(SizeExtension::w(12)));
    row->addWidget(new ProfilePhoto(user.avatarUrl.value_or(QString()), kAvatarSize, header), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(qRound(SizeExtension::h(4)));
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(qRound(SizeExtension::w(6)));
    // The nickname gives way to the edit icon and is cut with "…" when longer than the header
    // allows (a 15-character name does not fit the portrait layout).
    auto *name = new core::ElidedLabel(user.nickName.value_or(QString()), header);
    name->setFont(core::widgetFont(SizeExtension::fs(20), QFont::Bold));
    name->setStyleSheet(QStringLiteral("color: #1D1D1F; background: transparent;"));
    name->setObjectName(QStringLiteral("userNickName"));
    // As wide as the name while the row has room (the stretch after the icon takes the rest),
    // narrower and cut when it has not.
    name->setSizePolicy(QSizePolicy::Preferred, name->sizePolicy().verticalPolicy());
    nameRow->addWidget(name);
    const double icon = SizeExtension::r(18);
    auto *edit = new core::AssetIconButton(kEditIcon, QSizeF(icon, icon), header);
    edit->setObjectName(kEditNameIconName);
    edit->setCursor(Qt::PointingHandCursor);
    // The dialog starts from the name copied here; a changed user rebuilds the header and with it
    // this handler.
    const QString nickName = user.nickName.value_or(QString());
    QPointer<UserPage> self(this);
    connect(edit, &core::AssetIconButton::clicked, this, [self, nickName]() {
        if (self)
            UserNameDialogWidget::show(self, nickName);
    });
    nameRow->addWidget(edit);
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    texts->addWidget(textLabel(user.userPhone.value_or(QString()), 13, QStringLiteral("#8A8F99"), QFont::Normal,
                               header));
    row->addLayout(texts, 1);
    return header;
}

// The handler keeps its own copy of the menu entry, so a tap does not depend on the list still
// holding it. index and count decide the height, the bottom margin and the separator.
QWidget *UserPage::buildMenuRow(const UserMenu &menu, int index, int count)
{
    QPointer<UserPage> self(this);
    auto *row = new core::TapArea([self, menu]() {
        if (self && self->controller())
            self->controller()->onMenuTap(self, menu);
    });
    row->setObjectName(kMenuRowName);
    const bool last = index == count - 1;
    const double height = menuRowHeight(index, count);
    // Only the last row gets the extra margin. It is added to the fixed height and taken off again
    // as the layout's bottom margin, so the row's contents keep their own height. With a single
    // menu, index 0 is also the last.
    const double bottomMargin = last ? MenuRowMetrics::kLastRowBottomMargin : 0;
    row->setFixedHeight(qRound(SizeExtension::h(height + bottomMargin)));
    row->setProperty("designHeight", height);

    auto *column = new QVBoxLayout(row);
    const int side = qRound(SizeExtension::w(kHorizontalMargin));
    column->setContentsMargins(side, 0, side, qRound(SizeExtension::h(bottomMargin)));
    column->setSpacing(0);
    auto *line = new QHBoxLayout;
    line->setSpacing(qRound(SizeExtension::w(10)));
    const double icon = SizeExtension::r(kMenuIconSize);
    core::CustomNetworkImage::Options options;
    options.width = kMenuIconSize;
    options.height = kMenuIconSize;
    options.fit = core::BoxFit::contain;
    auto *picture = new core::CustomNetworkImage(menu.iconUrl.value_or(QString()), options, row);
    picture->setFixedSize(qRound(icon), qRound(icon));
    line->addWidget(picture);
    // A menu name comes from the server: a long one is cut with an ellipsis rather than
    // widening the whole page past the window.
    auto *name = new core::ElidedLabel(menu.menuName.value_or(QString()), row);
    name->setFont(core::widgetFont(SizeExtension::fs(15)));
    name->setStyleSheet(QStringLiteral("color: #1D1D1F; background: transparent;"));
    line->addWidget(name, 1);
    const double arrow = SizeExtension::r(14);
    line->addWidget(new core::AssetIconView(kRowArrow, QSizeF(arrow, arrow), row));
    column->addLayout(line, 1);
    if (menuRowHasSeparator(index)) {
        auto *separator = new QWidget(row);
        separator->setObjectName(QStringLiteral("userMenuSeparator"));
        separator->setFixedHeight(1);
        separator->setStyleSheet(QStringLiteral("background: %1;").arg(kSeparatorColor.name()));
        column->addWidget(separator);
    }
    return row;
}

// Built only for a logged-in learner. Its top starts square to join the menu card; rebuildMenu
// finds the section by the object name set below and rounds the top when there are no menu rows,
// so both names must match.
QWidget *UserPage::buildLogoutRow()
{
    auto *section = new CardSection(false, true);
    section->setObjectName(QStringLiteral("userLogoutSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *separator = new QWidget(section);
    separator->setFixedHeight(1);
    separator->setStyleSheet(QStringLiteral("background: %1;").arg(kSeparatorColor.name()));
    column->addWidget(separator);
    QPointer<UserPage> self(this);
    auto *row = new core::TapArea([self]() {
        if (self && self->controller())
            self->controller()->confirmLogout(self);
    });
    row->setObjectName(kLogoutRowName);
    row->setFixedHeight(qRound(SizeExtension::h(MenuRowMetrics::kRowHeight + 6)));
    auto *line = new QHBoxLayout(row);
    const int side = qRound(SizeExtension::w(kHorizontalMargin));
    line->setContentsMargins(side, 0, side, 0);
    line->setSpacing(qRound(SizeExtension::w(10)));
    const double icon = SizeExtension::r(kMenuIconSize);
    line->addWidget(new core::AssetIconView(kLogoutIcon, QSizeF(icon, icon), row));
    line->addWidget(textLabel(kLogoutText, 15, kLogoutColor.name(), QFont::Bold, row), 1);
    const double arrow = SizeExtension::r(14);
    line->addWidget(new core::AssetIconView(kRowArrow, QSizeF(arrow, arrow), row));
    column->addWidget(row);
    return section;
}

QWidget *UserPage::buildVersionLine()
{
    auto *label = textLabel(kVersionPrefix + core::DeviceUtil::appVersion, 12, core::widget_colors::kSlateGreyReadable.name());
    label->setObjectName(QStringLiteral("userVersion"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The hint is made in each rebuild, also without a new version, and only its visibility follows
// the flag.
QWidget *UserPage::buildUpdateHint()
{
    QPointer<UserPage> self(this);
    auto *hint = new core::TapArea([self]() {
        if (self && self->controller())
            self->controller()->openDesktopUpdateUrl();
    });
    hint->setObjectName(kUpdateHintName);
    auto *row = new QHBoxLayout(hint);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(SizeExtension::w(4)));
    row->addStretch(1);
    auto *dot = new QWidget(hint);
    // At least 4 pixels, so the dot does not vanish in a small window. The radius is half the
    // side, 3 for a dot of 6, which makes it round.
    const int dotSize = qMax(4, qRound(SizeExtension::r(6)));
    dot->setFixedSize(dotSize, dotSize);
    dot->setStyleSheet(QStringLiteral("background: #F23030; border-radius: %1px;").arg(dotSize / 2));
    row->addWidget(dot);
    row->addWidget(textLabel(kUpdateHintText, 12, QStringLiteral("#FF8A00"), QFont::Normal, hint));
    row->addStretch(1);
    hint->setVisible(userInfo() && userInfo()->hasNewVersion());
    return hint;
}

// isHidden looks at the button alone, while isVisible would also be false whenever the page is not
// on screen.
bool UserPage::floatingButtonShown() const
{
    return m_floating && !m_floating->isHidden();
}

// Makes the button anew from the stored prompt each time. It needs a prompt, a showAddWxAlert of 1
// and a logged-in learner; if one is missing, the old button goes and no other comes.
void UserPage::rebuildFloatingButton()
{
    if (m_floating)
        m_floating->deleteLater();
    // Cleared before the checks, so that the header margin and floatingButtonShown no longer count
    // the button on its way out.
    m_floating = nullptr;
    const bool loggedIn = userInfo() && userInfo()->isLogin();
    if (!m_prompt || m_prompt->showAddWxAlert != 1 || !loggedIn) {
        leaveHeaderRoomForFloatingButton(m_header);
        return;
    }
    const QSizeF design = SizeExtension::isLandscapeWindow() ? kFloatingSizeLandscape : kFloatingSizePortrait;
    const QSize size(qRound(SizeExtension::w(design.width())), qRound(SizeExtension::h(design.height())));
    auto *picture = new WxFloatingPicture(m_prompt->addWxSuspensionImgUrl.value_or(QString()), size);
    QPointer<UserPage> self(this);
    picture->onTap = [self]() {
        if (self)
            self->jumpWx();
    };
    // The empty offset is only a start: placeFloatingButton sets the real one once the size is
    // known.
    m_floating = new core::DraggableFloatingActionButton(picture, QPointF(), this);
    m_floating->setObjectName(kWxFloatingButtonName);
    m_floating->setProperty("layoutOverlay", true); // floats over the column, draggable
    m_floating->setProperty("animated", picture->animated());
    // Not in a layout: without this the button keeps a widget's default size and clips the picture.
    m_floating->adjustSize();
    placeFloatingButton();
    // A child added to a page already on screen stays hidden until shown, and raise puts it over
    // the scrolling column.
    m_floating->show();
    m_floating->raise();
    leaveHeaderRoomForFloatingButton(m_header);
}

void UserPage::placeFloatingButton()
{
    if (!m_floating)
        return;
    const double right = SizeExtension::dw(kFloatingRightLandscape, kFloatingRightPortrait);
    const double top = SizeExtension::dh(kFloatingTopLandscape, kFloatingTopPortrait);
    // The left edge is the page width less right: 400 less 80 gives 320.
    m_floating->setInitialOffset(QPointF(width() - right, top));
}

void UserPage::jumpWx()
{
    if (!m_prompt)
        return;
    // A missing link is passed as empty text, for which the dialog shows the built-in picture.
    HomeMySupplement::instance().unInstalledWx(this, m_prompt->addWxUrl.value_or(QString()));
}

} // namespace usercenter

#include "UserPage.moc"
