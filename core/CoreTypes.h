#pragma once

// The core's classes in the platform's type registry, so that the application object can find
// the game's handler subclasses and the start-up pipeline the marked managers. Call it before
// the libraries above the core register theirs (bases before subclasses).

namespace m3 {
namespace plat {
class TypeRegistry;
}

void registerCoreTypes(plat::TypeRegistry& types);

}  // namespace m3
