/*
 * Builds a log record and draws it as two stacked labels.
 */
#include "ui/effects/logdata.h"

#include "platform/ui/DebugOverlay.h"

namespace m3 {

logdata logdata::Init(std::string output, std::string stack) {
    logdata d;
    d.output = std::move(output);
    d.stack = std::move(stack);
    return d;
}

bool logdata::Show(plat::DebugOverlay& overlay, plat::Vec2 topLeft, float width, int fontSize) const {
    const float line = static_cast<float>(fontSize) * 1.2f;
    // The stack is tried only once the text has fitted. At size 14 a line is 16.8 high, so the
    // stack starts 16.8 below the text.
    if (!overlay.label({{topLeft.x, topLeft.y, width, line}, output, plat::Color::white(), fontSize}))
        return false;
    return overlay.label(
        {{topLeft.x, topLeft.y + line, width, line}, stack, plat::Color{0.8f, 0.8f, 0.8f, 1.0f}, fontSize});
}

}  // namespace m3
