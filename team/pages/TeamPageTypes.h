#pragma once

// The team pages' classes under their names, for templates and the window framework.

namespace m3::plat {
class TypeRegistry;
}

namespace m3::team {

void registerTeamPageTypes(plat::TypeRegistry& types);

}  // namespace m3::team
