#pragma once

// Page_EndlessTreasure: the endless treasure's chain as three rows of consecutive steps, the current
// one to take (free, or bought through the shop rules) and the time left. A taken step plays its
// tick and moves the chain on until the last three steps stand; the rows are always drawn from the
// stored progress, which the shop rules advance for a bought step (even one completed after the page
// closed) and this page for a free one.
//
// Main thread only.

#include "pages/events/EndlessTreasureWindow.h"
#include "pages/events/Sol_EndlessTreasureItem.h"
#include "pages/rewards/BadgeWidgets.h"

#include "ui/framework/MyUIBase.h"

#include "core/app/Message.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"
#include "platform/loop/Task.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace m3::plat {
class Button;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {
class UserDataManager;
}

namespace m3::events {

class Page_EndlessTreasure : public MyUIBase {
public:
    static constexpr const char* kPageName = "Page_EndlessTreasure";
    static constexpr const char* kCityPage = "Page_City";
    static constexpr const char* kNoNetPage = "Page_NoNetTips";
    static constexpr const char* kPatchMessage = "ENDLESSTREASURE_PURCHASE_PATCH";
    static constexpr const char* kDataMessage = "UPDATE_ENDLESSTREASURE_ACTIVITY_DATA";
    static constexpr const char* kRedDotMessage = "UPDATE_ENDLESSTREASURE_REDDOT";
    static constexpr const char* kLockedTip = "endlesstreasure_03";
    static constexpr float kEnterSeconds = 0.5f;
    static constexpr float kNewRowDrop = -230.0f;

    // Grants a free step's own awards, advances the progress and saves, in that order.
    static void TakeFreeStep(EndlessTreasureData& step, UserDataManager& user);

    Page_EndlessTreasure();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // no arguments
    void OnRelease() override;

    void OnBuyTreasureClick(Sol_EndlessTreasureItem& row);
    void SetPlayingState(bool on);
    bool IsPlaying() const { return _isPlayingEndlessTreasureAnimation; }
    // The step a row shows at that progress; none past the chain or for another row.
    std::optional<EndlessTreasureData> GetEndlessTreasureData(std::int32_t index,
                                                              std::int32_t progress) const;
    // The row standing in slot k (0 top); none before its creation.
    Sol_EndlessTreasureItem* RowAt(std::int32_t slot) const;
    std::size_t RowCount() const { return _endlessTreasureItemList.size(); }

    plat::Ref<plat::Node> Tran_Ani;
    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Node> Tran_LeftTime;
    plat::Ref<plat::Node> Tran_Clock;
    plat::Ref<plat::Text> Txt_LeftTime;
    plat::Ref<plat::Node> Tran_Effect;
    plat::Ref<plat::Node> Tran_Center;
    plat::Ref<plat::Text> Txt_Title;
    std::array<plat::Ref<plat::Node>, EndlessTreasureWindow::kRows> Tran_Item;
    plat::Ref<plat::Text> Txt_Des;
    plat::Ref<plat::Node> Tran_Mask;

private:
    plat::Task CreateRows(std::int32_t progress);
    void InitRow(Sol_EndlessTreasureItem& row, std::int32_t slot, std::int32_t progress);
    void OnPatchMessage(const IMessage& message);
    void OnDataMessage(const IMessage& message);
    void LoadUI();
    void OnTick(std::int64_t left);
    void OnTimeEnd();
    void RedrawRows();
    // The step of row was taken at progress before: its tick, the unlock of the next and the move.
    void Complete(Sol_EndlessTreasureItem& row, std::int32_t before);
    void CompleteAtEnd(Sol_EndlessTreasureItem& row, std::int32_t after);
    void CompleteAndMove(Sol_EndlessTreasureItem& row, std::int32_t after);
    void BeforeMoving(Sol_EndlessTreasureItem& row);
    void MoveRows(Sol_EndlessTreasureItem& taken, std::int32_t after);
    void ShowAwardsFlying(Sol_EndlessTreasureItem& row);
    void After(double seconds, std::function<void()> fn);
    std::int32_t Steps() const;
    std::int32_t Progress() const;

    plat::Ref<Sol_Clock_Yellow> _clockSol;
    std::vector<plat::Ref<Sol_EndlessTreasureItem>> _endlessTreasureItemList;
    bool _isPlayingEndlessTreasureAnimation = false;
    plat::TaskHandle _creation;
    std::vector<plat::TweenHandle> _running;
};

}  // namespace m3::events
