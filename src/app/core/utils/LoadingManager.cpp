/*
 * Covers a navigator with a single overlay that blocks pointer input and shows turning balls, plus
 * a text if one is given. show() finds the navigator, builds the overlay as its child and stores
 * it in one process-wide slot; hide(), isShowing() and overlay() all work through that slot. The
 * slot is a QPointer, so it reads null again when the navigator is destroyed along with its child,
 * and the next show() can build a new overlay.
 */
#include "LoadingManager.h"

#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace core {

namespace {

constexpr int kIndicatorSize = 40;
constexpr int kBoxPadding = 20;
constexpr int kBoxRadius = 10;
constexpr int kTextGap = 12;
constexpr int kTextSize = 13;
constexpr int kBackdropAlpha = 153; // 60 % black
constexpr int kRotateTickMs = 30;

// Three balls turning around the centre.
class BallRotateIndicator : public QWidget {
public:
    explicit BallRotateIndicator(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(kIndicatorSize, kIndicatorSize);
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this]() {
            // 8 degrees per 30 ms tick makes a full turn in 45 ticks, about 1.35 s. 352 + 8 wraps
            // to 0, so the angle stays within 0..359.
            m_angle = (m_angle + 8) % 360;
            update();
        });
        timer->start(kRotateTickMs);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        const QPointF centre = rect().center();
        // At a width of 40 the orbit is 12.8 and the ball radius 4.8, so a ball reaches 17.6 from
        // the centre and stays inside the widget.
        const qreal orbit = width() * 0.32;
        const qreal radius = width() * 0.12;
        for (int i = 0; i < 3; ++i) {
            const qreal a = (m_angle + i * 120) * M_PI / 180.0;
            painter.drawEllipse(centre + QPointF(std::cos(a) * orbit, std::sin(a) * orbit), radius, radius);
        }
    }

private:
    int m_angle = 0;
};

// Covers its navigator and takes every click; follows the navigator's size.
class LoadingOverlay : public QWidget {
public:
    LoadingOverlay(Navigator *host, bool transparent, const QString &text) : QWidget(host), m_transparent(transparent)
    {
        setObjectName(QStringLiteral("loadingOverlay"));
        setAttribute(Qt::WA_NoMousePropagation);
        // Qt does not resize a child along with its parent, so the overlay watches the navigator's
        // resize events itself.
        host->installEventFilter(this);
        auto *centre = new QVBoxLayout(this);
        centre->setAlignment(Qt::AlignCenter);
        auto *box = new QWidget(this);
        box->setObjectName(QStringLiteral("loadingBox"));
        box->setAttribute(Qt::WA_StyledBackground);
        // The selector names the box, so the white background does not cascade to the indicator
        // and label inside it.
        box->setStyleSheet(QStringLiteral("#loadingBox { background: white; border-radius: %1px; }").arg(kBoxRadius));
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(kBoxPadding, kBoxPadding, kBoxPadding, kBoxPadding);
        column->setSpacing(kTextGap);
        column->addWidget(new BallRotateIndicator(box), 0, Qt::AlignHCenter);
        if (!text.isEmpty()) {
            auto *label = new QLabel(text, box);
            QFont font = label->font();
            font.setPixelSize(kTextSize);
            label->setFont(font);
            label->setStyleSheet(QStringLiteral("color: black;"));
            column->addWidget(label, 0, Qt::AlignHCenter);
        }
        centre->addWidget(box);
        host->addOverlay(this);
        // The event filter reacts to later resizes; the first size has to be set here.
        setGeometry(host->rect());
    }

    bool darkens() const { return !m_transparent; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent *) override
    {
        if (!m_transparent)
            QPainter(this).fillRect(rect(), QColor(0, 0, 0, kBackdropAlpha));
    }
    // Every click stops here: nothing below the overlay can be used while it shows.
    void mousePressEvent(QMouseEvent *) override {}
    void mouseReleaseEvent(QMouseEvent *) override {}

private:
    bool m_transparent;
};

QPointer<QWidget> &overlaySlot()
{
    static QPointer<QWidget> slot;
    return slot;
}

} // namespace

void LoadingManager::show(QWidget *context, bool isShow, const QString &text)
{
    if (overlaySlot())
        return;
    // The root navigator of the context, else the nearest one, else the root one.
    Navigator *host = Navigator::rootOf(context);
    if (!host)
        host = Navigator::of(context);
    if (!host)
        return;
    auto *overlay = new LoadingOverlay(host, isShow, text);
    overlay->show();
    overlay->raise();
    overlaySlot() = overlay;
}

void LoadingManager::hide()
{
    if (QWidget *overlay = overlaySlot()) {
        // The overlay disappears at once but is deleted from the event loop, so hide() can be
        // called while one of its events is still being handled.
        overlay->hide();
        overlay->deleteLater();
    }
    // Until the deferred deletion runs the QPointer would still be set, and a show() right after
    // hide() would return early.
    overlaySlot() = nullptr;
}

bool LoadingManager::isShowing()
{
    return !overlaySlot().isNull();
}

QWidget *LoadingManager::overlay()
{
    return overlaySlot();
}

} // namespace core
