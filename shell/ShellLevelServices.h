#pragma once

// ShellLevelServices: what the level pages ask of the shell, answered by the shell's own parts:
// the level start screen through the page shortcuts, the scene changes through the scene flow,
// the city page and the other pages through the window handler, the content packs through the
// chapter lookups, and the live events through the server client. Installed for its life; the
// pages' defaults come back when it goes. Answers the server client does not have yet keep the
// pages' defaults.
//
// Main thread only.

#include "pages/level/LevelFlowServices.h"
#include "pages/level/LevelStoreFront.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace m3 {

class ShellLevelServices final : public LevelFlowServices, public LevelStoreFront {
public:
    ShellLevelServices();
    ~ShellLevelServices() override;
    ShellLevelServices(const ShellLevelServices&) = delete;
    ShellLevelServices& operator=(const ShellLevelServices&) = delete;

    // ---- Scene flow and pages ----
    void ShowLevelDetail(std::int32_t levelId, bool isRetry, const std::vector<std::string>& selectedProps,
                         bool isEndlessMode, const std::string& fromPage) override;
    void ChangeScene2Battle(const EnterBattleData& data) override;
    void ChangeScene2City(float loadingTime) override;
    void RefreshBattleScene(std::int32_t levelId, float loadingTime) override;
    void ReturnToCity(std::function<void()> whenThere) override;
    void OpenPage(const std::string& name, const std::vector<std::string>& args) override;
    void OpenAwardGeneral(GeneralAwardData data) override;
    bool IsLevelPackMissing(std::int32_t levelId) const override;
    bool IsShowPreLevelAds(std::int32_t levelId) const override;
    void OpenLevelPreAds(const std::vector<std::string>& chosenProps, const LevelDetailData& data) override;
    void UpdateTask(const std::string& flag, std::int32_t count) override;
    void ShowFloatTips(const std::string& key, std::int32_t argument) override;

    // ---- Tutorials (the guide manager's answers; none without it) ----
    bool IsTriggerGuideByLevelId(std::int32_t levelId, const std::string& tag) const override;
    std::optional<std::int32_t> FirstGuideConfigId(std::int32_t levelId,
                                                   const std::string& tag) const override;
    void StartGuide(std::int32_t levelId, const std::string& tag) override;
    bool IsBattleGuiding() const override;
    bool IsGuidePageActive() const override;
    std::int32_t CurrentGuideType() const override;
    bool IsCurrentGuideWithoutAwardProp() const override;
    void HideAllGuides() override;
    void ContinueGuide() override;

    // ---- Live events ----
    bool HasNetwork() const override;
    bool IsContinuousVictoryActivityEnable() const override;
    bool IsVipBonusStep() const override;  // the player holds VIP
    EEventTimeState AnHourPKTimeState() const override;
    bool AnHourPKIsHaveRoom() const override;
    bool AnHourPKIsCanClaimedAward() const override;
    void AnHourPKJoinRoom() override;
    EEventTimeState SpeedRaceTimeState() const override;
    bool SpeedRaceIsHaveRoom() const override;
    void SpeedRaceJoinRoom() override;

    // ---- Stores ----
    void OpenPropStore(const std::string& propId, ELevelType levelType) override;
    void OpenEnergyStore(bool isRetry) override;
    void OpenGoldStore(ELevelType levelType, std::int32_t pageIndex) override;
    bool HasGoldStore() const override;  // while the shop has something to sell

    // ---- Analytics (the recorder; nothing before it exists) ----
    void RecordFuctionBtnClick(std::int32_t buttonId) override;
    void RecordFuctionBtnClickWithLevel(std::int32_t buttonId, std::int32_t levelId) override;
    void RecordNewbieGuide(std::int32_t levelId, std::int32_t stepId) override;
    void RecordSundry(std::int32_t sundryType) override;
    void RecordEnergyChanged(std::int32_t reason, std::int32_t livesNow, std::int32_t change) override;
    void RecordLevelUseProp(std::int32_t levelId, const std::string& propId, std::int32_t remain,
                            std::int32_t count) override;
};

}  // namespace m3
