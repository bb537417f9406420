#pragma once

// What the battle pass pages ask of the game above them: the pointer guide (the guide overlay
// lives beside these pages, so it is reached only through here) and the game's countdowns. Filled
// by the shell; unset hooks show no guide and no countdown.

#include "platform/base/Math.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>

namespace m3 {
class CustomTimer;
}
namespace m3::plat {
class Node;
}

namespace m3::events {

struct BattlePassGuideRequest {
    std::string Id;
    plat::Ref<plat::Node> SelectGo;
    std::string Tips;           // the shown text
    std::int32_t ArrowDir = 0;  // up 0, down 1, left 2, right 3
    plat::Vec3 ArrowPos;
    plat::Vec3 DialogPos;
};

struct BattlePassPageHooks {
    std::function<void(const BattlePassGuideRequest&)> ShowGuide;
    std::function<void()> CloseGuide;
    std::function<CustomTimer*()> Countdowns;

    static BattlePassPageHooks& Current() {
        static BattlePassPageHooks hooks;
        return hooks;
    }
    static CustomTimer* GameCountdowns() {
        const BattlePassPageHooks& hooks = Current();
        return hooks.Countdowns ? hooks.Countdowns() : nullptr;
    }
};

}  // namespace m3::events
