/*
 * Builds the team socket client and the team manager inside one component, steps both each frame
 * and gives them the game's data, storage, overlays and requests through two host objects. The
 * socket client holds the manager by reference, while the manager reaches the client through a
 * pointer in its host, which is set once both exist and cleared before either goes. That circle
 * fixes the order of work in awake and onDestroy. The hosts look up the game's singletons on each
 * call and fall back to a neutral answer, a log line or nothing when one is missing.
 */
#include "shell/ShellTeamSocket.h"

#include "sdk/hub/RecordManager.h"
#include "sdk/hub/RecordSundry.h"
#include "shell/ShellSdkServices.h"

#include "data/ConfigUtil.h"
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

#include "platform/Platform.h"
#include "platform/net/WebClient.h"
#include "platform/time/Time.h"

namespace m3 {
namespace {

// Lives outside the component, so an address set before awake is still there when the component
// wakes. SetWebSocketUrl writes it and awake reads it.
std::optional<std::string>& PendingUrl() {
    static std::optional<std::string> url;
    return url;
}

// Null while the player data component does not exist. It is registered with a different start-up
// attribute from the socket component, so each caller here tests the result.
UserDataManager* Player() {
    return UserDataManager::instance();
}

}  // namespace

// ---- Host ----

double ShellTeamSocketHost::Now() const {
    // The same clock update() passes to the team manager, fit for measuring intervals only. Times
    // that are stored or compared with the server's come from UnixSeconds.
    return platform_.time().realtimeSinceStartup();
}

// The team manager's host answers with this too, so the socket client and the manager share one
// notion of the present second.
std::int64_t ShellTeamSocketHost::UnixSeconds() const {
    return ServerTimeManager::NowSeconds();
}

plat::WebSocketOptions ShellTeamSocketHost::SocketOptions() const {
    plat::WebSocketOptions options;
    // Without a current config, allowPlain keeps the default of WebSocketOptions. For the
    // certificate, ServerCaFile comes first and the web client's file only fills an empty one; if
    // both are empty, caFile stays empty.
    if (const GameConfig* config = GameConfig::TryCurrent()) {
        options.allowPlain =
            config->ServerType == EServerType::debug || config->ServerType == EServerType::local;
        if (!config->ServerCaFile.empty()) options.caFile = config->ServerCaFile;
    }
    // The CA the game's web requests trust (a started game's certificate file) serves the socket too.
    if (options.caFile.empty()) options.caFile = platform_.net().caFile();
    return options;
}

bool ShellTeamSocketHost::LogFrames() const {
    // Whole frames (blanked) only on a debug server with every line logged.
    const GameConfig* config = GameConfig::TryCurrent();
    return config && config->ServerType == EServerType::debug && LogUtil::LogLevel() == E_LogLevel::Info;
}

bool ShellTeamSocketHost::IsSceneLoading() const {
    const GameManager* game = GameManager::instance();
    // The cast gives null both for no scene handler and for one of another type, and either counts
    // as not loading.
    const auto* scenes = game ? dynamic_cast<const ui::SceneHandler*>(game->Scene()) : nullptr;
    return scenes && scenes->IsLoadingScene;
}

// The game server's log-in, which is separate from the socket client's own IsLogined.
bool ShellTeamSocketHost::IsHttpLoggedIn() const {
    const HttpWrapper* http = HttpWrapper::instance();
    return http && http->IsLogin();
}

bool ShellTeamSocketHost::HasNetwork() const {
    const HttpWrapper* http = HttpWrapper::instance();
    return http && http->HasNetwork();
}

// Empty both without player data and for a player who has no id yet, so callers cannot tell the
// two apart.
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
        // The name must match the one registerShellPages gives this page; the compiler does not
        // check the pair.
        windows->ShowWindow("Page_AccountClash");
    } else {
        LogUtil::LogError("ShellTeamSocket: no window handler for Page_AccountClash");
    }
}

namespace {

// A centred toast of a text shown as it is; what names the toast in the error line.
void ShowCentredToast(const std::string& text, const std::string& what) {
    ui::Permanent_FloatTips* tips = ui::Permanent_FloatTips::instance();
    if (!tips) {
        LogUtil::LogError("ShellTeamSocket: no float tips overlay for " + what);
        return;
    }
    ui::FloatTipsData data;
    data.Content = text;
    tips->ShowFloatTips(data);
}

// Falls back to the key itself while the game or its localisation is missing, so a toast still has
// something to show.
std::string LocalizedText(const std::string& key) {
    if (const GameManager* game = GameManager::instance(); game && game->Localize())
        return game->Localize()->GetLocalizeValue(key, {});
    return key;
}

}  // namespace

// The key goes along as the toast's name, so the error line reads the same in every language.
void ShellTeamSocketHost::ShowFloatTip(const std::string& textKey) {
    ShowCentredToast(LocalizedText(textKey), textKey);
}

void ShellTeamSocketHost::ShowNoticeBox(const std::string& titleKey, const std::string& textKey,
                                        const std::string& buttonKey) {
    if (ui::Permanent_Tips* tips = ui::Permanent_Tips::instance()) {
        tips->Show(titleKey, textKey, {}, buttonKey);
    } else {
        LogUtil::LogError("ShellTeamSocket: no tips overlay for " + textKey);
    }
}

// Without player data the amount is only logged: nothing here keeps it for a later try.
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
        // One line serves two cases. For box "b7" an empty award ends it with "not paid: no
        // award"; missing player data leaves it at "not paid".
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
    // Text that does not parse counts as an empty list, so a damaged entry does not stop the load.
    return JsonHelper::DeserializeObject<std::vector<std::string>>(text).value_or(std::vector<std::string>{});
}

void ShellTeamSocketHost::StoreUsedLives(const std::vector<std::string>& ids) {
    // An empty list removes the key instead of storing "[]"; LoadUsedLives answers empty text with
    // an empty list.
    if (ids.empty()) return MemoryStore::DeleteKey(kUsedLivesKey);
    MemoryStore::SetValue(kUsedLivesKey, JsonHelper::SerializeObject(ids));
}

team::Proto_UserRankResp ShellTeamSocketHost::LoadUserRank() const {
    return TeamKeys::GetUserRankData<team::Proto_UserRankResp>();
}

void ShellTeamSocketHost::StoreUserRank(const team::Proto_UserRankResp& rank) {
    TeamKeys::SetUserRankData(rank);
}

// The other end of ShellTeamManagerHost::LoadTeamRanks: the socket client's rows are stored here
// and the team manager reads them back from the same store.
void ShellTeamSocketHost::StoreTeamRank(const std::vector<team::TeamRankData>& rows) {
    TeamKeys::SetTeamRankData(rows);
}

void ShellTeamSocketHost::RequestGetEmail() {
    if (HttpWrapper* http = HttpWrapper::instance()) http->RequestGetEmail();
}

// The event id is cast to Reason and sent without data entries; with no recorder the event is
// dropped.
void ShellTeamSocketHost::RecordSundryEvent(std::int32_t eventId) {
    if (RecordManager* recorder = shell_sdk::Recorder()) recorder->RecordFuctionBtnClick(Reason(eventId), {});
}

// ---- The team manager's host ----

std::int32_t ShellTeamManagerHost::MaxPassLevelId() const {
    // Zero without player data, which looks the same as a player who has passed no level.
    UserDataManager* player = Player();
    return player ? player->GetUserData().MaxPassLevelId : 0;
}

// A static call, so it works before the player data component exists.
std::string ShellTeamManagerHost::UserDefaultName() const {
    return UserDataManager::GetUserDefaultName();
}

void ShellTeamManagerHost::DoJoinTeamTimesCheck(std::int32_t joinTeamCount) {
    (void)joinTeamCount;  // the player data reads the count from the team manager itself
    if (UserDataManager* player = Player()) player->DoJoinTeamTimesCheck();
}

void ShellTeamManagerHost::OnJoinTeamSuccess() {
    if (UserDataManager* player = Player()) player->OnJoinTeamSuccess();
}

std::string ShellTeamManagerHost::Localize(const std::string& key) const {
    return LocalizedText(key);
}

std::string ShellTeamManagerHost::FirstJoinTeamAward() const {
    return ConfigUtil::GlobalValue("FirstJoinTeamAward");
}

// Unlike ShowFloatTip, the text arrives ready to show and is not looked up again; the tag appears
// only in the error line.
void ShellTeamManagerHost::ShowToast(const std::string& tag, const std::string& text) {
    ShowCentredToast(text, tag);
}

void ShellTeamManagerHost::TeamCollectDataUpdate(bool joined) {
    if (HttpWrapper* http = HttpWrapper::instance()) http->TeamCollectDataUpdate(joined);
}

// A chat record that was never stored and one stored empty both come back as "".
std::string ShellTeamManagerHost::GetChatInfo() const {
    return TeamKeys::GetChatInfo().value_or("");
}

void ShellTeamManagerHost::SetChatInfo(const std::string& text) {
    TeamKeys::SetChatInfo(text);
}

void ShellTeamManagerHost::SetChatIndex(std::int32_t index) {
    TeamKeys::SetChatIndex(index);
}

// The rows come through a callback bound to the component, which is why this host keeps owner_.
// They arrive by reference and are copied into done's by-value parameter, so the manager may keep
// or change its list. done is called without a test and must hold a function.
void ShellTeamManagerHost::LoadTeamRanks(std::function<void(std::vector<team::TeamRankData>)> done) {
    TeamKeys::GetTeamRankData<team::TeamRankData>(
        plat::Delegate<const std::vector<team::TeamRankData>&>::bind(
            owner_, "TeamRankData",
            [done = std::move(done)](const std::vector<team::TeamRankData>& rows) { done(rows); }));
}

// The pointer is null until awake calls SetSocket and again once onDestroy clears it. The test
// here and in the calls below lets the manager be built and destroyed with no socket client behind
// its host.
void ShellTeamManagerHost::Connect() {
    if (wrapper_) wrapper_->Connect();
}

void ShellTeamManagerHost::RequestSelfTeamInfo() {
    if (wrapper_) wrapper_->RequestSelfTeamInfo();
}

void ShellTeamManagerHost::RequestPlayerRank() {
    if (wrapper_) wrapper_->RequestPlayerRank();
}

void ShellTeamManagerHost::RequestTeamRank() {
    if (wrapper_) wrapper_->RequestTeamRank();
}

void ShellTeamManagerHost::UpDateEnergyListData(const std::vector<EnergyData>& list) {
    if (wrapper_) wrapper_->UpDateEnergyListData(list);
}

void ShellTeamManagerHost::RequestSetMyMemberInfo() {
    if (wrapper_) wrapper_->RequestSetMyMemberInfo();
}

// ---- The socket client's component ----

void WebSocketWrapperBehaviour::SetWebSocketUrl(const std::optional<std::string>& url) {
    // Stored first, whether or not a component is awake: awake picks it up later, and a live
    // wrapper gets it at once below. No address becomes an empty string on both paths. Only the
    // field changes here; no connection is opened or closed.
    PendingUrl() = url;
    if (WebSocketWrapperBehaviour* self = instance(); self && self->wrapper_)
        self->wrapper_->WebSocketUrl = url.value_or("");
}

void WebSocketWrapperBehaviour::awake() {
    SingletonBehaviour::awake();
    // Each constructor takes references to objects made above it: the team host needs host_, the
    // manager needs the team host, and the socket client needs host_ and the manager. Moving a
    // line up would dereference an empty unique_ptr.
    host_ = std::make_unique<ShellTeamSocketHost>(platform());
    teamHost_ = std::make_unique<ShellTeamManagerHost>(*host_, *this);
    team_ = std::make_unique<team::TeamManager>(*teamHost_);
    wrapper_ = std::make_unique<team::WebSocketWrapper>(*host_, *team_);
    // Closes the circle. Until this line the team host reports neither logged in nor in need of a
    // connection, and its requests do nothing.
    teamHost_->SetSocket(wrapper_.get());
    wrapper_->WebSocketUrl = PendingUrl().value_or("");
}

void WebSocketWrapperBehaviour::update() {
    // The socket client steps first, so whatever that step changes in the team state is seen by
    // the manager's step in the same frame.
    if (wrapper_) wrapper_->Update();
    if (team_) team_->Update(platform().time().realtimeSinceStartup());
}

void WebSocketWrapperBehaviour::onDestroy() {
    // Cut the manager's way to the socket client before the client goes, then destroy users ahead
    // of what they refer to, the reverse of awake. The empty pointers then make Wrapper() and
    // Team() answer null, which the callers already handle.
    if (teamHost_) teamHost_->SetSocket(nullptr);
    wrapper_.reset();
    team_.reset();
    teamHost_.reset();
    host_.reset();
}

// ---- The team manager's calls ----

team::TeamManager* TeamManagerBehaviour::Manager() {
    // The manager belongs to the socket component, not to this class, so these static calls work
    // even when no TeamManagerBehaviour has been made.
    const WebSocketWrapperBehaviour* socket = WebSocketWrapperBehaviour::instance();
    return socket ? socket->Team() : nullptr;
}

// False also when there is no manager yet, so it does not prove that the player has no team.
bool TeamManagerBehaviour::IsInTeam() {
    const team::TeamManager* manager = Manager();
    return manager && manager->IsInTeam();
}

void TeamManagerBehaviour::DoConnectServerCheck() {
    if (team::TeamManager* manager = Manager()) manager->DoConnectServerCheck();
}

void TeamManagerBehaviour::SetMyMemberInfo() {
    if (team::TeamManager* manager = Manager()) manager->SetMyMemberInfo();
}

}  // namespace m3
