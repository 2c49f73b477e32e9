/*
 * Builds the account deletion page and joins it to its controller. The constructor makes the
 * frame, the scroll area and the card from the outside in, and connects the controller's signals
 * once the rows exist. A tapped row goes to `select()`, and `selectionChanged` comes back to
 * `refreshMarkers()`, so the controller's index decides what the rows paint. The button goes
 * through `onAgree()` to a dialog, and the dialog's confirmation to `confirm()`.
 */
#include "page/user/account_deletion/UserLogOffPage.h"

#include "common/navigation/RouteUtils.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "widget/AssetPainter.h"
#include "page/user/user_page_frame/UserPageFrame.h"
#include "widget/dialog/PlatformDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace usercenter {

namespace {

constexpr double kMarkerSize = 18;
const QString kGrey = QStringLiteral("#666666");

// One reason: its marker and text; a tap selects it.
class ReasonRow : public QWidget {
public:
    ReasonRow(const QString &text, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        m_marker = new QWidget(this);
        m_marker->setAttribute(Qt::WA_StyledBackground);
        row->addWidget(m_marker);
        row->addWidget(textLabel(text, 15, kDarkText, this));
        row->addStretch();
        // Paints the unselected marker and stores the state that the callback below reads back.
        setSelected(false);
        followScreen(this, [this, row]() {
            setFixedHeight(scaledH(40));
            row->setSpacing(scaledW(10));
            m_marker->setFixedSize(scaledR(kMarkerSize), scaledR(kMarkerSize));
            // The corner radius is written in pixels, so the style has to be made again after the
            // marker changes its size. The stored property carries the selected state over;
            // passing a fixed value here would lose the learner's choice.
            setSelected(property("selected").toBool());
        });
    }

    void setSelected(bool selected)
    {
        // Half the side makes the square marker a circle: 18 units at scale 1 give a radius of 9.
        m_marker->setStyleSheet(QStringLiteral("border-radius: %1px; background: %2;")
                                    .arg(scaledR(kMarkerSize) / 2)
                                    .arg(selected ? kBlue : QStringLiteral("#E3E7ED")));
        setProperty("selected", selected);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *) override { m_onTap(); }

private:
    std::function<void()> m_onTap;
    QWidget *m_marker;
};

} // namespace

// The controller is a child of the page and is deleted with it, which is why `onAgree()` hands the
// dialog a guarded pointer.
UserLogOffPage::UserLogOffPage(QWidget *parent) : QWidget(parent), m_controller(new UserLogOffController(this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new UserPageFrame(QStringLiteral("注销"), nullptr, this);
    outer->addWidget(frame);
    // The card scrolls when the window is too short for it (the landscape layout).
    auto *scroll = new QScrollArea(frame);
    scroll->setObjectName(QStringLiteral("logOffScroll"));
    // Lets the card take the viewport's width, so the long texts wrap to the window, and any spare
    // height as well.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(_configPageView());
    frame->content()->addWidget(scroll, 1);

    connect(m_controller, &UserLogOffController::selectionChanged, this, &UserLogOffPage::refreshMarkers);
    connect(m_controller, &UserLogOffController::deleted, this, [this] {
        core::RouteUtils::pop(this);
        core::RouteUtils::popUntilByName(this);
    });
}

QWidget *UserLogOffPage::_configPageView()
{
    // Made without a parent, because `QScrollArea::setWidget()` takes ownership of it in the
    // constructor.
    auto *card = whiteCard(nullptr);
    card->layout()->addWidget(_configBody(card));
    return card;
}

QWidget *UserLogOffPage::_configBody(QWidget *card)
{
    auto *body = new QWidget(card);
    auto *column = new QVBoxLayout(body);
    followScreen(body, [column]() {
        column->setContentsMargins(0, scaledH(4), 0, scaledH(4));
        column->setSpacing(scaledH(10));
    });
    column->addWidget(textLabel(QStringLiteral("请选择注销原因"), 16, kDarkText, body, true));
    column->addWidget(_configRadioList(body));
    column->addWidget(textLabel(QStringLiteral("注销后，您将放弃以下权益"), 16, kDarkText, body, true));
    for (const QString &text : {QStringLiteral("1.您的使用记录将被清空，请确保所有使用记录已完结且无纠纷，账户注销后现在App功能"
                                               "使用权益视作自动放弃。"),
                                QStringLiteral("2.您的身份信息、账户信息、奖励等会员权益将被清空且无法恢复。")}) {
        auto *label = textLabel(text, 14, kGrey, body);
        // These sentences are longer than a line, and the scroll area has its horizontal bar
        // turned off, so unwrapped text would be cut with no way to reach the rest.
        label->setWordWrap(true);
        column->addWidget(label);
    }
    column->addSpacing(scaledH(12));
    column->addStretch();
    m_agree = new QPushButton(QStringLiteral("同意注销"), body);
    m_agree->setCursor(Qt::PointingHandCursor);
    followScreen(m_agree, [agree = m_agree]() {
        agree->setFixedSize(scaledW(280), scaledH(44));
        agree->setFont(core::widgetFont(core::SizeExtension::fs(16), QFont::Bold));
        // The radius is half of the button's height, 22 for 44 at scale 1, which rounds both ends
        // fully.
        agree->setStyleSheet(QStringLiteral("QPushButton { border-radius: %1px; background: %2; color: white; }")
                                 .arg(scaledH(44) / 2)
                                 .arg(kBlueReadable));
    });
    connect(m_agree, &QPushButton::clicked, this, &UserLogOffPage::onAgree);
    column->addWidget(m_agree, 0, Qt::AlignHCenter);
    return body;
}

QWidget *UserLogOffPage::_configRadioList(QWidget *parent)
{
    auto *list = new QWidget(parent);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QStringList &reasons = UserLogOffController::reasons();
    // A row's place in `m_rows` is the index of its reason in `reasons()`. `refreshMarkers()`
    // relies on this, so rows must be added in list order and nothing else may go into `m_rows`.
    for (int i = 0; i < reasons.size(); ++i) {
        auto *row = new ReasonRow(reasons[i], [this, i] { m_controller->select(i); }, list);
        column->addWidget(row);
        m_rows << row;
    }
    return list;
}

void UserLogOffPage::refreshMarkers()
{
    // `selected()` is an optional: while it is empty it equals no index, so each marker is painted
    // unselected. The cast holds because `_configRadioList()` puts nothing but `ReasonRow` objects
    // into the list.
    for (int i = 0; i < m_rows.size(); ++i)
        static_cast<ReasonRow *>(m_rows[i])->setSelected(m_controller->selected() == i);
}

void UserLogOffPage::onAgree()
{
    // The controller shows the toast itself when it refuses. Passing this check also means a
    // reason is set, so the optional below can be dereferenced; the third row, index 2, gives the
    // number 3.
    if (!m_controller->canAgree())
        return;
    // The reason selected now is the one sent, whatever is tapped while the dialog is open.
    const int number = *m_controller->reasonNumber();
    // The dialog keeps the callback and could run it after the page is gone. The pointer is null
    // by then, and the confirmation does nothing.
    QPointer<UserLogOffController> controller(m_controller);
    core::PlatformDialog::show(
        this,
        [controller, number] {
            if (controller)
                controller->confirm(number);
        },
        QStringLiteral("确认注销?"));
}

} // namespace usercenter
