/*
 * Obtains pooled tokens that fly to a mission counter, and can give one a particle trail that
 * outlives the landing. FlyWithTrail attaches the trail to the token, starts the flight and passes
 * a hand-off that later frees the trail and returns the token. Both objects come from pools and
 * may be reused before a callback runs, so each is remembered by Ref and by spawn order, and both
 * must still match.
 */
#include "battle/views/elements/ElementTokenFlight.h"

#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/effects/BattlePiecesFlyData.h"
#include "battle/views/BattleEntityBase.h"
#include "battle/views/BattlePiecesFlyItemBase.h"
#include "battle/views/PiecesMatchControl.h"

#include "ui/effects/ParticleEntity.h"

#include "core/log/LogUtil.h"

#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"

namespace m3 {
namespace {

constexpr double kTrailStay = 4.0;

// A Ref alone can still reach an object that has since been spawned for something else; comparing
// the spawn order tells the two uses apart. Order 0 stands for no use and never matches.
bool sameUse(const plat::Component* component, std::uint64_t use) {
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    return component != nullptr && pools != nullptr && use != 0 && pools->SpawnOrder(*component) == use;
}

std::uint64_t useOf(const plat::Component* component) {
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    return component != nullptr && pools != nullptr ? pools->SpawnOrder(*component) : 0;
}

}  // namespace

// Callers ask this before spawning, so that no token takes off without a counter to land on; a
// missing counter is logged.
bool ElementTokenFlight::HasCounter(MissionTypeEnum missionType) {
    BattleManager* battle = BattleManager::getInstance();
    if (battle != nullptr && battle->CurrentBattleUIData.GetMissionObj(missionType) != nullptr) return true;
    LogUtil::LogError("No target counter for mission " + std::to_string(static_cast<int>(missionType)) +
                      ": no token flies");
    return false;
}

BattlePiecesFlyItemBase* ElementTokenFlight::Spawn(EBattleComponentType type) {
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    return pools != nullptr ? pools->SpawnComponent<BattlePiecesFlyItemBase>(toBattleObjectType(type), true)
                            : nullptr;
}

std::int32_t ElementTokenFlight::PageOrder() {
    BattleManager* battle = BattleManager::getInstance();
    // Without a battle manager the order falls back to 0.
    return battle != nullptr ? battle->CurrentBattleUIData.SortingOrder : 0;
}

void ElementTokenFlight::FlyWithTrail(BattlePiecesFlyItemBase& token, MissionTypeEnum missionType) {
    BattleManager* battle = BattleManager::getInstance();
    PiecesMatchControl* flights = PiecesMatchControl::getInstance();
    if (battle == nullptr || flights == nullptr) return;
    ParticleEntity* trail =
        battle->PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Mail_Trail),
                             token.node().transform().position(), -1, {}, false, 0.0f, true);
    plat::Ref<ParticleEntity> trailRef;
    if (trail != nullptr) {
        trail->node().setParent(&token.node(), false);
        // Local to the token, so the trail moves with it at a z offset of -1.
        trail->node().transform().setLocalPosition({0.0f, 0.0f, -1.0f});
        trailRef = plat::Ref<ParticleEntity>(*trail);
    }
    // Both orders are taken before the flight starts, while the objects are certainly in this use.
    // With no trail the order is 0, so the hand-off skips the trail and still returns the token.
    const std::uint64_t trailUse = useOf(trail);
    const std::uint64_t tokenUse = useOf(&token);
    plat::Ref<BattlePiecesFlyItemBase> tokenRef(token);
    auto handOff = [tokenRef, tokenUse, trailRef, trailUse, missionType] {
        if (ParticleEntity* t = trailRef.get(); sameUse(t, trailUse)) {
            // The trail must leave the token before the token is despawned below, or it would go
            // with its parent.
            t->node().setParent(nullptr, true);
            BattleManager* b = BattleManager::getInstance();
            if (plat::Node* counter =
                    b != nullptr ? b->CurrentBattleUIData.GetMissionObj(missionType) : nullptr)
                t->node().transform().setPosition(counter->transform().position());
            // The trail stays for kTrailStay at the counter, counted in unscaled time, so a
            // changed time scale does not stretch the wait.
            plat::Tweens::of(t->platform())
                .delayedCall(
                    t->node(), kTrailStay,
                    [trailRef, trailUse] {
                        // Checked again after the delay, because the trail may have been returned
                        // and reused in the meantime.
                        if (ParticleEntity* back = trailRef.get(); sameUse(back, trailUse))
                            BattleEntityBase::Despawn(back, false);
                    },
                    plat::TimeBase::Unscaled);
        }
        if (BattlePiecesFlyItemBase* k = tokenRef.get(); sameUse(k, tokenUse)) k->Despawn(false);
    };
    flights->HandlePieceFlyToMission(EBattleFlyType::MissionFly, &token, missionType, kLandingScale, 0.0f,
                                     std::move(handOff), false, false, 1);
}

}  // namespace m3
