#pragma once

// The store pages' and widgets' types, registered by name for their templates.

namespace m3::plat {
class TypeRegistry;
}

namespace m3 {

void registerStoreTypes(plat::TypeRegistry& types);

}  // namespace m3
