#pragma once

// LevelFlowServices: what the level pages ask of the parts above them or not yet in: the scene
// flow's level start screen, the tutorial system's queries, the live events' answers, analytics
// records and the developer panel. The shell installs the real one; without it every call answers
// its default (no guide, no event, nothing recorded, the panel absent), so a level still plays.
//
// Main thread only.

#include "battle/EnterBattleData.h"
#include "pages/level/LevelDetailData.h"

#include "net/api/GeneralAwardData.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace m3 {

namespace plat {
class Node;
}

// The time state of the one-hour PK and the speed race.
enum class EEventTimeState : std::int32_t { None = 1, Countdown = 2, TimeOver = 3 };

// One player of an event room as the level start screen lists it.
struct LevelEventMember {
    std::string Id;
    std::int32_t Rank = 0;  // 1 is first
    std::int32_t Score = 0;
};

// A battle-pass award that passing the level would make claimable, as the give-up tips show it.
struct PassLevelAwardTip {
    bool IsGoldProgress = false;  // award_type "BattlePassGoldProgress": the gold of the final award
    std::int32_t Gold = 0;        // the final award's get_gold
    std::int32_t Progress = 0;    // both sides of "{0}/{1}": cost_key, or the award's count
    std::string Award;            // the award text the event's widget shows (not gold progress)
};

class LevelFlowServices {
public:
    virtual ~LevelFlowServices() = default;

    // ---- Scene flow ----
    // The level start screen (through the shell's page shortcuts).
    virtual void ShowLevelDetail(std::int32_t levelId, bool isRetry,
                                 const std::vector<std::string>& selectedProps, bool isEndlessMode,
                                 const std::string& fromPage) {
        (void)levelId, (void)isRetry, (void)selectedProps, (void)isEndlessMode, (void)fromPage;
    }

    // Into the battle of the level (loading type Battle, 1.5 s).
    virtual void ChangeScene2Battle(const EnterBattleData& data) { (void)data; }
    // Out of the battle to the city, with the battle's loading screen for loadingTime seconds.
    virtual void ChangeScene2City(float loadingTime) { (void)loadingTime; }
    // Back to the city page (every page above it closes); whenThere runs once it is on top.
    virtual void ReturnToCity(std::function<void()> whenThere) { (void)whenThere; }
    // Opens a page by name with its arguments (the event ranks, the award page, the content-pack tips).
    virtual void OpenPage(const std::string& name, const std::vector<std::string>& args) {
        (void)name, (void)args;
    }
    // The general award page, whose record holds awards and callbacks no text argument can.
    virtual void OpenAwardGeneral(GeneralAwardData data) { (void)data; }
    // The level lies in a downloadable chapter whose pack is not there.
    virtual bool IsLevelPackMissing(std::int32_t levelId) const {
        (void)levelId;
        return false;
    }
    // The pre-level advert: its gate, and its page, which answers "PREBATTLE_ADS_2_BATTLE".
    virtual bool IsShowPreLevelAds(std::int32_t levelId) const {
        (void)levelId;
        return false;
    }
    virtual void OpenLevelPreAds(const std::vector<std::string>& chosenProps, const LevelDetailData& data) {
        (void)chosenProps, (void)data;
    }
    // A VIP whose subscription adds the extra-move booster "Prop_8".
    virtual bool IsVipBonusStep() const { return false; }
    // The daily-task counter of the game server.
    virtual void UpdateTask(const std::string& flag, std::int32_t count) { (void)flag, (void)count; }
    // The win page's next level, with the battle's loading screen.
    virtual void RefreshBattleScene(std::int32_t levelId, float loadingTime) {
        (void)levelId, (void)loadingTime;
    }
    // The award page for an award text, multiplier 1, red ribbon, no close action.
    virtual void ShowAwardWindow(const std::string& award) { (void)award; }
    // A short floating notice of a localisation key with one argument.
    virtual void ShowFloatTips(const std::string& key, std::int32_t argument) { (void)key, (void)argument; }
    // A daily-task counter reported (its upload forced when asked).
    virtual void ReportDailyTask(const std::string& task, std::int32_t count, bool forceUpload) {
        (void)task, (void)count, (void)forceUpload;
    }

    // ---- Tutorials ----
    virtual bool IsTriggerGuideByLevelId(std::int32_t levelId, const std::string& tag) const {
        (void)levelId, (void)tag;
        return false;
    }
    // The Id of the first guide config of the level under the tag; none without one.
    virtual std::optional<std::int32_t> FirstGuideConfigId(std::int32_t levelId,
                                                           const std::string& tag) const {
        (void)levelId, (void)tag;
        return std::nullopt;
    }
    virtual void StartGuide(std::int32_t levelId, const std::string& tag) { (void)levelId, (void)tag; }
    virtual bool IsBattleGuiding() const { return false; }
    // A guide page is being loaded or is open.
    virtual bool IsGuidePageActive() const { return false; }
    // The running guide's type (3 = a booster step), 0 without one.
    virtual std::int32_t CurrentGuideType() const { return 0; }
    // The running guide's config names no booster award (taps on boosters are then ignored).
    virtual bool IsCurrentGuideWithoutAwardProp() const { return false; }
    virtual void HideAllGuides() {}
    virtual void ContinueGuide() {}

    // ---- Live events ----
    virtual bool ExistContinuousVictoryAwardProp() const { return false; }
    virtual std::int32_t ContinuousVictoryTimes() const { return 0; }
    virtual void AddCollectionItemCount(std::int32_t count, std::int32_t itemType) {
        (void)count, (void)itemType;
    }
    virtual void CheckAnHourPKActivityWinBattle() {}
    virtual bool AnHourPKIsCanUpdateScore() const { return false; }

    // The level start screen's panels: the one-hour PK, the speed race and the win streak.
    virtual bool HasNetwork() const { return false; }
    virtual bool IsContinuousVictoryActivityEnable() const { return false; }
    virtual EEventTimeState AnHourPKTimeState() const { return EEventTimeState::None; }
    virtual bool AnHourPKIsHaveRoom() const { return false; }
    virtual std::int32_t AnHourPKOwnRank() const { return 0; }  // 0: not ranked
    virtual bool AnHourPKIsLeftRoom() const { return false; }
    virtual bool AnHourPKIsCanClaimedAward() const { return false; }
    virtual std::vector<LevelEventMember> AnHourPKMembers() const { return {}; }
    // The PK's end countdown: tick with the seconds left, then end once; Stop drops both.
    virtual void ListenAnHourPKCountdown(std::function<void(std::int64_t)> tick, std::function<void()> end) {
        (void)tick, (void)end;
    }
    virtual void StopAnHourPKCountdown() {}
    virtual void AnHourPKJoinRoom() {}  // answers "ANHOURPK_ADDROOM_STATE"
    // The join gift: marked claimed and credited (record 48, no broadcast); its award text.
    virtual std::string ClaimAnHourPKJoinGift() { return {}; }
    virtual EEventTimeState SpeedRaceTimeState() const { return EEventTimeState::None; }
    virtual bool SpeedRaceIsHaveRoom() const { return false; }
    virtual std::int32_t SpeedRaceOwnRank() const { return 0; }
    virtual std::int32_t SpeedRaceOwnScore() const { return 0; }
    virtual std::int32_t SpeedRaceMaxScore() const { return 0; }
    virtual std::int32_t SpeedRaceAwardMember() const { return 0; }  // ranks that win a prize
    virtual std::vector<LevelEventMember> SpeedRaceMembers() const { return {}; }
    virtual void SpeedRaceJoinRoom() {}  // answers "SPEEDRACE_ADDROOM_STATE"
    // The rows and badges other pages draw: a room member (none: the finish marker), the level
    // tag, the clock and the spinner. The defaults leave the node as the template made it.
    virtual void FillAnHourPKRow(plat::Node& row, const LevelEventMember& member) { (void)row, (void)member; }
    virtual void FillSpeedRaceRow(plat::Node& row, const LevelEventMember* member) {
        (void)row, (void)member;
    }
    virtual void FillLevelTag(plat::Node& tag, std::int32_t hardLevel, std::int32_t collectCount,
                              bool doubleBuff) {
        (void)tag, (void)hardLevel, (void)collectCount, (void)doubleBuff;
    }
    virtual void FillClock(plat::Node& clock, std::optional<std::int64_t> secondsLeft) {
        (void)clock, (void)secondsLeft;
    }
    virtual void ShowSpinner(plat::Node& holder) { (void)holder; }
    // ---- Loss tips of giving up, and the event award widgets ----
    virtual bool BalloonDogIsTwoConfirm() const { return false; }
    virtual void UpdateBalloonDogProgress(bool isWin) { (void)isWin; }
    // The battle-pass award passing this level would make claimable; none without one.
    virtual std::optional<PassLevelAwardTip> PassLevelAwardInReach(std::int32_t levelId) const {
        (void)levelId;
        return std::nullopt;
    }
    // An event's award widget ("Sol_Award_Collection", "Sol_Award_BattlePass") made under holder
    // showing the award text; nothing without the events.
    virtual void LoadEventAwardWidget(const std::string& widgetName, plat::Node* holder,
                                      const std::string& award) {
        (void)widgetName, (void)holder, (void)award;
    }

    // ---- Analytics ----
    virtual void RecordFuctionBtnClick(std::int32_t buttonId) { (void)buttonId; }
    // A button click recorded with the level it concerns (the guide's skip button).
    virtual void RecordFuctionBtnClickWithLevel(std::int32_t buttonId, std::int32_t levelId) {
        (void)buttonId, (void)levelId;
    }
    // A guide step shown for the first time: its level and its step number (the first step is 2).
    virtual void RecordNewbieGuide(std::int32_t levelId, std::int32_t stepId) { (void)levelId, (void)stepId; }
    virtual void RecordSundry(std::int32_t sundryType) { (void)sundryType; }
    virtual void RecordEnergyChanged(std::int32_t reason, std::int32_t livesNow, std::int32_t change) {
        (void)reason, (void)livesNow, (void)change;
    }

    virtual void RecordLevelUseProp(std::int32_t levelId, const std::string& propId, std::int32_t remain,
                                    std::int32_t count) {
        (void)levelId, (void)propId, (void)remain, (void)count;
    }

    // ---- Developer panel (none: nothing changes) ----
    virtual std::optional<bool> DebugHideBattleUI() const { return std::nullopt; }
    virtual std::optional<std::int32_t> DebugBoardColorChoice() const { return std::nullopt; }

    // The installed services, or the do-nothing default.
    static LevelFlowServices& Current() {
        LevelFlowServices* held = installed();
        return held ? *held : fallback();
    }
    static void Install(LevelFlowServices* services) { installed() = services; }  // borrowed; null: default

private:
    static LevelFlowServices*& installed() {
        static LevelFlowServices* services = nullptr;
        return services;
    }
    static LevelFlowServices& fallback() {
        static LevelFlowServices services;
        return services;
    }
};

}  // namespace m3
