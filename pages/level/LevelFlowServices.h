#pragma once

// LevelFlowServices: what the level pages ask of the parts above them or not yet in: the scene
// flow's level start screen, the tutorial system's queries, the live events' answers, analytics
// records and the developer panel. The shell installs the real one; without it every call answers
// its default (no guide, no event, nothing recorded, the panel absent), so a level still plays.
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace m3::plat {
class Node;
}

namespace m3 {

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

    // The scene changes at the end of a level, each with the battle's loading screen.
    virtual void ChangeScene2City(float loadingTime) { (void)loadingTime; }
    virtual void RefreshBattleScene(std::int32_t levelId, float loadingTime) {
        (void)levelId, (void)loadingTime;
    }
    // Back to the city page, every page above it closed.
    virtual void ReturnToCity() {}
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

    // ---- Loss tips of giving up, and the event award widgets ----
    virtual bool IsContinuousVictoryEnable() const { return false; }  // the win-streak event runs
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
    virtual void RecordSundry(std::int32_t sundryType) { (void)sundryType; }
    virtual void RecordEnergyChanged(std::int32_t reason, std::int32_t livesNow, std::int32_t change) {
        (void)reason, (void)livesNow, (void)change;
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
