#pragma once

// The battle pass pages and widgets by name, and the pools their page declares.

namespace m3::plat {
class TypeRegistry;
}

namespace m3::events {

void registerBattlePassPageTypes(plat::TypeRegistry& types);

}  // namespace m3::events
