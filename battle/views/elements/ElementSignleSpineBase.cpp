/*
 * Gives elements drawn by a single skeleton their shared playback, draw order and reference
 * remapping, with PlaySpine choosing between a loop and a single run.
 */
#include "battle/views/elements/ElementSignleSpineBase.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"

#include "platform/anim/SkeletonAnimation.h"

#include <string>
#include <utility>

namespace m3 {

void ElementSignleSpineBase::remapReferences(const plat::RefRemap& remap) {
    ElementPieceBase::remapReferences(remap);
    _spine = remap(_spine);
    _spineRenderer = remap(_spineRenderer);
}

void ElementSignleSpineBase::OnCreate() {
    ElementPieceBase::OnCreate();
    // Zero mix time, so a new animation replaces the old one without blending.
    AnimationHelper::SetDefaultMix(_spine.get(), 0.0f);
}

void ElementSignleSpineBase::PlaySpine(std::string_view name, bool loop, Completion onComplete) {
    if (loop) {
        // A loop has no end to report, so the completion is logged and dropped while the loop
        // still starts.
        if (onComplete) LogUtil::LogError("PlaySpine error," + std::string(name) + " loops: no completion");
        PlaySpineLoop(_spine.get(), name);
        return;
    }
    PlaySpineOnce(_spine.get(), name, std::move(onComplete));
}

void ElementSignleSpineBase::OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) {
    // Always asks for multiplication, whatever the caller passed.
    SetRendererSortingOrder(_spineRenderer.get(), sortingOrder, true);
}

}  // namespace m3
