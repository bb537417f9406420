#pragma once

#include "battle/views/BattlePieceBase.h"

#include "platform/base/InlineCallback.h"

#include "engine/core/RecordMission.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace m3 {

class ItemBase;
class MsgItemMatch;
namespace plat {
class Animator;
class SkeletonAnimation;
}  // namespace plat

// ElementPieceBase: the view of one board element. It reads its engine item through const access
// only, and every callback it hands to a tween, an animation or a flight belongs to its current
// binding: once the view is reset (back to its pool) or bound again, those callbacks do nothing.
class ElementPieceBase : public BattlePieceBase {
public:
    using Callback = std::function<void()>;
    // What a skeleton's play calls at its end: kept inline, so a bound completion of a few words
    // costs no heap.
    using Completion = plat::InlineCallback;

    // ---- Kind hooks, in this order ----
    virtual void HandleOnInitData(const ItemBase* item) = 0;
    virtual void OnClick() {}
    // msg: the engine's match of the item; recordCurrentLevel: the hits left as counted here.
    virtual void OnClear(const MsgItemMatch& /*msg*/, bool /*isMission*/, MissionTypeEnum /*missionType*/,
                         std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {}
    virtual void HandleOnResetData() {}

    // ---- Overrides of the piece view base ----
    void OnInitData(BlockBase* block) final;
    void SetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;  // reported as "order"
    void OnSetSortingOrder(std::int32_t /*sortingOrder*/, bool /*multiplication*/) override {}
    void OnResetData() final;

    // The item shown; none once the engine let it go or the view was reset.
    const ItemBase* _itemBase() const;
    std::string GetElementSpriteName(const ItemBase* item) const;
    // One hit counted (never below 0), then OnClear with the count.
    void Clear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType, Callback onComplete);

    // The level drawn from now on is the engine's own (a kind whose level also changes through
    // messages of its own, or not at every hit, calls this where it redraws).
    void ShowItemLevel();
    // A level skill raised the element: redrawn at the engine's level.
    virtual void ShowRaisedLevel() { RefreshData(); }

    // Grows with every binding and reset: a callback made under one serial is dropped under another.
    std::uint64_t BindingSerial() const { return binding_; }

    // ---- Playback every element view shares ----
    // A skeleton's animation once; a one-shot the data lacks (or that cannot run) counts as ended
    // now, logged, so whatever waits on it still goes on.
    void PlaySpineOnce(plat::SkeletonAnimation* skeleton, std::string_view name, Completion onComplete);
    void PlaySpineLoop(plat::SkeletonAnimation* skeleton, std::string_view name);
    // Once, with an action at the named event of the animation; an animation that cannot run or
    // lacks the event runs the action at its end (now, when it cannot run), so it is never lost.
    void PlaySpineOnceWithEvent(plat::SkeletonAnimation* skeleton, std::string_view name,
                                std::string_view eventName, Callback eventAction, Callback onComplete = {});
    // An animator state; with a wait, as for the skeletons.
    void PlayState(plat::Animator* animator, std::string_view name, Callback onComplete = {});
    // A delayed call of this binding (unscaled time when unscaled).
    void DelayCall(double seconds, Callback fn, bool unscaled);
    // Mission units to the in-level targets over the message bus.
    static void SendMissionNoFly(MissionTypeEnum missionType);
    static void SendMissionUpdate(MissionTypeEnum missionType, std::int32_t count);
    static void SendMissionAdd(MissionTypeEnum missionType);
    // A spread of chocolate (or marshmallow) raises the engine's target only when the target is
    // "every one on the board": the counter takes one more exactly then.
    static bool SpreadRaisesTarget(const BattleViewContext& context, bool marshmallow);
    // One line of what the element does, for a watcher of the battle: kind (clear, sprite,
    // order, click) and fields; the item kind and id are added here.
    void ReportElement(std::string_view kind, const std::string& fields) const;
    // The view's own sprite load: reported as "sprite", grey where the art is missing.
    void LoadElementSprite(plat::SpriteRenderer* renderer, const std::string& spriteName);
    // The special piece on the item's cell starts to idle (a cover over it went or gave way).
    static void WakeSpecialPieceOnCell(const BattleViewContext& context, const ItemBase* item);

protected:
    ElementPieceBase() = default;
    ElementPieceBase(const ElementPieceBase&) = default;

    // fn(view) when the view still has this binding when called. The callable is handed back as
    // it is (not in a std::function of its own): a Completion or a tween keeps it inline.
    template <class T, class F>
    auto Bound(T* self, F fn) const {
        plat::Ref<T> ref(*self);
        const std::uint64_t serial = binding_;
        return [ref, serial, fn = std::move(fn)] {
            T* view = ref.get();
            if (view != nullptr && view->BindingSerial() == serial) std::invoke(fn, *view);
        };
    }

private:
    std::uint64_t binding_ = 0;
    std::uint64_t itemId_ = 0;
    std::int32_t itemKind_ = 0;
};

}  // namespace m3
