/*
 * Turns the player's record into archive text and back, sets up a new player, and brings loaded
 * records into a consistent state. FromArchiveText checks nesting, parses, hands the JSON to
 * FromJson and clamps the result; ToArchiveText dumps what ToJson builds. Plain fields go through
 * the JsonMembers list, while levels, event records and the counters wrapped as {"Value": n} are
 * handled by hand in both directions, so a change to one side needs its match on the other. The
 * level and activity checks and SetDefaultData are separate steps that loading does not run.
 */
#include "data/UserData.h"

#include "core/json/JsonConvert.h"
#include "core/json/JsonHelper.h"
#include "core/log/GString.h"
#include "core/log/LogUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace m3 {

namespace {

// Level records a check may add up to; no real archive comes near it, a broken one would
// otherwise ask for billions.
constexpr std::int32_t kMaxLevelId = 100000;

// The archive nests about seven deep (ranking rooms inside event records); deeper text is refused
// before it is parsed.
constexpr int kMaxArchiveNesting = 64;

// Gives 0 for text that is not wholly a number or does not fit, so a caller that must tell a real
// 0 from a failure compares the text with "0" as well.
std::int32_t parseInt(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

Json wrapValue(std::int32_t value) {
    return Json{{"Value", value}};
}

// {"Value": n} -> n; anything else stays for the typed read to judge.
void unwrapValue(Json& object, const char* name) {
    const auto it = object.find(name);
    // The inner value is copied out before the assignment, which destroys the object holding it.
    if (it != object.end() && it->is_object() && it->contains("Value")) *it = Json((*it)["Value"]);
}

[[noreturn]] void fail(const std::string& what) {
    throw JsonReadError(what);
}

}  // namespace

// ---- Event records ----

UserActivityInfos::UserActivityInfos(const UserActivityInfos& other) {
    *this = other;
}

// Clones the records, so each copy owns its own and keeps their real classes; a null entry stays
// null. The self-check matters because clear() would destroy the records about to be copied.
UserActivityInfos& UserActivityInfos::operator=(const UserActivityInfos& other) {
    if (this == &other) return *this;
    InfoObjectList.clear();
    for (const auto& info : other.InfoObjectList) InfoObjectList.push_back(info ? info->Clone() : nullptr);
    ActivityInfoDic.clear();
    for (const auto& [type, info] : other.ActivityInfoDic)
        ActivityInfoDic.emplace_back(type, info ? info->Clone() : nullptr);
    return *this;
}

// Null means either no entry of that type or an entry that holds no record. The pointer is
// borrowed, and Set for the same type ends its life.
UserActivityInfo* UserActivityInfos::Find(std::int32_t type) const {
    for (const auto& [key, info] : ActivityInfoDic)
        if (key == type) return info.get();
    return nullptr;
}

void UserActivityInfos::Set(std::int32_t type, std::unique_ptr<UserActivityInfo> info) {
    for (auto& [key, held] : ActivityInfoDic) {
        if (key == type) {
            held = std::move(info);
            return;
        }
    }
    ActivityInfoDic.emplace_back(type, std::move(info));
}

std::string Award::ToString() const {
    const std::string args[] = {Id, GString::ToText(Count)};
    return GString::Format("Id = {0},Count = {1}", args);
}

// ---- The record ----

UserData::UserData() {
    // A new record starts with level 1 present, and an archive without LevelDatas keeps this one.
    LevelDatas[1] = LevelData{1, 0, 0, 0};
}

// Each entry's name is its archive key, and a field missing here is not saved unless ToJson adds
// it, as it does for LevelDatas, ActivityInfos and MaxUnlockLevelId. The return type is deduced,
// so code using the list must see this body.
auto UserData::JsonMembers() {
#define M3_M(name) jsonMember(#name, &UserData::name)
    return std::tuple{M3_M(Gold),
                      M3_M(Energy),
                      M3_M(EnergyRecoverStartTimestamp),
                      M3_M(InfiniteEnergyStart),
                      M3_M(InfiniteEnergyEnd),
                      M3_M(MaxPassLevelId),
                      M3_M(UserId),
                      M3_M(UserName),
                      M3_M(Guide),
                      M3_M(Vip),
                      M3_M(PropData),
                      M3_M(IsChangedUserName),
                      M3_M(HasCharged),
                      M3_M(HasPlayedRewardAds),
                      M3_M(IsOpendNotificationPermission),
                      M3_M(IsPurchasedVIPPreviously),
                      M3_M(Head),
                      M3_M(IsBindSocialId),
                      M3_M(IsJoinedBattlePassActivity),
                      M3_M(SocialData),
                      M3_M(ResurgenceLevelId),
                      M3_M(ResurgenceLevelCount),
                      M3_M(WheelData),
                      M3_M(Total_Paid),
                      M3_M(ORRD),
                      M3_M(LoginDateData),
                      M3_M(TeamData),
                      M3_M(ArchiveVersion),
                      M3_M(UserCreateTime),
                      M3_M(RewardAdsShowTime),
                      M3_M(ConsumeGold),
                      M3_M(RecordConsumeGold),
                      M3_M(ConsumePropTime),
                      M3_M(RecordConsumePropTime),
                      M3_M(FirstDayOnlineTime),
                      M3_M(RecordFirstDayOnlineTime),
                      M3_M(IsClaimedAntiAddictionGift),
                      M3_M(Shop_Max_Level),
                      M3_M(AB),
                      M3_M(GemSweeperFirstCycling),
                      M3_M(BattleAddStarAdsGiftIndex),
                      M3_M(ProcessedOrderIds),
                      M3_M(AwardGrants)};
#undef M3_M
}

Json UserData::ToJson() const {
    Json json = JsonConvert::Write(*this);
    // Write gives plain numbers; the archive form wraps them, so Gold 250 becomes {"Value": 250}.
    for (const char* counter : {"Gold", "Energy", "MaxPassLevelId"})
        json[counter] = wrapValue(json[counter].get<std::int32_t>());
    for (auto& [id, prop] : json["PropData"]["Props"].items())
        prop["Count"] = wrapValue(prop["Count"].get<std::int32_t>());
    json["LevelDatas"] = JsonConvert::Write(LevelDatas);
    Json list = Json::array();
    for (const auto& info : ActivityInfos.InfoObjectList)
        list.push_back(info ? info->ToJson() : Json(nullptr));
    Json dic = Json::object();
    for (const auto& [type, info] : ActivityInfos.ActivityInfoDic)
        dic[std::to_string(type)] = info ? info->ToJson() : Json(nullptr);
    json["ActivityInfos"] = Json{{"InfoObjectList", std::move(list)}, {"ActivityInfoDic", std::move(dic)}};
    json["MaxUnlockLevelId"] = MaxUnlockLevelId();
    return json;
}

// Throws JsonReadError on a wrong shape. Works on a copy, since unwrapping and erasing change the
// JSON. The unwrapping leaves a bare number as it is.
UserData UserData::FromJson(const Json& source) {
    if (!source.is_object()) fail("the archive is not an object");
    Json json = source;
    for (const char* counter : {"Gold", "Energy", "MaxPassLevelId"}) unwrapValue(json, counter);
    if (auto pd = json.find("PropData"); pd != json.end() && pd->is_object()) {
        if (auto props = pd->find("Props"); props != pd->end() && props->is_object())
            for (auto& [id, prop] : props->items())
                if (prop.is_object()) unwrapValue(prop, "Count");
    }
    // An absent section becomes null, which the checks below accept, leaving the defaults.
    const Json levels = json.contains("LevelDatas") ? json["LevelDatas"] : Json();
    const Json activities = json.contains("ActivityInfos") ? json["ActivityInfos"] : Json();
    json.erase("LevelDatas");
    json.erase("ActivityInfos");
    json.erase("MaxUnlockLevelId");

    UserData data;
    JsonConvert::Read(json, data);
    if (levels.is_object()) {
        for (const auto& [key, value] : levels.items()) {
            const std::int32_t id = parseInt(key);
            // Key "0" is valid and parses to 0, while "abc" also gives 0 and is refused here.
            if (id == 0 && key != "0") fail("LevelDatas has a key that is not a number");
            LevelData level;
            JsonConvert::Read(value, level);
            data.LevelDatas[id] = level;  // replaces the constructor's record of the same level
        }
    } else if (!levels.is_null()) {
        fail("LevelDatas is not an object");
    }
    if (activities.is_object()) {
        if (auto list = activities.find("InfoObjectList"); list != activities.end() && !list->is_null()) {
            if (!list->is_array()) fail("InfoObjectList is not a list");
            for (const Json& item : *list)
                data.ActivityInfos.InfoObjectList.push_back(item.is_null() ? nullptr
                                                                           : CreateActivityInfo(item));
        }
        if (auto dic = activities.find("ActivityInfoDic"); dic != activities.end() && !dic->is_null()) {
            if (!dic->is_object()) fail("ActivityInfoDic is not an object");
            for (const auto& [key, item] : dic->items()) {
                const std::int32_t type = parseInt(key);
                if (type == 0 && key != "0") fail("ActivityInfoDic has a key that is not a number");
                // The dictionary key decides where the record is stored; the record's own event_id
                // decides its class.
                data.ActivityInfos.Set(type, item.is_null() ? nullptr : CreateActivityInfo(item));
            }
        }
    } else if (!activities.is_null()) {
        fail("ActivityInfos is not an object");
    }
    return data;
}

std::string UserData::ToArchiveText() const {
    // A name that is not valid UTF-8 is written with replacement characters rather than failing the save.
    return ToJson().dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Exceptions derived from std::exception stop here: the caller gets nullopt and, if error is not
// null, the reason. stop is handed to the parser alone; the conversion after it does not look at
// stop.
std::optional<UserData> UserData::FromArchiveText(std::string_view text, std::string* error,
                                                  const std::function<bool()>& stop) {
    if (JsonHelper::NestsDeeperThan(text, kMaxArchiveNesting)) {
        if (error) *error = "the archive nests deeper than " + std::to_string(kMaxArchiveNesting);
        return std::nullopt;
    }
    try {
        plat::Result<Json> json = JsonHelper::ParseUnlessStopped(text, stop);
        if (!json) {
            if (error) *error = json.error();
            return std::nullopt;
        }
        UserData record = FromJson(json.value());
        record.ClampLoadedValues();
        return record;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// ---- New player and the checks ----

void UserData::SetDefaultData(const NewPlayerDefaults& defaults, std::int64_t now) {
    // Meant for a fresh record: PropData.Props is not cleared, so an item already held counts as a
    // duplicate below. Texts that are not numbers set Energy or Gold to 0.
    IsBindSocialId = false;
    UserId = "";
    UserName = defaults.defaultName;
    Energy = parseInt(defaults.maxEnergy);
    Gold = parseInt(defaults.initGold);
    if (!defaults.initProps) {
        LogUtil::LogError("SetDefaultData initPropStr error,ex = " + defaults.initPropError);
    } else {
        for (const Award& award : *defaults.initProps) {
            // The first entry for an item stands; a repeat ends the loop, so later items are not
            // added either.
            if (PropData.Props.contains(award.Id)) {
                LogUtil::LogError("SetDefaultData initPropStr error,ex = the item " + award.Id +
                                  " is listed twice");
                break;
            }
            Prop prop;
            prop.Id = award.Id;
            // Casting a float that is NaN or outside the range is undefined, hence the test and
            // the clamp. 2.9 becomes 2, and 5e9 becomes 2000000000, which fits in 32 bits.
            prop.Count =
                std::isfinite(award.Count) ? std::int32_t(std::clamp(award.Count, -2.0e9f, 2.0e9f)) : 0;
            PropData.Props[award.Id] = prop;
        }
    }
    MaxPassLevelId = 0;
    UserCreateTime = now;
    SetDefaultHeadInfo(defaults.heads);
    AB.piece_type.clear();
    GemSweeperFirstCycling = -1;
}

// Without a current head, grants and wears the first row open at level 1 with no event, if there
// is one, and stops. With one, brings the owned level heads in line with MaxUnlockLevelId. Heads
// live in PropData.Props beside the items, with a count of 1.
void UserData::SetDefaultHeadInfo(const std::vector<NewPlayerDefaults::HeadRow>& heads) {
    auto firstLevelOne = [&]() -> const NewPlayerDefaults::HeadRow* {
        for (const auto& row : heads)
            if (row.LevelUnlock == 1 && row.EventUnlock.empty()) return &row;
        return nullptr;
    };
    auto addHead = [&](const std::string& id) {
        Prop prop;
        prop.Id = id;
        prop.Count = 1;
        PropData.Props[id] = prop;
    };
    if (Head.CurrentHead.empty()) {
        if (const auto* row = firstLevelOne()) {
            addHead(row->Id);
            Head.CurrentHead = row->Id;
        }
        return;
    }
    const std::int32_t level = MaxUnlockLevelId();
    bool currentRemoved = false;
    for (const auto& row : heads) {
        if (!row.EventUnlock.empty()) continue;
        // At level 10 a head with LevelUnlock 10 is granted if missing, and one with LevelUnlock
        // 11 is removed.
        if (level < row.LevelUnlock) {
            PropData.Props.erase(row.Id);
            if (row.Id == Head.CurrentHead) currentRemoved = true;
        } else if (!PropData.Props.contains(row.Id)) {
            addHead(row.Id);
        }
    }
    // Decided after the loop, once the rows have been settled; with no suitable level-1 row the
    // current head becomes empty.
    if (currentRemoved) {
        const auto* row = firstLevelOne();
        Head.CurrentHead = row ? row->Id : "";
        LogUtil::Log("改变老玩家头像  " + Head.CurrentHead);
    }
}

// Makes the level records and MaxPassLevelId agree, following whichever is further along. It
// compares the number of records with the unlocked level, which relies on records numbered from 1
// without gaps.
void UserData::DoLevelDatasCheck() {
    if (MaxPassLevelId >= kMaxLevelId) {
        LogUtil::LogWarning("DoLevelDatasCheck: MaxPassLevelId " + std::to_string(MaxPassLevelId) +
                            " cut to " + std::to_string(kMaxLevelId - 1));
        MaxPassLevelId = kMaxLevelId - 1;
    }
    const std::int32_t count = std::int32_t(std::min<std::size_t>(LevelDatas.size(), kMaxLevelId));
    const std::int32_t unlock = MaxUnlockLevelId();
    if (unlock < count) {
        // With 5 records and unlock level 3, MaxPassLevelId becomes 4.
        MaxPassLevelId = count - 1;
    } else if (count < unlock) {
        // Passed levels get three stars, except a record that already holds its own stars.
        for (std::int32_t k = count; k < unlock; ++k) {
            // With 3 records and unlock level 5, k runs over 3 and 4: level 3 is filled unless it
            // has stars, level 4 is created if absent, and level 5 gets a blank record below.
            const auto it = LevelDatas.find(k);
            if (it == LevelDatas.end() || it->second.StarCount <= 0)
                LevelDatas[k] = LevelData{k, 3, 10000, 0};
        }
        const auto last = LevelDatas.find(unlock);
        if (last == LevelDatas.end() || last->second.StarCount <= 0)
            LevelDatas[unlock] = LevelData{unlock, 0, 0, 0};
    }
    // The map key decides; an Id inside a loaded record may differ from it.
    for (auto& [id, level] : LevelDatas) level.Id = id;
}

void UserData::ClampLoadedValues() {
    // Drops from the front, so the entries at the end remain; two over the limit removes the first
    // two.
    if (ProcessedOrderIds.size() > kMaxProcessedOrders)
        ProcessedOrderIds.erase(ProcessedOrderIds.begin(),
                                ProcessedOrderIds.end() - static_cast<std::ptrdiff_t>(kMaxProcessedOrders));
    // Negative counts become 0; time values are held between 0 and kMaxArchiveTime, both ends
    // allowed.
    const auto count = [](std::int32_t& value) { value = std::max(value, 0); };
    const auto time = [](std::int64_t& value) {
        value = std::clamp<std::int64_t>(value, 0, kMaxArchiveTime);
    };
    if (Gold < 0) {
        LogUtil::LogWarning("UserData: gold " + std::to_string(Gold) + " read as 0");
        Gold = 0;
    }
    for (auto& [id, level] : LevelDatas) count(level.LossCount);
    count(ResurgenceLevelCount);
    count(ConsumeGold);
    count(RecordConsumeGold);
    count(ConsumePropTime);
    count(RecordConsumePropTime);
    count(BattleAddStarAdsGiftIndex);
    std::vector<std::string>& apIds = AwardGrants.WheelApIds;
    if (apIds.size() > AwardGrants::kMaxWheelApIds)
        apIds.erase(apIds.begin(), apIds.end() - static_cast<std::ptrdiff_t>(AwardGrants::kMaxWheelApIds));
    time(EnergyRecoverStartTimestamp);
    time(InfiniteEnergyStart);
    time(InfiniteEnergyEnd);
    for (auto& [id, prop] : PropData.Props) {
        time(prop.InfinitePropStartTime);
        time(prop.InfinitePropEndTime);
    }
}

// Copies list records into the dictionary for types it lacks. An existing record wins, and of
// several list entries with one event_id the first is taken. Cloning leaves each container with
// its own object, so later changes to one do not show in the other.
void UserData::DoNewActivityInfoCheck() {
    for (const auto& info : ActivityInfos.InfoObjectList) {
        if (info && !ActivityInfos.Find(info->event_id)) ActivityInfos.Set(info->event_id, info->Clone());
    }
}

void UserData::DoOldActivityInfoCheck() {
    // Rebuilds the list wholly from the dictionary, so a record only the list holds is lost unless
    // DoNewActivityInfoCheck has run first.
    ActivityInfos.InfoObjectList.clear();
    for (const auto& [type, info] : ActivityInfos.ActivityInfoDic)
        ActivityInfos.InfoObjectList.push_back(info ? info->Clone() : nullptr);
}

}  // namespace m3
