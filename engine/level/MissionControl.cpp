/*
 * Turns board events into mission progress, statistics and records for the frame. A credit follows
 * one path: the event is mapped to a mission kind, tryCompleteMissionProgress caps the units at
 * what the target still lacks, and only a non-zero result leads to a MissionUnit in
 * missionRecordList and a call to completeMissionDelayTime. Statistics are raised before that cap,
 * so they also grow when the kind has no target or has met it. Progress, targets, statistics and
 * records live in the shared MatchDataPool; the countdown that keeps handleComplete false is the
 * state kept here.
 */
#include "engine/level/MissionControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/ItemTypeEnum.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchChain.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/ObjectCache.h"
#include "engine/items/ItemBearBottomIce.h"
#include "engine/items/ItemColourStone.h"
#include "engine/level/MissionControlHost.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace m3 {

namespace {

// Below this the completion delay counts as over (float countdown noise).
constexpr float kDelayEpsilon = 0.001f;

// How an item hit is credited: the kind's mission, its statistic, whether every hit counts or
// only the one that clears it, and whether the units are the levels the hit removed.
struct ItemMissionRule {
    ItemTypeEnum itemType;
    bool onlyWhenCleared;
    MissionTypeEnum mission;
    StatisticTypeEnum statistic;
    // Affects the mission units only; the statistic rises by 1 per counted hit either way.
    bool unitsAreLevels;
};

using M = MissionTypeEnum;
using S = StatisticTypeEnum;
using I = ItemTypeEnum;

// An item type missing from this table earns neither progress nor a statistic. The lookup stops at
// the first match, so a type needs a single row. Chocolate and white chocolate share a mission and
// a statistic, but chocolate counts on every hit and white chocolate only on the hit that clears
// it. The cup holder sets both flags: a hit that leaves levels credits nothing, and the clearing
// hit credits the levels it removed itself.
constexpr ItemMissionRule kItemMissionRules[] = {
    {I::ItemType_IceCake, true, M::Mission_Ice, S::Statistic_Ice, false},
    {I::ItemType_Snow, true, M::Mission_Snow, S::Statistic_Snow, false},
    {I::ItemType_Chocolate, false, M::Mission_Chocolate, S::Statistic_Chocolate, false},
    {I::ItemType_WhiteChoc, true, M::Mission_Chocolate, S::Statistic_Chocolate, false},
    // The fly's mission depends on its level after the hit (worked out below).
    {I::ItemType_Fly, false, M::Mission_FirstLevelFly, S::Statistic_None, false},
    {I::ItemType_ColourStone, true, M::Mission_ColourStone, S::Statistic_ColorStone, false},
    {I::ItemType_BearBottomIce, false, M::Mission_BearBottomIce, S::Statistic_CollectBear, false},
    {I::ItemType_Marshmallow_Lump, true, M::Mission_Marshmallow, S::Statistic_Marshmallow, false},
    {I::ItemType_PoppingCandy, false, M::Mission_PoppingCandy, S::Statistic_None, true},
    {I::ItemType_BearInHoney, false, M::Mission_BearInHoney, S::Statistic_None, false},
    {I::ItemType_HardStone, true, M::Mission_HardStone, S::Statistic_None, false},
    {I::ItemType_Lamp, true, M::Mission_Lamp, S::Statistic_None, false},
    {I::ItemType_FruitDish, false, M::Mission_FruitDish, S::Statistic_None, true},
    {I::ItemType_Cat, false, M::Mission_Cat, S::Statistic_None, false},
    {I::ItemType_MailBox, false, M::Mission_Mail, S::Statistic_None, false},
    {I::ItemType_SafeBox, true, M::Mission_SafeBox, S::Statistic_SafeBox, false},
    {I::ItemType_Potion, false, M::Mission_Potion, S::Statistic_Potion, true},
    {I::ItemType_WoodBox, false, M::Mission_WoodBox, S::Statistic_WoodBox, false},
    {I::ItemType_CupHolder, true, M::Mission_Cup, S::Statistic_Cup, true},
    {I::ItemType_Bowling, false, M::Mission_Bowling, S::Statistic_Bowling, true},
    {I::ItemType_Butter, false, M::Mission_Butter, S::Statistic_Butter, true},
    {I::ItemType_CeramicTile, true, M::Mission_CeramicTile, S::Statistic_CeramicTile, false},
    {I::ItemType_DogFood, false, M::Mission_DogFood, S::Statistic_None, false},
    {I::ItemType_IceCrusher, true, M::Mission_IceCrusher, S::Statistic_IceCrusher, false},
};

const ItemMissionRule* findItemMissionRule(ItemTypeEnum itemType) {
    for (const ItemMissionRule& rule : kItemMissionRules) {
        if (rule.itemType == itemType) {
            return &rule;
        }
    }
    return nullptr;
}

// The statistic each swap-combination mission also counts; none for other kinds.
StatisticTypeEnum getStatisticTypeWithSwapMission(MissionTypeEnum kind) {
    switch (kind) {
        case M::Mission_SwapHorVer: return S::Statistic_LineWithLine;
        case M::Mission_SwapBombHorVer: return S::Statistic_WrapWithLine;
        case M::Mission_SwapBombBomb: return S::Statistic_WrapWithWrap;
        case M::Mission_SwapColorHorVer: return S::Statistic_ColorWithLine;
        case M::Mission_SwapColorBomb: return S::Statistic_ColorWithWrap;
        case M::Mission_SwapColorColor: return S::Statistic_ColorWithColor;
        case M::Mission_SwapFishHorVer: return S::Statistic_FishWithLine;
        case M::Mission_SwapFishBomb: return S::Statistic_FishWithWrap;
        case M::Mission_SwapFishFish: return S::Statistic_FishWithFish;
        case M::Mission_SwapColorFish: return S::Statistic_ColorWithFish;
        default: return S::Statistic_None;
    }
}

}  // namespace

// Both the board model and the host are borrowed, so they must outlive this control.
MissionControl::MissionControl(MatchDataPool& level_, MissionControlHost* host_)
    : level(level_), host(host_) {}

// ---- Control hooks ----

void MissionControl::readyBeforeInitChessBoard() {
    // Runs before any credit can build on the jam progress, because initMissionCompleteNum
    // overwrites the stored value instead of adding to it.
    if (level.ExistJamNum > 0) {
        initMissionCompleteNum(MissionTypeEnum::Mission_Jam, level.ExistJamNum);
    }
}

void MissionControl::update(float dTime) {
    // A rest at or below the epsilon is left as it is, since handleComplete already treats it as
    // over. With 0.5 left, a step of 0.3 leaves 0.2, and the next one is held at 0 instead of
    // going to -0.1.
    if (missionDelayTime > kDelayEpsilon) {
        missionDelayTime = std::max(0.0f, missionDelayTime - dTime);
    }
    // Comes after the countdown, so the idle check sees the delay as lowered in this update.
    sleepIfIdle(level.elementsRecorded());
}

// Uses the same threshold as handleComplete. Keep the two in step: a control that counts as idle
// while its delay still blocks completion could stop being updated, and the turn would stay open.
bool MissionControl::isUpdateIdle() const {
    return !(missionDelayTime > kDelayEpsilon);
}

bool MissionControl::handleComplete() {
    return missionDelayTime <= kDelayEpsilon;
}

// ---- Progress and delay ----

void MissionControl::initMissionCompleteNum(MissionTypeEnum kind, std::int32_t num) {
    // Stores num without capping it at the target, so progress may start above the target.
    // tryCompleteMissionProgress copes with that.
    if (kind != MissionTypeEnum::Mission_None && level.missionTargetList.contains(kind)) {
        level.missionProgressList[kind] = num;
    }
}

std::int32_t MissionControl::tryCompleteMissionProgress(MissionTypeEnum kind, std::int32_t completeNumber) {
    // Mission_None is what pieces and items without a mission map to: it is never credited,
    // even when a level file names it as a target. A count below 1 would lower the progress.
    const std::int32_t* target = level.missionTargetList.tryGet(kind);
    // This test comes before the progress entry is looked up with [], so a kind without a target
    // gets no entry in missionProgressList.
    if (kind == MissionTypeEnum::Mission_None || target == nullptr || completeNumber < 1) {
        return 0;
    }
    std::int32_t& progress = level.missionProgressList[kind];
    // The comparison is >= and not ==, because initMissionCompleteNum can leave progress above the
    // target. With 12 stored against a target of 10, the subtraction below would give -2 and lower
    // the progress.
    if (progress >= *target) {
        return 0;
    }
    // With a target of 20 and progress of 18, a request for 5 units credits 2 and leaves progress
    // at 20. Callers put this returned number in the record, not the number they asked for, so the
    // recorded units add up to the real progress.
    const std::int32_t credited = std::min(completeNumber, *target - progress);
    progress += credited;
    return credited;
}

void MissionControl::completeMissionDelayTime(MissionTypeEnum kind) {
    const MatchConfig& config = level.config();
    // A kind without an entry of its own in the configuration uses the default delay.
    const auto found = config.Cof_CompleteMissionDelayTimeInfo.find(static_cast<int>(kind));
    const float delay = found != config.Cof_CompleteMissionDelayTimeInfo.end()
                            ? found->second
                            : config.Cof_CompleteMissionDefault;
    // With 0.4 s left, a credit worth 0.3 s changes nothing and one worth 0.6 s raises the wait to
    // 0.6 s.
    missionDelayTime = std::max(missionDelayTime, delay);
    // The delay is only counted down in update, and update may have put the control to sleep.
    // Without waking it here the new delay would never run out.
    wake();
}

void MissionControl::increaseFixedTypeStatistic(StatisticTypeEnum type, std::int32_t number) {
    if (type == StatisticTypeEnum::Statistic_None) {
        return;
    }
    level.statisticList[type] += number;
}

// ---- Credits ----

void MissionControl::appendSingleUnitRecord(const MissionUnit& unit) {
    // The record comes from the object cache, and ownership moves to missionRecordList once the
    // unit is inside.
    std::unique_ptr<RecordMission> record = level.context().objectCache().recordMissionSpawn();
    record->increaseMissionUnit(unit);
    level.missionRecordList.push_back(std::move(record));
}

// Counts the statistic first, then tries the piece's own mission, then the mission for its special
// effect. The last step runs whether or not the second one credited anything, and the return value
// reports only the second: a line piece that advances just the line mission still returns false.
bool MissionControl::completeNormalPiecesCollectMission(Pieces& piece, RecordMission* record,
                                                        std::int32_t option_1) {
    const PiecesEffectType effect = piece.EffectType();
    if (effect == PiecesEffectType::PiecesEffect_Gift) {
        return false;
    }
    const bool isDice = effect == PiecesEffectType::PiecesEffect_Dice;

    // A dice is counted as a dice, never under its colour; the mission kind below follows the same
    // split.
    increaseFixedTypeStatistic(
        isDice ? StatisticTypeEnum::Statistic_Dice : getStatisticTypeWithPiecesType(piece.PiecesType), 1);

    const MissionTypeEnum kind =
        isDice ? MissionTypeEnum::Mission_Dice : getMissionTypeWithPiecesType(piece.PiecesType);
    const MatchItem* stack = level.getItemsAtColumnRow(piece.Column, piece.Row);
    // A piece on a cell with a double box is worth two mission units, while the statistic above
    // still rises by 1. If only one unit is missing, the cap reduces the credit to 1.
    const std::int32_t units = stack != nullptr && stack->isHaveFixedItem(MyElement::Ele_DoubleBox) ? 2 : 1;

    const std::int32_t credited = tryCompleteMissionProgress(kind, units);
    if (credited > 0) {
        MissionUnit unit(kind, piece.Column, piece.Row, credited);
        if (option_1 != 0) {
            unit.option_1 = option_1;
        }
        if (record != nullptr) {
            record->increaseMissionUnit(unit);
        } else {
            appendSingleUnitRecord(unit);
        }
        // A dice is credited without the flag, so code reading MatchCompleteMission sees it only
        // on pieces credited through their type.
        if (!isDice) {
            piece.MatchCompleteMission = true;
        }
        completeMissionDelayTime(kind);
    }

    // Passes no record on, so this unit gets one of its own even when the caller supplied a record
    // for the chain.
    completeEffectPiecesCollectMission(effect, piece.Column, piece.Row);
    return credited > 0;
}

// Gathers the chain in one record that stays owned here until the end. Special-effect units met on
// the way are appended to missionRecordList at once, so they stand before the chain's record and
// keep their own cells when its units are moved.
void MissionControl::completeNormalPiecesCollectMissionWithChain(MatchChain& chain) {
    ObjectCache& cache = level.context().objectCache();
    std::unique_ptr<RecordMission> record = cache.recordMissionSpawn();
    for (const PiecesRef& ref : chain.getPiecesList()) {
        Pieces* piece = ref.get();
        // A reference may resolve to no piece, and a piece flagged as resisting the match was not
        // collected. Neither counts for a mission or a statistic.
        if (piece == nullptr || piece->ChainMatchBeResist) {
            continue;
        }
        // A dice with levels left only changes colour; it is collected when its last level goes.
        if (piece->EffectType() == PiecesEffectType::PiecesEffect_Dice && piece->ItemLevel() > 0) {
            continue;
        }
        completeNormalPiecesCollectMission(*piece, record.get(), 0);
    }
    // Must follow the loop, since only units already in the record can be moved to the combine
    // cell.
    if (const Pieces* combine = chain.CombineEffectPieces.get()) {
        record->isPiecesCombine = true;
        record->unifyMissionPos(combine->Column, combine->Row);
    }
    // Empty when no piece advanced its own mission, for example when the targets are all met.
    // Returning it to the cache keeps units-free records out of missionRecordList.
    if (record->isEmpty()) {
        cache.recordMissionDeSpawn(std::move(record));
    } else {
        level.missionRecordList.push_back(std::move(record));
    }
}

void MissionControl::completeEffectPiecesCollectMission(PiecesEffectType effect, std::int32_t column,
                                                        std::int32_t row) {
    MissionTypeEnum kind = MissionTypeEnum::Mission_None;
    switch (effect) {
        case PiecesEffectType::PiecesEffect_Vertical:
        case PiecesEffectType::PiecesEffect_Horizontal: kind = MissionTypeEnum::Mission_EffectHorVer; break;
        case PiecesEffectType::PiecesEffect_Bomb: kind = MissionTypeEnum::Mission_EffectBomb; break;
        case PiecesEffectType::PiecesEffect_Color: kind = MissionTypeEnum::Mission_EffectColor; break;
        // Other effects have no mission here, so they leave before any progress is touched.
        default: return;
    }
    if (tryCompleteMissionProgress(kind, 1) > 0) {
        appendSingleUnitRecord(MissionUnit(kind, column, row, 1));
        completeMissionDelayTime(kind);
    }
}

void MissionControl::completeFixedTypeMission(MissionTypeEnum kind, std::int32_t column, std::int32_t row) {
    if (kind == MissionTypeEnum::Mission_None) {
        return;
    }
    // Only swap combinations map to a statistic. Any other kind, such as jam, yields
    // Statistic_None, which increaseFixedTypeStatistic ignores.
    increaseFixedTypeStatistic(getStatisticTypeWithSwapMission(kind), 1);
    if (tryCompleteMissionProgress(kind, 1) > 0) {
        appendSingleUnitRecord(MissionUnit(kind, column, row, 1));
        completeMissionDelayTime(kind);
    }
}

// Works in three stages: the rule decides whether the hit counts at all, the statistic and the
// capped progress follow, and only a real credit fills the unit's options and asks the host. The
// caller must already have lowered the item's level, because both the clearing test and the fly's
// mission depend on the level after the hit.
void MissionControl::completeItemMatchMission(ItemBase& item, std::int32_t column, std::int32_t row,
                                              std::int32_t decreaseLevel) {
    const ItemMissionRule* rule = findItemMissionRule(item.ItemType);
    if (rule == nullptr) {
        return;
    }
    const std::int32_t levelAfterHit = item.ItemLevel();
    if (rule->onlyWhenCleared && levelAfterHit > 0) {
        return;
    }
    increaseFixedTypeStatistic(rule->statistic, 1);

    MissionTypeEnum kind = rule->mission;
    // A fly left at level 2 credits the second-level mission; at any other remaining level it
    // credits the first-level mission from the table.
    if (item.ItemType == ItemTypeEnum::ItemType_Fly && levelAfterHit == 2) {
        kind = MissionTypeEnum::Mission_SecondLevelFly;
    }
    // For a potion that lost 3 levels this asks for 3 units, while a wood box hit asks for 1
    // however many levels it lost. A decreaseLevel below 1 on a level-counting item credits
    // nothing.
    const std::int32_t credited = tryCompleteMissionProgress(kind, rule->unitsAreLevels ? decreaseLevel : 1);
    if (credited < 1) {
        return;
    }

    MissionUnit unit(kind, column, row, credited);
    // The options carry details specific to the item type: the stone's piece type, or the bear
    // ice's remaining level and rotation. Where a cast does not match, that option keeps its
    // initial value.
    switch (item.ItemType) {
        case ItemTypeEnum::ItemType_ColourStone:
            if (const auto* stone = dynamic_cast<const ItemColourStone*>(&item)) {
                unit.option_1 = static_cast<std::int32_t>(stone->MatchPiecesType);
            }
            break;
        case ItemTypeEnum::ItemType_BearBottomIce:
            unit.option_1 = levelAfterHit;
            if (const auto* bear = dynamic_cast<const ItemBearBottomIce*>(&item)) {
                unit.option_2 = bear->Rotate ? 1 : 0;
            }
            break;
        // One more than the remaining level: a dish hit down to level 2 records 3.
        case ItemTypeEnum::ItemType_FruitDish: unit.option_1 = levelAfterHit + 1; break;
        // Asked after the progress was raised, so a host that compares progress with the target
        // sees this credit included. A hit on a mission already met returned earlier and does not
        // ask again.
        case ItemTypeEnum::ItemType_MailBox: askMailBoxControl(); break;
        case ItemTypeEnum::ItemType_DogFood: askDogFoodControl(); break;
        default: break;
    }
    appendSingleUnitRecord(unit);
    completeMissionDelayTime(kind);
}

void MissionControl::askMailBoxControl() {
    if (host != nullptr) {
        host->checkMailBoxClose();
    }
}

void MissionControl::askDogFoodControl() {
    if (host != nullptr) {
        host->checkDogFoodDispear();
    }
}

// ---- Collectables on the board ----

bool MissionControl::increaseCollectCurrentNum(MatchDataPool& level, PiecesType piecesType) {
    const MissionTypeEnum kind = MatchDataPool::getCollectMissionTypeOfPiecesType(piecesType);
    // Tested before the increment, because [] is used to reach the counter and the list should
    // hold targeted kinds only.
    if (kind == MissionTypeEnum::Mission_None || !level.missionTargetList.contains(kind)) {
        return false;
    }
    ++level.collectCurrentList[kind];
    return true;
}

bool MissionControl::decreaseCollectCurrentNum(MatchDataPool& level, PiecesType piecesType) {
    const MissionTypeEnum kind = MatchDataPool::getCollectMissionTypeOfPiecesType(piecesType);
    if (kind == MissionTypeEnum::Mission_None) {
        return false;
    }
    // Looks the entry up without creating it. Unlike the increase, no target is checked here: a
    // kind that was never counted simply has no entry or stands at 0.
    std::int32_t* current = level.collectCurrentList.tryGet(kind);
    if (current == nullptr || *current < 1) {
        return false;
    }
    --*current;
    return true;
}

// ---- Queries and mappings ----

bool MissionControl::checkPiecesTypeInMission(PiecesType type) const {
    const MissionTypeEnum kind = getMissionTypeWithPiecesType(type);
    const std::int32_t* target = level.missionTargetList.tryGet(kind);
    if (kind == MissionTypeEnum::Mission_None || target == nullptr) {
        return false;
    }
    // No entry means nothing has been credited yet, which reads as 0. With a target of 10,
    // progress 9 answers true and progress 10 answers false.
    const std::int32_t* progress = level.missionProgressList.tryGet(kind);
    return (progress != nullptr ? *progress : 0) < *target;
}

// Decides which piece types can earn mission progress. A type left out falls to Mission_None,
// which tryCompleteMissionProgress refuses, so a new collectable type needs a case here and, to be
// counted, one in getStatisticTypeWithPiecesType.
MissionTypeEnum MissionControl::getMissionTypeWithPiecesType(PiecesType type) {
    switch (type) {
        case PiecesType::PiecesType_A: return M::Mission_ColorA;
        case PiecesType::PiecesType_B: return M::Mission_ColorB;
        case PiecesType::PiecesType_C: return M::Mission_ColorC;
        case PiecesType::PiecesType_D: return M::Mission_ColorD;
        case PiecesType::PiecesType_E: return M::Mission_ColorE;
        case PiecesType::PiecesType_F: return M::Mission_ColorF;
        case PiecesType::PiecesType_CollectA: return M::Mission_CollectA;
        case PiecesType::PiecesType_CollectB: return M::Mission_CollectB;
        case PiecesType::PiecesType_Liquorice: return M::Mission_Liquorice;
        case PiecesType::PiecesType_Walnut: return M::Mission_Walnut;
        case PiecesType::PiecesType_Balloon: return M::Mission_Balloon;
        case PiecesType::PiecesType_Shell: return M::Mission_Pearl;
        case PiecesType::PiecesType_Coin: return M::Mission_Coin;
        case PiecesType::PiecesType_JadeRock: return M::Mission_JadeRock;
        default: return M::Mission_None;
    }
}

// Reverses getMissionTypeWithPiecesType for the six colours and the balloon only. Walnut, coin or
// collect missions give PiecesType_None, so a round trip through both functions does not hold for
// every type.
PiecesType MissionControl::getPiecesTypeWithMissionType(MissionTypeEnum kind) {
    switch (kind) {
        case M::Mission_ColorA: return PiecesType::PiecesType_A;
        case M::Mission_ColorB: return PiecesType::PiecesType_B;
        case M::Mission_ColorC: return PiecesType::PiecesType_C;
        case M::Mission_ColorD: return PiecesType::PiecesType_D;
        case M::Mission_ColorE: return PiecesType::PiecesType_E;
        case M::Mission_ColorF: return PiecesType::PiecesType_F;
        case M::Mission_Balloon: return PiecesType::PiecesType_Balloon;
        default: return PiecesType::PiecesType_None;
    }
}

// The coverage differs from the mission mapping: the two collect types have a mission but no
// statistic, and liquorice is counted under the general obstacle statistic.
StatisticTypeEnum MissionControl::getStatisticTypeWithPiecesType(PiecesType type) {
    switch (type) {
        case PiecesType::PiecesType_A: return S::Statistic_PiecesA;
        case PiecesType::PiecesType_B: return S::Statistic_PiecesB;
        case PiecesType::PiecesType_C: return S::Statistic_PiecesC;
        case PiecesType::PiecesType_D: return S::Statistic_PiecesD;
        case PiecesType::PiecesType_E: return S::Statistic_PiecesE;
        case PiecesType::PiecesType_F: return S::Statistic_PiecesF;
        case PiecesType::PiecesType_Liquorice: return S::Statistic_PiecesObstacle;
        case PiecesType::PiecesType_Walnut: return S::Statistic_Walnut;
        case PiecesType::PiecesType_Balloon: return S::Statistic_Balloon;
        case PiecesType::PiecesType_Shell: return S::Statistic_Shell;
        case PiecesType::PiecesType_Coin: return S::Statistic_Coin;
        case PiecesType::PiecesType_JadeRock: return S::Statistic_JadeRock;
        default: return S::Statistic_None;
    }
}

}  // namespace m3
