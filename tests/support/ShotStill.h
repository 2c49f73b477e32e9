#pragma once

// What a screenshot waits for so that one build writes the same pixels on every run: network
// pictures arrived and faded in, short transitions (a sheet sliding, a menu opening) ended,
// and every endless animation (a spinner, a pulsing mark, a moving picture) set back to its
// first frame just before the picture is taken.

#include <functional>

class QWidget;

namespace testsupport {

// True when no network picture that would be visible with `root` is loading or fading in
// (and, with `requireShown`, every one shows its picture rather than its failure view).
bool picturesSettled(QWidget *root, bool requireShown = false);

// Runs the event loop until `settled` holds on two looks with a pass of events between them,
// so a widget that a queued call is about to show, or a row rebuilt by an event already
// posted, is looked at too; false when `timeoutMs` ran out first.
bool waitUntilSteady(const std::function<bool()> &settled, int timeoutMs = 5000);

// Brings every screen of the application to a state that does not depend on how fast the
// machine ran: waits (bounded) for pictures and short transitions under `root`, stops the text
// caret from blinking and puts every endless animation at its start. Under a
// FakeAnimationClock the test has chosen the instant itself and nothing is waited for or moved.
void holdStill(QWidget *root);

} // namespace testsupport
