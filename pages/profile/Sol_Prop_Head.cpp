/*
 * Finds each head widget's parts by node path, then loads the head from a checked id and the
 * player's highest passed level. InitializeUI has to come before InitData, because the icon and
 * the frame are reached through references it fills; ShowHeadInSlot keeps that order for the plain
 * head. The load leaves the head's row in Config, which the LoadIcon and LoadUnlockInfo overrides
 * read. The three widgets differ in where their parts sit and in how they choose the frame.
 */
#include "pages/profile/Sol_Prop_Head.h"

#include "pages/rewards/WidgetLook.h"

#include "data/ConfigUtil.h"
#include "data/UserData.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/util/PlayerLooks.h"

#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3 {

// The fallback id is returned as it comes, without a second look in the item table.
std::string HeadIdOrDefault(const std::string& id) {
    if (id.empty() || !ConfigUtil::ConfigItemData().Find(id)) return UserDataManager::GetDefaultHead();
    return id;
}

// Gives 0 while there is no user data manager, so a head can be loaded before one exists.
std::int32_t PlayerMaxPassLevel() {
    UserDataManager* user = UserDataManager::instance();
    return user ? user->GetUserData().MaxPassLevelId : 0;
}

namespace {

// A missing frame image is skipped, and an empty name is passed on as it is.
void setFrame(plat::Image* frame, std::string_view name, bool isNative) {
    if (frame) PlayerLooks::LoadHeadFrame(*frame, name, isNative);
}

}  // namespace

// ---- Sol_Prop_Head ----

void Sol_Prop_Head::InitializeUI() {
    // A repeated call stops here, before the lookups and OnLoadedUIObj, so a slot can be filled
    // again and again through ShowHeadInSlot.
    if (_hasLoadUI) return;
    Tran_Obj = SolWidget::PartNode(node(), "Tran_Obj");
    Img_Icon = SolWidget::Part<plat::Image>(node(), "Tran_Obj/Img_Icon");
    Img_Frame = SolWidget::Part<plat::Image>(node(), "Tran_Obj/Img_Frame");
    _hasLoadUI = true;
    OnLoadedUIObj();
}

// Either component may be missing from the row's node; the other is still switched.
void Sol_Prop_Head::SetEnable(bool enable) {
    if (plat::Image* image = node().getComponent<plat::Image>()) image->setEnabled(enable);
    if (plat::Button* button = node().getComponent<plat::Button>()) button->setEnabled(enable);
}

void Sol_Prop_Head::InitData(const std::string& id, float localScale, const std::string& frame) {
    LoadData(HeadIdOrDefault(id), PlayerMaxPassLevel(), 0);
    setFrame(Img_Frame.get(), frame, true);
    // The scale is set, not multiplied: filling the same slot twice at 0.8 leaves it at 0.8.
    node().transform().setLocalScale({localScale, localScale, localScale});
}

void Sol_Prop_Head::LoadIcon() {
    WidgetLook::SetSprite(Img_Icon.get(), Config.Icon);
}

// ---- Sol_Prop_Head_Information ----

void Sol_Prop_Head_Information::InitializeUI() {
    if (_hasLoadUI) return;
    plat::Node& root = node();
    Img_Icon = SolWidget::Part<plat::Image>(root, "Img_Icon");
    Img_Frame = SolWidget::Part<plat::Image>(root, "Img_Frame");
    Tran_LimitTime = SolWidget::PartNode(root, "Tran_LimitTime");
    Txt_LimitTime = SolWidget::Part<plat::Text>(root, "Tran_LimitTime/Txt_LimitTime");
    Tran_Selected = SolWidget::PartNode(root, "Tran_Selected");
    Img_RedDot = SolWidget::Part<plat::Image>(root, "Img_RedDot");
    Tran_Lock = SolWidget::PartNode(root, "Tran_Lock");
    Btn_Lock = SolWidget::PartNode(root, "Tran_Lock/Btn_Lock");
    _hasLoadUI = true;
    OnLoadedUIObj();
}

// The node is reached through the image, so a red dot that is gone gives null instead of being
// dereferenced.
plat::Node* Sol_Prop_Head_Information::RedDot() const {
    return Img_RedDot.alive() ? &Img_RedDot->node() : nullptr;
}

void Sol_Prop_Head_Information::InitData(const std::string& id, std::int32_t sortingOrder) {
    // Stored before the load, so whatever reads SortingOrder() during it gets the new value.
    _sortingOrder = sortingOrder;
    LoadData(HeadIdOrDefault(id), PlayerMaxPassLevel(), 0);
}

void Sol_Prop_Head_Information::LoadIcon() {
    WidgetLook::SetSprite(Img_Icon.get(), Config.Icon);
}

void Sol_Prop_Head_Information::LoadUnlockInfo() {
    const UserDataManager* user = UserDataManager::instance();
    // Decided before the base version runs, which then starts from this head's own answer. Without
    // a user data manager the head counts as locked.
    IsPropUnlock = user && user->IsHeadUnlock(Config.Id);
    PropObj::LoadUnlockInfo();
}

void Sol_Prop_Head_Information::OnSelectStateChanged(bool on) {
    setFrame(Img_Frame.get(), on ? head_frames::kSelected : head_frames::kNormal, false);
}

// ---- Sol_Prop_Head_Settings ----

void Sol_Prop_Head_Settings::InitializeUI() {
    if (_hasLoadUI) return;
    Img_Icon = SolWidget::Part<plat::Image>(node(), "Img_Icon");
    Img_Frame = SolWidget::Part<plat::Image>(node(), "Img_Frame");
    Img_RedDot = SolWidget::Part<plat::Image>(node(), "Img_RedDot");
    _hasLoadUI = true;
    OnLoadedUIObj();
}

void Sol_Prop_Head_Settings::InitData(const std::string& id) {
    LoadData(HeadIdOrDefault(id), PlayerMaxPassLevel(), 0);
    const HttpWrapper* http = HttpWrapper::instance();
    // The pass is looked at once per call, so a pass that starts later changes the frame at the
    // next InitData. Without an HttpWrapper the ordinary frame is used.
    setFrame(Img_Frame.get(),
             http && http->IsBattlePassActivate() ? head_frames::kSpecial : head_frames::kNormal, true);
}

void Sol_Prop_Head_Settings::LoadIcon() {
    WidgetLook::SetSprite(Img_Icon.get(), Config.Icon);
}

// ---- The game's head slots ----

bool ShowHeadInSlot(plat::Node& slot, const std::string& id, float localScale, const std::string& frame) {
    Sol_Prop_Head* head = slot.getComponent<Sol_Prop_Head>();
    // A slot without the widget on its own node is left untouched.
    if (!head) return false;
    head->InitializeUI();
    head->SetEnable(false);
    head->InitData(id, localScale, frame);
    return true;
}

void registerProfileHeadTypes(plat::TypeRegistry& types) {
    types.add<Sol_Prop_Head>("Sol_Prop_Head");
    types.add<Sol_Prop_Head_Information>("Sol_Prop_Head_Information");
    types.add<Sol_Prop_Head_Settings>("Sol_Prop_Head_Settings");
}

}  // namespace m3
