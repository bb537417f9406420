/*
 * Declares a machine view whose spine, lamps and click lock follow its item. CreateCollection
 * drives a production and OnClear a loss of level, and both return to a resting spine unless the
 * machine is used up.
 */
#pragma once

#include "battle/views/elements/ElementSignleSpineBase.h"

#include "platform/base/Ref.h"
#include "platform/scene/Renderer.h"

#include <array>
#include <cstdint>

namespace m3 {

class MsgCollectionCreate;
class Pieces;

// ElementCollectionCreator: a machine over four cells that turns a piece into a collectable; its
// lamps show how many it can still make.
class ElementCollectionCreator : public plat::Cloneable<ElementCollectionCreator, ElementSignleSpineBase> {
public:
    static constexpr std::int32_t kLayer = -325;      // CollectionCreator
    static constexpr std::int32_t kLampLayer = -324;  // CollectionCreator_Lamp
    // Caps what is shown, not what can be made: with 6 collectables left, 4 lamps are lit and a
    // warning is logged.
    static constexpr std::size_t kLamps = 4;
    static constexpr float kLastSoundDelay = 0.6f;  // unscaled: even while paused

    std::array<plat::Ref<plat::SpriteRenderer>, kLamps> _lampRenderers;
    // True while a production spine runs. Resetting the view clears it too, so a reused view does
    // not begin with clicks refused.
    bool _isBlockClick = false;

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* item) override;
    void LoadPos(const ItemBase& item);
    void LoadLampInfo();
    void LoadBreathState();
    void OnSetSortingOrder(std::int32_t sortingOrder, bool multiplication) override;
    void CreateCollection(const MsgCollectionCreate& msg);
    void FlyPiece(const Pieces& piece, Callback onComplete);
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    void OnClick() override;
    void HandleOnResetData() override { _isBlockClick = false; }
    std::int32_t ShownLamps() const;

protected:
    void remapReferences(const plat::RefRemap& remap) override;
};

}  // namespace m3
