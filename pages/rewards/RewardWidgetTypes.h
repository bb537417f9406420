#pragma once

// Registers the shared widgets by name, so templates can carry them.

namespace m3::plat {
class TypeRegistry;
}

namespace m3 {

void registerRewardWidgetTypes(plat::TypeRegistry& types);

}  // namespace m3
