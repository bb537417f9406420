/*
 * Flies a spark from the step counter to a piece, converts the piece on arrival and gives the
 * spark back after a short linger. HandleMsg builds that sequence, convert does the work on the
 * board, and HeldSpark guards the pooled effect. Running sequences sit in _effectSeqs so that
 * OnGameOver and OnRelease can kill them; their last callback captures this, so none may outlive
 * the control.
 */
#include "battle/MsgStepToEffectControl.h"

#include "battle/BattleEventHooks.h"
#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattleObjectType.h"
#include "battle/BattlePoolManager.h"
#include "battle/views/BasicNormalPiece.h"
#include "battle/views/BattleEntityBase.h"
#include "battle/views/BattlePieceBase.h"

#include "ui/effects/ParticleEntity.h"

#include "core/app/AudioHandler.h"
#include "core/app/DispatcherName.h"
#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include "platform/scene/Node.h"

#include "engine/blocks/Pieces.h"
#include "engine/core/EngineMessages.h"

#include <string>
#include <utility>

namespace m3 {
namespace {

// A spark held by its pool spawn number: once it went back (and maybe out again) it is not ours.
struct HeldSpark {
    plat::Ref<ParticleEntity> effect;
    // Zero means no spawn number was taken; get() then returns null and the spark is not despawned
    // from here.
    std::uint64_t use = 0;

    // Compares the number taken at the start with the pool's present one: a spark held as use 40
    // but since handed out as use 41 yields null, so its new user keeps it.
    ParticleEntity* get() const {
        ParticleEntity* particle = effect.get();
        BattlePoolManager* pools = BattlePoolManager::getInstance();
        if (particle == nullptr || pools == nullptr || use == 0 || pools->SpawnOrder(*particle) != use)
            return nullptr;
        return particle;
    }
};

// Where the piece is shown now: its view, else its cell.
plat::Vec3 piecePosition(const Pieces& piece) {
    BattleManager* battle = BattleManager::getInstance();
    if (BattlePieceBase* view = battle != nullptr ? battle->GetElementObject(piece.ObjUUID()) : nullptr)
        return view->node().transform().position();
    return BattleHelper::GetPos(piece.Column.get(), piece.Row.get(), 0.0f);
}

// Runs when the flight ends, or at once if there is no node to run it on. The piece is resolved
// only now, and if it has gone meanwhile nothing happens.
void convert(const PiecesRef& pieceRef) {
    BattleManager* battle = BattleManager::getInstance();
    Pieces* piece = pieceRef.get();
    if (battle == nullptr || piece == nullptr) return;
    // Read before UpdatePiece, which replaces the view this position comes from.
    const plat::Vec3 at = piecePosition(*piece);
    battle->PlayParticle(at, toBattleObjectType(EBattleParticleType::Effect_Piece_Merge), {}, true, 0.0f,
                         true);
    battle->UpdatePiece(battle->GetElementObject(piece->ObjUUID()), piece);
    BasicNormalPiece::SingleLightVibrate();
    // Collected items start from the piece's cell, whereas the merge effect plays where its view
    // was shown.
    const plat::Vec3 cell = BattleHelper::GetPos(piece->Column.get(), piece->Row.get(), 0.0f);
    // At most one of the three runs, and the hooks' check wins over CollectItemType. The red chess
    // case passes a fixed type and 5; the fish case passes the piece's own type and effect and 1.
    const BattleEventHooks* hooks = BattleManager::Services().hooks;
    if (hooks != nullptr && hooks->AnHourPKIsCanUpdateScore()) {
        battle->CheckAnHourPKActivityItemAnimation(cell);
    } else if (battle->CollectItemType == BattleManager::kCollectRedChess) {
        battle->CheckCollectActivityItemAnimation(PiecesType::PiecesType_A,
                                                  PiecesEffectType::PiecesEffect_None, cell, 5, true);
    } else if (battle->CollectItemType == BattleManager::kCollectFish) {
        battle->CheckCollectActivityItemAnimation(piece->PiecesType.get(), piece->EffectType(), cell, 1,
                                                  true);
    }
}

}  // namespace

void MsgStepToEffectControl::HandleMsg(const MsgBase& msgData) {
    const auto* step = dynamic_cast<const MsgStepToEffect*>(&msgData);
    BattleManager* battle = BattleManager::getInstance();
    // Skipping the end animation also leaves out the sound and the step message below, not just
    // the flight.
    if (step == nullptr || battle == nullptr || battle->IsSkipBattleEndAnimation) return;
    Pieces* piece = step->toPieces;
    if (piece != nullptr) {
        if (battle->GetElementObject(piece->ObjUUID()) == nullptr)
            LogUtil::LogWarning("MsgStepToEffectControl: piece " + std::to_string(piece->ObjUUID()) +
                                " has no view; its cell is used");
        // Fixed at launch: the spark does not follow a piece that moves during the flight.
        const plat::Vec3 target = piecePosition(*piece);
        plat::Node* counter = battle->CurrentBattleUIData.StepObj.get();
        // Without a counter the spark starts on its target, so it stays put for kFlyTime and the
        // timing of the conversion is unchanged.
        const plat::Vec3 from = counter != nullptr ? counter->transform().position() : target;
        ParticleEntity* spark = battle->PlayParticle(
            toBattleObjectType(EBattleParticleType::Effect_Step_To_Board), from, -1, {}, false, 0.0f, false);
        HeldSpark held;
        if (spark != nullptr) {
            held.effect = plat::Ref<ParticleEntity>(*spark);
            if (BattlePoolManager* pools = BattlePoolManager::getInstance())
                held.use = pools->SpawnOrder(*spark);
        }
        // The sequence lives on the board's root: the piece's view is replaced half-way.
        plat::Node* owner = battle->ElementRootObject.get();
        // Second choice for a node to run on. Only when there is neither a root nor a spark is the
        // piece converted without delay.
        if (owner == nullptr && spark != nullptr) owner = &spark->node();
        // Held by reference, not by the raw pointer, since the callback runs kFlyTime later.
        const PiecesRef pieceRef(piece);
        if (owner == nullptr) {
            convert(pieceRef);  // nothing to run the flight on
        } else {
            plat::Tweens& tweens = plat::Tweens::of(owner->platform());
            plat::SequenceHandle sequence = tweens.sequence();
            if (spark != nullptr) {
                sequence.append(tweens.move(spark->node(), target, kFlyTime));
            } else {
                // Stands in for the flight, so the piece converts at the same moment with or
                // without a spark.
                sequence.appendInterval(kFlyTime);
            }
            sequence.appendCallback([pieceRef] { convert(pieceRef); });
            sequence.appendInterval(kLingerTime);
            // A serial number and not the piece's id: two steps aimed at the same piece would
            // share a key, and the first to end would erase the other's entry.
            const std::uint64_t id = ++serial_;
            sequence.appendCallback([this, id, held] {
                _effectSeqs.erase(id);
                if (ParticleEntity* live = held.get()) BattleEntityBase::Despawn(live, false);
            });
            sequence.setTarget(*owner);
            _effectSeqs.emplace(id, sequence);
        }
    }
    // Reached with a null piece too: the sound and the step message belong to the step, not to the
    // flight.
    GameManager* game = GameManager::instance();
    if (AudioHandler* audio = game != nullptr ? game->Audio() : nullptr)
        audio->PlayAudio("sfx_step2effect", 0.0f, false, 1.0f, 0.0f, 0.1f);
    BattleManager::ReportSound("sfx_step2effect");
    MessageDispatcher::SendMessage(DispatcherName::BATTLE_STEP_UPDATE);
}

void MsgStepToEffectControl::OnGameOver() {
    std::map<std::uint64_t, plat::SequenceHandle> running;
    // The member is emptied first, so an end callback erasing its id could not touch the map being
    // walked. Sequences killed before the spark lands no longer convert their piece.
    running.swap(_effectSeqs);
    for (const auto& [id, sequence] : running) sequence.kill(false);
}

void MsgStepToEffectControl::OnRelease() {
    OnGameOver();  // their ends refer to this control
}

}  // namespace m3
