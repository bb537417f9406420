#pragma once

#include "engine/core/CoordinateInt.h"
#include "engine/core/MatchTypeEnum.h"
#include "engine/core/MatchVec2.h"
#include "engine/core/MsgBase.h"
#include "engine/core/PiecesType.h"
#include "engine/core/SortedMap.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// EngineMessages: the payload record of every engine message kind, in kind order; EngineMessages.def
// names the record each kind is posted with.
//
// Lending rules (every record):
//   - A record is filled completely before it is posted and lent to the receivers for the
//     duration of the post. Element pointers (Pieces*, ItemBase*, Item...*) and list pointers
//     point at the engine's live objects and working lists; null means none. A receiver copies
//     what it keeps: right after the post the engine refills shared records and empties the
//     lists they point at.
//   - Lists marked "own" belong to the record (empty at construction); the others are borrowed
//     from the poster (const std::vector<...>*, null by default).
//   - Shared records (one instance in the level's ObjectCache, refilled for every post):
//     MsgPiecesNormalMatch (3), MsgPiecesDrop (4), MsgItemMatch (23), MsgMissionUpdate (30),
//     MsgMoveLineTipsInfo (79), MsgMatchPosHighLight (85), MsgStepConsume (87). Their posters
//     call Reset right after the post where the record overrides it.
//   - Kinds 1, 5, 40, 81 and 83 are posted as a plain MsgBase (5 and 40 with a uint64 object id
//     in commonData); 0, 36, 72, 88, 89 and 101 are never posted.

namespace m3 {

// [SECTION] Engine objects the messages point at (defined with the board, elements, rules).
class BlockBase;
class ItemBase;
class MatchChain;
class MatchSwap;
class MatchTile;
class Pieces;
class RecordMission;
struct FishFlyInfo;  // one fish flight
struct RecordScore;  // one score gain

class ItemBlackCandy;
class ItemCat;
class ItemCatNest;
class ItemChocolate;
class ItemCollectionCreator;
class ItemCollectionHole;
class ItemColourStone;
class ItemDogFood;
class ItemEgg;
class ItemFence;
class ItemFly;
class ItemHardStone;
class ItemHoney;
class ItemIceBrick;
class ItemIceCrusher;
class ItemJam;
class ItemJellyBomb;
class ItemJellyCake;
class ItemLamp;
class ItemMagicBox;
class ItemMagicStone;
class ItemMailBox;
class ItemMushroom;
class ItemRocketShell;
class ItemSnowCake;
class ItemTransBoard;
class ItemTransmit;
class ItemVine;

// Enumerations defined with the director, scoring and the custom-mark control; declared here
// with their underlying type so that records can hold them by value.
enum class GameState : std::int32_t;
enum class StatisticTypeEnum : std::int32_t;
enum class CustomMarkCollectTypeEnum : std::int32_t;

// [SECTION] Small records carried by messages.

// RecordColorMatch: one piece a colour bomb aims at, in the order the blast will reach it.
struct RecordColorMatch {
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::uint64_t piecesID = 0;   // object id of the piece
    bool existCoverItem = false;  // the cell had a top item when the bomb aimed
};

// SwapPiecesInfo: one exchange made by the collectable-swap level skill.
struct SwapPiecesInfo {
    std::uint64_t piecesAID = 0;  // object id of the collectable
    std::uint64_t piecesBID = 0;  // object id of the piece it is exchanged with
    CoordinateInt piecesAPos;     // the collectable's cell before the swap
    CoordinateInt piecesBPos;     // the other piece's cell before the swap
};

// [SECTION] Swaps, matches and special pieces (kinds 2-28).

// 2: a swap starts (swapBack false) or a swap that made no match moves back (swapBack true).
class MsgSwapPieces : public MsgBase {
public:
    MsgSwapPieces() : MsgBase(MsgDispatchType::Msg_SwapPieces) {}
    Pieces* piecesA = nullptr;
    Pieces* piecesB = nullptr;  // null for a move into an empty cell
    CoordinateInt posA;         // from-cell of this move
    CoordinateInt posB;         // to-cell of this move
    bool swapBack = false;
    bool swapWithEmptyTile = false;
    bool forceSwap = false;
    bool samePiecesType = false;
};

// 3 (shared): the line and square matches processed this frame.
class MsgPiecesNormalMatch : public MsgBase {
public:
    MsgPiecesNormalMatch() : MsgBase(MsgDispatchType::Msg_NormalMatchChain) {}
    void Reset() override { normalMatchList = nullptr; }
    const std::vector<MatchChain*>* normalMatchList = nullptr;
};

// 4 (shared): the pieces the drop model set moving this frame.
class MsgPiecesDrop : public MsgBase {
public:
    MsgPiecesDrop() : MsgBase(MsgDispatchType::Msg_PiecesDrop) {}
    void Reset() override { piecesDropList = nullptr; }
    const std::vector<Pieces*>* piecesDropList = nullptr;
};

// 6: one piece starts being removed.
class MsgPiecesMatch : public MsgBase {
public:
    MsgPiecesMatch() : MsgBase(MsgDispatchType::Msg_PiecesMatch) {}
    void Reset() override {
        matchedPieces = nullptr;
        matchType = MatchTypeEnum::MatchType_None;
        matchWay = MatchWayEnum::MatchWay_None;
    }
    Pieces* matchedPieces = nullptr;
    MatchTypeEnum matchType = MatchTypeEnum::MatchType_None;
    MatchWayEnum matchWay = MatchWayEnum::MatchWay_None;
};

// 7: fish take off; the cells already hit around the fish where it went off.
class MsgFishStartFly : public MsgBase {
public:
    MsgFishStartFly() : MsgBase(MsgDispatchType::Msg_FishStartFly) {}
    MsgFishStartFly(const std::vector<FishFlyInfo>* fishList_,
                    const std::vector<CoordinateInt>* fishRoundMatchPosList_)
        : MsgBase(MsgDispatchType::Msg_FishStartFly),
          fishList(fishList_),
          fishRoundMatchPosList(fishRoundMatchPosList_) {}
    const std::vector<FishFlyInfo>* fishList = nullptr;  // the poster's flights
    const std::vector<CoordinateInt>* fishRoundMatchPosList = nullptr;
};

// 8: a horizontal line effect starts at a cell.
class MsgHorizontalMatch : public MsgBase {
public:
    MsgHorizontalMatch() : MsgBase(MsgDispatchType::Msg_HorizontalMatch) {}
    std::int32_t centerColumn = 0;
    std::int32_t centerRow = 0;
    MatchWayEnum matchWay = MatchWayEnum::MatchWay_None;
    std::uint64_t left_id = 0;  // id of each arm
    std::uint64_t right_id = 0;
};

// 9: a vertical line effect starts at a cell.
class MsgVerticalMatch : public MsgBase {
public:
    MsgVerticalMatch() : MsgBase(MsgDispatchType::Msg_VerticalMatch) {}
    std::int32_t centerColumn = 0;
    std::int32_t centerRow = 0;
    MatchWayEnum matchWay = MatchWayEnum::MatchWay_None;
    std::uint64_t top_id = 0;
    std::uint64_t bottom_id = 0;
};

// 10: a bomb goes off.
class MsgBombMatch : public MsgBase {
public:
    MsgBombMatch() : MsgBase(MsgDispatchType::Msg_BombMatch) {}
    std::int32_t centerColumn = 0;
    std::int32_t centerRow = 0;
    std::vector<CoordinateInt> bombMatchList;  // own: the cells hit
};

// 11: a colour bomb goes off, with the pieces it will hit in order.
class MsgColorMatch : public MsgBase {
public:
    MsgColorMatch() : MsgBase(MsgDispatchType::Msg_ColorMatch) {}
    Pieces* colorPieces = nullptr;
    PiecesType targetPiecesType = PiecesType::PiecesType_None;
    std::vector<RecordColorMatch> willMatchRecordList;  // own
};

// 12: the colour bomb's beam reaches its next target.
class MsgColorMatchInProcess : public MsgBase {
public:
    MsgColorMatchInProcess() : MsgBase(MsgDispatchType::Msg_ColorMatchInProcess) {}
    Pieces* pieces = nullptr;
    bool beCovered = false;           // a cover takes the hit
    std::uint64_t colorPiecesID = 0;  // the colour bomb
    bool isTheLastOne = false;        // the last target
};

// 13: the colour bomb finished; ids of the pieces it hit.
class MsgColorMatchEnd : public MsgBase {
public:
    MsgColorMatchEnd() : MsgBase(MsgDispatchType::Msg_ColorMatchEnd) {}
    const std::vector<std::uint64_t>* targetPiecesIDList = nullptr;
};

// 14: two swapped line pieces go off as a cross.
class MsgLineWithLineMatch : public MsgBase {
public:
    MsgLineWithLineMatch() : MsgBase(MsgDispatchType::Msg_LineWithLineMatch) {}
    Pieces* piecesA = nullptr;
    Pieces* piecesB = nullptr;
    std::int32_t centerColumn = 0;
    std::int32_t centerRow = 0;
    std::uint64_t left_id = 0;
    std::uint64_t right_id = 0;
    std::uint64_t top_id = 0;
    std::uint64_t bottom_id = 0;
};

// 15: fish + line combination.
class MsgFishWithLineMatch : public MsgBase {
public:
    MsgFishWithLineMatch() : MsgBase(MsgDispatchType::Msg_FishWithLineMatch) {}
    Pieces* fishPieces = nullptr;
    Pieces* linePieces = nullptr;
    std::int32_t matchStep = 0;  // 1 at the swap, 2 when the fish lands
};

// 16: fish + fish combination.
class MsgFishWithFishMatch : public MsgBase {
public:
    MsgFishWithFishMatch() : MsgBase(MsgDispatchType::Msg_FishWithFishMatch) {}
    Pieces* fishPiecesA = nullptr;
    Pieces* fishPiecesB = nullptr;
    std::int32_t matchStep = 0;  // 1, then 2
};

// 17: fish + bomb combination.
class MsgFishWithBombMatch : public MsgBase {
public:
    MsgFishWithBombMatch() : MsgBase(MsgDispatchType::Msg_FishWithBombMatch) {}
    Pieces* fishPieces = nullptr;
    Pieces* bombPieces = nullptr;
    std::int32_t matchStep = 0;  // 1, then 2
};

// 18: bomb + line combination; ids of three arms in each direction.
class MsgBombWithLineMatch : public MsgBase {
public:
    MsgBombWithLineMatch() : MsgBase(MsgDispatchType::Msg_BombWithLineMatch) {}
    Pieces* bombPieces = nullptr;
    Pieces* linePieces = nullptr;
    Pieces* centerPieces = nullptr;
    std::int32_t centerColumn = 0;
    std::int32_t centerRow = 0;
    std::uint64_t left_1_id = 0;
    std::uint64_t left_2_id = 0;
    std::uint64_t left_3_id = 0;
    std::uint64_t right_1_id = 0;
    std::uint64_t right_2_id = 0;
    std::uint64_t right_3_id = 0;
    std::uint64_t top_1_id = 0;
    std::uint64_t top_2_id = 0;
    std::uint64_t top_3_id = 0;
    std::uint64_t bottom_1_id = 0;
    std::uint64_t bottom_2_id = 0;
    std::uint64_t bottom_3_id = 0;
};

// 19: two swapped bombs.
class MsgBombWithBombMatch : public MsgBase {
public:
    MsgBombWithBombMatch() : MsgBase(MsgDispatchType::Msg_BombWithBombMatch) {}
    Pieces* piecesA = nullptr;
    Pieces* piecesB = nullptr;
    std::int32_t centerColumn = 0;
    std::int32_t centerRow = 0;
    std::vector<CoordinateInt> bombMatchList;  // own
};

// 20: colour bomb + fish, line or bomb.
class MsgColorWithNormalEffectMatch : public MsgBase {
public:
    MsgColorWithNormalEffectMatch() : MsgBase(MsgDispatchType::Msg_ColorWithNormalEffectMatch) {}
    Pieces* colorPieces = nullptr;
    Pieces* effectPieces = nullptr;
    PiecesType targetPiecesType = PiecesType::PiecesType_None;
    std::vector<Pieces*> piecesRecordList;  // own: the pieces turned into the effect
};

// 21: that combination turns its next piece.
class MsgColorWithNormalEffectMatchInProcess : public MsgBase {
public:
    MsgColorWithNormalEffectMatchInProcess()
        : MsgBase(MsgDispatchType::Msg_ColorWithNormalEffectMatchInProcess) {}
    Pieces* pieces = nullptr;
    bool willAutoMatch = false;
    std::uint64_t colorPiecesID = 0;
    bool isTheLastOne = false;
};

// 22: two swapped colour bombs.
class MsgColorWithColorMatch : public MsgBase {
public:
    MsgColorWithColorMatch() : MsgBase(MsgDispatchType::Msg_ColorWithColorMatch) {}
    Pieces* piecesA = nullptr;
    Pieces* piecesB = nullptr;
};

// 23 (shared): an item took a hit.
class MsgItemMatch : public MsgBase {
public:
    MsgItemMatch() : MsgBase(MsgDispatchType::Msg_ItemMatch) {}
    void Reset() override {
        matchItem = nullptr;
        matchType = MatchTypeEnum::MatchType_None;
    }
    ItemBase* matchItem = nullptr;
    MatchTypeEnum matchType = MatchTypeEnum::MatchType_None;
};

// 24: a hit step of the bomb prop.
class MsgBombPropMatch : public MsgBase {
public:
    MsgBombPropMatch() : MsgBase(MsgDispatchType::Msg_BombPropMatch) {}
    const std::vector<CoordinateInt>* bombPropMatchPosList = nullptr;
};

// 25: a remaining step turns a piece into an effect at the end of a level.
class MsgStepToEffect : public MsgBase {
public:
    MsgStepToEffect() : MsgBase(MsgDispatchType::Msg_StepToEffect) {}
    Pieces* toPieces = nullptr;
};

// 26: chameleon pieces changed colour.
class MsgChameleonEffect : public MsgBase {
public:
    MsgChameleonEffect() : MsgBase(MsgDispatchType::Msg_ChameleonEffect) {}
    const std::vector<Pieces*>* chameleonList = nullptr;
};

// 27: the board was shuffled.
class MsgShuffle : public MsgBase {
public:
    MsgShuffle() : MsgBase(MsgDispatchType::Msg_Shuffle) {}
    const std::vector<Pieces*>* shuffleList = nullptr;
    bool useItem = false;  // by the shuffle booster
};

// 28: boosters turned pieces into effects.
class MsgRandomChangeToEffectPieces : public MsgBase {
public:
    MsgRandomChangeToEffectPieces() : MsgBase(MsgDispatchType::Msg_RandomChangeToEffectPieces) {}
    const std::vector<Pieces*>* effectPiecesList = nullptr;
};

// [SECTION] Score, missions and statistics (kinds 29-31).

// 29: the score changed this frame.
class MsgScoreUpdate : public MsgBase {
public:
    MsgScoreUpdate() : MsgBase(MsgDispatchType::Msg_ScoreUpdate) {}
    std::int32_t currentScore = 0;
    const std::vector<RecordScore>* recordList = nullptr;  // the frame's gains
};

// 30 (shared): mission progress changed this frame. Also posted in a new record with no list
// when a created element raises a mission target.
class MsgMissionUpdate : public MsgBase {
public:
    MsgMissionUpdate() : MsgBase(MsgDispatchType::Msg_MissionUpdate) {}
    void Reset() override { recordList = nullptr; }
    const std::vector<std::unique_ptr<RecordMission>>* recordList = nullptr;  // the frame's credits
};

// 31: the level statistics of this frame.
class MsgStatisticUpdate : public MsgBase {
public:
    MsgStatisticUpdate() : MsgBase(MsgDispatchType::Msg_StatisticUpdate) {}
    const SortedMap<StatisticTypeEnum, std::int32_t>* statisticList = nullptr;
};

// [SECTION] Board elements (kinds 32-50).

// 32: chocolate spread onto a piece.
class MsgChocolateSpread : public MsgBase {
public:
    MsgChocolateSpread() : MsgBase(MsgDispatchType::Msg_ChocolateSpread) {}
    ItemBase* sourceItem = nullptr;
    Pieces* beCoveredPieces = nullptr;
    ItemBase* newChocolate = nullptr;
};

// 33: a chocolate grew a level.
class MsgChocolateGrow : public MsgBase {
public:
    MsgChocolateGrow() : MsgBase(MsgDispatchType::Msg_ChocolateGrow) {}
    ItemBase* itemChocolate = nullptr;
};

// 34: marshmallow spread.
class MsgMarshmallowSpread : public MsgBase {
public:
    MsgMarshmallowSpread() : MsgBase(MsgDispatchType::Msg_MarshmallowSpread) {}
    ItemBase* sourceItem = nullptr;
    ItemBase* newMarshmallow = nullptr;
};

// 35: a marshmallow grew.
class MsgMarshmallowGrow : public MsgBase {
public:
    MsgMarshmallowGrow() : MsgBase(MsgDispatchType::Msg_MarshmallowGrow) {}
    ItemBase* marshmallow = nullptr;
};

// 37: items move after a drop.
class MsgItemMove : public MsgBase {
public:
    MsgItemMove() : MsgBase(MsgDispatchType::Msg_ItemMove) {}
    const std::vector<ItemBase*>* needMoveItemList = nullptr;
};

// 38: flies jump.
class MsgItemFlyJump : public MsgBase {
public:
    MsgItemFlyJump() : MsgBase(MsgDispatchType::Msg_ItemFlyJump) {}
    const std::vector<ItemFly*>* flyJumpList = nullptr;
};

// 39: a fly breaks down into a new one.
class MsgItemFlyBreakDown : public MsgBase {
public:
    MsgItemFlyBreakDown() : MsgBase(MsgDispatchType::Msg_ItemFlyBreakDown) {}
    ItemFly* breakDownFly = nullptr;
    ItemFly* newCreateFly = nullptr;
};

// 41: an egg was hit; its new level.
class MsgItemEggMatch : public MsgBase {
public:
    MsgItemEggMatch() : MsgBase(MsgDispatchType::Msg_ItemEggMatch) {}
    ItemEgg* itemEgg = nullptr;
    std::int32_t level = 0;
};

// 42: an egg hatches into these pieces.
class MsgItemEggBrood : public MsgBase {
public:
    MsgItemEggBrood() : MsgBase(MsgDispatchType::Msg_ItemEggBrood) {}
    ItemEgg* itemEgg = nullptr;
    const std::vector<Pieces*>* replaceList = nullptr;
};

// 43: a collection creator turns a piece into a collectable or makes a new one.
class MsgCollectionCreate : public MsgBase {
public:
    MsgCollectionCreate() : MsgBase(MsgDispatchType::Msg_ItemCollectionCreate) {}
    ItemCollectionCreator* itemCC = nullptr;
    Pieces* targetPieces = nullptr;
    bool isPiecesNewCreate = false;
};

// 44: a trans board carries a piece and its items to the next board.
class MsgItemTransBoard : public MsgBase {
public:
    MsgItemTransBoard() : MsgBase(MsgDispatchType::Msg_ItemTransBoard) {}
    ItemTransBoard* fromTransBoard = nullptr;
    ItemTransBoard* toTransBoard = nullptr;
    Pieces* transPieces = nullptr;
    const std::vector<ItemBase*>* transItemList = nullptr;
};

// 45: a matched gift piece created these elements.
class MsgGiftPiecesMatch : public MsgBase {
public:
    MsgGiftPiecesMatch() : MsgBase(MsgDispatchType::Msg_GiftPiecesMatch) {}
    const std::vector<BlockBase*>* newCreateList = nullptr;
};

// 46: a jelly cake starts to explode.
class MsgJellyCakeBombStart : public MsgBase {
public:
    MsgJellyCakeBombStart() : MsgBase(MsgDispatchType::Msg_JellyCakeBombStart) {}
    ItemJellyCake* realityJellyCake = nullptr;
    const std::vector<ItemJellyCake*>* otherJellyCakeList = nullptr;
};

// 47: a jelly bomb starts to explode.
class MsgJellyBombBombStart : public MsgBase {
public:
    MsgJellyBombBombStart() : MsgBase(MsgDispatchType::Msg_JellyBombBombStart) {}
    ItemJellyBomb* realityJellyBomb = nullptr;
    const std::vector<ItemJellyBomb*>* otherJellyBombList = nullptr;
};

// 48: a magic stone goes off.
class MsgMagicStoneBombStart : public MsgBase {
public:
    MsgMagicStoneBombStart() : MsgBase(MsgDispatchType::Msg_MagicStoneBombStart) {}
    ItemMagicStone* magicStone = nullptr;
    const std::vector<CoordinateInt>* willMatchList = nullptr;
};

// 49: a magic box strikes its targets: (cell, id of the piece aimed at or 0), in choosing order.
class MsgStrikeMatchMagicBox : public MsgBase {
public:
    MsgStrikeMatchMagicBox() : MsgBase(MsgDispatchType::Msg_MagicBoxStrikeMatch) {}
    ItemMagicBox* magicBox = nullptr;
    const std::vector<std::pair<CoordinateInt, std::uint64_t>>* targetPosList = nullptr;
};

// 50: new jam appeared.
class MsgCreateJam : public MsgBase {
public:
    MsgCreateJam() : MsgBase(MsgDispatchType::Msg_CreateJam) {}
    explicit MsgCreateJam(ItemJam* jam) : MsgBase(MsgDispatchType::Msg_CreateJam), newCreateJamList{jam} {}
    explicit MsgCreateJam(std::vector<ItemJam*> jamList)
        : MsgBase(MsgDispatchType::Msg_CreateJam), newCreateJamList(std::move(jamList)) {}
    void addCreatePos(ItemJam* jam) { newCreateJamList.push_back(jam); }
    std::vector<ItemJam*> newCreateJamList;  // own
};

// [SECTION] Level skills (kinds 51-71). success starts true; the skill sets whether it found
// anything to change.

// 51: vines created.
class MsgSkillVineHandle : public MsgBase {
public:
    MsgSkillVineHandle() : MsgBase(MsgDispatchType::Msg_SkillVineHandle) {}
    const std::vector<ItemVine*>* createdVineList = nullptr;
    bool success = true;
};

// 52: snow upgraded.
class MsgSkillSnowUpgrade : public MsgBase {
public:
    MsgSkillSnowUpgrade() : MsgBase(MsgDispatchType::Msg_SkillSnowUpgradeHandle) {}
    bool success = true;
    const std::vector<ItemSnowCake*>* upgradeSnowList = nullptr;
    const std::vector<Pieces*>* deletePiecesList = nullptr;
};

// 53: chocolate created.
class MsgSkillChocolateCreate : public MsgBase {
public:
    MsgSkillChocolateCreate() : MsgBase(MsgDispatchType::Msg_SkillChocolateCreateHandle) {}
    bool success = true;
    const std::vector<ItemChocolate*>* createdChocoalteList = nullptr;
    const std::vector<Pieces*>* deletePiecesList = nullptr;
};

// 54: colour stones created.
class MsgSkillColourStoneCreate : public MsgBase {
public:
    MsgSkillColourStoneCreate() : MsgBase(MsgDispatchType::Msg_SkillColourStoneCreatedHandle) {}
    bool success = true;
    const std::vector<ItemColourStone*>* createdColourStoneList = nullptr;
    const std::vector<Pieces*>* deletePiecesList = nullptr;
};

// 55: mushrooms upgraded.
class MsgSkillMushroomUpgrade : public MsgBase {
public:
    MsgSkillMushroomUpgrade() : MsgBase(MsgDispatchType::Msg_SkillMushroomUpgradeHandle) {}
    bool success = true;
    const std::vector<ItemMushroom*>* upgradeMushroomList = nullptr;
};

// 56: hard stones upgraded.
class MsgSkillHardStoneUpgrade : public MsgBase {
public:
    MsgSkillHardStoneUpgrade() : MsgBase(MsgDispatchType::Msg_SkillHardStoneUpgradeHandle) {}
    bool success = true;
    const std::vector<ItemHardStone*>* upgradeHardStoneList = nullptr;
};

// 57: collectables swapped.
class MsgSkillCollectionSwap : public MsgBase {
public:
    MsgSkillCollectionSwap() : MsgBase(MsgDispatchType::Msg_SkillCollectionSwap) {}
    bool success = true;
    const std::vector<SwapPiecesInfo>* swapPiecesInfoList = nullptr;
};

// 58: ice bricks upgraded.
class MsgSkillIceBrickUpgrade : public MsgBase {
public:
    MsgSkillIceBrickUpgrade() : MsgBase(MsgDispatchType::Msg_SkillIceBrickUpgradeHandle) {}
    bool success = true;
    const std::vector<ItemIceBrick*>* upgradeIceBrickList = nullptr;
};

// 59: honey upgraded.
class MsgSkillHoneyUpgrade : public MsgBase {
public:
    MsgSkillHoneyUpgrade() : MsgBase(MsgDispatchType::Msg_SkillHoneyUpgradeHandle) {}
    bool success = true;
    const std::vector<ItemHoney*>* upgradeHoneyList = nullptr;
};

// 60: pieces stolen.
class MsgSkillStealPieces : public MsgBase {
public:
    MsgSkillStealPieces() : MsgBase(MsgDispatchType::Msg_SkillStealPieces) {}
    bool success = true;
    const std::vector<Pieces*>* stealPiecesList = nullptr;
};

// 61: fences repaired.
class MsgSkillRepairFence : public MsgBase {
public:
    MsgSkillRepairFence() : MsgBase(MsgDispatchType::Msg_SkillRepairFence) {}
    bool success = true;
    const std::vector<ItemFence*>* repairedFenceList = nullptr;
};

// 62: eggs frozen.
class MsgSkillFreezeEgg : public MsgBase {
public:
    MsgSkillFreezeEgg() : MsgBase(MsgDispatchType::Msg_SkillFreezeEgg) {}
    bool success = true;
    const std::vector<ItemEgg*>* freezeEggList = nullptr;
};

// 63: frozen eggs thawed when the skill is undone.
class MsgRestoreFreezeEgg : public MsgBase {
public:
    MsgRestoreFreezeEgg() : MsgBase(MsgDispatchType::Msg_RestoreFreezeEgg) {}
    const std::vector<ItemEgg*>* restoreEggList = nullptr;
};

// 64: lamps upgraded.
class MsgSkillLampUpgrade : public MsgBase {
public:
    MsgSkillLampUpgrade() : MsgBase(MsgDispatchType::Msg_SkillLampUpgradeHandle) {}
    bool success = true;
    const std::vector<ItemLamp*>* upgradeLampList = nullptr;
};

// 65: jam wiped off around a point.
class MsgSkillJamWipeOff : public MsgBase {
public:
    MsgSkillJamWipeOff() : MsgBase(MsgDispatchType::Msg_SkillJamWipeOffHandle) {}
    bool success = true;
    const std::vector<ItemJam*>* jamWipeOffList = nullptr;
    MatchVec2 centerPos;  // world units
};

// 66: pieces turned into line effects.
class MsgSkillCreateHorVerEffect : public MsgBase {
public:
    MsgSkillCreateHorVerEffect() : MsgBase(MsgDispatchType::Msg_SkillCreateHorVerEffect) {}
    bool success = true;
    const std::vector<Pieces*>* changeToEffectPiecesList = nullptr;
};

// 67: pieces turned into bombs.
class MsgSkillCreateBombEffect : public MsgBase {
public:
    MsgSkillCreateBombEffect() : MsgBase(MsgDispatchType::Msg_SkillCreateBombEffect) {}
    bool success = true;
    const std::vector<Pieces*>* changeToEffectPiecesList = nullptr;
};

// 68: pieces turned into colour bombs.
class MsgSkillCreateColorEffect : public MsgBase {
public:
    MsgSkillCreateColorEffect() : MsgBase(MsgDispatchType::Msg_SkillCreateColorEffect) {}
    bool success = true;
    const std::vector<Pieces*>* changeToEffectPiecesList = nullptr;
};

// 69: pieces turned into bomb and line effects.
class MsgSkillCreateBombLineEffect : public MsgBase {
public:
    MsgSkillCreateBombLineEffect() : MsgBase(MsgDispatchType::Msg_SkillCreateBombLineEffect) {}
    bool success = true;
    const std::vector<Pieces*>* changeToEffectPiecesList = nullptr;
};

// 70: pieces turned into fish.
class MsgSkillCreateFishEffect : public MsgBase {
public:
    MsgSkillCreateFishEffect() : MsgBase(MsgDispatchType::Msg_SkillCreateFishEffect) {}
    bool success = true;
    const std::vector<Pieces*>* changeToEffectPiecesList = nullptr;
};

// 71: the level skill's charge changed.
class MsgUpdateSKillProgress : public MsgBase {
public:
    MsgUpdateSKillProgress() : MsgBase(MsgDispatchType::Msg_UpdateSkillProgress) {}
    float progress = 0.0f;
};

// [SECTION] Elements and hints (kinds 73-79).

// 73: a rocket shell launches.
class MsgStrikeLuanchRocketShell : public MsgBase {
public:
    MsgStrikeLuanchRocketShell() : MsgBase(MsgDispatchType::Msg_RocketShellLuanch) {}
    ItemRocketShell* rocketShell = nullptr;
};

// 74: black candies were hit.
class MsgBlackCandyMatch : public MsgBase {
public:
    MsgBlackCandyMatch() : MsgBase(MsgDispatchType::Msg_BlackCandyMatch) {}
    const std::vector<ItemBlackCandy*>* blackCandyMatchList = nullptr;
};

// 75: lamps upgraded by themselves.
class MsgLampAutoUpgrade : public MsgBase {
public:
    MsgLampAutoUpgrade() : MsgBase(MsgDispatchType::Msg_LampAutoUpgrade) {}
    const std::vector<ItemLamp*>* itemLampUpgradeList = nullptr;
};

// 76: mushrooms matched as a whole.
class MsgMushroomWholeMatch : public MsgBase {
public:
    MsgMushroomWholeMatch() : MsgBase(MsgDispatchType::Msg_MushroomWholeMatch) {}
    const std::vector<ItemMushroom*>* itemMushroomList = nullptr;
};

// 77: a balloon explodes at a point.
class MsgBalloonBombMatch : public MsgBase {
public:
    MsgBalloonBombMatch() : MsgBase(MsgDispatchType::Msg_BalloonBombMatch) {}
    float posX = 0.0f;  // world units
    float posY = 0.0f;
};

// 78: the swap hint to show and the chain it makes.
class MsgSwapTipsInfo : public MsgBase {
public:
    MsgSwapTipsInfo() : MsgBase(MsgDispatchType::Msg_SwapTipsInfo) {}
    MatchSwap* matchSwap = nullptr;
    MatchChain* matchChain = nullptr;
};

// 79 (shared): a move-line tip for a tile and its piece.
class MsgMoveLineTipsInfo : public MsgBase {
public:
    MsgMoveLineTipsInfo() : MsgBase(MsgDispatchType::Msg_MoveLineTipsInfo) {}
    MatchTile* matchTile = nullptr;
    Pieces* pieces = nullptr;
};

// [SECTION] Turn and level (kinds 80-91).

// 80: a turn ended; the number of chains it matched, for encouragement.
class MsgEncourageMatchCombo : public MsgBase {
public:
    MsgEncourageMatchCombo() : MsgBase(MsgDispatchType::Msg_EncourageMatchCombo) {}
    std::int32_t maxBonus = 0;
};

// 82: the turn state changed.
class MsgGameStateChange : public MsgBase {
public:
    MsgGameStateChange() : MsgBase(MsgDispatchType::Msg_GameStateChange) {}
    GameState lastState{};  // GameState_None
    GameState nowState{};
};

// 84: the level ended. Also posted by the developer test panel to end a level at once.
class MsgGameOver : public MsgBase {
public:
    MsgGameOver() : MsgBase(MsgDispatchType::Msg_GameOver) {}
    bool victory = false;
    std::int32_t getStar = 0;
    std::int32_t finalScore = 0;
    std::int32_t useStep = 0;
    std::int32_t remainStepCompleteMission = 0;  // steps left when the missions were completed
    std::int32_t notGetOneStarScore = 0;         // the score before it was raised to one star
};

// 85 (shared): a timed blast reached a cell.
class MsgMatchPosHighLight : public MsgBase {
public:
    MsgMatchPosHighLight() : MsgBase(MsgDispatchType::Msg_MatchPosHighLight) {}
    void setData(std::int32_t column_, std::int32_t row_, MatchTypeEnum matchType_) {
        column = column_;
        row = row_;
        matchType = matchType_;
    }
    std::int32_t column = -1;
    std::int32_t row = -1;
    MatchTypeEnum matchType = MatchTypeEnum::MatchType_None;
};

// 86: the player's swap was refused (posted after kind 1).
class MsgPiecesSwapBeObstruct : public MsgBase {
public:
    MsgPiecesSwapBeObstruct() : MsgBase(MsgDispatchType::Msg_PiecesSwapBeObstruct) {}
    Pieces* targetPieces = nullptr;  // the piece at the from-cell
    CoordinateInt moveDirection;     // to-cell minus from-cell
};

// 87 (shared): a move was used in a level limited by moves.
class MsgStepConsume : public MsgBase {
public:
    MsgStepConsume() : MsgBase(MsgDispatchType::Msg_StepConsume) {}
    std::int32_t consumeStep = 0;  // 1 in every post
    std::int32_t totalConsumeStep = 0;
    std::int32_t remainStep = 0;
};

// 90: an arm of a line effect stopped at a cell.
class MsgLineMatchBroken : public MsgBase {
public:
    MsgLineMatchBroken() : MsgBase(MsgDispatchType::Msg_LineMatchBroken) {}
    std::uint64_t matchId = 0;  // id of the arm
    std::int32_t column = 0;
    std::int32_t row = 0;
};

// 91: the view of an oversize board moves to its next section.
class MsgChessboardFocusChange : public MsgBase {
public:
    MsgChessboardFocusChange() : MsgBase(MsgDispatchType::Msg_ChessboardFocusChange) {}
    std::int32_t nextColumn = 0;
    std::int32_t nextRow = 0;
};

// [SECTION] More board elements (kinds 92-100).

// 92: a cat comes out of its nest.
class MsgCatAppear : public MsgBase {
public:
    MsgCatAppear() : MsgBase(MsgDispatchType::Msg_CatAppear) {}
    ItemCat* itemCat = nullptr;
    ItemCatNest* itemCatNest = nullptr;
};

// 93: mailboxes close.
class MsgMailBoxClose : public MsgBase {
public:
    MsgMailBoxClose() : MsgBase(MsgDispatchType::Msg_MailBoxClose) {}
    const std::vector<ItemMailBox*>* mailBoxList = nullptr;
};

// 94: dog food is removed.
class MsgDogFoodEliminate : public MsgBase {
public:
    MsgDogFoodEliminate() : MsgBase(MsgDispatchType::Msg_DogFoodEliminate) {}
    const std::vector<ItemDogFood*>* dogFoodList = nullptr;
};

// 95: a group of cup holders broke.
class MsgCupHolderBroken : public MsgBase {
public:
    MsgCupHolderBroken() : MsgBase(MsgDispatchType::Msg_CupHolderBroken) {}
    std::int32_t groupID = 0;
};

// 96: an ice crusher works.
class MsgIceCrusherWork : public MsgBase {
public:
    MsgIceCrusherWork() : MsgBase(MsgDispatchType::Msg_IceCrusherWork) {}
    ItemIceCrusher* itemIceCrusher = nullptr;
};

// 97: a piece enters a transmitter pair.
class MsgTransmitStart : public MsgBase {
public:
    MsgTransmitStart() : MsgBase(MsgDispatchType::Msg_TransmitStart) {}
    ItemTransmit* itemTransmitIn = nullptr;
    ItemTransmit* itemTransmitOut = nullptr;
};

// 98: a collection hole took a piece.
class MsgDropCollectOccur : public MsgBase {
public:
    MsgDropCollectOccur() : MsgBase(MsgDispatchType::Msg_DropCollectOccur) {}
    ItemCollectionHole* itemCollectionHole = nullptr;
};

// 99: rewards granted during the level took effect.
class MsgProfitItemTakeEffect : public MsgBase {
public:
    MsgProfitItemTakeEffect() : MsgBase(MsgDispatchType::Msg_ProfitItemTakeEffect) {}
    bool doubleFishEnable = false;
    std::int32_t addStepNum = 0;
};

// 100: marked pieces were collected. The custom-mark control keeps one and refills it.
class MsgCustomMarkCollect : public MsgBase {
public:
    MsgCustomMarkCollect() : MsgBase(MsgDispatchType::Msg_CustomMarkCollect) {}
    CustomMarkCollectTypeEnum collectType{};
    std::vector<Pieces*> collectMarkPiecesList;  // own
    bool isPiecesCombine = false;
    CoordinateInt piecesCombineTargetPos;
};

}  // namespace m3
