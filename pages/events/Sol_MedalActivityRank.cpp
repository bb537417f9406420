/*
 * Fills one standings row from the entry kept in Data and answers its two buttons. UpdateUI takes
 * the name look and head of the own row from the player's current state and those of other rows
 * from the entry, then looks up the place's award and keeps it in _awardData. OnBoxClick previews
 * that kept award, so the preview and the drawn gift both follow the last UpdateUI.
 */
#include "pages/events/Sol_MedalActivityRank.h"

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "ui/overlays/Permanent_AwardPreview.h"
#include "ui/overlays/UiPlacement.h"

#include "core/util/DisplayUtil.h"
#include "core/util/PlayerLooks.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3::events {

// Always returns a sprite: place 4 and beyond, and also 0 or less, share the default. Whether the
// place has an award is settled in UpdateUI, which hides the gift and does not ask here when the
// award is empty.
PlaceGift Sol_MedalActivityRank::GiftOfPlace(std::int32_t place) {
    switch (place) {
        case 1: return {"common_gift4", 0.62f};
        case 2: return {"common_gift3", 0.58f};
        case 3: return {"common_gift2", 0.54f};
        default: return {"common_gift1", 0.5f};
    }
}

void Sol_MedalActivityRank::DeclareViews(std::vector<plat::ViewField>& views) {
    DeclareParts(views);
    views.push_back(plat::bindView("Img_Gift", "Tran_Ani/Btn_Item/Img_Gift", Img_Gift));
    views.push_back(plat::bindView("Btn_Box", "Tran_Ani/Btn_Item/Btn_Box", Btn_Box));
}

void Sol_MedalActivityRank::OnLoadedUIObj() {
    if (plat::Button* item = Btn_Item.get())
        item->onClick().add(plat::Delegate<>::bind(*this, &Sol_MedalActivityRank::OnItemClick));
    if (plat::Button* box = Btn_Box.get())
        box->onClick().add(plat::Delegate<>::bind(*this, &Sol_MedalActivityRank::OnBoxClick));
}

void Sol_MedalActivityRank::UpdateUI() {
    const NewMedalActivityPlayerData& m = Data.Data;
    const HttpWrapper* http = HttpWrapper::instance();
    const UserDataManager* user = UserDataManager::instance();
    RankingRowLook::SetPlayerText(Txt_PlayerName.get(), RankingRowLook::ShowName(m.name));
    if (Data.Own) {
        // The own row ignores the entry's user_tag and takes the tag from the pass as it stands
        // now, or 0 without a pass or without HttpWrapper.
        const bool pass = http && http->IsBattlePassActivate();
        RankingRowLook::StyleName(Txt_PlayerName.get(), pass ? PlayerLooks::GetPassUserTag() : 0, kOwnName,
                                  true);
        if (plat::Text* team = Txt_TeamName.get()) team->setColor(PlayerLooks::ColorFromHtml(kOwnTeam));
        RankingRowLook::SetEffects(Txt_TeamName.get(), true);
    } else {
        RankingRowLook::StyleName(Txt_PlayerName.get(), m.user_tag, RankingRowLook::kNameColor,
                                  PlayerLooks::IsPassUser(m.user_tag));
        if (plat::Text* team = Txt_TeamName.get()) team->setColor(PlayerLooks::ColorFromHtml(kOtherTeam));
        RankingRowLook::SetEffects(Txt_TeamName.get(), false);
    }
    RankingRowLook::ShowHighlight(Img_BgLight.get(), Tran_My.get(), Data.Own);
    if (plat::Text* score = Txt_Score.get()) DisplayExtensions::SetSimpleStr(*score, std::to_string(m.score));
    RankingRowLook::ShowPlace(Img_Rank.get(), Txt_Rank.get(), m.rank, true);
    // Every medal row shows the head widget's default frame.
    Head = {Data.Own && user ? user->GetUserHead() : m.avatar, "", 1.0f};
    // Head now holds the player's current head for the own row. Without a UserDataManager the own
    // row falls back to the entry's avatar, like the others.
    RankingRowLook::ShowHead(Tran_Head.get(), Head);
    RankingRowLook::ShowTeam(Tran_Team.get(), Img_Badge.get(), Txt_TeamName.get(), m.team_id, m.team,
                             m.badge);

    // Replaced on each update, even without HttpWrapper, so a row given another place does not
    // keep the last place's award for its box.
    _awardData = http ? http->GetMedalActivityRankAwardData(m.rank) : ActivityNewMedalAwardConfigItem{};
    if (plat::Image* gift = Img_Gift.get()) {
        const bool shown = !_awardData.award.empty();
        // Set both ways, because a row that hid its gift for one entry must show it again for the
        // next.
        gift->node().setActive(shown);
        if (shown) {
            const PlaceGift look = GiftOfPlace(m.rank);
            RankingRowLook::ShowSprite(gift, look.Sprite);
            gift->node().transform().setLocalScale({look.Scale, look.Scale, 1.0f});
        }
    }
}

void Sol_MedalActivityRank::OnItemClick() {
    if (ItemClickHandle) ItemClickHandle(*this);
}

void Sol_MedalActivityRank::OnBoxClick() {
    ui::Permanent_AwardPreview* preview = ui::Permanent_AwardPreview::instance();
    if (!preview || !Btn_Box.get()) return;
    ui::PermanentAwardData request;
    request.Type = ui::EAwardPreviewType::MedalActivity;
    request.WorldPos = ui::UiPlacement::Position(Btn_Box->node());
    request.AwardStr = _awardData.award;
    // The side depends on the row's height, not the box's: a row at y -2.5 or exactly -3 asks for
    // Down, one at y -4 asks for Up.
    request.Dir =
        node().transform().position().y >= -3.0f ? ui::EAwardPreviewPos::Down : ui::EAwardPreviewPos::Up;
    preview->Show(&request);
}

}  // namespace m3::events
