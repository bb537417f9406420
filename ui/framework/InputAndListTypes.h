#pragma once

// The input relays, gestures, scroll views, grid and list helpers in the platform's type
// registry, with the fields a template may set, so a template attaches them by name.

namespace m3 {
namespace plat {
class TypeRegistry;
}

void registerInputAndListTypes(plat::TypeRegistry& types);

}  // namespace m3
