#pragma once

// CustomGuideData: one pointer overlay a feature page asks for: what to point at and light up, an
// already localised tip, where the hand and the tip sit, and what closing it with its own id does.
//
// Main thread only.

#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace m3 {

enum class ECustomGuideDataArrowDir : std::int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

struct CustomGuideData {
    std::string Id;                  // compared with the id given when closing
    plat::Ref<plat::Node> SelectGo;  // none: the whole screen closes the guide
    std::vector<plat::Ref<plat::Node>> LightGoList;
    std::string Tips;  // shown as it is; empty: no dialog
    ECustomGuideDataArrowDir ArrowDir = ECustomGuideDataArrowDir::Up;
    plat::Vec3 ArrowPos;             // the hand's offset from the target, overlay units
    plat::Vec3 DialogPos;            // only y: the dialog's offset from the target
    std::function<void()> Complete;  // closed with its own Id
    bool IsFollowSelectGo = false;   // positions follow a moving target every frame
    bool IsWait = false;             // closing keeps the page for the next guide
};

}  // namespace m3
