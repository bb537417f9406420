#pragma once

// registerShellTypes: the shell's classes by name, the game's handlers among them, so the
// application object makes them in place of the framework's. Call it after the libraries below.

namespace m3::plat {
class TypeRegistry;
}

namespace m3 {

void registerShellTypes(plat::TypeRegistry& types);
// The start-up, log-in, account, conflict, loading, no-network, privacy and update pages. After
// registerShellTypes.
void registerShellPages(plat::TypeRegistry& types);
// The game's start-up: its initializer and the managers it makes that no library below registers
// (the page shortcuts, the scene flow, the server client, the player data). After
// registerShellTypes.
void registerShellStartUpTypes(plat::TypeRegistry& types);

}  // namespace m3
