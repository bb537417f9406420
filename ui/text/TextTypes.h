#pragma once

// registerTextTypes: the localisation components and the text effects by the names templates use.
// registerLocalizeHandler: the game's localisation handler, after the core types (its base).

namespace m3::plat {
class TypeRegistry;
}

namespace m3::ui {

void registerTextTypes(plat::TypeRegistry& types);
void registerLocalizeHandler(plat::TypeRegistry& types);

}  // namespace m3::ui
