/*
 * Keeps flies and ice boxes on the cells of the pieces they are bound to, shifts the contents of
 * conveyor belts and lets flies jump or split. The per-frame pass moves holders between cell
 * stacks and posts the list of them; a key taken from the registry's count lets it be skipped
 * while no holder is filed. Belt and fly steps are separate calls that change the cells first and
 * post their messages afterwards. A jump must also rebind the fly, because the per-frame pass
 * follows the bound piece and not the fly's own cell.
 */
#include "engine/elements/ItemControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemFly.h"
#include "engine/items/ItemIceBox.h"
#include "engine/items/ItemTransBoard.h"

#include <algorithm>

namespace m3 {

namespace {

using E = MyElement;

// A holder of a piece: a fly or an ice box (both answer isAttachPieces).
bool isPieceHolder(const BlockBase& block) {
    return block.BlockType == BlockTypeEnum::Block_Item &&
           (block.ElementType() == E::Ele_Fly || block.ElementType() == E::Ele_IceBox);
}

void setAttachedPieces(ItemBase& item, Pieces* pieces) {
    if (item.ElementType() == E::Ele_Fly) {
        static_cast<ItemFly&>(item).AttachPieces = PiecesRef(pieces);
    } else if (item.ElementType() == E::Ele_IceBox) {
        static_cast<ItemIceBox&>(item).AttachPieces = PiecesRef(pieces);
    }
}

}  // namespace

ItemControl::ItemControl(MatchDataPool& level) : ElementControl(level), context_(level.context()) {
    context_.watchTransmitCopies(*this);
}

ItemControl::~ItemControl() {
    context_.unwatchTransmitCopies(*this);
}

void ItemControl::update(float dTime) {
    // The qualified call uses this class's own test even if a derived class overrides
    // isUpdateIdle. Clearing the list on the idle path drops pointers to items from an earlier
    // pass.
    if (ItemControl::isUpdateIdle()) {
        movedItems_.clear();
    } else {
        handleItemsChangeAfterDrop(dTime);
    }
    sleepIfIdle(level.elementsRecorded());
}

bool ItemControl::isUpdateIdle() const {
    // With no holder filed since the last pass found none and no portal copy riding, the pass
    // would move and post nothing.
    return noHoldersKey_ == level.elementsRecorded() + 1 && level.transmitCopyList.empty();
}

void ItemControl::initData() {
    noHoldersKey_ = 0;
}

// ---- Flies and ice boxes on their pieces ----

void ItemControl::setItemsBeforeStart() {
    setItemAttachWithPieces();
}

void ItemControl::setItemAttachWithPieces() {
    for (const E kind : {E::Ele_Fly, E::Ele_IceBox}) {
        if (const auto* list = level.getElementList(kind)) {
            for (const BlockRef<BlockBase>& ref : *list) {
                if (auto* item = static_cast<ItemBase*>(ref.get())) {
                    // A holder on a cell without a piece is bound to null, and the per-frame pass
                    // then leaves it where it stands.
                    setAttachedPieces(*item, level.getPiecesWithPos(item->Column, item->Row));
                }
            }
        }
    }
}

void ItemControl::handleItemsChangeAfterDrop(float /*dTime*/) {
    movedItems_.clear();
    if (noHoldersKey_ != level.elementsRecorded() + 1) {
        bool filed = false;
        for (const E kind : {E::Ele_Fly, E::Ele_IceBox}) {
            if (const auto* list = level.getElementList(kind)) {
                // Any entry counts as filed, even one whose block is gone, so the key is set only
                // when both lists are missing or empty.
                filed = filed || !list->empty();
                for (const BlockRef<BlockBase>& ref : *list) {
                    if (auto* item = static_cast<ItemBase*>(ref.get())) {
                        updateItemAttachWithPieces(*item);
                        movedItems_.push_back(item);
                    }
                }
            }
        }
        if (!filed) {
            noHoldersKey_ = level.elementsRecorded() + 1;
        }
    }
    // Portal copies ride their copy pieces, which stand on no cell: they only follow the point.
    for (const BlockRef<BlockBase>& ref : level.transmitCopyList) {
        BlockBase* block = ref.get();
        // The copy list can hold other kinds of block, so the kind is checked before the cast to
        // ItemBase.
        if (block == nullptr || !isPieceHolder(*block)) {
            continue;
        }
        auto* item = static_cast<ItemBase*>(block);
        if (const Pieces* pieces = item->attachedPieces().get()) {
            item->Column = pieces->Column;
            item->Row = pieces->Row;
            item->CurrentPos = pieces->CurrentPos;
        }
        movedItems_.push_back(item);
    }
    if (movedItems_.empty()) {
        return;
    }
    MsgItemMove msg;
    // The message points at the member list, which the next pass clears and refills.
    msg.needMoveItemList = &movedItems_;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
}

void ItemControl::updateItemAttachWithPieces(ItemBase& item) {
    const Pieces* pieces = item.attachedPieces().get();
    // A piece that has left the board (deleted, or never placed) keeps its holder where it is.
    if (pieces == nullptr || level.getPiecesWithPos(pieces->Column, pieces->Row) != pieces) {
        return;
    }
    if (pieces->Column != item.Column || pieces->Row != item.Row) {
        const MatchItem* target = level.getItemsAtColumnRow(pieces->Column, pieces->Row);
        const ItemBase* held = target != nullptr ? target->getTopOrderItem() : nullptr;
        // The holder itself may already be the top item of the target cell; that does not block
        // the move. When another item blocks it, the early return also leaves CurrentPos
        // unchanged.
        if (held != nullptr && held != &item) {
            return;  // another cover holds that cell's top layer: moving in would push it off the board
        }
        // The old stack is looked up through the item's own column and row, so this has to come
        // before the item is added to the new cell.
        if (MatchItem* stack = level.getItemsAtColumnRow(item.Column, item.Row)) {
            stack->removeItem(&item);
        }
        level.addItemAtColumnRow(item, pieces->Column, pieces->Row);
    }
    // Copied even when the cell is unchanged, so the holder follows its piece while that piece is
    // still moving towards the cell.
    item.CurrentPos = pieces->CurrentPos;
}

// ---- Conveyor belts ----

ItemTransBoard* ItemControl::getTransBoardAt(std::int32_t column, std::int32_t row) const {
    const MatchItem* stack = level.getItemsAtColumnRow(column, row);
    ItemBase* board = stack != nullptr ? stack->getFixedTypeItem(E::Ele_TransBoard) : nullptr;
    return static_cast<ItemTransBoard*>(board);
}

ItemTransBoard* ItemControl::getTransBoardWithTarget(std::int32_t transColumn, std::int32_t transRow) const {
    if (const auto* list = level.getElementList(E::Ele_TransBoard)) {
        for (const BlockRef<BlockBase>& ref : *list) {
            auto* board = static_cast<ItemTransBoard*>(ref.get());
            if (board != nullptr && board->TransColumn == transColumn && board->TransRow == transRow) {
                return board;
            }
        }
    }
    return nullptr;
}

std::size_t ItemControl::transBoardCount() const {
    const auto* list = level.getElementList(E::Ele_TransBoard);
    return list != nullptr ? list->size() : 0;
}

bool ItemControl::checkTransBoard() {
    const auto* list = level.getElementList(E::Ele_TransBoard);
    if (list == nullptr || list->empty()) {
        return false;
    }
    // Each run marks at least its first board, so this ends after at most one run per board.
    for (;;) {
        // The search restarts after each run because one run marks a whole belt. With belts A, B
        // and C, D the first run marks A and B, and the next search finds C.
        ItemTransBoard* first = nullptr;
        for (const BlockRef<BlockBase>& ref : *list) {
            auto* board = static_cast<ItemTransBoard*>(ref.get());
            if (board != nullptr && !board->HadTransOver) {
                first = board;
                break;
            }
        }
        if (first == nullptr) {
            break;
        }
        transBoardRunWithFixedBoard(*first);
    }
    for (const BlockRef<BlockBase>& ref : *list) {
        if (auto* board = static_cast<ItemTransBoard*>(ref.get())) {
            // The marks last for one call only; left set, they would make the next call find no
            // board to run.
            board->HadTransOver = false;
        }
    }
    return true;
}

// Only puts things down: the caller has already lifted the piece and items from their old cell and
// emptied the target. A null piece leaves the target without one.
void ItemControl::moveBoardContents(Pieces* piece, std::vector<ItemBase*>& items, ItemTransBoard& to) {
    level.addPiecesAtColumnRow(piece, to.Column, to.Row);
    level.addItemsAtColumnRow(items, to.Column, to.Row);
}

// Walks backwards from the first board so that each target is empty before it is filled. In a
// closed belt A to B to C to A started at A, A's contents are set aside, C's move to A, B's move
// to C, and A's end on B. In an open chain A to B to C the start becomes C: B's move to C, A's to
// B, and C's go to A.
void ItemControl::transBoardRunWithFixedBoard(ItemTransBoard& firstTB) {
    const std::size_t boards = transBoardCount();
    // An open chain runs from its tail: follow the targets until a board targets no board.
    ItemTransBoard* first = &firstTB;
    // The bound matters when the start lies outside a loop: if A targets B while B and C target
    // each other, the walk never returns to A.
    for (std::size_t step = 0; step < boards; ++step) {
        ItemTransBoard* next = getTransBoardAt(first->TransColumn, first->TransRow);
        if (next == nullptr) {
            break;  // first is the tail
        }
        if (next == &firstTB) {
            first = &firstTB;  // a closed belt: start where asked
            break;
        }
        first = next;
    }
    // Marked before the backward walk, so that a closed belt stops on reaching this board again.
    first->HadTransOver = true;

    Pieces* firstPiece = level.getPiecesWithPos(first->Column, first->Row);
    // The first board's contents are held in firstPiece and firstItems_ until the end, since its
    // cell is the first to be filled.
    level.addPiecesAtColumnRow(nullptr, first->Column, first->Row);
    firstItems_.clear();
    if (MatchItem* stack = level.getItemsAtColumnRow(first->Column, first->Row)) {
        stack->removeAwayWithTransBoard(firstItems_);
    }

    MsgDispatch& dispatch = level.context().msgDispatch();
    ItemTransBoard* to = first;
    for (std::size_t step = 0; step < boards; ++step) {
        ItemTransBoard* from = getTransBoardWithTarget(to->Column, to->Row);
        // Stop at the head of an open chain, back at the first board, or on a board already
        // moved (two boards aiming at one cell).
        if (from == nullptr || from->HadTransOver) {
            break;
        }
        from->HadTransOver = true;
        Pieces* piece = level.getPiecesWithPos(from->Column, from->Row);
        level.addPiecesAtColumnRow(nullptr, from->Column, from->Row);
        // Reused for each board, so the list behind a posted message is replaced on the next step.
        carriedItems_.clear();
        if (MatchItem* stack = level.getItemsAtColumnRow(from->Column, from->Row)) {
            stack->removeAwayWithTransBoard(carriedItems_);
        }
        moveBoardContents(piece, carriedItems_, *to);
        MsgItemTransBoard msg;
        msg.fromTransBoard = from;
        msg.toTransBoard = to;
        msg.transPieces = piece;
        msg.transItemList = &carriedItems_;
        dispatch.postMsg(msg.MsgType, msg);
        to = from;
    }
    // The board lifted last is now empty and takes the first board's contents. If no other board
    // moved, that is the first board itself: its contents return to their own cell and the message
    // names it as both source and target.
    moveBoardContents(firstPiece, firstItems_, *to);
    MsgItemTransBoard msg;
    msg.fromTransBoard = first;
    msg.toTransBoard = to;
    msg.transPieces = firstPiece;
    msg.transItemList = &firstItems_;
    dispatch.postMsg(msg.MsgType, msg);
}

// ---- Flies ----

void ItemControl::sortFlies(std::vector<ItemFly*>& flies) const {
    // Flies at (column 2, row 5), (1, 5) and (0, 3) are handled as (1, 5), (2, 5), (0, 3).
    std::stable_sort(flies.begin(), flies.end(), [](const ItemFly* a, const ItemFly* b) {
        return a->Row != b->Row ? a->Row > b->Row : a->Column < b->Column;
    });
}

bool ItemControl::checkFlyEnableAtColumnRow(std::int32_t column, std::int32_t row) const {
    if (!level.isMatchZoneColumnRow(column, row, true) || !level.isMatchValidAtColumnRow(column, row)) {
        return false;
    }
    const Pieces* pieces = level.getPiecesWithPos(column, row);
    const MatchItem* stack = level.getItemsAtColumnRow(column, row);
    // The empty top layer is what keeps two flies off one cell: once a fly has landed there, the
    // cell fails this test for the flies after it.
    return pieces != nullptr && pieces->isNormalOrColorPieces() && stack != nullptr &&
           stack->getTopOrderItem() == nullptr;
}

bool ItemControl::randomGetFlyEnbaleToPos(const ItemFly& itemFly, CoordinateInt& pos) {
    candidates_.clear();
    for (const CoordinateInt& direction : MatchDefine::FourCoorDirectionList) {
        const std::int32_t c = itemFly.Column + direction.column;
        const std::int32_t r = itemFly.Row + direction.row;
        if (checkFlyEnableAtColumnRow(c, r)) {
            candidates_.emplace_back(c, r);
        }
    }
    if (candidates_.empty()) {
        pos = CoordinateInt(0, 0);
        return false;
    }
    const auto n = static_cast<std::int32_t>(candidates_.size());
    // Both ends of the range are used as indices, so three free cells ask for 0 to 2. A single
    // free cell still makes a draw.
    pos = candidates_[static_cast<std::size_t>(level.RandomInt(0, n - 1))];
    return true;
}

bool ItemControl::checkFlyJump() {
    auto* list = level.recordElementMap.tryGet(E::Ele_Fly);
    if (list == nullptr || list->empty()) {
        return false;
    }
    // The registry itself is kept in jump order.
    std::stable_sort(list->begin(), list->end(),
                     [](const BlockRef<BlockBase>& a, const BlockRef<BlockBase>& b) {
                         const BlockBase* x = a.get();
                         const BlockBase* y = b.get();
                         if (x == nullptr || y == nullptr) {
                             // Entries whose block is gone sort behind the live ones, and two such
                             // entries compare as equal, which keeps the ordering valid for the
                             // sort.
                             return x != nullptr && y == nullptr;
                         }
                         return x->Row != y->Row ? x->Row > y->Row : x->Column < y->Column;
                     });
    flies_.clear();
    for (const BlockRef<BlockBase>& ref : *list) {
        if (auto* fly = static_cast<ItemFly*>(ref.get())) {
            flies_.push_back(fly);
        }
    }
    jumped_.clear();
    for (ItemFly* fly : flies_) {
        // A fly marked to break down does not jump; checkFlyBreakDown clears the mark when it
        // splits the fly.
        if (!level.isMatchZoneColumnRow(fly->Column, fly->Row, true) ||
            !level.isMatchValidAtColumnRow(fly->Column, fly->Row) || fly->NeedBreakDown) {
            continue;
        }
        CoordinateInt to;
        // Tested at the fly's turn, so it sees the cells as the earlier jumps have left them.
        if (!randomGetFlyEnbaleToPos(*fly, to)) {
            continue;
        }
        if (MatchItem* stack = level.getItemsAtColumnRow(fly->Column, fly->Row)) {
            stack->removeItem(fly);
        }
        level.addItemAtColumnRow(*fly, to.column, to.row);
        // Without the new binding, the next per-frame pass would carry the fly back to the cell of
        // its old piece.
        fly->AttachPieces = PiecesRef(level.getPiecesWithPos(to.column, to.row));
        jumped_.push_back(fly);
    }
    if (jumped_.empty()) {
        return false;
    }
    MsgItemFlyJump msg;
    msg.flyJumpList = &jumped_;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    return true;
}

bool ItemControl::checkFlyBreakDown() {
    const auto* list = level.getElementList(E::Ele_Fly);
    if (list == nullptr) {
        return false;
    }
    // The marked flies are gathered first, so creating new flies below does not happen during a
    // walk over the registry list.
    flies_.clear();
    for (const BlockRef<BlockBase>& ref : *list) {
        auto* fly = static_cast<ItemFly*>(ref.get());
        if (fly != nullptr && fly->NeedBreakDown) {
            flies_.push_back(fly);
        }
    }
    if (flies_.empty()) {
        return false;
    }
    sortFlies(flies_);
    MsgDispatch& dispatch = level.context().msgDispatch();
    for (ItemFly* fly : flies_) {
        // Stays null when no neighbour is free; the fly still loses a level and the message is
        // posted without a new fly.
        ItemFly* newFly = nullptr;
        CoordinateInt to;
        if (randomGetFlyEnbaleToPos(*fly, to)) {
            newFly = static_cast<ItemFly*>(
                level.createElementAtColumnRow(to.column, to.row, E::Ele_Fly, 1, 0, 0, 0, 0));
        }
        fly->setItemLevel(fly->ItemLevel() - 1);
        fly->NeedBreakDown = false;
        MsgItemFlyBreakDown msg;
        msg.breakDownFly = fly;
        msg.newCreateFly = newFly;
        dispatch.postMsg(msg.MsgType, msg);
    }
    // True once any fly was marked, even if none of them found room for a new one.
    return true;
}

}  // namespace m3
