#pragma once

#include "engine/core/CoordinateInt.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace m3 {

class DrillMatchDelay;
class ItemBase;
class ItemJellyBomb;
class ItemJellyCake;
struct MatchInfoDef;
class MatchChain;
class Pieces;
class TaskControl;
enum class EffectSwapEnum : std::int32_t;
enum class MissionTypeEnum : std::int32_t;
enum class MatchWayEnum : std::int32_t;
enum class PiecesType : std::int32_t;
enum class StatisticTypeEnum : std::int32_t;
enum class CustomMarkCollectTypeEnum : std::int32_t;

// MatchControlHost: what the match control asks of the controls outside it (missions, score,
// the director's collect counts, custom marks) while it resolves a turn. The director
// implements it and hands it over with MatchControl::setHost; a match control without a host
// (tests, tools) credits and scores nothing. Every call defaults to doing nothing.
class MatchControlHost {
public:
    virtual ~MatchControlHost() = default;

    // MissionControl: the chain's pieces count for collect missions.
    virtual void completeNormalPiecesCollectMissionWithChain(MatchChain& /*chain*/) {}
    // MissionControl: a level statistic grows.
    virtual void increaseFixedTypeStatistic(StatisticTypeEnum /*type*/, std::int32_t /*number*/) {}
    // GameDirector: counts the collected pieces of the chain.
    virtual void completeMatchCollectPiecesWithChain(MatchChain& /*chain*/) {}
    // CustomMarkControl, when the level has custom marks.
    virtual void tryCollectMarkWithChainMatch(MatchChain& /*chain*/) {}
    // The level's ScoreControl: a matched chain; matchBonus is its number within the turn.
    virtual void normalMatchGetScore(std::int32_t /*matchBonus*/, MatchChain& /*chain*/,
                                     const std::vector<ItemBase*>& /*matchItems*/) {}

    // MissionControl: one target of a fixed kind is reached at the cell.
    virtual void completeFixedTypeMission(MissionTypeEnum /*missionType*/, std::int32_t /*column*/,
                                          std::int32_t /*row*/) {}
    // The level's ScoreControl: two swapped special pieces went off (piecesB may be null).
    virtual void swapEffectGetScore(EffectSwapEnum /*effectSwapType*/, const Pieces* /*piecesA*/,
                                    const Pieces* /*piecesB*/) {}

    // The level's ScoreControl: a piece set off by anything but a plain match; an item that lost
    // matchDecreaseLevel levels to a hit.
    virtual void singlePiecesMatchGetScore(const MatchInfoDef& /*matchInfo*/, const Pieces& /*pieces*/) {}
    virtual void itemMatchGetScore(const MatchInfoDef& /*matchInfo*/, const ItemBase& /*item*/,
                                   std::int32_t /*column*/, std::int32_t /*row*/,
                                   std::int32_t /*matchDecreaseLevel*/) {}
    // MissionControl: one piece set off by anything but a plain match, with the hit's way.
    virtual void completeNormalPiecesCollectMission(Pieces& /*pieces*/, MatchWayEnum /*matchWay*/) {}
    // MissionControl: an item that lost decreaseLevel levels to a hit.
    virtual void completeItemMatchMission(ItemBase& /*item*/, std::int32_t /*column*/, std::int32_t /*row*/,
                                          std::int32_t /*decreaseLevel*/) {}
    // GameDirector: one collected piece counts for skills, curtains and drills.
    virtual void completeMatchCollectPieces(Pieces& /*pieces*/) {}
    // MissionControl: the colour still has an unfinished collect mission (colour-bomb aim).
    virtual bool checkPiecesTypeInMission(PiecesType /*type*/) { return false; }
    // The level's fence control: a timed blast strikes the fence on each listed side of the cell,
    // in list order.
    virtual void tryMatchItemFence(const MatchInfoDef& /*matchInfo*/, std::int32_t /*column*/,
                                   std::int32_t /*row*/, std::span<const CoordinateInt> /*directions*/) {}
    // The level's drill control, when it has drills: its records advance after the match control's own.
    virtual void handleDrillMatchDelay(float /*dTime*/) {}
    // handleDrillMatchDelay, left out while the strikes the host names (drillStrikes_) are none:
    // the call would do nothing then, and most frames have none. True when the call was made:
    // left out, nothing was written.
    bool stepDrillStrikes(float dTime) {
        if (drillStrikesDue()) {
            handleDrillMatchDelay(dTime);
            return true;
        }
        return false;
    }
    // The call stepDrillStrikes would make: strikes are named and some run, or none are named.
    bool drillStrikesDue() const { return drillStrikes_ == nullptr || !drillStrikes_->empty(); }
    using DrillStrikes = std::vector<std::unique_ptr<DrillMatchDelay>>;
    // The jelly cake's / jelly bomb's control: the element's explosion has ended (null when the
    // element has gone meanwhile; the swap lock the trigger took is given back all the same).
    virtual void jellyCakeBombOver(ItemJellyCake* /*jellyCake*/) {}
    virtual void jellyBombBombOver(ItemJellyBomb* /*jellyBomb*/) {}
    // The director's task control (GameDirector::getTaskControl): a fish striking one cell of a
    // multi-cell element schedules the marks of the other cells on it.
    virtual TaskControl* getTaskControl() { return nullptr; }
    // CustomMarkControl, when the level has custom marks: the piece's mark, if any, is collected
    // for the reason given.
    virtual void tryCollectMarkWithFixedPieces(Pieces& /*pieces*/, CustomMarkCollectTypeEnum /*type*/) {}
    // GiftPiecesControl: a matched gift joined the board model's waiting list, to be opened in
    // this frame's pass.
    virtual void giftPiecesWaiting() {}

protected:
    MatchControlHost() = default;
    MatchControlHost(const MatchControlHost&) = default;
    MatchControlHost& operator=(const MatchControlHost&) = default;
    // The strikes handleDrillMatchDelay steps, kept current by a host that names them (the list
    // itself, or one that stays empty); null: the call is always made.
    const DrillStrikes* drillStrikes_ = nullptr;
};

}  // namespace m3
