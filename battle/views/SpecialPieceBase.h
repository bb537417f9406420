#pragma once

#include "battle/views/NormalPieceBase.h"

#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include "engine/blocks/MyElement.h"

#include <array>
#include <cstdint>

namespace m3 {

class ParticleEntity;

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
    ParticleEntity* MergeEffect() const { return _mergetEffect.get(); }

protected:
    SpecialPieceBase() = default;
    SpecialPieceBase(const SpecialPieceBase&) = default;
    void remapReferences(const plat::RefRemap& remap) override;

private:
    HeldParticle _mergetEffect;
};

}  // namespace m3
