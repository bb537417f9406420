#pragma once

// The ranking-event pages' component types, by name for their templates.

namespace m3::plat {
class TypeRegistry;
}

namespace m3::events {

void registerEventPageTypes(plat::TypeRegistry& types);

}  // namespace m3::events
