/*
 * Stands in for the services the city panels question, answering from public fields that a test
 * sets directly. Each getter reads its field at the moment of the call, so a change made between
 * two calls shows up in the next answer. With the defaults nearly everything is off, zero or
 * empty, and a test switches on just what its case needs.
 */
#pragma once

// The city panels' outside answers as a test sets them.

#include "pages/city/panels/CityPanelServices.h"

#include <map>
#include <string>
#include <vector>

namespace m3::test {

// The fields are independent of one another and no combination is checked: canHelp can be above
// zero while inTeam is false, so a test has to set up a consistent state itself.
class RecordingCityPanels final : public CityPanelServices {
public:
    bool IsTeamOnline() const override { return online; }
    bool IsInTeam() const override { return inTeam; }
    std::int32_t TeamCanHelpCount() const override { return canHelp; }
    std::int32_t UnusedLifeGifts() const override { return unusedGifts; }
    bool IsAndroid() const override { return android; }
    bool IsCanUpdateNewPackage() const override { return newerPackage; }
    std::int32_t ApkDownloadState() const override { return apkState; }
    bool IsEndlessModeOpen() const override { return endlessOpen; }
    bool IsNoobLimitPackEnable() const override { return noobPack; }
    std::int32_t NoobLimitPackCycle() const override { return noobCycle; }
    bool IsWelcomeGiftEnable() const override { return welcomeGift; }
    bool IsDailyLimitPackEnable() const override { return dailyPack; }
    std::vector<std::string> DailyLimitPackItems() const override { return dailyItems; }
    // Uses find because operator[] would insert and can't be called on a const map. An item
    // without an entry is level 0: with {"a": 2}, "a" gives 2 and "b" gives 0, even if "b" is
    // listed in dailyItems.
    std::int32_t DailyLimitPackLevelOf(const std::string& item) const override {
        const auto it = dailyLevels.find(item);
        return it == dailyLevels.end() ? 0 : it->second;
    }
    bool IsVipEnable() const override { return vipEnable; }
    bool CanClaimedVipAward() const override { return vipAward; }
    bool IsContinuousVictoryEnable() const override { return streak; }
    bool HasAutoShownContinuousVictory() const override { return streakShown; }
    // The one override that changes state: it sets the flag HasAutoShownContinuousVictory reads,
    // so that answer stays true until the test clears streakShown.
    void SetAutoShownContinuousVictory() override { streakShown = true; }
    ECityEventState EndlessTreasureState() const override { return treasure; }
    std::int32_t EndlessTreasureCycle() const override { return treasureCycle; }
    bool IsEndlessTreasureStepFree() const override { return treasureFree; }
    ECityEventState EndlessAdsState() const override { return endlessAds; }
    bool IsEndlessAdsPaidOut() const override { return endlessAdsPaidOut; }
    bool IsAdsEnable() const override { return ads; }
    bool IsRewardAdsReady() const override { return rewardReady; }
    // Not const because the interface declares it so; here it still just reads the field.
    bool IsCanShowWheel() override { return wheel; }
    bool IsWheelDayUsedUp() const override { return wheelUsedUp; }

    bool online = false;
    bool inTeam = false;
    std::int32_t canHelp = 0;
    std::int32_t unusedGifts = 0;
    // Starts as true, unlike the other switches, so a test for another platform must turn it off.
    bool android = true;
    bool newerPackage = false;
    std::int32_t apkState = 0;
    bool endlessOpen = false;
    bool noobPack = false;
    std::int32_t noobCycle = 0;
    bool welcomeGift = false;
    bool dailyPack = false;
    std::vector<std::string> dailyItems;
    std::map<std::string, std::int32_t> dailyLevels;
    bool vipEnable = false;
    bool vipAward = false;
    bool streak = false;
    bool streakShown = false;
    ECityEventState treasure = ECityEventState::None;
    std::int32_t treasureCycle = 0;
    bool treasureFree = false;
    ECityEventState endlessAds = ECityEventState::None;
    bool endlessAdsPaidOut = false;
    bool ads = false;
    bool rewardReady = false;
    bool wheel = false;
    bool wheelUsedUp = false;
};

}  // namespace m3::test
