/*
 * Declares a stone view that takes its picture and its bursts from a colour number and a level. It
 * has to be given its item before it is cleared, because OnClear reuses the colour stored then.
 */
#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include "platform/anim/Animator.h"
#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include <cstdint>
#include <string>

namespace m3 {

// ElementColorStone: a stone of one piece colour, up to three levels, a picture per level.
class ElementColorStone : public plat::Cloneable<ElementColorStone, ElementPieceBase> {
public:
    static constexpr std::int32_t kLayer = -335;  // ColourStone

    plat::Ref<plat::SpriteRenderer> _stoneSprite;
    plat::Ref<plat::Animator> _animator;

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* item) override { LoadStoneSprite(item); }
    void LoadStoneSprite(const ItemBase* item);
    static std::string GetSpriteName(std::int32_t colour, std::int32_t level);
    // Accepts levels 0 to 2, since a burst can follow the loss of the last level, while
    // GetSpriteName accepts 1 to 3.
    static BattleObjectType ParticleType(std::int32_t colour, std::int32_t level);
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    void PlayParticle(std::int32_t colour, std::int32_t level);
    void HandleOnResetData() override;

protected:
    void remapReferences(const plat::RefRemap& remap) override;

private:
    // Colour number of the stone last loaded, 1 to 6, or 0 after a reset or for an item of another
    // kind.
    std::int32_t colour_ = 0;
};

}  // namespace m3
