/*
 * Turns rank entries into table rows for the level, friend and star lists. LookOf reduces either
 * entry type to one RowLook, taking the player's own row from local data, and RankRowOf::ShowLook
 * paints it onto views that each row type binds to its own node paths. The level and friend rows
 * then ask for the entry's picture, and a dispatcher message later swaps it in for the head. Rows
 * are reused, so the stored look decides whether an arriving picture still belongs to the row. The
 * lists at the end pass row clicks on to their owner.
 */
#include "pages/profile/RankRows.h"

#include "pages/profile/ProfileSupport.h"
#include "pages/profile/RankRules.h"
#include "pages/profile/RankSources.h"
#include "pages/profile/Sol_Prop_Head.h"
#include "team/pages/TeamRowLooks.h"
#include "team/state/DirtyWordsManager.h"

#include "data/UserDataManager.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/app/MessageHandler.h"
#include "core/log/LogUtil.h"
#include "core/util/PlayerLooks.h"

#include "platform/scene/Node.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <any>
#include <vector>

namespace m3 {

namespace rank_rows {

namespace {

constexpr const char* kOwnNameColor = "#fffeff";
constexpr const char* kOtherNameColor = "#913207";
constexpr const char* kOwnValueColor = "#fff3b1";
constexpr const char* kOtherValueColor = "#a66a2f";

// The player as themselves: their stored name (or the default), their head and their pass.
void asPlayer(RowLook& look) {
    // Without a user manager the row still gets the default name and an empty head id. The tag
    // follows from the local pass state, 0 without a pass, so the entry's own tag is not used for
    // the player.
    const RankSources& sources = RankSources::Current();
    UserDataManager* user = UserDataManager::instance();
    look.name = user ? user->GetUserNameOrDefaultName() : UserDataManager::GetUserDefaultName();
    look.head = user ? user->GetUserHead() : std::string();
    look.pass = sources.IsPassActive();
    look.userTag = look.pass ? PlayerLooks::GetPassUserTag() : 0;
}

// Works the other way round from asPlayer: the entry's tag is the source and the pass state is
// derived from it. An empty name becomes the default name.
void asOther(RowLook& look, const std::string& name, const std::string& head, std::int32_t userTag) {
    look.name = name.empty() ? UserDataManager::GetUserDefaultName() : name;
    look.head = head;
    look.pass = PlayerLooks::IsPassUser(userTag);
    look.userTag = userTag;
}

}  // namespace

// For the player's own entry the name, avatar, tag and level sent with it are passed over, so the
// row follows local progress even if the list is older. With 41 as the highest passed level the
// row shows 42, whatever entry.lv says.
RowLook LookOf(const team::UserRankData& entry) {
    RowLook look;
    look.place = entry.Rank;
    look.own = entry.is_self;
    if (look.own) {
        asPlayer(look);
        look.score = RankSources::Current().MaxPassLevelId() + 1;  // the level being played
    } else {
        asOther(look, entry.name, entry.avatar, entry.user_tag);
        look.score = entry.lv;
    }
    // Filtering comes after both branches, so it covers the player's own name and the default name
    // as well.
    look.name = team::DirtyWordsManager::GetShowName(look.name);
    look.teamName = entry.team_name;
    look.badge = entry.badge;
    look.socialId = entry.social_id;
    return look;
}

// starScore picks what the number means. Stars come from the entry for everyone, the player
// included. Levels come from the entry for others and from the local MaxPassLevelId for the
// player, used as it is: 41 stays 41.
RowLook LookOf(const RankData& entry, bool starScore) {
    RowLook look;
    look.place = entry.rank;
    look.own = entry.self;
    if (look.own) {
        asPlayer(look);
        look.score = starScore ? entry.star : RankSources::Current().MaxPassLevelId();
    } else {
        asOther(look, entry.name, entry.avatar, entry.user_tag);
        look.score = starScore ? entry.star : entry.level;
    }
    look.name = team::DirtyWordsManager::GetShowName(look.name);
    look.teamName = entry.team_name;
    look.badge = entry.badge;
    look.socialId = entry.social_id;
    return look;
}

}  // namespace rank_rows

namespace {

// One key serves all rows, because each handler is also tied to its own row object.
constexpr const char* kRowListenKey = "RankRow";

// A colour that does not parse leaves the text as it was.
void setColor(plat::Text* text, const char* color) {
    if (!text) return;
    if (const auto parsed = plat::colorFromHtml(color)) text->setColor(*parsed);
}

// Binds the views all three row types have. item is the path prefix and own the highlight node
// below it: "Btn_Item/" with "Bg/Tran_BgLight" gives "Btn_Item/Bg/Tran_BgLight", while the star
// row passes an empty prefix and gets "Bg/Tran_BgLight".
template <class Row>
void bindShared(std::vector<plat::ViewField>& views, Row& row, const std::string& item, const char* own) {
    views.push_back(plat::bindView("Tran_Own", item + own, row.Tran_Own));
    views.push_back(plat::bindView("Txt_Rank", item + "Rank/Txt_Rank", row.Txt_Rank));
    views.push_back(plat::bindView("Img_Rank", item + "Rank/Img_Rank", row.Img_Rank));
    views.push_back(plat::bindView("Tran_Head", item + "Tran_Head", row.Tran_Head));
    views.push_back(plat::bindView("Tran_HeadFB", item + "Tran_HeadFB", row.Tran_HeadFB));
    views.push_back(plat::bindView("RImg_Head", item + "Tran_HeadFB/RImg_Head", row.RImg_Head));
}

// For the level and friend rows, whose content sits under a button. The star row has neither
// button nor team part and binds its name and score itself, into the same members, so ShowLook can
// treat all three alike.
template <class Row>
void bindPlayerParts(std::vector<plat::ViewField>& views, Row& row) {
    const std::string item = "Btn_Item/";
    views.push_back(plat::bindView("Btn_Item", "Btn_Item", row.Btn_Item));
    views.push_back(
        plat::bindView("Txt_PlayerName", item + "Center/Tran_Player/Txt_PlayerName", row.Txt_Name));
    views.push_back(plat::bindView("Tran_Team", item + "Center/Tran_Team", row.Tran_Team));
    views.push_back(plat::bindView("Tran_Badge", item + "Center/Tran_Team/Tran_Badge", row.Tran_Badge));
    views.push_back(
        plat::bindView("Img_Badge", item + "Center/Tran_Team/Tran_Badge/Img_Badge", row.Img_Badge));
    views.push_back(plat::bindView("Txt_TeamName", item + "Center/Tran_Team/Txt_TeamName", row.Txt_TeamName));
    views.push_back(plat::bindView("Txt_Score", item + "Txt_Level/Txt_Score", row.Txt_Score));
}

}  // namespace

// Finds the outline and plain shadow on a text's node so they can be switched per entry. A missing
// text or effect leaves an empty Ref, which Switch skips.
template <class Row, class Data>
typename RankRowOf<Row, Data>::Effects RankRowOf<Row, Data>::EffectsOf(plat::Text* text) {
    Effects effects;
    if (!text) return effects;
    if (auto* outline = text->node().getComponent<plat::Outline>())
        effects.outline = plat::Ref<plat::Outline>(*outline);
    // An Outline is also a Shadow, so this search returns outlines too. Without the cast check the
    // shadow slot could end up holding the outline. If there are several plain shadows, the last
    // one is kept.
    for (plat::Shadow* shadow : text->node().getComponents<plat::Shadow>())
        if (!dynamic_cast<plat::Outline*>(shadow)) effects.shadow = plat::Ref<plat::Shadow>(*shadow);
    return effects;
}

template <class Row, class Data>
void RankRowOf<Row, Data>::Switch(const Effects& effects, bool on) {
    if (plat::Outline* outline = effects.outline.get()) outline->setEnabled(on);
    if (plat::Shadow* shadow = effects.shadow.get()) shadow->setEnabled(on);
}

template <class Row, class Data>
void RankRowOf<Row, Data>::OnLoadedUIObj() {
    // The effects are looked up on every load, ahead of the listening check, so they belong to the
    // present text views; the listener is added once.
    _nameFx = EffectsOf(Txt_Name.get());
    _teamFx = EffectsOf(Txt_TeamName.get());
    _levelFx = EffectsOf(Txt_Score.get());
    if (_listening) return;
    _listening = true;
    MessageDispatcher::AddListener(DispatcherName::DOWNLOAD_PIC_OVER,
                                   MessageHandler::Keyed(*this, kRowListenKey, [this](const IMessage& m) {
                                       OnRecievePicDownloadOverMsg(m);
                                   }));
}

// The registered handler captures this row, so it has to come off before the row is gone. The
// empty handler matches it by row and key.
template <class Row, class Data>
void RankRowOf<Row, Data>::onDestroy() {
    if (!_listening) return;
    _listening = false;
    MessageDispatcher::RemoveListener(DispatcherName::DOWNLOAD_PIC_OVER,
                                      MessageHandler::Keyed(*this, kRowListenKey, [](const IMessage&) {}));
}

// Shows a head in the slot and returns its component, or null if there is no slot, the template
// could not be made or the head could not be shown.
template <class Row, class Data>
Sol_Prop_Head* RankRowOf<Row, Data>::LoadHeadInfo(plat::Node* slot, const std::string& headId,
                                                  const std::string& frame) {
    if (!slot) return nullptr;
    // A slot that already has a child keeps it, so a reused row gets new content in the same head
    // object instead of a second one.
    if (slot->childCount() == 0)
        if (plat::Node* made = team::MakeFromTemplate("Sol_Prop_Head", slot, true, true, true, "", false))
            if (!made->getComponent<Sol_Prop_Head>()) made->addComponent<Sol_Prop_Head>();
    // Checked again because the template may have failed to load; child(0) needs a child to exist.
    if (slot->childCount() == 0) return nullptr;
    plat::Node& first = slot->child(0);
    // Covers a head that was already in the slot without the component, which the branch above
    // does not reach.
    if (!first.getComponent<Sol_Prop_Head>()) first.addComponent<Sol_Prop_Head>();
    if (!ShowHeadInSlot(first, headId, rank_rows::kHeadScale, frame)) return nullptr;
    return first.getComponent<Sol_Prop_Head>();
}

template <class Row, class Data>
void RankRowOf<Row, Data>::ShowLook(const rank_rows::RowLook& look, bool withTeam) {
    // Stored before anything else because the picture handler compares against _look.socialId.
    // From here on, a picture requested for the row's previous entry no longer matches.
    _look = look;
    team::TeamRowLooks::ShowPlace(Img_Rank.get(), Txt_Rank.get(), look.place);
    profile::Show(Tran_Own, look.own);
    profile::SetPlainText(Txt_Name.get(), look.name);
    if (plat::Text* name = Txt_Name.get())
        PlayerLooks::SetUserTagTextState(*name, look.userTag,
                                         look.own ? rank_rows::kOwnNameColor : rank_rows::kOtherNameColor);
    // The name's effects are on for pass holders and for the player; the team name and score below
    // get theirs on the player's row alone.
    Switch(_nameFx, look.pass || look.own);
    setColor(Txt_TeamName.get(), look.own ? rank_rows::kOwnValueColor : rank_rows::kOtherValueColor);
    setColor(Txt_Score.get(), look.own ? rank_rows::kOwnValueColor : rank_rows::kOtherValueColor);
    Switch(_teamFx, look.own);
    Switch(_levelFx, look.own);
    team::TeamRowLooks::SetNumber(Txt_Score.get(), look.score);
    const std::string frame(look.pass ? PlayerLooks::kSpecialHeadFrame : PlayerLooks::kDefaultHeadFrame);
    LoadHeadInfo(Tran_Head.get(), look.head, frame);
    // A reused row shows the head again until this entry's own picture arrives.
    _picture.reset();
    profile::Show(Tran_Head, true);
    profile::Show(Tran_HeadFB, false);
    // The star row stops here, so it asks for no picture of its own.
    if (!withTeam) return;
    // Without a team name the whole team part is hidden, though the badge and text are still set
    // so that nothing of the previous entry is left in them.
    profile::Show(Tran_Team, !look.teamName.empty());
    team::TeamRowLooks::ShowBadge(Img_Badge.get(), look.badge);
    team::TeamRowLooks::SetPlayerText(Txt_TeamName.get(), look.teamName);
    // No social id means the head stays. The request comes last, after the head has been put back,
    // so even an answer sent at once would not be covered up again.
    if (look.socialId.empty()) return;
    if (rank_rules::IsPictureId(look.socialId))
        RankSources::Current().RequestAvatar(look.socialId);
    else
        LogUtil::LogError("rank row: a social id that cannot name a picture, not asked");
}

// Each listening row receives each finished picture and has to pick out its own. The message must
// hold exactly two values, a std::string id and a plat::AssetPtr; other types, an empty picture, a
// row without a social id or a different id leave the row as it is.
template <class Row, class Data>
void RankRowOf<Row, Data>::OnRecievePicDownloadOverMsg(const IMessage& message) {
    const std::vector<std::any>& data = message.Datas;
    if (data.size() != 2) return;
    const auto* id = std::any_cast<std::string>(&data[0]);
    const auto* picture = std::any_cast<plat::AssetPtr>(&data[1]);
    if (!id || !picture || !*picture || _look.socialId.empty() || *id != _look.socialId) return;
    // The row holds on to the picture while it shows it, since setTexture is given just its name.
    // ShowLook lets go of it when the next entry comes in.
    _picture = *picture;
    profile::Show(Tran_Head, false);
    profile::Show(Tran_HeadFB, true);
    if (plat::RawImage* image = RImg_Head.get()) image->setTexture(_picture->name());
}

// The template's members are defined in this source file, so these lines produce them for the row
// types used elsewhere. A new row type needs its own line here.
template class RankRowOf<Sol_RankLevel, team::UserRankData>;
template class RankRowOf<Sol_RankFriend, RankData>;
template class RankRowOf<Sol_RankStar, RankData>;

// ---- The level row ----

void Sol_RankLevel::DeclareViews(std::vector<plat::ViewField>& views) {
    bindShared(views, *this, "Btn_Item/", "Tran_My");
    bindPlayerParts(views, *this);
    const std::string endless = "Btn_Item/Tran_EndlessModeScore";
    views.push_back(plat::bindView("Tran_EndlessModeScore", endless, Tran_EndlessModeScore));
    views.push_back(plat::bindView("Img_ScoreBg", endless + "/Img_ScoreBg", Img_ScoreBg));
    views.push_back(plat::bindView("Img_MyScoreBg", endless + "/Img_MyScoreBg", Img_MyScoreBg));
    views.push_back(
        plat::bindView("Txt_EndlessModeScore", endless + "/Txt_EndlessModeScore", Txt_EndlessModeScore));
}

void Sol_RankLevel::OnLoadedUIObj() {
    // The base has to run as well: it collects the text effects and adds the picture listener.
    RankRowOf::OnLoadedUIObj();
    team::BindClick(Btn_Item, *this, &Sol_RankLevel::OnItemBtnClick);
}

void Sol_RankLevel::UpdateUI() {
    ShowLook(rank_rows::LookOf(Data_), true);
    ShowEndlessModeScore();
}

// The endless score is not part of RowLook, so it is taken straight from Data_ and has to be shown
// after each new entry along with the look.
void Sol_RankLevel::ShowEndlessModeScore() {
    team::TeamRowLooks::ShowEndlessScore(Tran_EndlessModeScore.get(), Img_ScoreBg.get(), Img_MyScoreBg.get(),
                                         Txt_EndlessModeScore.get(), Data_.endless_score, Data_.is_self);
}

void Sol_RankLevel::OnItemBtnClick() {
    if (ItemClickHandle) ItemClickHandle(*this);
}

// ---- The friend row ----

void Sol_RankFriend::DeclareViews(std::vector<plat::ViewField>& views) {
    bindShared(views, *this, "Btn_Item/", "Bg/Tran_BgLight");
    bindPlayerParts(views, *this);
}

void Sol_RankFriend::OnLoadedUIObj() {
    RankRowOf::OnLoadedUIObj();
    team::BindClick(Btn_Item, *this, &Sol_RankFriend::OnItemBtnClick);
}

void Sol_RankFriend::UpdateUI() {
    // The first flag picks the level as the score instead of stars, the second keeps the team part
    // and the picture request.
    ShowLook(rank_rows::LookOf(Data_, false), true);
}

void Sol_RankFriend::OnItemBtnClick() {
    if (ItemClickHandle) ItemClickHandle(*this);
}

// ---- The star row ----

void Sol_RankStar::DeclareViews(std::vector<plat::ViewField>& views) {
    // The paths start at the row's root because this row has no Btn_Item around its content.
    bindShared(views, *this, "", "Bg/Tran_BgLight");
    views.push_back(plat::bindView("Txt_Name", "Txt_Name", Txt_Name));
    views.push_back(plat::bindView("Txt_Score", "Tran_Star/Txt_Score", Txt_Score));
}

void Sol_RankStar::UpdateUI() {
    // Flags opposite to the friend row's: stars as the score, and no team part, whose views this
    // row does not bind.
    ShowLook(rank_rows::LookOf(Data_, true), false);
}

// ---- The lists: every row they hand out reports its clicks ----

Sol_RankLevel* LoopList_Rank_Levels::CreateItem(plat::Node& parent) {
    Sol_RankLevel* row = TeamLoopListOf::CreateItem(parent);
    if (row)
        row->ItemClickHandle = [this](Sol_RankLevel& r) {
            if (ItemClickHandle) ItemClickHandle(r);
        };
    return row;
}

Sol_RankFriend* LoopList_Rank_Friends::CreateItem(plat::Node& parent) {
    Sol_RankFriend* row = TeamLoopListOf::CreateItem(parent);
    if (row)
        row->ItemClickHandle = [this](Sol_RankFriend& r) {
            if (ItemClickHandle) ItemClickHandle(r);
        };
    return row;
}

// The team list hands out rows from the team pages and forwards their clicks in the same way, so
// all three lists offer their owner the same hook.
team::Sol_TeamBestTeam* LoopList_Rank_Teams::CreateItem(plat::Node& parent) {
    team::Sol_TeamBestTeam* row = TeamLoopListOf::CreateItem(parent);
    if (row)
        row->ItemClickHandle = [this](team::Sol_TeamBestTeam& r) {
            if (ItemClickHandle) ItemClickHandle(r);
        };
    return row;
}

}  // namespace m3
