#include "engine/refill/DropControl.h"

namespace m3 {

DropControl::DropControl(MatchDataPool& level, DropControlHost* host) : DropControlBase(level, host) {
    DropVersionCode = 1;
}

DropControl::~DropControl() = default;

}  // namespace m3
