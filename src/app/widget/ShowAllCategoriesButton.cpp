/*
 * Shows the categories as chips in a sheet at the bottom of the window and reports the index of
 * the one chosen. A click on the button goes to openSheet, which wraps a CategorySheet in a
 * BottomSheetRouteView and pushes that as a route on the root navigator. A chip first calls back
 * with its index and then pops the route; the close icon and a press above the sheet close it
 * without the callback.
 */
#include "widget/ShowAllCategoriesButton.h"

#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "widget/FlowLayout.h"
#include "widget/WidgetColors.h"
#include "widget/dialog/DialogRoute.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace core {

namespace {

const QString kAllIcon = QStringLiteral("assets/svg/learn/all_icon.svg");
const QString kCloseIcon = QStringLiteral("assets/svg/widget/close.svg");
const QColor kSelectedBackground(0xDD, 0xED, 0xFC);
const QColor kSelectedText(0x1B, 0x88, 0xEE);
const QColor kChipBorder(0xE9, 0xE9, 0xE9);
const QColor kHeaderLine(0xEE, 0xEE, 0xEE);
constexpr double kSheetHeightShare = 0.55;
constexpr double kCloseIconSize = 24;
constexpr double kSheetCornerRadius = 16;

int px(double value)
{
    return int(std::lround(value));
}

// The sheet's route: it dims the page like a dialog barrier and keeps the sheet at its
// bottom; a press above the sheet closes it.
class BottomSheetRouteView : public QWidget {
public:
    // The layout makes the sheet a child of this view, so the sheet is deleted with it. The
    // stretch takes the height above and keeps the sheet at the bottom.
    explicit BottomSheetRouteView(QWidget *sheet) : m_sheet(sheet)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch();
        layout->addWidget(sheet);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // A view 800 pixels high gives the sheet 440, whatever the number of chips; chips that do
        // not fit are scrolled to.
        m_sheet->setFixedHeight(px(height() * kSheetHeightShare));
    }
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), kDialogBarrierColor); }
    // A press that nothing inside the sheet takes is passed up to this view too, hence the test of
    // the sheet's rectangle.
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        if (!m_sheet->geometry().contains(event->position().toPoint()))
            closeDialog(this);
    }

private:
    QWidget *m_sheet;
};

} // namespace

CategoryChip::CategoryChip(const QString &name, bool selected, QWidget *parent)
    : QWidget(parent), m_name(name), m_selected(selected),
      m_font(widgetFont(SizeExtension::dr(14, 14), selected ? QFont::DemiBold : QFont::Normal, true))
{
    setCursor(Qt::PointingHandCursor);
}

QSize CategoryChip::sizeHint() const
{
    // The width is measured in m_font, the font paintEvent draws with, so the bolder selected chip
    // asks for the room it needs.
    const QFontMetricsF metrics(m_font);
    return QSize(px(metrics.horizontalAdvance(m_name) + SizeExtension::dw(28, 28)),
                 px(metrics.height() + SizeExtension::dh(14, 14)));
}

void CategoryChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double border = m_selected ? 0 : SizeExtension::dr(2, 2);
    // A pen draws half its width on each side of the line: a border of 2 needs the box 1 pixel in
    // to stay inside the widget. A selected chip has no border and fills the whole rectangle.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    const double radius = SizeExtension::r(4);
    painter.setPen(m_selected ? QPen(Qt::NoPen) : QPen(kChipBorder, border));
    painter.setBrush(m_selected ? kSelectedBackground : QColor(Qt::white));
    painter.drawRoundedRect(box, radius, radius);
    painter.setFont(m_font);
    painter.setPen(m_selected ? kSelectedText : widget_colors::kTitleDark);
    painter.drawText(rect(), Qt::AlignCenter, m_name);
}

void CategoryChip::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes Qt send the release to this chip, where clicked comes from;
    // ignored, the press would go on to the parents.
    event->accept();
}

void CategoryChip::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

CategorySheet::CategorySheet(const QList<CategoriesKind> &categories, int selectedIndex,
                             std::function<void(int)> onSelected, QWidget *parent)
    : QWidget(parent), m_close(new AssetIconButton(kCloseIcon, QSizeF(kCloseIconSize, kCloseIconSize)))
{
    auto *title = new QLabel(kTitle);
    title->setFont(widgetFont(SizeExtension::dr(16, 16), QFont::DemiBold));
    title->setAlignment(Qt::AlignCenter);
    // The close icon pops the sheet's navigator directly, choosing nothing.
    connect(m_close, &AssetIconButton::clicked, this, [this]() {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop();
    });

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("categoryHeader"));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(px(SizeExtension::w(16)), px(SizeExtension::h(12)), px(SizeExtension::w(16)),
                                  px(SizeExtension::h(12)));
    headerRow->addWidget(title, 1);
    headerRow->addWidget(m_close);

    auto *chipArea = new QWidget;
    auto *flow = new FlowLayout(px(SizeExtension::w(10)), px(SizeExtension::h(10)), chipArea);
    flow->setContentsMargins(px(SizeExtension::w(16)), px(SizeExtension::h(16)), px(SizeExtension::w(16)),
                             px(SizeExtension::h(16)));
    for (int index = 0; index < categories.size(); ++index) {
        // An index outside the list, such as -1, matches no chip, so none is highlighted.
        auto *chip = new CategoryChip(categories.at(index).name, index == selectedIndex);
        connect(chip, &CategoryChip::clicked, this, [this, index, onSelected]() {
            // The callback runs while the sheet is still open, and each chip holds its own copy of
            // it.
            if (onSelected)
                onSelected(index);
            RouteUtils::pop(this);
        });
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The sheet's own white shows through the list.
    clearScrollBackground(scroll);
    scroll->setWidget(chipArea);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(kHeaderLine.name()));
    column->addWidget(line);
    // The stretch gives the chips the height that the header and the line leave of the sheet's
    // fixed height.
    column->addWidget(scroll, 1);
}

void CategorySheet::paintEvent(QPaintEvent *)
{
    // The corners outside the path are left unpainted, so the dimmed page behind shows there.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Round top corners only: the square bottom runs past the lower edge.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, width(), height() + kSheetCornerRadius), kSheetCornerRadius,
                         kSheetCornerRadius);
    painter.fillPath(shape, Qt::white);
}

ShowAllCategoriesButton::ShowAllCategoriesButton(QList<CategoriesKind> categories, std::function<void(int)> onSelected,
                                                 int selectedIndex, QWidget *parent)
    : AssetIconButton(kAllIcon, QSizeF(SizeExtension::r(24), SizeExtension::r(24)), parent),
      m_categories(std::move(categories)), m_onSelected(std::move(onSelected)), m_selectedIndex(selectedIndex)
{
    // Each click opens a new sheet with copies of the list and the callback. A choice does not
    // change m_selectedIndex, so a reopened sheet highlights the index given at construction.
    connect(this, &AssetIconButton::clicked, this,
            [this]() { openSheet(this, m_categories, m_selectedIndex, m_onSelected); });
}

CategorySheet *ShowAllCategoriesButton::openSheet(QWidget *context, const QList<CategoriesKind> &categories,
                                                  int selectedIndex, std::function<void(int)> onSelected)
{
    auto *sheet = new CategorySheet(categories, selectedIndex, std::move(onSelected));
    Navigator *navigator = Navigator::rootOf(context);
    // Without a root navigator the sheet has no parent to delete it, so that is done here; callers
    // must expect nullptr.
    if (!navigator) {
        delete sheet;
        return nullptr;
    }
    // The view is made before the push so that its sheet can be returned. Through the QPointer the
    // route's builder gives nullptr if the view has been deleted by then.
    QPointer<QWidget> view(new BottomSheetRouteView(sheet));
    navigator->push(new Route(RouteType::modalBottomSheet, RouteSettings{},
                              [view](Route *) -> QWidget * { return view; }));
    return sheet;
}

} // namespace core
