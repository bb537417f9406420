// The flights of matched pieces to their targets and the line flights, of PiecesMatchControl.

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattleObjectType.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattleViewObserver.h"
#include "battle/effects/IElementCollectPiece.h"
#include "battle/effects/MatchEffectSteps.h"
#include "battle/effects/PiecesCollectMove.h"
#include "battle/views/BattlePieceBase.h"
#include "battle/views/BattlePiecesFlyItemBase.h"
#include "battle/views/PiecesMatchControl.h"

#include "ui/effects/ParticleEntity.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include "platform/anim/SelfAnimationCurve.h"
#include "platform/anim/Tweens.h"
#include "platform/base/BlockPool.h"
#include "platform/base/InlineCallback.h"
#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include "engine/blocks/Pieces.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"

#include <any>
#include <cstdio>
#include <optional>
#include <utility>

namespace m3 {
namespace {

using namespace match_effects;

// Base order of a flight that has not risen yet. manageSorting adds the flight's
// SortingOrderOffset to it, so the record at index 2 starts at -278.
constexpr std::int32_t kFlyLayer = -280;
// Seconds between a flight's start and its rise above the battle screen; callers add it to the
// flight's own delay.
constexpr float kSortSwitch = 0.144f;
constexpr std::int32_t kHitLightOrder = -211;

const char* flyTypeName(EBattleFlyType type) {
    switch (type) {
        case EBattleFlyType::MissionFly: return "MissionFly";
        case EBattleFlyType::CollectionFly: return "CollectionFly";
        case EBattleFlyType::CurtainFly: return "CurtainFly";
    }
    return "?";
}

// Fixed to three decimals, so 0.1f reads "0.100" in logs and traces. snprintf cuts a number too
// long for the buffer instead of writing past it.
std::string seconds3(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    return text;
}

// The observer is looked up on each call, so one set or cleared in mid-battle takes effect with
// the next trace.
void trace(std::string_view what, std::string_view fields) {
    if (BattleViewObserver* observer = BattleManager::Services().observer) observer->OnFlight(what, fields);
}

bool tracing() {
    return BattleManager::Services().observer != nullptr;  // else a trace's text is not built
}

// A group of one, moved in (a braced list would copy the flight and its completion).
PiecesMatchControl::FlightList oneFlight(BattlePiecesFlyData&& flight) {
    PiecesMatchControl::FlightList list;
    list.reserve(1);
    list.push_back(std::move(flight));
    return list;
}

// The node that carries the flights' timers, and the way gameScene reaches the platform. It is
// null when there is no battle or its root is gone, and callers must check.
plat::Node* flightStepOwner() {
    BattleManager* battle = BattleManager::getInstance();
    return battle != nullptr ? battle->ElementRootObject.get() : nullptr;
}

// Runs fn after the given seconds of unscaled time, so slowing or pausing the game clock does not
// hold a flight back. Without a battle root there is nothing to carry the timer and fn runs before
// this returns, so callers must have their state ready before the call.
void flightLater(float seconds, plat::InlineCallback fn) {
    plat::Node* owner = flightStepOwner();
    if (owner == nullptr) {
        if (fn) fn();
        return;
    }
    plat::Tweens::of(owner->platform()).delayedCall(*owner, seconds, std::move(fn), plat::TimeBase::Unscaled);
}

plat::Node* gameScene() {
    plat::Node* owner = flightStepOwner();
    if (owner == nullptr) return nullptr;
    return owner->platform().scenes().activeScene().findByName("GameScene");
}

// The two movers of the battle scene; the ordinary one is the mover that is not the curtain's.
PiecesCollectMove* mover(bool curtain) {
    plat::Node* scene = gameScene();
    if (scene == nullptr) return nullptr;
    for (PiecesCollectMove* m : scene->getComponents<PiecesCollectMove>()) {
        // getComponents hands back both movers under their base type, so the dynamic type is what
        // tells them apart. The first component of the wanted kind wins.
        const bool isCurtain = dynamic_cast<PiecesCollectMove_Curtain*>(m) != nullptr;
        if (isCurtain == curtain) return m;
    }
    return nullptr;
}

// Null when the scene or its curve component is missing; the caller then leaves the tween's own
// easing in place.
const plat::AnimationCurve* namedCurve(std::string_view name) {
    plat::Node* scene = gameScene();
    const auto* curves = scene != nullptr ? scene->getComponent<plat::SelfAnimationCurve>() : nullptr;
    return curves != nullptr ? curves->curve(name) : nullptr;
}

// Read when a flight rises rather than when it is launched, so the rise uses the screen's order of
// that moment; 0 without a battle.
std::int32_t uiSortingOrder() {
    BattleManager* battle = BattleManager::getInstance();
    return battle != nullptr ? battle->CurrentBattleUIData.SortingOrder : 0;
}

plat::Node* missionObj(MissionTypeEnum type) {
    BattleManager* battle = BattleManager::getInstance();
    return battle != nullptr ? battle->CurrentBattleUIData.GetMissionObj(type) : nullptr;
}

// The two messages carry different payloads. A coin sends the bare mission type and its count is
// dropped; the rest send a vector holding the mission type, then the count as std::int32_t.
// std::any_cast needs the exact type, so changing either one here breaks the receivers.
void sendMissionLanding(MissionTypeEnum m, bool coin, std::int32_t count) {
    if (coin) {
        MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_SINGLE_MISSION_ADD, std::any(m));
        return;
    }
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_SINGLE_MISSION_UPDATE,
                                   std::vector<std::any>{std::any(m), std::any(count)});
}

MissionTypeEnum missionOf(const SinglePiecesMatchData& record) {
    // A dice piece is recognised by its effect before its type is looked at. A record without a
    // piece is looked up by PiecesType alone, with no effect.
    const Pieces* p = record.Pieces.get();
    if (p != nullptr && p->EffectType() == PiecesEffectType::PiecesEffect_Dice)
        return MissionTypeEnum::Mission_Dice;
    return BattleHelper::GetPiecesMissionType(
        record.PiecesType, p != nullptr ? p->EffectType() : PiecesEffectType::PiecesEffect_None,
        ItemTypeEnum::ItemType_None);
}

// The flight's sorting while it waits and then above the battle screen.
void manageSorting(const BattlePiecesFlyData& flight, float after) {
    BattlePiecesFlyItemBase* item = flight.FlyItem.get();
    // A flight that did not ask for sorting keeps the order its sprite already has.
    if (!flight.SetSortingOrder || item == nullptr) return;
    // Two steps: the low layer now, then above the screen once the time is up. With offset 2 and a
    // screen order of 100 the sprite waits at -278 and then moves to 112. The offset is in both
    // sums, so sprites of one group keep their order among themselves.
    item->SetSortingOrder(flight.SortingOrderOffset + kFlyLayer, true);
    // The callback takes its own reference and offset because the flight record may have been
    // moved or dropped by then, and it checks the sprite again before touching it.
    const plat::Ref<BattlePiecesFlyItemBase> held = flight.FlyItem;
    const std::int32_t offset = flight.SortingOrderOffset;
    flightLater(after, [held, offset] {
        if (BattlePiecesFlyItemBase* live = held.get())
            live->SetSortingOrder(uiSortingOrder() + 10 + offset, false);
    });
}

}  // namespace

std::string BattlePiecesFlyData::ToString() const {
    // With logging off the text is not built and the result is empty, so use it for logs and not
    // for logic.
    if (!LogUtil::CanShowLog()) return {};
    const BattlePiecesFlyItemBase* item = FlyItem.get();
    return std::string("BattleFlyType = ") + flyTypeName(BattleFlyType) +
           ",TargetScale = " + seconds3(TargetScale) +
           ",FlyObj = " + (item != nullptr ? item->node().name() : std::string("null")) +
           ",SetSortingOrder = " + (SetSortingOrder ? "True" : "False");
}

// ---- Builders ----

bool PiecesMatchControl::sameLevel(std::uint64_t restarts) {
    // Landing callbacks store restarts_ at launch and compare it here. A flight launched at count
    // 3 that lands after the count became 4 belongs to the earlier run of the level and must not
    // count. Going through getInstance instead of a captured pointer also covers a control that no
    // longer exists.
    const PiecesMatchControl* self = getInstance();
    return self != nullptr && self->restarts_ == restarts;
}

// Turns each record into a flight towards its mission's node on the battle screen, or counts it at
// once if it does not fly. The flights are launched after the whole list is built, so the messages
// of records that do not fly go out before any flight starts.
void PiecesMatchControl::HandlePieceFlyToMission(const std::vector<SinglePiecesMatchData>& records,
                                                 bool together) {
    FlightList flights;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const SinglePiecesMatchData& record = records[i];
        const MissionTypeEnum m = missionOf(record);
        const bool coin = record.PiecesType == m3::PiecesType::PiecesType_Coin;
        if (!record.IsFly) {
            // Nothing will land for this record, so it is counted here. A coin uses the same
            // message as its landing would, while other pieces use the separate no-fly message.
            if (coin)
                MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_SINGLE_MISSION_ADD,
                                               std::any(m));
            else
                MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_SINGLE_MISSION_UPDATE_NO_FLY,
                                               std::any(m));
            continue;
        }
        plat::Node* target = missionObj(m);
        // A mission without a node on screen gets neither a flight nor a message.
        if (target == nullptr) continue;
        const Pieces* p = record.Pieces.get();
        BattlePiecesFlyData flight;
        BattlePiecesFlyItemBase* item =
            CreatePieceFlySprite(record.PiecesType, record.PiecesPos,
                                 p != nullptr ? p->EffectType() : PiecesEffectType::PiecesEffect_None);
        // If the pool gave no sprite the reference stays empty, but the flight is still queued:
        // HandlePieceFly lands it without a picture, so the mission still counts.
        if (item != nullptr) flight.FlyItem = plat::Ref<BattlePiecesFlyItemBase>(*item);
        flight.TargetPos = target->transform().position();
        flight.MissionType = m;
        flight.TargetScale = 0.8f;
        // The index in the records, not in the flights: if record 1 of three is skipped, the
        // offsets are 0 and 2. Later records lie above earlier ones.
        flight.SortingOrderOffset = static_cast<std::int32_t>(i);
        flight.Delay = record.Delay;
        flight.Pieces = record.Pieces;
        flight.PiecesType = record.PiecesType;
        flight.BattleFlyType = EBattleFlyType::MissionFly;
        // restarts_ is copied when the flight is built, so a later restart cannot change the value
        // that sameLevel compares.
        flight.OnComplete = [m, coin, restarts = restarts_] {
            if (sameLevel(restarts)) sendMissionLanding(m, coin, 1);
        };
        flights.push_back(std::move(flight));
    }
    launchFlights(std::move(flights), together);
}

// Works like the mission flights, but all records head for the one collection point, and the
// messages carry a constant 0 instead of a mission type.
void PiecesMatchControl::HandlePieceFlyToCollection(const std::vector<SinglePiecesMatchData>& records,
                                                    bool together) {
    BattleManager* battle = BattleManager::getInstance();
    FlightList flights;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const SinglePiecesMatchData& record = records[i];
        if (!record.IsFly) {
            MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_SINGLE_COLLECTION_UPDATE_NO_FLY,
                                           std::any(std::int32_t{0}));
            continue;
        }
        plat::Node* point =
            battle != nullptr ? battle->CurrentBattleUIData.SkillCollectionPosObj.get() : nullptr;
        if (point == nullptr) continue;
        BattlePiecesFlyData flight;
        // The sprite is chosen by type alone; unlike a mission flight, the piece's own effect is
        // not passed on.
        if (BattlePiecesFlyItemBase* item = CreatePieceFlySprite(record.PiecesType, record.PiecesPos,
                                                                 PiecesEffectType::PiecesEffect_None))
            flight.FlyItem = plat::Ref<BattlePiecesFlyItemBase>(*item);
        flight.TargetPos = point->transform().position();
        flight.TargetScale = 0.7f;
        flight.SortingOrderOffset = static_cast<std::int32_t>(i);
        flight.Delay = record.Delay;
        flight.Pieces = record.Pieces;
        flight.PiecesType = record.PiecesType;
        flight.BattleFlyType = EBattleFlyType::CollectionFly;
        flight.OnComplete = [restarts = restarts_] {
            if (!sameLevel(restarts)) return;
            MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_SINGLE_COLLECTION_UPDATE,
                                           std::any(std::int32_t{0}));
        };
        flights.push_back(std::move(flight));
    }
    launchFlights(std::move(flights), together);
}

void PiecesMatchControl::HandlePieceFlyToElement(const std::vector<SinglePiecesMatchData>& records,
                                                 bool together) {
    BattleManager* battle = BattleManager::getInstance();
    FlightList flights;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const SinglePiecesMatchData& record = records[i];
        // The record names its collecting element by id. If the element is missing or does not
        // implement IElementCollectPiece, the error is logged and just this record is dropped; the
        // others still fly.
        BattlePieceBase* view =
            battle != nullptr ? battle->GetElementObject(record.CompleteElementCollectID) : nullptr;
        if (view == nullptr) {
            LogUtil::LogError("HandlePieceFlyToElement error," +
                              std::to_string(record.CompleteElementCollectID) +
                              " do not exist in _elementObjectCache!");
            continue;
        }
        auto* collector = dynamic_cast<IElementCollectPiece*>(view);
        if (collector == nullptr) {
            LogUtil::LogError("HandlePieceFlyToElement error," +
                              std::to_string(record.CompleteElementCollectID) +
                              " must inherit IElementCollectPiece");
            continue;
        }
        BattlePiecesFlyData flight;
        if (BattlePiecesFlyItemBase* item = CreatePieceFlySprite(record.PiecesType, record.PiecesPos,
                                                                 PiecesEffectType::PiecesEffect_None))
            flight.FlyItem = plat::Ref<BattlePiecesFlyItemBase>(*item);
        // Asked for once, when the flight is built. The flight does not follow an element that
        // moves afterwards.
        flight.TargetPos = collector->GetPiecesFlyTargetPos();
        flight.TargetScale = 1.0f;
        flight.SortingOrderOffset = static_cast<std::int32_t>(i);
        flight.Delay = record.Delay;
        flight.Pieces = record.Pieces;
        flight.PiecesType = record.PiecesType;
        // This type is what makes HandlePieceFly pick the curtain's mover.
        flight.BattleFlyType = EBattleFlyType::CurtainFly;
        // The element may be gone before the piece lands, so the callback holds a reference and
        // casts again on landing. dynamic_cast of a null pointer gives null, and the landing then
        // does nothing.
        const plat::Ref<BattlePieceBase> element(*view);
        flight.OnComplete = [element, restarts = restarts_] {
            if (!sameLevel(restarts)) return;
            if (auto* live = dynamic_cast<IElementCollectPiece*>(element.get())) live->OnPiecesCollect();
        };
        flights.push_back(std::move(flight));
    }
    launchFlights(std::move(flights), together);
}

// Together means one group, with one target and one mover for all. Otherwise each flight becomes
// its own group and keeps its own target, and a delay on one does not affect how the others are
// started.
void PiecesMatchControl::launchFlights(FlightList flights, bool together) {
    if (flights.empty()) return;
    if (together) {
        ReadyPiecesFly(std::move(flights));
        return;
    }
    for (BattlePiecesFlyData& flight : flights) ReadyPiecesFly(oneFlight(std::move(flight)));
}

// Sends a sprite the caller already has to a mission target, as a single flight. onComplete runs
// after the landing has been counted; it is not called when the mission has no target here or the
// level was restarted meanwhile. With isDespawnOnFlyComplete false, the sprite remains the
// caller's to give back.
void PiecesMatchControl::HandlePieceFlyToMission(EBattleFlyType flyType, BattlePiecesFlyItemBase* flyItem,
                                                 MissionTypeEnum missionType, float targetScale, float delay,
                                                 std::function<void()> onComplete, bool setSortingOrder,
                                                 bool isDespawnOnFlyComplete, std::int32_t missionCount) {
    if (LogUtil::CanShowLog()) {
        LogUtil::Log("HandlePieceFlyToMission,flyType = " + std::string(flyTypeName(flyType)) +
                     ",delay = " + seconds3(delay) +
                     "，missionType = " + std::to_string(static_cast<std::int32_t>(missionType)) +
                     ",targetScale = " + seconds3(targetScale) + ",delay = " + seconds3(delay));
    }
    BattleManager* battle = BattleManager::getInstance();
    // The count check comes first because at() throws for a mission that is not in this level.
    plat::Node* target = battle != nullptr
                             ? battle->CurrentBattleUIData.MissionDic.count(missionType) != 0
                                   ? battle->CurrentBattleUIData.MissionDic.at(missionType).get()
                                   : nullptr
                             : nullptr;
    if (target == nullptr) {
        LogUtil::LogError("处理棋子飞向目标动画错误，" +
                          std::to_string(static_cast<std::int32_t>(missionType)) + "不是本局目标");
        // No flight: a sprite its landing would have given back goes back now.
        if (flyItem != nullptr && isDespawnOnFlyComplete) flyItem->Despawn(false);
        return;
    }
    BattlePiecesFlyData flight;
    flight.BattleFlyType = flyType;
    if (flyItem != nullptr) flight.FlyItem = plat::Ref<BattlePiecesFlyItemBase>(*flyItem);
    flight.Delay = delay;
    flight.TargetScale = targetScale;
    flight.MissionType = missionType;
    flight.SetSortingOrder = setSortingOrder;
    flight.IsDespawnOnFlyComplete = isDespawnOnFlyComplete;
    flight.MissionCount = missionCount;
    flight.TargetPos = target->transform().position();
    // The restarted level's target does not count an element's flight of the level before.
    flight.OnComplete = [missionType, missionCount, restarts = restarts_, done = std::move(onComplete)] {
        if (!sameLevel(restarts)) return;
        // One flight can stand for several pieces: a missionCount of 3 lands as a single message
        // carrying 3. The mission is updated before done runs, so done can rely on the message
        // having been sent.
        sendMissionLanding(missionType, false, missionCount);
        if (done) done();
    };
    ReadyPiecesFly(oneFlight(std::move(flight)));
}

BattlePiecesFlyItemBase* PiecesMatchControl::CreatePieceFlySprite(m3::PiecesType piecesType,
                                                                  plat::Vec3 position,
                                                                  PiecesEffectType effectType) {
    // Returns null when there is no pool manager or the pool gives nothing; the builders then
    // leave FlyItem empty. A coin has its own pooled object and loads no sprite, while other
    // pieces share one object type and must load theirs on each spawn, since a reused object may
    // still show another piece.
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    if (pools == nullptr) return nullptr;
    const bool coin = piecesType == m3::PiecesType::PiecesType_Coin;
    const BattleObjectType type =
        toBattleObjectType(coin ? EBattleComponentType::CoinFlySprite : EBattleComponentType::PieceFlySprite);
    auto* item = pools->SpawnComponent<BattlePiecesFlyItemBase>(type, true);
    if (item == nullptr) return nullptr;
    if (!coin)
        item->LoadSprite(
            BattleHelper::GetPiecesSpriteName(piecesType, effectType, ItemTypeEnum::ItemType_None, 0));
    item->node().transform().setPosition(position);
    return item;
}

// ---- Starting a group ----

void PiecesMatchControl::ReadyPiecesFly(FlightList flights) {
    if (flights.empty()) return;
    FlightList now;
    // Splits the group. A flight whose collection piece sits on a tile with a drop direction other
    // than straight down first slides and then flies alone; the rest leave now as one group. If
    // the middle one of three slides, the first and third fly together without waiting for it.
    for (BattlePiecesFlyData& flight : flights) {
        const Pieces* p = flight.Pieces.get();
        bool slides = false;
        if (p != nullptr && p->isCollectionTypePieces()) {
            const CoordinateInt drop = GameDirector::getInstance().getMoveDiretionAtTile(p->Column, p->Row);
            // (0, -1) is the ordinary drop direction; such a piece flies straight from its place.
            slides = !(drop.column == 0 && drop.row == -1);
        }
        if (slides)
            PlayCollectionPieceReadyFlyAnimation(std::move(flight));
        else
            now.push_back(std::move(flight));
    }
    if (!now.empty()) HandlePieceFly(std::move(now));
}

void PiecesMatchControl::PlayCollectionPieceReadyFlyAnimation(BattlePiecesFlyData flight) {
    if (LogUtil::CanShowLog())
        LogUtil::Log("PlayCollectionPieceReadyFlyAnimation,data = " + flight.ToString());
    // The sprite moves half a tile along the tile's drop direction before it flies: with a tile
    // width of 1.0 and the direction (1, 0) it slides 0.5 to the right. Vertical slides use the
    // tile height instead.
    const MatchConfig& config = EngineContext::current().config();
    const float h = config.Cof_TileHeight;
    const float w = config.Cof_TileWidth;
    plat::Vec3 slide;
    if (const Pieces* p = flight.Pieces.get()) {
        const CoordinateInt drop = GameDirector::getInstance().getMoveDiretionAtTile(p->Column, p->Row);
        if (drop.column == 0 && drop.row == -1)
            slide = {0.0f, -h / 2.0f, 0.0f};
        else if (drop.column == 0 && drop.row == 1)
            slide = {0.0f, h / 2.0f, 0.0f};
        else if (drop.column == -1 && drop.row == 0)
            slide = {-w / 2.0f, 0.0f, 0.0f};
        else if (drop.column == 1 && drop.row == 0)
            slide = {w / 2.0f, 0.0f, 0.0f};
    }
    // Must come before the flight is moved into the shared record below, because it reads the
    // flight's sprite and offset.
    manageSorting(flight, kSortSwitch);
    BattlePiecesFlyItemBase* item = flight.FlyItem.get();
    // Without a sprite there is nothing to slide, so the flight goes straight on and its landing
    // is still counted.
    if (item == nullptr) {
        HandlePieceFly(oneFlight(std::move(flight)));
        return;
    }
    plat::Node& node = item->node();
    plat::Tweens& tweens = plat::Tweens::of(node.platform());
    // The slide lasts ten frame times. The scene's named curve, if there is one, replaces the
    // default easing.
    plat::TweenHandle move = tweens.move(node, node.transform().position() + slide, 10.0f * FRAME_TIME);
    if (const plat::AnimationCurve* curve = namedCurve("StartCollectionPiecesCurve")) move.setEase(*curve);
    // The callback keeps the flight in a shared record and holds just a pointer to it. The record
    // is emptied when the slide ends, so it serves for one launch.
    auto kept = std::allocate_shared<BattlePiecesFlyData>(plat::PoolAllocator<BattlePiecesFlyData>(),
                                                          std::move(flight));
    // The callback uses a raw this, so it must first see that the control's alive_ token still
    // exists. The other delayed callbacks of this class follow the same rule.
    const std::weak_ptr<const void> alive = alive_;
    move.onComplete([this, alive, kept] {
        if (alive.expired()) return;
        HandlePieceFly(oneFlight(std::move(*kept)));
    });
}

void PiecesMatchControl::HandlePieceFly(FlightList flights) {
    if (flights.empty()) return;
    // The group's record from the block pool (the list's storage moves in with it).
    auto group = std::allocate_shared<FlightList>(plat::PoolAllocator<FlightList>(), std::move(flights));
    // One delayed flight is enough to send the whole group down the timed path below.
    bool anyDelay = false;
    for (BattlePiecesFlyData& flight : *group) {
        if (tracing()) {
            trace("fly", std::string(flyTypeName(flight.BattleFlyType)) +
                             " mission=" + std::to_string(static_cast<std::int32_t>(flight.MissionType)) +
                             " delay=" + seconds3(flight.Delay));
        }
        anyDelay = anyDelay || flight.Delay > 0.0f;
        if (BattlePiecesFlyItemBase* item = flight.FlyItem.get()) {
            // A delayed sprite stays hidden until its timer shows it; otherwise its flying
            // animation starts right away.
            if (flight.Delay > 0.0f)
                item->node().setActive(false);
            else
                item->PlayFlyAnimation(nullptr);
            // Flights without a piece type get no shade sprite.
            if (flight.PiecesType != m3::PiecesType::PiecesType_None) {
                const Pieces* p = flight.Pieces.get();
                item->LoadShadeSprite(BattleHelper::GetShadeName(
                    flight.PiecesType, p != nullptr ? p->EffectType() : PiecesEffectType::PiecesEffect_None,
                    ItemTypeEnum::ItemType_None, 0));
            }
        }
        // Timed from now, so the delay is added: a flight that waits 0.5 s rises at 0.644 s, which
        // is 0.144 s after it starts.
        manageSorting(flight, flight.Delay + kSortSwitch);
    }
    // The first flight speaks for the group: its type picks the mover and its TargetPos is used
    // for all. Flights put in one group must therefore share both.
    const BattlePiecesFlyData& first = group->front();
    PiecesCollectMove* move = mover(first.BattleFlyType == EBattleFlyType::CurtainFly);
    const plat::Vec3 target = first.TargetPos;
    const std::weak_ptr<const void> alive = alive_;
    // The mover calls this with the sprite that arrived. The callback shares ownership of the
    // group, so the records last until the last callback is released.
    auto land = [this, alive, group](BattlePiecesFlyItemBase& item) {
        if (alive.expired()) return;
        OnPiecesFlyComplete(group, item);
    };
    // A flight without a sprite or a mover has nothing to show: it lands when it would start, so
    // its target still counts.
    auto landAtOnce = [group, alive](std::size_t index) {
        if (alive.expired()) return;
        BattlePiecesFlyData& flight = (*group)[index];
        trace("land", "mission=" + std::to_string(static_cast<std::int32_t>(flight.MissionType)));
        if (BattlePiecesFlyItemBase* item = flight.FlyItem.get();
            item != nullptr && flight.IsDespawnOnFlyComplete)
            item->Despawn(false);
        // The completion is taken out of the record before it runs, and the sprite has already
        // gone back, so the completion must not expect to find it.
        if (auto done = std::move(flight.OnComplete)) done();
    };
    if (move == nullptr) LogUtil::LogError("HandlePieceFly: the battle scene has no piece mover");
    // Each flight gets its own timer, those without a delay included: delays of 0 and 0.3 give two
    // timers and two separate calls to the mover. Here each flight passes its own mission and
    // scale, but the target is still the group's.
    if (anyDelay) {
        const plat::Ref<PiecesCollectMove> moverRef =
            move != nullptr ? plat::Ref<PiecesCollectMove>(*move) : plat::Ref<PiecesCollectMove>();
        for (std::size_t i = 0; i < group->size(); ++i) {
            BattlePiecesFlyData& flight = (*group)[i];
            const plat::Ref<BattlePiecesFlyItemBase> held = flight.FlyItem;
            const MissionTypeEnum mission = flight.MissionType;
            const float scale = flight.TargetScale;
            flightLater(flight.Delay, [moverRef, held, mission, target, land, scale, landAtOnce, i] {
                BattlePiecesFlyItemBase* item = held.get();
                PiecesCollectMove* m = moverRef.get();
                // The sprite or the mover can disappear during the wait. The flight then lands on
                // the spot instead of being lost, so the target's count stays right.
                if (item == nullptr || m == nullptr) {
                    landAtOnce(i);
                    return;
                }
                // Undoes the hiding done when the group was prepared; the sprite must be visible
                // before the mover takes it over.
                item->node().setActive(true);
                item->PlayFlyAnimation(nullptr);
                m->HandleCollectAnimation(mission, item, target, land, scale);
            });
        }
        return;
    }
    // Without delays all sprites go to the mover in one call, with the first flight's mission and
    // scale. Flights that cannot be shown land inside this loop, before the others take off.
    std::vector<BattlePiecesFlyItemBase*> items;
    for (std::size_t i = 0; i < group->size(); ++i) {
        BattlePiecesFlyItemBase* item = (*group)[i].FlyItem.get();
        if (item == nullptr || move == nullptr)
            landAtOnce(i);
        else
            items.push_back(item);
    }
    // A non-empty list also proves that move is not null, because without a mover every flight
    // landed in the loop above.
    if (!items.empty())
        move->HandleCollectAnimation(first.MissionType, items, target, land, first.TargetScale);
}

void PiecesMatchControl::OnPiecesFlyComplete(const std::shared_ptr<FlightList>& flights,
                                             BattlePiecesFlyItemBase& flyItem) {
    // The sprite's address identifies its flight within the group. A sprite that belongs to none
    // of them changes nothing.
    for (BattlePiecesFlyData& flight : *flights) {
        if (flight.FlyItem.get() != &flyItem) continue;
        trace("land", "mission=" + std::to_string(static_cast<std::int32_t>(flight.MissionType)));
        // The sprite goes back to its pool before the completion runs; with the flag off it is
        // left to whoever supplied it.
        if (flight.IsDespawnOnFlyComplete) flyItem.Despawn(false);
        if (auto done = std::move(flight.OnComplete)) done();
        return;
    }
}

// ---- Line flights ----

void PiecesMatchControl::PlayVerticalOrHorizontalAni(std::uint64_t objectId, plat::Vec3 position,
                                                     ElineFlyDirection direction) {
    // The line effect appears LINE_BOMB_WAITFPS frame times after the call and is then filed under
    // objectId, where onLineMatchBroken looks for it. If the battle, the pools or the effect are
    // missing at that point, nothing is filed.
    const std::weak_ptr<const void> alive = alive_;
    flightLater(LINE_BOMB_WAITFPS * FRAME_TIME, [this, alive, objectId, position, direction] {
        if (alive.expired()) return;
        BattleManager* battle = BattleManager::getInstance();
        BattlePoolManager* pools = BattlePoolManager::getInstance();
        if (battle == nullptr || pools == nullptr) return;
        ParticleEntity* effect = battle->PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Line),
                                                      position, -1, nullptr, false, 5.0f, true);
        if (effect == nullptr) return;
        // The spawn order is stored beside the reference because pooled effects are reused: the
        // same object may later belong to another line, and the order is what shows it.
        AddLineFlyObject(objectId, LineFlyObject{plat::Ref<ParticleEntity>(*effect),
                                                 pools->SpawnOrder(*effect), direction});
        // Unrotated, the effect serves a line flying left; the other directions turn it around the
        // z axis.
        float angle = 0.0f;
        switch (direction) {
            case ElineFlyDirection::Top: angle = -90.0f; break;
            case ElineFlyDirection::Bottom: angle = 90.0f; break;
            case ElineFlyDirection::Left: angle = 0.0f; break;
            case ElineFlyDirection::Right: angle = 180.0f; break;
        }
        effect->node().transform().setLocalRotation(plat::Quat::fromEuler({0.0f, 0.0f, angle}));
    });
}

void PiecesMatchControl::AddLineFlyObject(std::uint64_t objectId, LineFlyObject flight) {
    // A line that flew off the board without breaking is never removed by id: entries whose
    // effect went back to its pool go now, so the table holds the lines in flight, not every
    // line of the level.
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    // If an entry was stored with Use 41 and its effect has since been spawned again as 57, the
    // entry is stale and goes. Without a pool manager no entry can be checked, so all of them go.
    std::erase_if(_lineFlyObjects, [pools](const auto& entry) {
        const ParticleEntity* effect = entry.second.FlyEffect.get();
        return pools == nullptr || effect == nullptr || pools->SpawnOrder(*effect) != entry.second.Use;
    });
    // A second line with the same id replaces the first entry.
    _lineFlyObjects[objectId] = std::move(flight);
}

const LineFlyObject* PiecesMatchControl::GetLineFlyObject(std::uint64_t objectId) const {
    // The result points into the table and is valid until that entry is removed; copy it if it is
    // needed longer.
    const auto found = _lineFlyObjects.find(objectId);
    return found == _lineFlyObjects.end() ? nullptr : &found->second;
}

void PiecesMatchControl::RemoveLineFlyObject(std::uint64_t objectId) {
    // Erasing an id that is not in the table does nothing, so callers need not check first.
    _lineFlyObjects.erase(objectId);
}

plat::Vec3 PiecesMatchControl::LineBrokenHitPos(std::int32_t column, std::int32_t row,
                                                const LineFlyObject* flight) {
    // The hit is shown where the line enters the cell, half a tile back from the centre against
    // its flight. With a centre at x = 3.0 and a width of 1.0, a line flying right hits at 2.5.
    // Without a known flight the direction is unknown and the centre is used.
    plat::Vec3 p = CellCentre(column, row);
    if (flight == nullptr) return p;
    // Half the tile width serves for both axes, vertical lines included.
    const float half = EngineContext::current().config().Cof_TileWidth / 2.0f;
    switch (flight->Dir) {
        case ElineFlyDirection::Top: p.y -= half; break;
        case ElineFlyDirection::Bottom: p.y += half; break;
        case ElineFlyDirection::Left: p.x += half; break;
        case ElineFlyDirection::Right: p.x -= half; break;
    }
    return p;
}

void PiecesMatchControl::onLineMatchBroken(const MsgLineMatchBroken& msg) {
    // Ends a line: its effect goes back to the pool, its entry leaves the table and a hit light
    // plays at the cell. A message whose id has no entry still plays the light, at the cell's
    // centre.
    const LineFlyObject* flight = GetLineFlyObject(msg.matchId);
    const bool had = flight != nullptr;
    // The direction is needed after the effect has gone back, so the hit position is worked out
    // from this copy and does not depend on the table entry.
    const std::optional<LineFlyObject> flightCopy =
        had ? std::optional<LineFlyObject>(*flight) : std::nullopt;
    if (had) {
        // Only the same spawn goes back: its timer or another effect may have it by now.
        BattlePoolManager* pools = BattlePoolManager::getInstance();
        ParticleEntity* effect = flight->FlyEffect.get();
        if (pools != nullptr && effect != nullptr && pools->SpawnOrder(*effect) == flight->Use)
            pools->DespawnComponent(effect, false);
    }
    const plat::Vec3 p = LineBrokenHitPos(msg.column, msg.row, had ? &*flightCopy : nullptr);
    // Erased even when the effect was not given back above, since the line is over either way. The
    // flight pointer must not be used after this.
    RemoveLineFlyObject(msg.matchId);
    PlaySpineAt(toBattleObjectType(EBattleSpineType::Spine_Chess_Hit_Light), p,
                BattleHelper::GetFormatSortingOrder(kHitLightOrder, true), "hit", false, true);
}

}  // namespace m3
