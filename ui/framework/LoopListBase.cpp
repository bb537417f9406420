/*
 * Works out the pool size and the clamped scroll target for the list template, and formats vectors
 * for its log lines.
 */
#include "ui/framework/LoopListBase.h"

#include <cmath>
#include <limits>

namespace m3::LoopListMath {

int ViewCount(float windowLength, float minItemLength, float spacing) {
    const float quotient = windowLength / (spacing + minItemLength);
    if (!std::isfinite(quotient) || quotient < 0.0f) return 0;
    // The cap is tested before the cast, because converting a float beyond int's range is
    // undefined. For example, 600 / (10 + 100) truncates to 5, giving 9.
    if (quotient >= static_cast<float>(kMaxItemViews)) return kMaxItemViews;
    return std::min(kMaxItemViews, static_cast<int>(quotient) + 4);
}

float ClampTarget(float position, float contentLength, float windowLength) {
    const float most = std::max(0.0f, contentLength - windowLength);
    if (!(position > 0.0f)) return 0.0f;  // NaN included
    return std::min(position, most);
}

std::string Text(plat::Vec2 v) {
    return "(" + GString::ToText(v.x) + ", " + GString::ToText(v.y) + ")";
}

}  // namespace m3::LoopListMath
