#pragma once

// Sol_TeamChatPar: a row of the team chat's recycling list. It shows one child widget for its entry,
// chosen by the entry's kind, each kind's child made the first time it is needed under Tran_SolPar
// and reused after; the other kinds' children stay hidden. Word rows take the height of their
// bubble (plus 4) once the list measures them.
//
// The list's item creator makes rows by Sol_TeamChatPar::Initialization("Sol_TeamChatPar", ...) and
// hands each its Services and ListParRectranform before the first entry; the row passes Services on
// to its children.
//
// Main thread only.

#include "team/pages/Sol_TeamChatBattlePassGift.h"
#include "team/pages/Sol_TeamChatChat.h"
#include "team/pages/Sol_TeamChatJoinAndLeaveTeam.h"
#include "team/pages/Sol_TeamChatLife.h"
#include "team/pages/Sol_TeamChatRequestJoin.h"
#include "team/pages/TeamChatWidget.h"

#include "ui/framework/LoopItemBase.h"

#include "core/app/Message.h"

#include <memory>

namespace m3::plat {
class RectTransform;
class TypeRegistry;
}  // namespace m3::plat

namespace m3::team {

using ChatEntry = std::shared_ptr<ChatData>;

class Sol_TeamChatPar : public TeamChatWidgetOf<Sol_TeamChatPar, LoopItemBase<ChatEntry>> {
public:
    static constexpr float kRowExtra = 4.0f;  // below a word bubble
    static constexpr const char* kOwnIntoAnimation = "Tran_Ani_click_right_Anim";
    static constexpr const char* kOtherIntoAnimation = "Tran_Ani_click_left_Anim";

    void OnInitData(const ChatEntry& data) override;
    void SetSize() override;
    void RefreshSol();
    void ShowIntoAni();
    void ShowGetGoldWithHelp(const IMessage& msg);

    ChatEntry Data;
    plat::Ref<plat::RectTransform> ListParRectranform;
    plat::Ref<plat::Node> Tran_SolPar;
    plat::Ref<Sol_TeamChatChat> _solChat;
    plat::Ref<Sol_TeamChatLife> _solLife;
    plat::Ref<Sol_TeamChatRequestJoin> _solRequestJoin;
    plat::Ref<Sol_TeamChatJoinAndLeaveTeam> _solJoinAndLeave;
    plat::Ref<Sol_TeamChatBattlePassGift> _solBattlePassGift;

protected:
    void DeclareViews(std::vector<plat::ViewField>& v) override;
    void OnLoadedUIObj() override;

private:
    template <class W, class D>
    void showChild(plat::Ref<W>& slot, const char* templateName, const std::shared_ptr<D>& entry);
};

// The six widget classes by their names, for templates and callers that make them by name.
void registerTeamChatWidgetTypes(plat::TypeRegistry& types);

}  // namespace m3::team
