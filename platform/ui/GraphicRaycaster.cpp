#include "platform/ui/GraphicRaycaster.h"

namespace m3::plat {

Node* GraphicRaycaster::raycast(Vec2 screenPoint) const {
    (void)screenPoint;
    return nullptr;  // no graphics to hit before the UI model exists
}

}  // namespace m3::plat
