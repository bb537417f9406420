#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include "platform/base/Ref.h"
#include "platform/scene/MeshRenderer.h"

#include <cstdint>

namespace m3 {

namespace plat {
class SkeletonAnimation;
}

// ElementBlackCandy: a black candy's skeleton, at its level; steps down a level at each hit and
// breaks when its linked set is matched.
class ElementBlackCandy : public plat::Cloneable<ElementBlackCandy, ElementPieceBase> {
public:
    static constexpr std::int32_t kLayer = -344;  // BlackCandy

    plat::Ref<plat::SkeletonAnimation> _spine;
    plat::Ref<plat::MeshRenderer> _renderer;

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void OnCreate() override;
    void HandleOnInitData(const ItemBase* item) override;
    void LoadBreathState(plat::SkeletonAnimation* skeleton, std::int32_t level);
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    void Break();

protected:
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3
