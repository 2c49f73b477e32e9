/*
 * Checks popup menus, bubble popups and annotated paragraphs at two levels. The placement and
 * underline rules are called as plain functions or on a synthetic fixed-pitch paragraph, with
 * tables of rectangles that can be worked out by hand. The widgets are then built in a
 * WidgetTestWindow, driven with clicks or controller calls, and compared with the same rules, with
 * expected geometry or with snapshots. Each test builds its own window or paragraph, so no test
 * relies on another having run.
 */
#include "LayoutCheck.h"
#include "../widgets/WidgetTestWindow.h"

#include "common/interaction/ParagraphAnnotations.h"
#include "common/interaction/PopupGeometry.h"
#include "common/keyboard/CustomKeyboardController.h"
#include "core/extension/SizeExtension.h"
#include "widget/paragraph/AnnotatedParagraph.h"
#include "widget/popup/PopupMenu.h"
#include "widget/popup/QuorvaneEnglishPopup.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

using namespace interaction;

// QTest::addColumn and QFETCH carry these types through QMetaType, so the declarations have to sit
// at global scope, ahead of the first table that uses them.
Q_DECLARE_METATYPE(std::vector<QRectF>)
Q_DECLARE_METATYPE(std::vector<interaction::TextRange>)
Q_DECLARE_METATYPE(std::vector<interaction::ParagraphAnnotation>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// A paragraph of fixed-pitch text: 10 wide a character, `perLine` characters a line, lines 20
// high with the text's tight extent 3 below the line top and 3 above its bottom.
class GridParagraph : public ParagraphLayout {
public:
    // perLine divides character offsets and the text length, so it must be above zero.
    GridParagraph(QString text, int perLine) : m_text(std::move(text)), m_perLine(perLine) {}
    QString plainText() const override { return m_text; }
    std::vector<QRectF> selectionBoxes(int start, int end, bool fullLineHeight) const override
    {
        std::vector<QRectF> boxes;
        // The loop starts at the line holding `start` and stops once a line begins at or after
        // `end`. An empty range on a line boundary, such as 12-12, therefore gives no box at all.
        for (int line = start / m_perLine; line * m_perLine < end; ++line) {
            const int from = std::max(start, line * m_perLine) - line * m_perLine;
            const int to = std::min(end, (line + 1) * m_perLine) - line * m_perLine;
            const double top = line * 20.0 + (fullLineHeight ? 0 : 3);
            boxes.emplace_back(QPointF(from * 10.0, top), QPointF(to * 10.0, line * 20.0 + (fullLineHeight ? 20 : 17)));
        }
        return boxes;
    }
    // A partly filled last line counts as a whole one: 26 characters at 12 a line make 3 lines, so
    // 60.
    double height() const { return std::ceil(double(m_text.size()) / m_perLine) * 20; }

private:
    QString m_text;
    int m_perLine;
};

// Counts the underline layouts of the view around it: each reads the text once.
class CountingParagraph : public RichParagraph {
public:
    // The count stands for layouts only while nothing else reads the text, so a test using this
    // class must not call plainText() on it itself.
    QString plainText() const override
    {
        ++reads;
        return RichParagraph::plainText();
    }
    // Mutable because plainText() is const and still has to count.
    mutable int reads = 0;
};

// Writes each rectangle as left,top-right,bottom with spaces between them, so a failed comparison
// prints readable coordinates and a table row can state its expectation as a string.
QString rectsText(const std::vector<QRectF> &rects)
{
    QStringList parts;
    for (const QRectF &r : rects)
        parts << QStringLiteral("%1,%2-%3,%4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
    return parts.join(' ');
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in declaration order. A
// slot named like a test with `_data` added fills that test's table, and the test then runs once
// per row, so the two names must stay in step.
class PopupsTest : public QObject {
    Q_OBJECT

private slots:
    void popupPlacement_data();
    void popupPlacement();
    void popupMenuOpensOnceAndPops();
    void verticalMenuSnapshots_data();
    void verticalMenuSnapshots();
    void verticalMenuFollowsALayoutSwitch_data();
    void verticalMenuFollowsALayoutSwitch();

    void bubblePlacement_data();
    void bubblePlacement();
    void bubbleSizeLimits();
    void bubbleShowsAndHides();

    void mergedBlueRanges_data();
    void mergedBlueRanges();
    void nearestBox_data();
    void nearestBox();
    void dashes();
    void underlineLayout_data();
    void underlineLayout();
    void paragraphLineExtents_data();
    void paragraphLineExtents();
    void annotatedParagraphOnScreen();
    void annotatedParagraphLaysOutOnce();
};

// The arrow is 16 wide and the expected boxes stay 10 inside the window. In the first row the
// trigger's centre is 120, so a 120 wide box starts at 60 and the arrow at 120 - 60 - 8 = 52. The
// box's top is the trigger's bottom, 40.
void PopupsTest::popupPlacement_data()
{
    QTest::addColumn<QRectF>("trigger");
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<QRectF>("placed");
    QTest::addColumn<bool>("below");
    QTest::addColumn<double>("arrowOffset");
    const QSizeF window(800, 600);
    const QSizeF box(120, 100);
    QTest::newRow("near the top: below, arrow up") << QRectF(100, 20, 40, 20) << window << box
                                                  << QRectF(60, 40, 120, 100) << true << 52.0;
    // Below the trigger only 590 - 580 = 10 is left, so the box of 100 goes above and ends at the
    // trigger's top: 560 - 100 = 460.
    QTest::newRow("near the bottom: above, arrow down") << QRectF(100, 560, 40, 20) << window << box
                                                       << QRectF(60, 460, 120, 100) << false << 52.0;
    // Centred on 780 the box would start at 720, but it is held at 800 - 10 - 120 = 670. The arrow
    // would then want 780 - 670 - 8 = 102 and is held back to 87, away from the corner. There is
    // more room above (290) than below (270), yet the box goes below because it fits there.
    QTest::newRow("right edge: 10 from the right, arrow 15 in") << QRectF(770, 300, 20, 20) << window << box
                                                                << QRectF(670, 320, 120, 100) << true << 87.0;
    // Centred on 10 the box would start at -50 and is moved to 10. The arrow would want 10 - 10 -
    // 8 = -8 and is held at 15.
    QTest::newRow("left edge: left at 10, arrow at 15") << QRectF(0, 300, 20, 20) << window << box
                                                        << QRectF(10, 320, 120, 100) << true << 15.0;
    // Above there is 250 - 10 = 240, below 390 - 350 = 40, and the box wants 300. It takes the
    // larger side and is cut to the 240 available.
    QTest::newRow("room on neither side: larger side, limited") << QRectF(100, 250, 40, 100) << QSizeF(800, 400)
                                                                << QSizeF(120, 300) << QRectF(60, 10, 120, 240) << false
                                                                << 52.0;
    // Both sides offer 270 (280 - 10 and 590 - 320) and the box wants 400, so this row pins which
    // side wins when neither is larger.
    QTest::newRow("tie goes below") << QRectF(100, 280, 40, 40) << window << QSizeF(120, 400)
                                    << QRectF(60, 320, 120, 270) << true << 52.0;
}

void PopupsTest::popupPlacement()
{
    // QFETCH looks a column up by the variable's name and type, so both must match the addColumn
    // calls exactly.
    QFETCH(QRectF, trigger);
    QFETCH(QSizeF, window);
    QFETCH(QSizeF, box);
    QFETCH(QRectF, placed);
    QFETCH(bool, below);
    QFETCH(double, arrowOffset);
    const PopupPlacement p = placePopup(trigger, popupViewport(window), window, box, 16);
    QCOMPARE(p.box, placed);
    QCOMPARE(p.arrowSide == ArrowSide::top, below);
    QCOMPARE(p.arrowOffset, arrowOffset);
    // The popup scales from the edge that carries the arrow: the box's top (0) when it is below
    // the trigger, its bottom (1) when it is above.
    QCOMPARE(p.scaleOrigin.y(), below ? 0.0 : 1.0);
}

void PopupsTest::popupMenuOpensOnceAndPops()
{
    WidgetTestWindow window;
    // Depths are compared with this starting value, so the test doesn't depend on how many routes
    // the window begins with.
    const int depth = window.navigator->depth();
    PopupMenu::pop(window.page); // nothing open: the page stays
    QCOMPARE(window.navigator->depth(), depth);

    auto *trigger = new QPushButton(QStringLiteral("练习"));
    auto *content = new QLabel(QStringLiteral("跟读练习"));
    // The trigger sits low in the window on purpose: the checks below rely on the popup having no
    // room underneath it.
    auto *menu = window.place(new PopupMenu(trigger, content, PopupMenuOptions{{}, {}, true, 8}), QPoint(400, 790));
    QTest::mouseClick(trigger, Qt::LeftButton);
    // The route is waited for rather than read straight after the click, so the test doesn't
    // depend on the push happening inside the click handler.
    QVERIFY(QTest::qWaitFor([&]() { return window.navigator->depth() == depth + 1; }, 2000));
    QCOMPARE(window.navigator->topRoute()->name(), QStringLiteral("/popup_menu"));
    QVERIFY(core::RouteUtils::containPopup());
    auto *layer = qobject_cast<PopupLayer *>(window.navigator->topRoute()->widget());
    QVERIFY(layer);
    // Near the bottom of the window: above the trigger, arrow pointing down at its centre.
    QCOMPARE(layer->placement().arrowSide, ArrowSide::bottom);
    QVERIFY(layer->box()->geometry().bottom() <= trigger->mapTo(window.navigator, QPoint(0, 0)).y());
    // The arrow is in the layer's coordinates and the trigger in the navigator's. Comparing them
    // directly holds only while the layer's left edge coincides with the navigator's.
    QCOMPARE(layer->arrowRect().center().x(), QRectF(trigger->mapTo(window.navigator, QPoint(0, 0)), trigger->size()).center().x());

    menu->showPopup(); // one popup at a time
    QCOMPARE(window.navigator->depth(), depth + 1);
    // The snapshot has to show the finished popup, so the opening transition is waited out with a
    // small margin.
    QTest::qWait(PopupMenu::kTransitionMs + 50);
    testsupport::snapshotAndCheck(&window.window, "interaction_popup_menu");

    // pop() is handed the content widget rather than the page this time, so it must find the open
    // popup from a widget inside it.
    PopupMenu::pop(content);
    QCOMPARE(window.navigator->depth(), depth + 1); // it shrinks into its arrow first
    QVERIFY(QTest::qWaitFor([&]() { return window.navigator->depth() == depth; }, 2000));
    QVERIFY(!core::RouteUtils::containPopup());
    // The content is the menu's again and opens a second time.
    QTest::mouseClick(trigger, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&]() { return window.navigator->depth() == depth + 1; }, 2000));
    // A route on the navigator doesn't yet prove that the content was moved into the new layer, so
    // its visibility is waited for separately.
    QTRY_VERIFY(content->isVisible());
    // A tap on the dimmed page closes it too.
    QTest::mousePress(window.navigator->topRoute()->widget(), Qt::LeftButton, {}, QPoint(5, 5));
    // The depth drops only after the closing transition, hence another wait.
    QVERIFY(QTest::qWaitFor([&]() { return window.navigator->depth() == depth; }, 2000));
}

void PopupsTest::verticalMenuSnapshots_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::newRow("landscape row") << true;
    QTest::newRow("portrait column") << false;
}

void PopupsTest::verticalMenuSnapshots()
{
    QFETCH(bool, landscape);
    // Window size and design size are switched together. A landscape window with the portrait
    // design would give a scale that neither snapshot stands for.
    WidgetTestWindow window(landscape ? WidgetTestWindow::kLandscapeWindow : WidgetTestWindow::kPortraitWindow,
                            landscape ? WidgetTestWindow::kLandscapeDesign : WidgetTestWindow::kPortraitDesign);
    QList<QWidget *> items;
    for (const QString &speed : {QStringLiteral("0.5x 慢速"), QStringLiteral("1.0x 正常"), QStringLiteral("1.5x 快速")})
        items << new QLabel(speed);
    auto *trigger = new QPushButton(QStringLiteral("倍速"));
    auto *menu = window.place(new VerticalPopupMenu(trigger, items, VerticalPopupMenuOptions{{}, {}, {}, true, true, false}),
                              QPoint(60, 60));
    menu->showPopup();
    // Both the snapshot and the containment check need the settled geometry, not a frame of the
    // transition.
    QTest::qWait(PopupMenu::kTransitionMs + 50);
    auto *layer = qobject_cast<PopupLayer *>(window.navigator->topRoute()->widget());
    QVERIFY(layer);
    QCOMPARE(layer->placement().arrowSide, ArrowSide::top); // near the top: below the trigger
    // Every item shows whole inside the box.
    for (QWidget *item : items) {
        // Item and box are brought into the layer's coordinates before comparing, because an
        // item's own geometry() is relative to its direct parent.
        const QRect at(item->mapTo(layer, QPoint(0, 0)), item->size());
        QVERIFY2(layer->box()->geometry().contains(at), qPrintable(item->objectName()));
    }
    testsupport::snapshotAndCheck(&window.window,
                                  landscape ? "interaction_vertical_menu_landscape" : "interaction_vertical_menu_portrait");
}

// The two rows cover different paths: an open popup has to rearrange its items in place, while a
// closed one has to notice the new orientation the next time it opens.
void PopupsTest::verticalMenuFollowsALayoutSwitch_data()
{
    QTest::addColumn<bool>("open");
    QTest::newRow("switched while open") << true;
    QTest::newRow("switched while closed, then reopened") << false;
}

void PopupsTest::verticalMenuFollowsALayoutSwitch()
{
    QFETCH(bool, open);
    // The exercise pages keep no room for an in-app keyboard on the desktop.
    static_assert(kCustomKeyboardHeight == 0);

    WidgetTestWindow window;
    QList<QWidget *> items;
    for (const QString &speed : {QStringLiteral("0.5x"), QStringLiteral("1.0x"), QStringLiteral("1.5x")})
        items << new QLabel(speed);
    auto *trigger = new QPushButton(QStringLiteral("倍速"));
    auto *menu = window.place(new VerticalPopupMenu(trigger, items, VerticalPopupMenuOptions{{}, {}, {}, true, true, false}),
                              QPoint(60, 60));
    // The default window must start out as a row, otherwise the switch to portrait below would
    // change nothing and prove nothing.
    QVERIFY(menu->laidOutInRow());
    const auto openMenu = [&]() {
        menu->showPopup();
        QTest::qWait(PopupMenu::kTransitionMs + 50);
    };
    // A row stands side by side; a column one above the other, and the box holds them all.
    const auto check = [&](bool row) {
        // The layer is looked up on every call instead of being kept, so the check reads whatever
        // is on top after a switch.
        auto *layer = qobject_cast<PopupLayer *>(window.navigator->topRoute()->widget());
        QVERIFY(layer);
        QCOMPARE(menu->laidOutInRow(), row);
        for (QWidget *item : items) {
            // Collects the class and object name of each ancestor, so a failure shows where the
            // item ended up instead of inside the layer.
            QString chain;
            for (QWidget *w = item; w; w = w->parentWidget())
                chain += QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') + w->objectName() + QLatin1Char(' ');
            // This has to come before the mapTo calls below, which require the layer to be an
            // ancestor of the item.
            QVERIFY2(layer->isAncestorOf(item), qPrintable(chain));
        }
        for (int i = 1; i < items.size(); ++i) {
            const QRect before(items.at(i - 1)->mapTo(layer, QPoint(0, 0)), items.at(i - 1)->size());
            const QRect at(items.at(i)->mapTo(layer, QPoint(0, 0)), items.at(i)->size());
            // QRect::right() and bottom() name the last pixel covered, so the strict comparison
            // accepts neighbours that touch: an item at 0 with width 50 has right() 49, and the
            // next may start at 50.
            QVERIFY2(row ? at.left() > before.right() : at.top() > before.bottom(), qPrintable(QString::number(i)));
        }
        for (QWidget *item : items)
            QVERIFY(layer->box()->geometry().contains(QRect(item->mapTo(layer, QPoint(0, 0)), item->size())));
        QVERIFY(layer->rect().contains(layer->box()->geometry()));
        // The arrow still points at the trigger, which moved with the window.
        const QRectF trigger(layer->mapFromGlobal(menu->trigger()->mapToGlobal(QPoint(0, 0))), menu->trigger()->size());
        // Mapping goes through whole pixels, so a difference of up to one pixel is accepted.
        QVERIFY(qAbs(layer->arrowRect().center().x() - trigger.center().x()) <= 1.0);
    };
    // Changes the window's size and the design scale together, as one orientation switch. Events
    // are processed last, so that pending layout work from both changes has been delivered before
    // anything is measured.
    const auto switchTo = [&](bool landscape) {
        const QSize size = landscape ? WidgetTestWindow::kLandscapeWindow : WidgetTestWindow::kPortraitWindow;
        window.window.resize(size);
        core::ScreenAdaptation::instance().configure(QSizeF(size), landscape ? WidgetTestWindow::kLandscapeDesign
                                                                             : WidgetTestWindow::kPortraitDesign);
        QCoreApplication::processEvents();
    };

    // The menu is opened exactly once in either row, before or after the switch to portrait. Both
    // rows reach the column check with an open popup, and both then switch back while it is open.
    if (open)
        openMenu();
    switchTo(false);
    if (!open)
        openMenu();
    check(false);
    // And back, still open.
    switchTo(true);
    check(true);
}

// The bubble is 100 x 30. Its left edge comes from the anchor's centre: 330 - 50 = 280. The 10
// wide arrow then starts at 330 - 280 - 5 = 45.
void PopupsTest::bubblePlacement_data()
{
    QTest::addColumn<QRectF>("anchor");
    QTest::addColumn<QSizeF>("overlay");
    QTest::addColumn<QPointF>("topLeft");
    QTest::addColumn<bool>("below");
    QTest::addColumn<double>("arrowLeft");
    const QSizeF overlay(800, 600);
    // Above the anchor the bubble would start at 20 - 40 = -20, outside the overlay, so it goes
    // below with a gap of 2: 40 + 2 = 42.
    QTest::newRow("first line: below") << QRectF(300, 20, 60, 20) << overlay << QPointF(280, 42) << true << 45.0;
    QTest::newRow("near the bottom: above") << QRectF(300, 500, 60, 20) << overlay << QPointF(280, 460) << false << 45.0;
    // Above would be 30 - 40 = -10 and below would run past the overlay's height of 80. The bubble
    // stays above and its top is limited to the margin, 16, even though it then covers the anchor.
    QTest::newRow("no room either side: above, m from the top") << QRectF(300, 30, 60, 20) << QSizeF(800, 80)
                                                                << QPointF(280, 16) << false << 45.0;
    // Centred on 5 the bubble would start at -45 and is held at 16. The arrow would want 5 - 16 -
    // 5 = -16 and is held at 10, clear of the rounded corner.
    QTest::newRow("far left") << QRectF(0, 300, 10, 20) << overlay << QPointF(16, 260) << false << 10.0;
    // The mirror case: the left edge is limited to 800 - 16 - 100 = 684, and the arrow, which
    // would want 795 - 684 - 5 = 106, to 100 - 10 - 10 = 80.
    QTest::newRow("far right") << QRectF(790, 300, 10, 20) << overlay << QPointF(684, 260) << false << 80.0;
}

void PopupsTest::bubblePlacement()
{
    QFETCH(QRectF, anchor);
    QFETCH(QSizeF, overlay);
    QFETCH(QPointF, topLeft);
    QFETCH(bool, below);
    QFETCH(double, arrowLeft);
    const BubblePlacement p = placeBubble(anchor, overlay, QSizeF(100, 30), BubbleMetrics{});
    QCOMPARE(p.topLeft, topLeft);
    QCOMPARE(p.below, below);
    QCOMPARE(p.arrowLeft, arrowLeft);
}

void PopupsTest::bubbleSizeLimits()
{
    WidgetTestWindow window;
    // The limits are stated in design units. Multiplying by the current scale keeps the
    // expectations valid for whatever window size the test runs at.
    const double scale = core::SizeExtension::dw(1, 1);
    const QSizeF letter = QuorvaneEnglishPopup::measureBubbleSize(QStringLiteral("a"), window.window.width());
    // One letter needs far less room than this, so the width measured is the lower limit.
    QCOMPARE(letter.width(), 72 * scale);
    const QSizeF longText = QuorvaneEnglishPopup::measureBubbleSize(
        QStringLiteral("look forward to 期待；盼望（后接名词或动名词）, a phrase used when something pleasant is coming"),
        window.window.width());
    // The text is long enough to hit the upper limit, which forces it to wrap. The height check
    // that follows relies on that.
    QCOMPARE(longText.width(), 300 * scale);
    QVERIFY(longText.height() > 2 * letter.height() - 1); // wrapped onto several lines
    // A narrow window takes 48 off its width.
    QCOMPARE(QuorvaneEnglishPopup::measureBubbleSize(QString(200, 'x'), 200 * scale).width(), 152 * scale);
}

void PopupsTest::bubbleShowsAndHides()
{
    WidgetTestWindow window;
    QuorvaneEnglishPopupController controller;
    QuorvaneEnglishPopupController detached;
    // Showing through a controller that no view has taken up must be harmless, so nothing but the
    // absence of a crash is checked.
    detached.show(QRectF(0, 0, 10, 10), QStringLiteral("x")); // no view: nothing
    QStringList calls;
    auto *text = new QLabel(QStringLiteral("I look forward to seeing you."));
    window.place(new QuorvaneEnglishPopup(text, &controller, [&]() { calls << "show"; }, [&]() { calls << "hide"; }),
                 QPoint(40, 10));
    // The controller takes the anchor in global coordinates; the expected placement further down
    // maps it into the navigator first.
    const QRectF anchor(text->mapToGlobal(QPointF(20, 0)), QSizeF(120, text->height()));
    controller.show(anchor, QStringLiteral("期待；盼望"));
    // The callback is expected before show() returns, so no events are processed in between.
    QCOMPARE(calls, QStringList{"show"});
    auto *popup = window.page->findChild<QuorvaneEnglishPopup *>();
    QWidget *overlay = popup->bubbleOverlay();
    QVERIFY(overlay);
    testsupport::snapshotAndCheck(&window.window, "interaction_bubble_popup");

    // The first line of the window: the bubble goes below the phrase.
    const BubblePlacement expected = placeBubble(
        QRectF(window.navigator->mapFromGlobal(anchor.topLeft()), anchor.size()), window.navigator->size(),
        QuorvaneEnglishPopup::measureBubbleSize(QStringLiteral("期待；盼望"), window.window.width()),
        BubbleMetrics{core::SizeExtension::dw(10, 10), core::SizeExtension::dh(6, 6), core::SizeExtension::dr(10, 10),
                      core::SizeExtension::dw(16, 16), 2});
    // The tap point that follows is only right for a bubble below its phrase, where the arrow
    // takes up the top strip of the bubble.
    QVERIFY(expected.below);

    // A tap on the body does nothing; one outside hides the bubble.
    const QPoint onBody = (expected.topLeft + QPointF(20, core::SizeExtension::dh(6, 6) + 5)).toPoint();
    // The point lies 20 in from the left and 5 past the arrow's height, so it hits the body and
    // not the strip beside the arrow.
    QTest::mousePress(overlay, Qt::LeftButton, {}, onBody);
    // The same overlay pointer, not merely some overlay: the tap must not close the bubble and
    // open another.
    QCOMPARE(popup->bubbleOverlay(), overlay);
    QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(5, window.navigator->height() - 5));
    QCOMPARE(calls, (QStringList{"show", "hide"}));
    QVERIFY(!popup->bubbleOverlay());

    // A blank text only hides the open bubble.
    controller.show(anchor, QStringLiteral("盼望"));
    controller.show(anchor, QStringLiteral("  "));
    // Only one more show and one more hide: the blank text closes the open bubble without
    // reporting a show of its own.
    QCOMPARE(calls, (QStringList{"show", "hide", "show", "hide"}));
    QVERIFY(!popup->bubbleOverlay());

    // The view's end hides an open bubble and detaches the controller.
    controller.show(anchor, QStringLiteral("盼望"));
    // `calls` and `controller` are declared after `window` and so are destroyed before it.
    // Deleting the view here makes its final hide run while both still exist.
    delete popup;
    QCOMPARE(calls.last(), QStringLiteral("hide"));
    QVERIFY(!controller.isAttached());
}

void PopupsTest::mergedBlueRanges_data()
{
    QTest::addColumn<std::vector<ParagraphAnnotation>>("annotations");
    QTest::addColumn<std::vector<TextRange>>("merged");
    // "the quick brown fox, jumps": quick 4-9, brown 10-15, fox 16-19, jumps 21-26
    const auto blue = [](int s, int e) { return ParagraphAnnotation{{s, e}, ParagraphUnderline::blue}; };
    // The ranges are given out of order and must come back sorted. The gap 9-10 is a single space,
    // which the merge bridges.
    QTest::newRow("one space apart: one bar") << std::vector{blue(10, 15), blue(4, 9)} << std::vector<TextRange>{{4, 15}};
    // The gap 19-21 is a comma and a space. Anything other than white space in between keeps the
    // bars apart.
    QTest::newRow("a comma apart: two bars") << std::vector{blue(16, 19), blue(21, 26)}
                                              << std::vector<TextRange>{{16, 19}, {21, 26}};
    QTest::newRow("overlapping") << std::vector{blue(4, 12), blue(10, 15)} << std::vector<TextRange>{{4, 15}};
    QTest::newRow("touching") << std::vector{blue(4, 7), blue(7, 9)} << std::vector<TextRange>{{4, 9}};
    QTest::newRow("contained") << std::vector{blue(4, 15), blue(5, 6)} << std::vector<TextRange>{{4, 15}};
    // The text has 26 characters. An empty range, a negative start and an end past the text are
    // dropped whole rather than cut to fit: 0-99 must not turn into 0-26.
    QTest::newRow("unusable dropped") << std::vector{blue(5, 5), blue(-1, 3), blue(0, 99), blue(4, 9)}
                                      << std::vector<TextRange>{{4, 9}};
    QTest::newRow("reversed dropped") << std::vector{blue(9, 4), blue(4, 9)} << std::vector<TextRange>{{4, 9}};
    QTest::newRow("dashed ignored") << std::vector{ParagraphAnnotation{{4, 9}, ParagraphUnderline::dashed}}
                                    << std::vector<TextRange>{};
}

void PopupsTest::mergedBlueRanges()
{
    QFETCH(std::vector<ParagraphAnnotation>, annotations);
    QFETCH(std::vector<TextRange>, merged);
    // The namespace has to be spelled out, because inside this class the bare name finds the test
    // slot of the same name.
    QCOMPARE(interaction::mergedBlueRanges(annotations, QStringLiteral("the quick brown fox, jumps")), merged);
}

void PopupsTest::nearestBox_data()
{
    QTest::addColumn<std::optional<double>>("y");
    QTest::addColumn<QRectF>("picked");
    const QRectF first(0, 0, 50, 20), second(0, 40, 30, 20);
    QTest::newRow("no point: the first") << std::optional<double>() << first;
    // The boxes span 0-20 and 40-60. 35 is 15 below the first and 5 above the second.
    QTest::newRow("nearer the second line") << std::optional<double>(35) << second;
    // 30 is 10 from either box, so this row pins the tie to the earlier one.
    QTest::newRow("equal distance: the upper") << std::optional<double>(30) << first;
    QTest::newRow("inside the second") << std::optional<double>(50) << second;
}

void PopupsTest::nearestBox()
{
    QFETCH(std::optional<double>, y);
    QFETCH(QRectF, picked);
    QCOMPARE(interaction::nearestBox({QRectF(0, 0, 50, 20), QRectF(0, 40, 30, 20)}, y), std::optional<QRectF>(picked));
    // An empty list gives no box for any y, including the row where y itself is missing.
    QVERIFY(!interaction::nearestBox({}, y));
}

void PopupsTest::dashes()
{
    // Dashes of 4 with gaps of 2. The third would run from 12 to 16 and is cut at the end, 14.
    const std::vector<std::pair<double, double>> expected{{0, 4}, {6, 10}, {12, 14}};
    QCOMPARE(dashSegments(0, 14), expected);
    QVERIFY(dashSegments(5, 5).empty());
    QCOMPARE(toString(ParagraphUnderline::dashed), QStringLiteral("ParagraphUnderline.dashed"));
}

void PopupsTest::underlineLayout_data()
{
    QTest::addColumn<std::vector<ParagraphAnnotation>>("annotations");
    QTest::addColumn<QString>("rects");  // the underline records' rectangles, in order
    QTest::addColumn<QString>("offsets");
    QTest::addColumn<double>("height");
    // "hello world again and more" in lines of 12 characters: "hello world " / "again and mo" / "re"
    const auto ann = [](int s, int e, ParagraphUnderline u) { return ParagraphAnnotation{{s, e}, u}; };
    const auto blue = ParagraphUnderline::blue;
    const auto dashed = ParagraphUnderline::dashed;
    QTest::newRow("none: the paragraph's height") << std::vector<ParagraphAnnotation>{} << "" << "" << 60.0;
    // The selection boxes would be 60-120 and 0-90. The first loses the trailing space at offset
    // 11 and ends at 110.
    QTest::newRow("range over two lines: a rectangle per line, spaces trimmed")
        << std::vector{ann(6, 21, blue)} << "60,3-110,17 0,23-90,37" << "0 0" << 60.0;
    QTest::newRow("white space only: no box") << std::vector{ann(11, 12, blue)} << "" << "" << 60.0;
    // The text's lower edge on the last line is 57, and 5 more for the underline makes 62, which
    // is past the paragraph's own 60.
    QTest::newRow("last line grows the box by 5") << std::vector{ann(24, 26, blue)} << "0,43-20,57" << "0" << 62.0;
    // The dashed range 22-26 has a piece on the second line, where there is no bar, and one on the
    // third, under the bar. Both shift by 6, so the shift belongs to the whole annotation and not
    // to single lines.
    QTest::newRow("dashed under a bar moves down 6") << std::vector{ann(24, 26, blue), ann(22, 26, dashed)}
                                                     << "0,43-20,57 100,23-120,37 0,43-20,57" << "0 6 6" << 66.5;
    QTest::newRow("reversed blue range: no box") << std::vector{ann(21, 6, blue)} << "" << "" << 60.0;
    QTest::newRow("reversed dashed range: no box") << std::vector{ann(26, 24, dashed)} << "" << "" << 60.0;
    // The offset changes but the height is the same 62 as for a blue bar: moving the line up by 1
    // takes nothing off the room reserved.
    QTest::newRow("dashed alone sits 1 higher") << std::vector{ann(24, 26, dashed)} << "0,43-20,57" << "-1" << 62.0;
}

void PopupsTest::underlineLayout()
{
    QFETCH(std::vector<ParagraphAnnotation>, annotations);
    QFETCH(QString, rects);
    QFETCH(QString, offsets);
    QFETCH(double, height);
    const GridParagraph paragraph(QStringLiteral("hello world again and more"), 12);
    RenderAnnotatedParagraph render;
    render.setAnnotations(annotations);
    // The layout has to run after the annotations are set and before the boxes are read, since it
    // is what produces them. Its result is the paragraph's height enlarged where an underline
    // needs more.
    QCOMPARE(render.layout(paragraph, paragraph.height()), height);
    std::vector<QRectF> drawn;
    QStringList shifts;
    for (const UnderlineBox &box : render.underlineBoxes()) {
        drawn.push_back(box.rect);
        // The shift is recorded apart from the rectangle, which stays at the text's own position;
        // drawing adds the two.
        shifts << QString::number(box.verticalOffset);
    }
    QCOMPARE(rectsText(drawn), rects);
    QCOMPARE(shifts.join(' '), offsets);
}

void PopupsTest::paragraphLineExtents_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end"); // -1: the whole text
    QTest::newRow("whole text") << 0 << -1;
    QTest::newRow("inside the first line") << 2 << 6;
    QTest::newRow("across lines and blocks") << 30 << 140;
    // The first block is padded to 100 characters and its break is offset 100. Offset 101 is
    // therefore the break of the blank block, and the visible text resumes at 102.
    QTest::newRow("the second block only") << 101 << -1;
    QTest::newRow("empty range") << 20 << 20;
}

// A shown paragraph answers its lines' heights without placing characters: they must be the
// heights its selection boxes give, line for line, or underlines would sit elsewhere.
void PopupsTest::paragraphLineExtents()
{
    QFETCH(int, start);
    QFETCH(int, end);
    RichParagraph text;
    text.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 17));
    const QString first = QStringLiteral("I am looking forward to the summer holiday, 我们将去海边旅行 and swim every day.");
    text.setPlainText(first.leftJustified(100, QLatin1Char(' ')) + QLatin1Char('\n') + QStringLiteral("\n") + first);
    QTextBlockFormat spaced;
    // Extra line spacing makes a line taller than its text, so mixing up the line extent and the
    // text extent would show in the comparison.
    spaced.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    QTextCursor cursor(text.document());
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(spaced);
    // The height for a width depends on the text and the line spacing, so the size is set only
    // after both are in place.
    text.resize(230, text.heightForWidth(230));
    const int length = int(text.plainText().size());
    const auto quick = text.lineExtents(start, end < 0 ? length : end);
    // The qualified call bypasses the override and runs the base class version, which is the
    // reference the quick answer is held against.
    const auto boxed = text.ParagraphLayout::lineExtents(start, end < 0 ? length : end);
    // A mismatch returns from the test here, so the loop below can index both lists with one
    // counter.
    QCOMPARE(quick.size(), boxed.size());
    QCOMPARE(quick.empty(), start == end);
    for (size_t i = 0; i < quick.size(); ++i) {
        QCOMPARE(quick[i].line.top(), boxed[i].line.top());
        QCOMPARE(quick[i].line.bottom(), boxed[i].line.bottom());
        QCOMPARE(quick[i].text.top(), boxed[i].text.top());
        QCOMPARE(quick[i].text.bottom(), boxed[i].text.bottom());
    }
    // The other rows cover too few lines for this lower bound, so it applies to the whole text
    // only.
    if (end < 0 && start == 0)
        QVERIFY(quick.size() >= 6); // wrapped lines in both blocks, the blank one skipped
}

void PopupsTest::annotatedParagraphOnScreen()
{
    WidgetTestWindow window;
    auto *text = new RichParagraph;
    text->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 18));
    const QString plain = QStringLiteral("I am looking forward to the summer holiday, 我们将去海边旅行 and swim every day.");
    text->setPlainText(plain);
    const int forward = int(plain.indexOf("looking forward to"));
    const int summer = int(plain.indexOf("summer holiday"));
    const int swim = int(plain.indexOf("swim every day"));
    // Offsets follow the words: "looking forward to" is 18 long with "forward" at 8-15, and
    // "summer holiday" splits into 0-6 and 7-14. "forward" thus puts a bar over a dashed line and
    // accounts for the one extra blue box counted below.
    std::vector<ParagraphAnnotation> annotations{{{forward, forward + 18}, ParagraphUnderline::dashed},
                                                 {{forward + 8, forward + 15}, ParagraphUnderline::blue},
                                                 {{summer, summer + 6}, ParagraphUnderline::blue},
                                                 {{summer + 7, summer + 14}, ParagraphUnderline::blue},
                                                 {{swim, swim + 14}, ParagraphUnderline::dashed}};
    auto *paragraph = new AnnotatedParagraph(annotations, text);
    paragraph->setAutoFillBackground(true);
    window.place(paragraph, QPoint(40, 40), QSize(420, 10));
    // The height of 10 given when placing it is only a placeholder; the real one can be asked for
    // once the width is known.
    paragraph->resize(420, paragraph->heightForWidth(420));
    QCoreApplication::processEvents();
    // The last words carry a dashed underline, so the widget must reserve room beyond the text's
    // own height.
    QVERIFY(paragraph->height() > text->height());
    // "summer" and "holiday" (one space apart) make one bar.
    QCOMPARE(int(std::count_if(paragraph->renderObject().underlineBoxes().begin(),
                               paragraph->renderObject().underlineBoxes().end(),
                               [](const UnderlineBox &b) { return b.underline == ParagraphUnderline::blue; })),
             int(paragraph->boxesForRange({summer, summer + 14}).size()) + 1);
    const auto anchor = paragraph->globalAnchorForRange({swim, swim + 14});
    QVERIFY(anchor);
    QVERIFY(QRectF(paragraph->mapToGlobal(QPoint(0, 0)), paragraph->size()).contains(anchor->center()));
    // An empty range and one reaching a single character past the text both give no anchor, rather
    // than one cut to fit.
    QVERIFY(!paragraph->globalAnchorForRange({3, 3}));
    QVERIFY(!paragraph->globalAnchorForRange({0, int(plain.size()) + 1}));
    testsupport::snapshotAndCheck(paragraph, "interaction_annotated_paragraph");
}

// A paragraph given its text, annotations and size before it is shown lays its underlines out
// once; a new height, or several annotation changes before a paint, add nothing; and what it
// then draws at a new width is what a paragraph built at that width draws.
void PopupsTest::annotatedParagraphLaysOutOnce()
{
    WidgetTestWindow window;
    const QFont font(QStringLiteral("Noto Sans CJK SC"), 18);
    const QString plain = QStringLiteral("I am looking forward to the summer holiday and we will swim every day by the sea.");
    const int forward = int(plain.indexOf("looking forward to"));
    const int swim = int(plain.indexOf("swim every day"));
    const std::vector<ParagraphAnnotation> first{{{forward, forward + 18}, ParagraphUnderline::dashed}};
    const std::vector<ParagraphAnnotation> second{{{forward + 8, forward + 15}, ParagraphUnderline::blue},
                                                  {{swim, swim + 14}, ParagraphUnderline::dashed}};
    // Adds each box's shift to its rectangle, giving the position actually drawn, so two
    // paragraphs compare equal only if both rectangle and shift add up to the same place.
    const auto drawn = [](const AnnotatedParagraph *paragraph) {
        std::vector<QRectF> rects;
        for (const UnderlineBox &box : paragraph->renderObject().underlineBoxes())
            rects.push_back(box.rect.translated(0, box.verticalOffset));
        return rectsText(rects);
    };

    auto *text = new CountingParagraph;
    text->setFont(font);
    auto *paragraph = new AnnotatedParagraph({}, text, window.page);
    // Size, text and annotations arrive one after another while the widget is still hidden. Laying
    // out on each setter would push the count above 1.
    paragraph->resize(420, 40);
    text->setPlainText(plain);
    paragraph->setAnnotations(first);
    paragraph->show();
    QCoreApplication::processEvents();
    // grab() renders the widget at once, so a layout put off until painting has happened before
    // the count is read.
    paragraph->grab();
    QCOMPARE(text->reads, 1);

    paragraph->resize(420, paragraph->height() + 30);
    paragraph->grab();
    // Line breaks depend on the width alone, so a taller widget must reuse the layout it has.
    QCOMPARE(text->reads, 1);

    paragraph->setAnnotations({});
    paragraph->setAnnotations(second);
    paragraph->grab();
    // Two annotation changes, the first clearing the list, cost one layout between them because it
    // is done at the next paint.
    QCOMPARE(text->reads, 2);

    // Never had another width or other annotations, so leftovers from the 420 wide layout in the
    // first paragraph would show up as a difference.
    auto *reference = new AnnotatedParagraph(second, new RichParagraph, window.page);
    reference->paragraph()->setFont(font);
    reference->paragraph()->setPlainText(plain);
    window.place(reference, QPoint(0, 300), QSize(260, 10));
    reference->grab();
    paragraph->resize(260, 10);
    paragraph->grab();
    QCOMPARE(drawn(paragraph), drawn(reference));
    QCOMPARE(paragraph->heightForWidth(260), reference->heightForWidth(260));
    QCOMPARE(paragraph->boxesForRange({swim, swim + 14}), reference->boxesForRange({swim, swim + 14}));

    // Resized while hidden: the height asked for is that of the new width, not the shown one's.
    paragraph->hide();
    paragraph->resize(420, 10);
    // Guards the next check: if both widths gave the same height, an answer left over from the old
    // width would pass unnoticed.
    QVERIFY(reference->heightForWidth(420) != reference->heightForWidth(260));
    QCOMPARE(paragraph->heightForWidth(420), reference->heightForWidth(420));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(PopupsTest)
#include "tst_popups.moc"
