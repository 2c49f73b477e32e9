/*
 * Holds no state: close only puts an event on the application's event bus.
 */
#include "common/keyboard/CustomKeyboardController.h"

#include "common/keyboard/CustomKeyboardManager.h"

namespace interaction {

void CustomKeyboardController::close() { fireKeyboardEvent(KeyboardEventType::close, KeyboardType::custom); }

} // namespace interaction
