#pragma once

// registerContentManagerTypes: the game-start managers built on the content-pack records: the
// content packs and the app's self-update. The game's start-up list names them; call this with
// the shell's start-up types.

namespace m3::plat {
class TypeRegistry;
}

namespace m3::launcher {

void registerContentManagerTypes(plat::TypeRegistry& types);

}  // namespace m3::launcher
