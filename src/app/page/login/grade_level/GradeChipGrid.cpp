/*
 * Lays out one stage's chips and passes each tap to the callback its chip was built with. The
 * column count comes from the window's width and the chip size from the grid's own, so the height
 * asked for and the placing both go through columns() and chipSize() and must agree. A chip's
 * chosen look is fixed at construction; showing another choice takes new chips.
 */
#include "page/login/grade_level/GradeChipGrid.h"

#include "core/extension/SizeExtension.h"
#include "page/login/grade_level/GradeLevelController.h"
#include "widget/AssetPainter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace usercenter {

namespace {

using core::SizeExtension;

const QColor kChosenColor(0x0C, 0xCE, 0x94);
const QColor kChipColor(255, 255, 255, 89); // white at 35 %
const QColor kChipTextColor(0x11, 0x11, 0x11);
constexpr double kChipAspect = 32.0 / 100.0;
constexpr double kRowGap = 15;
constexpr double kColumnGap = 10;
constexpr double kChipTextSize = 14;

} // namespace

GradeChip::GradeChip(const QString &name, bool chosen, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_name(name), m_chosen(chosen), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

void GradeChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    core::fillRoundedRect(painter, QRectF(rect()), m_chosen ? kChosenColor : kChipColor, height() / 2.0);
    const QFont font = core::widgetFont(SizeExtension::fs(kChipTextSize), QFont::Medium);
    painter.setFont(font);
    painter.setPen(m_chosen ? QColor(Qt::white) : kChipTextColor);
    // A third of the height stays free at each end to keep the text clear of the round caps; a
    // longer name is cut with an ellipsis.
    const QRect textBox = rect().adjusted(height() / 3, 0, -height() / 3, 0);
    painter.drawText(textBox, Qt::AlignCenter, QFontMetrics(font).elidedText(m_name, Qt::ElideRight, textBox.width()));
}

void GradeChip::mouseReleaseEvent(QMouseEvent *event)
{
    // The pressed chip also gets the release when the pointer has left it, so letting go outside
    // cancels the tap.
    if (rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

GradeChipGrid::GradeChipGrid(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void GradeChipGrid::addChip(GradeChip *chip)
{
    chip->setParent(this);
    m_chips.append(chip);
    updateGeometry();
}

int GradeChipGrid::columns() const
{
    const QWidget *top = window();
    return GradeLevelController::chipColumns(top ? top->width() : width(),
                                             SizeExtension::r(GradeLevelController::kChipWidth));
}

QSizeF GradeChipGrid::chipSize(int width) const
{
    const int n = columns();
    // Three columns in 320 pixels with gaps of 10 leave (320 - 20) / 3 = 100 for a chip's width,
    // and so 32 for its height.
    const double chipWidth = (width - SizeExtension::r(kColumnGap) * (n - 1)) / n;
    return {std::max(0.0, chipWidth), std::max(0.0, chipWidth) * kChipAspect};
}

int GradeChipGrid::heightForWidth(int width) const
{
    if (m_chips.isEmpty())
        return 0;
    // Rounds up: 7 chips in 3 columns give (7 + 2) / 3 = 3 rows, with one gap fewer than rows.
    const int rows = (int(m_chips.size()) + columns() - 1) / columns();
    return qCeil(rows * chipSize(width).height() + (rows - 1) * SizeExtension::r(kRowGap));
}

QSize GradeChipGrid::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : 300;
    return {width, heightForWidth(width)};
}

void GradeChipGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChips();
}

bool GradeChipGrid::event(QEvent *event)
{
    // The column count follows the window's width, which may change without this widget's.
    if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)
        placeChips();
    return QWidget::event(event);
}

void GradeChipGrid::placeChips()
{
    const QSizeF size = chipSize(width());
    const int n = columns();
    // A new column count changes the number of rows, so the parent layout has to ask for the
    // height again; an unchanged count needs no such round.
    if (n != m_placedColumns) {
        m_placedColumns = n;
        updateGeometry();
    }
    for (int i = 0; i < m_chips.size(); ++i) {
        const int row = i / n;
        const int column = i % n;
        const double x = column * (size.width() + SizeExtension::r(kColumnGap));
        const double y = row * (size.height() + SizeExtension::r(kRowGap));
        m_chips[i]->setGeometry(QRectF(QPointF(x, y), size).toRect());
    }
}

} // namespace usercenter
