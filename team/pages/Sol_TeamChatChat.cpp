/*
 * Draws one chat line on one of two mirrored sides, chosen by the record's user type. UpdateData
 * stores the record and UpdateUI fills the matching side, taking names, the time and the player's
 * own head from Services. The bubble first gets a height derived from the message text; SetSize
 * can replace it with one measured from the text's rectangle. ShowHead builds the head widget on
 * first use and refills it on later refreshes.
 */
#include "team/pages/Sol_TeamChatChat.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/util/PlayerLooks.h"

#include "platform/registry/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace m3::team {

void Sol_TeamChatChat::DeclareViews(std::vector<plat::ViewField>& v) {
    View(v, "Tran_Other", "Tran_Other", Tran_Other);
    View(v, "Tran_OtherBg", "Tran_Other/Tran_OtherBg", Tran_OtherBg);
    View(v, "Txt_OtherName", "Tran_Other/Tran_OtherBg/Content/Txt_OtherName", Txt_OtherName);
    View(v, "Txt_OtherTime", "Tran_Other/Tran_OtherBg/Content/Txt_OtherTime", Txt_OtherTime);
    View(v, "Txt_OtherMessage", "Tran_Other/Tran_OtherBg/Content/Txt_OtherMessage", Txt_OtherMessage);
    View(v, "Tran_Head_Other", "Tran_Other/Tran_Head_Other", Tran_Head_Other);
    View(v, "Tran_My", "Tran_My", Tran_My);
    View(v, "Tran_MyBg", "Tran_My/Tran_MyBg", Tran_MyBg);
    View(v, "Txt_MyName", "Tran_My/Tran_MyBg/Content/Txt_MyName", Txt_MyName);
    View(v, "Txt_MyTime", "Tran_My/Tran_MyBg/Content/Txt_MyTime", Txt_MyTime);
    View(v, "Txt_MyMessage", "Tran_My/Tran_MyBg/Content/Txt_MyMessage", Txt_MyMessage);
    View(v, "Tran_Head_Me", "Tran_My/Tran_Head_Me", Tran_Head_Me);
}

void Sol_TeamChatChat::OnLoadedUIObj() {
    // Names are looked up through Services at draw time, so a member change needs a full redraw of
    // the line.
    Listen(DispatcherName::BROADCAST_MEMBERINFO_CHANGE, [this](const IMessage&) { UpdateUI(); });
}

void Sol_TeamChatChat::UpdateData(std::shared_ptr<ChatWordsData> data) {
    Data = std::move(data);
    UpdateUI();
}

namespace {

// Changes the height alone; the width stays as laid out, and a missing bubble is skipped.
void setBubbleHeight(const plat::Ref<plat::Node>& bubble, float height) {
    plat::RectTransform* rect = bubble.alive() ? bubble->getComponent<plat::RectTransform>() : nullptr;
    if (rect) rect->setSizeDelta({rect->sizeDelta().x, height});
}

}  // namespace

void Sol_TeamChatChat::UpdateUI() {
    // Both sides are hidden first, so a reused row drops its former side, and a record of neither
    // user type shows nothing.
    chat_text::Show(Tran_Other, false);
    chat_text::Show(Tran_My, false);
    if (!Data || !Services) return;
    const ChatWordsData& d = *Data;
    const std::int64_t now = Services->NowSeconds();
    if (d.UserType == TeamChatDataUserType::Other) {
        chat_text::Show(Tran_Other, true);
        chat_text::SetName(Txt_OtherName.get(), Services->MemberName(d.from_id, d.from_name), d.user_tag,
                           chat_text::kNameColor);
        ShowChatTime(Txt_OtherTime.get(), d.ts, now);
        chat_text::SetLiteral(Txt_OtherMessage.get(), d.content);
        setBubbleHeight(Tran_OtherBg, BubbleHeight(d.content));
        // A battle-pass writer gets the special frame whatever frame the record carries.
        ShowHead(
            Tran_Head_Other, d.avatar,
            PlayerLooks::IsPassUser(d.user_tag) ? std::string(PlayerLooks::kSpecialHeadFrame) : d.head_frame);
    } else if (d.UserType == TeamChatDataUserType::My) {
        chat_text::Show(Tran_My, true);
        chat_text::SetName(Txt_MyName.get(), chat_text::Localized("team_me"), d.user_tag,
                           chat_text::kNameColor);
        if (Txt_MyMessage.alive()) Txt_MyMessage->node().setActive(true);
        ShowChatTime(Txt_MyTime.get(), d.ts, now);
        chat_text::SetLiteral(Txt_MyMessage.get(), d.content);
        setBubbleHeight(Tran_MyBg, BubbleHeight(d.content));
        // The player's own head and frame come from the current state in Services and not from the
        // record, so older lines show the present look too.
        ShowHead(Tran_Head_Me, Services->MyHead(),
                 std::string(Services->IsBattlePassActive() ? PlayerLooks::kSpecialHeadFrame
                                                            : PlayerLooks::kDefaultHeadFrame));
    }
}

// Makes sure the holder has a head widget, then has Services fill it. A holder that is missing is
// skipped silently; a head that cannot be shown is logged.
void Sol_TeamChatChat::ShowHead(const plat::Ref<plat::Node>& holder, const std::string& head,
                                const std::string& frame) {
    static bool logged = false;  // a missing head widget is worth one line a run
    plat::Node* at = holder.get();
    if (!at) return;
    if (at->childCount() == 0 && !headTried_.contains(at->instanceId())) {
        // The head widget lives above the team's floor: its template and registered class make it.
        headTried_.insert(at->instanceId());
        if (plat::Node* made = MakeFromTemplate(kHeadWidget, at, true, true, true, "", false)) {
            // The class is found by its registered name, which spares this code a compile-time
            // dependency on it. The template node supplies the views, the created type the
            // behaviour.
            if (const plat::TypeInfo* type = platform().types().byName(kHeadWidget))
                platform().types().create(*type, *made);
        }
    }
    // The head is taken to be the holder's first child, whether made here or already present.
    plat::Node* slot = at->childCount() > 0 ? &at->child(0) : nullptr;
    if (slot && Services && Services->ShowHead(*slot, head, frame)) return;
    if (!logged) LogUtil::Log("Sol_TeamChatChat: no head widget in the chat head slot");
    logged = true;
}

// Size of the message on the writer's side plus the bubble's surround: a text 60 high gives 60 +
// 177 = 237. The width is the text's own. Without a record, a known side or a live text the result
// is zero.
plat::Vec2 Sol_TeamChatChat::GetFrameSize() const {
    if (!Data) return {};
    const plat::Ref<plat::Text>* message = nullptr;
    if (Data->UserType == TeamChatDataUserType::Other) message = &Txt_OtherMessage;
    if (Data->UserType == TeamChatDataUserType::My) message = &Txt_MyMessage;
    if (!message || !message->alive()) return {};
    plat::RectTransform* rect = (*message)->node().getComponent<plat::RectTransform>();
    if (!rect) return {};
    const plat::Rect r = rect->rect();
    return {r.width, r.height + kFrameExtra};
}

// Call this once the message text has its final rectangle, and again after UpdateUI, which puts
// the text-based height back.
void Sol_TeamChatChat::SetSize() {
    if (!Data) return;
    const float height = GetFrameSize().y;
    if (Data->UserType == TeamChatDataUserType::Other) setBubbleHeight(Tran_OtherBg, height);
    if (Data->UserType == TeamChatDataUserType::My) setBubbleHeight(Tran_MyBg, height);
}

}  // namespace m3::team
