/*
 * Builds a fixed-size feedback card and runs its one exchange: text is typed, capped, counted,
 * handed to a callback, and the card closes on success. Each text change passes through
 * enforceMaxLength(), which trims the field and refreshes the counter, so submit() reads text
 * already within the limit. While the callback's future is pending, m_submitting and the disabled
 * button hold off a second submission; a failure lifts both and leaves the text in the field.
 * Closing goes through the Navigator.
 */
#include "widget/InputDialogWidget.h"
#include "core/base/KeyboardConventions.h"

#include "common/navigation/Navigator.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"
#include "widget/AssetPainter.h"
#include "widget/dialog/DialogRoute.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <cmath>

namespace core {

namespace {

const QColor kFieldFill(0xF4, 0xF5, 0xF7);
const QColor kHintGrey(0x99, 0x99, 0x99);
const QColor kSubmitBlue(0x05, 0x9F, 0xFF);
const QColor kCancelGrey(0x99, 0x99, 0x99);
constexpr double kCardRadius = 12;

int px(double value)
{
    return int(std::lround(value));
}

// Characters as the learner sees them (an emoji or a Chinese character is one), so the cap
// never splits a character in two.
QList<qsizetype> characterBoundaries(const QString &text)
{
    // Holds the end offset of each character in UTF-16 units, so the list's size is the character
    // count and entry n - 1 is the length of the first n characters. For "a" followed by an emoji
    // of two units it is 1, 3. Empty text gives an empty list, as the finder returns -1 at once.
    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        boundaries.append(at);
    return boundaries;
}

QPushButton *dialogButton(const QString &label, const QColor &fill, const QColor &text)
{
    auto *button = new QPushButton(label);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(px(SizeExtension::w(281)), px(SizeExtension::h(35)));
    button->setFont(widgetFont(SizeExtension::dr(14, 14), QFont::Normal, true));
    // Half the height as radius gives the button semicircular ends.
    const int radius = px(SizeExtension::h(35) / 2);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: %1px; background: %2; color: %3; }"
                                         "QPushButton:pressed { background: %4; }")
                              .arg(radius)
                              .arg(fill.name(), text.name(), fill.darker(110).name()));
    return button;
}

} // namespace

// The field, counter and buttons start without a parent; adding them to the layout installed on
// this widget makes the dialog their owner.
InputDialogWidget::InputDialogWidget(SubmitCallback onSubmit, const QString &hint, QWidget *parent)
    : QWidget(parent), m_onSubmit(std::move(onSubmit)), m_field(new QPlainTextEdit), m_counter(new QLabel),
      m_submit(dialogButton(kSubmitLabel, kSubmitBlue, Qt::white)),
      m_cancel(dialogButton(kCancelLabel, Qt::white, kCancelGrey))
{
    setFixedSize(px(SizeExtension::h(311)), px(SizeExtension::h(288)));

    auto *title = new QLabel(kTitle);
    title->setFont(widgetFont(SizeExtension::r(18), QFont::Bold, true));

    m_field->setPlaceholderText(hint);
    m_field->setFont(widgetFont(SizeExtension::r(13), QFont::Normal, true));
    // 120 high: six lines of the entered text.
    m_field->setFixedSize(px(SizeExtension::w(281)), px(SizeExtension::h(120)));
    m_field->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_field->setStyleSheet(QStringLiteral("QPlainTextEdit { border: none; border-radius: 8px; background: %1;"
                                          " padding: 4px; }")
                               .arg(kFieldFill.name()));
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::PlaceholderText, kHintGrey);
    m_field->setPalette(palette);
    connect(m_field, &QPlainTextEdit::textChanged, this, &InputDialogWidget::enforceMaxLength);

    m_counter->setFont(widgetFont(SizeExtension::r(11)));
    m_counter->setStyleSheet(QStringLiteral("color: %1;").arg(kHintGrey.name()));
    // No textChanged has fired yet, so the starting 0/200 is set here.
    m_counter->setText(counterText());

    connect(m_submit, &QPushButton::clicked, this, &InputDialogWidget::submit);
    setMainAction(m_submit);
    connect(m_cancel, &QPushButton::clicked, this, &InputDialogWidget::close);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, px(SizeExtension::h(16)), 0, px(SizeExtension::h(12)));
    column->setSpacing(px(SizeExtension::h(8)));
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addWidget(m_field, 0, Qt::AlignHCenter);
    column->addWidget(m_counter, 0, Qt::AlignRight);
    column->addWidget(m_submit, 0, Qt::AlignHCenter);
    column->addWidget(m_cancel, 0, Qt::AlignHCenter);
    // Both widths are already fixed here, so they can be read before the dialog is shown: a 311
    // wide dialog around a 281 wide field gets 15 on each side. This brings the right-aligned
    // counter in line with the field's right edge.
    const int sideInset = (width() - m_field->width()) / 2;
    column->setContentsMargins(sideInset, column->contentsMargins().top(), sideInset,
                               column->contentsMargins().bottom());
}

// Hides QWidget::show() for this class, so calling show() without arguments on an
// InputDialogWidget pointer does not compile.
InputDialogWidget *InputDialogWidget::show(QWidget *context, SubmitCallback onSubmit, const QString &hint)
{
    auto *dialog = new InputDialogWidget(std::move(onSubmit), hint);
    showDialog(context, dialog);
    return dialog;
}

QString InputDialogWidget::text() const
{
    return m_field->toPlainText();
}

QString InputDialogWidget::counterText() const
{
    return QStringLiteral("%1/%2").arg(characterBoundaries(text()).size()).arg(kMaxLength);
}

void InputDialogWidget::enforceMaxLength()
{
    const QString current = text();
    const QList<qsizetype> boundaries = characterBoundaries(current);
    if (boundaries.size() > kMaxLength) {
        const int cursor = m_field->textCursor().position();
        // setPlainText() emits textChanged, which would call this method again from within itself;
        // the blocker lasts to the end of this block.
        const QSignalBlocker blocker(m_field);
        // Cuts after the 200th character, whatever its length in units. The cut is always at the
        // end of the text, so a paste into the middle pushes out the tail, not the pasted part.
        m_field->setPlainText(current.left(boundaries.at(kMaxLength - 1)));
        QTextCursor moved = m_field->textCursor();
        // setPlainText() puts the cursor back at the start, so the old position is restored,
        // limited to the new length: a cursor at 203 in text cut to 200 units lands at 200.
        moved.setPosition(std::min<int>(cursor, int(m_field->toPlainText().size())));
        m_field->setTextCursor(moved);
    }
    m_counter->setText(counterText());
}

void InputDialogWidget::submit()
{
    if (m_submitting)
        return;
    const QString entered = text();
    // The text is not trimmed, so spaces or line breaks alone count as content and are sent.
    if (entered.isEmpty()) {
        showToast(kEmptyMessage);
        return;
    }
    // Raised before the callback runs, so a submit that arrives while the future is pending
    // returns at the top. Success leaves it raised, since the dialog closes; only a failure lowers
    // it.
    m_submitting = true;
    m_submit->setEnabled(false);
    // Without a callback an already resolved future takes its place, and the dialog thanks and
    // closes as after a real success.
    const Future<void> sent = m_onSubmit ? m_onSubmit(entered) : Future<void>::resolved();
    sent.subscribe(
        this,
        [this]() {
            showToast(kSuccessMessage);
            close();
        },
        [this](const Failure &failure) {
            m_submitting = false;
            m_submit->setEnabled(true);
            showToast(failure.message.isEmpty() ? kFailureMessage : failure.message);
        });
}

// Takes the place of QWidget::close() in this class: it pops the navigator's route, and does
// nothing when no navigator is found.
void InputDialogWidget::close()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->pop();
}

void InputDialogWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    core::fillRoundedRect(painter, QRectF(rect()), Qt::white, kCardRadius);
}

void InputDialogWidget::mousePressEvent(QMouseEvent *event)
{
    // A tap outside the field takes the focus away from it.
    m_field->clearFocus();
    // Accepting keeps the press on the card; QWidget's own handler would ignore it and let it
    // travel on to the parent.
    event->accept();
}

} // namespace core
