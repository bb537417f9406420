#pragma once

#include "engine/core/CoordinateInt.h"
#include "engine/elements/ElementControl.h"

#include <cstdint>
#include <vector>

namespace m3 {

class EngineContext;
class ItemBase;
class ItemFly;
class ItemTransBoard;
class Pieces;

// ItemControl: keeps flies and ice boxes on their pieces, runs the conveyor belts and makes flies
// jump and break down. Every level has it; it walks only the registry lists of flies, ice boxes
// and conveyor boards, so a level without them pays for three empty lists.
//
// Belts: the boards of a level should form closed belts (each board the target of exactly one).
// A chain left open (a board whose target cell holds no board) is run from its tail, the board
// that targets no board, back to its head, the board nothing targets; its tail's contents go to
// the head. Every walk is bounded by the number of boards.
class ItemControl : public ElementControl {
public:
    // Woken by the board's context whenever a transmitter copy is listed.
    explicit ItemControl(MatchDataPool& level);
    ~ItemControl() override;
    ItemControl(const ItemControl&) = delete;
    ItemControl& operator=(const ItemControl&) = delete;

    // Flies and ice boxes follow their pieces; asleep once the pass would move and post nothing.
    void update(float dTime) override;
    void initData() override;  // a new level: nothing known of its lists
    // No holder filed since the last pass found none, and no transmitter copy listed. A holder
    // filed moves the registry's count on, and every code that lists a copy wakes this control.
    bool isUpdateIdle() const override;

    // Once per level after the starting pieces: binds flies and ice boxes to their pieces.
    void setItemsBeforeStart();
    void setItemAttachWithPieces();
    // Every frame of a running turn: moves each fly and ice box to its piece's cell and point and
    // posts Msg_ItemMove with all of them (nothing is posted without any). A holder whose piece
    // has left the board, or stands under another cover, stays on its cell.
    void handleItemsChangeAfterDrop(float dTime);
    void updateItemAttachWithPieces(ItemBase& item);  // one fly or ice box to its piece

    virtual bool checkTransBoard();    // moves the belts one board along; false without boards
    virtual bool checkFlyJump();       // flies jump to a free neighbour; true if any jumped
    virtual bool checkFlyBreakDown();  // flies marked to break down split; true if any did

    // A free neighbour of the fly, tested top, bottom, left, right and drawn among the free ones;
    // false and (0, 0) without one (then nothing is drawn).
    bool randomGetFlyEnbaleToPos(const ItemFly& itemFly, CoordinateInt& pos);
    // In the match zone, valid for matching, holding a plain or colour piece, no top-layer item.
    bool checkFlyEnableAtColumnRow(std::int32_t column, std::int32_t row) const;
    // Shifts the contents of one belt by one board along the targets.
    void transBoardRunWithFixedBoard(ItemTransBoard& firstTB);
    // The first board (registry order) whose target is that cell; null when none.
    ItemTransBoard* getTransBoardWithTarget(std::int32_t transColumn, std::int32_t transRow) const;

private:
    ItemTransBoard* getTransBoardAt(std::int32_t column, std::int32_t row) const;
    std::size_t transBoardCount() const;
    // Lifts a board's piece and layer items off its cell and puts them on another board's cell.
    void moveBoardContents(Pieces* piece, std::vector<ItemBase*>& items, ItemTransBoard& to);
    void sortFlies(std::vector<ItemFly*>& flies) const;  // higher row first, then lower column

    // The board's context, which outlives the board model: the control leaves its watchers on its end.
    EngineContext& context_;
    std::vector<ItemBase*> movedItems_;  // Msg_ItemMove's list, reused every frame
    // No fly or ice box filed: the registry's count then plus one (0 unknown). A list gains an
    // entry only by a filing, which moves the count on; a level load starts unknown.
    std::uint64_t noHoldersKey_ = 0;
    std::vector<ItemBase*> firstItems_;      // the first board's items during a belt run
    std::vector<ItemBase*> carriedItems_;    // one board's items during a belt run
    std::vector<ItemFly*> flies_;            // the flies of a jump or break-down, in order
    std::vector<ItemFly*> jumped_;           // Msg_ItemFlyJump's list
    std::vector<CoordinateInt> candidates_;  // a fly's free neighbours
};

}  // namespace m3
