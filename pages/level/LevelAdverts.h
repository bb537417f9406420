#pragma once

// LevelAdverts: the adverts as the level pages reach them: rewarded readiness and play for a
// placement, interstitials, and the server's gates and award texts for the in-level gift, the
// interstitials and the pre-level advert. The shell installs the real one (the advert manager and
// its placement rules); without it no advert is ready, none shows and every gate is closed.
//
// A rewarded play ends in one close result; failing to show counts as not watched. PlayForReward
// is how a page asks: the reward runs only for a watched advert and only once, however often the
// advert side reports.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace m3 {

enum class EAdResult : std::int32_t { NotWatched = 0, Watched = 1 };

class LevelAdverts {
public:
    using Closed = std::function<void(EAdResult)>;

    virtual ~LevelAdverts() = default;

    // ---- Rewarded adverts ----
    virtual bool IsRewardedReady(std::int32_t placement) const {
        (void)placement;
        return false;
    }
    // Shows the advert; closed runs with its result. The default shows none: not watched.
    virtual void PlayRewarded(std::int32_t placement, Closed closed) {
        (void)placement;
        closed(EAdResult::NotWatched);
    }

    // ---- Interstitials ----
    virtual bool CanShowInterstitial(std::int32_t placement) const {
        (void)placement;
        return false;
    }
    virtual void ShowInterstitial(std::int32_t placement) { (void)placement; }

    // ---- The server's gates and award texts ("+"-joined items; empty: nothing) ----
    virtual bool IsInLevelGiftOpen() const { return false; }
    // The in-level gift's gate at a level after that many moves; by default the plain gate.
    virtual bool IsInLevelGiftOpenAt(std::int32_t levelId, std::int32_t movesUsed) const {
        (void)levelId, (void)movesUsed;
        return IsInLevelGiftOpen();
    }
    virtual std::string InLevelGiftAwardText() const { return {}; }
    virtual bool IsPreLevelAdvertOpen() const { return false; }
    virtual std::string PreLevelAdvertAwardText() const { return {}; }

    // The continue advert's gate for the level (each call counts as one check).
    virtual bool IsShowRebornAds(std::int32_t levelId) {
        (void)levelId;
        return false;
    }
    // The add-star advert's gate after a win with that many stars.
    virtual bool IsShowBattleAddStarAds(std::int32_t levelId, std::int32_t stars) const {
        (void)levelId, (void)stars;
        return false;
    }
    // The add-star event's adverts per gift (the server's; may be 0 or less) and the level
    // range's comma-separated gift list.
    virtual std::int32_t BattleAddStarGiftAdCount() const { return 0; }
    virtual std::string BattleAddStarGiftList(std::int32_t levelId) const {
        (void)levelId;
        return {};
    }

    // Plays for a reward: onReward once for a watched advert; onNotWatched once otherwise.
    static void PlayForReward(std::int32_t placement, std::function<void()> onReward,
                              std::function<void()> onNotWatched = {}) {
        auto done = std::make_shared<bool>(false);
        Current().PlayRewarded(placement, [done, onReward = std::move(onReward),
                                           onNotWatched = std::move(onNotWatched)](EAdResult result) {
            if (*done) return;
            *done = true;
            if (result == EAdResult::Watched) {
                if (onReward) onReward();
            } else if (onNotWatched) {
                onNotWatched();
            }
        });
    }

    // The installed adverts, or the do-nothing default.
    static LevelAdverts& Current() {
        LevelAdverts* held = installed();
        return held ? *held : fallback();
    }
    static void Install(LevelAdverts* adverts) { installed() = adverts; }  // borrowed; null: default

private:
    static LevelAdverts*& installed() {
        static LevelAdverts* adverts = nullptr;
        return adverts;
    }
    static LevelAdverts& fallback() {
        static LevelAdverts adverts;
        return adverts;
    }
};

}  // namespace m3
