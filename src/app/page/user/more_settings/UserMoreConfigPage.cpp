/*
 * Shows the settings page as two white cards in a titled frame: a row that clears the cache, and a
 * list with the landscape switch above a menu supplied by the controller. The controller holds the
 * state and the widgets mirror it: its changed signal and a change of the stored user both lead to
 * refresh, which reads the values again. Taps travel the other way, through the switch,
 * confirmClearCache or onMenuTap. The builders must run before the first refresh, because it uses
 * the widgets they store in members.
 */
#include "page/user/more_settings/UserMoreConfigPage.h"

#include "common/controller/UserInfoController.h"
#include "common/navigation/RouteUtils.h"
#include "core/base_theme/AssetPath.h"
#include "page/user/account_deletion/UserLogOffPage.h"
#include "page/user/user_page_frame/UserPageFrame.h"
#include "widget/AssetIconView.h"
#include "widget/dialog/CustomDialog.h"
#include "widget/dialog/DialogRoute.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/user_report_dialog_widget/UserReportDialogWidget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace usercenter {

namespace {

constexpr double kRowHeight = 52;
constexpr double kIconSize = 22;
constexpr double kChevronSize = 16;
const QString kRecordingIcon = QStringLiteral("assets/svg/user/more/more_6.svg");
const QString kRotationIcon = QStringLiteral("assets/svg/user/screen_rotation.svg");
// Each arg call fills the lowest placeholders still left, so the two sizes take %1 and %2, and the
// pair in the last call takes %3 for the unchecked picture and %4 for the checked one.
QString switchStyle()
{
    return QStringLiteral("QCheckBox::indicator { width: %1px; height: %2px; image: url(%3); }"
                          "QCheckBox::indicator:checked { image: url(%4); }")
        .arg(scaledR(44))
        .arg(scaledR(24))
        .arg(core::assetResourcePath(QStringLiteral("assets/svg/user/switch_off.svg")),
             core::assetResourcePath(QStringLiteral("assets/svg/user/switch_on.svg")));
}

// A row that runs `onTap` when clicked.
class TapRow : public QWidget {
public:
    TapRow(std::function<void()> onTap, QWidget *parent = nullptr) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setFixedHeight(scaledH(kRowHeight));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release counts only inside the row, so pressing and then dragging off it cancels the
        // tap. An empty callback makes the row inert.
        if (m_onTap && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// Puts the icon and title into the row and ends with a stretch, so whatever the caller adds to the
// returned layout sits at the right edge.
QHBoxLayout *rowLayout(QWidget *row, const QString &icon, const QString &title, const QString &titleColor)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(scaledW(4), 0, scaledW(4), 0);
    layout->setSpacing(scaledW(12));
    layout->addWidget(new core::AssetIconView(icon, QSizeF(scaledR(kIconSize), scaledR(kIconSize)), row));
    layout->addWidget(textLabel(title, 15, titleColor, row));
    layout->addStretch();
    return layout;
}

QWidget *divider(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    return line;
}

} // namespace

UserMoreConfigPage::UserMoreConfigPage(MoreConfigServices services, QWidget *parent)
    : QWidget(parent), m_controller(new UserMoreConfigController(std::move(services), this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new UserPageFrame(QStringLiteral("更多设置"), nullptr, this);
    outer->addWidget(frame);
    frame->content()->addWidget(_buildTopSetting());
    frame->content()->addWidget(_configListView());
    frame->content()->addStretch();

    // Both subscriptions come before the size calculation, so a change announced during that call
    // already reaches refresh.
    connect(m_controller, &UserMoreConfigController::changed, this, &UserMoreConfigPage::refresh);
    core::UserInfoController::to()->user.watch(this, [this] { refresh(); });
    // The cache card is hidden while logged out, so its size is needed here only with a login.
    if (m_controller->isLoggedIn())
        m_controller->_calculateCacheSize();
    refresh();
}

QWidget *UserMoreConfigPage::_buildTopSetting()
{
    auto *card = whiteCard(this);
    card->layout()->setContentsMargins(scaledW(16), 0, scaledW(16), 0);
    auto *row = new TapRow([this] { confirmClearCache(); }, card);
    auto *layout = rowLayout(row, kRecordingIcon, QStringLiteral("清理缓存"), kDarkText);
    m_sizeLabel = textLabel(m_controller->recordingSize(), 14, QStringLiteral("#9AA3AE"), row);
    layout->addWidget(m_sizeLabel);
    layout->addWidget(new core::AssetIconView(kChevronIcon, QSizeF(scaledR(kChevronSize), scaledR(kChevronSize)), row));
    card->layout()->addWidget(row);
    // The whole card is kept, not just the tappable row, so that hiding it leaves no empty white
    // box.
    m_recordingRow = card;
    return card;
}

QWidget *UserMoreConfigPage::_configListView()
{
    auto *card = whiteCard(this);
    // The cast is unchecked and relies on whiteCard installing a QVBoxLayout.
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    column->setContentsMargins(scaledW(16), 0, scaledW(16), 0);
    column->setSpacing(0);
    column->addWidget(_buildWindowOrientationItem());
    column->addWidget(divider(card));
    // The menu gets a nested layout of its own, so rebuildMenu can append rows without touching
    // the orientation row and divider above them. It stays empty until the first refresh.
    m_menu = new QVBoxLayout;
    m_menu->setSpacing(0);
    column->addLayout(m_menu);
    return card;
}

QWidget *UserMoreConfigPage::_buildWindowOrientationItem()
{
    // Created without a parent; adding it to the card's layout gives it one, and with that an
    // owner.
    auto *row = new QWidget;
    row->setFixedHeight(scaledH(kRowHeight));
    auto *layout = rowLayout(row, kRotationIcon, QStringLiteral("横屏模式"), kDarkText);
    m_switch = new QCheckBox(row);
    m_switch->setStyleSheet(switchStyle());
    m_switch->setChecked(m_controller->shownLandscape());
    // clicked follows the user's action and not setChecked, so refresh can correct the switch
    // without requesting another layout change. The box has already flipped itself when this runs,
    // so a refused request is undone by reading the controller's value again.
    connect(m_switch, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_controller->switchLandscape(on))
            refresh(); // still switching: the switch keeps its value
    });
    layout->addWidget(m_switch);
    return row;
}

// Builds one entry as a box holding the tappable row and, except for the last entry, a divider.
// With 3 entries, indexes 0 and 1 get a line and index 2 does not. Since the divider lives in the
// box, deleting the box removes both.
QWidget *UserMoreConfigPage::_buildMenuItem(const QList<MoreMenuEntry> &entries, int index)
{
    const MoreMenuEntry entry = entries[index];
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The handler keeps its own copy of the entry, because the list is local to rebuildMenu and
    // gone by the time of a tap.
    auto *row = new TapRow([this, entry] { onMenuTap(entry); }, box);
    const bool logout = entry.type == UserMoreConfigController::kTypeLogout;
    auto *layout = rowLayout(row, entry.icon, entry.title, logout ? kBlueReadable : kDarkText);
    layout->addWidget(new core::AssetIconView(kChevronIcon, QSizeF(scaledR(kChevronSize), scaledR(kChevronSize)), row));
    column->addWidget(row);
    if (index + 1 < entries.size())
        column->addWidget(divider(box));
    return box;
}

void UserMoreConfigPage::rebuildMenu()
{
    // Deletion is deferred because a rebuild may be triggered from a handler of one of these rows,
    // and that row must survive until the handler returns. A destroyed row leaves m_menu by
    // itself.
    for (QWidget *row : std::as_const(m_menuRows))
        row->deleteLater();
    m_menuRows.clear();
    const auto entries = m_controller->menuEntries();
    for (int i = 0; i < entries.size(); ++i) {
        QWidget *row = _buildMenuItem(entries, i);
        m_menu->addWidget(row);
        m_menuRows << row;
    }
}

void UserMoreConfigPage::refresh()
{
    m_recordingRow->setVisible(m_controller->isLoggedIn());
    m_sizeLabel->setText(m_controller->recordingSize());
    {
        // Keeps toggled and stateChanged quiet too, so a listener on the switch does not take this
        // update for a change by the user.
        const QSignalBlocker block(m_switch);
        m_switch->setChecked(m_controller->shownLandscape());
    }
    // Only the number of entries is compared, so a refresh for a new cache size or layout keeps
    // the existing rows.
    if (m_menuRows.size() != m_controller->menuEntries().size())
        rebuildMenu();
}

void UserMoreConfigPage::confirmClearCache()
{
    // The guarded pointer turns null if the controller is destroyed while the dialog is still
    // open; confirming then clears nothing.
    QPointer<UserMoreConfigController> controller(m_controller);
    core::showDialog(this, new core::SimpleDialogWidget(QStringLiteral("确定清理缓存吗？"), QStringLiteral("确认"),
                                                        QStringLiteral("取消"),
                                                        [controller] {
                                                            if (controller)
                                                                controller->clearCache();
                                                        },
                                                        [] {}));
}

// Picks the action by the entry's type. A type without a branch here does nothing, so a new kind
// of entry needs one.
void UserMoreConfigPage::onMenuTap(const MoreMenuEntry &entry)
{
    if (entry.type == UserMoreConfigController::kTypeUserAgreement ||
        entry.type == UserMoreConfigController::kTypePrivacy) {
        m_controller->openAgreement(entry);
    } else if (entry.type == UserMoreConfigController::kTypeReport) {
        UserReportDialogWidget::show(this);
    } else if (entry.type == UserMoreConfigController::kTypeLogOff) {
        core::RouteUtils::push(this, new UserLogOffPage);
    } else if (entry.type == UserMoreConfigController::kTypeLogout) {
        QPointer<UserMoreConfigPage> page(this);
        core::PlatformDialog::show(
            this,
            [page] {
                if (!page)
                    return;
                // The page is closed first. The user info is then reached through its singleton,
                // so the second step needs nothing from a page that pop may have destroyed.
                core::RouteUtils::pop(page);
                core::UserInfoController::to()->deleteUserInfo();
            },
            QStringLiteral("退出登录"));
    }
}

} // namespace usercenter
