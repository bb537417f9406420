/*
 * Shows a gold amount and keeps it current through the GOLD_CHANGE message. Binding the views also
 * adds the listener, so a counter starts to follow the gold once InitializeUI has run. Each
 * message reads the owned gold again through InitData, and onDestroy takes the listener away.
 */
#include "pages/rewards/Sol_CommonGold.h"

#include "pages/rewards/WidgetLook.h"

#include "data/UserDataManager.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3 {

const char* Sol_CommonGold::FrameOf(EPermanentGoldType type) {
    switch (type) {
        case EPermanentGoldType::Normal: return "common_gold_bg";
        case EPermanentGoldType::Hard: return "hardlevels_gold_bg";
        case EPermanentGoldType::SuperHard: return "superhard_gold_bg";
    }
    // Reached when a number cast to the enum matches no case; it gets the normal frame.
    return "common_gold_bg";
}

void Sol_CommonGold::DeclareViews(SolViewTable& v) {
    v.DeclareView("Img_Bg", "Img_Bg", Img_Bg);
    v.DeclareView("Img_Gold", "Img_Gold", Img_Gold);
    v.DeclareView("Txt_Gold", "Txt_Gold", Txt_Gold);
}

void Sol_CommonGold::OnLoadedUIObj() {
    // Records that this very object registered, so onDestroy of a counter that was never bound
    // removes nothing.
    _listening = true;
    MessageDispatcher::AddListener(DispatcherName::GOLD_CHANGE,
                                   MessageHandler(this, &Sol_CommonGold::OnGoldChange));
}

void Sol_CommonGold::ShowGold(std::int64_t gold) {
    if (plat::Text* text = Txt_Gold.get()) DisplayExtensions::SetSimpleStr(*text, std::to_string(gold));
}

void Sol_CommonGold::InitData() {
    // Binds on the first call and does nothing later. It must precede ShowGold, which skips an
    // empty text slot and would lose the amount.
    InitializeUI();
    UserDataManager* user = UserDataManager::instance();
    // Without a user data manager the counter shows 0.
    ShowGold(user ? user->GetUserData().Gold : 0);
}

void Sol_CommonGold::InitData(std::int64_t gold) {
    InitializeUI();
    ShowGold(gold);
}

void Sol_CommonGold::ResetBgType(EPermanentGoldType type) {
    WidgetLook::SetSprite(Img_Bg.get(), FrameOf(type));
}

// The message's content is ignored; the amount comes from the user data, so that must already hold
// the new value when the message is sent.
void Sol_CommonGold::OnGoldChange(const IMessage&) {
    InitData();
}

// The handler is built anew from the same object and method as in OnLoadedUIObj; the two must stay
// alike for the removal to match. A listener left behind would call into a destroyed widget.
void Sol_CommonGold::onDestroy() {
    if (_listening)
        MessageDispatcher::RemoveListener(DispatcherName::GOLD_CHANGE,
                                          MessageHandler(this, &Sol_CommonGold::OnGoldChange));
    _listening = false;
}

}  // namespace m3
