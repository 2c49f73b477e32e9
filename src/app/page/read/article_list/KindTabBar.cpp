/*
 * Paints a row of text tabs on one inner strip that the scroll area moves sideways. Painting, hit
 * testing and scrolling share the same rectangles, which are measured from the label fonts on each
 * call. As the current label has a larger font, changing the selection changes the widths too, so
 * the strip is resized then as well as on new labels. A tap only emits tapped(); the selection
 * moves when setCurrent() is called.
 */
#include "page/read/article_list/KindTabBar.h"

#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/EdgeFade.h"
#include "widget/AssetPainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScroller>

#include <cmath>

namespace browse {

namespace {

using core::SizeExtension;

const QColor kCurrentColor(0x19, 0x1D, 0x31);
const QColor kOtherColor(0x8E, 0x8F, 0x8A);
const QColor kUnderline(0x1B, 0x88, 0xEE);
constexpr double kCurrentSize = 20;
constexpr double kOtherSize = 16;
constexpr double kTabPadding = 20;
constexpr double kUnderlineInset = 20;
constexpr double kUnderlineThickness = 2;

} // namespace

// Measures, paints and hit-tests the labels. It keeps no copy of them: labels and current index
// are read from the bar, so the bar must resize and update the strip after changing either.
class KindTabBar::Strip : public QWidget {
public:
    explicit Strip(KindTabBar *bar) : m_bar(bar) {}

    QFont fontFor(int index) const
    {
        return index == m_bar->m_current ? core::widgetFont(SizeExtension::fs(kCurrentSize), QFont::Medium)
                                         : core::widgetFont(SizeExtension::fs(kOtherSize));
    }
    int tabWidth(int index) const
    {
        const QFontMetrics metrics(fontFor(index));
        return metrics.horizontalAdvance(m_bar->m_labels[index]) + 2 * int(std::round(SizeExtension::w(kTabPadding)));
    }
    QRect rectOf(int index) const
    {
        // Tabs stand side by side without gaps: with widths 80, 72 and 72 the third one starts at
        // 152.
        int x = 0;
        for (int i = 0; i < index; ++i)
            x += tabWidth(i);
        return {x, 0, tabWidth(index), height()};
    }
    QSize sizeHint() const override
    {
        int width = 0;
        for (int i = 0; i < m_bar->m_labels.size(); ++i)
            width += tabWidth(i);
        return {width, m_bar->viewport()->height()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < m_bar->m_labels.size(); ++i) {
            const QRect box = rectOf(i);
            painter.setFont(fontFor(i));
            painter.setPen(i == m_bar->m_current ? kCurrentColor : kOtherColor);
            painter.drawText(box, Qt::AlignCenter, m_bar->m_labels[i]);
            if (i == m_bar->m_current) {
                // The inset equals the tab padding, so the line is about as wide as the text.
                const double inset = SizeExtension::w(kUnderlineInset);
                const double thickness = std::max(1.0, SizeExtension::r(kUnderlineThickness));
                // QRect::bottom() is the last row inside the box, hence the + 1. In a box 40 high,
                // with a thickness of 2 and a lift of 6, the line starts at 32.
                painter.fillRect(QRectF(box.left() + inset, box.bottom() + 1 - thickness - SizeExtension::h(6),
                                        std::max(0.0, box.width() - 2 * inset), thickness),
                                 kUnderline);
            }
        }
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        for (int i = 0; i < m_bar->m_labels.size(); ++i)
            if (rectOf(i).contains(event->position().toPoint()))
                emit m_bar->tapped(i);
    }
    // An ignored press would pass to the parent, and the release that reports the tap would not
    // come here.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    KindTabBar *m_bar;
};

KindTabBar::KindTabBar(QWidget *parent) : QScrollArea(parent), m_strip(new Strip(this))
{
    setObjectName(QStringLiteral("kindTabBar"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Dragged sideways: it fades out where it cuts its content.
    core::EdgeFade::install(this);
    // The strip keeps its own width, which may exceed the viewport; that is why every change below
    // resizes it by hand.
    setWidgetResizable(false);
    core::clearScrollBackground(this);
    m_strip->setObjectName(QStringLiteral("kindTabStrip"));
    setWidget(m_strip);
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
}

void KindTabBar::setLabels(const QStringList &labels)
{
    m_labels = labels;
    m_strip->resize(m_strip->sizeHint().width(), viewport()->height());
    m_strip->update();
}

void KindTabBar::setCurrent(int index)
{
    m_current = index;
    m_strip->resize(m_strip->sizeHint().width(), viewport()->height());
    m_strip->update();
    // The margin is half the tab plus one pixel, so the whole label comes into view: a tab at 152
    // with width 72 has its centre at 187, and a margin of 37 covers 150 to 224. An index out of
    // range, such as -1, selects nothing and does not scroll.
    if (index >= 0 && index < m_labels.size())
        ensureVisible(m_strip->rectOf(index).center().x(), 0, m_strip->rectOf(index).width() / 2 + 1, 0);
}

void KindTabBar::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    m_strip->resize(m_strip->sizeHint().width(), viewport()->height());
}

QRect KindTabBar::labelRect(int index) const
{
    if (index < 0 || index >= m_labels.size())
        return {};
    // The strip's position turns negative as it scrolls: moved by 50, a tab at 152 is found at
    // 102.
    return m_strip->rectOf(index).translated(m_strip->pos());
}

} // namespace browse
