/*
 * Lays a curtain out from its engine item and then runs its removal as a chain of callbacks.
 * HandleOnInitData copies the count, size and id, places the view, sizes the cloth and takes a
 * chain skeleton from the pool. Each piece accepted by OnPiecesCollect lowers the count, and the
 * "score" animation's event and end pass it to checkLeft. Below 1, ReadyToClearCurtain plays
 * "explosion", whose event starts ClearCurtain; when the cloth tween ends the engine is told and
 * DelayClear is scheduled. The flags _isCleared, scoreRunning_ and rolling_ keep a stage from
 * starting twice, and HandleOnResetData puts them back.
 */
#include "battle/views/elements/ElementCurtain.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattleViewObserver.h"
#include "battle/views/PieceSkeleton.h"
#include "battle/views/elements/ElementEnginePort.h"

#include "ui/effects/ParticleEntity.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"

#include "engine/core/EngineContext.h"
#include "engine/items/ItemCurtain.h"

#include <algorithm>

namespace m3 {
namespace {

// Without a current engine context a tile counts as 0.71 by 0.71, so the view can still be laid
// out.
plat::Vec2 curtainTileSize() {
    const EngineContext* context = EngineContext::tryCurrent();
    return context != nullptr ? plat::Vec2{context->config().Cof_TileWidth, context->config().Cof_TileHeight}
                              : plat::Vec2{0.71f, 0.71f};
}

}  // namespace

// These four references point at parts of the view itself, so a clone has to be pointed at its own
// parts. The chain and the score particle are left out because they come from the pool during use.
void ElementCurtain::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    _bg_Back = remap(_bg_Back);
    _spineParent = remap(_spineParent);
    _numCanvas = remap(_numCanvas);
    _countText = remap(_countText);
}

// An item of another type leaves the view untouched. The size must be stored before
// LoadCurtainChainInfo, which picks the skeleton by height_. With tiles of 0.71, a curtain 2 wide
// and 3 high gets a cloth of 1.42 by 2.13.
void ElementCurtain::HandleOnInitData(const ItemBase* item) {
    const auto* curtain = dynamic_cast<const ItemCurtain*>(item);
    if (curtain == nullptr) return;
    _leftCount = curtain->CollectCount;
    width_ = curtain->Width;
    height_ = curtain->Height;
    // The item itself is not kept; this id is what ClearCurtain later reports to the engine.
    curtainId_ = curtain->ObjUUID();
    LoadLeftCountTextInfo(true);
    LoadCurtainPosInfo(*curtain, width_, height_);
    const plat::Vec2 tile = curtainTileSize();
    LoadBackgroudBgInfo(tile.x * static_cast<float>(width_), tile.y * static_cast<float>(height_));
    LoadCurtainChainInfo(*curtain);
}

std::string ElementCurtain::CountText() const {
    return std::to_string(std::max(0, _leftCount));
}

void ElementCurtain::LoadLeftCountTextInfo(bool setOrderInLayer) {
    if (plat::Text* text = _countText.get()) text->setText(CountText());
    if (setOrderInLayer) {
        // The three layers are multiplied by 20: cloth -5760, chain -5740, words -5720, so the
        // number draws over the chain and the chain over the cloth. Later count updates pass false
        // and change the text alone.
        if (plat::Canvas* canvas = _numCanvas.get()) canvas->setSortingOrder(kWordsLayer * 20);
    }
}

// Puts the view at the middle of the curtain's top edge, counted from the item's own cell. With
// width 3 and tiles of 0.71, x moves by 1.065 - 0.355 = 0.71, the centre of the second column, and
// y moves up by 0.355. The height plays no part because the cloth is anchored at its top.
void ElementCurtain::LoadCurtainPosInfo(const ItemCurtain& curtain, std::int32_t width,
                                        std::int32_t /*height*/) {
    const plat::Vec2 tile = curtainTileSize();
    const plat::Vec3 cell = BattleHelper::GetPos(curtain.Column, curtain.Row, 0.0f);
    SetPosition(cell.x + tile.x * static_cast<float>(width) / 2 - tile.x / 2, cell.y + tile.y / 2, 0.0f);
}

void ElementCurtain::LoadBackgroudBgInfo(float width, float height) {
    clothHeight_ = height;
    if (plat::SpriteRenderer* cloth = _bg_Back.get()) {
        cloth->setSize({width, height});
        cloth->setSortingOrder(kBackgroundLayer * 20);
    }
}

// Heights 3 to 9 map to types 151 to 157; any other height falls back to 150.
BattleObjectType ElementCurtain::GetCurtainSpineType(std::int32_t height) {
    return height >= 3 && height <= 9 ? 148 + height : 150;
}

std::string ElementCurtain::GetCurtainSkinName(std::int32_t collectType) {
    static constexpr const char* kSkins[6] = {"A", "B", "C", "D", "E", "F"};
    // Types count from 1 and the table from 0, so 3 gives "C". A type outside 1 to 6 is logged and
    // takes "A", which leaves the chain with a valid skin name.
    if (collectType >= 1 && collectType <= 6) return kSkins[collectType - 1];
    LogUtil::LogError("GetCurtainSkinName error,error collectType " + std::to_string(collectType));
    return "A";
}

// Heights 3 to 9 map to effects 113 to 119; other heights share the one named effect.
BattleObjectType ElementCurtain::GetCurtainChainClearEffectType(std::int32_t height) {
    return height >= 3 && height <= 9 ? height + 110
                                      : toBattleObjectType(EBattleParticleType::Effect_Curtain_Clear_Chain_2);
}

void ElementCurtain::LoadCurtainChainInfo(const ItemCurtain& curtain) {
    BattlePoolManager* pools = ViewContext().pools;
    auto* chain = pools != nullptr
                      ? pools->SpawnComponent<plat::SkeletonAnimation>(GetCurtainSpineType(height_), true)
                      : nullptr;
    // A curtain without a chain still works: PlayChainSpine then runs its callbacks at once, so
    // the count can still lead to the clear.
    if (chain == nullptr) return;
    _skeletonChain = plat::Ref<plat::SkeletonAnimation>(*chain);
    // The spawn number marks this particular use of the pooled skeleton; returnChain compares it
    // before handing the skeleton back.
    chainUse_ = pools->SpawnOrder(*chain);
    if (plat::Node* parent = _spineParent.get()) chain->node().setParent(parent, false);
    chain->node().transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    AnimationHelper::SetDefaultMix(chain, 0.0f);
    AnimationHelper::SetSkeletonAnimationSkin(
        chain, GetCurtainSkinName(static_cast<std::int32_t>(curtain.CollectType)));
    // The count rides on a bone of the chain, so GetPiecesFlyTargetPos, which reads the canvas,
    // follows the animation.
    if (plat::Canvas* canvas = _numCanvas.get())
        AnimationHelper::SetBoneFollower(&canvas->node(), chain, "control_bomb_center", true, true, true,
                                         true);
    if (plat::Renderer* renderer = chain->node().getComponent<plat::Renderer>())
        renderer->setSortingOrder(kChainLayer * 20);
    PlayChainSpine("breath", true, {});
}

// A one-shot play runs eventAction and then onComplete even if the chain, the animation or the
// event is missing, so callers can hang the next stage on either. A looping play ignores both.
void ElementCurtain::PlayChainSpine(std::string_view name, bool loop, Callback onComplete,
                                    std::string_view eventName, Callback eventAction) {
    plat::SkeletonAnimation* chain = _skeletonChain.get();
    if (loop) {
        PlaySpineLoop(chain, name);
        return;
    }
    if (chain == nullptr || !PieceSkeleton::CanRun(chain, name)) {
        // Nothing would fire or end it: the event and the end come now.
        PlaySpineOnce(chain, name, {});
        if (eventAction) eventAction();
        if (onComplete) onComplete();
        return;
    }
    if (BattleViewObserver* observer = BattleManager::Services().observer)
        observer->OnAnimation("spine", name);
    // Exactly one path gets the event action: the player when the event can fire, otherwise the
    // completion below. If "score" had no "change" event, its action would run at the end, just
    // before onComplete.
    const bool fires = !eventName.empty() && PieceSkeleton::CanFire(chain, name, eventName);
    PieceSkeleton::Replayed(chain);  // the play below clears what waited on this skeleton
    AnimationHelper::PlaySpine(
        chain, name, false,
        [fires, eventAction, onComplete] {
            if (!fires && eventAction) eventAction();
            if (onComplete) onComplete();
        },
        false, false, fires ? eventName : std::string_view{}, fires ? eventAction : Callback{});
}

plat::Vec3 ElementCurtain::GetPiecesFlyTargetPos() {
    const plat::Canvas* canvas = _numCanvas.get();
    return canvas != nullptr ? canvas->node().transform().position() : node().transform().position();
}

// The count may pass below zero: with 1 left, two pieces landing within one "score" bring it to
// -1. CountText shows 0 and checkLeft tests for less than 1, so the clear still starts.
void ElementCurtain::OnPiecesCollect() {
    if (_isCleared) return;  // the clear has begun: a late arrival changes nothing
    --_leftCount;
    LoadLeftCountTextInfo(false);
    ReportElement("clear", "left=" + std::to_string(_leftCount));
    PlayAudio("sfx_curtain_collect");
    PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Curtain_Score), GetPiecesFlyTargetPos(), -1,
                 {}, true, 0.0f, true);
    if (scoreRunning_) return;  // the running "score" reads the count when it fires
    // Set before the play, because with no chain the callbacks run inside PlayChainSpine and clear
    // the flag there; setting it afterwards would leave it stuck at true.
    scoreRunning_ = true;
    PlayChainSpine("score", false,
                   Bound<ElementCurtain>(this,
                                         [](ElementCurtain& view) {
                                             view.scoreRunning_ = false;
                                             view.checkLeft(true);
                                         }),
                   "change",
                   Bound<ElementCurtain>(this, [](ElementCurtain& view) { view.checkLeft(false); }));
}

// Called with false at the "change" event and with true at the end, so a count that reaches zero
// between the two is still caught. "breath" resumes at the end only, since starting it at the
// event would cut "score" short.
void ElementCurtain::checkLeft(bool completed) {
    if (_leftCount < 1) {
        ReadyToClearCurtain();
    } else if (completed && !_isCleared) {
        PlayChainSpine("breath", true, {});
    }
}

void ElementCurtain::ReadyToClearCurtain() {
    if (_isCleared) return;
    // Set before any play, as the event and the end of "score" can both arrive here and the
    // callbacks below may run at once.
    _isCleared = true;
    BattlePoolManager* pools = ViewContext().pools;
    if (ParticleEntity* score =
            PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Curtain_Clear_Score),
                         GetPiecesFlyTargetPos(), -1, {}, false, 0.0f, true)) {
        // Held with its spawn number so that returnScoreParticle can hand it back when "explosion"
        // ends or the view is reset.
        scoreParticle_ = plat::Ref<ParticleEntity>(*score);
        scoreParticleUse_ = pools != nullptr ? pools->SpawnOrder(*score) : 0;
        if (plat::Canvas* canvas = _numCanvas.get()) {
            score->node().setParent(&canvas->node(), false);
            score->node().transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        }
    }
    PlayAudio("sfx_curtain_chain_break");
    // The cloth starts to roll at the event, while the chain is still breaking; the end of the
    // animation merely gives the score particle back.
    PlayChainSpine("explosion", false,
                   Bound<ElementCurtain>(this, [](ElementCurtain& view) { view.returnScoreParticle(); }),
                   "explosion", Bound<ElementCurtain>(this, [](ElementCurtain& view) {
                       view.PlayParticle(GetCurtainChainClearEffectType(view.height_), -1, {}, true, 0.0f,
                                         true);
                       view.ClearCurtain();
                   }));
    if (plat::Text* text = _countText.get()) plat::Tweens::of(platform()).fade(*text, 0.0f, 0.5);
}

void ElementCurtain::ClearCurtain() {
    if (rolling_) return;
    rolling_ = true;
    plat::SpriteRenderer* cloth = _bg_Back.get();
    // Runs after the roll, or immediately when there is no cloth. The rolling_ guard above keeps
    // the engine from being told twice in one use.
    auto done = Bound<ElementCurtain>(this, [](ElementCurtain& view) {
        view.PlayCurtainTopClearEffect();
        if (plat::SpriteRenderer* back = view._bg_Back.get()) back->node().setActive(false);
        ElementEnginePort::Current().completeCurtainDestroy(view.curtainId_);
        view.DelayCall(
            kDespawnSeconds, [&view] { view.DelayClear(); }, false);
    });
    if (cloth == nullptr) {
        done();
        return;
    }
    // The tween reads and writes the cloth through this reference and checks it each time, so an
    // empty one is skipped.
    const plat::Ref<plat::SpriteRenderer> held(*cloth);
    plat::TweenProperty<float> property{
        plat::Ref<plat::Object>(*cloth),
        [held] { return held.get() != nullptr ? held.get()->size().y : 0.0f; },
        [held](const float& h) {
            if (plat::SpriteRenderer* c = held.get()) c->setSize({c->size().x, h});
        }};
    // The height shrinks to 1.0, not to 0, while the width stays; the completion then hides what
    // remains. A cloth 2.13 high goes to 1.0 in 0.37 seconds, slowly at first.
    plat::Tweens::of(platform())
        .to<float>(std::move(property), 1.0f, kRollSeconds)
        .setEase(plat::Ease::InQuad)
        .onComplete(std::move(done));
}

// Plays one effect per column, centred on the view. Width 3 with tiles of 0.71 gives offsets
// -0.71, 0 and 0.71; width 2 gives -0.355 and 0.355.
void ElementCurtain::PlayCurtainTopClearEffect() {
    const plat::Vec3 at = node().transform().position();
    const float w = curtainTileSize().x;
    for (std::int32_t col = 0; col < width_; ++col) {
        const float x = at.x + (static_cast<float>(col) - static_cast<float>(width_ - 1) / 2.0f) * w;
        PlayParticle(toBattleObjectType(EBattleParticleType::Effect_Curtain_Clear_Top), {x, at.y, at.z}, -1,
                     {}, true, 0.0f, true);
    }
}

// The skeleton goes back only if its spawn number still matches, so one that the pool has since
// handed to another user is left alone. Zero means nothing is held, which makes a second call
// harmless.
void ElementCurtain::returnChain() {
    plat::SkeletonAnimation* chain = _skeletonChain.get();
    BattlePoolManager* pools = ViewContext().pools;
    if (chain != nullptr && pools != nullptr && pools->SpawnOrder(*chain) == chainUse_ && chainUse_ != 0)
        pools->DespawnComponent(chain, false);
    _skeletonChain = {};
    chainUse_ = 0;
}

// Follows the same rule as returnChain; a reset after "explosion" has ended finds nothing held.
void ElementCurtain::returnScoreParticle() {
    ParticleEntity* score = scoreParticle_.get();
    BattlePoolManager* pools = ViewContext().pools;
    if (score != nullptr && pools != nullptr && scoreParticleUse_ != 0 &&
        pools->SpawnOrder(*score) == scoreParticleUse_)
        pools->DespawnComponent(score, false);
    scoreParticle_ = {};
    scoreParticleUse_ = 0;
}

void ElementCurtain::DelayClear() {
    returnChain();
    Despawn(true);
}

// Undoes what a clear changes, the hidden cloth and the faded number, so a reused view starts
// visible. The cloth's size is set again by the next HandleOnInitData. Pool objects are returned
// here too, for a view that goes before its clear has finished.
void ElementCurtain::HandleOnResetData() {
    if (plat::SpriteRenderer* back = _bg_Back.get()) back->node().setActive(true);
    if (plat::Text* text = _countText.get()) {
        plat::Color c = text->color();
        c.a = 1.0f;
        text->setColor(c);
    }
    _isCleared = false;
    scoreRunning_ = false;
    rolling_ = false;
    _leftCount = 0;
    curtainId_ = 0;
    returnScoreParticle();
    returnChain();
}

}  // namespace m3
