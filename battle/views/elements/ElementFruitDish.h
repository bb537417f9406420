#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include "platform/anim/Animator.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"

#include <array>
#include <cstdint>

namespace m3 {

// ElementFruitDish: a two-by-two dish showing one fruit per level left; each hit sends the fruit
// that went to the target counter.
class ElementFruitDish : public plat::Cloneable<ElementFruitDish, ElementPieceBase> {
public:
    static constexpr std::size_t kFruits = 8;
    static constexpr std::int32_t kBgLayer = -328;     // FruitDish_Bg
    static constexpr std::int32_t kFruitLayer = -327;  // FruitDish
    static constexpr std::int32_t kFrontLayer = -326;  // FruitDish_Front
    static constexpr std::int32_t kFlyBgLayer = -198;  // FruitDish_Fly_Bg
    static constexpr std::int32_t kFlyLayer = -197;    // FruitDish_Fly
    static constexpr double kGoneSoundDelay = 0.5;

    plat::Ref<plat::SpriteRenderer> _background;
    plat::Ref<plat::SpriteRenderer> _front;
    std::array<plat::Ref<plat::SpriteRenderer>, kFruits> _itemRenderers;
    plat::Ref<plat::Node> _content;
    plat::Ref<plat::Animator> _animator;
    bool _isBlockClick = false;

    std::int32_t _sortingOrder() const override { return 0; }  // its layers are its own
    bool _setDefaultPosition() const override { return false; }
    void HandleOnInitData(const ItemBase* item) override;
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    void OnClick() override;
    void HandleOnResetData() override;
    void ShowFruits(std::int32_t level);
    std::int32_t ShownFruits() const;
    // Where the fruit that went at level goes from: that fruit, or the dish's centre when the
    // dish has no fruit for it.
    plat::Vec3 TokenStart(std::int32_t level) const;

protected:
    void remapReferences(const plat::RefRemap& remap) override;

private:
    void SetLayers(std::int32_t bg, std::int32_t fruit);
    void PlayMatch(std::int32_t level, Callback onComplete);
};

}  // namespace m3
