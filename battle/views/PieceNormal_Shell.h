#pragma once

#include "battle/views/NormalPieceBase.h"

#include "platform/base/Ref.h"
#include "platform/scene/MeshRenderer.h"

#include <cstdint>
#include <string>

namespace m3 {

namespace plat {
class SkeletonAnimation;
}

// The shell: a skeleton that breathes at its level, opens a step at each hit and, at its last,
// opens out and leaves. Its "start" event puts the pearl's sparkle on the board.
class PieceNormal_Shell : public plat::Cloneable<PieceNormal_Shell, NormalPieceBase> {
public:
    static constexpr std::int32_t kLayer = -340;

    plat::Ref<plat::SkeletonAnimation> _skeletonAnimation;
    plat::Ref<plat::MeshRenderer> _renderer;  // the skeleton's mesh renderer

    std::int32_t _sortingOrder() const override { return kLayer; }
    void OnCreate() override;
    void HandleOnInitData(Pieces* pieces) override;
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void OnClear(const PieceClearData& data, std::int32_t realLevel,
                 std::int32_t recordCurrentLevel) override;

    // "breath_3", "breath_2" or "breath_1" by the piece's level.
    std::string BreathName() const;
    void PlayBreath();

protected:
    void remapReferences(const plat::RefRemap& remap) override;

private:
    void onStartEvent();
};

}  // namespace m3
