#pragma once

// Registers the level pages and their widgets by the names their templates use. MyUIBase must be
// registered before (the shell registers it with its own page base types).

namespace m3::plat {
class TypeRegistry;
}

namespace m3 {

void registerLevelPageTypes(plat::TypeRegistry& types);

}  // namespace m3
