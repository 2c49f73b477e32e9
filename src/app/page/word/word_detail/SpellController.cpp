#include "page/word/word_detail/SpellController.h"

#include "core/base/ControllerRegistry.h"

namespace wordstudy {

SpellController *SpellController::to()
{
    auto &registry = core::ControllerRegistry::instance();
    // Start-up registers it without re-creation, so it goes for good with the word-study page
    // that made it; the next visit needs one again.
    if (!registry.isRegistered<SpellController>())
        registry.lazyPut<SpellController>([] { return new SpellController; });
    return registry.find<SpellController>();
}

void SpellController::refreshSpellListen()
{
    spellListen.set(nextChangeMarker(spellListen.value()));
}

} // namespace wordstudy
