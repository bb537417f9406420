#pragma once

#include "engine/blocks/Pieces.h"
#include "engine/core/CoordinateInt.h"
#include "engine/elements/ElementControl.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace m3 {

class ItemCollectionCreator;

// CollectionCreatorControl: turns pieces into collectables for charged collection creators.
// Once per update every creator that is charged (level 1) and at rest converts the piece on one
// of the level's creation cells (or places a new one on an empty cell) into a collectable,
// drawn from a start on the board stream; the converted piece is locked while the presentation
// flies it out of the machine, and the turn stays open until the last one has landed.
class CollectionCreatorControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void update(float dTime) override;   // the wait, the landings, then the conversions
    bool handleComplete() override;      // no piece in flight and the wait has run out
    bool isUpdateIdle() const override;  // no creator filed, nothing in flight, no hold

    // Appends the creation cells a conversion may use now, in the level's order.
    void findPosForCollectionCreate(std::vector<CoordinateInt>& findPosList) const;
    void checkCollectionCreate();          // the conversions of one update
    void updatePiecesChange(float dTime);  // counts the flights down and unlocks landed pieces

    float waitTime = 0.0f;  // seconds the turn is still held after the last landing

private:
    bool isPiecesUsable(const Pieces& pieces) const;
    void convert(ItemCollectionCreator& creator, const CoordinateInt& cell);

    std::vector<CoordinateInt> couldReplaceList;                   // this pass's usable cells
    std::vector<CoordinateInt> hadSetReplaceList;                  // cells already taken in this pass
    std::vector<std::pair<PiecesRef, float>> beChangedPiecesList;  // pieces in flight, seconds left
};

}  // namespace m3
