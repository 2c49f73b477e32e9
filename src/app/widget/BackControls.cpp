/*
 * Builds the back controls from AssetIconButton and connects their clicks to navigation. The plain
 * button goes through RouteUtils::pop, while the bar looks up its Navigator at the moment of the
 * click and pops that. Both hand followScreen a callback that recomputes their sizes from
 * SizeExtension, and both mark their button with setBackControl.
 */
#include "widget/BackControls.h"

#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "core/base/KeyboardConventions.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace core {

namespace {

const QString kArrowLeftIcon = QStringLiteral("assets/svg/arrow-left.svg");
const QString kBackIcon = QStringLiteral("assets/svg/back.svg");
constexpr double kInkRadius = 8;

QSizeF square(double side)
{
    return QSizeF(side, side);
}

} // namespace

CustomBackButton::CustomBackButton(QWidget *parent)
    : AssetIconButton(kArrowLeftIcon, square(SizeExtension::dr(24, 22)), parent)
{
    setInkRadius(kInkRadius);
    followScreen(this, [this]() { setIconSize(square(SizeExtension::dr(24, 22))); });
    setBackControl(this);
    connect(this, &AssetIconButton::clicked, this, [this]() { RouteUtils::pop(this); });
}

TopBackBarView::TopBackBarView(const QString &title, const QColor &titleColor, QWidget *rightView, QWidget *parent)
    : QWidget(parent), m_back(new AssetIconButton(kBackIcon, square(SizeExtension::dr(24, 24)))),
      m_title(new QLabel(title))
{
    setBackControl(m_back);
    // The lookup starts from the bar itself; when it finds no navigator the click does nothing.
    connect(m_back, &AssetIconButton::clicked, this, [this]() {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop();
    });
    // The arrow and the title take the turned window's sizes in place.
    followScreen(this, [this]() {
        const double icon = SizeExtension::dr(24, 24);
        m_back->setIconSize(QSizeF(icon, icon));
        m_title->setFont(widgetFont(SizeExtension::dr(16, 18), QFont::Bold, true));
    });
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, titleColor);
    m_title->setPalette(palette);
    m_title->setForegroundRole(QPalette::WindowText);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_back, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // Equal stretches share the space left between the icon and the right view, so a right view
    // wider than the icon pushes the title left of the bar's true middle.
    row->addStretch(1);
    row->addWidget(m_title, 0, Qt::AlignCenter);
    row->addStretch(1);
    if (rightView)
        row->addWidget(rightView, 0, Qt::AlignRight | Qt::AlignVCenter);
}

// Accepting the event ends its travel here; an ignored one would go on to the parent widget.
void TopBackBarView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void TopBackBarView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

} // namespace core
