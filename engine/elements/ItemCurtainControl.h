#pragma once

#include "engine/elements/ElementControl.h"

#include <cstdint>

namespace m3 {

class MatchChain;
class Pieces;

// ItemCurtainControl: counts matched pieces towards the curtains and opens them.
class ItemCurtainControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void deleteData() override;
    void update(float dTime) override;
    bool handleComplete() override;
    bool isUpdateIdle() const override;  // no curtain filed and no wait

    void completeCurtainDestroy(std::uint64_t curtainId);  // the view's end of an opening
    void completePiecesCollect(Pieces& pieces);
    void completePiecesCollectWithChain(const MatchChain& chain);

    std::int32_t delayFrame = 0;  // updates to wait after a curtain is gone before reporting complete
};

}  // namespace m3
