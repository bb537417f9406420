#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include "platform/base/Ref.h"
#include "platform/scene/MeshRenderer.h"

#include <array>
#include <cstdint>

namespace m3 {

namespace plat {
class SkeletonAnimation;
}

// ElementBowling: a box of six pins behind a door. The first hit opens the door; each later lost
// level knocks a pin out and flies it to the level's target; at level 0 the box goes.
class ElementBowling : public plat::Cloneable<ElementBowling, ElementPieceBase> {
public:
    static constexpr std::int32_t kLayer = -319;  // Bowling
    static constexpr std::size_t kPins = 6;
    static constexpr float kPinFlyGap = 0.1f;  // between the pins a drill sends

    plat::Ref<plat::SkeletonAnimation> _background;
    plat::Ref<plat::MeshRenderer> _backgroundRenderer;
    plat::Ref<plat::SkeletonAnimation> _frontground;
    plat::Ref<plat::MeshRenderer> _frontgroundRenderer;
    std::array<plat::Ref<plat::MeshRenderer>, kPins> _bottleRenderers;
    std::array<plat::Ref<plat::SkeletonAnimation>, kPins> _bowlingList;
    std::array<plat::Ref<plat::Node>, kPins> _bowlingPosList;
    bool _isBlockClick = false;
    std::int32_t _oldLevel = 0;

    std::int32_t _sortingOrder() const override { return kLayer; }
    void HandleOnInitData(const ItemBase* item) override;
    void LoadPositionInfo(const ItemBase& bowling);
    void LoadBgSpineState();
    void LoadBowlingList();
    // Back, pins and door all inside the kind's band: back at layer x 20, the pins one apart above
    // it, the door above the pins.
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    void OnClick() override;

protected:
    void remapReferences(const plat::RefRemap& remap) override;

private:
    void flyPin(std::size_t index, MissionTypeEnum missionType, float delay);
};

}  // namespace m3
