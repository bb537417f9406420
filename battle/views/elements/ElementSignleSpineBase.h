#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include "platform/base/Ref.h"
#include "platform/scene/MeshRenderer.h"

#include <cstdint>
#include <string_view>

namespace m3 {

namespace plat {
class SkeletonAnimation;
}

// ElementSignleSpineBase: an element drawn by one skeleton; animations cut without blending.
class ElementSignleSpineBase : public ElementPieceBase {
public:
    plat::Ref<plat::SkeletonAnimation> _spine;
    plat::Ref<plat::MeshRenderer> _spineRenderer;

    void OnCreate() override;
    // Once with onComplete, looped without (a loop given a completion is logged and plays once's
    // rules: the completion is dropped).
    void PlaySpine(std::string_view name, bool loop, Completion onComplete = {});
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;  // order x 20

protected:
    ElementSignleSpineBase() = default;
    ElementSignleSpineBase(const ElementSignleSpineBase&) = default;
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3
