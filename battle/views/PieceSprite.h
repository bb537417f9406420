#pragma once

#include "battle/views/BattlePieceBase.h"

#include "platform/scene/Renderer.h"

#include <string>

namespace m3 {

// PieceSprite: a single sprite of a joined area or a tile corner, pooled as a piece view with no
// default layer.
class PieceSprite : public plat::Cloneable<PieceSprite, BattlePieceBase> {
public:
    plat::Ref<plat::SpriteRenderer> _sprite;

    void LoadSprite(const std::string& spriteName) {
        BattleEntityBase::LoadSprite(_sprite.get(), spriteName);
    }
    void OnInitData(BlockBase* /*block*/) override {}
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override {
        SetRendererSortingOrder(_sprite.get(), sortingOrder, multiplication);
    }

protected:
    void remapReferences(const plat::RefRemap& remap) override {
        BattlePieceBase::remapReferences(remap);
        _sprite = remap(_sprite);
    }
};

}  // namespace m3
