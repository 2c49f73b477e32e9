/*
 * Draws the article screen's rounded boxes, plain labels and page background. A TapBox paints
 * itself from its BoxStyle and turns a left press and release inside it into clicked(); until
 * setTappable(true) it passes mouse events on to its parent. Labels made by plainLabel let the
 * mouse through, so a box keeps receiving taps on its text.
 */
#include "page/article/article_read_tab/ArticleWidgets.h"

#include "core/device/ScreenAdaptation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QPainterPath>

namespace article {

TapBox::TapBox(BoxStyle style, QWidget *parent) : QWidget(parent), m_style(std::move(style)) {}

void TapBox::setBoxStyle(const BoxStyle &style)
{
    m_style = style;
    update();
}

void TapBox::setTappable(bool tappable)
{
    m_tappable = tappable;
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TapBox::tap()
{
    if (m_tappable)
        emit clicked();
}

void TapBox::paintEvent(QPaintEvent *)
{
    // With no fill, gradient or border the box stays see-through and acts as a plain container.
    if (!m_style.fill && !m_style.gradient && !m_style.border)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_style.opacity);
    // A pen strokes half its width on each side of the path, so the box shrinks by that half to
    // keep the outline inside the widget: a width of 1 gives an inset of 0.5.
    const double inset = m_style.border ? m_style.borderWidth / 2 : 0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // For a negative radius, a borderless box 20 high gets 10, which makes both ends half circles.
    const double radius = m_style.radius < 0 ? box.height() / 2 : m_style.radius;
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    if (m_style.topCornersOnly || m_style.bottomCornersOnly) {
        // Square off the other two corners.
        QPainterPath square;
        // The rectangle covers the half whose corners turn square; uniting it with the rounded
        // path leaves one outline, so a border draws no line across the middle. If both flags are
        // set, topCornersOnly wins.
        const QRectF half = m_style.topCornersOnly ? QRectF(box.left(), box.center().y(), box.width(), box.height() / 2)
                                                   : QRectF(box.left(), box.top(), box.width(), box.height() / 2);
        square.addRect(half);
        path = path.united(square);
    }
    QBrush brush = Qt::NoBrush;
    // A gradient takes precedence over a fill when the style has both.
    if (m_style.gradient) {
        QLinearGradient gradient = m_style.verticalGradient ? QLinearGradient(box.topLeft(), box.bottomLeft())
                                                            : QLinearGradient(box.topLeft(), box.topRight());
        gradient.setColorAt(0, m_style.gradient->first);
        gradient.setColorAt(1, m_style.gradient->second);
        brush = gradient;
    } else if (m_style.fill) {
        brush = *m_style.fill;
    }
    painter.setPen(m_style.border ? QPen(*m_style.border, m_style.borderWidth) : QPen(Qt::NoPen));
    painter.setBrush(brush);
    painter.drawPath(path);
}

void TapBox::mousePressEvent(QMouseEvent *event)
{
    if (!m_tappable) {
        // An ignored press goes on to the parent, so an untappable box inside a tappable one does
        // not swallow the tap.
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void TapBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_tappable) {
        event->ignore();
        return;
    }
    const bool wasPressed = m_pressed;
    m_pressed = false;
    event->accept();
    // Any button sets m_pressed, so the left button is checked here; dragging off the box before
    // releasing cancels the tap.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

QLabel *plainLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent, bool wrap)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setWordWrap(wrap);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLabelColor(label, color);
    return label;
}

void setLabelColor(QLabel *label, const QColor &color)
{
    // The colour goes into a copy of the label's own palette, which leaves its other roles as they
    // were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setForegroundRole(QPalette::WindowText);
}

ArticlePageBackground::ArticlePageBackground(qreal middleStop, QWidget *parent)
    : QWidget(parent), _middleStop(middleStop)
{
}

void ArticlePageBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
    gradient.setColorAt(0, QColor(0xBA, 0xDB, 0xFF));
    gradient.setColorAt(_middleStop, QColor(0xF7, 0xF8, 0xFA));
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(rect(), gradient);
}

} // namespace article
