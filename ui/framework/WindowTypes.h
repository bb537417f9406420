#pragma once

// Registers the window framework's classes by name: the page base, the window and scene handlers
// (in place of the core's bases) and the screen adaptation components. Call it after
// registerResourcesTypes; page classes register after it, each under its page name.

namespace m3::plat {
class TypeRegistry;
}

namespace m3::ui {

void registerWindowTypes(plat::TypeRegistry& types);

}  // namespace m3::ui
