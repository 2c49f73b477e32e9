/*
 * Builds the report dialog: a text field cut to the allowed length, a cancel button and a submit
 * button. The widget owns the layout and the length limit, while UserReportLogic refuses an empty
 * text, sends anything else and shows the toasts. submit() passes the field's text to it and
 * closes the dialog when the future yields true. The logic object is a child of the dialog and so
 * ends with it.
 */
#include "widget/user_report_dialog_widget/UserReportDialogWidget.h"

#include "core/extension/SizeExtension.h"
#include "widget/AssetPainter.h"
#include "widget/dialog/DialogRoute.h"
#include "widget/WidgetColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace usercenter {

namespace {
using core::SizeExtension;
constexpr int kFieldLines = 6;
constexpr double kDialogWidth = 320;
constexpr double kButtonHeight = 40;
// The submit button's ground under its white text: the brand blue in its readable shade.
const QString kBrandBlue = core::widget_colors::kBrandBlueReadable.name();
int px(double value) { return qRound(value); }
} // namespace

UserReportDialogWidget::UserReportDialogWidget(QWidget *parent)
    : QWidget(parent), m_logic(new UserReportLogic(this)), m_field(new QPlainTextEdit(this)),
      m_submit(new QPushButton(QStringLiteral("提交举报"), this)), m_cancel(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("userReportDialog"));
    // Needed for the subclass to paint the white rounded ground of its style sheet.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#userReportDialog { background: white; border-radius: %1px; }")
                      .arg(px(SizeExtension::r(14))));
    setFixedWidth(px(SizeExtension::r(kDialogWidth)));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(px(SizeExtension::r(20)), px(SizeExtension::r(18)), px(SizeExtension::r(20)),
                               px(SizeExtension::r(18)));
    column->setSpacing(px(SizeExtension::r(14)));
    auto *title = new QLabel(QStringLiteral("举报"), this);
    title->setFont(core::widgetFont(SizeExtension::fs(18), QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    m_field->setPlaceholderText(UserReportLogic::kEmptyHint);
    m_field->setFont(core::widgetFont(SizeExtension::fs(14)));
    m_field->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #F6F8FB; border: none; border-radius: %1px;"
                                          " padding: %2px; color: #333; }")
                               .arg(px(SizeExtension::r(8)))
                               .arg(px(SizeExtension::r(6))));
    // Six lines of the field's own type, with the padding and the document margins.
    m_field->setFixedHeight(m_field->fontMetrics().lineSpacing() * kFieldLines + 2 * px(SizeExtension::r(6))
                            + 2 * int(m_field->document()->documentMargin()) + 4);
    // QPlainTextEdit has no maximum length of its own, so each change is checked here. With 190
    // characters in the field and 30 pasted at the start, the first 200 of the resulting 220 stay
    // and the last 20 of the old text go.
    connect(m_field, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_field->toPlainText();
        if (text.size() > UserReportLogic::kMaxLength) {
            // Setting the text would emit textChanged again and run this lambda inside itself.
            const QSignalBlocker block(m_field);
            m_field->setPlainText(text.left(UserReportLogic::kMaxLength));
            // setPlainText puts the cursor at the start; typing has to go on at the end.
            m_field->moveCursor(QTextCursor::End);
        }
    });
    column->addWidget(m_field);

    auto *row = new QHBoxLayout;
    row->setSpacing(px(SizeExtension::r(12)));
    // Rounded once and shared, so the corner radius fits the real height; the integer division
    // gives 20 for 40 and for 41.
    const int buttonHeight = px(SizeExtension::h(kButtonHeight));
    m_cancel->setFixedHeight(buttonHeight);
    m_cancel->setFont(core::widgetFont(SizeExtension::fs(15)));
    m_cancel->setStyleSheet(QStringLiteral("QPushButton { border-radius: %1px; background: #F0F2F5; color: #666; }")
                                .arg(buttonHeight / 2));
    m_submit->setFixedHeight(buttonHeight);
    m_submit->setFont(core::widgetFont(SizeExtension::fs(15), QFont::Bold));
    m_submit->setStyleSheet(QStringLiteral("QPushButton { border-radius: %1px; background: %2; color: white; }")
                                .arg(buttonHeight / 2)
                                .arg(kBrandBlue));
    row->addWidget(m_cancel);
    row->addWidget(m_submit);
    column->addLayout(row);

    connect(m_cancel, &QPushButton::clicked, this, [this] { core::closeDialog(this); });
    connect(m_submit, &QPushButton::clicked, this, &UserReportDialogWidget::submit);
}

UserReportDialogWidget *UserReportDialogWidget::show(QWidget *context)
{
    auto *dialog = new UserReportDialogWidget;
    core::showDialog(context, dialog);
    return dialog;
}

void UserReportDialogWidget::mousePressEvent(QMouseEvent *event)
{
    // A tap outside the field takes its focus away.
    m_field->clearFocus();
    QWidget::mousePressEvent(event);
}

void UserReportDialogWidget::submit()
{
    // False comes only from an empty text, whose toast the logic has already shown, so the dialog
    // just stays open for input.
    m_logic->submit(m_field->toPlainText()).then(this, [this](bool sent) {
        if (sent)
            core::closeDialog(this);
    });
}

} // namespace usercenter
