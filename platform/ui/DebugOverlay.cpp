/*
 * Appends to two per-frame lists that share one cap, refusing items when full but shortening
 * overlong text.
 */
#include "platform/ui/DebugOverlay.h"

namespace m3::plat {

bool DebugOverlay::label(DebugLabel label) {
    if (labels_.size() >= kMaxLabels) return false;
    if (label.text.size() > kMaxLabelBytes) {
        std::size_t cut = kMaxLabelBytes;
        // Tests the first byte dropped: a 3-byte UTF-8 character starting at 4094 moves the cut
        // from 4096 to 4094.
        while (cut > 0 && (static_cast<unsigned char>(label.text[cut]) & 0xC0) == 0x80)
            --cut;  // whole characters
        label.text.resize(cut);
    }
    labels_.push_back(std::move(label));
    return true;
}

bool DebugOverlay::wireBox(DebugWireBox box) {
    if (boxes_.size() >= kMaxLabels) return false;
    boxes_.push_back(box);
    return true;
}

}  // namespace m3::plat
