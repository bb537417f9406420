#pragma once

// CityPanelServices: what the city's panels read of features that live outside the city: the
// team link, the device, the store's newer package, the app download, the offers, the events and
// the adverts. The game's answer reads
// its own managers; a feature the game does not run answers "not there". Tests hand the page a
// recording stand-in.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace m3 {

// The endless events' states: not running, running, time up, every step done.
enum class ECityEventState : std::int32_t { None = 1, Countdown = 2, TimeOver = 3, CompleteOver = 4 };

class CityPanelServices {
public:
    virtual ~CityPanelServices() = default;

    // ---- The team ----
    virtual bool IsTeamOnline() const = 0;              // the team link is logged in
    virtual bool IsInTeam() const = 0;                  //
    virtual std::int32_t TeamCanHelpCount() const = 0;  // team-mates' life requests the player may help
    virtual std::int32_t UnusedLifeGifts() const = 0;   // lives received and not used yet

    // ---- Device, store and app package ----
    virtual bool IsAndroid() const = 0;
    virtual bool IsCanUpdateNewPackage() const = 0;     // the store holds a package with more levels
    virtual std::int32_t ApkDownloadState() const = 0;  // the app download's state, 0 when none runs
    virtual bool IsEndlessModeOpen() const = 0;         // the endless event may be joined or is joined

    // ---- Offers ----
    virtual bool IsNoobLimitPackEnable() const = 0;
    virtual std::int32_t NoobLimitPackCycle() const = 0;  // the novice pack's current run, 0 without one
    virtual bool IsWelcomeGiftEnable() const = 0;
    virtual bool IsDailyLimitPackEnable() const = 0;
    // The daily pack's store items not bought yet this run, in the configured order.
    virtual std::vector<std::string> DailyLimitPackItems() const = 0;
    virtual std::int32_t DailyLimitPackLevelOf(const std::string& item) const = 0;  // 0 when none holds it
    virtual bool IsVipEnable() const = 0;         // the VIP offer is sold in this game
    virtual bool CanClaimedVipAward() const = 0;  // a VIP who has not claimed the VIP reward

    // ---- Events ----
    virtual bool IsContinuousVictoryEnable() const = 0;
    virtual bool HasAutoShownContinuousVictory() const = 0;  // the win-streak page popped up this run
    virtual void SetAutoShownContinuousVictory() = 0;
    virtual ECityEventState EndlessTreasureState() const = 0;
    virtual std::int32_t EndlessTreasureCycle() const = 0;  // 0 without the event's record
    virtual bool IsEndlessTreasureStepFree() const = 0;     // the player's next step costs nothing
    virtual ECityEventState EndlessAdsState() const = 0;
    virtual bool IsEndlessAdsPaidOut() const = 0;  // the player paid the offer's free limit

    // ---- Adverts and the wheel ----
    virtual bool IsAdsEnable() const = 0;
    virtual bool IsRewardAdsReady() const = 0;  // a rewarded advert is loaded
    virtual bool IsCanShowWheel() = 0;          // may start a new day's count
    virtual bool IsWheelDayUsedUp() const = 0;  // the wheel is served and today's spins are all used

    // The game's own answers.
    static std::shared_ptr<CityPanelServices> Game();
};

// The app download's states as the new-version button reads them.
enum class ECityApkState : std::int32_t {
    None = 0,
    GetApkSize = 1,
    CanDownload = 2,
    Start = 3,
    Downloading = 4,
    Stop = 5,
    Complete = 6,
    NotEnoughSpace = 7
};

}  // namespace m3
