// HttpWrapper: log-in and the arbitration between the local archive and the server's copy.

#include "data/UserDataManager.h"
#include "net/api/ArchiveKeeper.h"
#include "net/api/GameHeaderSource.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/config/ChannelSettings.h"
#include "core/files/FileHelper.h"
#include "core/files/PathTool.h"
#include "core/log/StopwatchHelper.h"
#include "core/storage/MemoryHelper.h"
#include "core/storage/ProtectedStore.h"
#include "core/util/CommonHelper.h"

#include "platform/base/Services.h"
#include "platform/loop/CallScheduler.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace m3 {

namespace fs = std::filesystem;

namespace {

// Upper bound on a session token that OnReceiveLoginResp will store. A token of exactly 4096 bytes
// still passes; a longer one is logged and not stored, and the log-in goes on without it.
constexpr std::size_t kMaxSessionTokenBytes = 4096;

// Returns a reference, so the absent case needs a string that outlives the call, hence the static.
// When a group is present, the reference points into the argument and lasts only as long as that
// does.
const std::string& pieceOf(const std::optional<ABTest>& ab) {
    static const std::string none;
    return ab ? ab->piece_type : none;
}

bool isSet(std::string_view piece) {
    return !ABTest::IsValueNone(piece);
}

// A UTC stamp for backup names: 20261228-153000.
std::string stampOf(plat::UtcTime time) {
    // to_time_t takes only the system clock's own duration, so the stamp is cast to it first.
    // Fractions of a second don't reach the text.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(time));
    std::tm parts{};
    // gmtime_r fills the caller's struct instead of a shared static one, so calls from several
    // threads don't overwrite each other. The text takes 15 characters and a terminator, well
    // within the 32 bytes.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &parts);
    return text;
}

}  // namespace

const char* ToString(ELoginState state) {
    switch (state) {
        case ELoginState::None: return "None";
        case ELoginState::Loging: return "Loging";
        case ELoginState::ArchieveDeletedAndRelogin: return "ArchieveDeletedAndRelogin";
        case ELoginState::ArchieveReplace: return "ArchieveReplace";
        case ELoginState::ArchieveConflict: return "ArchieveConflict";
        case ELoginState::LoginSuccess: return "LoginSuccess";
        case ELoginState::LoginFailed: return "LoginFailed";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that checks enum switches can point out a state added without a name.
    return "?";
}

// Every change of log-in state goes through here, because it also clears conflictChosen_: a choice
// made on the conflict page counts only for the conflict it was made in. The log line comes before
// the assignment so that it can show the old state too.
void HttpWrapper::SetLoginState(ELoginState state) {
    LogUtil::LogFormat("SetLoginState,state = {0},lastState = {1}", ToString(state), ToString(loginState_));
    loginState_ = state;
    conflictChosen_ = false;
}

// Sends the log-in with the local archive and test group attached, so the server can weigh its own
// copy against them. The answer comes later in HandleLoginResp, and the state stays Loging until
// then.
void HttpWrapper::RequestLogin(LoginCallback resp, bool showLoading,
                               std::optional<std::string> socialCredential) {
    LogUtil::Log("RequestLogin!!!");
    SetLoginState(ELoginState::Loging);
    auto req = std::make_shared<Proto_LoginReq>();
    // An empty credential is treated like a missing one, and the field stays unset.
    if (socialCredential && !socialCredential->empty()) req->social_token = std::move(socialCredential);
    UserDataManager* player = UserDataManager::instance();
    if (player != nullptr) {
        req->archive = player->GetArchiveRealTime();
        req->ab = player->GetUserData().AB;
    }
    StopwatchHelper::StartStopwatch("login");
    const ChannelSettings* channels = ChannelSettings::Instance();
    if (channels != nullptr && channels->CurrentChannelType == EChannelType::China) {
        req->auth_id = std::string();
        req->card_id = MemoryHelper::GetAntiAddictionIDCard();
        LogUtil::Log("实名认证UserId  " + *req->auth_id);
    }
    if (services_ != nullptr) {
        req->adjust_network = services_->AdjustNetwork();
        req->adjust_adgroup = services_->AdjustAdgroup();
        req->adjust_campaign = services_->AdjustCampaign();
    }
    SendFlags flags;  // queued as its row says; the spinner and the tips are the caller's
    // One switch drives both the spinner and the failure tips, so a log-in started in the
    // background shows neither.
    flags.isShowLoading = showLoading;
    flags.isShowDefaultRequestFailedTips = showLoading;
    HttpRequest<Proto_LoginResp>(
        req,
        [self = plat::Ref<HttpWrapper>(*this),
         resp = std::move(resp)](std::shared_ptr<Proto_LoginResp> reply) {
            // The wrapper may be gone when the answer arrives. The reference then gives null, and
            // the reply is dropped without the callback being run.
            if (HttpWrapper* wrapper = self.get()) wrapper->HandleLoginResp(reply, resp);
        },
        std::move(flags));
}

// Sorts the reply in a fixed order: transport failure, status 500, any other non-zero status, then
// success. The transport result comes first because without an answer the status says nothing
// about the account. The reply must not be null, as it is read at once.
void HttpWrapper::HandleLoginResp(const std::shared_ptr<Proto_LoginResp>& resp,
                                  const LoginCallback& callback) {
    LogUtil::LogFormat("RequestLogin,res.status = {0}", resp->status);
    StopwatchHelper::StopStopwatch("login");
    if (resp->RequestResult != EHttpRequestResult::Success) {
        // A failed attempt says nothing of the account: the queue tries again, unless it gave
        // the request up (a redirect or a refusing HTTP status), which ends this log-in.
        const MyHttpClient* client = client_.get();
        // While the request is still queued, the state stays Loging and the callback is held back:
        // a later attempt will come through here again.
        if (client != nullptr && client->ExistRequest("login")) return;
        LogUtil::LogError("RequestLogin failed and is not retried");
        SetLoginState(ELoginState::LoginFailed);
        if (callback) callback(resp);
        return;
    }
    if (resp->status == 500) {
        // The wipe task waits for the city before it acts, so another 500 can arrive meanwhile.
        // This flag keeps that one from making a second backup and starting a second wipe.
        if (deletingArchive_) return;
        // The archives are copied aside first; without those copies nothing is wiped.
        if (!BackUpRefusedArchives(*resp)) {
            SetLoginState(ELoginState::LoginFailed);
            return;
        }
        deletingArchive_ = true;
        startTask(DeleteArchiveAndRelogin(), "DeleteArchiveAndRelogin");
        return;
    }
    if (resp->status != 0) {
        LogUtil::LogError("RequestLogin refused,status = " + std::to_string(resp->status));
        SetLoginState(ELoginState::LoginFailed);
        if (callback) callback(resp);
        return;
    }
    // This can still end in LoginFailed or in a conflict. The callback runs either way, so a
    // status of 0 tells it only that the server answered; whether the player is in has to be read
    // from the login state.
    OnReceiveLoginResp(*resp);
    if (callback) callback(resp);
    if (services_ != nullptr) services_->RequestAllDLCInfo();
}

// Decides which archive wins. Different user ids lead straight to the conflict page. Otherwise the
// test group is settled first, then ORRD is compared, with MaxPassLevelId breaking a tie in the
// server's favour. A local archive without an id is treated as belonging to the account that
// logged in.
void HttpWrapper::OnReceiveLoginResp(const Proto_LoginResp& resp) {
    LogUtil::Log("OnReceiveLoginResp!!!");
    // Checked before any field is written, so a reply without an id leaves the remembered user id
    // and creation time as they were.
    if (resp.user_id.empty()) {
        LogUtil::LogError("服务器返回的 user_id 不应该为空!");
        SetLoginState(ELoginState::LoginFailed);
        return;
    }
    UserDataManager* player = UserDataManager::instance();
    if (player == nullptr) {
        LogUtil::LogError("OnReceiveLoginResp error,no player data");
        SetLoginState(ELoginState::LoginFailed);
        return;
    }
    userCreateTime_ = resp.created_at;
    serverUserId_ = resp.user_id;
    // A reply without a token leaves the stored one alone. The size and the store are tested
    // before the write, and a token that can't be kept is logged without failing the log-in.
    if (!resp.session_token.empty()) {
        plat::Credentials* store = ProtectedStore::Current();
        if (resp.session_token.size() > kMaxSessionTokenBytes || store == nullptr ||
            !store->secureSet(GameHeaderSource::kSessionTokenKey, resp.session_token).ok())
            LogUtil::LogError("OnReceiveLoginResp error,the session token is not kept");
    }
    // This is a reference to the live player data: writing a group to it changes the player at
    // once, and SetUserDataDirtyBase must follow.
    UserData& local = player->GetUserData();
    const std::string localId = local.UserId.value_or("");
    LogUtil::Log("localUserId = " + localId + ",serverUserId = " + resp.user_id);

    // The server's copy counts only when it reads and belongs to this account.
    std::optional<UserData> parsed;
    if (!resp.archive.empty()) parsed = UserData::FromArchiveText(resp.archive);
    // An archive that names no user is accepted; only one naming a different user is turned away.
    // For user "u1", an archive with an empty id or "u1" is usable and one with "u2" is not.
    const bool usable =
        parsed && (!parsed->UserId || parsed->UserId->empty() || *parsed->UserId == resp.user_id);
    // An unusable copy becomes a default UserData. Its fields mean nothing then, which is why the
    // comparisons below also test usable.
    UserData server = usable ? std::move(*parsed) : UserData();
    if (usable) server.DoLevelDatasCheck();
    if (!resp.archive.empty() && !usable)
        LogUtil::LogError(
            "OnReceiveLoginResp: the server archive is unreadable or another account's, size = " +
            std::to_string(resp.archive.size()));
    LogUtil::LogFormat("AB测试, serverAB:{0} -- localAB:{1} -- respAB:{2}", server.AB.piece_type,
                       local.AB.piece_type, pieceOf(resp.ab));

    bool reLogin = false;
    // With local id "u1" and server id "u2", neither archive is preferred, whatever its progress.
    // The group is left untouched and no second log-in is planned.
    if (!localId.empty() && localId != resp.user_id) {
        startTask(ShowResolveConflictWindow(std::move(server), resp.user_id), "ShowResolveConflictWindow");
    } else {
        // A reply without "ab" asks for no change of group.
        const std::string& reply = pieceOf(resp.ab);
        const bool hasReply = resp.ab.has_value();
        // The group is taken from the first source that has one: the local archive, the server's
        // archive, then the reply. With local "B" and reply "A", "B" stays and a second log-in is
        // asked for, since its request carries the local group. Without a group in the reply there
        // is nothing to disagree with.
        if (isSet(local.AB.piece_type)) {
            // Copied into the server's archive as well, so that the group survives if that archive
            // replaces the local one below.
            server.AB.piece_type = local.AB.piece_type;
            reLogin = hasReply && reply != local.AB.piece_type;
        } else if (isSet(server.AB.piece_type)) {
            local.AB.piece_type = server.AB.piece_type;
            player->SetUserDataDirtyBase();
            reLogin = hasReply && reply != server.AB.piece_type;
        } else if (isSet(reply)) {
            server.AB.piece_type = reply;
            local.AB.piece_type = reply;
            player->SetUserDataDirtyBase();
        } else {
            // No source has a group, so "A" is fixed on this side and a second log-in is always
            // wanted to tell the server.
            server.AB.piece_type = "A";
            local.AB.piece_type = "A";
            player->SetUserDataDirtyBase();
            reLogin = true;
        }

        LogUtil::LogFormat("ORRD比较,server : {0} -- client : {1}", server.ORRD, local.ORRD);
        // ORRD outweighs the level. Server 10 with level 52 against local 10 with level 50 is
        // newer; server 9 with level 90 against local 10 is not.
        const bool newer =
            usable && (server.ORRD > local.ORRD ||
                       (server.ORRD == local.ORRD && server.MaxPassLevelId > local.MaxPassLevelId));
        if (newer) {
            LogUtil::Log("服务器存档大于本地存档!!!使用服务器存档");
            startTask(ReplaceLocalArchieveWithServerArcheve(std::move(server), resp.user_id),
                      "ReplaceLocalArchieveWithServerArcheve");
        } else if (!usable || server.ORRD < local.ORRD) {
            // The local archive is the newer one: the server is given it.
            LogUtil::Log("服务器存档小于本地存档!!!使用本地存档");
            // Also taken when the server's copy is missing, unreadable or another account's, so
            // such a copy never costs the player the local progress.
            KeepLocalArchive(resp);
        } else {
            // Left here are equal ORRD values with a server level no higher than the local one. On
            // the device the server names, the local archive simply stands; on a different device
            // the player is asked, because equal figures don't prove equal archives.
            LogUtil::LogFormat("关卡比较,{0}--{1}", server.MaxPassLevelId, local.MaxPassLevelId);
            LogUtil::Log("服务器存档小于等于本地存档!!!");
            const std::string deviceId = CommonHelper::GetDeviceId();
            if (deviceId == resp.openudid) {
                // Only an archive without an id needs one: by the test further up, any other id
                // already equals the server's.
                if (localId.empty()) player->SetUserId(resp.user_id);
                OnLoginSuccess(resp);
            } else {
                LogUtil::Log("设备Id不一致");
                startTask(ShowResolveConflictWindow(std::move(server), resp.user_id),
                          "ShowResolveConflictWindow");
            }
        }
    }
    // The flag is set before the task starts, so if the second reply still disagrees about the
    // group, it doesn't set off a third log-in and so on.
    if (reLogin && !reLoginWithAB_) {
        reLoginWithAB_ = true;
        startTask(ABReLogin(), "ABReLogin");
    }
}

// Needs an existing player, which OnReceiveLoginResp has checked. The id is filled in before the
// upload, so an archive that had none goes up under this account.
void HttpWrapper::KeepLocalArchive(const Proto_LoginResp& resp) {
    UserDataManager* player = UserDataManager::instance();
    if (player->GetUserData().UserId.value_or("").empty()) player->SetUserId(resp.user_id);
    OnLoginSuccess(resp);
    RequestUploadArchiveRealTime();
}

// The common end of the log-ins that need no further choice. The state is set before anything
// else, so the requests and the LOGIN_SUCCESS listeners below already find the player logged in.
void HttpWrapper::OnLoginSuccess(const Proto_LoginResp& resp) {
    LogUtil::Log("OnLoginSuccess!!!");
    SetLoginState(ELoginState::LoginSuccess);
    UserDataManager* player = UserDataManager::instance();
    if (player != nullptr) player->ResetAllGlobalData();
    SetPurchasedItemList(resp.is_paid);
    CheckUserState(resp.user_tag);
    DoRequestAwardSync();
    Slot(slots_.RequestActivityList);
    Slot(slots_.RequestDailySignInfo);
    if (services_ != nullptr) services_->DoConnectServerCheck();
    if (player != nullptr) {
        player->GetUserData().Total_Paid = static_cast<float>(resp.total_paid);
        player->SetUserDataDirtyBase();
        player->SetShopMaxLevel(resp.shop_max_level);
    }
    EnableShopMaxLevelCheck();
    Repeat("RequestGetEmail", 3.0, 60.0, [this] { Slot(slots_.RequestGetEmail); });
    EnableCommonCheck();
    if (player != nullptr) player->SetUserLoginDayData();
    MessageDispatcher::SendMessage("LOGIN_SUCCESS");
    if (services_ != nullptr) services_->RecordLoginSuccess(resp.is_newuser);
    if (MyHttpClient* client = client_.get()) {
        // The client learns the player before the held requests are released, so none of them goes
        // out while it still lacks the id.
        client->SetLoggedInPlayer(serverUserId_);
        client->HandleCachedReqList();
    }
    MemoryHelper::RecordGameStartTimeStamp(false);
}

// The condition is also false while services_ is null, so the wait lasts until there are services
// and the city is shown and idle.
plat::Task HttpWrapper::WaitForCity() {
    co_await plat::until([this] { return services_ != nullptr && services_->IsCityShownAndIdle(); });
}

// The order matters: the device's archive is put aside while it is still the current one, then the
// server's is loaded, given an id if it has none, and saved. OnReceiveLoginResp accepts archives
// without an id, so that case does occur.
void HttpWrapper::LoadServerArchive(UserData server, const std::string& serverUserId) {
    UserDataManager* player = UserDataManager::instance();
    if (player == nullptr) return;
    // The device's archive is kept where no later save rotates it out.
    ArchiveKeeper::KeepDeviceArchive("the server's archive replaces it");
    // Written at once: the old archive becomes the backup, the new one replaces it whole.
    player->LoadUserData(std::move(server), true);
    if (player->GetUserData().UserId.value_or("").empty()) player->SetUserId(serverUserId);
    player->SaveNow();
}

// The archive and the id are taken by value because the coroutine can outlive its caller's
// variables. On the login scene the replacement happens at once, followed by an upload and a fresh
// log-in, which then compares the archive just loaded.
plat::Task HttpWrapper::ReplaceLocalArchieveWithServerArcheve(UserData server, std::string serverUserId) {
    LogUtil::Log("UseServerArcheveToReplaceLocal!!!");
    SetLoginState(ELoginState::ArchieveReplace);
    ClearQueue();
    plat::Ref<HttpWrapper> self(*this);
    if (services_ != nullptr && services_->IsInLoginScene()) {
        LoadServerArchive(std::move(server), serverUserId);
        // The log-in that follows goes once, after the first answer of the upload.
        auto once = std::make_shared<bool>(false);
        RequestUploadArchiveRealTime(
            [self, once](std::shared_ptr<Proto_UploadArchiveResp>) {
                // The callback can be run more than once and can be copied. The shared flag is the
                // same for all copies, so only one log-in follows.
                if (*once) return;
                *once = true;
                if (HttpWrapper* wrapper = self.get()) wrapper->RequestLogin();
            },
            true, true, true);
        co_return;
    }
    // Elsewhere the player chooses on the conflict page: nothing replaces the device's archive
    // without that choice.
    co_await ShowResolveConflictWindow(std::move(server), std::move(serverUserId));
}

// The state changes before the wait, which also clears any earlier choice. The server's copy lives
// in the coroutine while it waits for the city.
plat::Task HttpWrapper::ShowResolveConflictWindow(UserData server, std::string serverUserId) {
    LogUtil::Log("ShowResolveConflictWindow!!!");
    SetLoginState(ELoginState::ArchieveConflict);
    co_await WaitForCity();
    if (services_ != nullptr) services_->ShowArchiveConflictWindow(server, serverUserId);
}

// Sends the player's pick and passes the answer on whatever its result, unless the wrapper is gone
// by then.
void HttpWrapper::SendConflictChoice(const std::string& userId, ResolveCallback answered) {
    LogUtil::Log("RequestResolveConflict,userId = " + userId);
    auto req = std::make_shared<Proto_ResolveConflictReq>();
    req->select_user_id = userId;
    SendFlags flags;  // as the request's row says
    HttpRequest<Proto_ResolveConflictResp>(
        req,
        [self = plat::Ref<HttpWrapper>(*this),
         answered = std::move(answered)](std::shared_ptr<Proto_ResolveConflictResp> resp) {
            HttpWrapper* wrapper = self.get();
            if (wrapper == nullptr) return;
            // The choice counts only if the server accepted it and the conflict is still open. If
            // a new log-in has begun meanwhile, the state is Loging and the late answer must not
            // mark that one as chosen.
            if (resp && resp->RequestResult == EHttpRequestResult::Success && resp->status == 0 &&
                wrapper->loginState_ == ELoginState::ArchieveConflict)
                wrapper->conflictChosen_ = true;
            if (answered) answered(std::move(resp));
        },
        std::move(flags));
}

// Chains two requests: the choice first, then the archive upload once the choice has been
// answered. onComplete is called after the upload, not after the choice.
void HttpWrapper::RequestResolveConflict(const std::string& userId, std::function<void()> onComplete) {
    // Two places may need the callback, the upload's answer and the refusal below. Sharing it
    // avoids moving it into one and leaving the other with an empty function. Calling an empty
    // std::function throws, hence the tests before each call.
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    SendConflictChoice(
        userId, [self = plat::Ref<HttpWrapper>(*this), done](std::shared_ptr<Proto_ResolveConflictResp>) {
            HttpWrapper* wrapper = self.get();
            if (wrapper == nullptr) return;
            const bool sent = wrapper->RequestUploadArchiveRealTime(
                [done](std::shared_ptr<Proto_UploadArchiveResp>) {
                    if (*done) (*done)();
                },
                false, true, true);
            // A refused upload answers nothing: the page still hears that the choice went.
            if (!sent && *done) (*done)();
        });
}

// RequestLogin reads the group from the player data when it builds the request, so this second
// log-in carries the group just settled.
plat::Task HttpWrapper::ABReLogin() {
    co_await plat::seconds(kABReLoginDelaySeconds);
    RequestLogin();
}

// A path set on the wrapper takes precedence over PathTool. An empty result means there is no
// folder yet, and both the backup and the wipe stop on it.
std::string HttpWrapper::PersistentPath() const {
    if (!persistentPath_.empty()) return persistentPath_;
    return PathTool::IsInitialized() ? PathTool::GamePersistentDataPath() : std::string();
}

// Returns true only if each non-empty archive has been written; the caller wipes nothing
// otherwise. A missing player or an empty archive is no failure, as there is nothing to lose.
bool HttpWrapper::BackUpRefusedArchives(const Proto_LoginResp& resp) {
    const std::string root = PersistentPath();
    std::error_code error;
    if (root.empty() || !fs::is_directory(root, error)) {
        LogUtil::LogError("DeleteArchiveAndRelogin: no data folder to keep the archives in");
        return false;
    }
    const fs::path folder = fs::path(root) / kArchiveBackupFolder;
    // The backups stay inside the folder: a link in the backup folder's place is refused.
    const fs::file_status status = fs::symlink_status(folder, error);
    // symlink_status looks at the entry itself, where status would follow a link and report its
    // target. If nothing is there, create_directory puts its own result into error for the test
    // below.
    if (status.type() == fs::file_type::not_found) {
        fs::create_directory(folder, error);
    } else if (status.type() != fs::file_type::directory) {
        LogUtil::LogError("DeleteArchiveAndRelogin: the backup folder is not a plain folder");
        return false;
    }
    if (error || fs::symlink_status(folder).type() != fs::file_type::directory) {
        LogUtil::LogError("DeleteArchiveAndRelogin: the backup folder cannot be made");
        return false;
    }
    // One stamp serves both files, so the local and the server copy of the same refusal can be
    // matched by name.
    const std::string stamp = stampOf(platform().time().utcNow());
    UserDataManager* player = UserDataManager::instance();
    if (player != nullptr) {
        const std::string local = player->GetArchiveRealTime();
        if (!local.empty() &&
            !FileHelper::WriteStringToFile((folder / ("UserData-" + stamp)).string(), local).ok()) {
            LogUtil::LogError("DeleteArchiveAndRelogin: the local archive cannot be kept");
            return false;
        }
    }
    if (!resp.archive.empty() &&
        !FileHelper::WriteStringToFile((folder / ("UserData-server-" + stamp)).string(), resp.archive).ok()) {
        LogUtil::LogError("DeleteArchiveAndRelogin: the server archive cannot be kept");
        return false;
    }
    return true;
}

// Call only after BackUpRefusedArchives has returned true. Files are listed first and deleted
// afterwards, because removing entries during the walk leaves it unspecified what the iterator
// still sees. Folders stay; only the files in them go.
void HttpWrapper::WipeRefusedAccount() {
    const std::string root = PersistentPath();
    if (root.empty()) return;
    if (UserDataManager* player = UserDataManager::instance())
        player->SaveNow();  // no later write of the old
    // Only plain files reached without following a link; links stay, and so does what they name.
    std::vector<fs::path> doomed;
    std::error_code error;
    // One error code serves the whole walk, and the first error ends it. The files gathered up to
    // then are still deleted.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        if (error) break;
        if (status.type() == fs::file_type::directory) {
            // Only the backup folder directly under the root is spared; a folder of the same name
            // deeper down is searched like the rest. The call affects the next step of the
            // iterator, so it has to come before the loop moves on.
            if (it.depth() == 0 && it->path().filename() == kArchiveBackupFolder)
                it.disable_recursion_pending();
            continue;
        }
        if (status.type() == fs::file_type::regular) doomed.push_back(it->path());
    }
    if (error) LogUtil::LogError("DeleteArchiveAndRelogin: the data folder cannot be listed fully");
    std::size_t failed = 0;
    for (const fs::path& file : doomed) {
        std::error_code removeError;
        // remove returns false without an error when the file has already gone, and that isn't
        // counted as a failure.
        if (!fs::remove(file, removeError) && removeError) ++failed;
    }
    if (failed > 0)
        LogUtil::LogError("DeleteArchiveAndRelogin: " + std::to_string(failed) + " files not deleted");
    // Runs even if some files could not be deleted, so the stored values go in any case.
    MemoryHelper::DeleteAll();
}

// Started by HandleLoginResp once the backups exist. It waits for the city, then logs out, wipes
// and reloads in that order. It sends no log-in itself but ends with the change of scene.
plat::Task HttpWrapper::DeleteArchiveAndRelogin() {
    LogUtil::Log("DeleteArchiveAndRelogin!!!");
    SetLoginState(ELoginState::ArchieveDeletedAndRelogin);
    co_await WaitForCity();
    // Cleared only after the wait, the stretch in which a second 500 could come in. No co_await
    // follows, so the remaining steps run in one go.
    deletingArchive_ = false;
    if (services_ != nullptr) services_->GameLogout();
    WipeRefusedAccount();
    // Deleting files doesn't change the data in memory, so the player is loaded anew before the
    // scene changes.
    if (UserDataManager* player = UserDataManager::instance()) player->LoadUserData();
    if (services_ != nullptr) services_->ChangeScene2Luanch(kChangeSceneSeconds);
}

}  // namespace m3
