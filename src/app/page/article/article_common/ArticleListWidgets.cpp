/*
 * Provides a painted pill, a sideways scrolling row of text tabs and a translucent panel for the
 * article pages. The pill measures its text and icon the same way for its size and for its
 * painting, so the two must change together. The tab row only reports taps; the selection moves
 * when its owner calls setTabs. New names build the whole row again, while a new selection touches
 * just the tabs concerned.
 */
#include "ArticleListWidgets.h"

#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/EdgeFade.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/WidgetColors.h"
#include "widget/list_row/ListRowParts.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace browse {

using core::SizeExtension;

// Rounds to the nearest pixel where a plain cast would cut: 5.5 gives 6, not 5.
int px(double value) { return int(std::lround(value)); }

GradientPill::GradientPill(QString text, Style style, std::function<void()> onTap, QWidget *parent)
    : TapArea(std::move(onTap), parent), m_text(std::move(text)), m_style(std::move(style))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The size policy is fixed, so the layout must be told that the size hint may have changed with
// the font, padding or icon. The explicit repaint covers a new look of the same size.
void GradientPill::setStyle(Style style)
{
    m_style = std::move(style);
    updateGeometry();
    update();
}

// Adds both paddings, the text and, with an icon, a gap of 2 plus the icon, then rounds up and
// leaves one spare pixel. Paddings of 12, a text of 40.3 and an icon of 10 make 76.3, so the pill
// is 78 wide.
QSize GradientPill::sizeHint() const
{
    double width = 2 * m_style.hPadding + QFontMetricsF(m_style.font).horizontalAdvance(m_text);
    if (!m_style.trailingIcon.isEmpty())
        width += m_style.iconSize + 2;
    return QSize(int(std::ceil(width)) + 1, px(m_style.height));
}

void GradientPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF box(rect());
    // A negative radius means half the height: 14 for a pill 28 high.
    const double radius = m_style.radius < 0 ? height() / 2.0 : m_style.radius;
    // The gradient wins over a flat ground, and a fully transparent ground paints nothing.
    if (m_style.gradient) {
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, core::widget_colors::kGradientStart);
        gradient.setColorAt(1, core::widget_colors::kGradientEnd);
        core::fillRoundedRect(painter, box, gradient, radius);
    } else if (m_style.ground.alpha() > 0) {
        core::fillRoundedRect(painter, box, m_style.ground, radius);
    }
    if (m_style.outline) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(*m_style.outline, 1));
        // Drawn half a pixel inside, so the one-pixel line lies wholly within the widget instead
        // of being cut at its edge.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    painter.setFont(m_style.font);
    painter.setPen(m_style.textColor);
    const double textWidth = QFontMetricsF(m_style.font).horizontalAdvance(m_text);
    const double iconWidth = m_style.trailingIcon.isEmpty() ? 0 : m_style.iconSize + 2;
    // Text and icon are centred as one group: in the 78 wide pill above, (78 - 40.3 - 12) / 2 puts
    // the text at 12.85.
    const double left = (width() - textWidth - iconWidth) / 2;
    painter.drawText(QRectF(left, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    if (!m_style.trailingIcon.isEmpty())
        core::paintAsset(painter, m_style.trailingIcon,
                         QRectF(left + textWidth + 2, (height() - m_style.iconSize) / 2, m_style.iconSize,
                                m_style.iconSize));
}

TextTabRow::TextTabRow(std::function<void(int)> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A strip dragged sideways fades out where it cuts its items.
    core::EdgeFade::install(m_scroll);
    m_scroll->setWidgetResizable(true);
    core::clearScrollBackground(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll);
    setFixedHeight(px(SizeExtension::r(40)));
}

QWidget *TextTabRow::tabAt(int index) const { return m_tabs.value(index); }

// Does nothing when names and selection are unchanged, restyles tabs when only the selection
// differs, and otherwise builds a new row. The test for an existing row lets a first call with no
// names and selection -1 still build one.
void TextTabRow::setTabs(const QStringList &names, int selected)
{
    if (names == m_names && selected == m_selected && m_row)
        return;
    // Another tab chosen among the same ones: only the two tabs whose look changes change.
    if (names == m_names && m_row && m_tabs.size() == names.size()) {
        // The new selection is stored first, since showTab compares its index with it. Going from
        // 1 to 3 makes tab 1 plain and tab 3 selected; the range check skips -1, which means no
        // tab.
        const int before = std::exchange(m_selected, selected);
        for (int i : {before, selected})
            if (i >= 0 && i < m_tabs.size())
                showTab(i);
        return;
    }
    m_names = names;
    m_selected = selected;
    // Read while the old row is still in place and set again at the end, so new names do not throw
    // the strip back to its start. The scroll bar limits the value to the new row's range.
    const int keep = m_scroll->horizontalScrollBar()->value();
    m_row = new QWidget;
    m_row->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(SizeExtension::r(20)));
    m_tabs.clear();
    for (int i = 0; i < names.size(); ++i) {
        const bool isSelected = i == selected;
        // The tap carries the tab's position, which stays right because new names always bring new
        // tabs.
        auto *tab = new TapArea([this, i]() {
            if (m_onTap)
                m_onTap(i);
        });
        tab->setObjectName(QStringLiteral("textTab"));
        tab->setProperty("selected", isSelected);
        auto *column = new QVBoxLayout(tab);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *label = tabLabel(names[i], isSelected);
        column->addStretch();
        column->addWidget(label, 0, Qt::AlignHCenter);
        auto *line = new core::AssetIconView(QStringLiteral("assets/svg/article/tab_select_line.svg"),
                                             QSizeF(SizeExtension::r(20), SizeExtension::r(6)));
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The underline keeps its place under every tab, shown under the selected one.
        auto *lineSlot = new QWidget;
        // As high as the line asks for: it rounds its scaled size up.
        lineSlot->setFixedHeight(std::max(px(SizeExtension::r(6)), line->sizeHint().height()));
        auto *slotLayout = new QHBoxLayout(lineSlot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        slotLayout->addWidget(line, 0, Qt::AlignHCenter);
        line->setVisible(isSelected);
        line->setObjectName(QStringLiteral("textTabLine"));
        column->addWidget(lineSlot);
        column->addStretch();
        row->addWidget(tab);
        m_tabs << tab;
    }
    // The row is stretched to the viewport when it is narrower, and this takes up the spare width
    // so the tabs stay at the left.
    row->addStretch();
    // A tab's tap may lead here: the old row goes from the event loop.
    if (QWidget *old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // The old row had to be taken out before this: setWidget deletes at once a widget the scroll
    // area still holds, even in the middle of that widget's tap.
    m_scroll->setWidget(m_row);
    m_row->setAutoFillBackground(false); // the panel below shows through
    m_scroll->horizontalScrollBar()->setValue(keep);
}

// The label comes back without a parent, for the caller to put in a layout. Its size is fixed to
// the hint of its own font, as the selected look is larger.
RowText *TextTabRow::tabLabel(const QString &name, bool selected)
{
    const QFont font = core::widgetFont(SizeExtension::r(selected ? 17 : 15), selected ? QFont::Medium : QFont::Normal);
    const QColor colour = selected ? core::widget_colors::kTitleDark : QColor(0x8E, 0x8F, 0x8A);
    auto *label = new RowText(name, {font, colour, 1});
    label->setObjectName(QStringLiteral("textTabLabel"));
    label->setFixedSize(label->sizeHint());
    return label;
}

// Finds the label and the underline by the object names setTabs gave them, so a name changed there
// alone would leave the look unchanged without any error. The index must be in range; setTabs
// checks it.
void TextTabRow::showTab(int index)
{
    QWidget *tab = m_tabs[index];
    const bool selected = index == m_selected;
    tab->setProperty("selected", selected);
    // A label's text and look are fixed when it is made: the tab takes a new one.
    auto *old = tab->findChild<RowText *>(QStringLiteral("textTabLabel"), Qt::FindDirectChildrenOnly);
    if (old) {
        RowText *label = tabLabel(m_names[index], selected);
        // replaceWidget hands back the old layout item, which is ours to delete; the label is a
        // separate object and goes next. It can go at once, as the tab whose tap may be running
        // stays alive.
        delete tab->layout()->replaceWidget(old, label);
        delete old;
        label->show();
    }
    if (auto *line = tab->findChild<QWidget *>(QStringLiteral("textTabLine")))
        line->setVisible(selected);
}

RoundedTopPanel::RoundedTopPanel(double opacity, double radius, QWidget *parent)
    : QWidget(parent), m_opacity(opacity), m_radius(radius)
{
}

// The shape reaches one radius below the widget, so the lower corners and the lower border are
// clipped away. With a radius of 16, a panel 100 high gets a path down to 116, whose lower curves
// begin at 100. The opacity applies to the fill alone; the border stays solid white.
void RoundedTopPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ground(Qt::white);
    ground.setAlphaF(m_opacity);
    const double r = SizeExtension::r(m_radius);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, r), r, r);
    painter.fillPath(path, ground);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawPath(path);
}

} // namespace browse
