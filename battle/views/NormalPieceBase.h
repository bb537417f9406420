#pragma once

#include "battle/views/BattlePieceBase.h"

#include "platform/anim/Animator.h"
#include "platform/anim/BoneFollower.h"
#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include "engine/blocks/MyElement.h"
#include "engine/blocks/Pieces.h"
#include "engine/core/CoordinateInt.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace m3 {

class ParticleEntity;
namespace plat {
class SkeletonAnimation;
}

// What a normal piece is told when the engine removes it.
struct PieceClearData {
    bool IsFromMatchChain = false;  // removed by an ordinary match of its colour
};

// The movement animation a piece last played.
enum class EPieceMoveDirection : std::int32_t {
    None = 0,
    TurnLeftDown = 1,
    DropLeftDown = 2,
    TurnLeftTop = 3,
    DropLeftTop = 4,
    TurnRightDown = 5,
    DropRightDown = 6,
    TurnRightTop = 7,
    DropRightTop = 8,
    DropDown = 9,
    DropTop = 10,
    DropLeft = 11,
    DropRight = 12,
};

// NormalPieceBase: the view of a piece. Adds the common animator (squash and stretch of falls,
// turns and landings, the shake of a linked piece), a bone follower that lets the piece ride an
// ice box's animation, the colour-link particle and the clear path that hands the kind the piece's
// real remaining level. The piece is held by a checked reference: a later frame may find it gone.
class NormalPieceBase : public BattlePieceBase {
public:
    static constexpr std::int32_t kPiecesLayer = -479;

    plat::Ref<plat::Animator> _commonAnimator;         // optional
    plat::Ref<plat::BoneFollower> _pieceBoneFollower;  // optional

    // ---- Kind hooks ----
    virtual void HandleOnInitData(Pieces* /*pieces*/) {}
    virtual void PlayShakeAnimation();
    virtual void ShowOuterGlow(bool /*visible*/) {}
    virtual void ShowOutline(bool /*visible*/) {}
    virtual plat::SpriteRenderer* GetOuterGlowSprite() { return nullptr; }
    virtual void OnClick() {}
    virtual void OnClear(const PieceClearData& /*data*/, std::int32_t /*realLevel*/,
                         std::int32_t /*recordCurrentLevel*/) {}
    virtual void HandleOnResetData() {}

    // ---- Overrides of the piece base ----
    std::int32_t _sortingOrder() const override { return kPiecesLayer; }
    bool _setDefaultPosition() const override { return true; }
    bool _canDrop() const override { return true; }
    void OnCreate() override;
    void OnInitData(BlockBase* block) override;
    void HandleDropStateChanged(EDropState state) override;
    void OnResetData() override;

    // ---- Common animations ----
    // Plays the state on the common animator; onComplete runs when it ends, or at once when it
    // cannot run (no animator, hidden object), so nothing waits on it for ever.
    void PlayCommonAnimation(std::string_view animationName, Callback onComplete);
    void PlayCommonAnimation(CoordinateInt direction, bool isDropEnd);
    static EPieceMoveDirection GetCommonAnimationType(CoordinateInt direction, bool isDropEnd);
    std::string_view GetCommonAnimationName(EPieceMoveDirection type) const;  // a literal
    void StopCommonAnimation();
    void ResetCommonAnimator();
    void ResetDropState() { _lastDropState = EPieceMoveDirection::None; }
    EPieceMoveDirection LastDropState() const { return _lastDropState; }

    // ---- Sprites, bone follower, ice box ----
    static std::string GetPieceSpriteName(const Pieces* pieces);
    void SetBoneFollower(plat::SkeletonAnimation* skeleton, std::string_view boneName);
    void ResetBoneFollower();
    void AttachIceBox(BattlePieceBase* iceBox, plat::SkeletonAnimation* lowerSkeleton);
    void DetachIceBox();
    void ResetIceBoxInfo() { _iceBox = {}; }
    BattlePieceBase* IceBox() const { return _iceBox.get(); }

    // ---- Colour link ----
    void LinkByColor();
    void DelinkByColor();
    void ResetColorLinkData();
    bool IsLinkByColor() const { return _isLinkByColor; }
    ParticleEntity* ColorLinkEffect() const { return _colorLinkEffect.get(ViewContext()); }

    // ---- Clear ----
    void Clear(const PieceClearData& data);
    std::int32_t GetRealLevel() const;
    Pieces* GetPieces() const { return _pieces.get(); }
    void ResetPieceData() { _pieces.reset(); }

    // Whether the new piece art is on for this run.
    static bool UseNewPieces();

protected:
    NormalPieceBase() = default;
    NormalPieceBase(const NormalPieceBase&) = default;
    void remapReferences(const plat::RefRemap& remap) override;
    // The common animator's object, or the view's own when there is no animator.
    plat::Node& commonNode();
    // A held particle and the pools' spawn number it had: returned only while it is still that
    // spawn, so a particle that went back by itself (and maybe out again) is not returned twice.
    struct HeldParticle {
        plat::Ref<ParticleEntity> effect;
        std::uint64_t use = 0;
        void hold(const BattleViewContext& context, ParticleEntity* particle);
        ParticleEntity* get(const BattleViewContext& context) const;
        void release(const BattleViewContext& context);  // back to its pool when still held, then forgotten
    };

private:
    BlockRef<Pieces> _pieces;
    EPieceMoveDirection _lastDropState = EPieceMoveDirection::None;
    bool _isLinkByColor = false;
    HeldParticle _colorLinkEffect;
    plat::Ref<BattlePieceBase> _iceBox;
};

// SpecialPieceBase: the view of a piece made by a match of four or more. Adds an outline and an
// outer glow in the bottom of the next layer up, an idle loop behind a gate that looks at the
// elements covering the piece, a hint animation behind a per-kind switch and a merge particle.
class SpecialPieceBase : public NormalPieceBase {
public:
    // Element kinds that, lying on the piece's cell, count as covering it for the idle gate.
    static constexpr std::array<MyElement, 4> _affectIdleElements{
        MyElement::Ele_Vine, MyElement::Ele_IceBox, MyElement::Ele_Honey, MyElement::Ele_IceBrick};

    plat::Ref<plat::SpriteRenderer> _outline;    // optional
    plat::Ref<plat::SpriteRenderer> _outerGlow;  // optional

    // ---- Kind hooks ----
    virtual bool _canPlayMatchNoticeAnimation() const { return false; }
    virtual bool _canPlayIdleAnimation() const { return false; }
    virtual void DoPlayIdleAnimation() {}
    virtual void StopIdleAnimation() {}
    virtual void OnPlayMergeAnimation() {}
    virtual void OnPlayPiecesNoticeAnimation() {}

    // ---- Overrides of the normal piece base ----
    void HandleOnInitData(Pieces* pieces) override;
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void ShowOutline(bool visible) override;
    void ShowOuterGlow(bool visible) override;
    plat::SpriteRenderer* GetOuterGlowSprite() override { return _outerGlow.get(); }
    void PlayShakeAnimation() override;
    void HandleOnResetData() override;

    // Starts the idle loop unless the gate says the piece may idle on its own.
    void PlayIdleAnimation();
    bool CanPlayIdleAnimation() const;
    void PlayMergeAnimation();
    void PlayPiecesNoticeAnimation();
    void ResetMergeEffectData();
    ParticleEntity* MergeEffect() const { return _mergetEffect.get(ViewContext()); }

protected:
    SpecialPieceBase() = default;
    SpecialPieceBase(const SpecialPieceBase&) = default;
    void remapReferences(const plat::RefRemap& remap) override;

private:
    HeldParticle _mergetEffect;
};

}  // namespace m3
