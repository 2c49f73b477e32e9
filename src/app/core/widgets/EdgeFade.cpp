#include "core/widgets/EdgeFade.h"

#include "core/extension/SizeExtension.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

namespace core {

namespace {

constexpr double kFadeWidth = 28;

} // namespace

void EdgeFade::install(QAbstractScrollArea *strip, const QColor &ground)
{
    new EdgeFade(strip, Qt::LeftEdge, ground);
    new EdgeFade(strip, Qt::RightEdge, ground);
}

EdgeFade::EdgeFade(QAbstractScrollArea *strip, Qt::Edge edge, const QColor &ground)
    : QWidget(strip), m_strip(strip), m_edge(edge), m_ground(ground)
{
    setObjectName(edge == Qt::LeftEdge ? QStringLiteral("leftEdgeFade") : QStringLiteral("rightEdgeFade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // It lies over the strip's items on purpose, and lets them show through.
    setProperty("layoutOverlay", true);
    setProperty("layoutSeeThrough", true);
    strip->installEventFilter(this);
    strip->viewport()->installEventFilter(this);
    QScrollBar *bar = strip->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &EdgeFade::follow);
    connect(bar, &QScrollBar::rangeChanged, this, &EdgeFade::follow);
    follow();
}

void EdgeFade::follow()
{
    const QRect view = m_strip->viewport()->geometry();
    const int width = std::min(int(SizeExtension::r(kFadeWidth)), view.width() / 4);
    const QScrollBar *bar = m_strip->horizontalScrollBar();
    const bool cut = m_edge == Qt::LeftEdge ? bar->value() > bar->minimum() : bar->value() < bar->maximum();
    if (m_edge == Qt::LeftEdge)
        setGeometry(view.left(), view.top(), width, view.height());
    else
        setGeometry(view.right() + 1 - width, view.top(), width, view.height());
    setVisible(cut && width > 0);
    raise();
}

bool EdgeFade::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::LayoutRequest)
        follow();
    return QWidget::eventFilter(watched, event);
}

void EdgeFade::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor clear = m_ground;
    clear.setAlpha(0);
    QLinearGradient gradient(rect().topLeft(), rect().topRight());
    gradient.setColorAt(0, m_edge == Qt::LeftEdge ? m_ground : clear);
    gradient.setColorAt(1, m_edge == Qt::LeftEdge ? clear : m_ground);
    painter.fillRect(rect(), gradient);
}

} // namespace core
