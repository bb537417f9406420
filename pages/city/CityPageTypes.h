#pragma once

// The city map's widget types by their template names, for the type registry (templates add them
// to their objects by name).

namespace m3::plat {
class TypeRegistry;
}

namespace m3 {

void registerCityWidgetTypes(plat::TypeRegistry& types);

}  // namespace m3
