#pragma once

#include "battle/views/BattlePieceBase.h"

#include "platform/scene/Renderer.h"

#include <cstdint>
#include <string>

namespace m3 {

// NeutralPieceView: a plain sprite standing for a piece or element whose own view is not built
// yet, so that look-ups by engine object id still find a view. The battle keeps these apart from
// the pools and takes one back once the engine no longer holds its block.
class NeutralPieceView : public plat::Cloneable<NeutralPieceView, BattlePieceBase> {
public:
    static constexpr const char* kSpriteName = "battle_neutral";
    static constexpr std::int32_t kLayer = -300;  // a piece's layer, above the tiles

    plat::Ref<plat::SpriteRenderer> _sprite;
    bool IsElement = false;
    std::string Kind;             // what it stands for: "piece_TYPE_EFFECT" or "item_TYPE"
    std::uint64_t StandsFor = 0;  // the object id of that piece or item

    std::int32_t _sortingOrder() const override { return kLayer; }
    void OnInitData(BlockBase* /*block*/) override {}
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override {
        SetRendererSortingOrder(_sprite.get(), sortingOrder, multiplication);
    }
    void Despawn(bool isElement) override;  // back to the battle's neutral views

protected:
    void remapReferences(const plat::RefRemap& remap) override {
        BattlePieceBase::remapReferences(remap);
        _sprite = remap(_sprite);
    }
};

}  // namespace m3
