#pragma once

#include "battle/views/elements/ElementSignleSpineBase.h"

#include <cstdint>

namespace m3 {

// ElementMailBox: a mail box that posts a letter to the target counter at each hit, open or
// closed as the engine says.
class ElementMailBox : public plat::Cloneable<ElementMailBox, ElementSignleSpineBase> {
public:
    static constexpr std::int32_t kLayer = -318;  // MailBox
    static constexpr double kTokenDelay = 0.3;

    bool _isBlockClick = false;  // from the hit until the letter leaves

    std::int32_t _sortingOrder() const override { return kLayer; }
    bool _setDefaultPosition() const override { return true; }
    void HandleOnInitData(const ItemBase* /*item*/) override { LoadState(); }
    void OnClear(const MsgItemMatch& msg, bool isMission, MissionTypeEnum missionType,
                 std::int32_t recordCurrentLevel, Callback onComplete) override;
    void OnClick() override;
    void HandleOnResetData() override { _isBlockClick = false; }
    void Close() { LoadState(); }
    bool IsClosed() const;

private:
    void LoadState();
    void SendToken(MissionTypeEnum missionType);
};

}  // namespace m3
