#pragma once

#include "battle/views/NormalPieceBase.h"

#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include <cstdint>

namespace m3 {

class ParticleEntity;

// A balloon: one sprite and no highlight of its own; cleared, it leaves at once (its burst is the
// match effects' to show).
class PieceNormal_Balloon : public plat::Cloneable<PieceNormal_Balloon, NormalPieceBase> {
public:
    plat::Ref<plat::SpriteRenderer> _pieceSprite;
    plat::Ref<ParticleEntity> _outlineEffect;  // carried by the template; no call uses it

    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void OnClear(const PieceClearData& data, std::int32_t realLevel,
                 std::int32_t recordCurrentLevel) override;

protected:
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3
