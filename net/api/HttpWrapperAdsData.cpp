// HttpWrapper: the advert records of the event list, held by event id.

#include "net/api/HttpWrapper.h"

namespace m3 {

namespace {

// An entry of another event leaves the field alone, and an invalid one clears it. A matching entry
// whose class is not R also leaves the field null, since dynamic_pointer_cast then yields null.
template <class R>
void holdIf(const std::shared_ptr<ActivityInfo>& entry, EActivityType kind, std::shared_ptr<R>& field) {
    if (entry->event_id != EventId(kind)) return;
    if (!entry->IsValid()) {
        LogUtil::LogError("event " + std::to_string(entry->event_id) + " held as none: " + entry->Invalid());
        field = nullptr;
        return;
    }
    field = std::dynamic_pointer_cast<R>(entry);
}

}  // namespace

void HttpWrapper::SetAdsData() {
    using E = EActivityType;
    // A field whose event is absent from the list keeps its earlier value. If an event is listed
    // twice, the later entry decides, even when it is invalid and clears the field.
    for (const auto& entry : ActivityList) {
        if (!entry) continue;
        holdIf(entry, E::FreeGift, FreeGiftAds);
        holdIf(entry, E::RebornAds, RebornAds);
        holdIf(entry, E::PreBattleAds, PreBattleAds);
        holdIf(entry, E::BattleAddStarAds, BattleAddStarAds);
        holdIf(entry, E::BattleInGiftAd, BattleInGiftAds);
        holdIf(entry, E::InterstitialAds, InterstitialAds);
        holdIf(entry, E::EnergyStoreAds, EnergyStoreAds);
        holdIf(entry, E::Wheel, WheelAds);
    }
}

}  // namespace m3
