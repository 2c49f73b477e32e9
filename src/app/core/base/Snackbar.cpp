/*
 * Keeps one snackbar for the whole process and puts it on the root navigator. The static show goes
 * through the single instance to present, which stores both texts, builds a fresh bar if a
 * navigator exists, hands it to the one shared overlay slot and then emits shown. The stored texts
 * are those of the last request and are not cleared here, while isShowing asks the slot.
 */
#include "Snackbar.h"

#include "common/navigation/RouteUtils.h"
#include "core/utils/OverlayLabel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace core {

namespace {

constexpr int kMargin = 16;

OverlaySlot &snackbarSlot()
{
    static OverlaySlot slot(Snackbar::kDurationMs);
    return slot;
}

QLabel *line(const QString &text, int pixelSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

// Floating at the bottom of the window: white text on 54 % black.
OverlayMessage *makeSnackbar(Navigator *host, const QString &title, const QString &message)
{
    // In a 400 x 800 area at the origin bottom() is 799, so a hint 60 high gives a bar at x 16, y
    // 723, 368 wide.
    auto *bar = new OverlayMessage(host, [](const QRect &area, const QSize &hint) {
        return QRect(area.left() + kMargin, area.bottom() - kMargin - hint.height(), area.width() - 2 * kMargin,
                     hint.height());
    });
    bar->setObjectName(QStringLiteral("snackbar"));
    // A QWidget subclass may leave its style sheet background unpainted without this attribute.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#snackbar { background: rgba(0, 0, 0, 138); border-radius: 8px; }"));
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(kMargin, 12, kMargin, 12);
    column->setSpacing(4);
    column->addWidget(line(title, 15, true, bar));
    auto *text = line(message, 14, false, bar);
    text->setObjectName(QStringLiteral("snackbarMessage"));
    column->addWidget(text);
    return bar;
}

} // namespace

Snackbar &Snackbar::instance()
{
    static Snackbar *snackbar = new Snackbar;
    return *snackbar;
}

void Snackbar::show(const QString &title, const QString &message)
{
    instance().present(title, message);
}

bool Snackbar::isShowing() const
{
    return snackbarSlot().isShowing();
}

void Snackbar::present(const QString &title, const QString &message)
{
    m_title = title;
    m_message = message;
    // With no navigator the drawing is skipped, but listeners of shown are still told.
    if (Navigator *host = RouteUtils::navigatorKey().currentState())
        snackbarSlot().show(makeSnackbar(host, title, message), {});
    emit shown(title, message);
}

} // namespace core
