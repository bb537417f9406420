#pragma once

// Registers the permanent overlays by the names their templates use.

namespace m3::plat {
class TypeRegistry;
}

namespace m3::ui {

void registerOverlayTypes(plat::TypeRegistry& types);

}  // namespace m3::ui
