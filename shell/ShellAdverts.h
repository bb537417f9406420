#pragma once

// ShellAdverts: the advert manager in the running game, under the start-up name "AdsSDKManager".
// Once the SDK hub is up it makes the manager over the game's switches, network, battle, spinner,
// sound and player counters, and installs what the lower floors ask adverts through: the placement
// gates' host on the server client, the level pages' LevelAdverts, and the award pages' WheelAds
// and RewardAdverts. Each install is undone when the component goes. Main thread only.

#include "pages/level/LevelAdverts.h"
#include "pages/rewards/RewardAdverts.h"
#include "pages/rewards/WheelAds.h"
#include "sdk/ads/AdsSDKManager.h"

#include "net/api/AdGateHost.h"

#include "core/app/SingletonBehaviour.h"

#include <memory>

namespace m3 {

class HttpWrapper;

// The level pages' adverts over the manager and the server client's gates.
class ShellLevelAdverts : public LevelAdverts {
public:
    bool IsRewardedReady(std::int32_t placement) const override;
    void PlayRewarded(std::int32_t placement, Closed closed) override;
    bool CanShowInterstitial(std::int32_t placement) const override;
    void ShowInterstitial(std::int32_t placement) override;
    bool IsInLevelGiftOpen() const override;
    bool IsInLevelGiftOpenAt(std::int32_t levelId, std::int32_t movesUsed) const override;
    std::string InLevelGiftAwardText() const override;
    bool IsPreLevelAdvertOpen() const override;
    std::string PreLevelAdvertAwardText() const override;
    bool IsShowRebornAds(std::int32_t levelId) override;
    bool IsShowBattleAddStarAds(std::int32_t levelId, std::int32_t stars) const override;
    std::int32_t BattleAddStarGiftAdCount() const override;
    std::string BattleAddStarGiftList(std::int32_t levelId) const override;
};

// The award pages' adverts: the wheel (its gates and the server's spin) and the rewarded plays.
class ShellRewardAdverts : public WheelAds, public RewardAdverts {
public:
    bool HasWheel() const override;
    bool IsCanShowWheel() override;
    std::int32_t TurnCount() const override;
    std::int32_t DayMaxCount() const override;
    std::optional<WheelTurn> CurrentTurn() override;
    bool IsRewardAdvertReady() const override;
    void PlayRewardAdvert(std::function<void(bool watched)> closed, std::function<void()> failed) override;
    void RequestSpin(std::function<void(std::optional<WheelSpinAnswer>)> answered) override;
    void RecordAdsBtnShow() override;
    void RecordSpinClick() override;
    bool IsRewardAdvertReady(std::int32_t placement) const override;
    void PlayRewardAdvert(std::int32_t placement, std::function<void(bool watched)> closed,
                          std::function<void()> failed) override;
};

// A rewarded play for the pages: closed(true) once for an advert watched to its reward, closed(false)
// once for one closed early, failed once when none could be shown (adverts off or none loaded).
void PlayRewardedFor(std::int32_t placement, std::function<void(bool watched)> closed,
                     std::function<void()> failed);

// The placement gates' host over the advert manager and the running battle.
std::unique_ptr<AdGateHost> MakeGameAdGateHost();

// The no-ads page's go button: back to the city, then the gold store's third page (without a
// network its opener shows the disconnected tips instead).
void NoadsGoToGoldStore();

class ShellAdverts : public SingletonBehaviour<ShellAdverts> {
public:
    AdsSDKManager* Manager() const { return manager_.get(); }

protected:
    void update() override;
    void onDestroy() override;

private:
    void Connect();
    std::unique_ptr<AdsHost> host_;
    std::unique_ptr<AdsSDKManager> manager_;
    std::unique_ptr<AdGateHost> gates_;
    std::unique_ptr<ShellLevelAdverts> levels_;
    std::unique_ptr<ShellRewardAdverts> rewards_;
};

}  // namespace m3
