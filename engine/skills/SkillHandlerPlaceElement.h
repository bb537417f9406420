#pragma once

#include "engine/blocks/MyElement.h"
#include "engine/core/CoordinateInt.h"
#include "engine/skills/SkillHandlerBase.h"

#include <cstdint>
#include <vector>

namespace m3 {

class ItemBase;
class ItemChocolate;
class ItemColourStone;
class ItemHoney;
class ItemIceBrick;
class ItemSnowCake;
class ItemVine;
class MatchDataPool;
class MsgSkillChocolateCreate;
class MsgSkillColourStoneCreate;
class MsgSkillHoneyUpgrade;
class MsgSkillIceBrickUpgrade;
class MsgSkillSnowUpgrade;
class MsgSkillVineHandle;
class Pieces;
class MatchConfig;

// SkillHandlerPlaceElement: the step-charged skills that put obstacle elements on the board.
// Snow, honey and ice brick first thicken the ones already there; raised and placed elements
// together are at most maxCreateCount per firing. Kinds that replace a piece delete it only
// after their message, so receivers still find it. The kinds differ only in a Kind entry and
// in the message they post (SkillHandlerPlacing).
class SkillHandlerPlaceElement : public SkillHandlerBase {
public:
    bool skillHandle(float& needTime) override;

    std::int32_t maxCreateCount = 0;
    std::int32_t maxUpgradeLevel = 0;  // snow, honey and ice brick

    // Which cells may take the element: C1 a piece without cover or spawner, C2 also no
    // pieces-layer item, C3 a tiled cell with no item in the way, with or without a piece.
    enum class CellRule { PieceUncovered, PieceFree, TileFree };
    // What a cell's occupant makes of it: group 1, group 2, or left out.
    enum class Occupant { NoPiece, PlainPiece, SpecialPiece };
    struct Kind {
        SkillTypeEnum type;
        MyElement element;
        CellRule rule;
        Occupant group1;
        Occupant group2;  // group1 again for none
        bool deletesPiece;
        bool raisesFirst;
        float MatchConfig::*successWait;  // the wait after a firing that placed or raised any
        bool countsAllChocolate;          // a level that counts every chocolate counts these too
    };

protected:
    SkillHandlerPlaceElement(MatchDataPool& level, std::int32_t fixedHandleStep, const Kind& kind);
    virtual void postMessage(bool success) = 0;

    void raiseExisting();
    void placeNew();
    void raiseChocolateTarget();
    bool cellFits(std::int32_t column, std::int32_t row) const;
    std::int32_t newLevel() const;

    Kind kind_;
    std::vector<ItemBase*> elementList_;  // raised first, then placed
    std::vector<Pieces*> deletePiecesList_;
    std::vector<CoordinateInt> group1_;
    std::vector<CoordinateInt> group2_;
    std::vector<ItemBase*> raiseCandidates_;
};

// One placing kind: Type names its row in the kinds' table (SkillHandlerPlaceElement.cpp); Msg
// is the message it posts, whose list points at the placed and raised elements as Item.
template <SkillTypeEnum Type, class Item, class Msg>
class SkillHandlerPlacing final : public SkillHandlerPlaceElement {
public:
    // maxUpgradeLevel counts only for the kinds that raise first.
    SkillHandlerPlacing(MatchDataPool& level, std::int32_t fixedHandleStep, std::int32_t maxCreateCount,
                        std::int32_t maxUpgradeLevel = 0);

private:
    void postMessage(bool success) override;
    std::vector<Item*> placed_;
};

// 1: vines over plain pieces, then over special ones; the piece stays.
using SkillHandlerVine =
    SkillHandlerPlacing<SkillTypeEnum::SkillType_Create_Vine, ItemVine, MsgSkillVineHandle>;
// 4: chocolate in place of plain pieces, then special ones.
using SkillHandlerChocolate =
    SkillHandlerPlacing<SkillTypeEnum::SkillType_Create_Chocolate, ItemChocolate, MsgSkillChocolateCreate>;
// 5: colour stones of the replaced plain piece's colour.
using SkillHandlerColourStone = SkillHandlerPlacing<SkillTypeEnum::SkillType_Create_ColourStone,
                                                    ItemColourStone, MsgSkillColourStoneCreate>;
// 2: snow raised, then placed on empty cells or in place of plain pieces.
using SkillHandlerSnow =
    SkillHandlerPlacing<SkillTypeEnum::SkillType_Upgrade_Snow, ItemSnowCake, MsgSkillSnowUpgrade>;
// 8: honey raised, then placed on empty cells or over plain pieces (which stay).
using SkillHandlerHoney =
    SkillHandlerPlacing<SkillTypeEnum::SkillType_Upgrade_Honey, ItemHoney, MsgSkillHoneyUpgrade>;
// 3: ice bricks raised, then placed on empty cells or over plain pieces (which stay).
using SkillHandlerIceBrick =
    SkillHandlerPlacing<SkillTypeEnum::SkillType_Upgrade_IceBrick, ItemIceBrick, MsgSkillIceBrickUpgrade>;

extern template class SkillHandlerPlacing<SkillTypeEnum::SkillType_Create_Vine, ItemVine, MsgSkillVineHandle>;
extern template class SkillHandlerPlacing<SkillTypeEnum::SkillType_Create_Chocolate, ItemChocolate,
                                          MsgSkillChocolateCreate>;
extern template class SkillHandlerPlacing<SkillTypeEnum::SkillType_Create_ColourStone, ItemColourStone,
                                          MsgSkillColourStoneCreate>;
extern template class SkillHandlerPlacing<SkillTypeEnum::SkillType_Upgrade_Snow, ItemSnowCake,
                                          MsgSkillSnowUpgrade>;
extern template class SkillHandlerPlacing<SkillTypeEnum::SkillType_Upgrade_Honey, ItemHoney,
                                          MsgSkillHoneyUpgrade>;
extern template class SkillHandlerPlacing<SkillTypeEnum::SkillType_Upgrade_IceBrick, ItemIceBrick,
                                          MsgSkillIceBrickUpgrade>;

}  // namespace m3
