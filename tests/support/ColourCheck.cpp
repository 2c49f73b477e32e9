#include "ColourCheck.h"

#include "LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QBitmap>
#include <QGraphicsEffect>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QRegion>
#include <QStyle>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace testsupport {

namespace {

// A glyph colour within this many levels of each channel is the colour named.
constexpr int kSameColour = 12;
// Pixels this close to the background are the background (a picture's dither, a soft shadow).
constexpr int kBackgroundNoise = 6;
// The glyph's own colour is the most common one among its pixels at least this far (of the
// farthest) from the background; softer pixels are anti-aliased edges.
constexpr double kGlyphCore = 0.7;
// Pixels this close to the farthest are the glyph's own colour, where there are enough of them.
constexpr double kGlyphOwnColour = 0.92;
// Behind a text lies one colour when it covers at least this share of the text's box.
constexpr double kPlainBackground = 0.3;
constexpr int kFewestGlyphPixels = 3;
// A glyph this small (a full stop) may have no pixel it covers whole: its strongest pixels are
// then a blend of its colour and the background's, which is no fault.
constexpr int kFewestCorePixels = 10;

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb rgb)
{
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

int distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

QRgb over(const QColor &colour, QRgb behind)
{
    const double a = colour.alphaF();
    const auto mix = [a](int top, int bottom) { return int(std::lround(top * a + bottom * (1.0 - a))); };
    return qRgb(mix(colour.red(), qRed(behind)), mix(colour.green(), qGreen(behind)), mix(colour.blue(), qBlue(behind)));
}

QString hex(QRgb rgb)
{
    return QColor(rgb).name();
}

// What a widget paints, children included, as a region of its own coordinates: a layer laid
// over others (a dimming barrier, a sheet) hides what is under it only where it paints; an idle
// confetti layer or an empty overlay hides nothing. Kept for the duration of one check.
QHash<const QWidget *, QRegion> &paintedRegions()
{
    static QHash<const QWidget *, QRegion> regions;
    return regions;
}

QRegion paintedRegion(const QWidget *widget)
{
    auto found = paintedRegions().constFind(widget);
    if (found != paintedRegions().cend())
        return *found;
    QImage layer(widget->size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    const_cast<QWidget *>(widget)->render(&layer, QPoint(), QRegion(), QWidget::DrawChildren);
    // Any paint at all hides (or tints) what lies under it.
    for (int y = 0; y < layer.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x)
            if (qAlpha(line[x]) != 0)
                line[x] = 0xFF000000u;
    }
    const QRegion painted(QBitmap::fromImage(layer.createAlphaMask()));
    paintedRegions().insert(widget, painted);
    return painted;
}

// The part of `widget` left to see in `root`: inside every ancestor, not under what a later
// sibling of the widget or of an ancestor paints (later children are drawn over earlier ones).
QRegion uncovered(const QWidget *widget, const QWidget *root)
{
    QRegion region(QRect(widget->mapTo(root, QPoint(0, 0)), widget->size()));
    for (const QWidget *w = widget; w && w != root; w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        if (!parent)
            break;
        region &= QRect(parent->mapTo(root, QPoint(0, 0)), parent->size());
        const QObjectList &siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(w)) + 1; i < siblings.size(); ++i) {
            auto *later = qobject_cast<QWidget *>(siblings[i]);
            if (!later || later->isWindow() || later->isHidden() || later->geometry().isEmpty())
                continue;
            const QPoint at = later->mapTo(root, QPoint(0, 0));
            if (region.intersects(QRect(at, later->size())))
                region -= paintedRegion(later).translated(at);
        }
    }
    return region;
}

bool underEffect(const QWidget *widget, const QWidget *root)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->graphicsEffect() && w->graphicsEffect()->isEnabled())
            return true;
        if (w == root)
            break;
    }
    return false;
}

bool drawn(const QWidget *widget)
{
    return !widget->isHidden() && !widget->geometry().isEmpty();
}

// The box a label's or a button's text takes, in the widget's coordinates.
QRect textBox(const QWidget *widget, const QString &text)
{
    const QFontMetrics metrics(widget->font());
    if (auto *label = qobject_cast<const QLabel *>(widget)) {
        QRect inside = label->contentsRect();
        const int margin = label->margin();
        inside.adjust(margin, margin, -margin, -margin);
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        return metrics.boundingRect(inside, flags, text).intersected(inside);
    }
    // Buttons centre their text (beside an icon, which shares its colour in this program's
    // buttons or is left out by the strongest-pixel rule when it is drawn lighter).
    QRect box(QPoint(0, 0), QSize(metrics.horizontalAdvance(text), metrics.height()));
    box.moveCenter(widget->rect().center());
    return box.intersected(widget->rect());
}

struct Painted {
    QRgb background = 0;
    QRgb glyph = 0;
    bool plainBackground = false;
    bool hasGlyph = false;
    int corePixels = 0;
};

// Whether `seen` lies between `behind` and `meant`, as an anti-aliased pixel of a glyph in
// `meant` does.
bool blendOf(QRgb seen, QRgb behind, QRgb meant)
{
    const int span = distance(meant, behind);
    if (span == 0)
        return distance(seen, behind) <= kSameColour;
    using Part = int (*)(QRgb);
    const Part parts[] = {qRed, qGreen, qBlue};
    const auto at = [&](Part part) { return double(part(seen) - part(behind)); };
    const auto of = [&](Part part) { return double(part(meant) - part(behind)); };
    // The share of `meant` the pixel carries, judged on the channel that changes most.
    double t = 0;
    for (Part part : parts)
        if (std::abs(of(part)) == span)
            t = at(part) / of(part);
    if (t < 0 || t > 1.05)
        return false;
    for (Part part : parts)
        if (std::abs(at(part) - t * of(part)) > kSameColour)
            return false;
    return true;
}

Painted readPixels(const QImage &shot, const QRegion &region, double scale)
{
    QHash<QRgb, int> counts;
    int total = 0;
    for (const QRect &logical : region) {
        const QRect box = QRect(QPoint(int(std::floor(logical.left() * scale)), int(std::floor(logical.top() * scale))),
                                QPoint(int(std::ceil((logical.right() + 1) * scale)) - 1,
                                       int(std::ceil((logical.bottom() + 1) * scale)) - 1))
                              .intersected(shot.rect());
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                ++counts[shot.pixel(x, y) | 0xFF000000u];
                ++total;
            }
    }
    Painted painted;
    if (total == 0)
        return painted;
    int backgroundCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > backgroundCount) {
            backgroundCount = it.value();
            painted.background = it.key();
        }
    painted.plainBackground = backgroundCount >= kPlainBackground * total;
    int farthest = 0;
    int glyphPixels = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const int d = distance(it.key(), painted.background);
        if (d > kBackgroundNoise) {
            farthest = std::max(farthest, d);
            glyphPixels += it.value();
        }
    }
    if (glyphPixels < kFewestGlyphPixels)
        return painted;
    // The glyph's own colour is among its strongest pixels; a small text has few of them, and a
    // blended edge may outnumber them, so the strongest band is asked first.
    int glyphCount = 0;
    for (const double core : {kGlyphOwnColour, kGlyphCore}) {
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (distance(it.key(), painted.background) >= core * farthest && it.value() > glyphCount) {
                glyphCount = it.value();
                painted.glyph = it.key();
            }
        if (glyphCount >= kFewestGlyphPixels)
            break;
    }
    painted.hasGlyph = true;
    painted.corePixels = glyphCount;
    return painted;
}

QPalette::ColorGroup paintedGroup(const QWidget *widget)
{
    if (!widget->isEnabled())
        return QPalette::Disabled;
    return widget->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
}

bool roleSet(const QPalette &palette, QPalette::ColorGroup group, QPalette::ColorRole role)
{
    return palette.resolveMask() & (QPalette::ResolveMask(1) << (int(group) * int(QPalette::NColorRoles) + int(role)));
}

// The colour the code gives a widget's text: the text role its palette sets (a label inside a
// list's viewport paints with the viewport's Text role, not the WindowText its code set), or
// else the role it paints with.
QColor namedTextColour(const QWidget *widget)
{
    const QPalette &palette = widget->palette();
    const QPalette::ColorGroup group = paintedGroup(widget);
    const QPalette::ColorRole painted = widget->foregroundRole();
    if (!roleSet(palette, group, painted)) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            if (roleSet(palette, group, role))
                return palette.color(group, role);
    }
    return palette.color(group, painted);
}

bool richText(const QLabel *label)
{
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

struct ShownText {
    QString text;
    // False for rich text, whose markup may colour it.
    bool colourNamed = true;
};

// The text a label or a button shows; nothing for other widgets and for a label's picture.
ShownText shownText(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget)) {
        if (!label->pixmap().isNull() || label->movie())
            return {};
        if (!richText(label))
            return {label->text()};
        QTextDocument document;
        document.setHtml(label->text());
        return {document.toPlainText(), false};
    }
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return {button->text()};
    return {};
}

// The pixels of `widget`'s text left to see in `root`'s picture.
QRegion textRegion(const QWidget *widget, const QString &text, const QWidget *root)
{
    const QRect box = textBox(widget, text);
    if (box.isEmpty())
        return {};
    return uncovered(widget, root) & QRect(widget->mapTo(root, box.topLeft()), box.size());
}

void checkText(QWidget *widget, const QString &text, bool nameIsMeant, const QWidget *root, const QImage &shot,
               double scale, QStringList &problems)
{
    if (text.trimmed().isEmpty() || underEffect(widget, root))
        return;
    const QRegion region = textRegion(widget, text, root);
    if (region.isEmpty())
        return;
    const Painted painted = readPixels(shot, region, scale);
    const QColor named = namedTextColour(widget);
    if (named.alpha() == 0 || !painted.plainBackground)
        return;
    const QRgb meant = over(named, painted.background);
    // A text drawn in its background's colour is covered on purpose (the learner uncovers it).
    if (distance(meant, painted.background) <= kBackgroundNoise || !painted.hasGlyph)
        return;
    const QString where = widgetPath(widget, root);
    const bool tinyGlyphBlend = painted.corePixels < kFewestCorePixels && blendOf(painted.glyph, painted.background, meant);
    if (nameIsMeant && distance(painted.glyph, meant) > kSameColour && !tinyGlyphBlend)
        problems << QStringLiteral("%1: its palette names %2 for its text, painted %3")
                        .arg(where, hex(meant), hex(painted.glyph));
    const double ratio = contrastRatio(tinyGlyphBlend ? meant : painted.glyph, painted.background);
    if (widget->isEnabled() && ratio < kReadableContrast)
        problems << QStringLiteral("%1: text %2 on %3 has a contrast of %4, under %5")
                        .arg(where, hex(painted.glyph), hex(painted.background))
                        .arg(ratio, 0, 'f', 2)
                        .arg(kReadableContrast);
}

// A plain widget of the most derived of Qt's own kinds `widget` is, which type selectors match
// as they match it.
std::unique_ptr<QWidget> probeOfKind(const QWidget *widget)
{
    if (widget->inherits("QLabel"))
        return std::make_unique<QLabel>();
    if (widget->inherits("QToolButton"))
        return std::make_unique<QToolButton>();
    if (widget->inherits("QCheckBox"))
        return std::make_unique<QCheckBox>();
    if (widget->inherits("QRadioButton"))
        return std::make_unique<QRadioButton>();
    if (widget->inherits("QAbstractButton"))
        return std::make_unique<QPushButton>();
    if (widget->inherits("QLineEdit"))
        return std::make_unique<QLineEdit>();
    if (widget->inherits("QTextBrowser"))
        return std::make_unique<QTextBrowser>();
    if (widget->inherits("QTextEdit"))
        return std::make_unique<QTextEdit>();
    if (widget->inherits("QPlainTextEdit"))
        return std::make_unique<QPlainTextEdit>();
    if (widget->inherits("QComboBox"))
        return std::make_unique<QComboBox>();
    if (widget->inherits("QFrame"))
        return std::make_unique<QFrame>();
    return std::make_unique<QWidget>();
}

// Whether the style sheets that reach `widget` give its text a colour. Qt's own matching of
// selectors decides: a probe of the widget's kind, with its name, its properties, its checked
// state and its own sheet, is polished in its place, under the same sheets; the sheet engine
// sets the probe's text roles exactly when a rule that matches it declares `color`.
bool sheetsNameTextColour(const QWidget *widget)
{
    std::unique_ptr<QWidget> probe = probeOfKind(widget);
    probe->setObjectName(widget->objectName());
    for (const QByteArray &name : widget->dynamicPropertyNames())
        if (!name.startsWith("_q_"))
            probe->setProperty(name.constData(), widget->property(name.constData()));
    if (auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        auto *probeButton = static_cast<QAbstractButton *>(probe.get());
        probeButton->setCheckable(button->isCheckable());
        probeButton->setChecked(button->isChecked());
    }
    probe->setAttribute(Qt::WA_DontShowOnScreen);
    probe->setEnabled(widget->isEnabled());
    probe->setParent(widget->parentWidget());
    probe->setStyleSheet(widget->styleSheet());
    probe->ensurePolished();
    const QPalette &palette = probe->palette();
    bool named = false;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        named = named || roleSet(palette, QPalette::Active, role);
    return named;
}

void checkOneWay(const QWidget *widget, const QWidget *root, QStringList &problems)
{
    if (!widget->testAttribute(Qt::WA_SetPalette))
        return;
    // A scroll area's viewport takes the palette its area's sheet gives; it is judged with it.
    if (auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget()); area && area->viewport() == widget)
        return;
    bool namesText = false;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        namesText = namesText || roleSet(widget->palette(), QPalette::Active, role);
    if (!namesText)
        return;
    // The nearest widget whose sheet reaches this one, to say where the second way comes from.
    const QWidget *holder = nullptr;
    for (const QWidget *w = widget; w && !holder; w = w->isWindow() ? nullptr : w->parentWidget())
        if (!w->styleSheet().isEmpty())
            holder = w;
    if (!holder && qApp->styleSheet().isEmpty())
        return;
    // A sheet that gives this widget its text colour set the palette itself; any other sheet
    // keeps, drops or restores the palette its code set, depending on the order of calls.
    if (sheetsNameTextColour(widget))
        return;
    problems << QStringLiteral("%1: its palette names its text colour under a style sheet (%2)")
                    .arg(widgetPath(widget, root),
                         holder == widget ? QStringLiteral("its own")
                         : holder        ? QStringLiteral("set on ") + widgetPath(holder, root)
                                         : QStringLiteral("the application's"));
}

void checkTree(QWidget *widget, const QWidget *root, const QImage &shot, double scale, QStringList &problems)
{
    checkOneWay(widget, root, problems);
    if (const ShownText shown = shownText(widget); !shown.text.isEmpty())
        checkText(widget, shown.text, shown.colourNamed, root, shot, scale, problems);
    // A copy: the one-way check lays a probe beside each child it asks about.
    const QObjectList children = widget->children();
    for (QObject *object : children) {
        auto *child = qobject_cast<QWidget *>(object);
        if (child && !child->isWindow() && drawn(child))
            checkTree(child, root, shot, scale, problems);
    }
}

void collectWindows(QWidget *widget, QList<QWidget *> &windows)
{
    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child)
            continue;
        if (child->isWindow()) {
            if (child->isVisible())
                windows.append(child);
        } else if (drawn(child)) {
            collectWindows(child, windows);
        }
    }
}

} // namespace

double contrastRatio(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QStringList colourProblems(QWidget *root, const QImage &shot)
{
    QStringList problems;
    if (!root || root->width() <= 0 || shot.isNull())
        return problems;
    paintedRegions().clear();
    const double scale = double(shot.width()) / root->width();
    checkTree(root, root, shot.convertToFormat(QImage::Format_RGB32), scale, problems);
    return problems;
}

QStringList colourProblems(QWidget *root)
{
    if (!root)
        return {QStringLiteral("no widget to check")};
    if (!root->isVisible())
        root->show();
    QApplication::processEvents();
    QList<QWidget *> windows{root};
    QStringList problems;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        problems += colourProblems(windows[i], windows[i]->grab().toImage());
        collectWindows(windows[i], windows);
    }
    return problems;
}

QColor paintedTextColour(QWidget *textWidget)
{
    const ShownText shown = shownText(textWidget);
    QWidget *window = textWidget->window();
    paintedRegions().clear();
    QApplication::processEvents();
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRegion region = textRegion(textWidget, shown.text, window);
    if (shown.text.trimmed().isEmpty() || region.isEmpty())
        return {};
    const Painted painted = readPixels(shot, region, double(shot.width()) / window->width());
    return painted.hasGlyph ? QColor(painted.glyph) : QColor();
}

void checkColours(QWidget *root)
{
    const QStringList problems = colourProblems(root);
    const QByteArray message = (QStringLiteral("colour faults:\n  ") + problems.join(QStringLiteral("\n  "))).toUtf8();
    QVERIFY2(problems.isEmpty(), message.constData());
}

} // namespace testsupport
