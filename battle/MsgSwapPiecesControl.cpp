/*
 * Turns a swap message from the engine into moving piece views. HandleMsg finds the two views,
 * changes their sorting order, works out the cell each must end on, then takes one of three paths:
 * the glove swap in HandleForceSwap, one special piece moving onto another, or the ordinary pair
 * of moves with scale pulses. The pieces have already changed places in the engine, so their cells
 * are read here and never written. Callbacks that fire after the message hold Refs instead of raw
 * pointers and resolve them again when they run.
 */
#include "battle/MsgSwapPiecesControl.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattleObjectType.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattlePropUseControl.h"
#include "battle/BattleViewObserver.h"
#include "battle/views/BasicNormalPiece.h"
#include "battle/views/BattlePieceBase.h"
#include "battle/views/PieceSkeleton.h"

#include "ui/effects/ParticleEntity.h"

#include "core/app/AudioHandler.h"
#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"

#include "engine/blocks/Pieces.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace m3 {
namespace {

// The two orders differ by one, so A, which gets the higher value, stays in front of B while they
// cross.
constexpr std::int32_t kPiecesSwapTop = -314;
constexpr std::int32_t kPiecesSwapDown = -315;
constexpr float kForceSwapTime = 0.5f;
// Taken off the configured swap time so the views arrive slightly before it is up: a setting of
// 0.3 gives tweens of 0.284 s.
constexpr float kFrame = 0.016f;

// Runs when a tween ends, by which time the view may be gone, so the Ref is resolved here and an
// empty one is skipped.
void backToRest(const plat::Ref<BattlePieceBase>& view) {
    if (BattlePieceBase* live = view.get()) live->SetDefaultSortingOrder();
}

// The report goes out even without a GameManager or AudioHandler, so it tells which sounds were
// asked for, not which were heard.
void playSound(const std::string& name) {
    GameManager* game = GameManager::instance();
    if (AudioHandler* audio = game != nullptr ? game->Audio() : nullptr)
        audio->PlayAudio(name, 0.0f, false, 1.0f, 0.0f, 0.1f);
    BattleManager::ReportSound(name);
}

// The tests run left to right and the null checks guard the calls behind them. A skeleton on an
// inactive node counts as lacking the animation, which sends playSpine down its immediate path.
bool hasSpineAnimation(const plat::SkeletonAnimation* skeleton, std::string_view name) {
    return skeleton != nullptr && skeleton->node().activeInHierarchy() &&
           skeleton->skeletonData() != nullptr && skeleton->skeletonData()->findAnimation(name) != nullptr;
}

// When the animation can't play, done runs inside this call, before it returns; otherwise it is
// handed to PlaySpine. Callers must have everything done relies on ready beforehand. The observer
// hears the name in both cases.
void playSpine(plat::SkeletonAnimation* skeleton, std::string_view name, bool loop,
               std::function<void()> done) {
    if (BattleViewObserver* observer = BattleManager::Services().observer)
        observer->OnAnimation("spine", name);
    if (!hasSpineAnimation(skeleton, name)) {
        if (done) done();  // nothing would end the wait later
        return;
    }
    PieceSkeleton::Replayed(skeleton);  // the play below clears what waited on this skeleton
    AnimationHelper::PlaySpine(skeleton, name, loop, std::move(done));
}

bool sameCell(CoordinateInt a, CoordinateInt b) {
    return a.column == b.column && a.row == b.row;
}

}  // namespace

// Columns are compared before rows, so a diagonal pair is treated as horizontal. From (2,3) to
// (3,3) gives 0, the reverse gives 180, (2,4) to (2,3) gives -90, and equal cells give 0.
float MsgSwapPiecesControl::InvalidSwapRotation(CoordinateInt a, CoordinateInt b) {
    if (a.column < b.column) return 0.0f;
    if (a.column > b.column) return 180.0f;
    if (a.row > b.row) return -90.0f;
    if (a.row < b.row) return 90.0f;
    return 0.0f;
}

void MsgSwapPiecesControl::DOLocalMove(plat::Node* node, plat::Vec3 target, float time,
                                       plat::InlineCallback onComplete) {
    if (node == nullptr) return;
    plat::Tweens& tweens = plat::Tweens::of(node->platform());
    plat::SequenceHandle sequence = tweens.sequence();
    sequence.append(tweens.localMove(*node, target, time).setEase(plat::Ease::OutSine));
    // Appended behind the move, so it runs once the node has reached the target; an empty callback
    // adds no step.
    if (onComplete) sequence.appendCallback(std::move(onComplete));
    sequence.setTarget(*node);
}

void MsgSwapPiecesControl::DOLocalScale(plat::Node* node, float time, bool zoomBig) {
    if (node == nullptr) return;
    plat::Tweens& tweens = plat::Tweens::of(node->platform());
    // The peak is an absolute scale, not a factor on the current one, and the second half ends at
    // 1 whatever the node had before. A time of 0.3 spends 0.15 s on each half.
    const float peak = zoomBig ? 1.4f : 0.7f;
    plat::SequenceHandle sequence = tweens.sequence();
    sequence.append(tweens.scale(*node, plat::Vec3{peak, peak, 1.0f}, time / 2).setEase(plat::Ease::Linear));
    sequence.append(tweens.scale(*node, plat::Vec3{1.0f, 1.0f, 1.0f}, time / 2).setEase(plat::Ease::Linear));
    sequence.setTarget(*node);
}

void MsgSwapPiecesControl::HandleMsg(const MsgBase& msgData) {
    const auto* swap = dynamic_cast<const MsgSwapPieces*>(&msgData);
    BattleManager* battle = BattleManager::getInstance();
    if (swap == nullptr || battle == nullptr) return;
    // The booster control gets its result before any view is looked up, so a missing view can't
    // hold it back. It receives true when the two pieces differ in type.
    if (swap->forceSwap) {
        if (BattlePropUseControl* props = BattlePropUseControl::getInstance())
            props->OnForceSwapComplete(!swap->samePiecesType);
    }
    BattlePieceBase* viewA =
        swap->piecesA != nullptr ? battle->GetElementObject(swap->piecesA->ObjUUID()) : nullptr;
    BattlePieceBase* viewB =
        swap->piecesB != nullptr ? battle->GetElementObject(swap->piecesB->ObjUUID()) : nullptr;
    // Warns about a piece the message carries but the board shows no view for; a null piece passes
    // silently.
    for (const Pieces* piece : {swap->piecesA, swap->piecesB}) {
        if (piece != nullptr && battle->GetElementObject(piece->ObjUUID()) == nullptr)
            LogUtil::LogWarning("MsgSwapPiecesControl: piece " + std::to_string(piece->ObjUUID()) +
                                " has no view; the other is still moved");
    }
    if (viewA != nullptr) viewA->SetSortingOrder(kPiecesSwapTop, true);
    if (viewB != nullptr) viewB->SetSortingOrder(kPiecesSwapDown, true);
    // The engine has already exchanged the pieces: A is shown at the cell it now stands on.
    CoordinateInt cellA = swap->posA;
    CoordinateInt cellB = swap->posB;
    // With posA (2,3) and posB (3,3), a piece A now standing on (3,3) matches posB, so the cells
    // trade and A is sent to (3,3), B to (2,3). If A stands on posA, nothing trades and each piece
    // goes to its own listed cell.
    if (swap->piecesA != nullptr &&
        sameCell(CoordinateInt(swap->piecesA->Column.get(), swap->piecesA->Row.get()), swap->posB))
        std::swap(cellA, cellB);
    const plat::Vec3 targetA = BattleHelper::GetPos(cellA.column, cellA.row, 0.0f);
    const plat::Vec3 targetB = BattleHelper::GetPos(cellB.column, cellB.row, 0.0f);
    if (swap->forceSwap) {
        HandleForceSwap(viewA, viewB, targetA, targetB);
        return;
    }
    const float duration = EngineContext::current().config().Cof_SwapPiecesTime - kFrame;
    const bool bothEffects = swap->piecesA != nullptr && swap->piecesB != nullptr &&
                             swap->piecesA->isNormalEffectPieces() && swap->piecesB->isNormalEffectPieces();
    // A swap back or a swap with an empty tile takes the ordinary path even when both pieces are
    // special. This branch returns before the particle, vibration and swap sound below.
    if (!swap->swapWithEmptyTile && !swap->swapBack && bothEffects) {
        // Two special pieces meet: only A travels onto B, pulsing unless both are bombs.
        if (viewA == nullptr) return;
        plat::Node& node = viewA->node();
        plat::Tweens& tweens = plat::Tweens::of(node.platform());
        plat::SequenceHandle sequence = tweens.sequence();
        const bool bombs = swap->piecesA->EffectType() == PiecesEffectType::PiecesEffect_Bomb &&
                           swap->piecesB->EffectType() == PiecesEffectType::PiecesEffect_Bomb;
        // Steps are appended, so the pulse finishes before the move begins: with a duration of 0.2
        // two bombs need 0.2 s, while other pairs need 0.4 s.
        if (!bombs) {
            sequence.append(
                tweens.scale(node, plat::Vec3{1.4f, 1.4f, 1.0f}, duration / 2).setEase(plat::Ease::Linear));
            sequence.append(
                tweens.scale(node, plat::Vec3{1.0f, 1.0f, 1.0f}, duration / 2).setEase(plat::Ease::Linear));
        }
        sequence.append(tweens.localMove(node, targetA, duration));
        sequence.appendInterval(0.0);
        sequence.setTarget(node);
        return;
    }
    const plat::Ref<BattlePieceBase> refA =
        viewA != nullptr ? plat::Ref<BattlePieceBase>(*viewA) : plat::Ref<BattlePieceBase>();
    const plat::Ref<BattlePieceBase> refB =
        viewB != nullptr ? plat::Ref<BattlePieceBase>(*viewB) : plat::Ref<BattlePieceBase>();
    if (viewA != nullptr) {
        // Move and pulse are separate sequences on one node, so they run side by side for the same
        // duration. On a forward swap A swells to 1.4 and B shrinks to 0.7; on a swap back the
        // roles are reversed.
        DOLocalMove(&viewA->node(), targetA, duration, [refA] { backToRest(refA); });
        DOLocalScale(&viewA->node(), duration, !swap->swapBack);
    }
    if (viewB != nullptr) {
        DOLocalMove(&viewB->node(), targetB, duration, [refB] { backToRest(refB); });
        DOLocalScale(&viewB->node(), duration, swap->swapBack);
    }
    if (swap->swapBack) BasicNormalPiece::SingleLightVibrate();
    // Halfway between the two targets: x values of 10 and 80 put the particle at 45. It is played
    // on this path for forward swaps as well as for swaps back.
    const plat::Vec3 middle{(targetA.x + targetB.x) / 2, (targetA.y + targetB.y) / 2, 0.0f};
    if (ParticleEntity* particle = battle->PlayParticle(
            middle, toBattleObjectType(EBattleParticleType::Effect_InvalidSwap), {}, true, 0.0f, true)) {
        particle->node().transform().setRotation(
            plat::Quat::fromEuler({0.0f, 0.0f, InvalidSwapRotation(cellA, cellB)}));
    }
    playSound("sfx_swappieces");
}

// Works in two stages: the glove's "in" animation plays first, then the moves lambda starts the
// travel, the glove's exit and the timer that gives input back. Touch is turned off before the
// first stage, so it covers the glove's entrance too.
void MsgSwapPiecesControl::HandleForceSwap(BattlePieceBase* viewA, BattlePieceBase* viewB, plat::Vec3 targetA,
                                           plat::Vec3 targetB) {
    BattleManager* battle = BattleManager::getInstance();
    if (battle == nullptr) return;
    const plat::Ref<BattlePieceBase> refA =
        viewA != nullptr ? plat::Ref<BattlePieceBase>(*viewA) : plat::Ref<BattlePieceBase>();
    const plat::Ref<BattlePieceBase> refB =
        viewB != nullptr ? plat::Ref<BattlePieceBase>(*viewB) : plat::Ref<BattlePieceBase>();
    plat::SkeletonAnimation* glove = nullptr;
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    if (viewA != nullptr && pools != nullptr)
        glove = pools->SpawnComponent<plat::SkeletonAnimation>(
            toBattleObjectType(EBattleSpineType::Spine_Glove), true);
    if (glove != nullptr) {
        glove->node().transform().setPosition(viewA->node().transform().position());
        if (plat::Renderer* renderer = glove->node().getComponent<plat::Renderer>())
            renderer->setSortingOrder(battle->CurrentBattleUIData.SortingOrder + 1);
    }
    const plat::Ref<plat::SkeletonAnimation> gloveRef =
        glove != nullptr ? plat::Ref<plat::SkeletonAnimation>(*glove) : plat::Ref<plat::SkeletonAnimation>();
    playSound("sfx_gloveAppear");
    battle->EnableTouchAndClick(false);

    // Input comes back 0.5 s after the swap starts moving, owned by the board's root so it runs
    // whatever becomes of the two views and the glove.
    plat::Node* owner = battle->ElementRootObject.get();
    // Without a root object the timer hangs on A's node, or on B's when A has no view.
    if (owner == nullptr)
        owner = viewA != nullptr ? &viewA->node() : (viewB != nullptr ? &viewB->node() : nullptr);
    const plat::Ref<plat::Node> ownerRef =
        owner != nullptr ? plat::Ref<plat::Node>(*owner) : plat::Ref<plat::Node>();
    // Captures Refs because the entrance animation lies between this point and the run, and views
    // or glove may vanish meanwhile. Targets are copied by value.
    auto moves = [refA, refB, gloveRef, targetA, targetB, ownerRef] {
        if (plat::SkeletonAnimation* g = gloveRef.get()) {
            playSound("sfx_gloveSwap");
            playSpine(g, "breath", true, {});
        }
        if (BattlePieceBase* a = refA.get()) {
            plat::Tweens& tweens = plat::Tweens::of(a->node().platform());
            // The glove isn't tweened itself: on each update it copies A's world position, so it
            // follows A's path exactly and simply stops following if either one is gone.
            tweens.localMove(a->node(), targetA, kForceSwapTime)
                .onUpdate([refA, gloveRef] {
                    BattlePieceBase* live = refA.get();
                    plat::SkeletonAnimation* g = gloveRef.get();
                    if (live != nullptr && g != nullptr)
                        g->node().transform().setPosition(live->node().transform().position());
                })
                .onComplete([refA, gloveRef] {
                    backToRest(refA);
                    plat::SkeletonAnimation* g = gloveRef.get();
                    if (g == nullptr) return;
                    // The glove goes back to the pool when "out" ends, or immediately if that
                    // animation can't play.
                    playSpine(g, "out", false, [gloveRef] {
                        plat::SkeletonAnimation* gone = gloveRef.get();
                        BattlePoolManager* owner = BattlePoolManager::getInstance();
                        if (gone != nullptr && owner != nullptr) owner->DespawnComponent(gone, false);
                    });
                });
        } else if (plat::SkeletonAnimation* g = gloveRef.get()) {
            // A vanished while the glove was coming in, so no tween of A will ever return the
            // glove; it is handed back here instead.
            if (BattlePoolManager* owner = BattlePoolManager::getInstance())
                owner->DespawnComponent(g, false);
        }
        if (BattlePieceBase* b = refB.get()) {
            plat::Tweens::of(b->node().platform())
                .localMove(b->node(), targetB, kForceSwapTime)
                .setEase(plat::Ease::OutQuint)
                .onComplete([refB] { backToRest(refB); });
        }
        plat::Node* inputOwner = ownerRef.get();
        // With no node to carry the timer, input is restored at once rather than staying off.
        if (inputOwner == nullptr) {
            if (BattleManager* live = BattleManager::getInstance()) live->EnableTouchAndClick(true);
            return;
        }
        plat::Tweens::of(inputOwner->platform())
            .delayedCall(
                *inputOwner, kForceSwapTime,
                [] {
                    if (BattleManager* live = BattleManager::getInstance()) live->EnableTouchAndClick(true);
                },
                plat::TimeBase::Scaled);
    };
    if (glove != nullptr) {
        // If "in" can't play, playSpine calls moves straight away, so the swap still happens.
        playSpine(glove, "in", false, moves);
    } else {
        moves();  // no glove (no view of A, or no pool): B still moves
    }
    playSound("sfx_swappieces");
}

}  // namespace m3
