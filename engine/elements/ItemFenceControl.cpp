#include "engine/elements/ElementControls.h"

namespace m3 {

// ---- ItemFenceControl ----

ItemFenceControl::ItemFenceControl(MatchDataPool& level) : level(level) {}

void ItemFenceControl::deleteData() {}

void ItemFenceControl::update(float /*dTime*/) {}

bool ItemFenceControl::handleComplete() {
    return true;
}

void ItemFenceControl::tryMatchItemFence(const MatchInfoDef& /*matchInfo*/, std::int32_t /*column*/,
                                         std::int32_t /*row*/, CoordinateInt /*direction*/) {}

void ItemFenceControl::tryMatchItemFence(const MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row,
                                         std::span<const CoordinateInt> directions) {
    for (const CoordinateInt direction : directions) {
        tryMatchItemFence(matchInfo, column, row, direction);
    }
}

}  // namespace m3
