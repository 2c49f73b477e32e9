/*
 * Builds and runs two modal dialogs, one that takes a notebook name and one that asks before a
 * notebook is deleted. The static show functions make a dialog with the fixed button labels, hand
 * it to core::showDialog and return it. The buttons lead to confirm or cancel, and the outcome
 * reaches the caller only through the callback given at construction; cancel closes without
 * calling it. The name dialog calls back before it closes, the delete dialog after it.
 */
#include "page/word/words_note_list/NoteDialogs.h"
#include "core/base/KeyboardConventions.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"
#include "core/widgets/ClearScrollBackground.h"
#include "page/word/note_common/NoteWidgets.h"
#include "widget/AssetPainter.h"
#include "widget/dialog/DialogRoute.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace notebook {

namespace {

using core::SizeExtension;

const QString kConfirmText = QStringLiteral("确认");
const QString kCancelText = QStringLiteral("取消");
const QString kNameDialogBackground = QStringLiteral("assets/images/word/note/edit_book_bg.png");
const QColor kTitleColor(0x19, 0x1D, 0x31);

// Widgets need whole pixels while scaled design units can be fractions: 12.5 becomes 13.
int px(double value) { return qRound(value); }

} // namespace

EditNoteNameDialog::EditNoteNameDialog(const QString &title, const QString &confirmText, const QString &cancelText,
                                       const QString &initialName, std::function<void(const QString &)> onConfirm,
                                       QWidget *parent)
    : QWidget(parent), m_field(new QLineEdit(initialName)), m_onConfirm(std::move(onConfirm))
{
    // No on-screen keyboard on the desktop: the insets stay at their keyboard-free values.
    const auto &screen = core::ScreenAdaptation::instance();
    // Converts the window height to design units by dividing by the pixels of one unit, then takes
    // 24 units off at the top and the bottom. 800 pixels at 2 per unit give 400 - 48 = 352, which
    // heightFor cuts to 304. The lower bound of 0.01 prevents a division by zero, and without a
    // window the full 304 is used.
    const double room = screen.hasWindow() ? screen.windowSize().height() / std::max(0.01, SizeExtension::h(1)) - 24 - 24 : 304;
    setFixedSize(px(SizeExtension::w(235)), px(SizeExtension::h(heightFor(room))));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Top margin, field and bottom margin alone take 120 + 38 + 16 = 174 units, so in a dialog of
    // only 180 units the rest must be reached by scrolling.
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(scroll);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(px(SizeExtension::w(20)), px(SizeExtension::h(120)), px(SizeExtension::w(20)),
                               px(SizeExtension::h(16)));
    column->setSpacing(px(SizeExtension::h(12)));

    auto *heading = new QLabel(title);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(core::widgetFont(SizeExtension::r(16), QFont::Bold));
    heading->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kTitleColor.name()));
    column->addWidget(heading);

    m_field->setPlaceholderText(kNameHint);
    // The field already holds the initial name here, and setMaxLength also cuts existing text to
    // the limit.
    m_field->setMaxLength(kNameMaxLength);
    m_field->setFixedHeight(px(SizeExtension::h(38)));
    m_field->setFont(core::widgetFont(SizeExtension::r(14)));
    // The radius of 19 units is half the field's height of 38, which rounds its ends into half
    // circles.
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #E3E8EF; border-radius: %1px;"
                                          " padding: 0 %2px; color: #191D31; }")
                               .arg(px(SizeExtension::h(19)))
                               .arg(px(SizeExtension::w(12))));
    // The field was created without a parent; adding it to this layout makes body its owner.
    column->addWidget(m_field);

    auto *ok = new PillButton(confirmText, 38);
    connect(ok, &QPushButton::clicked, this, [this]() { confirm(); });
    core::setMainAction(ok);
    column->addWidget(ok);
    auto *no = new PillButton(cancelText, 30, PillButton::Style::plain);
    connect(no, &QPushButton::clicked, this, [this]() { cancel(); });
    column->addWidget(no);
    column->addStretch();
    scroll->setWidget(body);
    outer->addWidget(scroll);
}

// Works in design units, not pixels: 100 becomes 180, 250 stays and 352 becomes 304.
double EditNoteNameDialog::heightFor(double room)
{
    return std::clamp(room, 180.0, 304.0);
}

// An empty field shows a toast and leaves the dialog open for another try. Other text is passed on
// exactly as typed, without trimming.
void EditNoteNameDialog::confirm()
{
    const QString text = m_field->text();
    if (text.isEmpty()) {
        core::showToast(kNameMissingText);
        return;
    }
    if (m_onConfirm)
        m_onConfirm(text);
    core::closeDialog(this);
}

void EditNoteNameDialog::cancel()
{
    core::closeDialog(this);
}

void EditNoteNameDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    core::fillRoundedRect(painter, QRectF(rect()), Qt::white, SizeExtension::r(16));
    // Keeps the 235 to 304 proportion and starts at the top: a width of 470 gives a height of 608.
    // In a shorter dialog the lower part of the picture is cut off instead of being squashed.
    const QRectF picture(0, 0, width(), width() * 304.0 / 235.0);
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), SizeExtension::r(16), SizeExtension::r(16));
    // Without the clip the picture would paint over the rounded corners of the white card below
    // it.
    painter.setClipPath(clip);
    core::paintAsset(painter, kNameDialogBackground, picture, core::BoxFit::cover);
    painter.restore();
}

void EditNoteNameDialog::mousePressEvent(QMouseEvent *event)
{
    // A tap beside the field takes its focus away.
    m_field->clearFocus();
    QWidget::mousePressEvent(event);
}

EditNoteNameDialog *EditNoteNameDialog::show(QWidget *context, const QString &title, const QString &initialName,
                                             std::function<void(const QString &)> onConfirm)
{
    auto *dialog = new EditNoteNameDialog(title, kConfirmText, kCancelText, initialName, std::move(onConfirm));
    core::showDialog(context, dialog, true);
    return dialog;
}

DeleteNoteConfirmDialog::DeleteNoteConfirmDialog(const QString &confirmText, const QString &cancelText, QWidget *content,
                                                 std::function<void()> onConfirm, QWidget *parent)
    : QWidget(parent), m_onConfirm(std::move(onConfirm))
{
    auto *column = new QVBoxLayout(this);
    column->addWidget(content);
    // Starts at zero because applySizes sets the real height. The layout owns the spacer; the
    // member is kept only to resize it later.
    m_gap = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addSpacerItem(m_gap);
    auto *ok = new PillButton(confirmText, 38);
    connect(ok, &QPushButton::clicked, this, [this]() { confirm(); });
    core::setMainAction(ok);
    column->addWidget(ok);
    auto *no = new PillButton(cancelText, 30, PillButton::Style::plain);
    connect(no, &QPushButton::clicked, this, [this]() { cancel(); });
    column->addWidget(no);
    // Must follow the adding of all items: applySizes uses m_gap and takes the card's height from
    // the finished column.
    applySizes();
    // The card's sizes are in design units of the window's layout: a turned window sizes it anew.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() { applySizes(); });
}

void DeleteNoteConfirmDialog::applySizes()
{
    setFixedWidth(px(SizeExtension::w(300)));
    // The cast holds because the constructor installs a QVBoxLayout as this widget's layout.
    auto *column = static_cast<QVBoxLayout *>(layout());
    const int pad = px(SizeExtension::w(20));
    column->setContentsMargins(pad, px(SizeExtension::h(28)), pad, px(SizeExtension::h(12)));
    column->setSpacing(px(SizeExtension::h(12)));
    m_gap->changeSize(0, px(SizeExtension::h(8)), QSizePolicy::Minimum, QSizePolicy::Fixed);
    // changeSize does not tell the layout about the new spacer size, so the cached hint has to be
    // dropped before sizeHint is read below.
    column->invalidate();
    setFixedHeight(column->sizeHint().height());
}

void DeleteNoteConfirmDialog::confirm()
{
    // The local copy keeps the callback usable even if closing destroys the dialog. No member may
    // be touched after closeDialog.
    const auto onConfirm = m_onConfirm;
    core::closeDialog(this);
    if (onConfirm)
        onConfirm();
}

void DeleteNoteConfirmDialog::cancel()
{
    core::closeDialog(this);
}

QString DeleteNoteConfirmDialog::question(qint64 wordCount)
{
    return QStringLiteral("该单词本已收藏") + QString::number(wordCount) + QStringLiteral("个单词 确认需要删除？");
}

void DeleteNoteConfirmDialog::paintEvent(QPaintEvent *)
{
    paintCard(this, Qt::white, 16);
}

DeleteNoteConfirmDialog *DeleteNoteConfirmDialog::show(QWidget *context, qint64 wordCount, std::function<void()> onConfirm)
{
    auto *text = new QLabel(question(wordCount));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setFont(core::widgetFont(SizeExtension::r(15)));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(kTitleColor.name()));
    auto *dialog = new DeleteNoteConfirmDialog(kConfirmText, kCancelText, text, std::move(onConfirm));
    core::showDialog(context, dialog, true);
    return dialog;
}

} // namespace notebook
