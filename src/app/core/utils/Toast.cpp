/*
 * Builds a styled text box over the root navigator and hands it to a process-wide OverlaySlot that
 * times and replaces it. showToast() is the way in; the Toast object holds no message itself but
 * reads the slot and emits the signals. hidden() comes from the slot's timer, so a toast that is
 * replaced early does not emit it.
 */
#include "Toast.h"

#include "common/navigation/RouteUtils.h"
#include "core/utils/OverlayLabel.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QVBoxLayout>

namespace core {

namespace {

constexpr int kTop = 48;
constexpr int kSide = 24;
constexpr int kTextSize = 14;
constexpr int kPaddingH = 18;

OverlaySlot &toastSlot()
{
    static OverlaySlot slot(Toast::kDurationMs);
    return slot;
}

OverlayMessage *makeToast(Navigator *host, const QString &message)
{
    // Spans the width between the side margins; the box in it is centred.
    auto *toast = new OverlayMessage(host, [](const QRect &area, const QSize &hint) {
        // For an area 400 wide starting at 0,0 the band begins at 24,48 and is 352 wide.
        return QRect(area.left() + kSide, area.top() + kTop, area.width() - 2 * kSide, hint.height());
    });
    toast->setObjectName(QStringLiteral("toast"));
    auto *column = new QVBoxLayout(toast);
    // The bottom margin leaves room for the shadow, which is drawn 8 pixels below the box.
    column->setContentsMargins(0, 0, 0, 18);
    auto *box = new QLabel(message, toast);
    box->setObjectName(QStringLiteral("toastText"));
    box->setWordWrap(true);
    box->setAlignment(Qt::AlignCenter);
    QFont font = box->font();
    font.setPixelSize(kTextSize);
    box->setFont(font);
    box->setStyleSheet(QStringLiteral(
        "QLabel { background: #1F2937; color: white; border-radius: 12px; padding: 10px 18px; }"));
    auto *shadow = new QGraphicsDropShadowEffect(box);
    shadow->setColor(QColor(0, 0, 0, 0x26));
    shadow->setOffset(0, 8);
    shadow->setBlurRadius(18);
    box->setGraphicsEffect(shadow);
    // As wide as the message, wrapping only when it would pass the side margins.
    const int available = host->width() - 2 * kSide;
    // kPaddingH has to match the 18px side padding in the style sheet. In a host 400 wide, a text
    // of 200 gives 200 + 36 + 2 = 238, while one of 500 is held to 352 and wraps.
    const int natural = box->fontMetrics().horizontalAdvance(message) + 2 * kPaddingH + 2;
    box->setFixedWidth(qMax(1, qMin(natural, available)));
    column->addWidget(box, 0, Qt::AlignHCenter);
    return toast;
}

} // namespace

Toast &Toast::instance()
{
    // Allocated once and not deleted, so the reference stays valid until the process ends.
    static Toast *toast = new Toast;
    return *toast;
}

bool Toast::isShowing() const
{
    return toastSlot().isShowing();
}

QString Toast::currentMessage() const
{
    OverlayMessage *toast = toastSlot().message();
    // Finds the label by the object name given in makeToast(); the two must stay the same.
    auto *text = toast ? toast->findChild<QLabel *>(QStringLiteral("toastText")) : nullptr;
    return text ? text->text() : QString();
}

int Toast::remainingMs() const
{
    return toastSlot().remainingMs();
}

void showToast(const QString &message)
{
    Navigator *host = RouteUtils::navigatorKey().currentState();
    if (!host)
        return;
    toastSlot().show(makeToast(host, message), []() { emit Toast::instance().hidden(); });
    // Emitted once the slot is filled, so a directly connected handler already gets the new text
    // from currentMessage().
    emit Toast::instance().shown(message);
}

} // namespace core
