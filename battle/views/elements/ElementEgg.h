#pragma once

#include "battle/views/elements/ElementSignleSpineBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace m3 {

class Pieces;

// ElementEgg: an egg of three levels; hatching, it sends a jump to each new piece's cell, and that
// piece shows its new look when its jump lands. Frost lies over it while the engine holds it frozen.
class ElementEgg : public plat::Cloneable<ElementEgg, ElementSignleSpineBase> {
public:
    static constexpr std::int32_t kLayer = -337;      // Egg
    static constexpr std::int32_t kBombLayer = -263;  // Effect_Egg_Bomb
    static constexpr std::int32_t kFlyLayer = -262;   // Effect_Egg_Fly
    static constexpr std::int32_t kDownLayer = -261;  // Effect_Egg_Down

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    plat::Ref<plat::SpriteRenderer> _frost;

    void HandleOnInitData(const ItemBase* /*item*/) override;
    void LoadBreathState();
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    void Brood(std::vector<Pieces*> pieces);
    void PlayFlyAnimation(Pieces* piece);

    static std::string BreathFor(std::int32_t level);                  // empty outside 1..3
    static std::string ReduceFor(std::int32_t level, bool needBrood);  // empty outside 1..2
    // The jump's height from the egg at S to the cell at P (board y).
    static float JumpHeight(float startY, float targetY);

    void HandleOnResetData() override;  // the running jumps stop where they are
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;

    // The frost on while the engine's egg is frozen, off once it thaws.
    void FollowFreeze();
    bool ShowsFrozen() const;  // the frost is on and has its sprite
    // Why the view does not show the egg the engine holds; empty when it does, or when the view
    // is not an egg's.
    static std::string FreezeFault(const ItemBase& item, const BattlePieceBase& view);

protected:
    void remapReferences(const plat::RefRemap& remap) override;

private:
    std::vector<plat::TweenHandle> jumps_;
};

}  // namespace m3
