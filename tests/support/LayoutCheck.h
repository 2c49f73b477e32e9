#pragma once

// A check of what a learner would see wrong on a laid-out screen: a child cut off by its
// parent, siblings drawn over each other, a text too wide (or, wrapped, too tall) for its
// label or button, a picture cut off or drawn smaller than the slot made for it, a widget that
// lets what lies behind it show through, a scroll area showing the default window grey, content
// out of reach beside a scroll area's view, a screen larger than its window.
//
// Text: a label passes when the text it paints fits its box. QLabel's own measure of that text
// is used, whatever a subclass says of its size, so a label cut at its edge mid-glyph is a
// fault; the shared core::ElidedLabel passes because what it paints is its text already cut
// with "…". A wrapped label must be high enough for every line and wide enough for its longest
// word.
//
// Scroll areas: content wider than a view that does not scroll sideways is a fault. A view with
// a visible horizontal bar scrolls sideways; a strip dragged sideways (no bars, nothing to
// scroll up and down) must show, where it cuts its content, a fade (core::EdgeFade) at that edge.
//
// Window: the window is the layout adapter's (ScreenAdaptation) when it has one, else the
// root's size. A screen or a part of it larger than the window is a fault, named at the
// outermost part too large (content moving in a view is the view's concern), and so is a label
// whose minimum width is wider than the window outside a view that scrolls sideways.
//
// See-through: a widget that lies over something else (a window, a declared overlay drawn over
// an earlier sibling, a panel covering a quarter or more of a widget declared see-through that
// lies over something: a sheet on its barrier) is
// rendered alone, children included, over two strongly different fills; where the two differ
// nothing was painted. Rounded and round shapes leave their corners unpainted, so a widget is
// see-through when more than 30% of it lets the fill through or anything in its middle does.
// A root made translucent is a part the test shows alone (a tab, a list), not checked itself.
//
// Default grey: a scroll area's viewport and content fill with the palette's window grey unless
// told otherwise; on a page meant to be white or its own colour that grey is a fault, reported
// when it covers a tenth of the viewport or more.
//
// A missing asset fails every test on its own, whether it checks the layout or not
// (AssetGuard.h).
//
// Parts a widget paints itself in its layouts (browse::PieceCanvas) are checked as its children.
//
// A shown label with text that its layout squeezed to no width is a fault of its own: the rest
// of the check skips what has no size.
//
// It looks at the widget and every descendant that would be visible with it. Hidden widgets
// and widgets of no size (collapsed: nothing of them is drawn) are skipped with all their
// descendants. A visible child window (a popup, a tool tip) is checked as a screen of its own.
//
// Widgets declare what they do on purpose with dynamic properties:
//   "layoutOverlay" = true  the widget floats over its siblings (a floating button, a mask, a
//                           sheet, a toast): overlapping it is not a fault.
//   "layoutScrolls" = true  the widget shows a moving window onto its children (a pager, a
//                           marquee, a hand-made scroller): children beyond its edges are not faults.
//   "layoutSeeThrough" = true  the widget is meant to show what lies behind it (a dimming
//                           barrier, an icon or text laid on a picture): not a fault; what it
//                           holds lies over what is behind it and is checked in its place.
// The viewport of a scroll area is treated as "layoutScrolls" without being told.

#include <QStringList>

class QWidget;

namespace testsupport {

// Every fault found, one line each, naming the widget by class and object name with its path
// from `root`; empty when the layout is sound.
QStringList layoutProblems(QWidget *root);

// Fails the running Qt Test with the list of faults when there are any.
void checkLayout(QWidget *root);

// saveSnapshot (WidgetSnapshot.h) then checkLayout, and checkColours (ColourCheck.h) when the
// environment sets QUORVANE_CHECK_COLOURS=1: the call every screenshot test makes.
// Returns the picture's path, empty when it could not be written (the test has failed then).
QString snapshotAndCheck(QWidget *root, const QString &name);

// Moves the faults that mention `needle` out of `problems` and returns them; a test that
// knows of one fault still checks everything else.
QStringList takeProblems(QStringList &problems, const QString &needle);

// "Page > Card#name > QLabel "text"": how the checks name a widget in their faults.
QString widgetPath(const QWidget *widget, const QWidget *root);

// The widgets named `name` under `root` that are shown there, top to bottom: a list's rows as
// the learner sees them.
QList<QWidget *> shownRows(QWidget *root, const QString &name);

} // namespace testsupport
