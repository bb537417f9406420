#include "pages/events/EventPageTypes.h"

#include "pages/events/LoopList_MedalRank.h"
#include "pages/events/Page_MedalActivityOpen.h"
#include "pages/events/Page_MedalActivityRank.h"
#include "pages/events/Page_MedalActivityRankAward.h"
#include "pages/events/Sol_MedalActivityRank.h"

#include "platform/registry/TypeRegistry.h"

namespace m3::events {

void registerEventPageTypes(plat::TypeRegistry& types) {
    if (types.find<Sol_MedalActivityRank>()) return;
    types.add<Sol_MedalActivityRank>("Sol_MedalActivityRank");
    types.add<LoopList_MedalRank>("LoopList_MedalRank");
    types.add<Page_MedalActivityOpen, MyUIBase>(Page_MedalActivityOpen::kPageName);
    types.add<Page_MedalActivityRank, MyUIBase>(Page_MedalActivityRank::kPageName);
    types.add<Page_MedalActivityRankAward, MyUIBase>(Page_MedalActivityRankAward::kPageName);
}

}  // namespace m3::events
