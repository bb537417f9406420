#pragma once

#include "battle/effects/IElementCollectPiece.h"
#include "battle/views/elements/ElementSignleSpineBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <string>

namespace m3 {

struct CoordinateInt;

// ElementDrill: a drill facing one way, skinned by the colour it collects. Pieces of that colour
// fly into its counter; at zero it prepares, tells the engine it strikes and moves off the board,
// once.
class ElementDrill : public plat::Cloneable<ElementDrill, ElementSignleSpineBase>,
                     public IElementCollectPiece {
public:
    static constexpr std::int32_t kLayer = -336;          // Drill
    static constexpr std::int32_t kCollectLayer = -232;   // Effect_Drill_Collection
    static constexpr std::int32_t kFlyLayer = -194;       // Effect_Drill_Fly
    static constexpr std::int32_t kFlyTrailLayer = -195;  // Effect_Drill_Fly_Trail
    static constexpr float kFlyDistance = 18.125f;
    static constexpr double kFlySeconds = 1.0;

    plat::Ref<plat::Canvas> _numCanvas;
    plat::Ref<plat::Text> _countText;
    std::int32_t _leftCount = 0;
    plat::TweenHandle _drillFlyTween;

    std::int32_t _sortingOrder() const override { return kLayer; }
    void HandleOnInitData(const ItemBase* item) override;
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    plat::Vec3 GetPiecesFlyTargetPos() override;
    void OnPiecesCollect() override;
    void OnClick() override;
    void HandleOnResetData() override;

    bool IsDeparting() const { return departing_; }
    std::string CountText() const;  // never below 0

    // Where the view sits from its cell's centre, and how its skeleton is turned.
    struct Placement {
        plat::Vec3 offset;
        plat::Vec3 euler;
        plat::Vec3 flight;  // the departure's step
        bool placed;        // false: no direction, at the origin
    };
    static Placement PlacementFor(CoordinateInt direction, float halfTileWidth);
    static std::string SkinFor(std::int32_t collectType);

protected:
    void remapReferences(const plat::RefRemap& remap) override;

private:
    void breath() { PlaySpine("breath", true); }
    void depart();
    void fly();
    void refreshCount();
    bool departing_ = false;
    std::uint64_t drillId_ = 0;
    plat::Vec3 flight_{};
    bool placed_ = false;
};

}  // namespace m3
