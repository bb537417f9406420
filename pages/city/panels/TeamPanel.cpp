// The team and rank buttons' badges and visibility: the team's red mark out of a team, a green
// one while the player may ask for a life, else the count of requests the player may help.

#include "pages/city/Page_City.h"
#include "pages/city/Sol_City_DotPar.h"
#include "shell/PageHelpers.h"

#include "data/ConfigUtil.h"
#include "data/ServerTimeManager.h"
#include "data/UserDataManager.h"

#include "core/log/LogUtil.h"
#include "core/storage/TeamKeys.h"

#include "platform/scene/Node.h"

#include <charconv>
#include <string>

namespace m3 {

namespace {

constexpr std::string_view kTeamMessages[] = {"TEAM_PAGETEAM_REFERSH",   "TEAM_LIFE_HELP",
                                              "TEAM_LIFE_REQUEST",       "TEAM_LIFE_REQUEST_UPDATE",
                                              "TEAM_BATTLEPASSGIFT_ADD", "TEAM_BATTLEPASSGIFT_CLAIM",
                                              "SOCKET_LOGIN_SUCCESS",    "SOCKET_DISCONNECT"};

// The table's value as a whole number; a value that is none gives 0 (no request then).
std::int32_t requestLifeMax() {
    const std::string value = ConfigUtil::GlobalValue("RequestLifeMax");
    std::int32_t n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (error != std::errc() || end != value.data() + value.size()) {
        LogUtil::LogError("Page_City: RequestLifeMax is no whole number");
        return 0;
    }
    return n;
}

}  // namespace

void Page_City::InitTeamPanel() {
    for (std::string_view name : kTeamMessages)
        ListenPanel(name, [this](const IMessage&) { UpdateTeamRedOrGreenDot(); });
}

void Page_City::ReleaseTeamPanel() {
    for (std::string_view name : kTeamMessages) UnlistenPanel(name);
}

void Page_City::UpdateTeamRedOrGreenDot() {
    Sol_City_DotPar* badge = Badge("Team");
    if (!badge) return;
    badge->HideDot();
    const UserDataManager* user = UserDataManager::instance();
    const bool unlocked = user && user->IsSystemUnlock("Page_Team");
    LogUtil::LogFormat("UpdateRedOrGreenDot isUnlock----{0}", unlocked);
    if (!unlocked || !Panels) return;
    const bool online = Panels->IsTeamOnline();
    LogUtil::LogFormat("UpdateRedOrGreenDot isOnline----{0}", online);
    if (!online) return;
    const bool inTeam = Panels->IsInTeam();
    LogUtil::LogFormat("UpdateRedOrGreenDot isInTeam----{0}", inTeam);
    if (!inTeam) {
        badge->ShowRedDotTip();
        return;
    }
    // The next request is allowed from the stored time on (compared, not subtracted: an edited
    // value cannot overflow); a stored value that is no number reads as 0.
    const bool waiting = TeamKeys::GetRequestLifeTime() > ServerTimeManager::NowSeconds();
    const bool canRequest = !waiting && Panels->UnusedLifeGifts() < requestLifeMax();
    LogUtil::LogFormat("UpdateRedOrGreenDot isCanRequest----{0}", canRequest);
    if (canRequest) {
        badge->ShowGreenDotCount(1);
        return;
    }
    const std::int32_t count = Panels->TeamCanHelpCount();
    LogUtil::LogFormat("UpdateRedOrGreenDot count----{0}", count);
    if (count > 0) badge->ShowRedDotCount(count);
}

void Page_City::LoadRankInfo() {
    LogUtil::Log("LoadRankInfo!!!");
    const UserDataManager* user = UserDataManager::instance();
    if (plat::Node* button = Buttons[24].get()) button->setActive(user && user->IsSystemUnlock("Page_Rank"));
}

}  // namespace m3
