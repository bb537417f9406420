#pragma once

// Sol_Prop_LevelDetail: a booster button of the level start screen: icon, lock level, count or
// "+", the unlimited timer and the selection. A tap toggles the selection (when the booster can
// be selected) and always reaches the page. The selection survives a refill unless the refill
// leaves the booster unselectable (locked or none held): then it is cleared, so nothing the
// player does not hold is taken into the level.
//
// Main thread only.

#include "pages/rewards/PropObj.h"

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <string>

namespace m3 {

class Sol_Prop_LevelDetail : public plat::Cloneable<Sol_Prop_LevelDetail, PropObjOf<Sol_Prop_LevelDetail>> {
public:
    static constexpr const char* FRAME_LOCKED = "levels_frame_unlock";
    static constexpr const char* FRAME_SELECTED = "frame_gq_bg2";
    static constexpr const char* FRAME_NORMAL = "frame_gq_bg1";

    Sol_Prop_LevelDetail() = default;
    // A copy (an instantiated template) starts unbound: the parts are the original's.
    Sol_Prop_LevelDetail(const Sol_Prop_LevelDetail& other)
        : plat::Cloneable<Sol_Prop_LevelDetail, PropObjOf<Sol_Prop_LevelDetail>>(other) {}

    static Sol_Prop_LevelDetail* Initialization(const std::string& assetName, plat::Node* parent,
                                                bool setDefaultTransformInfo = true, bool active = true,
                                                bool isReferenceByParent = true,
                                                const std::string& groupName = {}, bool isPermanent = false);

    void InitializeUI();
    void InitData(const std::string& propId, std::int32_t levelId, std::int32_t count);
    void OnPropSelected() { ManuallyClick(); }
    bool IsSelectable() const { return IsPropUnlock && !IsUnlockNotAnimation && !IsPropCountZero; }

    bool CanClick() const override { return true; }
    bool CanClickWhenSelected() const override { return true; }
    plat::Image* ImgIcon() const override { return Img_Icon.get(); }
    plat::Node* TranCount() const override { return Tran_Count.get(); }
    plat::Text* TxtCount() const override { return Txt_Count.get(); }
    plat::Node* TranInfinite() const override { return Tran_Infinite.get(); }
    plat::Text* TxtInfiniteTime() const override { return Txt_InfiniteTime.get(); }
    plat::Node* TranLock() const override { return Tran_Lock.get(); }
    plat::Text* TxtUnlockLevel() const override { return Txt_UnlockLevel.get(); }
    plat::Node* TranAdd() const override { return Tran_Add.get(); }
    plat::Node* TranSelected() const override { return Tran_Selected.get(); }

    plat::Ref<plat::Image> Img_Frame, Img_Icon;
    plat::Ref<plat::Node> Tran_Count, Tran_Selected, Tran_Add, Tran_Infinite, Tran_Lock;
    plat::Ref<plat::Text> Txt_Count, Txt_InfiniteTime, Txt_UnlockLevel;

protected:
    void LoadIcon() override;
    void LoadFrameInfo() override;
    void OnSelectStateChanged(bool on) override;

private:
    bool _hasLoadUI = false;
};

}  // namespace m3
