#pragma once

// CityActionData: one step the city's queue runs (a pop-up, an animation, the head's move), with
// its kind, its timing flags and its state. The queue itself belongs to the city page; a producer
// builds an action, hands it to the page and completes it from its handler on every path.
//
// Main thread only.

#include "core/util/EnumName.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace m3 {

// The names are the keys of the city-action table, spelled as the table spells them.
#define M3_CITY_ACTION_IDS(X)          \
    X(None)                            \
    X(OpenSystemUnlockWindow)          \
    X(ShowAllCompleteWindow)           \
    X(ShowSignIn)                      \
    X(ShowWheel)                       \
    X(ShowRate)                        \
    X(ShowDailyTaskWindow)             \
    X(ShowDailyTaskTips)               \
    X(ShowAnnounceEmail)               \
    X(ShowNotificationWindow)          \
    X(ShowLevelHeadMove)               \
    X(ShowLevelBox)                    \
    X(OpenLevelDetailWindow)           \
    X(ShowVIPWindow)                   \
    X(ShowVIPHoldOnTips)               \
    X(ShowBtns)                        \
    X(ShowMedalActivityOpen)           \
    X(ShowMedalActivityAni)            \
    X(ShowMedalActivityEnergyClaim)    \
    X(ForceClaimMedalAward)            \
    X(ForceClaimTeamCollectionAward)   \
    X(BattlePassActivitFirstJoinGuide) \
    X(BattlePassActivityGuide)         \
    X(BattlePassActivityActivate)      \
    X(ShowBattlePassActivityAni)       \
    X(BattlePassActivityClaimFinal)    \
    X(ChangeCollectActivityBtnBar)     \
    X(ShowCollectActivityOpen)         \
    X(ShowCollectionProgressAni)       \
    X(ShowContinuousVictoryWindow)     \
    X(ShowNoobLimitPackPage)           \
    X(ShowEndlessTreasureWindow)       \
    X(ShowTeamCollectActivityAdd)      \
    X(ShowTeamCollectActivityOpen)     \
    X(ShowSpeedRaceOpen)               \
    X(ShowSpeedRaceAddAni)             \
    X(ShowSpeedRaceWindow)             \
    X(ForceClaimSpeedRaceAward)        \
    X(ShowAnHourPKOpen)                \
    X(ShowAnHourPKAddAni)              \
    X(ForceClaimAnHourPKAward)         \
    X(ShowNoadsPage)                   \
    X(EndlessModeOpenMove)             \
    X(ShowEndlessModeAddAni)           \
    X(ForceClaimEndlessModeAward)      \
    X(ShowUpdateVersion)               \
    X(ShowBalloonDogAddAni)            \
    X(ForceClaimBalloonDogAward)       \
    X(ShowGemSweeperAddAni)            \
    X(ShowGemSweeperActivityOpen)      \
    X(ShowNoviceParty)                 \
    X(ShowNovicePartyAddAni)

#define M3_CITY_ACTION_ENUM(name) name,
enum class ECityActionId : std::int32_t { M3_CITY_ACTION_IDS(M3_CITY_ACTION_ENUM) };
#undef M3_CITY_ACTION_ENUM

enum class ECityActionType : std::int32_t { Normal = 0, OpenWindow = 1, AddScore = 2 };

// "Compete" is the table's own spelling of the finished state.
enum class ECityActionState : std::int32_t {
    Waiting = 0,
    DelayDoing = 1,
    Doing = 2,
    DelayComplete = 3,
    Compete = 4
};

std::span<const EnumName<ECityActionId>> EnumNames(ECityActionId);
std::span<const EnumName<ECityActionType>> EnumNames(ECityActionType);
std::span<const EnumName<ECityActionState>> EnumNames(ECityActionState);

class CityActionData {
public:
    using Handler = std::function<void(CityActionData&)>;

    // Each new action takes the next serial number of the run (1, 2, 3 ...).
    CityActionData();
    CityActionData(ECityActionId id, ECityActionType type, Handler handler, bool isAllowDumplicated = false,
                   std::string openWindowName = {}, bool isRemoveWhenOpenSameWindow = false,
                   bool isBlockInteractOnStart = false, float startDelay = 0.0f, float actionTime = 0.0f,
                   bool isMustExecutionComplete = false);

    ECityActionId CityActionId = ECityActionId::None;
    ECityActionType CityActionType = ECityActionType::Normal;
    std::string OpenWindowName;
    bool IsRemoveWhenOpenSameWindow = false;
    Handler CityAction;
    float StartDelay = 0.0f;
    float ActionTime = 0.0f;
    bool IsMustExecutionComplete = false;
    bool IsBlockInteractOnStart = false;
    bool IsAllowDumplicated = false;
    double CityActionStartTime = 0.0;  // real seconds since start when picked
    ECityActionState CityActionState = ECityActionState::Waiting;
    std::int32_t Index = 0;

    void ChangeCityActionState(ECityActionState state) { CityActionState = state; }
    // now: real seconds since start (pause and time scale do not touch it).
    bool CanDoCityAction(double now) const;
    void SetCityActionStartTime(double now) { CityActionStartTime = now; }
    std::string ToString() const;

private:
    static inline std::int32_t _index = 0;
};

}  // namespace m3
