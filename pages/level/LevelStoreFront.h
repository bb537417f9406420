#pragma once

// LevelStoreFront: the stores and offers as the level pages reach them. Opening takes the booster id
// and the level type; only a completed purchase comes back, as "BUY_PROP_COMPLETE" on the message
// bus (data: the store row), and arms the booster. A cancelled or failed purchase sends nothing.
// A completed gold purchase sends "BUY_GOLD_COMPLETE" and changes the gold ("GOLD_CHANGE"). The
// energy store opens with whether the request came from a retry. The offer carousel is filled under
// a holder; the "on sale" answers say which packs it shows.
// Without an installed store the default opens nothing and nothing is on sale.
//
// Main thread only.

#include "battle/EnterBattleData.h"

#include <cstdint>
#include <string>

namespace m3::plat {
class Node;
}

namespace m3 {

class LevelStoreFront {
public:
    virtual ~LevelStoreFront() = default;

    virtual void OpenPropStore(const std::string& propId, ELevelType levelType) {
        (void)propId, (void)levelType;
    }
    virtual void OpenEnergyStore(bool isRetry) { (void)isRetry; }

    virtual void OpenGoldStore(ELevelType levelType, std::int32_t pageIndex) {
        (void)levelType, (void)pageIndex;
    }
    // Whether OpenGoldStore opens anything: until the store is built, a page that would send the
    // player there says why nothing can be paid instead.
    virtual bool HasGoldStore() const { return false; }

    // ---- The offer carousel under the continue offer ----
    virtual bool IsRebornPackOnSale() const { return false; }
    virtual bool IsBattlePassPackOnSale() const { return false; }
    virtual bool IsNoobLimitPackOnSale() const { return false; }
    // The carousel on holder filled for a position (0: the continue offer) at a sorting order.
    virtual void FillOfferCarousel(plat::Node* holder, std::int32_t pollingPos, std::int32_t sortingOrder) {
        (void)holder, (void)pollingPos, (void)sortingOrder;
    }

    static LevelStoreFront& Current() {
        LevelStoreFront* held = installed();
        return held ? *held : fallback();
    }
    static void Install(LevelStoreFront* store) { installed() = store; }  // borrowed; null: default

private:
    static LevelStoreFront*& installed() {
        static LevelStoreFront* store = nullptr;
        return store;
    }
    static LevelStoreFront& fallback() {
        static LevelStoreFront store;
        return store;
    }
};

}  // namespace m3
