#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include "platform/base/Ref.h"
#include "platform/scene/MeshRenderer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace m3 {

// ElementIceBox: a box of ice around a piece, a back half under it and a front half over it; it
// falls with its piece and changes its layers with the fall.
class ElementIceBox : public plat::Cloneable<ElementIceBox, ElementPieceBase> {
public:
    struct Layers {
        std::int32_t down;
        std::int32_t up;
    };
    static constexpr Layers kRest{-480, -348};     // IceBox_Down, IceBox_Up
    static constexpr Layers kFalling{-395, -385};  // MaskPieces_Down, MaskPieces_Up
    static constexpr Layers kSliding{-305, -299};  // PiecesSlantMove_Down, PiecesSlantMove_Up

    plat::Ref<plat::SkeletonAnimation> _upSpine;
    plat::Ref<plat::MeshRenderer> _upRenderer;
    plat::Ref<plat::SkeletonAnimation> _downSpine;
    plat::Ref<plat::MeshRenderer> _downRenderer;

    bool _canDrop() const override { return true; }
    void OnCreate() override;
    void HandleOnInitData(const ItemBase* item) override;
    void OnSetSortingOrder(std::int32_t /*sortingOrder*/, bool /*multiplication*/) override {}  // its own
    void SetSortingOrderOnDropStateChanged(EDropState state) override;
    void HandleOnResetData() override;

    void Clear(const ItemBase& item);
    void OnClick(const ItemBase& item);
    void PlaySpine(std::string_view name, bool loop, Completion onComplete = {});
    void SetSortingOrder();  // at rest
    plat::SkeletonAnimation* GetFollowSpine() const { return _downSpine.get(); }
    static Layers LayersFor(EDropState state);

protected:
    void remapReferences(const plat::RefRemap& remap) override;

private:
    void applyLayers(Layers layers);
    void attach();
    void detach();
    std::uint64_t pieceId_ = 0;  // the enclosed piece, whose view holds the box
};

}  // namespace m3
