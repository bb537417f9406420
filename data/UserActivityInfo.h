/*
 * Defines the data classes for live-event kinds, plus the shared machinery that saves, loads and
 * copies them through a base pointer. A kind derives from ActivityRecord with itself as D, lists
 * its fields in OwnMembers, and gets ToJson, FromJson and Clone from that. Member defaults are
 * what a record holds before a read. The gem-sweeper record also caches views worked out from its
 * stored lists, which are not saved.
 */
#pragma once

// UserActivityInfo: the progress of one live event inside the player archive. The class is
// chosen by the record's "event_id" when it is read (CreateActivityInfo); an id without a class
// of its own reads as the plain base record. Each record writes its own fields under their names.

#include "core/json/JsonConvert.h"
#include "core/json/JsonMember.h"
#include "core/storage/ActivityType.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace m3 {

class UserActivityInfo {
protected:
    // &D::cycling has the type of a pointer into the base class that declares it, so D and the
    // field type are named outright instead of being deduced.
    template <class D>
    static auto BaseMembers() {
        return std::tuple{jsonMember<D, std::int32_t>("cycling", &D::cycling),
                          jsonMember<D, std::int32_t>("event_id", &D::event_id)};
    }

public:
    // Records are owned and destroyed through pointers to this base, so the destructor has to be
    // virtual.
    virtual ~UserActivityInfo() = default;
    std::int32_t cycling = 0;   // the event cycle the record belongs to
    // Saved with the record and used to choose its class when read back, so a changed value can
    // bring it back as another class.
    std::int32_t event_id = 0;  // the event type

    // Static, so a call through the base class lists only these two fields; the virtual ToJson and
    // FromJson are what reach a derived list.
    static auto JsonMembers() { return BaseMembers<UserActivityInfo>(); }

    virtual Json ToJson() const;
    virtual void FromJson(const Json& json);  // throws JsonReadError
    // Gives a new object of the same class, owned by the caller; containers of base pointers copy
    // their records this way.
    virtual std::unique_ptr<UserActivityInfo> Clone() const;
};

// A record class with its own fields: D::OwnMembers() lists them, the base fields come first.
template <class D, class Base = UserActivityInfo>
class ActivityRecord : public Base {
public:
    // Starts from UserActivityInfo's fields even when Base is another record class, and Base's own
    // fields are not added: D::OwnMembers has to repeat them, as the two collection events do.
    static auto JsonMembers() {
        return std::tuple_cat(UserActivityInfo::template BaseMembers<D>(), D::OwnMembers());
    }
    // The casts are valid only when D is the class deriving from this template; naming another
    // record class there could compile and then treat the object as the wrong type.
    Json ToJson() const override { return JsonConvert::Write(static_cast<const D&>(*this)); }
    void FromJson(const Json& json) override { JsonConvert::Read(json, static_cast<D&>(*this)); }
    // Uses D's copy constructor, so nested lists, maps and room JSON are copied along with any
    // cached views.
    std::unique_ptr<UserActivityInfo> Clone() const override {
        return std::make_unique<D>(static_cast<const D&>(*this));
    }
};

// Ranking rooms are kept as the server sent them.
Json EmptySpeedRaceRoom();
Json EmptyAnHourPKRoom();
Json EmptyEndlessModeRoom();

// The member's spelling becomes its JSON key, so renaming a field leaves its value in existing
// archives unread. A field not passed through this macro in OwnMembers compiles but is neither
// saved nor restored.
#define M3_M(cls, name) jsonMember(#name, &cls::name)

// Shows the pattern of the record classes below: the constructor stamps event_id so a fresh record
// is already of the right kind, and OwnMembers must name each field to be kept.
class UserActivityInfo_Medal : public ActivityRecord<UserActivityInfo_Medal> {
public:
    UserActivityInfo_Medal() { event_id = EventId(EActivityType::Medal); }
    bool IsShowOpenPage = false;
    std::int32_t MedalCount = 0;
    std::int32_t Rank = 0;
    bool IsClaimEnergyAward = false;
    bool IsShowRedRot = false;
    bool IsClaimedFinalAward = false;
    std::string RoomId;
    static auto OwnMembers() {
        using C = UserActivityInfo_Medal;
        return std::tuple{M3_M(C, IsShowOpenPage), M3_M(C, MedalCount),
                          M3_M(C, Rank),           M3_M(C, IsClaimEnergyAward),
                          M3_M(C, IsShowRedRot),   M3_M(C, IsClaimedFinalAward),
                          M3_M(C, RoomId)};
    }
};

class UserActivityInfo_BattlePass : public ActivityRecord<UserActivityInfo_BattlePass> {
public:
    UserActivityInfo_BattlePass() { event_id = EventId(EActivityType::BattlePass); }
    bool IsClaimedFinalAward = false;
    bool is_pass = false;
    std::int32_t LastCount = 0;
    std::int32_t CurCount = 0;
    bool IsShowBattlePassBuyAwardAni = false;
    bool IsShowedBattlePassGuide = false;
    // Two independent lists, both empty in a new record; nothing here keeps a value from being
    // added twice.
    std::vector<std::int32_t> ClaimedFreeAward;
    std::vector<std::int32_t> ClaimedBattlePassAward;
    static auto OwnMembers() {
        using C = UserActivityInfo_BattlePass;
        return std::tuple{M3_M(C, IsClaimedFinalAward),
                          M3_M(C, is_pass),
                          M3_M(C, LastCount),
                          M3_M(C, CurCount),
                          M3_M(C, IsShowBattlePassBuyAwardAni),
                          M3_M(C, IsShowedBattlePassGuide),
                          M3_M(C, ClaimedFreeAward),
                          M3_M(C, ClaimedBattlePassAward)};
    }
};

class UserActivityInfo_ChristmasGift : public ActivityRecord<UserActivityInfo_ChristmasGift> {
public:
    UserActivityInfo_ChristmasGift() { event_id = EventId(EActivityType::ChristmasGift); }
    bool IsClaimedFinalAward = false;
    std::int32_t ChristmasGiftFreeClaimIndex = 0;
    static auto OwnMembers() {
        using C = UserActivityInfo_ChristmasGift;
        return std::tuple{M3_M(C, IsClaimedFinalAward), M3_M(C, ChristmasGiftFreeClaimIndex)};
    }
};

class UserActivityInfo_TeamCollection : public ActivityRecord<UserActivityInfo_TeamCollection> {
public:
    UserActivityInfo_TeamCollection() {
        event_id = EventId(EActivityType::TeamCollection);
        // Starts at -1 instead of the base's 0, so a new record cannot be taken for one of cycle
        // 0.
        cycling = -1;
    }
    bool IsShowOpenPage = false;
    std::vector<std::int32_t> TeamAwards;
    bool IsClaimedPersonalAward = false;
    bool IsShowRedRot = false;
    std::int32_t Score = 0;
    std::int32_t LastTeamScore = 0;
    std::string TeamID;
    bool IsBlack = false;
    bool IsCompleteOver = false;
    bool IsShowedTimeOverRedRot = false;
    static auto OwnMembers() {
        using C = UserActivityInfo_TeamCollection;
        return std::tuple{M3_M(C, IsShowOpenPage),
                          M3_M(C, TeamAwards),
                          M3_M(C, IsClaimedPersonalAward),
                          M3_M(C, IsShowRedRot),
                          M3_M(C, Score),
                          M3_M(C, LastTeamScore),
                          M3_M(C, TeamID),
                          M3_M(C, IsBlack),
                          M3_M(C, IsCompleteOver),
                          M3_M(C, IsShowedTimeOverRedRot)};
    }
};

class UserActivityInfo_EndlessTreasure : public ActivityRecord<UserActivityInfo_EndlessTreasure> {
public:
    UserActivityInfo_EndlessTreasure() { event_id = EventId(EActivityType::EndlessTreasure); }
    std::int32_t Progress = 0;
    bool IsShowRedRot = false;
    std::string CurrentIapId;
    bool IsOpenedPage = false;
    static auto OwnMembers() {
        using C = UserActivityInfo_EndlessTreasure;
        return std::tuple{M3_M(C, Progress), M3_M(C, IsShowRedRot), M3_M(C, CurrentIapId),
                          M3_M(C, IsOpenedPage)};
    }
};

// The collection record of any type; the two collection events have their own subclasses, so a
// record of either reads back as its own class and still counts as a collection record.
class UserActivityInfo_CollectionBase : public ActivityRecord<UserActivityInfo_CollectionBase> {
protected:
    // Takes D for the same reason as BaseMembers: each subclass needs the shared pair listed as
    // members of its own type.
    template <class D>
    static auto CollectionMembers() {
        return std::tuple{jsonMember<D, std::int32_t>("CollectionCount", &D::CollectionCount),
                          jsonMember<D, std::int32_t>("CollectionAdd", &D::CollectionAdd)};
    }

public:
    // Leaves event_id at 0, so the caller or a read has to supply the type.
    UserActivityInfo_CollectionBase() = default;
    explicit UserActivityInfo_CollectionBase(std::int32_t type) { event_id = type; }
    std::int32_t CollectionCount = 0;
    std::int32_t CollectionAdd = 0;
    static auto OwnMembers() { return CollectionMembers<UserActivityInfo_CollectionBase>(); }
};

// Deriving from UserActivityInfo_CollectionBase lets code reach the counters of either event
// through one dynamic_cast. The record writes four fields: cycling, event_id, CollectionCount and
// CollectionAdd.
class UserActivityInfo_CollectionA
    : public ActivityRecord<UserActivityInfo_CollectionA, UserActivityInfo_CollectionBase> {
public:
    UserActivityInfo_CollectionA() { event_id = EventId(EActivityType::CollectionA); }
    static auto OwnMembers() { return CollectionMembers<UserActivityInfo_CollectionA>(); }
};

class UserActivityInfo_CollectionB
    : public ActivityRecord<UserActivityInfo_CollectionB, UserActivityInfo_CollectionBase> {
public:
    UserActivityInfo_CollectionB() { event_id = EventId(EActivityType::CollectionB); }
    static auto OwnMembers() { return CollectionMembers<UserActivityInfo_CollectionB>(); }
};

class UserActivityInfo_SpeedRace : public ActivityRecord<UserActivityInfo_SpeedRace> {
public:
    UserActivityInfo_SpeedRace() { event_id = EventId(EActivityType::SpeedRace); }
    std::int32_t Score = 0;
    bool IsMarkLeaveRoom = false;
    bool IsShowPageOnRoomEnd = false;
    // Starts with id null, cycling 0 and an empty member_list, so code can look those keys up
    // before a room has arrived. Held as raw JSON: its inner keys are not checked against a type
    // here.
    Json RoomData = EmptySpeedRaceRoom();
    bool IsOpenedPage = false;
    std::int32_t LastRank = 0;
    static auto OwnMembers() {
        using C = UserActivityInfo_SpeedRace;
        return std::tuple{M3_M(C, Score),    M3_M(C, IsMarkLeaveRoom), M3_M(C, IsShowPageOnRoomEnd),
                          M3_M(C, RoomData), M3_M(C, IsOpenedPage),    M3_M(C, LastRank)};
    }
};

class UserActivityInfo_AnHourPK : public ActivityRecord<UserActivityInfo_AnHourPK> {
public:
    UserActivityInfo_AnHourPK() { event_id = EventId(EActivityType::AnHourPK); }
    bool IsMarkLeaveRoom = false;
    std::int32_t Score = 0;
    Json RoomData = EmptyAnHourPKRoom();
    bool IsOpenedPage = false;
    std::int32_t Rank = 0;
    bool IsCalimedEneryAward = false;
    static auto OwnMembers() {
        using C = UserActivityInfo_AnHourPK;
        return std::tuple{M3_M(C, IsMarkLeaveRoom), M3_M(C, Score), M3_M(C, RoomData),
                          M3_M(C, IsOpenedPage),    M3_M(C, Rank),  M3_M(C, IsCalimedEneryAward)};
    }
};

class UserActivityInfo_EndlessMode : public ActivityRecord<UserActivityInfo_EndlessMode> {
public:
    UserActivityInfo_EndlessMode() { event_id = EventId(EActivityType::EndlessMode); }
    bool IsShowOpenMove = false;
    bool IsMarkLeaveRoom = false;
    std::int32_t Score = 0;
    std::int32_t Lv = 0;
    // This starting room has awards and finish but no cycling key, so the room's cycle cannot be
    // looked up in it.
    Json RoomData = EmptyEndlessModeRoom();
    std::int32_t Rank = 0;
    bool IsShowRedRot = false;
    static auto OwnMembers() {
        using C = UserActivityInfo_EndlessMode;
        return std::tuple{
            M3_M(C, IsShowOpenMove), M3_M(C, IsMarkLeaveRoom), M3_M(C, Score), M3_M(C, Lv), M3_M(C, RoomData),
            M3_M(C, Rank),           M3_M(C, IsShowRedRot)};
    }
};

class UserActivityInfo_EndlessAds : public ActivityRecord<UserActivityInfo_EndlessAds> {
public:
    UserActivityInfo_EndlessAds() { event_id = EventId(EActivityType::EndlessAds); }
    std::int32_t Progress = 0;
    bool IsShowRedRot = false;
    bool IsOpenedPage = false;
    std::int32_t Day = 0;
    static auto OwnMembers() {
        using C = UserActivityInfo_EndlessAds;
        return std::tuple{M3_M(C, Progress), M3_M(C, IsShowRedRot), M3_M(C, IsOpenedPage), M3_M(C, Day)};
    }
};

class UserActivityInfo_DailyLimitPack : public ActivityRecord<UserActivityInfo_DailyLimitPack> {
public:
    UserActivityInfo_DailyLimitPack() { event_id = EventId(EActivityType::DailyLimitPack); }
    // 64 bits wide, so carry it in std::int64_t; a 32-bit copy could cut it.
    std::int64_t GetActivityTime = 0;
    std::vector<std::string> PurchasedNames;
    static auto OwnMembers() {
        using C = UserActivityInfo_DailyLimitPack;
        return std::tuple{M3_M(C, GetActivityTime), M3_M(C, PurchasedNames)};
    }
};

class UserActivityInfo_BalloonDog : public ActivityRecord<UserActivityInfo_BalloonDog> {
public:
    UserActivityInfo_BalloonDog() {
        event_id = EventId(EActivityType::BalloonDog);
        cycling = -1;
    }
    std::int32_t Rank = 0;
    std::int32_t Stage = 0;
    std::int32_t Progress = 0;
    // BalloonCount and LastBalloonCout both start at 3, so a new record shows no difference
    // between the two.
    std::int32_t BalloonCount = 3;
    // The spelling is the archive key, here and in LastOpenProgerss; changing it would leave
    // stored values unread.
    std::int32_t LastBalloonCout = 3;
    std::int32_t LastOpenStage = 0;
    std::int32_t LastOpenProgerss = 0;
    // Look entries up with find: operator[] on an absent key inserts a false entry, which the next
    // save would then write out.
    std::map<std::int32_t, bool> ClaimAwardDic;
    std::int32_t LevelChangeFlag = 0;
    bool IsOpenPage = false;
    bool IsViewRewards = true;
    bool IsJoined = false;
    static auto OwnMembers() {
        using C = UserActivityInfo_BalloonDog;
        return std::tuple{M3_M(C, Rank),
                          M3_M(C, Stage),
                          M3_M(C, Progress),
                          M3_M(C, BalloonCount),
                          M3_M(C, LastBalloonCout),
                          M3_M(C, LastOpenStage),
                          M3_M(C, LastOpenProgerss),
                          M3_M(C, ClaimAwardDic),
                          M3_M(C, LevelChangeFlag),
                          M3_M(C, IsOpenPage),
                          M3_M(C, IsViewRewards),
                          M3_M(C, IsJoined)};
    }
};

// Gem-sweeper map sizes the derived views need: per map, its gem count and board side.
struct GemSweeperMapShape {
    std::int32_t Count = 0;
    // Cells per side. Zero or less gives the map no cells and an empty grid, though it still takes
    // a place in each view.
    std::int32_t Size = 0;
};

// Keeps stored lists and caches side by side: the public fields are saved, the private views are
// built from them. Entry i of GemPosList and of TileStatusList belongs to entry i of the maps
// passed to the getters, so all three must follow the same map order.
class UserActivityInfo_GemSweeper : public ActivityRecord<UserActivityInfo_GemSweeper> {
public:
    UserActivityInfo_GemSweeper() {
        event_id = EventId(EActivityType::GemSweeper);
        cycling = -1;
    }
    bool Join = false;
    bool Guidanced = false;
    std::int32_t BuyTimes = 0;
    std::int32_t MapId = 1;
    std::int32_t HummerCount = 0;
    std::vector<std::int32_t> AwardClaimedList;
    // Per map, flat cell indexes counted row by row: on a board of side 6, index 14 is row 2,
    // column 2, both from 0.
    std::vector<std::vector<std::int32_t>> GemPosList;
    // Per map, one character per cell in the same order, '1' meaning set; "0110" on a side of 2
    // gives rows {false, true} and {true, false}.
    std::vector<std::string> TileStatusList;
    static auto OwnMembers() {
        using C = UserActivityInfo_GemSweeper;
        return std::tuple{M3_M(C, Join),       M3_M(C, Guidanced),     M3_M(C, BuyTimes),
                          M3_M(C, MapId),      M3_M(C, HummerCount),   M3_M(C, AwardClaimedList),
                          M3_M(C, GemPosList), M3_M(C, TileStatusList)};
    }

    // Views derived from the stored lists and the maps' shapes, built on first use.
    const std::vector<std::vector<std::int32_t>>& GetGemTypesList(
        const std::vector<GemSweeperMapShape>& maps);
    // The getters return references into the record, so what they refer to changes with the next
    // ResetViews and ends with the record.
    const std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>>& GetIntricacyGemPosList(
        const std::vector<GemSweeperMapShape>& maps);
    const std::vector<std::vector<std::vector<bool>>>& GetIntricacyTileStatusList(
        const std::vector<GemSweeperMapShape>& maps);
    // Call it also before asking with different maps, since built views ignore the argument.
    void ResetViews();  // after the stored lists change

private:
    void SetIgnoreData(const std::vector<GemSweeperMapShape>& maps);
    std::vector<std::vector<std::int32_t>> gemTypes_;
    std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> gemPos_;
    std::vector<std::vector<std::vector<bool>>> tileStatus_;
};

class UserActivityInfo_NoviceParty : public ActivityRecord<UserActivityInfo_NoviceParty> {
public:
    UserActivityInfo_NoviceParty() { event_id = EventId(EActivityType::NoviceParty); }
    bool IsAutoOpen = false;
    std::int32_t Coin = 0;
    std::int32_t SpinCount = 0;
    bool IsPurchased = false;
    bool IsOpenedEndUI = false;
    // Start_Ts and End_Ts travel with the record, both 0 until set; nothing here checks that the
    // end follows the start.
    std::int64_t Start_Ts = 0;
    std::int64_t End_Ts = 0;
    static auto OwnMembers() {
        using C = UserActivityInfo_NoviceParty;
        return std::tuple{M3_M(C, IsAutoOpen),    M3_M(C, Coin),     M3_M(C, SpinCount), M3_M(C, IsPurchased),
                          M3_M(C, IsOpenedEndUI), M3_M(C, Start_Ts), M3_M(C, End_Ts)};
    }
};

#undef M3_M

// The record class for an archive object, chosen by its "event_id" (read as text, a failed parse
// giving 0), and filled from the same object. Throws JsonReadError for a mistyped member.
std::unique_ptr<UserActivityInfo> CreateActivityInfo(const Json& json);

// A kind the table does not hold, made by make from then on; refused (false) for an id the table
// or an earlier call holds. Added and removed before archives are read, not while.
using PlayerRecordMaker = std::unique_ptr<UserActivityInfo> (*)();
// A null make is refused too. The record make returns must not be null, since CreateActivityInfo
// reads into it at once. An id stays taken until RemovePlayerRecordKind frees it.
bool AddPlayerRecordKind(std::int32_t id, PlayerRecordMaker make);
// Affects added kinds only; an id of the built-in table stays as it is, and an unknown id does
// nothing.
void RemovePlayerRecordKind(std::int32_t id);

}  // namespace m3
