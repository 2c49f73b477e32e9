/*
 * Requests a reset by storing nextChangeMarker of the current spellListen value; to() finds the
 * instance through the registry.
 */
#include "page/word/word_detail/SpellController.h"

#include "core/base/ControllerRegistry.h"

namespace wordstudy {

SpellController *SpellController::to()
{
    return core::ControllerRegistry::instance().find<SpellController>();
}

void SpellController::refreshSpellListen()
{
    spellListen.set(nextChangeMarker(spellListen.value()));
}

} // namespace wordstudy
