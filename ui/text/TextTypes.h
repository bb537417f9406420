#pragma once

// Registers the localisation handler, the localisation components and the text effects by the
// names templates use.

namespace m3::plat {
class TypeRegistry;
}

namespace m3::ui {

void registerTextTypes(plat::TypeRegistry& types);

}  // namespace m3::ui
