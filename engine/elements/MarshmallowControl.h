#pragma once

#include "engine/blocks/BlockRef.h"
#include "engine/core/CoordinateInt.h"
#include "engine/elements/ElementControl.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace m3 {

class ItemBase;

// MarshmallowControl: grows marshmallow in turns left without damage. At the settle check after
// a consumed move in which no marshmallow was hit or created, one draw decides whether a lump
// first tries to spread to a free neighbour or a net first tries to form over a lump; the other
// is the fallback. The new lump or net is immune to hits while it grows, and the turn waits.
class MarshmallowControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void happenConsumeStep() override;
    void update(float dTime) override;
    bool handleComplete() override;
    bool afterHandleComplete() override;
    bool isUpdateIdle() const override;  // no wait, growth lock or growth due

    void setDiffusionWaitTime(float t);  // raises the wait to t
    // A free cell a new lump or net may cover: in play, holding a resting, free, unlocked piece
    // that is no collectable, and no top-layer item.
    bool marshmallowCouldCreateAtColumnRow(std::int32_t column, std::int32_t row) const;
    bool tryCreateMarshmallow();  // one growth; true when a lump spread or a net formed

private:
    void checkNeedDiffusion();
    bool checkCreateNewLevel1();  // a lump spreads
    bool checkCreateNewLevel2();  // a net forms over a lump
    void startGrowing(ItemBase& item);

    std::int32_t usedStep = 0;                  // moves consumed since the last settle check
    float waitMarshmallowDiffusionTime = 0.0f;  // seconds the turn still waits for a growth
    bool marshmallowNeedDiffusion = false;      // a growth is due
    std::vector<std::pair<BlockRef<ItemBase>, float>> diffusingMarshmallowList;  // locked, seconds left
    std::vector<CoordinateInt> sources;     // scratch: the lumps' cells in play
    std::vector<CoordinateInt> neighbours;  // scratch: their neighbours
};

}  // namespace m3
