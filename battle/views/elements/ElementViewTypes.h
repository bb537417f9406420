#pragma once

namespace m3 {

namespace plat {
class TypeRegistry;
}

// The element views by class name, with the template fields each binds.
void registerElementViews(plat::TypeRegistry& types);

}  // namespace m3
