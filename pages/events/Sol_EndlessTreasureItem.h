#pragma once

// Sol_EndlessTreasureItem: one step of the endless treasure's chain in its slot: the step's awards,
// its price (or "free") and buy button, the lock of a step not reached yet, the tick of a step taken,
// and the animations of a step taken and of the chain moving on. Main thread only.

#include "pages/events/EndlessTreasureWindow.h"
#include "pages/rewards/SolWidget.h"

#include "net/api/EndlessTreasureData.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"
#include "platform/ui/SkeletonGraphic.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {
class Sol_Award_EndlessTreasure;
}

namespace m3::events {

class Sol_EndlessTreasureItem : public SolWidgetOf<Sol_EndlessTreasureItem> {
public:
    static constexpr const char* kLockSpine = "spine_ui_guanqiajiemian_lock";
    static constexpr const char* kAwardWidget = "Sol_Award_EndlessTreasure";
    static constexpr const char* kUnlockSound = "sfx_streak_up_level";
    static constexpr float kBtnBgScale = 0.55f;

    // Every part as the row shows the step in slot k at that state.
    void InitData(const EndlessTreasureData& step, std::int32_t slot, ETreasureRowState state,
                  std::function<void(Sol_EndlessTreasureItem&)> onBuy);
    // The price and awards of another step (the row's looks stay).
    void UpdateData(const EndlessTreasureData& step);
    // The completion look on or off.
    void ShowCompleted(bool completed);
    void ShowLock(bool shown);
    // The lock's clip once, then done after its length (at once when the lock lacks it).
    void PlayLock(const char* clip, std::function<void()> done = {});

    std::int32_t Index = 0;
    const EndlessTreasureData& Data() const { return _data; }
    ETreasureRowState State() const { return _state; }
    void SetState(ETreasureRowState state) { _state = state; }
    const std::vector<plat::Ref<Sol_Award_EndlessTreasure>>& Awards() const { return _awards; }
    plat::SkeletonGraphic* LockSpine() const { return _lockSpine.get(); }
    plat::Node* LockNode() const { return _lockNode.get(); }
    // Tweens and delays the row runs; killed with it.
    std::vector<plat::TweenHandle> Running;

    plat::Ref<plat::Node> Tran_Ani;
    plat::Ref<plat::Image> Img_Bg1;
    plat::Ref<plat::Image> Img_Bg2;
    plat::Ref<plat::Image> Img_Bg3;
    plat::Ref<plat::Node> Img_Light;
    plat::Ref<plat::Node> Tran_Items;
    plat::Ref<plat::Node> Img_BtnBg;
    plat::Ref<plat::Button> Btn_Buy;
    plat::Ref<plat::Text> Txt_Price;
    plat::Ref<plat::Node> Tran_Lock;
    plat::Ref<plat::Node> Img_Check;
    plat::Ref<plat::Node> Txt_Completed;

protected:
    void DeclareViews(SolViewTable& views) override;
    void OnLoadedUIObj() override;

private:
    void OnBuyBtnClick();
    void LoadPriceInfo();
    void LoadAwardList();

    std::function<void(Sol_EndlessTreasureItem&)> _onBuyBtnCallback;
    plat::Ref<plat::SkeletonGraphic> _lockSpine;
    plat::Ref<plat::Node> _lockNode;
    EndlessTreasureData _data;
    ETreasureRowState _state = ETreasureRowState::Locked;
    std::vector<plat::Ref<Sol_Award_EndlessTreasure>> _awards;
};

// The alpha of each slot's background: slot k's on, the others off.
void ShowSlotBackground(Sol_EndlessTreasureItem& row, std::int32_t slot);
void SetAlpha(plat::Image* image, float alpha);

}  // namespace m3::events
