#pragma once

// Registers the level pages and their widgets by the names their templates use. The widgets alone
// (for a tool that only draws templates); the pages need MyUIBase registered before them (the
// shell registers it with its own page base types) and register the widgets too.

namespace m3::plat {
class TypeRegistry;
}

namespace m3 {

void registerLevelWidgetTypes(plat::TypeRegistry& types);
void registerLevelPageTypes(plat::TypeRegistry& types);

}  // namespace m3
