#pragma once

// The keyboard handle of one sentence exercise: the engine makes one and hands it to each of
// its answer fields. It shows nothing; closing it tells the page that the in-app keyboard is
// gone, so the room kept for it at the bottom can go too.

namespace interaction {

// The height the in-app keyboard takes at the bottom of the window, for the exercise pages that
// keep room for it. The desktop has no in-app keyboard (answers are typed on the hardware
// keyboard), so it takes none.
inline constexpr double kCustomKeyboardHeight = 0;

class CustomKeyboardController {
public:
    // Fires CustomKeyboardEvent (close, custom).
    void close();
};

} // namespace interaction
