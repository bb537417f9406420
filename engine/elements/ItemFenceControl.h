#pragma once

#include "engine/blocks/MatchInfoDef.h"
#include "engine/core/CoordinateInt.h"
#include "engine/elements/ElementControl.h"

#include <cstdint>
#include <span>

namespace m3 {

// ItemFenceControl: advances the fences and takes the hits on them.
class ItemFenceControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void initData() override;  // a new level: nothing known of its fences
    void deleteData() override;
    void update(float dTime) override;
    bool handleComplete() override;
    CompleteTest completeTest() const override { return CompleteTest::ReadOnly; }
    bool isUpdateIdle() const override;  // no fence filed

    // Strikes the fence on one side of a cell (when fences may be hit and the cell is not under a
    // curtain); posts Msg_ItemMatch for a counted hit.
    void tryMatchItemFence(const MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row,
                           CoordinateInt direction);
    // The same for each side of the list, in list order.
    void tryMatchItemFence(const MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row,
                           std::span<const CoordinateInt> directions);

private:
    // No fence filed: the registry's count then plus one (0 unknown). The list gains an entry
    // only by a filing, which moves the count on; a level load starts unknown.
    std::uint64_t noFencesKey_ = 0;
};

}  // namespace m3
