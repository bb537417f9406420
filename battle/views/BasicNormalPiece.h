#pragma once

#include "battle/views/NormalPieceBase.h"

#include "platform/anim/Animator.h"
#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include "engine/core/PiecesType.h"

#include <cstdint>

namespace m3 {

// BasicNormalPiece: a piece drawn by one sprite, with an outer glow and an outline above it in the
// next layer up (any of the four parts may be missing from the template and is then skipped).
class BasicNormalPiece : public NormalPieceBase {
public:
    plat::Ref<plat::SpriteRenderer> _pieceSprite;
    plat::Ref<plat::SpriteRenderer> _pieceOuterGlowSprite;
    plat::Ref<plat::SpriteRenderer> _pieceOutlineSprite;
    plat::Ref<plat::Animator> _pieceOutlineAnimator;

    void HandleOnInitData(Pieces* pieces) override;
    void ShowOuterGlow(bool visible) override;
    void ShowOutline(bool visible) override;
    plat::SpriteRenderer* GetOuterGlowSprite() override { return _pieceOuterGlowSprite.get(); }
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;

    // The piece is carried off by a flight (a skill, a mission or an element collects it): its
    // fly sprite shows it leaving, so the view skips its disappear animation.
    bool IsPieceFly() const;
    void PlayDisappearAnimation(Callback onComplete);
    // One light pulse, through the device handler when there is one.
    static void SingleLightVibrate();
    // Leaves as a plain piece of the colour does: a match of its colour plays the disappear
    // animation first, any other clear bursts it at once.
    void ClearInColour(const PieceClearData& data);
    void BurstInColour();  // a light pulse, the colour's burst, back to the pool
    // The colour a clear bursts in (none: no burst).
    virtual PiecesType ClearColour() const { return PiecesType::PiecesType_None; }

protected:
    BasicNormalPiece() = default;
    BasicNormalPiece(const BasicNormalPiece&) = default;
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3
