#pragma once

// UiPlacement: moving a UI object to a local or world position. A rect transform's local x and y
// follow its anchored position, so they are set through it (by the difference), never written
// over.

#include "platform/base/Math.h"

namespace m3::plat {
class Node;
}

namespace m3::ui {

class UiPlacement {
public:
    static void SetLocalPosition(plat::Node& node, plat::Vec3 local);
    static void SetPosition(plat::Node& node, plat::Vec3 world);
    static plat::Vec3 Position(const plat::Node& node);  // its world position, placement brought up to date
};

}  // namespace m3::ui
