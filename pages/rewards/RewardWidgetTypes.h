#pragma once

// Registers the shared widgets by name, so templates can carry them.

namespace m3::plat {
class TypeRegistry;
}

namespace m3 {

void registerRewardWidgetTypes(plat::TypeRegistry& types);
// The named curves a box or gift template carries (its jump), once: the battle registers the same
// component where it is linked in first.
void registerTemplateCurveType(plat::TypeRegistry& types);

}  // namespace m3
