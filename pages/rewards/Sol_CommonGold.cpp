#include "pages/rewards/Sol_CommonGold.h"

#include "pages/rewards/SolWidget.h"
#include "pages/rewards/WidgetLook.h"

#include "data/UserDataManager.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3 {

Sol_CommonGold* Sol_CommonGold::Initialization(const std::string& assetName, plat::Node* parent,
                                               bool setDefaultTransformInfo, bool active,
                                               const std::string& groupName, bool isPermanent) {
    return SolWidget::Initialization<Sol_CommonGold>(assetName, parent, setDefaultTransformInfo, active,
                                                     groupName, isPermanent);
}

const char* Sol_CommonGold::FrameOf(EPermanentGoldType type) {
    switch (type) {
        case EPermanentGoldType::Normal: return "common_gold_bg";
        case EPermanentGoldType::Hard: return "hardlevels_gold_bg";
        case EPermanentGoldType::SuperHard: return "superhard_gold_bg";
    }
    return "common_gold_bg";
}

void Sol_CommonGold::InitializeUI() {
    if (_hasLoadUI) return;
    _hasLoadUI = true;
    Img_Bg = SolWidget::Part<plat::Image>(node(), "Img_Bg");
    Img_Gold = SolWidget::Part<plat::Image>(node(), "Img_Gold");
    Txt_Gold = SolWidget::Part<plat::Text>(node(), "Txt_Gold");
}

void Sol_CommonGold::InitData() {
    InitializeUI();
    UserDataManager* user = UserDataManager::instance();
    if (plat::Text* text = Txt_Gold.get())
        DisplayExtensions::SetSimpleStr(*text, std::to_string(user ? user->GetUserData().Gold : 0));
    Listen();
}

void Sol_CommonGold::InitData(std::int64_t gold) {
    InitializeUI();
    if (plat::Text* text = Txt_Gold.get()) DisplayExtensions::SetSimpleStr(*text, std::to_string(gold));
    Listen();
}

void Sol_CommonGold::Listen() {
    if (_listening) return;
    _listening = true;
    MessageDispatcher::AddListener(DispatcherName::GOLD_CHANGE,
                                   MessageHandler(this, &Sol_CommonGold::OnGoldChange));
}

void Sol_CommonGold::ResetBgType(EPermanentGoldType type) {
    WidgetLook::SetSprite(Img_Bg.get(), FrameOf(type));
}

void Sol_CommonGold::OnGoldChange(const IMessage&) {
    UserDataManager* user = UserDataManager::instance();
    if (plat::Text* text = Txt_Gold.get())
        DisplayExtensions::SetSimpleStr(*text, std::to_string(user ? user->GetUserData().Gold : 0));
}

void Sol_CommonGold::onDestroy() {
    if (_listening)
        MessageDispatcher::RemoveListener(DispatcherName::GOLD_CHANGE,
                                          MessageHandler(this, &Sol_CommonGold::OnGoldChange));
    _listening = false;
}

}  // namespace m3
