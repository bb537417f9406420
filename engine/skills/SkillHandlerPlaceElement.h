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
class Pieces;

// SkillHandlerPlaceElement: the step-charged skills that put obstacle elements on the board.
// Snow, honey and ice brick first thicken the ones already there; raised and placed elements
// together are at most maxCreateCount per firing. Kinds that replace a piece delete it only
// after their message, so receivers still find it.
class SkillHandlerPlaceElement : public SkillHandlerBase {
public:
    bool skillHandle(float& needTime) override;

    std::int32_t maxCreateCount = 0;
    std::int32_t maxUpgradeLevel = 0;  // snow, honey and ice brick

protected:
    // Which cells may take the element: C1 a piece without cover or spawner, C2 also no
    // pieces-layer item, C3 a tiled cell with no item in the way, with or without a piece.
    enum class CellRule { PieceUncovered, PieceFree, TileFree };
    // What a cell's occupant makes of it: group 1, group 2, or left out.
    enum class Occupant { NoPiece, PlainPiece, SpecialPiece };
    struct Kind {
        MyElement element;
        CellRule rule;
        Occupant group1;
        Occupant group2;  // group1 again for none
        bool deletesPiece;
        bool raisesFirst;
    };

    SkillHandlerPlaceElement(SkillTypeEnum type, MatchDataPool& level, std::int32_t fixedHandleStep,
                             const Kind& kind);
    virtual void postMessage(bool success) = 0;
    virtual float successWait() const = 0;
    virtual void afterPlacing() {}

    void raiseExisting();
    void placeNew();
    bool cellFits(std::int32_t column, std::int32_t row) const;
    std::int32_t newLevel() const;

    Kind kind_;
    std::vector<ItemBase*> elementList_;  // raised first, then placed
    std::vector<Pieces*> deletePiecesList_;
    std::vector<CoordinateInt> group1_;
    std::vector<CoordinateInt> group2_;
    std::vector<ItemBase*> raiseCandidates_;
};

// 1: vines over plain pieces, then over special ones; the piece stays.
class SkillHandlerVine final : public SkillHandlerPlaceElement {
public:
    SkillHandlerVine(MatchDataPool& level, std::int32_t fixedHandleStep, std::int32_t maxCreateCount);

private:
    void postMessage(bool success) override;
    float successWait() const override;
    std::vector<ItemVine*> createdVineList;
};

// 4: chocolate in place of plain pieces, then special ones.
class SkillHandlerChocolate final : public SkillHandlerPlaceElement {
public:
    SkillHandlerChocolate(MatchDataPool& level, std::int32_t fixedHandleStep, std::int32_t maxCreateCount);

private:
    void postMessage(bool success) override;
    float successWait() const override;
    void afterPlacing() override;  // a level that counts every chocolate counts these too
    std::vector<ItemChocolate*> createdChocoalteList;
};

// 5: colour stones of the replaced plain piece's colour.
class SkillHandlerColourStone final : public SkillHandlerPlaceElement {
public:
    SkillHandlerColourStone(MatchDataPool& level, std::int32_t fixedHandleStep, std::int32_t maxCreateCount);

private:
    void postMessage(bool success) override;
    float successWait() const override;
    std::vector<ItemColourStone*> createdColourStoneList;
};

// 2: snow raised, then placed on empty cells or in place of plain pieces.
class SkillHandlerSnow final : public SkillHandlerPlaceElement {
public:
    SkillHandlerSnow(MatchDataPool& level, std::int32_t fixedHandleStep, std::int32_t maxCreateCount,
                     std::int32_t maxUpgradeLevel);

private:
    void postMessage(bool success) override;
    float successWait() const override;
    std::vector<ItemSnowCake*> upgradeSnowList;
};

// 8: honey raised, then placed on empty cells or over plain pieces (which stay).
class SkillHandlerHoney final : public SkillHandlerPlaceElement {
public:
    SkillHandlerHoney(MatchDataPool& level, std::int32_t fixedHandleStep, std::int32_t maxCreateCount,
                      std::int32_t maxUpgradeLevel);

private:
    void postMessage(bool success) override;
    float successWait() const override;
    std::vector<ItemHoney*> upgradeHoneyList;
};

// 3: ice bricks raised, then placed on empty cells or over plain pieces (which stay).
class SkillHandlerIceBrick final : public SkillHandlerPlaceElement {
public:
    SkillHandlerIceBrick(MatchDataPool& level, std::int32_t fixedHandleStep, std::int32_t maxCreateCount,
                         std::int32_t maxUpgradeLevel);

private:
    void postMessage(bool success) override;
    float successWait() const override;
    std::vector<ItemIceBrick*> upgradeIceBrickList;
};

}  // namespace m3
