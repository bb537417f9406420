#pragma once

// The battle's view classes in the platform's type registry, so a template names them and the
// pools find a copy's view by its class name. Call it after the libraries below the battle have
// registered theirs (bases before subclasses).

namespace m3 {
namespace plat {
class TypeRegistry;
}

void registerBattleTypes(plat::TypeRegistry& types);

}  // namespace m3
