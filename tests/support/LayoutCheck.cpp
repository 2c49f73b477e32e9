#include "LayoutCheck.h"

#include "ColourCheck.h"
#include "WidgetSnapshot.h"

#include "core/device/ScreenAdaptation.h"
#include "core/widgets/ElidedLabel.h"
#include "widget/list_row/PaintedPiece.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QFocusFrame>
#include <QGraphicsEffect>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace testsupport {

namespace {

// Text metrics are whole pixels rounded each way; one pixel more is not a visible cut.
constexpr int kTolerance = 1;

bool flag(const QWidget *widget, const char *name)
{
    return widget->property(name).toBool();
}

QString rectText(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString sizeText(const QSize &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

QString shortText(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.size() > 24 ? text.left(23) + QChar(0x2026) : text;
}

QString name(const QWidget *widget)
{
    QString result = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        result += QLatin1Char('#') + widget->objectName();
    if (auto *label = qobject_cast<const QLabel *>(widget); label && !label->text().isEmpty())
        result += QStringLiteral(" \"%1\"").arg(shortText(label->text()));
    else if (auto *button = qobject_cast<const QAbstractButton *>(widget); button && !button->text().isEmpty())
        result += QStringLiteral(" \"%1\"").arg(shortText(button->text()));
    return result;
}

// "Page > Card#name > QLabel "text"": the widget and its nearest ancestors, enough to find it
// in the code; scroll areas' inner viewports are left out.
QString path(const QWidget *widget, const QWidget *root)
{
    constexpr int kShown = 4;
    QStringList parts;
    const QWidget *w = widget;
    for (; w && parts.size() < kShown; w = w->parentWidget()) {
        if (w->objectName() != QLatin1String("qt_scrollarea_viewport"))
            parts.prepend(name(w));
        if (w == root || w->isWindow()) {
            w = nullptr;
            break;
        }
    }
    if (w)
        parts.prepend(QStringLiteral("%1").arg(QChar(0x2026)));
    return parts.join(QStringLiteral(" > "));
}

bool isScrollViewport(const QWidget *widget)
{
    if (flag(widget, "layoutScrolls"))
        return true;
    auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget;
}

bool isOverlay(const QWidget *widget)
{
    return flag(widget, "layoutOverlay") || qobject_cast<const QFocusFrame *>(widget) ||
           qobject_cast<const QRubberBand *>(widget);
}

// The children drawn inside `parent`: shown, of some size, not windows of their own.
QList<QWidget *> drawnChildren(const QWidget *parent)
{
    QList<QWidget *> result;
    for (QObject *object : parent->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isWindow() || child->isHidden() || child->geometry().isEmpty())
            continue;
        result.append(child);
    }
    return result;
}

// The picture a widget shows at a fixed size: a label's pixmap or movie, or a picture widget of
// the program (network image, asset icon, animation), which draws itself at its own size.
bool showsPicture(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return !label->pixmap().isNull() || (label->movie() && label->movie()->isValid());
    return widget->inherits("core::CustomNetworkImage") || widget->inherits("core::AssetIconView") ||
           widget->inherits("core::MovingPicture");
}

void checkLabelText(const QLabel *label, const QWidget *root, QStringList &problems)
{
    if (label->text().isEmpty())
        return;
    // QLabel's own measure of the text it paints, frame, margins and indent included; a
    // subclass's own hint (a label asking for no width) says nothing of what is painted. The
    // shared elided label paints its text already cut with "…" to its width.
    const QSize need = label->QLabel::minimumSizeHint();
    if (label->wordWrap()) {
        const int height = label->heightForWidth(label->width());
        if (height > label->height() + kTolerance)
            problems << QStringLiteral("%1: wrapped text needs %2 px of height, has %3")
                            .arg(path(label, root))
                            .arg(height)
                            .arg(label->height());
        if (need.width() > label->width() + kTolerance)
            problems << QStringLiteral("%1: its longest word needs %2 px, has %3")
                            .arg(path(label, root))
                            .arg(need.width())
                            .arg(label->width());
        return;
    }
    if (need.width() > label->width() + kTolerance)
        problems << QStringLiteral("%1: text needs %2 px, has %3").arg(path(label, root)).arg(need.width()).arg(label->width());
    if (need.height() > label->height() + kTolerance)
        problems << QStringLiteral("%1: text needs %2 px of height, has %3")
                        .arg(path(label, root))
                        .arg(need.height())
                        .arg(label->height());
}

// The width a layout cannot give a widget less of.
int minimumWidthOf(const QWidget *widget)
{
    if (widget->minimumWidth() > 0)
        return widget->minimumWidth();
    const QSizePolicy::Policy policy = widget->sizePolicy().horizontalPolicy();
    if (policy == QSizePolicy::Ignored)
        return 0;
    if (policy & QSizePolicy::ShrinkFlag)
        return widget->minimumSizeHint().width();
    return widget->sizeHint().width();
}

void checkButtonText(const QAbstractButton *button, const QWidget *root, QStringList &problems)
{
    QString text = button->text();
    if (text.isEmpty())
        return;
    // A single '&' marks the shortcut letter and is not drawn.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QChar(1), QLatin1Char('&'));
    const QFontMetrics metrics(button->font());
    int need = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        need = std::max(need, metrics.horizontalAdvance(line));
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    const int needHeight = lines * metrics.height();
    const bool withIcon = !button->icon().isNull();

    QRect room = button->contentsRect();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (auto *push = qobject_cast<const QPushButton *>(button)) {
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (push->autoDefault() || push->isDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        if (withIcon)
            need += button->iconSize().width() + 4;
    } else if (qobject_cast<const QCheckBox *>(button)) {
        room = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
    } else if (qobject_cast<const QRadioButton *>(button)) {
        room = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    } else if (auto *tool = qobject_cast<const QToolButton *>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        if (withIcon && tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            need += button->iconSize().width() + 4;
    }
    if (need > room.width() + kTolerance)
        problems << QStringLiteral("%1: text needs %2 px, has %3").arg(path(button, root)).arg(need).arg(room.width());
    if (needHeight > room.height() + kTolerance)
        problems << QStringLiteral("%1: text needs %2 px of height, has %3")
                        .arg(path(button, root))
                        .arg(needHeight)
                        .arg(room.height());
}

// A picture larger than the widget drawing it is cut off.
void checkPictureCut(const QWidget *widget, const QWidget *root, QStringList &problems)
{
    QSize picture;
    QRect room = widget->contentsRect();
    if (auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->hasScaledContents())
            return;
        if (!label->pixmap().isNull())
            picture = label->pixmap().deviceIndependentSize().toSize();
        else if (label->movie() && label->movie()->isValid())
            picture = label->movie()->currentPixmap().deviceIndependentSize().toSize();
        const int margin = label->margin();
        room.adjust(margin, margin, -margin, -margin);
    } else if (auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        if (!button->icon().isNull())
            picture = button->iconSize();
    }
    if (picture.isEmpty())
        return;
    if (picture.width() > room.width() + kTolerance || picture.height() > room.height() + kTolerance)
        problems << QStringLiteral("%1: picture of %2 cut to %3")
                        .arg(path(widget, root), sizeText(picture), sizeText(room.size()));
}

// A picture that is the one thing in a fixed-size slot, laid out to fill it, yet drawn smaller
// (its own fixed size holds it back): the slot was made for a larger picture.
void checkPictureFillsSlot(const QWidget *parent, const QList<QWidget *> &children, const QWidget *root,
                           QStringList &problems)
{
    if (children.size() != 1 || !parent->layout() || parent->minimumSize() != parent->maximumSize())
        return;
    QWidget *picture = children.first();
    if (!showsPicture(picture))
        return;
    const int index = parent->layout()->indexOf(picture);
    if (index < 0 || parent->layout()->itemAt(index)->alignment() != Qt::Alignment())
        return;
    const QRect slot = parent->layout()->contentsRect();
    const QSize drawn = picture->size();
    if (drawn.width() + kTolerance < slot.width() && drawn.height() + kTolerance < slot.height())
        problems << QStringLiteral("%1: picture drawn at %2 in a slot of %3")
                        .arg(path(picture, root), sizeText(drawn), sizeText(slot.size()));
}

// What `widget` paints with its children, alone, over `fill`. A window gets its background as
// it would on screen (none when it is translucent); a child only what it paints itself.
QImage renderOver(const QWidget *widget, const QColor &fill)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    QWidget::RenderFlags flags = QWidget::DrawChildren;
    if (widget->isWindow())
        flags |= QWidget::DrawWindowBackground;
    // A widget rendered on its own through its graphics effect (a drop shadow) draws nothing;
    // what it paints is what hides the page behind it.
    QGraphicsEffect *effect = widget->graphicsEffect();
    const bool effectOn = effect && effect->isEnabled();
    if (effectOn)
        effect->setEnabled(false);
    const_cast<QWidget *>(widget)->render(&image, QPoint(), QRegion(), flags);
    if (effectOn)
        effect->setEnabled(true);
    return image;
}

// A widget lying over something must hide it, unless it says it is see-through.
void checkOpaque(const QWidget *widget, const QWidget *root, QStringList &problems)
{
    if (widget->size().isEmpty())
        return;
    const QImage overMagenta = renderOver(widget, QColor(0xFF, 0x00, 0xFF));
    const QImage overGreen = renderOver(widget, QColor(0x00, 0xFF, 0x00));
    const int w = overMagenta.width();
    const int h = overMagenta.height();
    // The middle: what no rounded corner of a card, pill or circle reaches.
    const QRect middle(w / 4, h / 4, std::max(1, w / 2), std::max(1, h / 2));
    qint64 differing = 0;
    QRect shown;
    bool throughMiddle = false;
    for (int y = 0; y < h; ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(overMagenta.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(overGreen.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // More than half of the fill comes through: an antialiased edge is not a hole.
            if (std::abs(qGreen(a[x]) - qGreen(b[x])) <= 128)
                continue;
            ++differing;
            shown |= QRect(x, y, 1, 1);
            throughMiddle = throughMiddle || middle.contains(x, y);
        }
    }
    if (differing * 10 > qint64(w) * h * 3 || throughMiddle)
        problems << QStringLiteral("%1: see-through over %2 of its area %3 (paint its background or declare "
                                   "it layoutSeeThrough)")
                        .arg(path(widget, root))
                        .arg(QStringLiteral("%1%").arg(differing * 100 / (qint64(w) * h)), rectText(shown));
}

// The palette's own window grey, which a scroll area's viewport and content fill with by default.
QColor defaultWindowGrey()
{
    return QApplication::style()->standardPalette().color(QPalette::Window);
}

void checkViewportGrey(const QAbstractScrollArea *area, const QWidget *root, QStringList &problems)
{
    const QWidget *viewport = area->viewport();
    if (!viewport || viewport->isHidden() || viewport->size().isEmpty())
        return;
    const QImage painted = renderOver(viewport, Qt::transparent);
    const QRgb grey = defaultWindowGrey().rgba();
    qint64 count = 0;
    for (int y = 0; y < painted.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(painted.constScanLine(y));
        count += std::count(line, line + painted.width(), grey);
    }
    const qint64 pixels = qint64(painted.width()) * painted.height();
    if (count * 10 >= pixels)
        problems << QStringLiteral("%1: shows the default window grey %2 over %3% of its viewport (give the "
                                   "viewport and its content the page's colour or no fill)")
                        .arg(path(area, root), defaultWindowGrey().name())
                        .arg(count * 100 / pixels);
}

// A panel laid on a see-through layer (a sheet on its barrier, a dialog's card) covers a good
// part of it and must hide the page; icons and texts on a control layer are what such a layer
// is for.
bool isPanelOf(const QWidget *child, const QWidget *layer)
{
    const qint64 layerArea = qint64(layer->width()) * layer->height();
    return qint64(child->width()) * child->height() * 4 >= layerArea;
}

bool isSeeThrough(const QWidget *widget)
{
    return flag(widget, "layoutSeeThrough");
}

// Whether `child` is drawn on purpose over something other than its parent and must hide it: a
// declared overlay panel over an earlier sibling (an undeclared overlap is a fault of its own).
// A small control laid over content (an icon, a badge, a close button on a picture) is drawn as
// a glyph on what lies beneath; only a panel covering a good part of its parent is a surface.
bool liesOverSibling(const QWidget *child, const QList<QWidget *> &siblings)
{
    if (!flag(child, "layoutOverlay") || !child->parentWidget() || !isPanelOf(child, child->parentWidget()))
        return false;
    for (const QWidget *sibling : siblings) {
        if (sibling == child)
            return false;
        if (sibling->geometry().intersects(child->geometry()))
            return true;
    }
    return false;
}

// A widget that paints its parts itself is checked as if each part were a child: inside the
// widget, clear of the other parts and of the child widgets, and (unless it cuts its text on
// purpose) given the room it needs.
void checkPieces(const QWidget *widget, const QList<QWidget *> &children, const QWidget *root, QStringList &problems)
{
    auto *canvas = qobject_cast<const browse::PieceCanvas *>(widget);
    if (!canvas)
        return;
    const auto &pieces = canvas->pieces();
    const auto pieceName = [](std::size_t index) { return QStringLiteral("painted part %1").arg(index); };
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const QRect box = pieces[i]->geometry();
        if (box.isEmpty())
            continue;
        const QString where = path(widget, root) + QStringLiteral(" > ") + pieceName(i);
        if (!widget->rect().contains(box))
            problems << QStringLiteral("%1 %2 lies outside its parent %3").arg(where, rectText(box), sizeText(widget->size()));
        const QSize needed = pieces[i]->neededSize();
        if (!pieces[i]->cutsText() && needed.width() > box.width() + kTolerance)
            problems << QStringLiteral("%1: content needs %2 px of width, has %3").arg(where).arg(needed.width()).arg(box.width());
        if (needed.height() > box.height() + kTolerance)
            problems << QStringLiteral("%1: content needs %2 px of height, has %3").arg(where).arg(needed.height()).arg(box.height());
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            if (box.intersects(pieces[j]->geometry()))
                problems << QStringLiteral("%1 %2 overlaps %3 %4")
                                .arg(where, rectText(box), pieceName(j), rectText(pieces[j]->geometry()));
        }
        for (const QWidget *child : children) {
            if (!isOverlay(child) && box.intersects(child->geometry()))
                problems << QStringLiteral("%1 %2 overlaps the child %3 %4")
                                .arg(where, rectText(box), name(child), rectText(child->geometry()));
        }
    }
}

// What a learner sees of a scroll area's content sideways: content wider than its view is out of
// reach unless the area scrolls sideways and shows that it does, by its scroll bar or, for a
// strip scrolled by dragging, by a fade at each edge where the content is cut.
bool fadesAt(const QAbstractScrollArea *area, const QRect &viewport, bool rightEdge)
{
    for (QObject *object : area->children()) {
        auto *fade = qobject_cast<const QWidget *>(object);
        if (!fade || !fade->inherits("core::EdgeFade") || fade->isHidden() || fade->geometry().isEmpty())
            continue;
        const QRect box = fade->geometry();
        const bool atEdge = rightEdge ? std::abs(box.right() - viewport.right()) <= kTolerance
                                      : std::abs(box.left() - viewport.left()) <= kTolerance;
        if (atEdge && box.top() <= viewport.top() + kTolerance && box.bottom() >= viewport.bottom() - kTolerance)
            return true;
    }
    return false;
}

// What makes a scroll area's content wider than its view: down from the content, the widest
// shown child that reaches past the view's right edge, as far as one does; named so the fault
// can be found without a debugger.
int leastWidth(const QWidget *widget)
{
    if (widget->minimumWidth() > 0)
        return widget->minimumWidth();
    return widget->sizePolicy().horizontalPolicy() & QSizePolicy::ShrinkFlag ? widget->minimumSizeHint().width()
                                                                              : widget->sizeHint().width();
}

QString widestInside(const QAbstractScrollArea *area, int viewWidth)
{
    auto *scroll = qobject_cast<const QScrollArea *>(area);
    const QWidget *content = scroll ? scroll->widget() : nullptr;
    if (!content)
        return {};
    const QWidget *widest = nullptr;
    for (const QWidget *level = content;;) {
        const QWidget *next = nullptr;
        for (QObject *object : level->children()) {
            auto *child = qobject_cast<const QWidget *>(object);
            if (!child || child->isHidden() || child->isWindow())
                continue;
            const int right = child->mapTo(content, QPoint(child->width(), 0)).x();
            // The child that cannot be narrower is the one that holds the content wide.
            if ((right > viewWidth + kTolerance || leastWidth(child) > viewWidth / 2) && (!next || leastWidth(child) > leastWidth(next)))
                next = child;
        }
        if (!next)
            break;
        widest = level = next;
    }
    if (!widest)
        return {};
    return QStringLiteral(" (widest inside: %1, %2 px, at least %3)")
        .arg(path(widest, content))
        .arg(widest->width())
        .arg(leastWidth(widest));
}

void checkSidewaysCut(const QAbstractScrollArea *area, const QWidget *root, QStringList &problems)
{
    const QWidget *viewport = area->viewport();
    if (!viewport || viewport->isHidden() || viewport->size().isEmpty())
        return;
    // The content's box in the viewport: a scroll area's widget, or what the bars say.
    const QScrollBar *across = area->horizontalScrollBar();
    const QScrollBar *down = area->verticalScrollBar();
    QRect content(-across->value(), -down->value(), viewport->width() + across->maximum(),
                  viewport->height() + down->maximum());
    if (auto *scroll = qobject_cast<const QScrollArea *>(area); scroll && scroll->widget() && !scroll->widget()->isHidden())
        content = scroll->widget()->geometry();
    const bool cutLeft = content.left() < -kTolerance;
    const bool cutRight = content.right() > viewport->width() - 1 + kTolerance;
    if (!cutLeft && !cutRight)
        return;
    if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && across->isVisibleTo(area))
        return;
    const bool strip = content.height() <= viewport->height() + kTolerance;
    if (!strip) {
        problems << QStringLiteral("%1: content %2 px wide in a view of %3 px that does not scroll sideways%4")
                        .arg(path(area, root))
                        .arg(content.width())
                        .arg(viewport->width())
                        .arg(widestInside(area, viewport->width()));
        return;
    }
    const QRect view = viewport->geometry();
    for (const bool right : {false, true}) {
        if ((right ? cutRight : cutLeft) && !fadesAt(area, view, right))
            problems << QStringLiteral("%1: a sideways strip cuts its content %2 at its %3 edge (view %4) with no "
                                       "fade showing it scrolls")
                            .arg(path(area, root), rectText(content), right ? QStringLiteral("right") : QStringLiteral("left"),
                                 sizeText(viewport->size()));
    }
}

// What lies on the screen: its window's size, and whether a widget lies in content that moves
// under a view (a scroll area's, a pager's) and so may be longer than the window that way.
struct Screen {
    QSize window;
    // In a view's moving content: its size is the view's concern (checkSidewaysCut).
    bool inView = false;
    bool movesAcross = false;
};

bool scrollsSideways(const QAbstractScrollArea *area)
{
    if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        return true;
    // A strip dragged sideways: no bar, and nothing to scroll up and down.
    return area->verticalScrollBar()->maximum() == 0 && area->horizontalScrollBar()->maximum() > 0;
}

// A screen or a part of it larger than the window puts what lies beyond out of reach; a label
// that cannot be narrower than the window forces its whole page wider. A part too large is named
// where it starts: at the outermost widget too large.
void checkWindowFit(const QWidget *widget, const QWidget *root, const Screen &screen, QStringList &problems)
{
    if (!screen.window.isValid())
        return;
    const QWidget *parent = widget == root ? nullptr : widget->parentWidget();
    const bool wide = !screen.inView && widget->width() > screen.window.width() + kTolerance &&
                      (!parent || parent->width() <= screen.window.width() + kTolerance);
    const bool tall = !screen.inView && widget->height() > screen.window.height() + kTolerance &&
                      (!parent || parent->height() <= screen.window.height() + kTolerance);
    if (wide || tall)
        problems << QStringLiteral("%1: %2 is larger than its window %3")
                        .arg(path(widget, root), sizeText(widget->size()), sizeText(screen.window));
    if (auto *label = qobject_cast<const QLabel *>(widget); label && !label->text().isEmpty() && !screen.movesAcross) {
        const int least = minimumWidthOf(label);
        if (least > screen.window.width() + kTolerance)
            problems << QStringLiteral("%1: its minimum width %2 px is wider than its window %3")
                            .arg(path(label, root))
                            .arg(least)
                            .arg(sizeText(screen.window));
    }
}

// `liesOver`: what is behind the widget is not its own parent's paint, so it must hide it.
void checkTree(const QWidget *widget, const QWidget *root, const Screen &screen, QStringList &problems,
               QList<const QWidget *> &windows, bool liesOver)
{
    if (liesOver && !isSeeThrough(widget))
        checkOpaque(widget, root, problems);
    if (auto *area = qobject_cast<const QAbstractScrollArea *>(widget)) {
        checkViewportGrey(area, root, problems);
        checkSidewaysCut(area, root, problems);
    }
    checkWindowFit(widget, root, screen, problems);

    if (auto *label = qobject_cast<const QLabel *>(widget))
        checkLabelText(label, root, problems);
    else if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        checkButtonText(button, root, problems);
    checkPictureCut(widget, root, problems);

    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (child && child->isWindow() && child->isVisible())
            windows.append(child);
    }

    const QList<QWidget *> children = drawnChildren(widget);
    checkPieces(widget, children, root, problems);
    if (children.isEmpty()) {
        // A text view painted by hand says what height its text needs at its width.
        if (!qobject_cast<const QLabel *>(widget) && widget->hasHeightForWidth() &&
            widget->heightForWidth(widget->width()) > widget->height() + kTolerance)
            problems << QStringLiteral("%1: content needs %2 px of height, has %3")
                            .arg(path(widget, root))
                            .arg(widget->heightForWidth(widget->width()))
                            .arg(widget->height());
        return;
    }

    const QRect inside = widget->rect();
    if (!isScrollViewport(widget)) {
        for (const QWidget *child : children) {
            if (!inside.contains(child->geometry()))
                problems << QStringLiteral("%1 %2 lies outside its parent %3")
                                .arg(path(child, root), rectText(child->geometry()), sizeText(inside.size()));
        }
    }
    for (qsizetype i = 0; i < children.size(); ++i) {
        for (qsizetype j = i + 1; j < children.size(); ++j) {
            const QWidget *a = children[i];
            const QWidget *b = children[j];
            if (isOverlay(a) || isOverlay(b) || !a->geometry().intersects(b->geometry()))
                continue;
            problems << QStringLiteral("%1 %2 overlaps its sibling %3 %4")
                            .arg(path(a, root), rectText(a->geometry()), name(b), rectText(b->geometry()));
        }
    }
    checkPictureFillsSlot(widget, children, root, problems);

    Screen within = screen;
    if (auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget()); area && area->viewport() == widget) {
        within.inView = true;
        within.movesAcross = within.movesAcross || scrollsSideways(area);
    } else if (isScrollViewport(widget)) {
        within.inView = within.movesAcross = true;
    }
    for (const QWidget *child : children)
        checkTree(child, root, within, problems, windows,
                  (liesOver && isSeeThrough(widget) && isPanelOf(child, widget)) || liesOverSibling(child, children));
}

} // namespace

// A label with text that its layout squeezed to no width at all: nothing of it is drawn, so
// the rest of the check (which skips what has no size) never sees it, yet the learner misses
// the whole text. The shared elided label shows nothing then either.
void checkSqueezedTexts(const QWidget *root, QStringList &problems)
{
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->isWindow() || label->width() > 0 || label->height() <= 0)
            continue;
        const auto *elided = qobject_cast<const core::ElidedLabel *>(label);
        const QString text = elided ? elided->fullText() : label->text();
        if (!text.trimmed().isEmpty())
            problems << QStringLiteral("%1: \"%2\" squeezed to no width").arg(path(label, root), text.left(20));
    }
}

QStringList layoutProblems(QWidget *root)
{
    QStringList problems;
    if (!root)
        return {QStringLiteral("no widget to check")};
    root->ensurePolished();
    if (!root->isVisible()) {
        root->show();
        QApplication::processEvents();
    }
    if (root->size().isEmpty())
        return {QStringLiteral("%1 has no size").arg(name(root))};
    // The window the screen is laid out for: the one the layout adapter scales to, else the
    // root's own.
    const core::ScreenAdaptation &adaptation = core::ScreenAdaptation::instance();
    Screen screen;
    screen.window = adaptation.hasWindow() ? adaptation.windowSize().toSize() : root->size();
    QList<const QWidget *> windows{root};
    // Every window lies over the desktop or the screen behind it; a root made translucent is a
    // part the test shows on its own and lies, in the program, on a page that paints it.
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const bool partShownAlone = i == 0 && root->testAttribute(Qt::WA_TranslucentBackground);
        checkTree(windows[i], windows[i], screen, problems, windows, !partShownAlone);
    }
    checkSqueezedTexts(root, problems);
    return problems;
}

void checkLayout(QWidget *root)
{
    const QStringList problems = layoutProblems(root);
    const QByteArray message = (QStringLiteral("layout faults:\n  ") + problems.join(QStringLiteral("\n  "))).toUtf8();
    QVERIFY2(problems.isEmpty(), message.constData());
}

QString snapshotAndCheck(QWidget *root, const QString &name)
{
    const QString path = saveSnapshot(root, name);
    [&]() { QVERIFY2(!path.isEmpty(), qPrintable(QStringLiteral("could not write the screenshot ") + name)); }();
    checkLayout(root);
    // The colour check (ColourCheck.h) runs with every screenshot when QUORVANE_CHECK_COLOURS
    // is set; the screen sweep runs it on every screen.
    if (qEnvironmentVariableIntValue("QUORVANE_CHECK_COLOURS") != 0)
        checkColours(root);
    return path;
}

QList<QWidget *> shownRows(QWidget *root, const QString &name)
{
    QList<QWidget *> rows;
    for (QWidget *row : root->findChildren<QWidget *>(name))
        if (row->isVisibleTo(root))
            rows << row;
    std::sort(rows.begin(), rows.end(),
              [root](QWidget *a, QWidget *b) { return a->mapTo(root, QPoint()).y() < b->mapTo(root, QPoint()).y(); });
    return rows;
}

QString widgetPath(const QWidget *widget, const QWidget *root)
{
    return path(widget, root);
}

QStringList takeProblems(QStringList &problems, const QString &needle)
{
    QStringList taken;
    for (auto it = problems.begin(); it != problems.end();) {
        if (it->contains(needle)) {
            taken.append(*it);
            it = problems.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

} // namespace testsupport
