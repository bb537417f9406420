/*
 * Derives a scale factor from the screen and reference sizes and hands it to the root canvas on
 * the same node.
 */
#include "platform/ui/CanvasScaler.h"

#include "platform/app/Application.h"
#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"

#include <cmath>

namespace m3::plat {

float CanvasScaler::scaleFor(Vec2 screen, Vec2 reference, float match) {
    if (!(screen.x > 0.0f && screen.y > 0.0f && reference.x > 0.0f && reference.y > 0.0f)) return 1.0f;
    // Blending logarithms balances ratios: a width ratio of 2 and a height ratio of 0.5 give 1 and
    // -1, so match 0.5 yields 2 ^ 0 = 1.
    const float lw = std::log2(screen.x / reference.x);
    const float lh = std::log2(screen.y / reference.y);
    return std::exp2(lerp(lw, lh, match));
}

void CanvasScaler::apply() {
    if (!hasNode()) return;
    Canvas* canvas = node().getComponent<Canvas>();
    if (!canvas || !canvas->isRootCanvas()) return;
    const Application& app = platform().app();
    canvas->setScaleFactor(
        scaleFor({static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())},
                 referenceResolution_, match_));
}

}  // namespace m3::plat
