#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include <cstdint>
#include <string>

namespace m3 {

struct CoordinateInt;

// ElementFence: a bar on one side of a cell.
class ElementFence : public plat::Cloneable<ElementFence, ElementPieceBase> {
public:
    static constexpr std::int32_t kLayer = -289;  // Fence

    plat::Ref<plat::SpriteRenderer> _sprite;

    std::int32_t _sortingOrder() const override { return kLayer; }
    void HandleOnInitData(const ItemBase* item) override;
    void OnSetSortingOrder(std::int32_t sortingOrder, bool /*multiplication*/) override;
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;

    // The shift from the cell's centre and the sprite; no sprite for a side that is none.
    struct Side {
        plat::Vec3 offset;
        std::string sprite;
    };
    static Side SideFor(CoordinateInt side, float halfTileWidth);

protected:
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3
