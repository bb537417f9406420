#pragma once

// A recording stand-in for the level pages' adverts: readiness and gates as scripted, every
// rewarded play held open until the test closes it, and a journal of (placement, outcome) lines:
// "rewarded 7 watched", "rewarded 7 not watched", "interstitial 20".

#include "pages/level/LevelAdverts.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace m3::testkit {

class RecordingLevelAdverts : public LevelAdverts {
public:
    bool IsRewardedReady(std::int32_t placement) const override { return ready.count(placement) != 0; }
    void PlayRewarded(std::int32_t placement, Closed closed) override {
        open.emplace_back(placement, std::move(closed));
    }
    bool CanShowInterstitial(std::int32_t placement) const override {
        return interstitials.count(placement) != 0;
    }
    void ShowInterstitial(std::int32_t placement) override {
        journal.push_back("interstitial " + std::to_string(placement));
    }
    bool IsInLevelGiftOpen() const override { return inLevelGiftOpen; }
    bool IsInLevelGiftOpenAt(std::int32_t levelId, std::int32_t movesUsed) const override {
        giftGateAsks.emplace_back(levelId, movesUsed);
        return inLevelGiftOpen;
    }
    std::string InLevelGiftAwardText() const override { return inLevelGiftAward; }
    bool IsPreLevelAdvertOpen() const override { return preLevelOpen; }
    std::string PreLevelAdvertAwardText() const override { return preLevelAward; }

    // Ends the oldest open play with that result; false when none is open.
    bool close(EAdResult result) {
        if (open.empty()) return false;
        auto [placement, closed] = std::move(open.front());
        open.erase(open.begin());
        journal.push_back("rewarded " + std::to_string(placement) +
                          (result == EAdResult::Watched ? " watched" : " not watched"));
        closed(result);
        return true;
    }

    bool IsShowRebornAds(std::int32_t levelId) override {
        journal.push_back("reborn gate " + std::to_string(levelId));
        return rebornGate;
    }
    bool IsShowBattleAddStarAds(std::int32_t, std::int32_t stars) const override {
        return addStarGate && (stars == 1 || stars == 2);
    }
    std::int32_t BattleAddStarGiftAdCount() const override { return giftAdCount; }
    std::string BattleAddStarGiftList(std::int32_t) const override { return giftList; }

    bool rebornGate = false;
    bool addStarGate = false;
    std::int32_t giftAdCount = 0;
    std::string giftList;
    std::map<std::int32_t, bool> ready;
    std::map<std::int32_t, bool> interstitials;
    bool inLevelGiftOpen = false;
    std::string inLevelGiftAward;
    mutable std::vector<std::pair<std::int32_t, std::int32_t>> giftGateAsks;  // (level, moves used)
    bool preLevelOpen = false;
    std::string preLevelAward;
    std::vector<std::pair<std::int32_t, Closed>> open;
    std::vector<std::string> journal;
};

// Installs the adverts for a test's life.
class ScopedLevelAdverts {
public:
    explicit ScopedLevelAdverts(LevelAdverts& adverts) { LevelAdverts::Install(&adverts); }
    ~ScopedLevelAdverts() { LevelAdverts::Install(nullptr); }
    ScopedLevelAdverts(const ScopedLevelAdverts&) = delete;
    ScopedLevelAdverts& operator=(const ScopedLevelAdverts&) = delete;
};

}  // namespace m3::testkit
