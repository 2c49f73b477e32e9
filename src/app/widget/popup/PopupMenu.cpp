/*
 * Opens a floating box beside a trigger and lends it the menu's content while it is open. A
 * release on the trigger builds a PopupLayer and pushes it as a route; the layer places the box,
 * grows a picture of it, then swaps in the live box. Closing runs the animation back to 0, and its
 * end pops the route. The content moves from the menu into the box on opening and returns in the
 * layer's destructor. The vertical menu builds that content from its items and lays them out again
 * when the window shape flips.
 */
#include "PopupMenu.h"

#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "widget/AssetPainter.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace interaction {

namespace {

using core::SizeExtension;

const QColor kPopupBarrier(0, 0, 0, 51); // black at 20 %
const QColor kBoxShadow(0, 0, 0, 26);    // black at 10 %
const QColor kLandscapeDivider(0x89, 0x89, 0x89);
const QColor kPortraitDivider(0xE5, 0xE5, 0xE5);
const QColor kFocusCursor(0xE3, 0xE3, 0xE3);
constexpr double kArrowWidth = 16;
constexpr double kArrowHeight = 8;
// Strip kept free on the arrow's side of the placed box. When h(6) gives 6, that gap and the
// arrow's 8 fill the 14 exactly, so the arrow's base touches the white box.
constexpr double kBoxMargin = 14;
constexpr double kBoxRadius = 8;
constexpr double kBoxMinWidth = 50;

int px(double value) { return qRound(value); }

// A divider line with its horizontal margin on both sides.
class Divider : public QWidget {
public:
    Divider(QColor color, QSize line, int margin) : m_color(color), m_margin(margin)
    {
        setFixedSize(line.width() + 2 * margin, line.height());
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect().adjusted(m_margin, 0, -m_margin, 0), m_color); }

private:
    QColor m_color;
    int m_margin;
};

// Takes the keyboard focus each time the popup shows it.
class FocusField : public QLineEdit {
protected:
    void showEvent(QShowEvent *event) override
    {
        QLineEdit::showEvent(event);
        // Queued so that the show runs its course first; the call is dropped if the field is
        // deleted before it. The box is shown again when the opening animation ends, which brings
        // another show event and so the focus.
        QTimer::singleShot(0, this, [this]() { setFocus(); });
    }
};

// The white rounded box with the content inside.
class PopupBox : public QWidget {
public:
    PopupBox(QWidget *content, QColor color, double inset) : m_color(color)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(px(inset), px(inset), px(inset), px(inset));
        layout->addWidget(content);
        // The menu hides its content explicitly, and Qt doesn't show such a child along with its
        // parent, so it has to be shown by hand.
        content->show();
        setMinimumWidth(px(kBoxMinWidth));
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(kBoxShadow);
        shadow->setBlurRadius(8);
        shadow->setOffset(0, 0);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), m_color, kBoxRadius);
    }

private:
    QColor m_color;
};

} // namespace

PopupMenu::PopupMenu(QWidget *child, QWidget *content, PopupMenuOptions options, QWidget *parent)
    : QWidget(parent), m_child(child), m_content(content), m_options(options)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    content->hide();
    content->setParent(this);
    // The trigger keeps its own presses; the menu only watches for the release.
    child->installEventFilter(this);
}

PopupMenu::~PopupMenu() = default;

bool PopupMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_child && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A press dragged off the trigger and released outside it opens nothing. The opening is
        // queued so that the trigger handles its own release first.
        if (m_child->rect().contains(mouse->position().toPoint()))
            QTimer::singleShot(0, this, [this]() { showPopup(); });
    }
    return QWidget::eventFilter(watched, event);
}

void PopupMenu::showPopup()
{
    core::Navigator *navigator = core::Navigator::of(this);
    if (!navigator || !m_content || !m_child->isVisible())
        return;
    // A second layer for this menu would pull the content out of the box that still shows it.
    if (core::RouteUtils::containPopup())
        return;
    const QRectF trigger(m_child->mapTo(navigator, QPoint(0, 0)), m_child->size());
    // The layer's box takes the content out of the menu right here, before the push.
    QPointer<PopupLayer> layer(new PopupLayer(m_content, m_options, trigger, this));
    auto *route = new core::Route(core::RouteType::popup, core::RouteSettings{core::kPopupMenuRouteName, {}},
                                  [layer](core::Route *) -> QWidget * { return layer; });
    navigator->push(route);
}

void PopupMenu::pop(QWidget *context)
{
    if (!core::RouteUtils::containPopup())
        return;
    // The open menu closes with its animation; any other top route is popped at once.
    core::Navigator *navigator = core::Navigator::of(context);
    // The route stays until the closing animation ends, so a second call in that time finds the
    // same layer, and dismiss ignores it.
    core::Route *top = navigator ? navigator->topRoute() : nullptr;
    if (auto *layer = top ? qobject_cast<PopupLayer *>(top->widget()) : nullptr)
        layer->dismiss();
    else
        core::RouteUtils::pop(context);
}

PopupLayer::PopupLayer(QWidget *content, PopupMenuOptions options, QRectF trigger, QWidget *home)
    : m_home(home), m_content(content), m_options(options), m_trigger(trigger),
      m_box(new PopupBox(content, options.backgroundColor.value_or(Qt::white), options.contentInset)),
      m_opening(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("popupLayer"));
    setProperty("layoutOverlay", true); // dims the page below on purpose
    setProperty("layoutSeeThrough", true);
    m_box->setParent(this);
    m_opening->setDuration(PopupMenu::kTransitionMs);
    connect(m_opening, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toDouble();
        update();
    });
    // Runs at the end of both directions, and m_closing tells them apart. After opening, the
    // picture is dropped, so closing grabs a new one with the content as it looks by then.
    connect(m_opening, &QVariantAnimation::finished, this, [this]() {
        if (m_closing) {
            core::RouteUtils::pop(this);
            return;
        }
        m_progress = 1.0;
        m_openingPicture = QPixmap();
        m_box->show();
        update();
    });
}

// Plays the box's picture between two scales, 0 being collapsed and 1 full size. A picture already
// at hand is kept, as when a dismissal cuts the opening short while the box is hidden.
void PopupLayer::animate(double from, double to)
{
    // The box's picture stands in for it while it grows or shrinks.
    if (m_openingPicture.isNull())
        m_openingPicture = m_box->grab();
    // Left visible, the live box would stand at full size over the scaled picture. Hiding it keeps
    // its geometry, which painting and the press test go on using.
    m_box->hide();
    // Stopping midway doesn't emit finished, so an interrupted opening can't bring the box back.
    m_opening->stop();
    m_opening->setStartValue(from);
    m_opening->setEndValue(to);
    m_opening->start();
}

void PopupLayer::dismiss()
{
    if (m_closing)
        return;
    m_closing = true;
    // Starts from the current scale: a press when the opening is at 0.4 shrinks the box from 0.4,
    // without a jump.
    animate(m_progress, 0.0);
}

PopupLayer::~PopupLayer()
{
    // The content belongs to its menu, for the next opening; without the menu it goes with the box.
    if (m_home && m_content) {
        // The box is a child widget, deleted after this body, so the content has to leave it now.
        // The explicit hide keeps it from appearing with the menu.
        m_content->hide();
        m_content->setParent(m_home);
    }
}

QRectF PopupLayer::arrowRect() const
{
    if (!m_options.showArrow)
        return {};
    const QRectF box = m_placement.box;
    // The placed box includes the arrow's strip. With h(6) at 6 and a box from 100 to 300, a top
    // arrow spans 106 to 114 and a bottom one 286 to 294.
    const double y = m_placement.arrowSide == ArrowSide::top ? box.top() + SizeExtension::h(6)
                                                             : box.bottom() - SizeExtension::h(6) - kArrowHeight;
    return QRectF(box.left() + m_placement.arrowOffset, y, kArrowWidth, kArrowHeight);
}

void PopupLayer::relayout()
{
    // The trigger moves with the window when the layout switches: measure it again.
    if (auto *menu = qobject_cast<PopupMenu *>(m_home.data()); menu && menu->trigger()->isVisible())
        m_trigger = QRectF(mapFromGlobal(menu->trigger()->mapToGlobal(QPoint(0, 0))), menu->trigger()->size());
    place();
    update();
}

void PopupLayer::place()
{
    // The measured box, as it would sit with the arrow below it (the box's first layout).
    const QSize inner = m_box->sizeHint().expandedTo(m_box->minimumSizeHint());
    // The strip is added even without an arrow, where it stays as a gap: a box hint of 120 by 60
    // is placed as 120 by 74.
    const QSizeF measured(std::max<double>(inner.width(), kBoxMinWidth), inner.height() + kBoxMargin);
    const QSizeF window = size();
    const QRectF viewport = popupViewport(window);
    m_placement = placePopup(m_trigger, viewport, window, QSizeF(std::min(measured.width(), viewport.width()), measured.height()),
                             m_options.showArrow ? kArrowWidth : 0);
    const QRectF box = m_placement.box;
    const double marginTop = m_placement.arrowSide == ArrowSide::top ? kBoxMargin : 0;
    const double marginBottom = m_placement.arrowSide == ArrowSide::bottom ? kBoxMargin : 0;
    // The white box is the placement less the strip: 74 high at y = 200 with the arrow on top
    // becomes 60 high at y = 214.
    m_box->setGeometry(QRectF(box.left(), box.top() + marginTop, box.width(), box.height() - marginTop - marginBottom)
                           .toAlignedRect());
}

void PopupLayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void PopupLayer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Placing comes first because the picture is grabbed at the box's size and grows from the
    // placed origin. Progress then goes to 0 so that the first paint doesn't show the box at full
    // size.
    place();
    m_openingPicture = QPixmap();
    m_progress = 0;
    animate(0.0, 1.0);
}

void PopupLayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Drawn before the opacity is set, so the barrier has its full strength from the first frame
    // while the box and arrow fade.
    painter.fillRect(rect(), kPopupBarrier);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_progress);
    const QRectF box = m_box->geometry();
    if (!m_openingPicture.isNull()) {
        // scaleOrigin is a fraction of the placed box: (0.5, 1) on a box at (100, 50) sized 200 by
        // 80 gives the point (200, 130), which stays still while the picture scales. The transform
        // is left set, so the arrow grows with the picture.
        const QPointF origin(m_placement.box.left() + m_placement.scaleOrigin.x() * m_placement.box.width(),
                             m_placement.box.top() + m_placement.scaleOrigin.y() * m_placement.box.height());
        painter.translate(origin);
        painter.scale(m_progress, m_progress);
        painter.translate(-origin);
        painter.drawPixmap(box.topLeft(), m_openingPicture);
    }
    const QRectF arrow = arrowRect();
    if (arrow.isEmpty())
        return;
    // The arrow is drawn pointing down, turned half a turn when the box is below the trigger.
    painter.save();
    painter.translate(arrow.center());
    if (m_placement.arrowSide == ArrowSide::top)
        painter.rotate(180);
    const double w = arrow.width(), h = arrow.height(), k = SizeExtension::h(1.05);
    // The outline runs along its own diagonal twice: a left part with the rounded tip and a right
    // triangle share that edge and together fill the arrow. With k at 1.05 the curve reaches (2 *
    // 0.86 + 6 * 1.05) / 8, about the full height.
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(0.66 * w, 0.86 * h);
    path.cubicTo(0.58 * w, k * h, 0.42 * w, k * h, 0.34 * w, 0.86 * h);
    path.lineTo(0, 0);
    path.lineTo(w, 0);
    path.lineTo(0.66 * w, 0.86 * h);
    path.closeSubpath();
    painter.translate(-w / 2, -h / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_options.arrowColor.value_or(Qt::white));
    painter.drawPath(path);
    painter.restore();
}

void PopupLayer::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    const QPointF at = event->position();
    // A press the content leaves unhandled travels up to the layer, and during the animation the
    // hidden box gets none itself; the geometry test keeps both from closing the popup.
    if (!m_box->geometry().contains(at.toPoint()) && !arrowRect().contains(at))
        dismiss();
}

VerticalPopupMenu::VerticalPopupMenu(QWidget *child, const QList<QWidget *> &items, VerticalPopupMenuOptions options,
                                     QWidget *parent)
    : PopupMenu(child, buildContent(items, options.showDivider, options.withFocusField),
                PopupMenuOptions{options.backgroundColor, options.arrowColor, options.showArrow,
                                 options.contentInset.value_or(SizeExtension::h(2))},
                parent),
      m_showDivider(options.showDivider), m_withFocusField(options.withFocusField),
      m_landscape(SizeExtension::isLandscapeWindow())
{
    for (QWidget *item : items)
        m_items.append(item);
    // The layout made the content the parent of the items, so it can be found through the first
    // one. With no items it stays null and shape changes are ignored.
    if (!items.isEmpty())
        m_itemsContent = items.first()->parentWidget();
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this,
            &VerticalPopupMenu::followWindowShape);
}

void VerticalPopupMenu::followWindowShape()
{
    const bool landscape = SizeExtension::isLandscapeWindow();
    if (landscape == m_landscape || !m_itemsContent)
        return;
    m_landscape = landscape;
    QList<QWidget *> items;
    for (const QPointer<QWidget> &item : std::as_const(m_items))
        if (item)
            items.append(item);
    layOutContent(m_itemsContent, items, m_showDivider, m_withFocusField);
    // An open menu's box sits in its popup layer: place it again for the new size.
    for (QWidget *w = m_itemsContent->parentWidget(); w; w = w->parentWidget()) {
        // A waiting menu's content sits under the menu itself and is placed when next opened, so
        // finding no layer is normal.
        if (auto *layer = qobject_cast<PopupLayer *>(w)) {
            layer->relayout();
            break;
        }
    }
}

QWidget *VerticalPopupMenu::buildContent(const QList<QWidget *> &items, bool showDivider, bool withFocusField)
{
    auto *content = new QWidget;
    layOutContent(content, items, showDivider, withFocusField);
    return content;
}

void VerticalPopupMenu::layOutContent(QWidget *content, const QList<QWidget *> &items, bool showDivider,
                                      bool withFocusField)
{
    // What the previous layout added besides the items (dividers, the focus field) goes with it.
    delete content->layout();
    // Deleting a layout leaves its widgets alone, so the extras are removed here. They are hidden
    // at once because deleteLater waits for the event loop.
    for (QWidget *child : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!items.contains(child)) {
            child->hide();
            child->deleteLater();
        }
    }
    // Lifts the fixed height that a landscape layout sets, which would otherwise squeeze the
    // portrait column.
    content->setMinimumHeight(0);
    content->setMaximumHeight(QWIDGETSIZE_MAX);

    const bool landscape = SizeExtension::isLandscapeWindow();
    QBoxLayout *layout = landscape ? static_cast<QBoxLayout *>(new QHBoxLayout(content)) : new QVBoxLayout(content);
    const int side = px(SizeExtension::dw(10, 5));
    const int vertical = landscape ? px(SizeExtension::dh(10, 5)) : px(SizeExtension::dh(20, 10));
    layout->setContentsMargins(side, vertical, side, vertical);
    layout->setSpacing(landscape ? px(SizeExtension::dw(20, 10)) : px(SizeExtension::dh(20, 10)));
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0 && showDivider) {
            if (landscape) {
                layout->addWidget(new Divider(kLandscapeDivider, QSize(std::max(1, px(SizeExtension::w(1))), 12),
                                              px(SizeExtension::w(2))),
                                  0, Qt::AlignVCenter);
            } else {
                // Between 40 w and 50 w: the middle of the two.
                layout->addWidget(new Divider(kPortraitDivider, QSize(px(SizeExtension::w(45)), std::max(1, px(SizeExtension::h(1)))),
                                              px(SizeExtension::w(5))),
                                  0, Qt::AlignHCenter);
            }
        }
        layout->addWidget(items.at(i), 0, landscape ? Qt::AlignVCenter : Qt::AlignHCenter);
    }
    // The row gets h(80) between its two margins: 80 with margins of 10 makes 100.
    if (landscape)
        content->setFixedHeight(px(SizeExtension::h(80)) + 2 * vertical);
    if (withFocusField) {
        // Not one of the items, so the next layout removes it and builds another. It adds one more
        // spacing and a pixel along the layout's direction.
        auto *field = new FocusField;
        field->setObjectName(QStringLiteral("popupFocusField"));
        field->setFixedSize(1, 1);
        field->setFrame(false);
        field->setPlaceholderText(QStringLiteral(" "));
        field->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; color: %1; }")
                                 .arg(kFocusCursor.name()));
        layout->addWidget(field);
    }
}

} // namespace interaction
