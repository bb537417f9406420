#pragma once

// logdata: one log record (its text and its stack) that a developer view shows as two labels on
// the debug overlay, the text above the stack.

#include "platform/base/Math.h"

#include <string>

namespace m3 {

namespace plat {
class DebugOverlay;
}  // namespace plat

class logdata {
public:
    std::string output;
    std::string stack;

    static logdata Init(std::string output, std::string stack);
    // Both labels from the given top-left point down, `width` pixels wide; false when the
    // overlay's frame is full (what did not fit is dropped).
    bool Show(plat::DebugOverlay& overlay, plat::Vec2 topLeft, float width, int fontSize = 14) const;
};

}  // namespace m3
