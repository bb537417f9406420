#pragma once

// Sol_Prop_BattleMain: a booster button of the in-level bar: icon, count, lock, unlimited timer,
// "+" when none is left, the selection frame when armed, and the hint that points at it.
//
// Main thread only.

#include "battle/EnterBattleData.h"
#include "pages/rewards/PropObj.h"

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3 {

class Sol_Prop_BattleMain : public plat::Cloneable<Sol_Prop_BattleMain, PropObjOf<Sol_Prop_BattleMain>> {
public:
    static constexpr const char* NOTICE_EFFECT = "fx_daojushiyongtishi";

    Sol_Prop_BattleMain() = default;
    // A copy (an instantiated template) starts unbound: the parts are the original's.
    Sol_Prop_BattleMain(const Sol_Prop_BattleMain& other)
        : plat::Cloneable<Sol_Prop_BattleMain, PropObjOf<Sol_Prop_BattleMain>>(other) {}

    ELevelType LevelType = ELevelType::Normal;  // the frame's look

    void InitializeUI();
    void InitData(const std::string& propId, std::int32_t levelId, std::int32_t count);
    void OnPropClick() override;
    void SelectProp(bool on, int sortingOrder);
    void SelectProp(bool on) override { SelectProp(on, -1); }
    void SetSortingOrder(int order);
    void ShowClickNotice(bool on, int sortingOrder);
    void ShowNoticeEffect(bool on, int sortingOrder);
    bool IsNoticeOn() const { return _noticeOn; }

    bool CanClick() const override { return true; }
    plat::Image* ImgIcon() const override { return Img_Icon.get(); }
    plat::Node* TranCount() const override { return Tran_Count.get(); }
    plat::Text* TxtCount() const override { return Txt_Count.get(); }
    plat::Node* TranInfinite() const override { return Tran_Infinite.get(); }
    plat::Text* TxtInfiniteTime() const override { return Txt_InfiniteTime.get(); }
    plat::Node* TranLock() const override { return Tran_Lock.get(); }
    plat::Text* TxtUnlockLevel() const override { return Txt_UnlockLevel.get(); }
    plat::Node* TranAdd() const override { return Tran_Add.get(); }

    plat::Ref<plat::Image> Img_Frame, Img_Icon, Image_GuideBg;
    plat::Ref<plat::Node> Tran_Effect_Notice, Tran_UpEffect, Tran_Count, Tran_Add, Tran_Infinite, Tran_Lock,
        Tran_OnlyLevel;
    plat::Ref<plat::Text> Txt_Count, Txt_InfiniteTime, Txt_UnlockLevel, Txt_OnlyLevelCount;

protected:
    void InitUI() override;
    void LoadIcon() override;
    void LoadFrameInfo() override;

private:
    plat::Ref<plat::Node> _noticeEffect;
    bool _hasLoadUI = false;
    bool _noticeOn = false;
};

}  // namespace m3
