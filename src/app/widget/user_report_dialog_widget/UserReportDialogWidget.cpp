#include "widget/user_report_dialog_widget/UserReportDialogWidget.h"

#include "widget/dialog/DialogRoute.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace usercenter {

namespace {
constexpr int kFieldLines = 6;
constexpr int kDialogWidth = 320;
} // namespace

UserReportDialogWidget::UserReportDialogWidget(QWidget *parent)
    : QWidget(parent), m_logic(new UserReportLogic(this)), m_field(new QPlainTextEdit(this)),
      m_submit(new QPushButton(QStringLiteral("提交举报"), this)), m_cancel(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("userReportDialog"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#userReportDialog { background: white; border-radius: 14px; }"));
    setFixedWidth(kDialogWidth);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(14);
    auto *title = new QLabel(QStringLiteral("举报"), this);
    QFont font = title->font();
    font.setPixelSize(18);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    m_field->setPlaceholderText(UserReportLogic::kEmptyHint);
    m_field->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #F6F8FB; border: none; border-radius: 8px;"
                                          " padding: 6px; font-size: 14px; color: #333; }"));
    m_field->setFixedHeight(m_field->fontMetrics().lineSpacing() * kFieldLines + 24);
    connect(m_field, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_field->toPlainText();
        if (text.size() > UserReportLogic::kMaxLength) {
            const QSignalBlocker block(m_field);
            m_field->setPlainText(text.left(UserReportLogic::kMaxLength));
            m_field->moveCursor(QTextCursor::End);
        }
    });
    column->addWidget(m_field);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_cancel->setFixedHeight(40);
    m_cancel->setStyleSheet(QStringLiteral("QPushButton { border-radius: 20px; background: #F0F2F5; color: #666;"
                                           " font-size: 15px; }"));
    m_submit->setFixedHeight(40);
    m_submit->setStyleSheet(QStringLiteral("QPushButton { border-radius: 20px; background: #18BDFF; color: white;"
                                           " font-size: 15px; font-weight: bold; }"));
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
    m_logic->submit(m_field->toPlainText()).then(this, [this](bool sent) {
        if (sent)
            core::closeDialog(this);
    });
}

} // namespace usercenter
