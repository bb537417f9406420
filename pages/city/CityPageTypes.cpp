/*
 * Adds the city map's four widget types to the registry under their template names, taking a
 * registry that already holds Sol_CityLevel as done, so a repeated call changes nothing.
 */
#include "pages/city/CityPageTypes.h"

#include "pages/city/Sol_CityLevel.h"
#include "pages/city/Sol_City_DotPar.h"
#include "pages/city/Sol_City_EndlessAds.h"
#include "pages/city/Sol_JumpChapter.h"

#include "platform/registry/TypeRegistry.h"

namespace m3 {

void registerCityWidgetTypes(plat::TypeRegistry& types) {
    if (types.find<Sol_CityLevel>()) return;
    types.add<Sol_CityLevel>("Sol_CityLevel");
    types.add<Sol_City_DotPar>("Sol_City_DotPar");
    types.add<Sol_JumpChapter>("Sol_JumpChapter");
    types.add<Sol_City_EndlessAds>("Sol_City_EndlessAds");
}

}  // namespace m3
