#include "battle/views/elements/ElementEgg.h"

#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/views/elements/ElementEggControl.h"

#include "ui/effects/ParticleEntity.h"

#include "core/log/LogUtil.h"

#include "platform/anim/SelfAnimationCurve.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemEgg.h"

#include <algorithm>

namespace m3 {

void ElementEggControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType != MsgDispatchType::Msg_ItemEggBrood) return;
    const auto* brood = dynamic_cast<const MsgItemEggBrood*>(&msg);
    if (brood == nullptr || brood->itemEgg == nullptr) return;
    if (auto* view = dynamic_cast<ElementEgg*>(ViewOf(brood->itemEgg, "Msg_ItemEggBrood")))
        view->Brood(brood->replaceList != nullptr ? *brood->replaceList : std::vector<Pieces*>{});
}

std::string ElementEgg::BreathFor(std::int32_t level) {
    return level >= 1 && level <= 3 ? "breath_" + std::to_string(level) : std::string{};
}

std::string ElementEgg::ReduceFor(std::int32_t level, bool needBrood) {
    if (level == 1) return needBrood ? "reduce_1_0" : "reduce_2_1";
    if (level == 2) return "reduce_3_2";
    return {};
}

float ElementEgg::JumpHeight(float startY, float targetY) {
    const float a = targetY < startY ? startY - targetY + 1.5f : 3.0f;
    const float b = 6.6f - 0.5f * (startY + 1.2f * targetY);
    return std::min(a, b);
}

void ElementEgg::remapReferences(const plat::RefRemap& remap) {
    ElementSignleSpineBase::remapReferences(remap);
    _frost = remap(_frost);
}

void ElementEgg::HandleOnInitData(const ItemBase* /*item*/) {
    LoadBreathState();
    FollowFreeze();
}

void ElementEgg::OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    ElementSignleSpineBase::OnSetSortingOrder(sortingOrder, multiplication);
    // Just above the egg's own skeleton, inside its layer.
    if (plat::SpriteRenderer* frost = _frost.get())
        SetRendererSortingOrder(frost, sortingOrder * 20 + 1, false);
}

void ElementEgg::FollowFreeze() {
    const auto* egg = dynamic_cast<const ItemEgg*>(_itemBase());
    const bool frozen = egg != nullptr && egg->FreezeRound > 0;
    if (plat::SpriteRenderer* frost = _frost.get()) frost->node().setActive(frozen);
}

bool ElementEgg::ShowsFrozen() const {
    const plat::SpriteRenderer* frost = _frost.get();
    return frost != nullptr && frost->sprite() != nullptr && frost->node().activeInHierarchy();
}

std::string ElementEgg::FreezeFault(const ItemBase& item, const BattlePieceBase& view) {
    const auto* egg = dynamic_cast<const ItemEgg*>(&item);
    const auto* shown = dynamic_cast<const ElementEgg*>(&view);
    if (egg == nullptr || shown == nullptr) return {};
    const bool frozen = egg->FreezeRound > 0;
    if (frozen == shown->ShowsFrozen()) return {};
    return frozen ? "is frozen but shown thawed" : "is thawed but shown frozen";
}

void ElementEgg::LoadBreathState() {
    const ItemBase* item = _itemBase();
    const std::int32_t level = item != nullptr ? item->ItemLevel() : GetRecordCurrentLevel();
    LogUtil::Log("ElementEgg--LoadBreathState,level = " + std::to_string(level));
    ShowItemLevel();
    PlaySpine(BreathFor(level), true);
}

void ElementEgg::OnClear(const MsgItemMatch& /*msg*/, bool /*isMission*/, MissionTypeEnum /*missionType*/,
                         std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    const auto* egg = dynamic_cast<const ItemEgg*>(_itemBase());
    const std::int32_t level = egg != nullptr ? egg->ItemLevel() : GetRecordCurrentLevel();
    LogUtil::Log("ElementEgg--Clear--" + std::to_string(level));
    ShowItemLevel();
    const bool brood = egg != nullptr && egg->NeedBrood;
    const std::string name = ReduceFor(level, brood);
    if (level == 1 && brood) {
        PlaySpine(name, false, {});
    } else {
        PlaySpine(name, false, Bound<ElementEgg>(this, [](ElementEgg& view) { view.LoadBreathState(); }));
    }
    PlayAudio("sfx_egg_match");
}

void ElementEgg::Brood(std::vector<Pieces*> pieces) {
    ShowItemLevel();  // laid again: back at its top level
    PlaySpine("brood", false, {});
    PlayAudio("sfx_egg_bomb");
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Egg_Bomb), kBombLayer, {}, true, 0.0f, true);
    for (Pieces* piece : pieces) PlayFlyAnimation(piece);
}

void ElementEgg::PlayFlyAnimation(Pieces* piece) {
    if (piece == nullptr) return;
    const plat::Vec3 start = node().transform().position();
    const MatchVec2 cell = ViewContext().director().pointForColumnRow(piece->Column, piece->Row);
    const plat::Vec3 target{cell.X(), cell.Y(), 0.0f};
    ParticleEntity* fly = PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Egg_Fly), start,
                                       kFlyLayer, {}, false, 0.0f, true);
    const EngineContext* context = EngineContext::tryCurrent();
    const double t = context != nullptr ? context->config().Cof_EggBroodWaitTime : 1.0;
    const float height = JumpHeight(start.y, target.y);
    ReportElement("jump", "height=" + std::to_string(height));
    BattlePoolManager* pools = ViewContext().pools;
    plat::Ref<ParticleEntity> held =
        fly != nullptr ? plat::Ref<ParticleEntity>(*fly) : plat::Ref<ParticleEntity>{};
    const std::uint64_t use = fly != nullptr && pools != nullptr ? pools->SpawnOrder(*fly) : 0;
    // The new look goes on the piece only while the engine still holds it.
    const PiecesRef hatched(piece);
    const std::uint64_t pieceId = piece->ObjUUID();
    auto land = Bound<ElementEgg>(this, [hatched, pieceId, target](ElementEgg& view) {
        view.PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Egg_Down), target, kDownLayer, {},
                          true, 0.0f, true);
        BattleManager* battle = view.ViewContext().battle;
        Pieces* p = hatched.get();
        const bool held =
            p != nullptr && view.ViewContext().director().getMatchDataPool().getPiecesWithID(pieceId) == p;
        if (held && battle != nullptr) battle->UpdatePiece(p);
        view.ReportElement("land", held ? "rebuilt=1" : "rebuilt=0");
    });
    auto done = [held, use, context = SharedViewContext()] {
        ParticleEntity* effect = held.get();
        BattlePoolManager* owner = context->pools;
        if (effect != nullptr && owner != nullptr && use != 0 && owner->SpawnOrder(*effect) == use)
            owner->DespawnComponent(effect, false);
    };
    if (fly == nullptr) {
        DelayCall(t * 0.8, std::move(land), false);
        return;
    }
    plat::Tweens& tweens = plat::Tweens::of(platform());
    plat::TweenHandle jump = tweens.jump(fly->node(), target, height, 1, t * 0.8);
    const auto* curves = node().getComponent<plat::SelfAnimationCurve>();
    if (const plat::AnimationCurve* curve = curves != nullptr ? curves->curve(0) : nullptr)
        jump.setEase(*curve);
    std::erase_if(jumps_, [](const plat::TweenHandle& h) { return !h.isActive(); });
    plat::SequenceHandle sequence = tweens.sequence();
    jumps_.push_back(sequence);
    sequence.append(jump)
        .insert(0.0, tweens.scale(fly->node(), 1.5f, t * 0.4))
        .insert(t * 0.4, tweens.scale(fly->node(), 1.0f, t * 0.4))
        .appendCallback(std::move(land))
        .appendInterval(t * 0.2)
        .appendCallback(std::move(done));
}

}  // namespace m3

namespace m3 {

void ElementEgg::HandleOnResetData() {
    if (plat::SpriteRenderer* frost = _frost.get()) frost->node().setActive(false);  // the pool's next egg
    for (const plat::TweenHandle& jump : jumps_)
        if (jump.isActive()) jump.kill(false);
    jumps_.clear();
}

}  // namespace m3
