/*
 * Shared looks and lookups for the team rows and pages: who the player is, how names, badges,
 * places and scores are drawn, and how tips are shown. The functions keep no state and ask the
 * game's singletons on each call. Where a singleton is not there yet they fall back to an empty
 * value, a default or a log line, so a page can be drawn early. For a member of another team,
 * LookOfOtherTeamMember works out the look and ShowOtherTeamMember applies its name part.
 */
#include "team/pages/TeamRowLooks.h"

#include "team/pages/TeamPageServices.h"
#include "team/state/DirtyWordsManager.h"
#include "team/state/TeamManager.h"

#include "data/UserDataManager.h"
#include "ui/framework/MyUIBase.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_FloatTips.h"

#include "core/app/GameManager.h"
#include "core/config/GameConfig.h"
#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"
#include "core/util/PlayerLooks.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace m3::team {

// Null in two cases: no services are installed, or the installed ones have no manager yet. Callers
// check for it.
TeamManager* TeamRowLooks::Manager() {
    TeamPageServices* services = TeamPageServices::Current();
    return services ? services->Manager() : nullptr;
}

std::string TeamRowLooks::MyMemberId() {
    const TeamManager* manager = Manager();
    return manager ? manager->MyMemberId() : std::string();
}

// False also when there is no manager or no team record, so captain-only parts stay hidden until
// the team is known.
bool TeamRowLooks::AmITheCaptain() {
    const TeamManager* manager = Manager();
    const auto mine = manager ? manager->GetMyTeamData() : nullptr;
    return mine && mine->AmITheCaptain;
}

bool TeamRowLooks::IsPlayerPassHolder() {
    const TeamPageServices* services = TeamPageServices::Current();
    return services && services->IsBattlePassActivate();
}

// The default name comes from a static function, so there is a name to show even before the user
// data exists.
std::string TeamRowLooks::PlayerName() {
    const UserDataManager* user = UserDataManager::instance();
    return user ? user->GetUserNameOrDefaultName() : UserDataManager::GetUserDefaultName();
}

std::string TeamRowLooks::PlayerHead() {
    const UserDataManager* user = UserDataManager::instance();
    return user ? user->GetUserHead() : std::string();
}

// Escapes only when the text reads markup; in a plain text the escaping itself could show. The
// text's rich setting is kept, where chat_text::SetLiteral turns it off.
void TeamRowLooks::SetPlayerText(plat::Text* text, std::string_view value) {
    if (!text) return;
    DisplayExtensions::SetSimpleStr(*text,
                                    text->richText() ? plat::escapeRichText(value) : std::string(value));
}

void TeamRowLooks::SetNumber(plat::TextGraphic* text, std::int64_t value) {
    if (text) DisplayExtensions::SetSimpleStr(*text, std::to_string(value));
}

void TeamRowLooks::ShowSprite(plat::Image* image, std::string_view name) {
    if (!image) return;
    auto sprite = image->platform().ui().sprite(name);
    // On a missing sprite the image keeps the one it had.
    if (!sprite) {
        LogUtil::LogError("sprite not found: " + std::string(name));
        return;
    }
    image->setSprite(sprite);
}

// Both parts are hidden first, so a row reused for another rank does not keep its old mark. Rank 2
// shows the medal "ranking_icon_2", rank 4 shows the number 4. A top rank without a medal image
// shows nothing, as the number does not step in.
void TeamRowLooks::ShowPlace(plat::Image* medal, plat::Text* number, std::int32_t rank) {
    if (medal) medal->node().setActive(false);
    if (number) number->node().setActive(false);
    if (rank < 4) {
        if (!medal) return;
        medal->node().setActive(true);
        ShowSprite(medal, "ranking_icon_" + std::to_string(rank));
        return;
    }
    if (!number) return;
    number->node().setActive(true);
    SetNumber(number, rank);
}

void TeamRowLooks::StyleName(plat::Text* name, std::int32_t userTag, std::string_view defaultColor,
                             bool effects) {
    if (!name) return;
    PlayerLooks::SetUserTagTextState(*name, userTag, defaultColor);
    // An outline is a shadow too: both kinds are switched.
    for (plat::Shadow* effect : name->node().getComponents<plat::Shadow>()) effect->setEnabled(effects);
}

void TeamRowLooks::ShowEndlessScore(plat::Node* part, plat::Node* scoreBg, plat::Node* myScoreBg,
                                    plat::TextGraphic* text, std::int32_t score, bool mine) {
    const bool shown = score >= 1;
    if (part) part->setActive(shown);
    // With a score of 0 or less the rest is left untouched; only the part itself is hidden.
    if (!shown) return;
    if (scoreBg) scoreBg->setActive(!mine);
    if (myScoreBg) myScoreBg->setActive(mine);
    SetNumber(text, score);
}

// The player's own entry takes its name and pass state from the game as they are now, not from the
// record, which may lag behind. Other members are drawn from the record. The result is plain data,
// so nothing on screen changes here.
OtherMemberLook TeamRowLooks::LookOfOtherTeamMember(const MemberData& data, float headScale) {
    OtherMemberLook look;
    if (data.IsSelf) {
        const bool pass = IsPlayerPassHolder();
        look.Name = PlayerName();
        look.Tag = pass ? PlayerLooks::GetPassUserTag() : 0;
        look.Color = kPlayerColor;
        look.Effects = true;
    } else {
        // An empty name becomes the default one before the word filter, so the filter gets a name
        // to work on.
        look.Name = DirtyWordsManager::GetShowName(data.name.empty() ? UserDataManager::GetUserDefaultName()
                                                                     : data.name);
        look.Tag = data.user_tag;
        look.Color = kOtherTeamColor;
        look.Effects = PlayerLooks::IsPassUser(data.user_tag);
    }
    // The head comes from the record in both cases, and a pass holder's tag replaces the recorded
    // frame with the special one.
    look.Head = {data.avatar,
                 PlayerLooks::IsPassUser(data.user_tag) ? std::string(PlayerLooks::kSpecialHeadFrame)
                                                        : data.head_frame,
                 headScale};
    return look;
}

void TeamRowLooks::ShowOtherTeamMember(const OtherMemberLook& look, plat::Text* name) {
    SetPlayerText(name, look.Name);
    StyleName(name, look.Tag, look.Color, look.Effects);
}

// The colour is given without "#", which is added here: 12 of 50 in "d85309" gives
// "<color=#d85309>12</color>/50". The text it goes to must have rich text on, or the tags show.
std::string TeamRowLooks::MemberCountText(std::int32_t memberNum, std::int32_t max, std::string_view color) {
    return std::string("<color=#") + std::string(color) + ">" + std::to_string(memberNum) + "</color>/" +
           std::to_string(max);
}

// Badge 3 asks for "team_badge_3". Without a config the channel falls back to AllSDK.
void TeamRowLooks::ShowBadge(plat::Image* image, std::int32_t badge) {
    if (!image) return;
    const GameConfig* config = GameConfig::TryCurrent();
    PlayerLooks::LoadTeamBadge(*image, "team_badge_" + std::to_string(badge), false,
                               config ? config->ChannelType : EChannelType::AllSDK);
}

// Without the tips overlay only the text and the page name are logged; the key is dropped.
void TeamRowLooks::CenterToast(const std::string& key, const std::string& text, std::string_view page) {
    if (ui::Permanent_FloatTips* tips = ui::Permanent_FloatTips::instance()) {
        tips->AddFloatTips(key, text);
        return;
    }
    LogUtil::Log(std::string(page) + " tip: " + text);
}

// Falls back to the key itself before localisation exists, whereas chat_text::Localized gives an
// empty text.
std::string TeamRowLooks::Localized(std::string_view key, const LocalizeParams& params) {
    GameManager* game = GameManager::instance();
    LocalizeHandler* localize = game ? game->Localize() : nullptr;
    return localize ? localize->GetLocalizeValue(key, params) : std::string(key);
}

// Does nothing at all without a window handler, so the page then stays open.
void TeamRowLooks::ReturnToCityThenTeam(MyUIBase& page) {
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (!windows) return;
    // The page is gone once the city is back on top, so the opening hangs on the handler.
    page.ReturnBack("Page_City",
                    plat::Delegate<>::bind(*windows, "TeamPages.toTeam",
                                           [] {
                                               // This runs after the return, so the handler and the
                                               // user data are looked up again rather than
                                               // captured. With no user data the team page counts
                                               // as locked and the lock page opens.
                                               ui::WindowHandler* handler = ui::WindowHandler::Current();
                                               const UserDataManager* user = UserDataManager::instance();
                                               if (!handler) return;
                                               handler->ShowWindow(user && user->IsSystemUnlock("Page_Team")
                                                                       ? "Page_Team"
                                                                       : "Page_TeamLockTIps");
                                           }),
                    true, false, nullptr);
}

void TeamRowLooks::FloatTip(const std::string& text, plat::Node* anchor, std::string_view page) {
    ui::Permanent_FloatTips* tips = ui::Permanent_FloatTips::instance();
    if (!tips) {
        LogUtil::Log(std::string(page) + " tip: " + text);
        return;
    }
    ui::FloatTipsData tip;
    tip.Content = text;
    // Only an anchored tip gets a target and points up; without an anchor both fields keep their
    // defaults.
    if (anchor) {
        tip.TargetTran = plat::Ref<plat::Node>(*anchor);
        tip.Dir = ui::EFloatTipsDirType::Up;
    }
    tips->ShowFloatTips(tip);
}

}  // namespace m3::team
