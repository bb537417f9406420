#pragma once

// UserData: everything the game remembers about a player, as one record: the archive. Its JSON
// form is the archive file "UserData" and what the game server stores:
// - members named like the fields; maps as objects keyed by the map key's text;
// - Gold, Energy, MaxPassLevelId and every item's Count as {"Value": n};
// - "MaxUnlockLevelId" written (MaxPassLevelId + 1) and ignored when read;
// - level records read over the constructor's (an archive without level 1 keeps the fresh one);
// - event records chosen by their "event_id" (CreateActivityInfo).
// A member of the wrong JSON type makes the whole text unreadable.

#include "data/UserActivityInfo.h"

#include "core/json/JsonMember.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace m3 {

#define M3_M(cls, name) jsonMember(#name, &cls::name)

struct LevelData {
    std::int32_t Id = 0;
    std::int32_t StarCount = 0;  // 0: not passed yet
    std::int32_t Score = 0;
    std::int32_t LossCount = 0;
    static auto JsonMembers() {
        return std::tuple{M3_M(LevelData, Id), M3_M(LevelData, StarCount), M3_M(LevelData, Score),
                          M3_M(LevelData, LossCount)};
    }
    bool operator==(const LevelData&) const = default;
};

struct GuideInfo {
    std::vector<std::int32_t> Guides, RealTimeGuides, NewbieGuides, Sotries;
    static auto JsonMembers() {
        return std::tuple{M3_M(GuideInfo, Guides), M3_M(GuideInfo, RealTimeGuides),
                          M3_M(GuideInfo, NewbieGuides), M3_M(GuideInfo, Sotries)};
    }
};

struct VipInfo {
    bool IsOnTrial = false;
    bool IsSubscribed = false;
    std::vector<std::string> ClaimedDays;
    static auto JsonMembers() {
        return std::tuple{M3_M(VipInfo, IsOnTrial), M3_M(VipInfo, IsSubscribed), M3_M(VipInfo, ClaimedDays)};
    }
};

struct HeadInfo {
    std::string CurrentHead;  // the item id of the chosen avatar
    static auto JsonMembers() { return std::tuple{M3_M(HeadInfo, CurrentHead)}; }
};

struct Prop {
    std::string Id;
    std::int32_t Count = 0;  // {"Value": n} in the archive
    bool IsFirstGet = false;
    bool IsPlayUnlockAnimation = false;
    std::int64_t InfinitePropStartTime = 0;
    std::int64_t InfinitePropEndTime = 0;
    static auto JsonMembers() {
        return std::tuple{M3_M(Prop, Id),
                          M3_M(Prop, Count),
                          M3_M(Prop, IsFirstGet),
                          M3_M(Prop, IsPlayUnlockAnimation),
                          M3_M(Prop, InfinitePropStartTime),
                          M3_M(Prop, InfinitePropEndTime)};
    }
};

struct PropData {
    std::map<std::string, Prop> Props;  // by item id
    static auto JsonMembers() { return std::tuple{M3_M(PropData, Props)}; }
};

// Event records by event type, in insertion order, and the older list form beside them.
class UserActivityInfos {
public:
    UserActivityInfos() = default;
    UserActivityInfos(const UserActivityInfos& other);  // deep copies
    UserActivityInfos& operator=(const UserActivityInfos& other);
    UserActivityInfos(UserActivityInfos&&) = default;
    UserActivityInfos& operator=(UserActivityInfos&&) = default;

    std::vector<std::unique_ptr<UserActivityInfo>> InfoObjectList;
    std::vector<std::pair<std::int32_t, std::unique_ptr<UserActivityInfo>>> ActivityInfoDic;

    UserActivityInfo* Find(std::int32_t type) const;
    void Set(std::int32_t type, std::unique_ptr<UserActivityInfo> info);  // replaces in place or appends
};

struct SocialData {
    std::int32_t BindFacebookTimes = 0, BindAppleTimes = 0, BindWXTimes = 0, BindPhoneNumberTimes = 0;
    static auto JsonMembers() {
        return std::tuple{M3_M(SocialData, BindFacebookTimes), M3_M(SocialData, BindAppleTimes),
                          M3_M(SocialData, BindWXTimes), M3_M(SocialData, BindPhoneNumberTimes)};
    }
};

struct LoginDateData {
    std::int64_t FirstLoginTimeStamp = 0, LastLoginTimeStamp = 0;
    static auto JsonMembers() {
        return std::tuple{M3_M(LoginDateData, FirstLoginTimeStamp), M3_M(LoginDateData, LastLoginTimeStamp)};
    }
};

struct TeamArchieveData {
    std::int32_t JoinTeamTimes = 0, JoinTeamTimesTest = 0;
    static auto JsonMembers() {
        return std::tuple{M3_M(TeamArchieveData, JoinTeamTimes), M3_M(TeamArchieveData, JoinTeamTimesTest)};
    }
};

struct WheelData {
    std::int32_t Day = 0;
    std::int32_t TurnCount = 0;
    float TotalPaid = 0.0f;
    bool isOpenLast = false;
    static auto JsonMembers() {
        return std::tuple{M3_M(WheelData, Day), M3_M(WheelData, TurnCount), M3_M(WheelData, TotalPaid),
                          M3_M(WheelData, isOpenLast)};
    }
};

// The server grants the award pages paid, kept with the grant so a reopened page, a replayed answer or
// a restart pays each once: the sign-in's server day, the day its advert double was paid, and the
// newest wheel answers' ids (at most kMaxWheelApIds, oldest first).
struct AwardGrants {
    static constexpr std::size_t kMaxWheelApIds = 16;
    std::int64_t SignInDay = 0;
    std::int64_t SignInDoubleDay = 0;
    std::vector<std::string> WheelApIds;
    static auto JsonMembers() {
        return std::tuple{M3_M(AwardGrants, SignInDay), M3_M(AwardGrants, SignInDoubleDay),
                          M3_M(AwardGrants, WheelApIds)};
    }
};

struct ABTest {
    std::string piece_type;  // "A"/"a", "B"/"b", anything else: no group yet
    static bool IsValueA(std::string_view v) { return v == "A" || v == "a"; }
    static bool IsValueB(std::string_view v) { return v == "B" || v == "b"; }
    static bool IsValueNone(std::string_view v) { return !IsValueA(v) && !IsValueB(v); }
    void Reset() { piece_type.clear(); }
    static auto JsonMembers() { return std::tuple{M3_M(ABTest, piece_type)}; }
};

// A reward entry: an item id and a count.
struct Award {
    Award() = default;
    Award(std::string id, float count) : Id(std::move(id)), Count(count) {}
    std::string Id;
    float Count = 0.0f;
    std::string ToString() const;  // "Id = {0},Count = {1}"
    static auto JsonMembers() { return std::tuple{M3_M(Award, Id), M3_M(Award, Count)}; }
};

// What a new player starts with: values of the global table and the avatar rows, in table order.
struct NewPlayerDefaults {
    struct HeadRow {
        std::string Id;
        std::int32_t LevelUnlock = 0;
        std::string EventUnlock;
    };
    std::string initGold;     // "InitGoldCount"
    std::string maxEnergy;    // "MaxEnergyCount"
    std::string defaultName;  // "UserDefaultName", or the regional name on the regional channels
    std::optional<std::vector<Award>> initProps;  // "InitProp" read as a reward string; none: unreadable
    std::string initPropError;                    // why it did not read
    std::vector<HeadRow> heads;
};

class UserData {
public:
    UserData();

    std::int32_t Gold = 0;
    std::int32_t Energy = 0;
    std::int64_t EnergyRecoverStartTimestamp = 0;
    std::int64_t InfiniteEnergyStart = 0;
    std::int64_t InfiniteEnergyEnd = 0;
    std::int32_t MaxPassLevelId = 0;
    std::optional<std::string> UserId;
    std::optional<std::string> UserName;
    GuideInfo Guide;
    VipInfo Vip;
    struct PropData PropData;
    std::map<std::int32_t, LevelData> LevelDatas;
    bool IsChangedUserName = false;
    bool HasCharged = false;
    bool HasPlayedRewardAds = false;
    bool IsOpendNotificationPermission = false;
    bool IsPurchasedVIPPreviously = false;
    HeadInfo Head;
    bool IsBindSocialId = false;
    UserActivityInfos ActivityInfos;
    bool IsJoinedBattlePassActivity = false;
    struct SocialData SocialData;
    std::int32_t ResurgenceLevelId = 0;
    std::int32_t ResurgenceLevelCount = 0;
    struct WheelData WheelData;
    float Total_Paid = 0.0f;
    std::int32_t ORRD = 0;
    struct LoginDateData LoginDateData;
    TeamArchieveData TeamData;
    std::int32_t ArchiveVersion = 0;
    std::int64_t UserCreateTime = 0;
    std::int32_t RewardAdsShowTime = 0;
    std::int32_t ConsumeGold = 0;
    std::int32_t RecordConsumeGold = 0;
    std::int32_t ConsumePropTime = 0;
    std::int32_t RecordConsumePropTime = 0;
    std::int32_t FirstDayOnlineTime = 0;
    std::int32_t RecordFirstDayOnlineTime = 0;
    bool IsClaimedAntiAddictionGift = false;
    std::int32_t Shop_Max_Level = 0;
    ABTest AB;
    std::int32_t GemSweeperFirstCycling = 0;
    std::int32_t BattleAddStarAdsGiftIndex = 0;  // star adverts watched in all
    // Store orders already granted, newest last (at most kMaxProcessedOrders): saved with their
    // grant, so a store that delivers an order again never grants it twice.
    std::vector<std::string> ProcessedOrderIds;
    static constexpr std::size_t kMaxProcessedOrders = 2048;
    struct AwardGrants AwardGrants;

    // Saturates: an archive can hold any int, and the check that caps it runs after load.
    std::int32_t MaxUnlockLevelId() const {
        return MaxPassLevelId < std::numeric_limits<std::int32_t>::max() ? MaxPassLevelId + 1
                                                                         : MaxPassLevelId;
    }

    void SetDefaultData(const NewPlayerDefaults& defaults, std::int64_t now);
    void SetDefaultHeadInfo(const std::vector<NewPlayerDefaults::HeadRow>& heads);
    void DoLevelDatasCheck();
    void DoUserNewDataCheck(const std::vector<NewPlayerDefaults::HeadRow>& heads) {
        SetDefaultHeadInfo(heads);
    }
    void DoNewActivityInfoCheck();
    void DoOldActivityInfoCheck();
    // Brings hand-edited or damaged values into the ranges play can reach (run by every archive
    // read): counters 0 ... INT32_MAX, gold not below 0 (logged), times 0 ... kMaxArchiveTime.
    void ClampLoadedValues();
    static constexpr std::int64_t kMaxArchiveTime = 253402300799;  // 9999-12-31 23:59:59 UTC

    // ---- The archive's JSON form ----
    Json ToJson() const;
    static UserData FromJson(const Json& json);  // throws JsonReadError
    std::string ToArchiveText() const;           // compact
    // A stop test, when given, is asked while the text is parsed; once true the read gives up
    // with the error JsonHelper::kStoppedError (the game is quitting; the file is left alone).
    static std::optional<UserData> FromArchiveText(std::string_view text, std::string* error = nullptr,
                                                   const std::function<bool()>& stop = {});

    static auto JsonMembers();  // the plain members; the special ones are handled by To/FromJson
};

#undef M3_M

}  // namespace m3
