#pragma once

#include "battle/views/BattleEntityBase.h"

#include "platform/anim/Animator.h"
#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include "engine/blocks/BlockBase.h"
#include "engine/blocks/BlockRef.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace m3 {

// EDropState: how the block of a view moves while the board refills.
enum class EDropState : std::int32_t {
    DropState_None = 0,            // at rest
    DropState_IsMoveStraight = 1,  // falling straight down
    DropState_IsMoveSlant = 2,     // sliding diagonally
};

// The drop state a view shows for a block: straight or slanted while it drops, else at rest.
EDropState ViewDropState(const BlockBase& block);

// BattlePieceBase: the view of one engine block (a piece or an element). It binds the block by
// a checked reference (never the record itself), places itself at the block's cell, keeps its
// drop shadow 0.04 below it and its sorting order in its default layer, follows the drop states
// the battle reports, and counts the hits it has shown.
class BattlePieceBase : public BattleEntityBase {
public:
    plat::Ref<plat::SpriteRenderer> _shadeSprite;  // optional: every shadow call does nothing without it
    plat::Ref<plat::Animator> _shadeAnimator;      // optional

    // ---- Kind hooks ----
    virtual std::int32_t _sortingOrder() const { return 0; }  // 0: no default layer
    virtual bool _setDefaultPosition() const { return false; }
    virtual bool _canDrop() const { return false; }  // only views that drop follow drop states
    virtual void BeforeInitData(BlockBase* /*block*/) {}
    virtual void OnInitData(BlockBase* block) = 0;
    virtual void RefreshData() { InitData(_block.get()); }
    virtual void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) = 0;
    virtual void SetSortingOrderOnDropStateChanged(EDropState state);
    virtual void HandleDropStateChanged(EDropState /*state*/) {}
    virtual void OnResetData() {}

    // ---- Overrides of the entity base ----
    void SetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;  // the shadow too
    void Despawn(bool isElement) override;  // always as an element view
    void ResetData() override;

    // ---- Binding and placement ----
    void InitData(BlockBase* block);
    BlockBase* Block() const { return _block.get(); }   // none once the block is gone
    std::uint64_t BlockId() const { return blockId_; }  // the engine object id it was bound to
    std::int32_t GetRecordCurrentLevel() const { return _recordCurrentLevel; }
    void SetRecordCurrentLevel(std::int32_t level) { _recordCurrentLevel = level; }
    EDropState CurrentDropState() const { return _currentEDropState; }
    void InitShade() { FormatShadePosition(); }
    void InitPos(BlockBase* block);
    void InitSortingOrder() { SetDefaultSortingOrder(); }
    void FormatShadePosition();
    void SetDefaultSortingOrder();
    void SetShadeSortingOrder(std::int32_t sortingOrder, bool multiplication);
    void OnDropStateChanged(EDropState state);
    void LoadShadeSprite(const std::string& spriteName);
    void ShowShade(bool visible);
    void PlayShadeAnimation(std::string_view animationName);
    void PlayShadeInAnimation() { PlayShadeAnimation("Ani_BattlePieces_ShadeIn"); }
    void Clear();  // one hit shown; never below 0

    // View initialisations since start, wrapping; each view sits a little further along z, and
    // the depth wraps after 2^20 of them so it never stops growing nor leaves its band.
    static std::uint32_t InitIndex() { return _index; }
    static float InitDepth(std::uint32_t index) { return static_cast<float>(index & 0xFFFFFu) * 0.000001f; }
    static void SetInitIndex(std::uint32_t index) { _index = index; }  // tests

protected:
    BattlePieceBase() = default;
    BattlePieceBase(const BattlePieceBase&) = default;
    void remapReferences(const plat::RefRemap& remap) override;

private:
    BlockRef<BlockBase> _block;
    std::uint64_t blockId_ = 0;
    EDropState _currentEDropState = EDropState::DropState_None;
    std::int32_t _recordCurrentLevel = 0;
    inline static std::uint32_t _index = 0;
};

}  // namespace m3
