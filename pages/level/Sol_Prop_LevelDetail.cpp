/*
 * Binds the parts of a selectable booster button and keeps its frame and count text in step with
 * lock state and selection. InitializeUI must run before InitData so that there are parts to fill.
 * InitData loads the data through the base class and then drops a selection the new data no longer
 * allows. Selection changes arrive in OnSelectStateChanged, which repaints the frame from the
 * Selected flag.
 */
#include "pages/level/Sol_Prop_LevelDetail.h"

#include "pages/level/LevelWidgets.h"
#include "pages/rewards/SolWidget.h"

#include "core/log/LogUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3 {

Sol_Prop_LevelDetail* Sol_Prop_LevelDetail::Initialization(const std::string& assetName, plat::Node* parent,
                                                           bool setDefaultTransformInfo, bool active,
                                                           bool isReferenceByParent,
                                                           const std::string& groupName, bool isPermanent) {
    return SolWidget::Initialization<Sol_Prop_LevelDetail>(assetName, parent, setDefaultTransformInfo, active,
                                                           isReferenceByParent, groupName, isPermanent);
}

// The lookup happens once, while OnLoadedUIObj is called every time, also on an already bound
// widget.
void Sol_Prop_LevelDetail::InitializeUI() {
    if (!_hasLoadUI) {
        _hasLoadUI = true;
        plat::Node& root = node();
        Img_Frame = SolWidget::Part<plat::Image>(root, "Img_Frame");
        Img_Icon = SolWidget::Part<plat::Image>(root, "Img_Icon");
        Tran_Count = SolWidget::PartNode(root, "Tran_Count");
        Txt_Count = SolWidget::Part<plat::Text>(root, "Tran_Count/Txt_Count");
        Tran_Selected = SolWidget::PartNode(root, "Tran_Selected");
        Tran_Add = SolWidget::PartNode(root, "Tran_Add");
        Tran_Infinite = SolWidget::PartNode(root, "Tran_Infinite");
        Txt_InfiniteTime = SolWidget::Part<plat::Text>(root, "Tran_Infinite/Txt_InfiniteTime");
        Tran_Lock = SolWidget::PartNode(root, "Tran_Lock");
        Txt_UnlockLevel = SolWidget::Part<plat::Text>(root, "Tran_Lock/Txt_UnlockLevel");
    }
    OnLoadedUIObj();
}

void Sol_Prop_LevelDetail::InitData(const std::string& propId, std::int32_t levelId, std::int32_t count) {
    LogUtil::Log("加载关卡准备界面道具数据,propId = " + propId + ",count = " + std::to_string(count));
    LoadData(propId, levelId, count);
    // A kept selection of a booster that can no longer be selected would be taken into the level
    // (and deducted) without being held.
    if (Selected && !IsSelectable()) {
        Selected = false;
        ShowSelectedObj(false);
        OnSelectStateChanged(false);
    }
}

void Sol_Prop_LevelDetail::LoadIcon() {
    LevelLook::SetSprite(Img_Icon.get(), LockAwareIconName());
}

// Locked outranks selected: with IsUnlockNotAnimation set, the locked frame is shown even if
// IsPropUnlock and Selected are both true.
void Sol_Prop_LevelDetail::LoadFrameInfo() {
    const char* frame = !IsPropUnlock || IsUnlockNotAnimation ? FRAME_LOCKED
                        : Selected                            ? FRAME_SELECTED
                                                              : FRAME_NORMAL;
    LevelLook::SetSprite(Img_Frame.get(), frame);
}

void Sol_Prop_LevelDetail::OnSelectStateChanged(bool on) {
    LogUtil::Log("OnSelectStateChanged--" + node().name() + "--" + (on ? "True" : "False"));
    // Only the text node is switched, not its parent Tran_Count. A selected button therefore hides
    // the number, and deselecting brings it back.
    levelview::Show(Txt_Count.alive() ? &Txt_Count->node() : nullptr, !on);
    LoadFrameInfo();
}

}  // namespace m3
