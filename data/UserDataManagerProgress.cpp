// Event records of the progress events: endless treasure, the collections, endless adverts, the
// daily limited pack and the novice party.

#include "data/ActivityRecordOps.h"
#include "data/UserDataManager.h"

#include "core/log/LogUtil.h"

#include <algorithm>

namespace m3 {

namespace {

using EndlessTreasure = UserActivityInfo_EndlessTreasure;
using Collection = UserActivityInfo_CollectionBase;
using EndlessAds = UserActivityInfo_EndlessAds;
using DailyLimitPack = UserActivityInfo_DailyLimitPack;
using NoviceParty = UserActivityInfo_NoviceParty;

// A record setter's argument may be empty; nothing is stored then.
template <class R>
bool present(const std::unique_ptr<R>& info, const char* setter) {
    // The name of the calling setter goes into the log to show where the empty record came from.
    // The pointer is only looked at, so ownership stays with the caller.
    if (!info) LogUtil::LogError(std::string(setter) + ": no record");
    return bool(info);
}

}  // namespace

// ---- Endless treasure ----

EndlessTreasure* UserDataManager::GetEndlessTreasureActivityData() const {
    // Hands out a writable pointer even though the method is const. Writing through it does not
    // mark the user data dirty, so changes should go through the setters below.
    return EventRecord<EActivityType::EndlessTreasure>();
}

// The overload with a cycle number can create the record, so it is not const. The lambda gives a
// new record its starting state; CurrentIapId is not among the fields it sets.
EndlessTreasure* UserDataManager::GetEndlessTreasureActivityData(std::int32_t cycling) {
    return EventRecordOrNew<EActivityType::EndlessTreasure>([cycling](EndlessTreasure& r) {
        r.cycling = cycling;
        r.IsShowRedRot = false;
        r.event_id = EventId(EActivityType::EndlessTreasure);
        r.Progress = 0;
    });
}

// Looks for the record of one given cycle. It has no starting values to pass on, unlike the
// creating overload.
EndlessTreasure* UserDataManager::GetEndlessTreasureActivityDataIgnoreNull(std::int32_t cycling) const {
    return EventRecordOfCycle<EActivityType::EndlessTreasure>(cycling);
}

// Ownership moves into the manager, and the caller's pointer is empty afterwards. The method name
// goes along as text to identify the caller.
void UserDataManager::SetEndlessTreasureActivityData(std::unique_ptr<EndlessTreasure> info) {
    SetEventRecord<EActivityType::EndlessTreasure>(std::move(info), "SetEndlessTreasureActivityData");
}

void UserDataManager::SetEndlessTreasureProgress(std::int32_t progress) {
    // The pointer to member picks the field, so one helper serves the different record types and
    // fields in this file.
    activity::SetIfChanged(*this, GetEndlessTreasureActivityData(), &EndlessTreasure::Progress, progress);
}

void UserDataManager::AddEndlessTreasureProgress(std::int32_t progress) {
    // Relative change, whereas SetEndlessTreasureProgress takes the new total.
    activity::Add(*this, GetEndlessTreasureActivityData(), &EndlessTreasure::Progress, progress);
}

std::int32_t UserDataManager::GetEndlessTreasureProgress() const {
    return activity::Get(GetEndlessTreasureActivityData(), &EndlessTreasure::Progress);
}

void UserDataManager::SetEndlessTreasureCurrentIapId(const std::string& iapId) {
    activity::SetIfChanged(*this, GetEndlessTreasureActivityData(), &EndlessTreasure::CurrentIapId, iapId);
}

// ---- Collections ----

Collection* UserDataManager::GetCollectionActivityData(std::int32_t type) const {
    // Several collection events share one record class, so the event number is a run-time argument
    // here instead of a fixed EActivityType as in the other sections.
    return activity::Find<Collection>(*this, type);
}

// Mind the argument order: the cycle comes first and the event type second, while the overload
// with one argument takes the type. (5, 2) means cycle 5 of event 2, but (5) looks up event 5.
Collection* UserDataManager::GetCollectionActivityData(std::int32_t cycling, std::int32_t type) {
    return activity::FindOrCreate<Collection>(*this, type, [cycling, type](Collection& r) {
        r.CollectionCount = 0;
        r.CollectionAdd = 0;
        r.cycling = cycling;
        // Must equal the type the record is filed under, because SetCollectionActivityData later
        // takes the type from this field.
        r.event_id = type;
    });
}

void UserDataManager::SetCollectionActivityData(std::unique_ptr<Collection> info) {
    // The check has to come first, since the next line reads from the record.
    if (!present(info, "SetCollectionActivityData")) return;
    // Read before the move. Inside the call below the order of argument evaluation is not fixed,
    // so the pointer could already be empty when event_id is read.
    const std::int32_t type = info->event_id;
    SetUserActivityInfo(type, std::move(info));
}

// The value comes first and the event type second. Both are 32-bit integers, so swapped arguments
// compile without a warning and address another event.
void UserDataManager::SetCollectionCollectionCount(std::int32_t count, std::int32_t type) {
    activity::SetIfChanged(*this, GetCollectionActivityData(type), &Collection::CollectionCount, count);
}

void UserDataManager::AddCollectionCollectionCount(std::int32_t count, std::int32_t type) {
    activity::Add(*this, GetCollectionActivityData(type), &Collection::CollectionCount, count);
}

std::int32_t UserDataManager::GetCollectionCollectionCount(std::int32_t type) const {
    return activity::Get(GetCollectionActivityData(type), &Collection::CollectionCount);
}

// CollectionAdd is kept apart from CollectionCount: setting or raising one here does not move the
// other, so a caller that wants to transfer an amount must update both.
void UserDataManager::SetCollectionCollectionAdd(std::int32_t count, std::int32_t type) {
    activity::SetIfChanged(*this, GetCollectionActivityData(type), &Collection::CollectionAdd, count);
}

void UserDataManager::AddCollectionCollectionAdd(std::int32_t count, std::int32_t type) {
    // Adds to the CollectionAdd field, not to the total that AddCollectionCollectionCount raises.
    activity::Add(*this, GetCollectionActivityData(type), &Collection::CollectionAdd, count);
}

std::int32_t UserDataManager::GetCollectionCollectionAdd(std::int32_t type) const {
    return activity::Get(GetCollectionActivityData(type), &Collection::CollectionAdd);
}

// ---- Endless adverts ----

EndlessAds* UserDataManager::GetEndlessAdsActivityData() const {
    return EventRecord<EActivityType::EndlessAds>();
}

EndlessAds* UserDataManager::GetEndlessAdsActivityData(std::int32_t cycling) {
    // Same starting state as the endless treasure. Day is not set here, so a new record keeps the
    // default of its class until SetEndlessAdsDay is called.
    return EventRecordOrNew<EActivityType::EndlessAds>([cycling](EndlessAds& r) {
        r.cycling = cycling;
        r.IsShowRedRot = false;
        r.event_id = EventId(EActivityType::EndlessAds);
        r.Progress = 0;
    });
}

// Asks for one particular cycle, so a caller can check for that round's record without supplying
// data for a new one.
EndlessAds* UserDataManager::GetEndlessAdsActivityDataIgnoreNull(std::int32_t cycling) const {
    return EventRecordOfCycle<EActivityType::EndlessAds>(cycling);
}

void UserDataManager::SetEndlessAdsActivityData(std::unique_ptr<EndlessAds> info) {
    SetEventRecord<EActivityType::EndlessAds>(std::move(info), "SetEndlessAdsActivityData");
}

void UserDataManager::SetEndlessAdsProgress(std::int32_t progress) {
    activity::SetIfChanged(*this, GetEndlessAdsActivityData(), &EndlessAds::Progress, progress);
}

void UserDataManager::AddEndlessAdsProgress(std::int32_t progress) {
    // The amount is passed on as given, with no upper limit applied in this method.
    activity::Add(*this, GetEndlessAdsActivityData(), &EndlessAds::Progress, progress);
}

std::int32_t UserDataManager::GetEndlessAdsProgress() const {
    return activity::Get(GetEndlessAdsActivityData(), &EndlessAds::Progress);
}

// Changes the day only. Progress is left alone, so a caller that starts a new day with fresh
// progress must also call SetEndlessAdsProgress.
void UserDataManager::SetEndlessAdsDay(std::int32_t day) {
    activity::SetIfChanged(*this, GetEndlessAdsActivityData(), &EndlessAds::Day, day);
}

std::int32_t UserDataManager::GetEndlessAdsDay() const {
    return activity::Get(GetEndlessAdsActivityData(), &EndlessAds::Day);
}

// ---- Daily limited pack ----

DailyLimitPack* UserDataManager::GetDailyLimitPackActivityData() const {
    return EventRecord<EActivityType::DailyLimitPack>();
}

DailyLimitPack* UserDataManager::GetDailyLimitPackActivityData(std::int32_t cycling) {
    // A new pack record starts with no purchases and time 0, so names bought in another record do
    // not carry over into it.
    return EventRecordOrNew<EActivityType::DailyLimitPack>([cycling](DailyLimitPack& r) {
        r.GetActivityTime = 0;
        r.PurchasedNames.clear();
        r.cycling = cycling;
        r.event_id = EventId(EActivityType::DailyLimitPack);
    });
}

DailyLimitPack* UserDataManager::GetDailyLimitPackActivityDataIgnoreNull(std::int32_t cycling) const {
    return EventRecordOfCycle<EActivityType::DailyLimitPack>(cycling);
}

void UserDataManager::SetDailyLimitPackActivityData(std::unique_ptr<DailyLimitPack> info) {
    SetEventRecord<EActivityType::DailyLimitPack>(std::move(info), "SetDailyLimitPackActivityData");
}

void UserDataManager::AddDailyLimitPackPurchasedName(const std::string& name) {
    DailyLimitPack* info = GetDailyLimitPackActivityData();
    // Without a record the purchase is not noted, and none is created here; the overload with a
    // cycle number has to run first.
    if (!info) return;
    std::vector<std::string>& names = info->PurchasedNames;
    // Each name is stored once, by exact match. Adding "a", "b" and "a" again leaves "a", "b", and
    // the repeat does not mark the data dirty.
    if (std::find(names.begin(), names.end(), name) != names.end()) return;
    names.push_back(name);
    // Needed because the list was changed directly through the record pointer, without one of the
    // activity helpers.
    SetUserDataDirtyBase();
}

// Replaces the whole list. Unlike AddDailyLimitPackPurchasedName, this method does not filter out
// repeated names, so the caller must pass a list without them.
void UserDataManager::SetDailyLimitPackProgress(const std::vector<std::string>& names) {
    activity::Set(*this, GetDailyLimitPackActivityData(), &DailyLimitPack::PurchasedNames, names);
}

// Returned by value: editing the result does not change the record.
std::vector<std::string> UserDataManager::GetDailyLimitPackProgress() const {
    return activity::Get(GetDailyLimitPackActivityData(), &DailyLimitPack::PurchasedNames);
}

void UserDataManager::SetDailyLimitPackGetActivityTime(std::int64_t time) {
    activity::SetIfChanged(*this, GetDailyLimitPackActivityData(), &DailyLimitPack::GetActivityTime, time);
}

// Despite its name this overload reads. The compiler picks it when no argument is given; with a
// time argument the setter above is called instead.
std::int64_t UserDataManager::SetDailyLimitPackGetActivityTime() const {
    return activity::Get(GetDailyLimitPackActivityData(), &DailyLimitPack::GetActivityTime);
}

// ---- Novice party ----

NoviceParty* UserDataManager::GetNovicePartyActivityData() const {
    return EventRecord<EActivityType::NoviceParty>();
}

NoviceParty* UserDataManager::GetNovicePartyActivityData(std::int32_t cycling) {
    // Starts a round with no coins, no spins, nothing purchased and both times at 0, so the caller
    // has to supply the start and end times separately.
    return EventRecordOrNew<EActivityType::NoviceParty>([cycling](NoviceParty& r) {
        r.IsAutoOpen = false;
        r.Coin = 0;
        r.SpinCount = 0;
        r.IsPurchased = false;
        r.IsOpenedEndUI = false;
        r.Start_Ts = 0;
        r.End_Ts = 0;
        r.cycling = cycling;
        r.event_id = EventId(EActivityType::NoviceParty);
    });
}

void UserDataManager::SetNovicePartyActivityData(std::unique_ptr<NoviceParty> info) {
    SetEventRecord<EActivityType::NoviceParty>(std::move(info), "SetNovicePartyActivityData");
}

// Overwrites the balance; use AddNovicePartyCoinCount for a gain so that coins already held are
// kept.
void UserDataManager::SetNovicePartyCoinCount(std::int32_t coin) {
    activity::Set(*this, GetNovicePartyActivityData(), &NoviceParty::Coin, coin);
}

void UserDataManager::AddNovicePartyCoinCount(std::int32_t coin) {
    // A negative amount is passed on unchanged, and the balance is not checked here, so a caller
    // that spends coins must compare with GetNovicePartyCoinCount first.
    activity::Add(*this, GetNovicePartyActivityData(), &NoviceParty::Coin, coin);
}

std::int32_t UserDataManager::GetNovicePartyCoinCount() const {
    return activity::Get(GetNovicePartyActivityData(), &NoviceParty::Coin);
}

// Records the flag only; coins and spins that come with a purchase have to be added through their
// own methods.
void UserDataManager::SetNovicePartyIsPurchased(bool value) {
    activity::Set(*this, GetNovicePartyActivityData(), &NoviceParty::IsPurchased, value);
}

bool UserDataManager::GetNovicePartyIsPurchased() const {
    return activity::Get(GetNovicePartyActivityData(), &NoviceParty::IsPurchased);
}

void UserDataManager::SetNovicePartyIsAutoOpened(bool value) {
    // The method says Opened but the field is IsAutoOpen; the getter below reads the same field.
    activity::Set(*this, GetNovicePartyActivityData(), &NoviceParty::IsAutoOpen, value);
}

bool UserDataManager::GetNovicePartyIsAutoOpened() const {
    return activity::Get(GetNovicePartyActivityData(), &NoviceParty::IsAutoOpen);
}

// Start and end are stored one at a time and not compared with each other, so the caller must keep
// the start before the end. Both are 64-bit and should use the same time unit.
void UserDataManager::SetNovicePartyStartTime(std::int64_t time) {
    activity::Set(*this, GetNovicePartyActivityData(), &NoviceParty::Start_Ts, time);
}

std::int64_t UserDataManager::GetNovicePartyStartTime() const {
    return activity::Get(GetNovicePartyActivityData(), &NoviceParty::Start_Ts);
}

void UserDataManager::SetNovicePartyEndTime(std::int64_t time) {
    activity::Set(*this, GetNovicePartyActivityData(), &NoviceParty::End_Ts, time);
}

std::int64_t UserDataManager::GetNovicePartyEndTime() const {
    return activity::Get(GetNovicePartyActivityData(), &NoviceParty::End_Ts);
}

void UserDataManager::SetNovicePartyIsOpenedEndUI(bool value) {
    // Separate from IsAutoOpen: this flag concerns the end screen, and setting one leaves the
    // other as it was.
    activity::Set(*this, GetNovicePartyActivityData(), &NoviceParty::IsOpenedEndUI, value);
}

bool UserDataManager::GetNovicePartyIsOpenedEndUI() const {
    return activity::Get(GetNovicePartyActivityData(), &NoviceParty::IsOpenedEndUI);
}

void UserDataManager::SetNovicePartySpinCount(std::int32_t count) {
    activity::Set(*this, GetNovicePartyActivityData(), &NoviceParty::SpinCount, count);
}

// Counts spins only. Coins are not touched, so a spin that costs coins needs a matching call to
// AddNovicePartyCoinCount.
void UserDataManager::AddNovicePartySpinCount(std::int32_t count) {
    activity::Add(*this, GetNovicePartyActivityData(), &NoviceParty::SpinCount, count);
}

std::int32_t UserDataManager::GetNovicePartySpinCount() const {
    return activity::Get(GetNovicePartyActivityData(), &NoviceParty::SpinCount);
}

}  // namespace m3
