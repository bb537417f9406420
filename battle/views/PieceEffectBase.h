#pragma once

#include "battle/views/NormalPieceBase.h"

#include "platform/anim/Animator.h"
#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace m3 {

// PieceEffectBase: a special piece drawn by one sprite with an animator that plays its idle loop
// (and its hint, which no kind asks for). Cleared, it goes back to its pool at once: the blast
// itself is the match effects' to show.
class PieceEffectBase : public SpecialPieceBase {
public:
    plat::Ref<plat::SpriteRenderer> _pieceSprite;
    plat::Ref<plat::Animator> _pieceAnimator;

    virtual std::string_view IdleState() const = 0;  // a literal
    virtual std::string NoticeState() const { return ""; }

    void HandleOnInitData(Pieces* pieces) override;
    void DoPlayIdleAnimation() override;
    void StopIdleAnimation() override;
    void OnPlayPiecesNoticeAnimation() override;
    void OnPlayMergeAnimation() override { PlayIdleAnimation(); }
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void OnClear(const PieceClearData& data, std::int32_t realLevel,
                 std::int32_t recordCurrentLevel) override;
    void HandleOnResetData() override;
    void LoadSprite();  // the piece's sprite again

protected:
    PieceEffectBase() = default;
    PieceEffectBase(const PieceEffectBase&) = default;
    void remapReferences(const plat::RefRemap& remap) override;
    void stopPieceAnimator();  // off, its object back at rest and shown
};

// The bomb: a fireworks sprite one order above its piece.
class PieceEffect_Bomb : public plat::Cloneable<PieceEffect_Bomb, PieceEffectBase> {
public:
    static constexpr std::int32_t kLayer = -478;
    plat::Ref<plat::SpriteRenderer> _pieceFireworksSprite;
    plat::Ref<plat::Animator> _pieceFireworksAnimator;  // carried by the template; no call uses it

    std::int32_t _sortingOrder() const override { return kLayer; }
    std::string_view IdleState() const override { return "pieces_bomb_Anim"; }
    std::string NoticeState() const override { return "pieces_bomb_remind_Anim"; }
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;

protected:
    void remapReferences(const plat::RefRemap& remap) override;
};

// The colour bomb: its glow and outline keep their template orders.
class PieceEffect_Color : public plat::Cloneable<PieceEffect_Color, PieceEffectBase> {
public:
    static constexpr std::int32_t kLayer = -474;
    std::int32_t _sortingOrder() const override { return kLayer; }
    std::string_view IdleState() const override;
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
};

class PieceEffect_Fish : public plat::Cloneable<PieceEffect_Fish, PieceEffectBase> {
public:
    static constexpr std::int32_t kLayer = -475;
    std::int32_t _sortingOrder() const override { return kLayer; }
    std::string_view IdleState() const override { return "pieces_fish_breath_Anim"; }
    std::string NoticeState() const override { return "pieces_fish_remind_Anim"; }
};

// The line pieces: a second animator runs the line's sequence beside the idle loop.
class PieceEffectLineBase : public PieceEffectBase {
public:
    plat::Ref<plat::Animator> _sequeceAnimator;

    void DoPlayIdleAnimation() override;
    void StopIdleAnimation() override;

protected:
    PieceEffectLineBase() = default;
    PieceEffectLineBase(const PieceEffectLineBase&) = default;
    void remapReferences(const plat::RefRemap& remap) override;
};

class PieceEffect_Vertical : public plat::Cloneable<PieceEffect_Vertical, PieceEffectLineBase> {
public:
    static constexpr std::int32_t kLayer = -477;
    std::int32_t _sortingOrder() const override { return kLayer; }
    std::string_view IdleState() const override { return "Chess_Line_Vertical_Anim"; }
    std::string NoticeState() const override { return "Chess_Line_Vertical_remind_Anim"; }
};

class PieceEffect_Horizontal : public plat::Cloneable<PieceEffect_Horizontal, PieceEffectLineBase> {
public:
    static constexpr std::int32_t kLayer = -476;
    std::int32_t _sortingOrder() const override { return kLayer; }
    std::string_view IdleState() const override { return "Chess_Line_Horizontal_Anim"; }
    std::string NoticeState() const override { return "Chess_Line_remind_Horizontal_Anim"; }
};

}  // namespace m3
