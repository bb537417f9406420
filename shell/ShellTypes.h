#pragma once

// registerShellTypes: the shell's classes by name, the game's handlers among them, so the
// application object makes them in place of the framework's. Call it after the libraries below.

namespace m3::plat {
class TypeRegistry;
}

namespace m3 {

void registerShellTypes(plat::TypeRegistry& types);

}  // namespace m3
