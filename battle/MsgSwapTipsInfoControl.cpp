/*
 * Shows the player a possible swap after a spell of idling. OnUpdate counts idle time and asks the
 * engine for a match; the answer arrives in OnReceiveMsg, which stores piece ids and a kind, and
 * DoNotice plays the matching animation and arms the timer for the next repetition. The handlers
 * record what they start or alter in shared lists of sequences, nudged views, glowing views and
 * particles, and ClearAllSwapTips uses those lists to undo it. The outline drawn by DrawHintLine
 * is kept in a list of its own.
 */
#include "battle/MsgSwapTipsInfoControl.h"

#include "battle/BattleGuide.h"
#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattleObjectType.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattlePropUseControl.h"
#include "battle/BattleViewObserver.h"
#include "battle/views/NormalPieceBase.h"

#include "ui/effects/ParticleEntity.h"

#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"
#include "core/storage/BattleKeys.h"

#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchChain.h"
#include "engine/board/MatchSwap.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"

#include <algorithm>
#include <string>

namespace m3 {
namespace {

// Names the frame callback for both adding and removing it, so the two calls must use the same
// key.
constexpr const char* kSwapTipsFrameKey = "MsgSwapTipsInfoControl.OnUpdate";
constexpr int kRepeats = 3;  // every hint animation plays three times in a row

// Id 0 stands for "no piece". Looking ids up afresh for each showing means a piece that has left
// the board comes back as null instead of as a stale pointer.
Pieces* pieceWithId(std::uint64_t id) {
    if (id == 0) return nullptr;
    GameDirector& director = GameDirector::getInstance();
    return director.isLevelLoaded() ? director.getPiecesWithID(id) : nullptr;
}

// A null piece gives a null view, so callers that have checked the view may also use the piece.
NormalPieceBase* viewOf(const Pieces* piece) {
    BattleManager* battle = BattleManager::getInstance();
    if (piece == nullptr || battle == nullptr) return nullptr;
    return battle->GetElementObject<NormalPieceBase>(piece->ObjUUID());
}

plat::Vec3 worldOf(const NormalPieceBase& view) {
    return view.node().transform().position();
}

// A point one seventh of the way from heavy to light: with heavy at x 0 and light at x 70 the
// result is x 10. This keeps a nudge a small hint and not a full swap.
plat::Vec3 sevenths(plat::Vec3 heavy, plat::Vec3 light) {
    return (heavy * 6.0f + light) * (1.0f / 7.0f);
}

const char* kindName(MsgSwapTipsInfoControl::HintKind kind) {
    switch (kind) {
        case MsgSwapTipsInfoControl::HintKind::TwoEffects: return "two_effects";
        case MsgSwapTipsInfoControl::HintKind::SingleEffect: return "single_effect";
        case MsgSwapTipsInfoControl::HintKind::Color: return "color";
        case MsgSwapTipsInfoControl::HintKind::Normal: return "normal";
        case MsgSwapTipsInfoControl::HintKind::None: break;
    }
    return "none";
}

// Gives column then row, so column 3 and row 5 read "3,5"; a missing piece reads "-".
std::string cellOf(const Pieces* piece) {
    if (piece == nullptr) return "-";
    return std::to_string(piece->Column.get()) + "," + std::to_string(piece->Row.get());
}

bool isColor(const Pieces* piece) {
    return piece != nullptr && piece->EffectType() == PiecesEffectType::PiecesEffect_Color;
}

}  // namespace

// Particles are pooled, so the same object may since have been handed out for another effect. The
// spawn order noted when it was taken must still match; otherwise this returns null and the hint
// leaves the particle alone.
ParticleEntity* MsgSwapTipsInfoControl::HeldParticle::get() const {
    ParticleEntity* particle = effect.get();
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    if (particle == nullptr || pools == nullptr || use == 0 || pools->SpawnOrder(*particle) != use)
        return nullptr;
    return particle;
}

MsgSwapTipsInfoControl::MsgSwapTipsInfoControl() {
    if (GameManager* game = GameManager::instance()) {
        // The delegate doesn't own this object, so it must be removed before the object dies;
        // DoRelease and the destructor both see to that.
        game->AddHandleUpdate(plat::Delegate<>::bindUnowned(this, kSwapTipsFrameKey, [this] {
            const GameManager* frameSource = GameManager::instance();
            if (frameSource != nullptr)
                OnUpdate(static_cast<float>(frameSource->platform().time().deltaTime()));
        }));
        frameCallbackAdded_ = true;
    }
    LoadHintOpenState();
}

MsgSwapTipsInfoControl::~MsgSwapTipsInfoControl() {
    removeFrameCallback();
}

void MsgSwapTipsInfoControl::removeFrameCallback() {
    if (!frameCallbackAdded_) return;
    // Cleared before the removal, so DoRelease followed by the destructor removes the callback
    // once. The delegate passed below has an empty body: owner and key identify the entry.
    frameCallbackAdded_ = false;
    if (GameManager* game = GameManager::instance())
        game->RemoveHandleUpdate(plat::Delegate<>::bindUnowned(this, kSwapTipsFrameKey, [] {}));
}

void MsgSwapTipsInfoControl::DoRelease() {
    removeFrameCallback();
    ClearAllSwapTips();
    // Needed as well as the call above, since ClearAllSwapTips returns early when no hint is
    // running and would then leave an outline on the board.
    ClearTipsLine();
}

void MsgSwapTipsInfoControl::LoadHintOpenState() {
    _isHintOpen = BattleKeys::IsHintOpen();
    // Switching hints off also takes down one that is already showing.
    if (!_isHintOpen) ClearAllSwapTips();
}

void MsgSwapTipsInfoControl::OnUpdate(float dTime) {
    // The pending repetition runs on game time, whatever the battle does meanwhile.
    if (_isHinting && _hintTweener >= 0.0f) {
        _hintTweener -= dTime;
        if (_hintTweener <= 0.0f) {
            // A negative value means no repetition is pending. It is set before DoNotice because
            // DoNotice arms the timer again; the other way round, the new repetition would be
            // cancelled.
            _hintTweener = -1.0f;
            DoNotice();
        }
    }
    const BattleManager* battle = BattleManager::getInstance();
    GameDirector& director = GameDirector::getInstance();
    const BattlePropUseControl* props = BattlePropUseControl::getInstance();
    const bool guideOpen = BattleGuide::Get() != nullptr && BattleGuide::Get()->IsBattleGuiding();
    // Idle time must be unbroken: a single frame in which one of these conditions holds sets the
    // count back to zero. A running hint is among them, so no second one is requested on top of
    // it.
    if (!_isHintOpen || battle == nullptr || battle->BattleStatus != EBattleStatus::BattleStatus_Running ||
        guideOpen || _isHinting || !director.isLevelLoaded() ||
        director.MatchState() != GameState::GameState_WaitSwap ||
        (props != nullptr && props->IsUsingProp())) {
        _hintWaitTime = 0.0f;
        return;
    }
    _hintWaitTime += dTime;
    if (_hintWaitTime < HINT_INTERVAL_TIME) return;
    // Reset before the request, so if no hint results, the next request waits a full interval
    // instead of coming on the next frame.
    _hintWaitTime = 0.0f;
    director.getSwapMatchInfoMsg();  // message 78 arrives before this returns
}

void MsgSwapTipsInfoControl::OnReceiveMsg(MsgDispatchType msgType, const MsgBase& msgData) {
    if (msgType != MsgDispatchType::Msg_SwapTipsInfo) return;
    const auto* tips = dynamic_cast<const MsgSwapTipsInfo*>(&msgData);
    if (tips == nullptr) return;
    // Set even when the message names no pieces; from here on OnUpdate makes no new request until
    // ClearAllSwapTips resets the flag.
    _isHinting = true;
    // The record and what it points at are lent for this call: the hint keeps ids and its kind.
    const MatchSwap* swap = tips->matchSwap;
    Pieces* a = swap != nullptr ? swap->PiecesA.get() : nullptr;
    Pieces* b = swap != nullptr ? swap->PiecesB.get() : nullptr;
    hintA_ = a != nullptr ? a->ObjUUID() : 0;
    hintB_ = b != nullptr ? b->ObjUUID() : 0;
    hintChain_.clear();
    // Kept apart from the id list, because a chain that yields no pieces is still a chain:
    // HandleNormal stops without one but carries on with an empty one.
    hintHasChain_ = tips->matchChain != nullptr;
    if (hintHasChain_) {
        for (const PiecesRef& ref : tips->matchChain->getPiecesList())
            if (const Pieces* piece = ref.get()) hintChain_.push_back(piece->ObjUUID());
    }
    // The order matters. A null swap leaves both pieces null and ends here, so the next test can
    // use swap freely. A pair the engine calls a both-effects match is TwoEffects even if one of
    // them is a colour piece, and the colour test comes once both pieces are known to exist.
    if (a == nullptr && b == nullptr)
        kind_ = HintKind::None;
    else if (swap->isBothEffectPiecesSwapMatch())
        kind_ = HintKind::TwoEffects;
    else if (a == nullptr || b == nullptr)
        kind_ = HintKind::SingleEffect;
    else if (isColor(a) || isColor(b))
        kind_ = HintKind::Color;
    else
        kind_ = HintKind::Normal;
    DoNotice();
}

// A sequence goes once it is no longer active, a particle once its HeldParticle no longer
// resolves, either because it is gone or because the pool has reissued it.
void MsgSwapTipsInfoControl::dropFinishedSequences() {
    std::erase_if(_sequencesList, [](const plat::SequenceHandle& s) { return !s.isActive(); });
    std::erase_if(_swapEffectObjs, [](const HeldParticle& p) { return p.get() == nullptr; });
}

void MsgSwapTipsInfoControl::DoNotice() {
    if (kind_ == HintKind::None) {
        LogUtil::LogError("提示消息错误!!!");
        return;  // stays hinting until the next clear, with nothing scheduled
    }
    // A repetition replaces what the last showing left behind, so an idle player's lists stay short.
    dropFinishedSequences();
    ++showCount_;
    // Resolved again on every showing, so the reported cells are where the pieces stand now;
    // either may be null if its piece has gone.
    Pieces* a = pieceWithId(hintA_);
    Pieces* b = pieceWithId(hintB_);
    if (BattleViewObserver* observer = BattleManager::Services().observer)
        observer->OnHint("show", std::string("kind=") + kindName(kind_) + " a=" + cellOf(a) +
                                     " b=" + cellOf(b) + " time=" + std::to_string(showCount_));
    switch (kind_) {
        case HintKind::TwoEffects: HandleTwoEffects(a, b); break;
        case HintKind::SingleEffect: HandleSingleEffect(a, b); break;
        case HintKind::Color: HandleColor(a, b); break;
        case HintKind::Normal: HandleNormal(a, b); break;
        case HintKind::None: break;
    }
    // Armed whatever the handler managed to show, so a showing that found no views is still
    // followed by another attempt.
    _hintTweener = HINT_INTERVAL_TIME;
}

// Stores the spawn order next to the Ref at the moment of taking, which is what HeldParticle::get
// later compares. A null particle is ignored, so callers can pass the result of PlayParticle
// directly.
void MsgSwapTipsInfoControl::keepParticle(ParticleEntity* particle, std::vector<HeldParticle>& list) {
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    if (particle == nullptr || pools == nullptr) return;
    list.push_back({plat::Ref<ParticleEntity>(*particle), pools->SpawnOrder(*particle)});
}

void MsgSwapTipsInfoControl::HandleTwoEffects(Pieces* a, Pieces* b) {
    DoPieceSwapAnimation(a, b);
    DoPieceSwapAnimation(b, a);
    ++_twoEffectPiecesSwapTimes;
    // The nudges repeat with every showing, but the particles between the pieces are started on
    // the first one alone. ClearAllSwapTips sets the count back to zero for the next hint.
    if (_twoEffectPiecesSwapTimes != 1) return;
    NormalPieceBase* viewA = viewOf(a);
    NormalPieceBase* viewB = viewOf(b);
    BattleManager* battle = BattleManager::getInstance();
    if (viewA == nullptr || viewB == nullptr || battle == nullptr) return;
    const plat::Vec3 mid = (worldOf(*viewA) + worldOf(*viewB)) * 0.5f;
    // Pieces in the same row lie side by side and need no turn; otherwise the effect is turned by
    // 90 degrees. Reading a and b is fine here because both views were found.
    const float angle = a->Row.get() == b->Row.get() ? 0.0f : 90.0f;
    for (EBattleParticleType type :
         {EBattleParticleType::Effect_SwapNotice_Down, EBattleParticleType::Effect_SwapNotice_Up}) {
        ParticleEntity* particle = battle->PlayParticle(mid, toBattleObjectType(type), {}, true, 0.0f, true);
        if (particle == nullptr) continue;
        particle->node().transform().setLocalRotation(plat::Quat::fromEuler({0.0f, 0.0f, angle}));
        keepParticle(particle, _swapEffectObjs);
    }
}

void MsgSwapTipsInfoControl::HandleSingleEffect(Pieces* a, Pieces* b) {
    // One of the two is null for this kind, so the hint goes to whichever exists.
    Pieces* piece = a != nullptr ? a : b;
    if (a == nullptr) LogUtil::Log("HandleSingleEffectTips!!!");
    NormalPieceBase* view = viewOf(piece);
    BattleManager* battle = BattleManager::getInstance();
    if (view == nullptr || battle == nullptr) return;
    if (auto* special = dynamic_cast<SpecialPieceBase*>(view)) special->PlayPiecesNoticeAnimation();
    // Remembered so that ClearAllSwapTips can put the piece back to its idle animation.
    _hintSingleEffectPieces = plat::Ref<NormalPieceBase>(*view);
    for (EBattleParticleType type : {EBattleParticleType::Effect_SwapNotice_Single_Up,
                                     EBattleParticleType::Effect_SwapNotice_Single_Down}) {
        keepParticle(battle->PlayParticle(worldOf(*view), toBattleObjectType(type), {}, true, 0.0f, true),
                     _swapEffectObjs);
    }
}

// Moves a view out and back kRepeats times. The resting place is recorded at the first nudge and
// reused later: if a repetition starts while the view is at x 5 of a nudge from x 0, it still
// returns to 0 and not to 5.
void MsgSwapTipsInfoControl::NudgeView(NormalPieceBase& view, plat::Vec3 towards, bool raise) {
    const plat::Vec3 rest = worldOf(view);
    const auto known = std::find_if(nudged_.begin(), nudged_.end(),
                                    [&view](const Nudged& n) { return n.view.get() == &view; });
    // Copied before the push_back below, which may reallocate the list and invalidate the
    // iterator.
    const plat::Vec3 home = known != nudged_.end() ? known->rest : rest;
    if (known == nudged_.end()) nudged_.push_back({plat::Ref<NormalPieceBase>(view), rest});
    if (raise) view.SetSortingOrder(kPiecesSwapTop, true);
    plat::Tweens& tweens = plat::Tweens::of(view.node().platform());
    plat::SequenceHandle sequence = tweens.sequence();
    for (int i = 0; i < kRepeats; ++i) {
        sequence.append(tweens.move(view.node(), towards, kOutTime));
        sequence.append(tweens.move(view.node(), home, kBackTime));
    }
    if (raise) {
        const plat::Ref<NormalPieceBase> held(view);
        // Gives the layer back when the last nudge ends, so between showings the piece lies in its
        // normal order.
        sequence.appendCallback([held] {
            if (NormalPieceBase* live = held.get()) live->SetDefaultSortingOrder();
        });
    }
    sequence.setTarget(view.node());
    _sequencesList.push_back(sequence);
}

void MsgSwapTipsInfoControl::DoPieceSwapAnimation(Pieces* from, Pieces* to) {
    if (BattleManager::getInstance() == nullptr) {
        LogUtil::LogError("错误的情况,BattleManager为空了!");
        return;
    }
    NormalPieceBase* fromView = viewOf(from);
    NormalPieceBase* toView = viewOf(to);
    if (fromView == nullptr || toView == nullptr) {
        LogUtil::LogError("错误的情况,fromPieces|toPieces为空了!");
        return;
    }
    const auto known = std::find_if(nudged_.begin(), nudged_.end(),
                                    [fromView](const Nudged& n) { return n.view.get() == fromView; });
    // Measures from the recorded rest where there is one, so the target doesn't creep further out
    // if the view is away from its cell when a repetition begins.
    const plat::Vec3 pF = known != nudged_.end() ? known->rest : worldOf(*fromView);
    NudgeView(*fromView, sevenths(pF, worldOf(*toView)), true);
}

void MsgSwapTipsInfoControl::HandleColor(Pieces* a, Pieces* b) {
    NormalPieceBase* viewA = viewOf(a);
    NormalPieceBase* viewB = viewOf(b);
    if (viewA == nullptr || viewB == nullptr) return;
    // Both positions are read before either nudge is set up. Only colour pieces move, and if both
    // are colour pieces they move towards each other.
    const plat::Vec3 pA = worldOf(*viewA);
    const plat::Vec3 pB = worldOf(*viewB);
    if (isColor(b)) NudgeView(*viewB, sevenths(pB, pA), false);
    if (isColor(a)) NudgeView(*viewA, sevenths(pA, pB), false);
}

void MsgSwapTipsInfoControl::HandleNormal(Pieces* a, Pieces* b) {
    if (!hintHasChain_) return;  // nothing to show; the repetition still comes
    Pieces* from = nullptr;
    Pieces* to = nullptr;
    std::vector<NormalPieceBase*>& glow = glow_;
    glow.clear();
    for (std::uint64_t id : hintChain_) {
        Pieces* piece = pieceWithId(id);
        if (piece == nullptr) continue;
        // The chain member that takes part in the swap becomes the mover and is left out of the
        // glow list until after the loop. If both swapped pieces are in the chain, the later one
        // wins.
        if (piece == a || piece == b) {
            from = piece;
            to = piece == a ? b : a;
            continue;
        }
        if (NormalPieceBase* view = viewOf(piece)) glow.push_back(view);
    }
    // A line that holds neither swapped piece has no mover: its pieces still glow and pulse.
    if (from != nullptr) {
        DoPieceSwapAnimation(from, to);
        if (NormalPieceBase* view = viewOf(from)) glow.push_back(view);
    }
    DoComposedPiecesAnimation(glow);
    for (NormalPieceBase* view : glow) {
        DoNormalPiecesFade(*view);
        // Repetitions bring the same views again, so each is listed once for the clean-up however
        // often it has glowed.
        const bool known =
            std::any_of(_swapTipsNormalPieces.begin(), _swapTipsNormalPieces.end(),
                        [view](const plat::Ref<NormalPieceBase>& r) { return r.get() == view; });
        if (!known) _swapTipsNormalPieces.emplace_back(*view);
    }
}

// Each view swells to 1.05 and returns to 1 three times, six steps of kPulseTime. This touches
// scale alone, so it can run together with the mover's nudge, which changes position.
void MsgSwapTipsInfoControl::DoComposedPiecesAnimation(const std::vector<NormalPieceBase*>& views) {
    for (NormalPieceBase* view : views) {
        plat::Tweens& tweens = plat::Tweens::of(view->node().platform());
        plat::SequenceHandle sequence = tweens.sequence();
        for (int i = 0; i < kRepeats; ++i) {
            sequence.append(tweens.scale(view->node(), plat::Vec3{1.05f, 1.05f, 1.0f}, kPulseTime));
            sequence.append(tweens.scale(view->node(), plat::Vec3{1.0f, 1.0f, 1.0f}, kPulseTime));
        }
        sequence.setTarget(view->node());
        _sequencesList.push_back(sequence);
    }
}

void MsgSwapTipsInfoControl::DoNormalPiecesFade(NormalPieceBase& view) {
    view.ShowOuterGlow(true);
    plat::SpriteRenderer* glow = view.GetOuterGlowSprite();
    if (glow == nullptr || !glow->node().activeInHierarchy()) return;
    plat::Color color = glow->color();
    // Starts transparent so that the first fade-in has its full range. Each round ends at zero
    // alpha again, while the glow stays switched on until ClearAllSwapTips turns it off.
    color.a = 0.0f;
    glow->setColor(color);
    plat::Tweens& tweens = plat::Tweens::of(glow->platform());
    plat::SequenceHandle sequence = tweens.sequence();
    for (int i = 0; i < kRepeats; ++i) {
        sequence.append(tweens.fade(*glow, 1.0f, kPulseTime));
        sequence.append(tweens.fade(*glow, 0.0f, kPulseTime));
    }
    sequence.setTarget(*glow);
    _sequencesList.push_back(sequence);
}

// Ends the hint and restores each view it changed. The idle count restarts even when no hint is
// running, so a call always postpones the next one.
void MsgSwapTipsInfoControl::ClearAllSwapTips(bool /*selfClear*/) {
    _hintWaitTime = 0.0f;
    if (!_isHinting) return;
    _isHinting = false;
    if (BattleViewObserver* observer = BattleManager::Services().observer) observer->OnHint("clear", {});
    ClearTipsLine();
    // The list is moved out before the kills, because kill(true) completes a sequence and can run
    // its callbacks; the member is already empty by then.
    std::vector<plat::SequenceHandle> running;
    running.swap(_sequencesList);
    for (const plat::SequenceHandle& sequence : running) sequence.kill(true);
    // Every nudged piece is back on its cell and in its own layer, however far its nudge got.
    for (const Nudged& n : nudged_) {
        if (NormalPieceBase* view = n.view.get()) {
            // Done after the kills, so no tween of the hint can still overwrite the restored
            // position and scale.
            view->node().transform().setPosition(n.rest);
            view->node().transform().setLocalScale({1.0f, 1.0f, 1.0f});
            view->SetDefaultSortingOrder();
        }
    }
    nudged_.clear();
    if (NormalPieceBase* single = _hintSingleEffectPieces.get()) {
        if (auto* special = dynamic_cast<SpecialPieceBase*>(single)) special->PlayIdleAnimation();
    }
    _hintSingleEffectPieces = {};
    for (const plat::Ref<NormalPieceBase>& ref : _swapTipsNormalPieces) {
        if (NormalPieceBase* view = ref.get()) {
            view->node().transform().setLocalScale({1.0f, 1.0f, 1.0f});
            view->ShowOuterGlow(false);
        }
    }
    _swapTipsNormalPieces.clear();
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    for (const HeldParticle& held : _swapEffectObjs) {
        // A particle reissued by the pool resolves to null here, so another effect's particle
        // isn't despawned by mistake.
        if (ParticleEntity* particle = held.get(); particle != nullptr && pools != nullptr)
            pools->DespawnComponent(particle, false);
    }
    _swapEffectObjs.clear();
    hintA_ = 0;
    hintB_ = 0;
    hintChain_.clear();
    hintHasChain_ = false;
    kind_ = HintKind::None;
    if (_hintTweener >= 0.0f) LogUtil::Log("_hintTweener kill");
    _hintTweener = -1.0f;
    _twoEffectPiecesSwapTimes = 0;
    showCount_ = 0;
}

// Outlines a group of cells by drawing a segment on each side whose neighbour isn't in the list.
// For (2,3) and (3,3) the shared edge is skipped on both cells, leaving three sides each and six
// segments in all. An earlier outline is removed first, even if the new list is empty.
void MsgSwapTipsInfoControl::DrawHintLine(const std::vector<CellPos>& hintList) {
    ClearTipsLine();
    BattleManager* battle = BattleManager::getInstance();
    GameDirector& director = GameDirector::getInstance();
    if (battle == nullptr || !director.isLevelLoaded()) return;
    const float w = EngineContext::current().config().Cof_TileWidth;
    const float h = EngineContext::current().config().Cof_TileHeight;
    auto listed = [&hintList](std::int32_t column, std::int32_t row) {
        return std::any_of(hintList.begin(), hintList.end(),
                           [&](const CellPos& c) { return c.x == column && c.y == row; });
    };
    for (const CellPos& cell : hintList) {
        const MatchVec2 centre = director.pointForColumnRow(cell.x, cell.y);
        const plat::Vec3 c{centre.X(), centre.Y(), 0.0f};
        struct Side {
            bool missing;
            plat::Vec3 at;
            float angle;
        };
        // Each side sits half a tile from the cell's centre, and its angle turns the same segment
        // to face that side.
        const Side sides[] = {
            {!listed(cell.x, cell.y - 1), {c.x, c.y - h / 2, 0.0f}, 0.0f},
            {!listed(cell.x, cell.y + 1), {c.x, c.y + h / 2, 0.0f}, 180.0f},
            {!listed(cell.x - 1, cell.y), {c.x - w / 2, c.y, 0.0f}, -90.0f},
            {!listed(cell.x + 1, cell.y), {c.x + w / 2, c.y, 0.0f}, 90.0f},
        };
        for (const Side& side : sides) {
            if (!side.missing) continue;
            ParticleEntity* segment = battle->PlayParticle(
                side.at, toBattleObjectType(EBattleParticleType::Effect_Move_NoticeFrame), {}, false, 0.0f,
                true);
            if (segment == nullptr) continue;
            plat::Transform& transform = segment->node().transform();
            // World rotation is reset first, then the local rotation is set; the later write
            // decides the final direction.
            transform.setRotation(plat::Quat{});
            transform.setLocalScale({0.96f, 0.96f, 0.96f});
            transform.setLocalRotation(plat::Quat::fromEuler({0.0f, 0.0f, side.angle}));
            // Goes into the outline's own list, so dropFinishedSequences doesn't touch it.
            keepParticle(segment, _swapTipsLines);
        }
    }
}

// May be called repeatedly: the list is emptied each time, so a second call finds nothing to
// return to the pool.
void MsgSwapTipsInfoControl::ClearTipsLine() {
    BattlePoolManager* pools = BattlePoolManager::getInstance();
    for (const HeldParticle& held : _swapTipsLines) {
        if (ParticleEntity* particle = held.get(); particle != nullptr && pools != nullptr)
            pools->DespawnComponent(particle, false);
    }
    _swapTipsLines.clear();
}

}  // namespace m3
