#include "engine/elements/ElementControls.h"

namespace m3 {

// ---- ItemCurtainControl ----

ItemCurtainControl::ItemCurtainControl(MatchDataPool& level) : level(level) {}

void ItemCurtainControl::deleteData() {}

void ItemCurtainControl::update(float /*dTime*/) {}

bool ItemCurtainControl::handleComplete() {
    return true;
}

void ItemCurtainControl::completeCurtainDestroy(std::uint64_t /*curtainId*/) {}

void ItemCurtainControl::completePiecesCollect(Pieces& /*pieces*/) {}

void ItemCurtainControl::completePiecesCollectWithChain(const MatchChain& /*chain*/) {}

}  // namespace m3
