/*
 * Makes the event pages, their lists and their row items known to a type registry by name. One
 * function adds them all in a single pass, and calling it again on the same registry does nothing.
 */
#include "pages/events/EventPageTypes.h"

#include "pages/events/LoopList_EndlessModeRank.h"
#include "pages/events/LoopList_MedalRank.h"
#include "pages/events/Page_EndlessModeActivityOpen.h"
#include "pages/events/Page_EndlessModeActivityRank.h"
#include "pages/events/Page_EndlessModeActivityRankAward.h"
#include "pages/events/Page_EndlessTreasure.h"
#include "pages/events/Page_MedalActivityOpen.h"
#include "pages/events/Page_MedalActivityRank.h"
#include "pages/events/Page_MedalActivityRankAward.h"
#include "pages/events/Sol_EndlessModeActivityRank.h"
#include "pages/events/Sol_EndlessTreasureItem.h"
#include "pages/events/Sol_MedalActivityRank.h"

#include "platform/registry/TypeRegistry.h"

namespace m3::events {

void registerEventPageTypes(plat::TypeRegistry& types) {
    // The first type added stands for the whole set: if it is found, everything below is skipped.
    // A new type therefore belongs after this check, and Sol_MedalActivityRank must not be
    // registered on its own elsewhere, or the rest would never be added.
    if (types.find<Sol_MedalActivityRank>()) return;
    types.add<Sol_MedalActivityRank>("Sol_MedalActivityRank");
    types.add<LoopList_MedalRank>("LoopList_MedalRank");
    // Pages are added with MyUIBase as their base and take their name from kPageName; items and
    // lists are added without a base, under a literal name.
    types.add<Page_MedalActivityOpen, MyUIBase>(Page_MedalActivityOpen::kPageName);
    types.add<Page_MedalActivityRank, MyUIBase>(Page_MedalActivityRank::kPageName);
    types.add<Page_MedalActivityRankAward, MyUIBase>(Page_MedalActivityRankAward::kPageName);
    types.add<Sol_EndlessModeActivityRank>("Sol_EndlessModeActivityRank");
    types.add<LoopList_EndlessModeRank>("LoopList_EndlessModeRank");
    types.add<Page_EndlessModeActivityOpen, MyUIBase>(Page_EndlessModeActivityOpen::kPageName);
    types.add<Page_EndlessModeActivityRank, MyUIBase>(Page_EndlessModeActivityRank::kPageName);
    types.add<Page_EndlessModeActivityRankAward, MyUIBase>(Page_EndlessModeActivityRankAward::kPageName);
    types.add<Sol_EndlessTreasureItem>("Sol_EndlessTreasureItem");
    types.add<Page_EndlessTreasure, MyUIBase>(Page_EndlessTreasure::kPageName);
}

}  // namespace m3::events
