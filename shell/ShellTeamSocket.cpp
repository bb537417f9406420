#include "shell/ShellTeamSocket.h"

#include "sdk/hub/RecordManager.h"
#include "sdk/hub/RecordSundry.h"
#include "shell/ShellSdkServices.h"

#include "data/ServerTimeManager.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "ui/framework/SceneHandler.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_CircleLoading.h"
#include "ui/overlays/Permanent_FloatTips.h"
#include "ui/overlays/Permanent_Tips.h"

#include "core/app/GameManager.h"
#include "core/app/LocalizeHandler.h"
#include "core/config/GameConfig.h"
#include "core/json/JsonHelper.h"
#include "core/log/LogUtil.h"
#include "core/storage/MemoryStore.h"
#include "core/storage/TeamKeys.h"

#include "platform/time/Time.h"

namespace m3 {
namespace {

std::optional<std::string>& PendingUrl() {
    static std::optional<std::string> url;
    return url;
}

UserDataManager* Player() {
    return UserDataManager::instance();
}

}  // namespace

// ---- Host ----

double ShellTeamSocketHost::Now() const {
    return platform_.time().realtimeSinceStartup();
}

std::int64_t ShellTeamSocketHost::UnixSeconds() const {
    return ServerTimeManager::NowSeconds();
}

plat::WebSocketOptions ShellTeamSocketHost::SocketOptions() const {
    plat::WebSocketOptions options;
    if (const GameConfig* config = GameConfig::TryCurrent()) {
        options.allowPlain =
            config->ServerType == EServerType::debug || config->ServerType == EServerType::local;
        if (!config->ServerCaFile.empty()) options.caFile = config->ServerCaFile;
    }
    return options;
}

bool ShellTeamSocketHost::LogFrames() const {
    // Whole frames (blanked) only on a debug server with every line logged.
    const GameConfig* config = GameConfig::TryCurrent();
    return config && config->ServerType == EServerType::debug && LogUtil::LogLevel() == E_LogLevel::Info;
}

bool ShellTeamSocketHost::IsSceneLoading() const {
    const GameManager* game = GameManager::instance();
    const auto* scenes = game ? dynamic_cast<const ui::SceneHandler*>(game->Scene()) : nullptr;
    return scenes && scenes->IsLoadingScene;
}

bool ShellTeamSocketHost::IsHttpLoggedIn() const {
    const HttpWrapper* http = HttpWrapper::instance();
    return http && http->IsLogin();
}

bool ShellTeamSocketHost::HasNetwork() const {
    const HttpWrapper* http = HttpWrapper::instance();
    return http && http->HasNetwork();
}

std::string ShellTeamSocketHost::PlayerId() const {
    UserDataManager* player = Player();
    return player ? player->GetUserData().UserId.value_or("") : std::string();
}

std::string ShellTeamSocketHost::PlayerName() const {
    UserDataManager* player = Player();
    return player ? player->GetUserNameOrDefaultName() : std::string();
}

std::string ShellTeamSocketHost::PlayerHead() const {
    UserDataManager* player = Player();
    return player ? player->GetUserData().Head.CurrentHead : std::string();
}

void ShellTeamSocketHost::ShowCircleLoading(float delaySeconds) {
    if (ui::Permanent_CircleLoading* circle = ui::Permanent_CircleLoading::instance())
        circle->ShowDelay(delaySeconds);
}

void ShellTeamSocketHost::CloseCircleLoading() {
    if (ui::Permanent_CircleLoading* circle = ui::Permanent_CircleLoading::instance()) circle->Close();
}

void ShellTeamSocketHost::OpenAccountClashPage() {
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) {
        windows->ShowWindow("Page_AccountClash");
    } else {
        LogUtil::LogError("ShellTeamSocket: no window handler for Page_AccountClash");
    }
}

void ShellTeamSocketHost::ShowFloatTip(const std::string& textKey) {
    ui::Permanent_FloatTips* tips = ui::Permanent_FloatTips::instance();
    if (!tips) {
        LogUtil::LogError("ShellTeamSocket: no float tips overlay for " + textKey);
        return;
    }
    ui::FloatTipsData data;
    data.Content = textKey;
    if (const GameManager* game = GameManager::instance(); game && game->Localize())
        data.Content = game->Localize()->GetLocalizeValue(textKey, {});
    tips->ShowFloatTips(data);
}

void ShellTeamSocketHost::ShowNoticeBox(const std::string& titleKey, const std::string& textKey,
                                        const std::string& buttonKey) {
    if (ui::Permanent_Tips* tips = ui::Permanent_Tips::instance()) {
        tips->Show(titleKey, textKey, {}, buttonKey);
    } else {
        LogUtil::LogError("ShellTeamSocket: no tips overlay for " + textKey);
    }
}

void ShellTeamSocketHost::AddGold(std::int32_t amount, std::int32_t source) {
    if (UserDataManager* player = Player()) {
        player->ChangeGold(amount, source, true);
    } else {
        LogUtil::LogError("ShellTeamSocket: no player data for " + std::to_string(amount) + " gold");
    }
}

void ShellTeamSocketHost::GrantAward(const std::string& award, const std::string& boxId) {
    UserDataManager* player = Player();
    if (!player || award.empty()) {
        LogUtil::LogError("ShellTeamSocket: gift box " + boxId + " not paid" + (player ? ": no award" : ""));
        return;
    }
    player->ChangePropCount(std::string_view(award), kGiftBoxAwardSource, true);
}

std::int32_t ShellTeamSocketHost::GetChatIndex() const {
    return TeamKeys::GetChatIndex();
}

void ShellTeamSocketHost::SetRequestLifeTime(std::int64_t seconds) {
    TeamKeys::SetRequestLifeTime(seconds);
}

std::int64_t ShellTeamSocketHost::GetRequestLifeTime() const {
    return TeamKeys::GetRequestLifeTime();
}

team::EnergyListData ShellTeamSocketHost::LoadEnergyList() const {
    return TeamKeys::GetEnergyListData<team::EnergyListData>();
}

void ShellTeamSocketHost::StoreEnergyList(const team::EnergyListData& list) {
    TeamKeys::SetEnergyListData(list);
}

std::vector<std::string> ShellTeamSocketHost::LoadUsedLives() const {
    // A JSON list: the ids are the server's, so no separator is safe to join them with.
    const std::string text = MemoryStore::GetValue<std::string>(kUsedLivesKey);
    if (text.empty()) return {};
    return JsonHelper::DeserializeObject<std::vector<std::string>>(text).value_or(std::vector<std::string>{});
}

void ShellTeamSocketHost::StoreUsedLives(const std::vector<std::string>& ids) {
    if (ids.empty()) return MemoryStore::DeleteKey(kUsedLivesKey);
    MemoryStore::SetValue(kUsedLivesKey, JsonHelper::SerializeObject(ids));
}

team::Proto_UserRankResp ShellTeamSocketHost::LoadUserRank() const {
    return TeamKeys::GetUserRankData<team::Proto_UserRankResp>();
}

void ShellTeamSocketHost::StoreUserRank(const team::Proto_UserRankResp& rank) {
    TeamKeys::SetUserRankData(rank);
}

void ShellTeamSocketHost::StoreTeamRank(const std::vector<team::TeamRankData>& rows) {
    TeamKeys::SetTeamRankData(rows);
}

void ShellTeamSocketHost::RequestGetEmail() {
    if (HttpWrapper* http = HttpWrapper::instance()) http->RequestGetEmail();
}

void ShellTeamSocketHost::RecordSundryEvent(std::int32_t eventId) {
    if (RecordManager* recorder = shell_sdk::Recorder()) recorder->RecordFuctionBtnClick(Reason(eventId), {});
}

// ---- The socket client's component ----

void WebSocketWrapperBehaviour::SetWebSocketUrl(const std::optional<std::string>& url) {
    PendingUrl() = url;
    if (WebSocketWrapperBehaviour* self = instance(); self && self->wrapper_)
        self->wrapper_->WebSocketUrl = url.value_or("");
}

void WebSocketWrapperBehaviour::awake() {
    SingletonBehaviour::awake();
    host_ = std::make_unique<ShellTeamSocketHost>(platform());
    team_ = std::make_unique<team::RecordingTeamState>();
    wrapper_ = std::make_unique<team::WebSocketWrapper>(*host_, *team_);
    wrapper_->WebSocketUrl = PendingUrl().value_or("");
}

void WebSocketWrapperBehaviour::update() {
    if (wrapper_) wrapper_->Update();
}

void WebSocketWrapperBehaviour::onDestroy() {
    wrapper_.reset();
    team_.reset();
    host_.reset();
}

// ---- The team manager's calls ----

bool TeamManagerBehaviour::IsInTeam() {
    const WebSocketWrapperBehaviour* socket = WebSocketWrapperBehaviour::instance();
    return socket && socket->Team() && socket->Team()->IsInTeam();
}

void TeamManagerBehaviour::DoConnectServerCheck() {
    const WebSocketWrapperBehaviour* socket = WebSocketWrapperBehaviour::instance();
    team::WebSocketWrapper* wrapper = socket ? socket->Wrapper() : nullptr;
    if (wrapper && wrapper->IsNeedConnect()) wrapper->Connect();
}

void TeamManagerBehaviour::SetMyMemberInfo() {
    const WebSocketWrapperBehaviour* socket = WebSocketWrapperBehaviour::instance();
    team::WebSocketWrapper* wrapper = socket ? socket->Wrapper() : nullptr;
    if (wrapper && wrapper->IsLogined()) wrapper->RequestSetMyMemberInfo();
}

}  // namespace m3
