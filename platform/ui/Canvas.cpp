#include "platform/ui/Canvas.h"

#include "platform/Platform.h"

#include <cmath>
#include <string>

namespace m3::plat {

bool Canvas::setScaleFactor(float factor) {
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        if (isRegistered()) {
            platform().log().error("canvas scale factor " + std::to_string(factor) +
                                   " refused: it must be above 0");
        }
        return false;
    }
    scaleFactor_ = factor;
    return true;
}

bool Canvas::isRootCanvas() const {
    if (!hasNode()) return false;
    for (const Node* above = node().parent(); above; above = above->parent()) {
        if (above->getComponent<Canvas>()) return false;
    }
    return true;
}

Vec2 Canvas::size() const {
    if (!isRootCanvas()) return {};
    const Application& app = platform().app();
    return {static_cast<float>(app.screenWidth()) / scaleFactor_,
            static_cast<float>(app.screenHeight()) / scaleFactor_};
}

}  // namespace m3::plat
