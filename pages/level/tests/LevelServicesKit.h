/*
 * Stands in for the flow and store services of the level pages: actions are written down as text
 * lines, and questions are answered from public fields. A test sets the fields, drives a page and
 * compares the lines, while callbacks handed in are kept for the test to run when it chooses. The
 * const questions leave no line. The two recorders have separate lists, so the order between a
 * flow call and a store call is not kept. ScopedLevelServices makes both of them current for as
 * long as it lives.
 */
#pragma once

// Recording stand-ins of the level pages' services: every call is kept in order as one line, and
// the answers are fields a test sets. Install them for a test's length with ScopedLevelServices.

#include "pages/level/LevelFlowServices.h"
#include "pages/level/LevelStoreFront.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace m3::testkit {

// Does none of the real work: no scene changes, no page opens and no reward is paid. A test that
// needs such an effect has to produce it itself, for example by returning to another window.
class RecordingLevelFlow : public LevelFlowServices {
public:
    // Tests compare these lines as whole text, so the wording, spaces and number format of each
    // line are part of what they rely on.
    std::vector<std::string> calls;

    // Answers.
    std::map<std::int32_t, std::int32_t> firstGuideIdByLevel;  // levels with a "Battle" guide
    bool battleGuiding = false;
    bool guidePageActive = false;
    std::int32_t guideType = 0;
    bool guideWithoutAwardProp = false;
    bool continuousVictoryProps = false;
    std::int32_t continuousVictoryTimes = 0;
    bool hourRaceScoring = false;
    bool balloonTwoConfirm = false;
    std::optional<PassLevelAwardTip> passAward;
    // Empty means that there is no answer, which a caller can tell apart from an explicit false.
    std::optional<bool> hideBattleUI;
    std::optional<std::int32_t> boardColorChoice;
    // The level start screen's answers.
    bool packMissing = false;
    bool preLevelAds = false;
    bool vipBonusStep = false;
    bool network = true;
    bool streakEnabled = false;
    // Works for whichever tag is named in the pair, while firstGuideIdByLevel answers for the
    // "Battle" tag alone.
    std::set<std::pair<std::int32_t, std::string>> guides;  // (level, tag) with a guide
    EEventTimeState pkState = EEventTimeState::None, raceState = EEventTimeState::None;
    bool pkRoom = false, pkLeft = false, pkClaimable = false;
    std::int32_t pkRank = 0;
    std::vector<LevelEventMember> pkMembers;
    std::string pkJoinGift = "InfiniteEnergy=1";
    bool raceRoom = false;
    std::int32_t raceRank = 0, raceScore = 0, raceMaxScore = 100, raceAwardMember = 3;
    std::vector<LevelEventMember> raceMembers;
    // Empty until a page starts listening, and empty again after it stops. Calling an empty
    // std::function throws, so a test must check it or be sure that a page is listening.
    std::function<void(std::int64_t)> pkTick;
    std::function<void()> pkEnd;
    std::vector<std::function<void()>> atCity;  // what runs once the city is on top (runCity)
    // Holds the full data next to the text line, for checks on fields that the line leaves out.
    std::vector<GeneralAwardData> awardPages;   // the general award pages opened, in order
    std::vector<EnterBattleData> battles;       // the scene changes into a battle

    void ShowLevelDetail(std::int32_t levelId, bool isRetry, const std::vector<std::string>& selectedProps,
                         bool isEndlessMode, const std::string& fromPage) override {
        std::string props;
        // The comma goes in front of each id except the first, so two ids give "Prop_1,Prop_3" and
        // an empty list gives "[]" in the line.
        for (const std::string& p : selectedProps) props += (props.empty() ? "" : ",") + p;
        calls.push_back("ShowLevelDetail " + std::to_string(levelId) + (isRetry ? " retry" : " new") + " [" +
                        props + "]" + (isEndlessMode ? " endless" : " normal") + " '" + fromPage + "'");
    }
    // Looks in both sources. The pair (12, "Prop") in guides answers for that tag on level 12; an
    // entry for 12 in firstGuideIdByLevel makes "Battle" true there as well.
    bool IsTriggerGuideByLevelId(std::int32_t levelId, const std::string& tag) const override {
        if (guides.count({levelId, tag}) != 0) return true;
        return tag == "Battle" && firstGuideIdByLevel.count(levelId) != 0;
    }
    std::optional<std::int32_t> FirstGuideConfigId(std::int32_t levelId,
                                                   const std::string& tag) const override {
        // Reads the map alone, so a guide that is listed just in guides triggers but has no id
        // here.
        auto it = firstGuideIdByLevel.find(levelId);
        if (tag != "Battle" || it == firstGuideIdByLevel.end()) return std::nullopt;
        return it->second;
    }
    void StartGuide(std::int32_t levelId, const std::string& tag) override {
        calls.push_back("StartGuide " + std::to_string(levelId) + " " + tag);
    }
    bool IsBattleGuiding() const override { return battleGuiding; }
    bool IsGuidePageActive() const override { return guidePageActive; }
    std::int32_t CurrentGuideType() const override { return guideType; }
    bool IsCurrentGuideWithoutAwardProp() const override { return guideWithoutAwardProp; }
    void HideAllGuides() override { calls.push_back("HideAllGuides"); }
    void ContinueGuide() override { calls.push_back("ContinueGuide"); }
    bool ExistContinuousVictoryAwardProp() const override { return continuousVictoryProps; }
    std::int32_t ContinuousVictoryTimes() const override { return continuousVictoryTimes; }
    void AddCollectionItemCount(std::int32_t count, std::int32_t itemType) override {
        calls.push_back("AddCollectionItemCount " + std::to_string(count) + " " + std::to_string(itemType));
    }
    void CheckAnHourPKActivityWinBattle() override { calls.push_back("CheckAnHourPKActivityWinBattle"); }
    bool AnHourPKIsCanUpdateScore() const override { return hourRaceScoring; }
    void RecordFuctionBtnClick(std::int32_t buttonId) override {
        calls.push_back("RecordFuctionBtnClick " + std::to_string(buttonId));
    }
    void RecordFuctionBtnClickWithLevel(std::int32_t buttonId, std::int32_t levelId) override {
        // Begins with the same word as the call without a level, for example
        // "RecordFuctionBtnClick 7 level 12". A prefix search therefore finds both kinds.
        calls.push_back("RecordFuctionBtnClick " + std::to_string(buttonId) + " level " +
                        std::to_string(levelId));
    }
    void RecordNewbieGuide(std::int32_t levelId, std::int32_t stepId) override {
        calls.push_back("RecordNewbieGuide " + std::to_string(levelId) + " " + std::to_string(stepId));
    }
    void RecordSundry(std::int32_t sundryType) override {
        calls.push_back("RecordSundry " + std::to_string(sundryType));
    }
    void RecordEnergyChanged(std::int32_t reason, std::int32_t livesNow, std::int32_t change) override {
        calls.push_back("RecordEnergyChanged " + std::to_string(reason) + " " + std::to_string(livesNow) +
                        " " + std::to_string(change));
    }
    void ChangeScene2Battle(const EnterBattleData& data) override {
        // Keeps the whole battle data, because the line shows just the level and the boosters.
        battles.push_back(data);
        std::string props;
        for (const std::string& p : data.PreLevelProps) props += (props.empty() ? "" : ",") + p;
        calls.push_back("ChangeScene2Battle " + std::to_string(data.LevelId) + " [" + props + "]");
    }
    void ChangeScene2City(float loadingTime) override {
        // to_string writes six decimals, so 1.5 becomes "1.500000" and is cut to "1.5". The cut
        // does not round: 0.25 gives "0.2", and 10 gives "10.".
        calls.push_back("ChangeScene2City " + std::to_string(loadingTime).substr(0, 3));
    }
    void RefreshBattleScene(std::int32_t levelId, float loadingTime) override {
        calls.push_back("RefreshBattleScene " + std::to_string(levelId) + " " +
                        std::to_string(loadingTime).substr(0, 3));
    }
    void ShowAwardWindow(const std::string& award) override { calls.push_back("ShowAwardWindow " + award); }
    void ShowFloatTips(const std::string& key, std::int32_t argument) override {
        calls.push_back("ShowFloatTips " + key + " " + std::to_string(argument));
    }
    void ReportDailyTask(const std::string& task, std::int32_t count, bool forceUpload) override {
        // The ending " upload" appears just for a forced upload, so the plain line stays free of
        // it.
        calls.push_back("ReportDailyTask " + task + " " + std::to_string(count) +
                        (forceUpload ? " upload" : ""));
    }
    // Records the call and keeps the callback without running it, since the city is not on top
    // yet. An empty callback is dropped, so runCity can call each stored one without checking.
    void ReturnToCity(std::function<void()> whenThere) override {
        calls.push_back("ReturnToCity");
        if (whenThere) atCity.push_back(std::move(whenThere));
    }
    // The city came to the top: what waited for it runs.
    void runCity() {
        // The list is moved out before the loop because a callback may call ReturnToCity and add
        // to atCity, which would invalidate the iteration. Callbacks added that way wait for the
        // next runCity.
        auto waiting = std::move(atCity);
        // A moved-from vector is in an unspecified state, so it is cleared before new callbacks
        // can be added.
        atCity.clear();
        for (auto& f : waiting) f();
    }
    void OpenPage(const std::string& name, const std::vector<std::string>& args) override {
        std::string joined;
        // Each argument brings its own leading space, so a page opened without arguments gives
        // just "OpenPage" and its name.
        for (const std::string& a : args) joined += " " + a;
        calls.push_back("OpenPage " + name + joined);
    }
    void OpenAwardGeneral(GeneralAwardData data) override {
        std::string awards;
        for (const Award& a : data.Awards)
            awards += (awards.empty() ? "" : ",") + a.Id + "=" + std::to_string(static_cast<int>(a.Count));
        calls.push_back("OpenAwardGeneral " + awards + " show " +
                        std::to_string(static_cast<int>(data.ShowType)) + " block " +
                        (data.IsBlockInteract ? "on" : "off") + " special " + data.SpecialTitle);
        // Must stay last: the line above is built from data, and moving it earlier would leave the
        // awards and the title in an unspecified state.
        awardPages.push_back(std::move(data));
    }
    // The level is ignored, so the answer holds for whichever level is asked about.
    bool IsLevelPackMissing(std::int32_t) const override { return packMissing; }
    bool IsShowPreLevelAds(std::int32_t) const override { return preLevelAds; }
    // Opens nothing. The test sends the advert's answer itself, as a message, when it wants the
    // battle to go on.
    void OpenLevelPreAds(const std::vector<std::string>& chosen, const LevelDetailData& data) override {
        std::string props;
        for (const std::string& p : chosen) props += (props.empty() ? "" : ",") + p;
        calls.push_back("OpenLevelPreAds " + std::to_string(data.LevelId) + " [" + props + "]");
    }
    bool IsVipBonusStep() const override { return vipBonusStep; }
    void UpdateTask(const std::string& flag, std::int32_t count) override {
        calls.push_back("UpdateTask " + flag + " " + std::to_string(count));
    }
    bool HasNetwork() const override { return network; }
    bool IsContinuousVictoryActivityEnable() const override { return streakEnabled; }
    EEventTimeState AnHourPKTimeState() const override { return pkState; }
    bool AnHourPKIsHaveRoom() const override { return pkRoom; }
    std::int32_t AnHourPKOwnRank() const override { return pkRank; }
    bool AnHourPKIsLeftRoom() const override { return pkLeft; }
    bool AnHourPKIsCanClaimedAward() const override { return pkClaimable; }
    std::vector<LevelEventMember> AnHourPKMembers() const override { return pkMembers; }
    // Keeps the callbacks so that a test can play the clock by calling pkTick and pkEnd. A second
    // call replaces the first pair, and neither call leaves a line.
    void ListenAnHourPKCountdown(std::function<void(std::int64_t)> tick, std::function<void()> end) override {
        pkTick = std::move(tick);
        pkEnd = std::move(end);
    }
    void StopAnHourPKCountdown() override {
        // Dropping both callbacks keeps a test from calling into a page that has stopped
        // listening.
        pkTick = {};
        pkEnd = {};
    }
    void AnHourPKJoinRoom() override { calls.push_back("AnHourPKJoinRoom"); }
    std::string ClaimAnHourPKJoinGift() override {
        // The claim is recorded and the gift text comes from the field, so a test can change the
        // gift before the page claims it.
        calls.push_back("ClaimAnHourPKJoinGift");
        return pkJoinGift;
    }
    EEventTimeState SpeedRaceTimeState() const override { return raceState; }
    bool SpeedRaceIsHaveRoom() const override { return raceRoom; }
    std::int32_t SpeedRaceOwnRank() const override { return raceRank; }
    std::int32_t SpeedRaceOwnScore() const override { return raceScore; }
    std::int32_t SpeedRaceMaxScore() const override { return raceMaxScore; }
    std::int32_t SpeedRaceAwardMember() const override { return raceAwardMember; }
    std::vector<LevelEventMember> SpeedRaceMembers() const override { return raceMembers; }
    void SpeedRaceJoinRoom() override { calls.push_back("SpeedRaceJoinRoom"); }
    // The recording widgets: one line per fill.
    void FillAnHourPKRow(plat::Node&, const LevelEventMember& member) override {
        calls.push_back("FillAnHourPKRow " + member.Id);
    }
    // The row for the finish has no member and comes as null, which is written as "finish"; other
    // rows give the member's id.
    void FillSpeedRaceRow(plat::Node&, const LevelEventMember* member) override {
        calls.push_back("FillSpeedRaceRow " + (member ? member->Id : std::string("finish")));
    }
    void FillLevelTag(plat::Node&, std::int32_t hardLevel, std::int32_t collectCount,
                      bool doubleBuff) override {
        calls.push_back("FillLevelTag " + std::to_string(hardLevel) + " " + std::to_string(collectCount) +
                        (doubleBuff ? " buff" : ""));
    }
    // No value and zero are different: the first writes "reset", the second writes "0".
    void FillClock(plat::Node&, std::optional<std::int64_t> secondsLeft) override {
        calls.push_back("FillClock " + (secondsLeft ? std::to_string(*secondsLeft) : std::string("reset")));
    }
    void ShowSpinner(plat::Node&) override { calls.push_back("ShowSpinner"); }
    void RecordLevelUseProp(std::int32_t levelId, const std::string& propId, std::int32_t remain,
                            std::int32_t count) override {
        // The line has the level, the booster, what remains and what was used, in that order:
        // "RecordLevelUseProp 12 Prop_1 1 1".
        calls.push_back("RecordLevelUseProp " + std::to_string(levelId) + " " + propId + " " +
                        std::to_string(remain) + " " + std::to_string(count));
    }
    bool BalloonDogIsTwoConfirm() const override { return balloonTwoConfirm; }
    void UpdateBalloonDogProgress(bool isWin) override {
        // The first literal is wrapped in a string because two character pointers cannot be added.
        calls.push_back(std::string("UpdateBalloonDogProgress ") + (isWin ? "win" : "lost"));
    }
    std::optional<PassLevelAwardTip> PassLevelAwardInReach(std::int32_t) const override { return passAward; }
    void LoadEventAwardWidget(const std::string& widgetName, plat::Node*, const std::string& award) override {
        calls.push_back("LoadEventAwardWidget " + widgetName + " " + award);
    }
    std::optional<bool> DebugHideBattleUI() const override { return hideBattleUI; }
    std::optional<std::int32_t> DebugBoardColorChoice() const override { return boardColorChoice; }

    // Compares complete lines, so a call recorded with additional arguments does not match its
    // shorter form. It says nothing about how often or when the call came.
    bool called(const std::string& line) const {
        for (const std::string& c : calls)
            if (c == line) return true;
        return false;
    }
};

// By default the gold store exists and none of the three packs is on sale.
class RecordingLevelStore : public LevelStoreFront {
public:
    std::vector<std::string> calls;
    bool goldStore = true;
    bool rebornPack = false;
    bool battlePassPack = false;
    bool noobPack = false;
    // Records the request and sends nothing back, which to the page looks like a cancelled
    // purchase. A test that wants a purchase adds the item and sends the message itself.
    void OpenPropStore(const std::string& propId, ELevelType levelType) override {
        calls.push_back("OpenPropStore " + propId + " " + std::to_string(static_cast<int>(levelType)));
    }
    void OpenEnergyStore(bool isRetry) override {
        calls.push_back(std::string("OpenEnergyStore ") + (isRetry ? "retry" : "new"));
    }
    void OpenGoldStore(ELevelType levelType, std::int32_t pageIndex) override {
        calls.push_back("OpenGoldStore " + std::to_string(static_cast<int>(levelType)) + " " +
                        std::to_string(pageIndex));
    }
    bool HasGoldStore() const override { return goldStore; }
    bool IsRebornPackOnSale() const override { return rebornPack; }
    bool IsBattlePassPackOnSale() const override { return battlePassPack; }
    bool IsNoobLimitPackOnSale() const override { return noobPack; }
    // The node is not used, so a null one does no harm here.
    void FillOfferCarousel(plat::Node*, std::int32_t pollingPos, std::int32_t sortingOrder) override {
        calls.push_back("FillOfferCarousel " + std::to_string(pollingPos) + " " +
                        std::to_string(sortingOrder));
    }
};

// Installs both recorders for a scope and puts the defaults back after.
class ScopedLevelServices {
public:
    // The members are built before this body runs, so the installed pointers refer to finished
    // recorders.
    ScopedLevelServices() {
        LevelFlowServices::Install(&flow);
        LevelStoreFront::Install(&store);
    }
    // This body runs before the members are destroyed, so the services stop pointing at the
    // recorders while these still exist. It installs null and not what was there before, so one
    // scope should not be opened inside another.
    ~ScopedLevelServices() {
        LevelFlowServices::Install(nullptr);
        LevelStoreFront::Install(nullptr);
    }
    // Copying is ruled out because the end of a copy would uninstall the recorders while the first
    // scope is still in use.
    ScopedLevelServices(const ScopedLevelServices&) = delete;
    ScopedLevelServices& operator=(const ScopedLevelServices&) = delete;

    RecordingLevelFlow flow;
    RecordingLevelStore store;
};

}  // namespace m3::testkit
