#pragma once

#include "engine/blocks/BlockBase.h"
#include "engine/blocks/MyElement.h"
#include "engine/board/OrderedMap.h"
#include "engine/core/BaseControl.h"
#include "engine/core/CoordinateInt.h"
#include "engine/items/DropElementTypeEnum.h"

#include <cstdint>
#include <vector>

namespace m3 {

class DropControlHost;
class ItemBase;
class ItemPiecesCreate;
class MatchDataPool;
class Pieces;

// DropControlBase: the refill rules shared by the two drop models. Each time the model finds
// spawner cells that must create, it hands them to piecesCreateNew, which decides what each
// spawner makes: a scripted piece, a collectable, an obstacle piece (liquorice, walnut, coin) or
// a plain coloured piece that may carry a chameleon or booster effect and an ice box. It keeps
// how many special drops the level still wants; every spawner keeps its own gaps, maxima and
// counts (ItemPiecesCreate). Every random choice draws from the board stream, in a fixed order.
//
// The director builds exactly one drop model (DropControl when Cof_DropModel is 1, else
// DropControlV2) and runs it right after the fence control.
class DropControlBase : public BaseControl {
public:
    // The board model is borrowed and outlives the control; the host may be null.
    explicit DropControlBase(MatchDataPool& level, DropControlHost* host = nullptr);
    ~DropControlBase() override;

    void setDropControlHost(DropControlHost* host) { host_ = host; }  // null: no director services
    DropControlHost* dropControlHost() const { return host_; }

    // ==== [SECTION] BaseControl hooks ====

    // Lists the kinds this level drops: Collect (CollectMinNum > 0), ChameleonPieces
    // (ChameleonNum > 0), then every kind of the level's spawn rules in their order.
    void initData() override;

    // ==== [SECTION] Model slots (after the BaseControl hooks) ====

    // Starts a piece moving one cell along a direction (the directional model). Nothing here.
    virtual void piecesStartingMove(Pieces& pieces, CoordinateInt moveDirection);
    // Starts a piece falling (the gravity model). Nothing here.
    virtual void piecesIntoDropping(Pieces& pieces, DropType dropType, bool transDrop,
                                    bool checkFollowBefore);

    // ==== [SECTION] Remaining numbers ====

    void updateRemainDropNum();  // rebuilds remainDropCreateElementNum for existDropInfoElementList
    // minNumOnChessboard of the kind minus the elements of that code in the match zone, at least 0.
    std::int32_t calculateRemainDropNum(DropElementTypeEnum dropType, MyElement elementType) const;
    std::int32_t getRemainDropNum(DropElementTypeEnum dropType) const;  // 0 without an entry
    void decreaseRemainDropNum(DropElementTypeEnum dropType);           // only while above 0

    // ==== [SECTION] Spawner rules ====

    // May this spawner create the kind now, and at which level (written only on true)? A
    // spawner dedicated to exactly this kind skips the remaining number, permission, maximum
    // and gap; every spawner needs a positive level from the kind's level table.
    bool checkCreateElement(ItemPiecesCreate& itemDrop, DropElementTypeEnum dropType,
                            std::int32_t& createLevel);
    // A level from the kind's table (the spawner cell's own rule, else the default); false when
    // the kind has no rule or the level is 0 or less. Draws from the board stream.
    bool getCreateElementLevel(std::int32_t posEncode, DropElementTypeEnum dropType,
                               std::int32_t& createLevel);
    // The spawner's own rule for the kind sets a maximum and the spawner has created that many.
    bool isDropElementHadToMax(const ItemPiecesCreate& itemDrop, DropElementTypeEnum dropType) const;
    // The gap the spawner keeps for the kind; when none is kept, a new one is drawn from the
    // rule (minCreateGap..maxCreateGap), stored and returned. 0 for a kind without a rule.
    std::int32_t getCreateElementInterval(ItemPiecesCreate& itemDrop, DropElementTypeEnum dropType);

    // Creates one new piece at each listed spawner, in a random order, and empties the list.
    // Each piece starts one cell upstream of its spawner and is handed to the model.
    void piecesCreateNew(std::vector<ItemPiecesCreate*>& piecesCreateList);

    // A fly or ice box riding `original` on top of the stack at `cell` is shown twice through a
    // transmitter: its copy rides `copy`, where `copy` stands. Both null when nothing rides it.
    struct RidingCopy {
        ItemBase* rider = nullptr;
        ItemBase* copy = nullptr;
    };
    RidingCopy copyRidingItem(CoordinateInt cell, const Pieces& original, Pieces& copy);

    // ==== [SECTION] Fields ====

    MatchDataPool& _level;
    std::int32_t DropVersionCode = 1;  // 1 gravity model, 2 directional model
    float moveOverWaitTime = 0.0f;     // seconds of drop-over delay left; the refill waits for it
    OrderedMap<DropElementTypeEnum, std::int32_t> remainDropCreateElementNum;  // kind -> still wanted
    std::vector<DropElementTypeEnum> existDropInfoElementList;                 // the kinds this level drops
    std::vector<DropElementTypeEnum> recordCreatedDropElement;  // kinds counted for the piece being made

private:
    void createPiecesAtSpawner(ItemPiecesCreate& spawner);

    DropControlHost* host_ = nullptr;
};

}  // namespace m3
