#pragma once

#include "battle/views/elements/ElementPieceBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Renderer.h"

#include "engine/items/DirectionTypeEnum.h"

#include <array>
#include <cstdint>

namespace m3 {

// ElementIceCrusher: a pillar facing one way with a bar of ice in front of it. Each new ice count
// makes the pillar work while the bar shrinks to it; with no ice left the pillar finishes, once,
// and the view stays until the board goes.
class ElementIceCrusher : public plat::Cloneable<ElementIceCrusher, ElementPieceBase> {
public:
    static constexpr std::int32_t kLayer = -332;        // IceCrusher
    static constexpr std::int32_t kEffectLayer = -234;  // Effect_IceCrusher
    static constexpr float kShrinkTimeFactor = 1.6f;

    std::array<plat::Ref<plat::SkeletonAnimation>, 4> _spineList;  // left, right, top, down
    std::array<plat::Ref<plat::MeshRenderer>, 4> _spineRenderList;
    plat::Ref<plat::SpriteRenderer> _iceSprite_1;  // body
    plat::Ref<plat::SpriteRenderer> _iceSprite_2;  // end piece
    plat::Ref<plat::SkeletonAnimation> _curSpine;
    DirectionTypeEnum _direction = DirectionTypeEnum::Direction_None;
    std::int32_t _currentSize = 0;
    std::int32_t _destSize = 0;
    bool _mathing = false;
    float _cureentLenght = 0.0f;
    plat::TweenHandle _tween;

    std::int32_t _sortingOrder() const override { return kLayer; }
    void HandleOnInitData(const ItemBase* item) override;
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void HandleOnResetData() override;

    void SetSize(std::int32_t size, bool force);
    void SetDirection(DirectionTypeEnum direction);
    void SetPos(std::int32_t column, std::int32_t row);
    bool IsFinished() const { return finished_; }

    // The bar, a pure function of its length L and thickness: the body's and the end piece's
    // sizes and their x along the bar's parent.
    struct Bar {
        float bodyLength;
        float bodyX;
        float endLength;
        float endX;
        float thickness;
    };
    static Bar BarFor(float length, float thickness);
    static float LengthFor(DirectionTypeEnum direction, std::int32_t cells, float tileWidth,
                           float tileHeight);
    static float ThicknessFor(DirectionTypeEnum direction, float tileWidth, float tileHeight);
    // The pillar's index in _spineList, the parent's turn and the flip; index -1 keeps the current.
    struct Facing {
        int pillar;
        float rotationZ;
        bool flip;
    };
    static Facing FacingFor(DirectionTypeEnum direction);

protected:
    void remapReferences(const plat::RefRemap& remap) override;

private:
    void sizeStep();
    void finish();
    void drawBar(float length);
    float lengthOf(std::int32_t cells) const;
    bool finished_ = false;
    float flipSign_ = 1.0f;
};

}  // namespace m3
