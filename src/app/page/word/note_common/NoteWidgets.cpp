/*
 * Paints and places the notebook pages' shared views by hand, from lengths kept in design units
 * and converted by SizeExtension at the time of use. The panel converts while painting, so a
 * repaint is enough for it. The pill button and the card grid hold pixel sizes in their fixed
 * height, font or child geometries, so they also listen for ScreenAdaptation::changed and compute
 * these again.
 */
#include "page/word/note_common/NoteWidgets.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "widget/AssetPainter.h"
#include "widget/WidgetColors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace notebook {

using core::SizeExtension;

PillButton::PillButton(const QString &text, double height, Style style, QWidget *parent)
    : QPushButton(text, parent), m_style(style)
{
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    // The text's colour of the style is the palette's, which paintEvent draws with.
    QColor textColor = Qt::white;
    switch (m_style) {
    case Style::gradient:
        break;
    case Style::lightRed:
        textColor = QColor(0xF5, 0x52, 0x4B);
        break;
    case Style::outlined:
        textColor = core::widget_colors::kGradientEnd;
        break;
    case Style::plain:
        textColor = QColor(0x99, 0x99, 0x99);
        break;
    }
    QPalette palette = this->palette();
    palette.setColor(QPalette::ButtonText, textColor);
    setPalette(palette);
    applySizes(height);
    // Its height and font are in design units: a turned window sizes it anew.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this,
            [this, height]() { applySizes(height); });
}

// Runs from the constructor and after each change of the window's layout. It reads m_style for the
// font's weight, so the style must be set before the first call.
void PillButton::applySizes(double height)
{
    setFixedHeight(qRound(SizeExtension::h(height)));
    setFont(core::widgetFont(SizeExtension::dr(16, 15), m_style == Style::plain ? QFont::Normal : QFont::Bold));
}

void PillButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF box = QRectF(rect());
    // Half the height makes both ends semicircles: 23 for a button 46 pixels high.
    const double radius = box.height() / 2;
    switch (m_style) {
    case Style::gradient: {
        QLinearGradient gradient(box.topLeft(), box.topRight());
        gradient.setColorAt(0, core::widget_colors::kGradientStart);
        gradient.setColorAt(1, core::widget_colors::kGradientEnd);
        // Antialiased whole, the pill makes enough spans for the raster engine to split them over
        // Qt's thread pool and wait, in every repaint of a page that scrolls above the button.
        // The text below is drawn in the state the plain rounded fill leaves.
        core::fillRoundedCard(painter, rect(), gradient, radius);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        break;
    }
    case Style::lightRed:
        core::fillRoundedRect(painter, box, QColor(0xFF, 0xEC, 0xEB), radius);
        break;
    case Style::outlined:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(core::widget_colors::kGradientEnd, 1.2));
        painter.setBrush(Qt::white);
        // A pen 1.2 wide is centred on its path, so the path moves in by half of that, 0.6, or the
        // outer half of the line would be clipped at the widget's edge. The radius shrinks by as
        // much to keep the ends round.
        painter.drawRoundedRect(box.adjusted(0.6, 0.6, -0.6, -0.6), radius - 0.6, radius - 0.6);
        break;
    case Style::plain:
        break;
    }
    // A faint black veil, alpha 20 of 255, marks the press. It goes over the ground but under the
    // text, and the plain style gets it too.
    if (isDown()) {
        core::fillRoundedRect(painter, box, QColor(0, 0, 0, 20), radius);
        painter.setPen(Qt::NoPen);
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(font());
    painter.drawText(box, Qt::AlignCenter, text());
}

RoundedTopPanel::RoundedTopPanel(double opacity, double radius, QWidget *parent)
    : QWidget(parent), m_opacity(opacity), m_radius(radius)
{
}

void RoundedTopPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double radius = SizeExtension::r(m_radius);
    QColor white(Qt::white);
    white.setAlphaF(m_opacity);
    // The box reaches one radius below the widget, where its lower round corners are clipped away:
    // with a height of 100 and a radius of 16 it is 116 high, and only the top corners show.
    core::fillRoundedRect(painter, QRectF(rect()).adjusted(0, 0, 0, radius), white, radius);
}

CardGrid::CardGrid(double cardHeight, double spacing, QWidget *parent)
    : QWidget(parent), m_cardHeight(cardHeight), m_spacing(spacing)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A turned window can change both the column count and the card height. updateGeometry makes
    // the parent layout ask for the height again, and place() is called directly because no resize
    // event comes if the size stays the same.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() {
        updateGeometry();
        place();
    });
}

void CardGrid::setCards(const QList<QWidget *> &cards)
{
    // The old cards are hidden at once but deleted later, so one whose own signal led here can
    // finish its handler. All of them go, so the new list must not reuse any.
    for (QWidget *old : std::as_const(m_cards)) {
        old->hide();
        old->deleteLater();
    }
    m_cards = cards;
    for (auto *card : m_cards) {
        // Setting a parent hides a widget, hence the show() after it.
        card->setParent(this);
        card->show();
    }
    updateGeometry();
    place();
}

int CardGrid::columns() const
{
    return SizeExtension::isLandscapeWindow() ? 2 : 1;
}

int CardGrid::heightForWidth(int) const
{
    if (m_cards.isEmpty())
        return 0;
    const int n = columns();
    // Rounds up to whole rows: 5 cards in 2 columns give (5 + 2 - 1) / 2 = 3.
    const int rows = int((m_cards.size() + n - 1) / n);
    // Spacing lies only between rows, so 3 rows have 2 gaps. The empty case has returned above, as
    // its -1 gap would make the height negative.
    return qRound(rows * SizeExtension::h(m_cardHeight) + (rows - 1) * SizeExtension::h(m_spacing));
}

QSize CardGrid::sizeHint() const
{
    return QSize(width(), heightForWidth(width()));
}

void CardGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void CardGrid::place()
{
    const int n = columns();
    const double spacing = SizeExtension::w(m_spacing);
    const double rowSpacing = SizeExtension::h(m_spacing);
    // For example, a width of 400 with 2 columns and a spacing of 10 gives cards 195 wide, the
    // second starting at 205.
    const double cardWidth = (width() - (n - 1) * spacing) / n;
    const double cardHeight = SizeExtension::h(m_cardHeight);
    for (int i = 0; i < m_cards.size(); ++i) {
        const int row = i / n;
        const int column = i % n;
        // Each position is rounded from its exact value, not summed from rounded widths, so
        // rounding errors do not add up down a long grid.
        m_cards[i]->setGeometry(qRound(column * (cardWidth + spacing)), qRound(row * (cardHeight + rowSpacing)),
                                qRound(cardWidth), qRound(cardHeight));
    }
}

// Opens its own painter on the widget, so call it from that widget's paintEvent while no other
// painter is active on it.
void paintCard(QWidget *widget, const QColor &color, double radius)
{
    QPainter painter(widget);
    core::fillRoundedRect(painter, QRectF(widget->rect()), color, SizeExtension::r(radius));
}

} // namespace notebook
