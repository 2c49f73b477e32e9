#pragma once

// The keyboard handle of one sentence exercise: the engine makes one and hands it to each of
// its answer fields. It shows nothing; closing it tells the page that the in-app keyboard is
// gone, so the room kept for it at the bottom can go too.

namespace interaction {

class CustomKeyboardController {
public:
    // Fires CustomKeyboardEvent (close, custom).
    void close();
};

} // namespace interaction
