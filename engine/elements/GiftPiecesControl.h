#pragma once

#include "engine/blocks/MyElement.h"
#include "engine/core/CoordinateInt.h"
#include "engine/core/PiecesType.h"
#include "engine/core/RecordMission.h"
#include "engine/elements/ElementControl.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace m3 {

class BlockBase;
class Pieces;
struct GiftPiecesRandomEle;

// GiftPiecesControl: opens the matched gift pieces into what the level's gift table draws.
// The match control leaves each matched gift in the board model's waiting list; the next update
// opens every waiting gift (the same frame, since this control runs after the match control)
// and then holds the turn for the combine time so the contents settle before matching goes on.
//
// Draws, per gift, in waiting-list order: the table entry, then a colour where the contents
// need one, then the effect of a piece under a cover.
class GiftPiecesControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void update(float dTime) override;  // counts the wait down, then opens the waiting gifts
    bool handleComplete() override;     // no gift waits and the wait has run out
    // No gift waits and no wait runs: the match control wakes it (through its host) when a gift joins.
    bool isUpdateIdle() const override;

    void handleGiftPiecesRandomCreate();  // opens every waiting gift; nothing when none waits
    static PiecesEffectType getEffectTypeWithEleType(MyElement eleType);  // None for other kinds
    // The effect of a piece placed under a created cover, drawn by weight among the table's
    // effect entries; None without a draw when they weigh nothing.
    PiecesEffectType randomEffectTypeUnderEle();

    float giftPiecesMatchWaitTime = 0.0f;  // seconds the turn is still held

private:
    // Creates what the entry stands for on the cell; what was made goes to createdList_.
    void createGiftContents(const GiftPiecesRandomEle& entry, std::int32_t column, std::int32_t row);
    // A piece on the cell, unless something already stands there (then null).
    Pieces* createPiece(std::int32_t column, std::int32_t row, PiecesType type, PiecesEffectType effect,
                        std::int32_t level);
    PiecesType randomColour();
    // An element from the factory on the single cell; refused (null) when it would cover more
    // cells or take the layer of an element already standing there.
    BlockBase* createElement(std::int32_t column, std::int32_t row, MyElement type, std::int32_t level,
                             std::int32_t option1 = 0);
    void raiseChocolateTarget();

    std::vector<BlockBase*> createdList_;   // one gift's contents, posted and then dropped
    std::vector<CoordinateInt> footprint_;  // an element's cells, kept between gifts
    std::vector<std::unique_ptr<RecordMission>> noRecords_;
};

}  // namespace m3
