#pragma once

// DebugOverlay: developer texts drawn over everything, in screen pixels with the origin at the
// top-left (y down), as on-screen labels are placed. Labels are given again each frame: the
// event-system phase empties the list, so what is added from the start phase on draws that frame.
// At most kMaxLabels a frame are kept, each text cut at kMaxLabelBytes.

#include "platform/base/Math.h"

#include <string>
#include <vector>

namespace m3::plat {

struct DebugLabel {
    Rect rect;  // pixels, origin top-left
    std::string text;
    Color color = Color::white();
    int fontSize = 14;
};

class DebugOverlay {
public:
    static constexpr std::size_t kMaxLabels = 256;
    static constexpr std::size_t kMaxLabelBytes = 4096;

    bool label(DebugLabel label);  // false (dropped) past the frame's cap
    const std::vector<DebugLabel>& labels() const { return labels_; }
    void clear() { labels_.clear(); }

private:
    std::vector<DebugLabel> labels_;
};

}  // namespace m3::plat
