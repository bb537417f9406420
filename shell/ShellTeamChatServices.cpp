/*
 * Answers the team chat's questions by looking up the live socket client, server client, recorder
 * or window handler on each call, and keeps none of them between calls. The helpers at the top go
 * from the socket behaviour to its team manager or wrapper, or build a short-lived host on its
 * platform. Where a part is absent, a question gets a neutral default and a request is dropped, so
 * callers need no check of their own but get no sign that nothing was sent.
 */
#include "shell/ShellTeamChatServices.h"

#include "pages/profile/Sol_Prop_Head.h"
#include "sdk/hub/RecordManager.h"
#include "sdk/hub/RecordSundry.h"
#include "shell/ShellSdkServices.h"
#include "shell/ShellTeamSocket.h"

#include "data/TableItemCatalog.h"
#include "data/UserData.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/WindowHandler.h"

#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"

namespace m3 {
namespace {

const WebSocketWrapperBehaviour* Socket() {
    return WebSocketWrapperBehaviour::instance();
}
// Null both without a socket and when the socket has no team manager, so callers test one pointer
// for the two cases.
team::TeamManager* Team() {
    const WebSocketWrapperBehaviour* socket = Socket();
    return socket ? socket->Team() : nullptr;
}
team::WebSocketWrapper* Wrapper() {
    const WebSocketWrapperBehaviour* socket = Socket();
    return socket ? socket->Wrapper() : nullptr;
}
// The socket's own host answers the player's name, head, toasts and analytics the same way.
template <class F>
auto WithHost(F f, decltype(f(std::declval<ShellTeamSocketHost&>())) none) {
    // The type of none is tied to what f returns, which keeps both return paths at one type. The
    // host lives only for this call, so f must return a value and nothing that points into the
    // host.
    const WebSocketWrapperBehaviour* socket = Socket();
    if (!socket) return none;
    ShellTeamSocketHost host(socket->platform());
    return f(host);
}

// 160 * 0.8 = 128, which leaves 2 units to spare in a 130 slot.
constexpr float kChatHeadScale = 0.8f;  // the 160 head in the rows' 130 slots

}  // namespace

ShellTeamChatServices& ShellTeamChatServices::Shared() {
    static ShellTeamChatServices services;  // holds nothing: every call reaches the live parts
    return services;
}

// Without a socket the time is 0, so subtracting a real timestamp from it gives a negative age.
std::int64_t ShellTeamChatServices::NowSeconds() const {
    return WithHost([](ShellTeamSocketHost& h) { return h.UnixSeconds(); }, std::int64_t{0});
}

// The passed name goes along to the team manager and is also the answer when there is none.
std::string ShellTeamChatServices::MemberName(const std::string& memberId, const std::string& name) const {
    const team::TeamManager* team = Team();
    return team ? team->GetMemberNameById(memberId, name) : name;
}

std::string ShellTeamChatServices::MyMemberId() const {
    const team::TeamManager* team = Team();
    return team ? team->MyMemberId() : std::string();
}

// 0 stands for both no team manager and no team info.
std::int64_t ShellTeamChatServices::JoinTeamTs() const {
    const team::TeamManager* team = Team();
    const std::optional<team::TeamData> info = team ? team->TeamInfo() : std::nullopt;
    return info ? info->join_team_ts : 0;
}

void ShellTeamChatServices::RemoveEnergyRequest(const std::shared_ptr<team::EnergyRequestData>& request) {
    if (team::TeamManager* team = Team()) team->RemoveEnergyRequestChatData(request);
}

// The default name is an argument, so it is worked out on every call, even when the host then
// supplies the player's name.
std::string ShellTeamChatServices::UserName() const {
    return WithHost([](ShellTeamSocketHost& h) { return h.PlayerName(); },
                    UserDataManager::GetUserDefaultName());
}

std::string ShellTeamChatServices::MyHead() const {
    return WithHost([](ShellTeamSocketHost& h) { return h.PlayerHead(); }, std::string());
}

bool ShellTeamChatServices::IsBattlePassActive() const {
    const HttpWrapper* http = HttpWrapper::instance();
    return http && http->IsBattlePassActivate();
}

bool ShellTeamChatServices::ShowHead(plat::Node& slot, const std::string& head, const std::string& frame) {
    return ShowHeadInSlot(slot, head, kChatHeadScale, frame);
}

// Only the first award of the string counts. An empty parse gives none, which a caller can tell
// apart from a count of 0.
std::optional<double> ShellTeamChatServices::FirstAwardCount(const std::string& award) const {
    const TableItemCatalog items;
    const std::vector<Award> awards = CommonHelper::ConvertAwards<Award>(award, items);
    if (awards.empty()) return std::nullopt;
    return awards.front().Count;
}

void ShellTeamChatServices::RequestSendEnergy(const std::string& memberId) {
    if (team::WebSocketWrapper* wrapper = Wrapper()) wrapper->RequestSendEnergy(memberId);
}

void ShellTeamChatServices::RequestAnswerJoinTeam(const std::string& requestId, bool allowJoin) {
    if (team::WebSocketWrapper* wrapper = Wrapper()) wrapper->RequestAnswerJoinTeam(requestId, allowJoin, {});
}

// The callback is handed to the wrapper; without one it is dropped uncalled, so a page must not
// depend on it to unlock its state.
void ShellTeamChatServices::RequestClaimBattlePassGift(const std::string& boxId,
                                                       std::function<void()> complete) {
    if (team::WebSocketWrapper* wrapper = Wrapper())
        wrapper->RequestClaimBattlePassGift(boxId, std::move(complete));
}

std::int32_t ShellTeamChatServices::HelpLiftGold() const {
    const team::WebSocketWrapper* wrapper = Wrapper();
    return wrapper ? wrapper->HelpLiftGold : 0;
}

// The recorder is asked for on each click because it is null until start-up has made it.
void ShellTeamChatServices::RecordFunctionBtnClick(std::int32_t buttonId) {
    if (RecordManager* recorder = shell_sdk::Recorder())
        recorder->RecordFuctionBtnClick(Reason(buttonId), {});
}

void ShellTeamChatServices::RecordSundry(std::int32_t eventId) {
    if (RecordManager* recorder = shell_sdk::Recorder()) recorder->RecordSundry(Reason(eventId), {});
}

void ShellTeamChatServices::ShowCenterToast(const std::string& textKey) {
    // The lambda's true means the host was reached; WithHost gives false only without a socket,
    // and that case is logged. Capturing textKey by reference works because the lambda runs before
    // WithHost returns.
    const bool shown = WithHost(
        [&textKey](ShellTeamSocketHost& h) {
            h.ShowFloatTip(textKey);
            return true;
        },
        false);
    if (!shown) LogUtil::LogError("ShellTeamChatServices: no socket client for the toast " + textKey);
}

// None when there is no current window handler or it has no Page_City window, so the caller must
// pick its own order then. The name has to match the one the window is registered under.
std::optional<std::int32_t> ShellTeamChatServices::CitySortingOrder() const {
    const ui::WindowHandler* windows = ui::WindowHandler::Current();
    const ui::UIWindow* city = windows ? windows->GetWindow("Page_City") : nullptr;
    if (!city) return std::nullopt;
    return city->SortingOrder;
}

}  // namespace m3
