/*
 * Draws a mail box and turns each hit on it into one letter for the mail target. The control
 * passes hits on only while mail is a target, and redraws the boxes the engine lists as closed. A
 * hit runs OnClear, then SendToken kTokenDelay later, and clicks are ignored in between. Open or
 * closed is read from the engine item at each draw, so the view holds no copy of it.
 */
#include "battle/views/elements/ElementMailBox.h"

#include "battle/views/BattlePiecesFlyItemBase.h"
#include "battle/views/elements/ElementMailBoxControl.h"
#include "battle/views/elements/ElementTokenFlight.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Node.h"

#include "engine/core/EngineMessages.h"
#include "engine/items/ItemMailBox.h"

namespace m3 {

void ElementMailBoxControl::Clear(const MsgItemMatch& msg) {
    if (!IsMission()) return;  // not a target: a hit shows nothing
    ElementKindControl::Clear(msg);
}

void ElementMailBoxControl::OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase& msg) {
    if (msgType != MsgDispatchType::Msg_MailBoxClose) return;
    const auto* close = dynamic_cast<const MsgMailBoxClose*>(&msg);
    if (close == nullptr || close->mailBoxList == nullptr) return;
    for (const ItemMailBox* item : *close->mailBoxList)
        if (auto* view = dynamic_cast<ElementMailBox*>(ViewOf(item, "Msg_MailBoxClose"))) view->Close();
    PlayAudio("sfx_mailbox_close");  // once for the whole list
}

bool ElementMailBox::IsClosed() const {
    const auto* box = dynamic_cast<const ItemMailBox*>(_itemBase());
    return box != nullptr && box->IsClosed;
}

// Serves both the first draw and Close(), so the item's IsClosed has to be up to date before the
// close message arrives. Without an item the box is drawn open.
void ElementMailBox::LoadState() {
    ShowItemLevel();
    PlaySpine(IsClosed() ? "close" : "open_breath", false, {});
}

void ElementMailBox::OnClear(const MsgItemMatch& /*msg*/, bool /*isMission*/, MissionTypeEnum missionType,
                             std::int32_t /*recordCurrentLevel*/, Callback /*onComplete*/) {
    _isBlockClick = true;
    // ElementPieceBase::Clear has already taken one off the recorded level; this puts the engine's
    // level back.
    ShowItemLevel();  // a hit lets a letter out; the box keeps its level
    PlaySpine("tuxin", false, {});
    // DelayCall ties the call to this binding: if the view is reset within the 0.3 s, no letter is
    // sent, and HandleOnResetData lifts the click block instead.
    DelayCall(
        kTokenDelay, [this, missionType] { SendToken(missionType); }, true);
}

void ElementMailBox::SendToken(MissionTypeEnum missionType) {
    PlayAudio("sfx_mail_exit");
    _isBlockClick = false;
    if (!ElementTokenFlight::HasCounter(missionType)) return;
    BattlePiecesFlyItemBase* token = ElementTokenFlight::Spawn(EBattleComponentType::MailFlySprite);
    if (token == nullptr) {
        SendMissionUpdate(missionType, 1);  // nothing can fly: the target still counts it
        return;
    }
    plat::SkeletonAnimation* spine = _spine.get();
    token->node().setParent(spine != nullptr ? &spine->node() : &node(), false);
    token->SetLocalPosition(0.0f, 0.0f, 0.0f);
    token->SetLocalEulerAngles(0.0f, 0.0f, 0.0f);
    token->SetLocalScale(0.4f, 0.4f, 0.4f);
    token->SetSortingOrder(ElementTokenFlight::PageOrder() + 10, false);
    ElementTokenFlight::FlyWithTrail(*token, missionType);
}

void ElementMailBox::OnClick() {
    if (_isBlockClick) return;
    PlaySpine(std::string(IsClosed() ? "close" : "open") + "_click", false, {});
}

}  // namespace m3
