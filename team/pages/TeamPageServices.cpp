/*
 * Holds the one installed services pointer without owning it; installing another simply replaces
 * it.
 */
#include "team/pages/TeamPageServices.h"

namespace m3::team {

namespace {
TeamPageServices* installed = nullptr;
}

TeamPageServices* TeamPageServices::Current() {
    return installed;
}

void TeamPageServices::Install(TeamPageServices* services) {
    installed = services;
}

}  // namespace m3::team
