#pragma once

// The profile pages' classes, registered by the name their templates and owners use.

namespace m3::plat {
class TypeRegistry;
}

namespace m3 {

void registerProfileTypes(plat::TypeRegistry& types);

}  // namespace m3
