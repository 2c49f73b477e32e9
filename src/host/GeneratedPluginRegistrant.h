#pragma once

namespace host {

class AppViewController;

// Registers every native service with the registry, in the fixed order the application
// relies on.
void registerGeneratedPlugins(AppViewController *registry);

} // namespace host
