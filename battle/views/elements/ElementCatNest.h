#pragma once

#include "battle/views/elements/ElementSignleSpineBase.h"

#include <cstdint>

namespace m3 {

// ElementCatNest: a nest that may hold a cat; steps down by level, a cat comes in when the engine
// says so.
class ElementCatNest : public plat::Cloneable<ElementCatNest, ElementSignleSpineBase> {
public:
    static constexpr std::int32_t kLayer = -349;  // CatNest

    bool _hasCat = false;

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* item) override;
    void LoadBreathState();
    void SetCat(bool hasCat) { _hasCat = hasCat; }
    void CatAppear();
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    void HandleOnResetData() override { _hasCat = false; }
};

}  // namespace m3
