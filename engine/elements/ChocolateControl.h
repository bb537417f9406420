#pragma once

#include "engine/blocks/BlockRef.h"
#include "engine/blocks/MyElement.h"
#include "engine/core/CoordinateInt.h"
#include "engine/elements/ElementControl.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace m3 {

class ItemBase;
class ItemWhiteChoc;

// ChocolateControl: spreads chocolate and grows white chocolate in turns left without damage.
// Black and white chocolate keep separate books: a turn that touched only one of them lets the
// other act.
class ChocolateControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void happenConsumeStep() override;
    void update(float dTime) override;
    bool handleComplete() override;
    bool afterHandleComplete() override;
    bool isUpdateIdle() const override;  // no wait, growth lock or spread due

    void setDiffusionWaitTime(float time);  // raises the wait to time when that is longer
    // Whether a new chocolate may swallow the piece of the cell.
    bool chocolateCouldCoverAtColumnRow(std::int32_t column, std::int32_t row) const;

    std::int32_t usedStep = 0;  // moves consumed since the last end-of-turn check
    float waitChocolateDiffusionTime = 0.0f;
    bool blackChocolateNeedDiffusion = false;
    bool WhiteChocolateNeedDiffusion = false;
    // New or grown chocolates still locked, with their remaining seconds.
    std::vector<std::pair<BlockRef<ItemBase>, float>> diffusingChocolateList;
    std::vector<CoordinateInt> currentPosList;  // spread sources of the current attempt
    std::vector<ItemWhiteChoc*> levelOneChocList;
    std::vector<CoordinateInt> levelTwoPosList;
    std::vector<CoordinateInt> roundPosList;
    std::vector<CoordinateInt> validRoundPosWithEffectList;
    std::vector<CoordinateInt> validRoundPosWithNormalList;

private:
    void checkNeeds();
    bool blackSpread();
    bool whiteGrowAndSpread();
    // Spreads a new level-1 chocolate of the kind from currentPosList onto one neighbour.
    bool spreadFromSources(MyElement kind);
    void collectSources(MyElement kind, bool levelTwoOnly);
    void neighboursOfSources();
    void lockGrowing(ItemBase& item, float time);
    bool isSourceCell(CoordinateInt pos) const;
    void clearLists();

    std::vector<char> sourceMask_;  // currentPosList as a cell mask
    std::vector<char> listedMask_;  // roundPosList as a cell mask
    std::vector<CoordinateInt> around_;
};

}  // namespace m3
