#pragma once

#include "engine/blocks/BlockRef.h"
#include "engine/blocks/MatchInfoDef.h"
#include "engine/core/BaseControl.h"
#include "engine/core/CoordinateInt.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace m3 {

class ItemBlackCandy;
class ItemCupHolder;
class ItemDrill;
class ItemJellyBomb;
class ItemJellyCake;
class ItemMagicBox;
class MatchChain;
class MatchDataPool;
class Pieces;

// The controls that make the board elements act: the five every director builds (ItemControl,
// ItemFenceControl, GiftPiecesControl, MagicBoxControl, RocketShellControl) and the eighteen
// element controls GameDirector::createControlWithElement creates. Each is constructed with the
// board model alone and holds it by reference (the board model outlives every control); each
// declares the hooks it takes part in.
//
// Their element behaviour is not in yet: until it is, the hooks keep the neutral answers (at rest,
// nothing started), the checks answer false and the operations change nothing. Every control in
// this file answers the same way, so a director can already run a level with all of them.
//
// The checks the director's element functions call at a settle point are virtual, so a stand-in
// control (GameDirector::replaceControl) can drive that sequence before or beside the real elements.

// ---- Always present ----

// ItemControl: keeps flies and ice boxes on their pieces, runs the conveyor belts and makes flies
// jump and break down.
class ItemControl : public BaseControl {
public:
    explicit ItemControl(MatchDataPool& level);

    void update(float dTime) override;
    bool handleComplete() override;

    // Once per level after the starting pieces: binds flies and ice boxes to their pieces and links
    // the conveyor boards.
    void setItemsBeforeStart();
    virtual bool checkTransBoard();    // moves the belts one board along; false without boards
    virtual bool checkFlyJump();       // flies jump to a free neighbour; true if any jumped
    virtual bool checkFlyBreakDown();  // flies marked to break down split; true if any did

protected:
    MatchDataPool& level;
};

// ItemFenceControl: advances the fences and takes the hits on them.
class ItemFenceControl : public BaseControl {
public:
    explicit ItemFenceControl(MatchDataPool& level);

    void deleteData() override;
    void update(float dTime) override;
    bool handleComplete() override;

    // Strikes the fence on one side of a cell (when fences may be hit and the cell is not under a
    // curtain); posts Msg_ItemMatch for a counted hit.
    void tryMatchItemFence(const MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row,
                           CoordinateInt direction);
    // The same for each side of the list, in list order.
    void tryMatchItemFence(const MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row,
                           std::span<const CoordinateInt> directions);

protected:
    MatchDataPool& level;
};

// GiftPiecesControl: opens the matched gift pieces into what the level's gift table draws.
class GiftPiecesControl : public BaseControl {
public:
    explicit GiftPiecesControl(MatchDataPool& level);

    void update(float dTime) override;
    bool handleComplete() override;

protected:
    MatchDataPool& level;
};

// MagicBoxControl: runs the magic boxes' strike and recovery timers.
class MagicBoxControl : public BaseControl {
public:
    explicit MagicBoxControl(MatchDataPool& level);

    void update(float dTime) override;
    bool handleComplete() override;

    void strikeMatch(ItemMagicBox& magicBox);  // chooses the box's targets and queues their hits

protected:
    MatchDataPool& level;
};

// RocketShellControl: runs the rocket shells' launch and re-arm timers.
class RocketShellControl : public BaseControl {
public:
    explicit RocketShellControl(MatchDataPool& level);

    void update(float dTime) override;
    bool handleComplete() override;

protected:
    MatchDataPool& level;
};

// ---- Element controls, in the order a level load creates them ----

// JellyBombControl: triggers emptied jelly bombs.
class JellyBombControl : public BaseControl {
public:
    explicit JellyBombControl(MatchDataPool& level);

    void update(float dTime) override;
    bool handleComplete() override;

    virtual bool checkJellyBombTrigger();              // true when a bomb was triggered
    void jellyBombBombOver(ItemJellyBomb& jellyBomb);  // its explosion has finished

protected:
    MatchDataPool& level;
};

// JellyCakeControl: triggers emptied jelly cakes.
class JellyCakeControl : public BaseControl {
public:
    explicit JellyCakeControl(MatchDataPool& level);

    void update(float dTime) override;
    bool handleComplete() override;

    virtual bool checkJellyCakeTrigger();              // true when a cake was triggered
    void jellyCakeBombOver(ItemJellyCake& jellyCake);  // its explosion has finished

protected:
    MatchDataPool& level;
};

// BearBottomIceControl: places the level's random bears and frees bears whose ice is gone.
class BearBottomIceControl : public BaseControl {
public:
    explicit BearBottomIceControl(MatchDataPool& level);

    void update(float dTime) override;
    bool handleComplete() override;
    void readyBeforeInitChessBoard() override;

    virtual bool checkBearBottomIceCollect();  // true when a bear was freed
    void randomCreateBear();                   // places the level's random bears

protected:
    MatchDataPool& level;
};

// ChocolateControl: spreads chocolate and grows white chocolate in turns left without damage.
class ChocolateControl : public BaseControl {
public:
    explicit ChocolateControl(MatchDataPool& level);

    void happenConsumeStep() override;
    void update(float dTime) override;
    bool handleComplete() override;
    bool afterHandleComplete() override;

protected:
    MatchDataPool& level;
};

// MushroomControl: matches all ripe mushrooms of the zone together.
class MushroomControl : public BaseControl {
public:
    explicit MushroomControl(MatchDataPool& level);

    void update(float dTime) override;
    bool handleComplete() override;
    bool afterHandleComplete() override;

protected:
    MatchDataPool& level;
};

// LampControl: raises lamps left alone.
class LampControl : public BaseControl {
public:
    explicit LampControl(MatchDataPool& level);

    void happenConsumeStep() override;
    void update(float dTime) override;
    bool handleComplete() override;
    bool afterHandleComplete() override;

protected:
    MatchDataPool& level;
};

// MarshmallowControl: spreads and grows marshmallow in turns left without damage.
class MarshmallowControl : public BaseControl {
public:
    explicit MarshmallowControl(MatchDataPool& level);

    void happenConsumeStep() override;
    void update(float dTime) override;
    bool handleComplete() override;
    bool afterHandleComplete() override;

protected:
    MatchDataPool& level;
};

// BlackCandyControl: starts emptied black candies together with the ones joined to them.
class BlackCandyControl : public BaseControl {
public:
    using TwinBlackCandy = std::pair<BlockRef<ItemBlackCandy>, BlockRef<ItemBlackCandy>>;

    explicit BlackCandyControl(MatchDataPool& level);

    void update(float dTime) override;
    bool handleComplete() override;

    // Every pair of orthogonally adjacent black candies, each pair once; a new list.
    std::vector<TwinBlackCandy> getTwinBlackCandyList() const;

protected:
    MatchDataPool& level;
};

// EggControl: hatches eggs due to brood.
class EggControl : public BaseControl {
public:
    explicit EggControl(MatchDataPool& level);

    void update(float dTime) override;
    bool handleComplete() override;

    virtual bool checkEggBrood();  // true when an egg hatched

protected:
    MatchDataPool& level;
};

// BearInHoneyControl: places random bears under honey, collects freed bears and clears the
// remaining honey once the level is won.
class BearInHoneyControl : public BaseControl {
public:
    explicit BearInHoneyControl(MatchDataPool& level);

    void update(float dTime) override;
    bool handleComplete() override;
    void readyBeforeInitChessBoard() override;

    bool strikeHoneyAutoMatch();  // true when honey was set off

protected:
    MatchDataPool& level;
};

// CatControl: brings hidden cats back out and collects cats with no nest left.
class CatControl : public BaseControl {
public:
    explicit CatControl(MatchDataPool& level);

    void update(float dTime) override;
    bool handleComplete() override;

protected:
    MatchDataPool& level;
};

// MailBoxControl: closes the mail boxes once their mission is met.
class MailBoxControl : public BaseControl {
public:
    explicit MailBoxControl(MatchDataPool& level);

    void update(float dTime) override;
    bool handleComplete() override;

    void checkMailBoxClose();

protected:
    MatchDataPool& level;
};

// DogFoodControl: clears the dog food once its mission is met.
class DogFoodControl : public BaseControl {
public:
    explicit DogFoodControl(MatchDataPool& level);

    bool handleComplete() override;

    void checkDogFoodDispear();

protected:
    MatchDataPool& level;
};

// ItemCurtainControl: counts matched pieces towards the curtains and opens them.
class ItemCurtainControl : public BaseControl {
public:
    explicit ItemCurtainControl(MatchDataPool& level);

    void deleteData() override;
    void update(float dTime) override;
    bool handleComplete() override;

    void completeCurtainDestroy(std::uint64_t curtainId);  // the view's end of an opening
    void completePiecesCollect(Pieces& pieces);
    void completePiecesCollectWithChain(const MatchChain& chain);

    std::int32_t delayFrame = 0;  // updates to wait after a curtain is gone before reporting complete

protected:
    MatchDataPool& level;
};

// CollectionCreatorControl: turns pieces into collectables for charged collection creators.
class CollectionCreatorControl : public BaseControl {
public:
    explicit CollectionCreatorControl(MatchDataPool& level);

    void update(float dTime) override;
    bool handleComplete() override;

protected:
    MatchDataPool& level;
};

// DrillControl: counts matched pieces towards the drills and runs their strikes.
class DrillControl : public BaseControl {
public:
    explicit DrillControl(MatchDataPool& level);

    void initData() override;
    void deleteData() override;
    void update(float dTime) override;
    bool handleComplete() override;

    void drillStartStrike(std::uint64_t drillId);  // the waiting drill with that id strikes now
    void drillStartStrike(ItemDrill& itemDrill);
    void completePiecesCollect(Pieces& pieces);
    void completePiecesCollectWithChain(const MatchChain& chain);
    void fixedPosHappenDrillStrike(const MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row);
    void handleDrillMatchDelay(float dTime);  // run by the match control's timed-effect pass

protected:
    MatchDataPool& level;
};

// CupHolderControl: breaks cup holder groups whose holders are all empty.
class CupHolderControl : public BaseControl {
public:
    // One group of the level, with its holders in registry order.
    struct CupHolderGroup {
        std::int32_t groupID = 0;
        std::vector<BlockRef<ItemCupHolder>> cupHolders;
    };

    explicit CupHolderControl(MatchDataPool& level);

    void update(float dTime) override;
    bool handleComplete() override;
    void readyBeforeInitChessBoard() override;

    const std::vector<CupHolderGroup>& getAllCupHolders() const { return itemCupHolderGroupList; }

    // The standing groups, in the order their first holder was registered.
    std::vector<CupHolderGroup> itemCupHolderGroupList;

protected:
    MatchDataPool& level;
};

// IceCrusherControl: crushes the ice crushers' tails down to their levels.
class IceCrusherControl : public BaseControl {
public:
    explicit IceCrusherControl(MatchDataPool& level);

    void update(float dTime) override;
    bool handleComplete() override;

protected:
    MatchDataPool& level;
};

}  // namespace m3
