#include "widget/list_row/PaintedPiece.h"

#include <QPaintEvent>
#include <QPainter>

namespace browse {

namespace {

// The largest size a layout item may take (QLAYOUTSIZE_MAX).
constexpr int kLayoutMax = 524287;

} // namespace

PaintedPiece::PaintedPiece(QSizePolicy policy, Qt::Alignment alignment) : QLayoutItem(alignment), m_policy(policy) {}

QSize PaintedPiece::sizeHint() const
{
    // A widget's preferred size never falls below its least size, and an ignored direction
    // asks for nothing.
    QSize size = preferredSize().expandedTo(leastSize()).expandedTo(QSize(0, 0));
    if (m_policy.horizontalPolicy() == QSizePolicy::Ignored)
        size.setWidth(0);
    if (m_policy.verticalPolicy() == QSizePolicy::Ignored)
        size.setHeight(0);
    return size;
}

QSize PaintedPiece::minimumSize() const
{
    // A direction that may shrink goes down to the least size, one that may not keeps the
    // preferred size, an ignored one goes down to nothing.
    const QSize preferred = preferredSize();
    const QSize least = leastSize();
    QSize size(0, 0);
    const auto smallest = [](QSizePolicy::Policy policy, int preferredValue, int leastValue) {
        if (policy == QSizePolicy::Ignored)
            return 0;
        if (policy & QSizePolicy::ShrinkFlag)
            return leastValue;
        return std::max(preferredValue, leastValue);
    };
    size.setWidth(smallest(m_policy.horizontalPolicy(), preferred.width(), least.width()));
    size.setHeight(smallest(m_policy.verticalPolicy(), preferred.height(), least.height()));
    return size.expandedTo(QSize(0, 0));
}

QSize PaintedPiece::maximumSize() const
{
    const Qt::Alignment align = alignment();
    if ((align & Qt::AlignHorizontal_Mask) && (align & Qt::AlignVertical_Mask))
        return QSize(kLayoutMax, kLayoutMax);
    const QSize hint = preferredSize().expandedTo(leastSize());
    QSize size(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (!(align & Qt::AlignHorizontal_Mask) && !(m_policy.horizontalPolicy() & QSizePolicy::GrowFlag))
        size.setWidth(hint.width());
    if (!(align & Qt::AlignVertical_Mask) && !(m_policy.verticalPolicy() & QSizePolicy::GrowFlag))
        size.setHeight(hint.height());
    if (align & Qt::AlignHorizontal_Mask)
        size.setWidth(kLayoutMax);
    if (align & Qt::AlignVertical_Mask)
        size.setHeight(kLayoutMax);
    return size;
}

Qt::Orientations PaintedPiece::expandingDirections() const
{
    Qt::Orientations directions = m_policy.expandingDirections();
    if (alignment() & Qt::AlignHorizontal_Mask)
        directions &= ~Qt::Horizontal;
    if (alignment() & Qt::AlignVertical_Mask)
        directions &= ~Qt::Vertical;
    return directions;
}

void PaintedPiece::setGeometry(const QRect &rect)
{
    // Placed in its cell as a widget item places its widget: no larger than it may grow, to
    // its preferred size along an aligned direction, at the left and centred vertically
    // unless aligned otherwise.
    QSize size = rect.size().boundedTo(maximumSize());
    const Qt::Alignment align = alignment();
    if (align & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)) {
        QSize preferred = sizeHint();
        const QSize own = preferredSize().expandedTo(QSize(0, 0));
        if (m_policy.horizontalPolicy() == QSizePolicy::Ignored)
            preferred.setWidth(own.width());
        if (m_policy.verticalPolicy() == QSizePolicy::Ignored)
            preferred.setHeight(own.height());
        if (align & Qt::AlignHorizontal_Mask)
            size.setWidth(std::min(size.width(), preferred.width()));
        if (align & Qt::AlignVertical_Mask)
            size.setHeight(std::min(size.height(), hasHeightForWidth() ? heightForWidth(size.width()) : preferred.height()));
    }
    int x = rect.x();
    int y = rect.y();
    if (align & Qt::AlignRight)
        x += rect.width() - size.width();
    else if (align & Qt::AlignHCenter)
        x += (rect.width() - size.width()) / 2;
    if (align & Qt::AlignBottom)
        y += rect.height() - size.height();
    else if (!(align & Qt::AlignTop))
        y += (rect.height() - size.height()) / 2;
    m_geometry = QRect(QPoint(x, y), size);
}

QSize PaintedPiece::neededSize() const
{
    const QSize preferred = preferredSize().expandedTo(leastSize());
    return QSize(preferred.width(), hasHeightForWidth() ? heightForWidth(m_geometry.width()) : preferred.height());
}

PieceCanvas::PieceCanvas(QWidget *parent) : QWidget(parent) {}

void PieceCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    for (const PaintedPiece *piece : m_pieces) {
        const QRect box = piece->geometry();
        if (box.isEmpty() || !event->rect().intersects(box))
            continue;
        painter.save();
        painter.setClipRect(box);
        piece->paint(painter);
        painter.restore();
    }
}

} // namespace browse
