/*
 * Draws one member of an endless-mode room as a standings row. Loading binds the shared parts and
 * the award box, hooks the click and picks up the award widget; UpdateUI then redraws everything
 * from Data, which Store fills. The own row takes its head and frame from the local player's data,
 * while the other rows use what the room sent.
 */
#include "pages/events/Sol_EndlessModeActivityRank.h"

#include "pages/rewards/PackAwardWidgets.h"

#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"
#include "core/util/PlayerLooks.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace m3::events {

void Sol_EndlessModeActivityRank::DeclareViews(std::vector<plat::ViewField>& views) {
    DeclareParts(views);
    views.push_back(plat::bindView("Tran_Box", "Tran_Ani/Btn_Item/Tran_Box", Tran_Box));
}

void Sol_EndlessModeActivityRank::OnLoadedUIObj() {
    if (plat::Button* item = Btn_Item.get())
        item->onClick().add(plat::Delegate<>::bind(*this, &Sol_EndlessModeActivityRank::OnItemClick));
    // Award stays empty when the box has no child or the child does not bind; UpdateUI then skips
    // the widget.
    if (plat::Node* box = Tran_Box.get(); box && box->childCount() > 0) {
        if (Sol_Award_EndlessMode* award = Sol_Award_EndlessMode::Bind(box->child(0))) {
            Award = plat::Ref<Sol_Award_EndlessMode>(*award);
            award->node().setActive(true);
        }
    }
}

void Sol_EndlessModeActivityRank::UpdateUI() {
    const EndlessModeRoomPlayerData& m = Data.Data;
    const HttpWrapper* http = HttpWrapper::instance();
    const UserDataManager* user = UserDataManager::instance();
    // This also decides the name's effects: an own row without a pass is white with effects, a
    // pass holder's has kNameColor with effects, and anyone else's has kNameColor without them.
    const bool pass = PlayerLooks::IsPassUser(m.user_tag);
    RankingRowLook::SetPlayerText(Txt_PlayerName.get(), RankingRowLook::ShowName(m.name));
    // Every row styles its name by the member's own tag; the own row is white unless a pass holder.
    RankingRowLook::StyleName(Txt_PlayerName.get(), m.user_tag,
                              Data.Own && !pass ? kOwnName : RankingRowLook::kNameColor, Data.Own || pass);
    RankingRowLook::ShowHighlight(Img_BgLight.get(), Tran_My.get(), Data.Own);
    RankingRowLook::ShowPlace(Img_Rank.get(), Txt_Rank.get(), m.rank, false);
    if (plat::Text* score = Txt_Score.get()) DisplayExtensions::SetSimpleStr(*score, std::to_string(m.score));
    // The local head is preferred to the room's copy, which serves only when there is no user
    // data. Without an HttpWrapper the own row gets the default frame.
    Head = Data.Own
               ? RankingRowLook::OwnHead(user ? user->GetUserHead() : m.avatar,
                                         http && (http->IsVip() || http->IsBattlePassActivate()), kHeadScale)
               : RankingRowLook::OtherHead(m.avatar, m.user_tag, kHeadScale);
    RankingRowLook::ShowHead(Tran_Head.get(), Head);
    RankingRowLook::ShowTeam(Tran_Team.get(), Img_Badge.get(), Txt_TeamName.get(), m.team_id, m.team,
                             m.badge);

    // The award depends on the place, so it is looked up on each redraw. Without an HttpWrapper
    // the empty item takes the branch that hides the box.
    _awardData =
        http ? http->GetEndlessModeActivityRankAwardData(m.rank) : ActivityEndlessModeAwardConfigItem{};
    plat::Node* box = Tran_Box.get();
    if (_awardData.award.empty()) {
        if (box) box->setActive(false);
        return;
    }
    // Shown again explicitly, since an earlier entry without an award may have hidden it on this
    // same row.
    if (box) box->setActive(true);
    const std::optional<m3::Award> award =
        CommonHelper::ConvertAward<m3::Award>(_awardData.award, TableItemCatalog());
    if (!award) {
        LogUtil::LogError("Sol_EndlessModeActivityRank: award does not parse: " + _awardData.award);
        return;
    }
    if (Sol_Award_EndlessMode* widget = Award.get()) widget->InitData(*award, false, true);
}

void Sol_EndlessModeActivityRank::OnItemClick() {
    // The handler receives the row itself and can read its Data: the standings list uses this to
    // open a team bubble, the floating row to scroll to the own place.
    if (ItemClickHandle) ItemClickHandle(*this);
}

}  // namespace m3::events
