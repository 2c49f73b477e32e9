#pragma once

// The benches paint what the learner sees: the application's start-up puts its own scroll-bar look
// on every window (as the tests' screenshots do), while Qt's default bar paints a gradient groove
// that no screen of the application shows, and whose fills the raster engine hands to its thread
// pool in every scrolling frame.

#include "widget/ScrollBarStyle.h"

namespace benchrow {

inline void useAppLook() { core::ScrollBarStyle::install(); }

} // namespace benchrow
