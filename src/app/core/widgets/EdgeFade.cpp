/*
 * Fades the cut ends of a sideways scrolling area by putting a gradient opacity mask on its
 * viewport. install() makes two marker children, and the left one serves both edges as event
 * filter and as context of the scroll bar connections. Scrolling, a changed range and a resized,
 * moved or shown strip all lead to follow(), which works out markers and mask afresh from the
 * bar's position, so no scroll state is kept between calls.
 */
#include "core/widgets/EdgeFade.h"

#include "core/extension/SizeExtension.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QScrollBar>

#include <algorithm>

namespace core {

namespace {

constexpr double kFadeWidth = 28;

} // namespace

void EdgeFade::install(QAbstractScrollArea *strip)
{
    // A strip that fades already keeps its fades (a row both attached and installed by hand).
    if (!strip || strip->findChild<EdgeFade *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto *left = new EdgeFade(strip, Qt::LeftEdge);
    new EdgeFade(strip, Qt::RightEdge);
    strip->installEventFilter(left);
    strip->viewport()->installEventFilter(left);
    QScrollBar *bar = strip->horizontalScrollBar();
    QObject::connect(bar, &QScrollBar::valueChanged, left, [strip]() { follow(strip); });
    // Items added or removed change what is cut without any scrolling, so the range is followed as
    // well as the value.
    QObject::connect(bar, &QScrollBar::rangeChanged, left, [strip]() { follow(strip); });
    follow(strip);
}

EdgeFade::EdgeFade(QAbstractScrollArea *strip, Qt::Edge edge) : QWidget(strip), m_edge(edge)
{
    setObjectName(edge == Qt::LeftEdge ? QStringLiteral("leftEdgeFade") : QStringLiteral("rightEdgeFade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // It marks the faded band over the strip's items and paints nothing itself.
    setProperty("layoutOverlay", true);
    setProperty("layoutSeeThrough", true);
}

void EdgeFade::follow(QAbstractScrollArea *strip)
{
    QWidget *view = strip->viewport();
    const QRect box = view->geometry();
    // At most a quarter of the view, so that half of it stays solid between two fades: a view 80
    // wide gets fades of 20 or less.
    const int width = std::min(int(SizeExtension::r(kFadeWidth)), box.width() / 4);
    const QScrollBar *bar = strip->horizontalScrollBar();
    const bool cutLeft = bar->value() > bar->minimum();
    const bool cutRight = bar->value() < bar->maximum();
    for (auto *fade : strip->findChildren<EdgeFade *>(Qt::FindDirectChildrenOnly)) {
        const bool left = fade->m_edge == Qt::LeftEdge;
        // QRect::right() is left + width - 1, hence the + 1 that puts the right marker flush with
        // the edge.
        fade->setGeometry(left ? box.left() : box.right() + 1 - width, box.top(), width, box.height());
        fade->setVisible((left ? cutLeft : cutRight) && width > 0);
        fade->raise();
    }
    auto *mask = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    // With nothing cut the effect goes altogether; Qt deletes it when null is set, and the next
    // cut makes a new one.
    if (!cutLeft && !cutRight) {
        if (mask)
            view->setGraphicsEffect(nullptr);
        return;
    }
    if (!mask) {
        mask = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(mask);
    }
    // The gradient runs from 0 to 1 across the view, so the fade becomes a share of it: 28 in a
    // view of 280 gives 0.1, with stops at 0, 0.1, 0.9 and 1.
    const double share = box.width() > 0 ? double(width) / box.width() : 0;
    QLinearGradient gradient(0, 0, 1, 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, cutLeft ? Qt::transparent : Qt::black);
    gradient.setColorAt(share, Qt::black);
    gradient.setColorAt(1 - share, Qt::black);
    gradient.setColorAt(1, cutRight ? Qt::transparent : Qt::black);
    mask->setOpacityMask(gradient);
}

bool EdgeFade::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show)
        if (auto *strip = qobject_cast<QAbstractScrollArea *>(parentWidget()))
            follow(strip);
    return QWidget::eventFilter(watched, event);
}

} // namespace core
