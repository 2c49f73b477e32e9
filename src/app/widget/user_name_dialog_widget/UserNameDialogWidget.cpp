/*
 * Builds a dialog for editing the nickname and closes it once the new name has been accepted. The
 * submit button runs submit(), which hands the field's text to submitNickName and waits for its
 * bool: true closes the dialog, false leaves it open with the text in place. While an answer is
 * due, m_sending turns further submits away. Cancel and a successful submit both leave through
 * core::closeDialog.
 */
#include "widget/user_name_dialog_widget/UserNameDialogWidget.h"
#include "core/base/KeyboardConventions.h"

#include "common/navigation/RouteUtils.h"
#include "core/extension/SizeExtension.h"
#include "widget/AssetPainter.h"
#include "widget/dialog/DialogRoute.h"
#include "widget/user_name_dialog_widget/UserNameSubmit.h"
#include "widget/WidgetColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace usercenter {

namespace {

using core::SizeExtension;

constexpr double kDialogWidth = 300;
constexpr double kButtonHeight = 40;

QPushButton *dialogButton(const QString &text, const QString &background, const QString &color, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(qRound(SizeExtension::h(kButtonHeight)));
    button->setFont(core::widgetFont(SizeExtension::fs(15), QFont::Medium));
    // The two strings fill %1 and %2 together and the number then takes %3. The radius is half the
    // height, which rounds the ends fully: at a scaled height of 40 it is 20.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; }")
                              .arg(background, color)
                              .arg(qRound(SizeExtension::h(kButtonHeight) / 2)));
    return button;
}

} // namespace

UserNameDialogWidget::UserNameDialogWidget(const QString &nickName, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("userNameDialog"));
    // A QWidget subclass with Q_OBJECT paints no style sheet background without this attribute.
    // The rule below names the object, so child widgets don't inherit it.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#userNameDialog { background: white; border-radius: %1px; }")
                      .arg(qRound(SizeExtension::r(12))));
    setFixedWidth(qRound(SizeExtension::r(kDialogWidth)));

    auto *column = new QVBoxLayout(this);
    const int pad = qRound(SizeExtension::r(20));
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(qRound(SizeExtension::r(16)));
    auto *title = new QLabel(kEditNameTitle, this);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(core::widgetFont(SizeExtension::fs(17), QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: #1D1D1F;"));
    column->addWidget(title);

    m_field = new QLineEdit(nickName, this);
    m_field->setObjectName(QStringLiteral("userNameField"));
    m_field->setPlaceholderText(kEditNameHint);
    // Also cuts the name already in the field: one of 20 characters would be shown as its first
    // 15.
    m_field->setMaxLength(kMaxNickNameLength);
    m_field->setFont(core::widgetFont(SizeExtension::fs(15)));
    m_field->setFixedHeight(qRound(SizeExtension::h(44)));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: #F5F7FB; border: none; border-radius: 8px; "
                                          "padding: 0 10px; color: #1D1D1F; }"));
    column->addWidget(m_field);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(qRound(SizeExtension::r(12)));
    m_cancel = dialogButton(QStringLiteral("取消"), QStringLiteral("#EFEFEF"), QStringLiteral("#1D1D1F"), this);
    m_cancel->setObjectName(QStringLiteral("userNameCancel"));
    // The brand blue of the user centre's buttons (the report dialog, the login and feedback pages),
    // in the shade that its white text reads on.
    m_submit = dialogButton(kEditNameTitle, core::widget_colors::kBrandBlueReadable.name(), QStringLiteral("white"), this);
    m_submit->setObjectName(QStringLiteral("userNameSubmit"));
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_submit, 1);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, [this]() { core::closeDialog(this); });
    connect(m_submit, &QPushButton::clicked, this, &UserNameDialogWidget::submit);
    core::setMainAction(m_submit);
}

UserNameDialogWidget *UserNameDialogWidget::show(QWidget *context, const QString &nickName)
{
    auto *dialog = new UserNameDialogWidget(nickName);
    core::showDialog(context, dialog, true);
    return dialog;
}

void UserNameDialogWidget::mousePressEvent(QMouseEvent *event)
{
    // A tap beside the field takes its focus away.
    m_field->clearFocus();
    QWidget::mousePressEvent(event);
}

void UserNameDialogWidget::submit()
{
    if (m_sending)
        return;
    // Set before the call, so that a future which is already resolved, as for an empty name, still
    // ends with the flag cleared.
    m_sending = true;
    // Cancel stays usable during the request, so the dialog may be gone when the answer comes; the
    // guard is null then.
    QPointer<UserNameDialogWidget> self(this);
    // A failed request also arrives here, as false, so the flag is cleared and the user can try
    // again.
    submitNickName(m_field->text()).then(this, [self](bool sent) {
        if (!self)
            return;
        self->m_sending = false;
        if (sent)
            core::closeDialog(self);
    });
}

} // namespace usercenter
