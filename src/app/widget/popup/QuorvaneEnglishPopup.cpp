/*
 * Shows one text bubble at a time over the page, pointing at an anchor given in global
 * coordinates. A controller passes show and hide on to the popup attached to it; the popup
 * measures the text, has the bubble placed, and adds an overlay to the root navigator that paints
 * it and catches taps. Measuring and painting share one line layout, so the text fits the size
 * computed for it. Taps, Escape, the controller and the destructor all close through hidePopup,
 * which reports once per bubble.
 */
#include "QuorvaneEnglishPopup.h"

#include "common/navigation/Navigator.h"
#include "core/base/KeyboardConventions.h"
#include "core/extension/SizeExtension.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

namespace interaction {

namespace {

using core::SizeExtension;

const QColor kBubbleColor(0x5B, 0x71, 0x9C);
const QStringList kBubbleFamilies{"PingFang SC",    "Microsoft YaHei UI", "Microsoft YaHei", "PingFang SC",
                                  "Noto Sans CJK SC", "Noto Sans SC",     "SimHei",          "SimSun"};
constexpr double kLineHeight = 1.5;

QFont bubbleFont()
{
    QFont font;
    font.setFamilies(kBubbleFamilies);
    // The floor of 1 is needed because Qt rejects a pixel size of zero or less.
    font.setPixelSize(std::max(1, qRound(SizeExtension::dr(16, 16))));
    font.setWeight(QFont::Medium);
    return font;
}

double insetH() { return SizeExtension::dw(6, 6); }
double insetV() { return SizeExtension::dh(4, 4); }

BubbleMetrics metrics()
{
    return BubbleMetrics{SizeExtension::dw(10, 10), SizeExtension::dh(6, 6), SizeExtension::dr(10, 10),
                         SizeExtension::dw(16, 16), 2};
}

// The text laid out in lines `width` wide, centred, `kLineHeight` apart; the layout's height.
double layOut(QTextLayout &layout, double width)
{
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // Lines advance by 1.5 font heights and each is centred in its slot: a 20 high line in a 30
    // high slot starts 5 below the slot's top, and two such lines return 60.
    const double lineHeight = QFontMetricsF(layout.font()).height() * kLineHeight;
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2));
        y += lineHeight;
    }
    layout.endLayout();
    return y;
}

// The widest line of the text with no width limit (hard line breaks still break).
double widestLine(const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The overlay entry: a transparent layer that takes every tap outside the bubble, with the
// body and the arrow row placed on it.
class BubbleOverlay : public QWidget {
public:
    BubbleOverlay(QString text, QSizeF size, BubblePlacement placement, std::function<void()> onOutsideTap)
        : m_text(std::move(text)), m_size(size), m_placement(placement), m_onOutsideTap(std::move(onOutsideTap))
    {
        setObjectName(QStringLiteral("bubbleOverlay"));
        // Only the bubble is painted: the page shows around it.
        setProperty("layoutSeeThrough", true);
    }

    QRectF bodyRect() const
    {
        // topLeft is the corner of body and arrow together. Below the anchor the arrow comes
        // first: with topLeft at y = 200 and an arrow 6 high, the arrow starts at 200 and the body
        // at 206.
        const double arrowHeight = metrics().arrowHeight;
        const QPointF at = m_placement.topLeft + QPointF(0, m_placement.below ? arrowHeight : 0);
        return QRectF(at, m_size);
    }
    QRectF arrowRect() const
    {
        const BubbleMetrics m = metrics();
        const double y = m_placement.below ? m_placement.topLeft.y() : bodyRect().bottom();
        return QRectF(m_placement.topLeft.x() + m_placement.arrowLeft, y, m.arrowWidth, m.arrowHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kBubbleColor);
        const QRectF body = bodyRect();
        const double radius = SizeExtension::dr(10, 10);
        painter.drawRoundedRect(body, radius, radius);
        paintArrow(painter);

        QTextLayout layout(m_text.trimmed(), bubbleFont());
        // Trimming, font and line layout must match measureBubbleSize, or the text could outgrow
        // the body. When the minimum width applies, the lines get more room than measured and stay
        // centred in it.
        layOut(layout, body.width() - 2 * insetH());
        painter.setPen(Qt::white);
        layout.draw(&painter, body.topLeft() + QPointF(insetH(), insetV()));
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        const QPointF at = event->position();
        // Presses on the body or the arrow are swallowed without closing the bubble.
        if (!bodyRect().contains(at) && !arrowRect().contains(at))
            m_onOutsideTap();
    }

private:
    // Drawn pointing down under the body; turned half a turn above it.
    void paintArrow(QPainter &painter) const
    {
        const QRectF box = arrowRect();
        const double w = box.width(), h = box.height();
        QPainterPath path;
        // Two mirrored halves meet at the tip: in a 16 by 6 box the left side passes (5.76, 3.72)
        // and ends at (8, 6).
        path.moveTo(0, 0);
        path.quadTo(0.18 * w, 0.08 * h, 0.36 * w, 0.62 * h);
        path.quadTo(0.44 * w, 0.82 * h, 0.5 * w, h);
        path.quadTo(0.56 * w, 0.82 * h, 0.64 * w, 0.62 * h);
        path.quadTo(0.82 * w, 0.08 * h, w, 0);
        path.closeSubpath();
        painter.save();
        painter.translate(box.center());
        if (m_placement.below)
            painter.rotate(180);
        painter.translate(-w / 2, -h / 2);
        painter.drawPath(path);
        painter.restore();
    }

    QString m_text;
    QSizeF m_size;
    BubblePlacement m_placement;
    std::function<void()> m_onOutsideTap;
};

} // namespace

void QuorvaneEnglishPopupController::show(const QRectF &anchor, const QString &text)
{
    if (m_popup)
        m_popup->showAt(anchor, text);
}

void QuorvaneEnglishPopupController::hide()
{
    if (m_popup)
        m_popup->hidePopup(true);
}

QuorvaneEnglishPopup::QuorvaneEnglishPopup(QWidget *child, QuorvaneEnglishPopupController *controller,
                                           std::function<void()> onShow, std::function<void()> onHide, QWidget *parent)
    : QWidget(parent), m_onShow(std::move(onShow)), m_onHide(std::move(onHide))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    setController(controller);
}

QuorvaneEnglishPopup::~QuorvaneEnglishPopup()
{
    // Another popup may have taken over the controller since, and its link must stay.
    if (m_controller && m_controller->m_popup == this)
        m_controller->m_popup = nullptr;
    // The overlay sits in the navigator, not under this widget, so it has to be closed here;
    // onHide is still called for it.
    hidePopup(true);
}

void QuorvaneEnglishPopup::setController(QuorvaneEnglishPopupController *controller)
{
    // Setting the same controller again leaves an open bubble alone, while replacing one closes
    // it.
    if (controller == m_controller)
        return;
    const bool replacing = m_controller != nullptr;
    if (m_controller && m_controller->m_popup == this)
        m_controller->m_popup = nullptr;
    m_controller = controller;
    if (m_controller)
        m_controller->m_popup = this;
    if (replacing)
        hidePopup(true);
}

QSizeF QuorvaneEnglishPopup::measureBubbleSize(const QString &text, double windowWidth)
{
    const double maxWidth = bubbleMaxWidth(windowWidth, SizeExtension::dw(72, 72), SizeExtension::dw(300, 208),
                                           SizeExtension::dw(48, 32));
    const double innerLimit = std::max(0.0, maxWidth - 2 * insetH());
    const QString trimmed = text.trimmed();
    const QFont font = bubbleFont();
    // With scaled values of 4, 6 and 72, an advance of 100 gives a text width of 104 and a bubble
    // of 116; an advance of 20 gives 24 and 36, raised to 72. Longer text is held to the inner
    // limit and wraps.
    const double textWidth = std::min(widestLine(trimmed, font) + SizeExtension::dw(4, 4), innerLimit);
    QTextLayout layout(trimmed, font);
    const double textHeight = layOut(layout, textWidth);
    const double width = std::clamp(textWidth + 2 * insetH(), SizeExtension::dw(72, 72), maxWidth);
    return QSizeF(width, textHeight + 2 * insetV());
}

void QuorvaneEnglishPopup::showAt(const QRectF &anchor, const QString &text)
{
    // Comes first because it clears m_text, and so that blank text simply closes the open bubble.
    hidePopup(true);
    if (text.trimmed().isEmpty())
        return;
    m_text = text;
    showPopup(anchor);
}

void QuorvaneEnglishPopup::showPopup(const QRectF &anchor)
{
    core::Navigator *overlay = core::Navigator::rootOf(this);
    if (!overlay)
        return;
    const QRectF local(overlay->mapFromGlobal(anchor.topLeft()), overlay->mapFromGlobal(anchor.bottomRight()));
    const QSizeF size = measureBubbleSize(m_text, window()->width());
    const BubblePlacement placement = placeBubble(local, overlay->size(), size, metrics());
    // The entry is deleted later than it is closed, so its callbacks check a QPointer instead of
    // relying on this popup still existing.
    QPointer<QuorvaneEnglishPopup> self(this);
    auto *entry = new BubbleOverlay(m_text, size, placement, [self]() {
        if (self)
            self->hidePopup(true);
    });
    overlay->addOverlay(entry);
    // Escape closes the bubble as a tap outside it does, before the page under it.
    core::setEscapeDismiss(entry, [self]() {
        if (self)
            self->hidePopup(true);
    });
    // Covering the whole navigator lets the entry catch taps anywhere outside the bubble.
    entry->setGeometry(overlay->rect());
    entry->show();
    entry->raise();
    // Set before onShow runs, so that a callback that hides the bubble finds it.
    m_overlay = entry;
    if (m_onShow)
        m_onShow();
}

void QuorvaneEnglishPopup::hidePopup(bool notify)
{
    // With no bubble open nothing is reported, so onHide only follows one that was shown.
    if (!m_overlay)
        return;
    QWidget *entry = m_overlay;
    // Cleared early so that a nested call returns at once.
    m_overlay = nullptr;
    entry->hide();
    // Deletion is deferred because this can run inside the entry's own press handler.
    entry->deleteLater();
    m_text.clear();
    // Comes last, so the callback may show a new bubble without its state being wiped.
    if (notify && m_onHide)
        m_onHide();
}

} // namespace interaction
