#pragma once

// DebugOverlay: developer texts and wire boxes drawn over everything, in screen pixels with the
// origin at the top-left (y down), as on-screen labels are placed. Both are given again each frame:
// the event-system phase empties the lists, so what is added from the start phase on draws that
// frame. At most kMaxLabels labels and as many boxes a frame are kept, each text cut at
// kMaxLabelBytes.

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

struct DebugWireBox {
    Rect rect;  // pixels, origin top-left
    Color color{1.0f, 0.0f, 0.0f, 1.0f};
};

class DebugOverlay {
public:
    static constexpr std::size_t kMaxLabels = 256;
    static constexpr std::size_t kMaxLabelBytes = 4096;

    bool label(DebugLabel label);  // false (dropped) past the frame's cap
    const std::vector<DebugLabel>& labels() const { return labels_; }
    bool wireBox(DebugWireBox box);  // false (dropped) past the frame's cap
    const std::vector<DebugWireBox>& wireBoxes() const { return boxes_; }
    void clear() {
        labels_.clear();
        boxes_.clear();
    }

private:
    std::vector<DebugLabel> labels_;
    std::vector<DebugWireBox> boxes_;
};

}  // namespace m3::plat
