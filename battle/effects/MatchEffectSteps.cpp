#include "battle/effects/MatchEffectSteps.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattleViewObserver.h"
#include "battle/views/BattlePieceBase.h"
#include "battle/views/PieceSkeleton.h"

#include "core/app/DispatcherName.h"
#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/app/VibratorHandler.h"
#include "core/util/AnimationHelper.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"

#include "engine/blocks/Pieces.h"

#include <any>

namespace m3::match_effects {
namespace {

VibratorHandler* vibrator() {
    GameManager* game = GameManager::instance();
    return game != nullptr ? game->Vibrator() : nullptr;
}

}  // namespace

AudioHandler::Player PlaySound(std::string_view name) {
    BattleManager::ReportSound(name);
    GameManager* game = GameManager::instance();
    AudioHandler* audio = game != nullptr ? game->Audio() : nullptr;
    return audio != nullptr ? audio->PlayAudio(name) : nullptr;
}

void VibrateLight() {
    if (VibratorHandler* v = vibrator()) v->SingleLightVibrate();
    BattleManager::ReportVibrate(kLightPulse);
}

void VibrateHeavy() {
    if (VibratorHandler* v = vibrator()) v->SingleHeavyVibrate();
    BattleManager::ReportVibrate(kHeavyPulse);
}

void VibrateThreeTimes() {
    if (VibratorHandler* v = vibrator()) v->RepeatThreeTimesVibrate();
    for (int i = 0; i < 3; ++i) BattleManager::ReportVibrate(kHeavyPulse);
}

void VibrateFor(float seconds) {
    if (VibratorHandler* v = vibrator()) v->VibrateWithDuration(seconds);
    BattleManager::ReportVibrate(kDurationPulse);
}

void ShakeCamera(std::int32_t level) {
    MessageDispatcher::SendMessage(nullptr, DispatcherName::BATTLE_SHAKE_CAMERA, std::any(level));
}

plat::SkeletonAnimation* PlaySpineAt(BattleObjectType type, plat::Vec3 position, std::int32_t sortingOrder,
                                     std::string_view animation, bool loop, bool despawnAtEnd) {
    if (BattleViewObserver* observer = BattleManager::Services().observer)
        observer->OnAnimation("spine", animation);
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    plat::SkeletonAnimation* skeleton =
        pools != nullptr ? pools->SpawnComponent<plat::SkeletonAnimation>(type, true) : nullptr;
    if (skeleton == nullptr) return nullptr;
    skeleton->node().transform().setPosition(position);
    if (plat::Renderer* renderer = skeleton->node().getComponent<plat::Renderer>())
        renderer->setSortingOrder(sortingOrder);
    std::function<void()> done;
    if (despawnAtEnd) {
        // Two words, so the callback stays inside the std::function. The skeleton is alive whenever
        // this runs: it runs at once below, or from the skeleton's own completion list. Spawn
        // orders are unique across battles, so a later use, or the pools of another battle (or
        // none, once these are released), never match.
        const std::uint64_t use = pools->SpawnOrder(*skeleton);
        done = [skeleton, use] {
            BattlePoolManager* owner = BattlePoolManager::getInstance();
            // Destroyed this frame (not yet freed): as gone.
            if (plat::Ref<plat::SkeletonAnimation>(*skeleton).get() == nullptr || owner == nullptr ||
                owner->SpawnOrder(*skeleton) != use)
                return;
            owner->DespawnComponent(skeleton, false);
        };
    }
    const bool playable = skeleton->node().activeInHierarchy() && skeleton->skeletonData() != nullptr &&
                          skeleton->skeletonData()->findAnimation(animation) != nullptr;
    if (!playable) {
        // Nothing would end it later: back at once, so no skeleton is left out.
        if (done) done();
        return skeleton;
    }
    PieceSkeleton::Replayed(skeleton);  // a pooled copy's last wait goes with this play
    AnimationHelper::PlaySpine(skeleton, animation, loop, std::move(done));
    return skeleton;
}

plat::Vec3 CellCentre(std::int32_t column, std::int32_t row) {
    return BattleHelper::GetPos(column, row, 0.0f);
}

BattlePieceBase* ViewOf(const Pieces* piece) {
    BattleManager* battle = BattleManager::getInstance();
    if (piece == nullptr || battle == nullptr) return nullptr;
    return battle->GetElementObject(piece->ObjUUID());
}

plat::Vec3 ViewPos(const Pieces* piece) {
    if (BattlePieceBase* view = ViewOf(piece)) return view->node().transform().position();
    return piece != nullptr ? CellCentre(piece->Column, piece->Row) : plat::Vec3{};
}

}  // namespace m3::match_effects
