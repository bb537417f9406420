/*
 * Runs one update of the asset bundles at game start: it asks a router for service addresses, asks
 * the update service for the current version, fetches a signed bundle list and downloads the
 * bundles that differ. RequestRouter comes first, since it creates the HTTP client the later steps
 * use; RequestABUpdateCheck then starts a request task and two time limits that share
 * _isUpdateCheckComplete and _isServerBack. An accepted answer leads through AnalyzeABUpdate and
 * DownloadABUpdate to Install. Bundles gather in a download folder with their own list, so a later
 * start can reuse them, and a note written there before the first move lets ResumeInstall finish a
 * move that was cut short. Whichever path calls OnUpdateComplete first decides the result, and
 * later calls do nothing.
 */
#include "launcher/ResourceUpdateManager.h"

#include "launcher/FileHelper.h"
#include "launcher/LauncherHelpers.h"
#include "launcher/ListSignature.h"

#include "core/files/PathUtil.h"
#include "core/log/StopwatchHelper.h"

#include "platform/Platform.h"
#include "platform/net/WebClient.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <limits>
#include <system_error>

namespace m3::launcher {

ResourceUpdateManager* ResourceUpdateManager::_instance = nullptr;

namespace {

// Without a current config this is false, so the non-release behaviour applies: the longer check
// time, the debug part in download addresses and no version shortcut.
bool releaseServer() {
    const GameConfig* config = GameConfig::TryCurrent();
    return config != nullptr && config->ServerType == EServerType::release;
}

bool chinaChannel() {
    const GameConfig* config = GameConfig::TryCurrent();
    return config != nullptr && config->ChannelType == EChannelType::China;
}

// The whole text has to be one decimal number that fits: "12" gives 12, while "", "12a", " 12" and
// "99999999999" give 0. A caller cannot tell a real "0" from text that does not parse.
std::int32_t int32Or0(std::string_view text) {
    std::int32_t value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return 0;
    return value;
}

// The file's size and MD5 match the entry.
bool fileMatches(const std::string& path, const SingleBundleInfo& info) {
    std::error_code error;
    // symlink_status does not follow links, so a link to a matching file is refused just like an
    // absent file or a folder.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) return false;
    // The size is compared first because it is cheap; the file is read and hashed only when its
    // length is already right.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size != info.size) return false;
    const auto md5 = FileHelper::GetMD5HashFromFilePath(path);
    return md5 && md5.value() == info.md5;
}

// Three outcomes: an error when the file cannot be read or parsed, an empty optional when the read
// succeeds without giving any text, and otherwise the list. LoadTempABConfig and FinishInstall
// treat the first two differently, so they must stay apart.
plat::Result<std::optional<ABConfig>> readList(const std::string& path) {
    auto text = FileHelper::ReadStringFromFile(path);
    if (!text) return plat::makeError(text.error());
    if (!text.value()) return std::optional<ABConfig>();
    auto list = ABConfig::Parse(*text.value());
    if (!list) return plat::makeError(path + ": " + list.error());
    return std::optional<ABConfig>(std::move(list).value());
}

// One observer for the whole process, built on first use. SetInstallObserver replaces it and
// FinishInstall calls it.
std::function<void(std::size_t)>& installObserver() {
    static std::function<void(std::size_t)> observer;
    return observer;
}

// The transport's words for a whole answer that is not the file the list names.
bool IsCheckFailure(const std::string& error) {
    // These texts have to stay in step with what the transport puts in response.Exception. A check
    // failure worded otherwise would be counted as an ordinary failed transfer in
    // DownloadABUpdate.
    return error == "MD5 mismatch" || (error.starts_with("length ") && error.ends_with(" was due"));
}

// Removes what an interrupted atomic write leaves in folder (".<name>.tmp-XXXXXX", a regular file);
// with names, only those of the files named.
int removeUnfinishedWritesIn(const std::string& folder, const std::vector<std::string>* names = nullptr) {
    constexpr std::string_view marker = ".tmp-";
    int removed = 0;
    std::error_code error;
    // The error_code overload gives an empty range for a folder that does not exist, so the count
    // is then 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        // Finds where the marker must begin, counting back six suffix characters and the marker
        // itself. ".list.tmp-AB12CD" has 16 characters, so at is 16 - 6 - 5 = 5 and the name is
        // the 4 characters after the dot, "list". The length test keeps the unsigned subtraction
        // from wrapping; shorter names get 0 and fail the at < 2 test, which asks for the dot and
        // at least one character of name.
        const std::size_t at = file.size() >= marker.size() + 8 ? file.size() - 6 - marker.size() : 0;
        if (at < 2 || file[0] != '.' || file.compare(at, marker.size(), marker) != 0) continue;
        if (names != nullptr &&
            std::find(names->begin(), names->end(), std::string_view(file).substr(1, at - 1)) == names->end())
            continue;
        std::error_code ignored;
        // The type is read without following links, so a link or a folder with such a name stays.
        if (entry.symlink_status(ignored).type() == std::filesystem::file_type::regular &&
            std::filesystem::remove(entry.path(), ignored))
            ++removed;
    }
    return removed;
}

std::string downloadFolder() {
    return PathTool::DownloadAssetBundlePath_Download();
}

}  // namespace

void ResourceUpdateManager::awake() {
    _instance = this;
    _maxCheckTime = releaseServer() ? 3.0F : 10.0F;
    const GameConfig* config = GameConfig::TryCurrent();
    const float configured = config != nullptr ? static_cast<float>(config->UpdateDeadline) : 20.0F;
    // The limit for the whole update is at least the limit for the server's answer: a configured 5
    // s outside release becomes 10 s. Without a config the two are 20 s and 10 s.
    _updateDeadline = std::max(configured, _maxCheckTime);
}

void ResourceUpdateManager::onDestroy() {
    // Cleared only while it still points here, so a newer instance that has taken the slot keeps
    // it.
    if (_instance == this) _instance = nullptr;
}

double ResourceUpdateManager::Now() {
    return platform().time().realtimeSinceStartup();
}

std::uint64_t ResourceUpdateManager::FreeSpaceBytes() const {
    std::error_code error;
    const auto space = std::filesystem::space(PathTool::GamePersistentDataPath(), error);
    // An unreadable figure becomes 0. AnalyzeABUpdate compares with >=, so 0 refuses the update
    // whatever its size.
    return error ? 0 : static_cast<std::uint64_t>(space.available);
}

// Accepts https addresses, and plain http to the local machine when HttpClient allows it. The
// comparison ignores case.
bool ResourceUpdateManager::IsAllowedAddress(std::string_view url) {
    // Only the start is lowered: the longest local prefix has 16 characters and one more is looked
    // at, so 24 is enough.
    std::string lower(url.substr(0, std::min<std::size_t>(url.size(), 24)));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.starts_with("https://")) return url.size() > 8;
    if (!HttpClient::AllowPlainHttp()) return false;
    for (const std::string_view host : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        if (!lower.starts_with(host)) continue;
        // The character after the host must end it. Without this test a longer name that merely
        // begins with "localhost", such as "localhost2", would pass as local.
        const char after = lower.size() > host.size() ? lower[host.size()] : '\0';
        if (after == '\0' || after == ':' || after == '/') return true;
    }
    return false;
}

void ResourceUpdateManager::SetProtoId2UrlDic(const std::map<std::string, std::string>& dic) {
    if (dic.empty()) {
        LogUtil::LogError("ResourceUpdateManager--SetProtoId2UrlDic error,dic is empty!");
        return;
    }
    LogUtil::Log("ResourceUpdateManager--SetProtoId2UrlDic!");
    // Merges into the table: a new address replaces the old one under the same key, and keys
    // absent from dic keep theirs.
    for (const auto& [key, url] : dic) _protoId2UrlDic[key] = url;
}

// An unknown id gives nullopt. StartUpdateRequest polls this to learn when the router's answer has
// arrived.
std::optional<std::string> ResourceUpdateManager::GetProtoUrl(std::string_view protoId) const {
    const auto found = _protoId2UrlDic.find(std::string(protoId));
    if (found == _protoId2UrlDic.end()) return std::nullopt;
    return found->second;
}

void ResourceUpdateManager::RequestRouter(std::function<void()> onComplete) {
    LogUtil::Log("ResourceUpdateManager--RequestRouter!");
    // Only the first call creates the client and reads the router address; later calls send the
    // request again with the same ones. A refused address is logged and not entered in the table.
    if (_httpClient == nullptr) {
        _httpClient = &node().addComponent<HttpClient>();
        const GameConfig* config = GameConfig::TryCurrent();
        _routerUrl = config != nullptr ? config->RouterUrl : std::string();
        if (IsAllowedAddress(_routerUrl)) {
            _protoId2UrlDic[std::string(PROTO_ID_ROUTER)] = _routerUrl;
        } else {
            LogUtil::LogError("ResourceUpdateManager--RequestRouter error,the router address is not https");
        }
    }
    // Refused routes are dropped one by one and the others are still used. onComplete runs even
    // when none was accepted; SetProtoId2UrlDic then gets an empty map, logs it and leaves the
    // table as it was.
    HttpRequest<Proto_GetRouterResp>(PROTO_ID_ROUTER, [this, onComplete](const Proto_GetRouterResp& resp) {
        std::map<std::string, std::string> routes;
        for (const auto& [key, url] : resp.routes) {
            if (IsAllowedAddress(url)) {
                routes.emplace(key, url);
            } else {
                LogUtil::LogError("ResourceUpdateManager--RequestRouter,refused a route that is not https: " +
                                  key);
            }
        }
        SetProtoId2UrlDic(routes);
        if (onComplete) onComplete();
    });
}

// Needs both the config's switch and a reachable network; without a config the answer is no, and
// the check ends before anything is sent.
bool ResourceUpdateManager::HasNetwork() {
    const GameConfig* config = GameConfig::TryCurrent();
    return config != nullptr && config->EnableNetwork &&
           platform().net().reachability() != plat::NetworkReachability::NotReachable;
}

bool ResourceUpdateManager::IsUpdateCheckTimeOver() const {
    // Now() is not a const method, hence the cast.
    return const_cast<ResourceUpdateManager*>(this)->Now() - _reqestRealtime > _maxCheckTime;
}

void ResourceUpdateManager::HandleProcess(const std::string& name) {
    if (_handleProcessName) _handleProcessName(name);
}

void ResourceUpdateManager::HandleProgress(std::uint64_t received, std::uint64_t total) {
    if (_handleDownloadProgress) _handleDownloadProgress(received, total);
}

// Starts the check and returns at once; the result comes later through onComplete. On recovery the
// installed files themselves are checked against the list instead of comparing two lists.
void ResourceUpdateManager::RequestABUpdateCheck(ABConfig localABConfig, CompleteCallback onComplete,
                                                 bool isRecover, ProgressCallback handleDownloadProgress,
                                                 ProcessCallback handleProcessName) {
    LogUtil::Log("检测更新!");
    // One check per object: the flag is not reset here, and a second call returns without storing
    // or calling its callbacks.
    if (checkStarted_) {
        LogUtil::LogError("RequestABUpdateCheck error,a check has already run");
        return;
    }
    checkStarted_ = true;
    _handleOnUpdateComplete = std::move(onComplete);
    _handleDownloadProgress = std::move(handleDownloadProgress);
    _handleProcessName = std::move(handleProcessName);
    _isRecover = isRecover;
    _isServerBack = false;
    _localABConfig = std::move(localABConfig);
    // The check's own header names the installed version; servers refuse one without it.
    resVersion_ = std::to_string(_localABConfig->ResVersion);
    HandleProcess(chinaChannel() ? "检测资源" : "Check Resource");
    // Set before any path can end the update, because every time limit and the minimum delay in
    // DeliverComplete count from this moment.
    _reqestRealtime = Now();
    if (!HasNetwork()) {
        OnUpdateComplete(false);
        return;
    }
    // The first task limits the wait for the server's answer, the second the whole update, and the
    // third sends the request. OnABUpdateCheckResp stops the first by this name, so the two
    // strings must match.
    startTask(StartUpdateRequestTiming(), "StartUpdateRequestTiming");
    startTask(WatchUpdateDeadline(), "UpdateDeadline");
    startTask(StartUpdateRequest(), "StartUpdateRequest");
}

// Ends the update when it outlasts _updateDeadline, downloads included. It has nothing to do once
// another path has completed it.
plat::Task ResourceUpdateManager::WatchUpdateDeadline() {
    while (!_isUpdateCheckComplete && Now() - _reqestRealtime <= _updateDeadline) co_await plat::nextFrame();
    if (_isUpdateCheckComplete) co_return;
    // The game starts on what it has; what came so far stays for the next start.
    LogUtil::LogError("UpdateDeadline end,the update took more than " + std::to_string(_updateDeadline) +
                      " s: stopped, the bundles in use stay");
    // Completion comes before the aborts. Tasks woken by an aborted request then find
    // _isUpdateCheckComplete set: AnalyzeABUpdate leaves and Install refuses to move anything.
    OnUpdateComplete(false);
    for (const auto& weak : active_)
        if (auto content = weak.lock()) content->Abort();
    active_.clear();
}

// active_ holds weak pointers, so tracking does not keep a finished request alive. Expired ones
// are dropped here to keep the list from growing with every bundle.
void ResourceUpdateManager::Track(const std::shared_ptr<GetRequestContent>& content) {
    std::erase_if(active_, [](const auto& weak) { return weak.expired(); });
    active_.push_back(content);
}

// Limits only the wait for an answer. Once a timely answer has arrived, OnABUpdateCheckResp stops
// this task, so the downloads may run past _maxCheckTime.
plat::Task ResourceUpdateManager::StartUpdateRequestTiming() {
    while (Now() - _reqestRealtime <= _maxCheckTime) co_await plat::nextFrame();
    LogUtil::LogFormat("StartUpdateRequestTiming end,_isServerBack:{0}", _isServerBack);
    if (!_isServerBack) OnUpdateComplete(false);
}

plat::Task ResourceUpdateManager::StartUpdateRequest() {
    LogUtil::Log("StartUpdateRequest!!!");
    // The update service's address comes from the router, whose answer may arrive after the check
    // starts. Completion also ends the wait, so the task does not linger after a time limit.
    co_await plat::until(
        [this] { return _isUpdateCheckComplete || GetProtoUrl(Proto_UpdateABReq::kProtoId); });
    // One attempt at a time, sent again 1 s after a failed one, and never after completion.
    while (!_isUpdateCheckComplete && !_isServerBack) {
        LogUtil::Log("StartUpdateRequest to server!");
        // Shared with the callback, so the flag stays valid for whichever of the two lives longer.
        auto answered = std::make_shared<bool>(false);
        HttpRequest<Proto_UpdateABResp>(
            Proto_UpdateABReq::kProtoId,
            [this, answered](const Proto_UpdateABResp& resp) {
                *answered = true;
                OnABUpdateCheckResp(resp);
            },
            false);
        const bool* done = answered.get();
        // A failed attempt also ends this wait, since the flag is set before the status is looked
        // at. The wait has no other way out, so each request has to call back once, whatever its
        // outcome.
        co_await plat::until([done] { return *done; });
        if (!_isUpdateCheckComplete && !_isServerBack) co_await plat::realSeconds(1.0);
    }
}

// Sorts the answer: a failed attempt is left to the retry loop, a late or repeated answer is
// dropped, and the first real one either ends the update or starts AnalyzeABUpdate.
void ResourceUpdateManager::OnABUpdateCheckResp(const Proto_UpdateABResp& resp) {
    if (resp.status == kFailedAttemptStatus) {
        LogUtil::LogFormat("收到检测更新返回,attempt failed,result:{0}", m3::ToString(resp.RequestResult));
        return;  // no answer: the next attempt, or the time limit, decides
    }
    if (_isUpdateCheckComplete || _isServerBack) {
        // Nothing is replaced under a running game; only the flag for the game's own start counts.
        LogUtil::Log("收到检测更新返回,after completion");
        if (resp.is_force_update)
            LogUtil::LogWarning("收到检测更新返回,an unsigned forced-update flag: ignored");
        return;
    }
    _isServerBack = true;
    LogUtil::Log("收到检测更新返回！");
    const double elapsed = Now() - _reqestRealtime;
    // The answer can arrive in the frame where the limit has passed but the timing task has not
    // run yet. The same limit is tested here so that the result does not depend on which runs
    // first.
    if (elapsed > _maxCheckTime) {
        LogUtil::LogFormat("检测更新超时!检测更新time:{0},maxTime:{1}", elapsed, _maxCheckTime);
        OnUpdateComplete(false);
        return;
    }
    // From here only _updateDeadline limits the time. Left running, the timing task would have
    // nothing to do, as _isServerBack is already set.
    stopTasks("StartUpdateRequestTiming");
    if (resp.is_force_update) {
        // The answer is not signed: only the signed list can stop the game for a store update.
        _abServerUrl = resp.url;
        // RefusedList later demands exactly this version from the list. Text that does not parse
        // gives 0, which no list newer than an installed version of 0 or more can match.
        _serverResVersion = int32Or0(resp.res_version);
        if (_abServerUrl.empty() || !IsAllowedAddress(_abServerUrl)) {
            LogUtil::LogWarning("OnABUpdateCheckResp,a forced-update flag without a signed list: ignored");
            OnUpdateComplete(false);
            return;
        }
        LogUtil::Log("OnABUpdateCheckResp,a forced-update flag: the signed list decides");
        startTask(AnalyzeABUpdate(), "AnalyzeABUpdate");
        return;
    }
    // Recovery fetches the list whatever version is announced, so _serverResVersion is not set;
    // RefusedList compares a recovery list with the installed version alone.
    if (_isRecover) {
        _abServerUrl = resp.url;
        if (!IsAllowedAddress(_abServerUrl)) {
            LogUtil::LogError("OnABUpdateCheckResp error,the update address is not https");
            OnUpdateComplete(false);
            return;
        }
        startTask(AnalyzeABUpdate(), "AnalyzeABUpdate");
        return;
    }
    const std::int32_t local = _localABConfig ? _localABConfig->ResVersion : 0;
    resVersion_ = std::to_string(local);
    const std::int32_t server = int32Or0(resp.res_version);
    LogUtil::LogFormat("resVersion = {0},serverResVersion = {1}", local, server);
    // Outside release the local version is replaced by the smallest int32, so practically every
    // answer leads to the download branch. With local 7 and server 7, release ends here with
    // success, while elsewhere the list is still fetched and RefusedList judges it.
    const std::int32_t compared = releaseServer() ? local : std::numeric_limits<std::int32_t>::min();
    if (compared < server) {
        _serverResVersion = server;
        _abServerUrl = resp.url;
        LogUtil::LogFormat("_abServerUrl = {0},_serverResVersion = {1}", _abServerUrl, _serverResVersion);
        // A newer version announced without an address completes as a success with nothing
        // fetched.
        if (_abServerUrl.empty()) {
            OnUpdateComplete(true);
        } else if (!IsAllowedAddress(_abServerUrl)) {
            LogUtil::LogError("OnABUpdateCheckResp error,the update address is not https");
            OnUpdateComplete(false);
        } else {
            startTask(AnalyzeABUpdate(), "AnalyzeABUpdate");
        }
        return;
    }
    LogUtil::LogFormat("资源版本号比较，无需检测更新.localResVersion:{0},serverResVersion:{1}", local,
                       server);
    OnUpdateComplete(true);
}

// Records the app's version code together with the forced-update flag. A failed write is only
// logged; the caller ends the update either way.
void ResourceUpdateManager::SetForceUpdateState() {
    LogUtil::Log("SetForceUpdateState!");
    const GameConfig* config = GameConfig::TryCurrent();
    const HotfixInfoFile record{config != nullptr ? config->VersionCode : std::string(), true};
    if (auto written = FileHelper::WriteStringToFile(PathTool::HotfixInfoFile(), record.ToJson()); !written)
        LogUtil::LogError("SetForceUpdateState error," + written.error());
}

// Needs _abServerUrl to be set. Release addresses are base/name; others put the debug folder
// between the two. The name is encoded so that special characters in it cannot change the address.
std::string ResourceUpdateManager::GetHotfixResDownloadUrl(std::string_view name) const {
    if (releaseServer()) return _abServerUrl + "/" + UrlEncode(name);
    return _abServerUrl + "/" + CommonHelper::GetHotfixABPath(EHotfixABType::hotfixAB_debug) + "/" +
           UrlEncode(name);
}

// Fetches the list and its signature, verifies them, and uses the list's content only after that.
// Each early exit calls OnUpdateComplete(false) first, unless the update has already ended.
plat::Task ResourceUpdateManager::AnalyzeABUpdate() {
    if (publicKeyXml_.empty()) {
        LogUtil::LogError("AnalyzeABUpdate error,no public key: no update");
        OnUpdateComplete(false);
        co_return;
    }
    const std::string url = GetHotfixResDownloadUrl(PathTool::ABConfigName);
    LogUtil::Log("abConfigUrl = " + url);
    // The callbacks and this coroutine share these slots, since a request can outlive the
    // coroutine. An empty optional means that the request brought nothing.
    auto text = std::make_shared<std::optional<std::string>>();
    auto signature = std::make_shared<std::optional<std::vector<std::uint8_t>>>();
    auto list = std::make_shared<GetRequestContent>();
    list->Url = url;
    list->ContentType = EGetResponseContentType::String;
    list->MaxBytes = ABConfig::kMaxListBytes;
    list->Success = [text](const GetResponseContent& response) { *text = response.Content; };
    auto sig = std::make_shared<GetRequestContent>();
    sig->Url = url + std::string(ListSignature::kSuffix);
    sig->ContentType = EGetResponseContentType::Stream;
    sig->MaxBytes = ListSignature::kMaxSignatureBytes;
    sig->Success = [signature](const GetResponseContent& response) { *signature = response.Data; };
    // Tracked so that WatchUpdateDeadline can abort them.
    Track(list);
    Track(sig);
    co_await _httpClient->IDoGetRequest(list);
    // The deadline may have ended the update during the wait, so this is tested after each request
    // before going on.
    if (_isUpdateCheckComplete) co_return;
    if (!*text || (*text)->empty()) {
        LogUtil::LogError("下载的ABConfig文件为空!");
        OnUpdateComplete(false);
        co_return;
    }
    LogUtil::Log("下载ABConfig成功,size:" + std::to_string((*text)->size()));
    co_await _httpClient->IDoGetRequest(sig);
    if (_isUpdateCheckComplete) co_return;
    const std::string& body = **text;
    if (!*signature) {
        LogUtil::LogError("AnalyzeABUpdate error,the list's signature is missing");
        OnUpdateComplete(false);
        co_return;
    }
    // The signature covers the bytes exactly as downloaded, so they are verified before parsing,
    // and the same body is then parsed.
    if (auto verified = ListSignature::Verify(
            publicKeyXml_, std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()),
            **signature);
        !verified) {
        LogUtil::LogError("AnalyzeABUpdate error," + verified.error());
        OnUpdateComplete(false);
        co_return;
    }
    auto parsed = ABConfig::Parse(body);
    if (!parsed) {
        LogUtil::LogError("下载的ABConfig解析出来是空值！" + parsed.error());
        OnUpdateComplete(false);
        co_return;
    }
    if (!_localABConfig) {
        LogUtil::LogError("检测更新失败,_localABConfig 不应该为 null");
        OnUpdateComplete(false);
        co_return;
    }
    // A minimum of 0 means the list sets none. With a minimum of 120, an app at 118 is sent to a
    // forced update; a version code that does not parse counts as 0 and so falls below any
    // positive minimum. This comes before RefusedList, so it applies even to a list whose version
    // would be refused.
    if (const GameConfig* config = GameConfig::TryCurrent(); parsed.value().MinVersionCode != 0) {
        const std::int32_t mine = config != nullptr ? int32Or0(config->VersionCode) : 0;
        if (mine < parsed.value().MinVersionCode) {
            // Signed, and bound to a version code, so an old list replayed cannot ask for it again.
            LogUtil::LogFormat("AnalyzeABUpdate,the app {0} is older than the list's {1}: forced update",
                               mine, parsed.value().MinVersionCode);
            SetForceUpdateState();
            OnUpdateComplete(false);
            co_return;
        }
    }
    if (auto refused = RefusedList(parsed.value())) {
        LogUtil::LogError("AnalyzeABUpdate error," + *refused);
        OnUpdateComplete(false);
        co_return;
    }
    _serverABConfig = std::move(parsed).value();
    std::vector<SingleBundleInfo> changed;
    // Recovery does not rely on the local list: each listed bundle is hashed where it is
    // installed, and whatever is absent or differs is fetched again. Bundles with the DLC prefix
    // are left out.
    if (_isRecover) {
        for (const SingleBundleInfo& info : _serverABConfig->BundleInfoList) {
            if (info.bundleName.starts_with(CommonHelper::DLC_ASSETBUNDLE_NAME_PREFIX)) continue;
            auto path = PathUtil::ResolveInside(PathTool::DownloadAssetBundlePath_Save(), info.bundleName);
            if (!path || !fileMatches(path.value(), info)) changed.push_back(info);
        }
    } else {
        changed = GetChangedBundleInfo(_serverABConfig->BundleInfoList, _localABConfig->BundleInfoList);
    }
    LogUtil::LogFormat("资源下载个数:{0}", changed.size());
    for (const SingleBundleInfo& info : changed) LogUtil::Log("需要下载的资源:" + info.bundleName);
    std::uint64_t needed = 0;
    // The sum stops at UINT64_MAX instead of wrapping round, since a wrapped total could look
    // small enough to fit.
    for (const SingleBundleInfo& info : changed)
        needed = info.size > UINT64_MAX - needed ? UINT64_MAX : needed + info.size;
    // Counts every changed bundle, including those already waiting in the download folder, because
    // these are removed from the list only further down.
    if (needed >= FreeSpaceBytes()) {
        LogUtil::LogError("AnalyzeABUpdate error,the changed bundles need " + std::to_string(needed) +
                          " bytes, more than the free space");
        OnUpdateComplete(false);
        co_return;
    }
    LoadTempABConfig();
    // Read before RemoveAlreadyDownloadAB, which may empty the list. Afterwards an empty list
    // alone could not tell "nothing differs" from "everything is already downloaded".
    const bool nothingChanged = changed.empty();
    RemoveAlreadyDownloadAB(changed);
    if (!changed.empty()) {
        auto ok = std::make_shared<bool>(true);
        co_await DownloadABUpdate(changed, ok);
        OnUpdateComplete(*ok);
        co_return;
    }
    // Only RemoveAlreadyDownloadAB can have emptied the list, and it removes entries only when
    // _tempABConfig holds a value, so the dereference below is valid.
    if (!nothingChanged) {
        // Every changed bundle was downloaded before a restart and passed its check again.
        OnUpdateComplete(Install(_tempABConfig->BundleInfoList).ok());
        co_return;
    }
    if (_isUpdateCheckComplete) co_return;
    // The version is newer but no bundle needs fetching. Only the list has to be saved; leftovers
    // of an earlier download serve no purpose and go.
    LogUtil::Log("需要下载的文件数量为0!");
    (void)FileHelper::DeleteFolder(downloadFolder());
    const bool saved =
        FileHelper::WriteStringToFile(PathTool::ABConfigPath_Persistent(), _serverABConfig->ToJson()).ok();
    // The reported version changes only once the list is on disk, so it does not run ahead of what
    // the next start will read.
    if (saved) resVersion_ = std::to_string(_serverABConfig->ResVersion);
    OnUpdateComplete(saved);
}

// Gives the reason for refusing a list, or nullopt to accept it. A valid signature alone is not
// enough: sizes and version are judged here.
std::optional<std::string> ResourceUpdateManager::RefusedList(const ABConfig& list) const {
    for (const SingleBundleInfo& info : list.BundleInfoList) {
        // The declared size becomes the download's MaxBytes, so this cap also bounds each
        // transfer.
        if (info.size > kMaxBundleBytes)
            return "the entry " + info.bundleName + " declares " + std::to_string(info.size) +
                   " bytes, more than " + std::to_string(kMaxBundleBytes);
    }
    // With 7 installed and 9 announced, a list at 8 is refused and one at 9 accepted. With 7
    // announced as well, a list at 7 is refused as not newer. Recovery accepts 7 or above and
    // refuses 6.
    const std::int32_t listVersion = list.ResVersion;
    // A replayed older list is signed too: only its version tells it from the one announced.
    const std::int32_t installed = _localABConfig ? _localABConfig->ResVersion : 0;
    const std::string versions = "the list's version " + std::to_string(listVersion) + ", installed " +
                                 std::to_string(installed) + ", announced " +
                                 std::to_string(_serverResVersion);
    if (_isRecover) {
        // Recovery fetches the version in force again, never an older one.
        if (listVersion < installed) return "an older list is refused: " + versions;
        return std::nullopt;
    }
    if (listVersion != _serverResVersion)
        return "the list is not the version the check announced: " + versions;
    if (listVersion <= installed) return "the list is not newer than the installed one: " + versions;
    return std::nullopt;
}

void ResourceUpdateManager::LoadTempABConfig() {
    LogUtil::Log("LoadTempABConfig!!!");
    // Cleared first, so a failed read leaves no list from before. No list on disk is not an error
    // and simply leaves this empty.
    _tempABConfig.reset();
    auto list = readList(PathTool::ABConfigPath_Temp());
    if (!list) {
        // A list that does not read is no list: its bundles are fetched again.
        LogUtil::LogError("LoadTempABConfig error," + list.error());
        (void)FileHelper::DeleteFolder(downloadFolder());
        return;
    }
    _tempABConfig = std::move(list).value();
}

// Takes bundles that an earlier run already downloaded out of changed. With A, B and C changed, A
// and B in the kept list and B's file damaged, A is kept while B and C stay to be fetched.
void ResourceUpdateManager::RemoveAlreadyDownloadAB(std::vector<SingleBundleInfo>& changed) {
    if (changed.empty()) {
        LogUtil::Log("RemoveAlreadyDownloadAB,No need to check,changedList is empty!");
        return;
    }
    if (!_tempABConfig) {
        LogUtil::Log("RemoveAlreadyDownloadAB,No need to check,_tempABConfig is null!");
        return;
    }
    std::vector<SingleBundleInfo> kept;
    for (const SingleBundleInfo& info : _tempABConfig->BundleInfoList) {
        const auto found = std::find_if(changed.begin(), changed.end(), [&](const SingleBundleInfo& c) {
            return c.bundleName == info.bundleName;
        });
        // The kept entry must equal the new list's entry, not just share its name: a bundle
        // downloaded for an older list may have other content.
        if (found == changed.end() || !found->Equals(info)) continue;
        auto path = PathUtil::ResolveInside(downloadFolder(), info.bundleName);
        if (!path || !fileMatches(path.value(), *found)) {
            LogUtil::LogError("RemoveAlreadyDownloadAB,the kept file fails its check, fetched again: " +
                              info.bundleName);
            continue;
        }
        LogUtil::Log("RemoveAlreadyDownloadAB,Remove,Already download " + info.bundleName);
        // Copied before the erase, which invalidates found.
        kept.push_back(*found);
        changed.erase(found);
    }
    // Only the bundles that passed again stay listed.
    _tempABConfig->BundleInfoList = std::move(kept);
}

// Downloads the bundles in parallel, installs them when all have arrived, and reports through ok,
// which the caller reads after the wait. list is taken by value, so the coroutine has its own copy
// across its waits.
plat::Task ResourceUpdateManager::DownloadABUpdate(std::vector<SingleBundleInfo> list,
                                                   std::shared_ptr<bool> ok) {
    StopwatchHelper::StartStopwatch("DownloadABUpdate");
    LogUtil::LogFormat("DownloadABUpdate,ls.Count:{0}", list.size());
    if (auto made = FileHelper::DoDirectoryCreateCheck(downloadFolder()); !made) {
        LogUtil::LogError("DownloadABUpdate error," + made.error());
        *ok = false;
        co_return;
    }
    HandleProcess(chinaChannel() ? "下载资源" : "Downloading");
    std::uint64_t total = 0;
    for (const SingleBundleInfo& info : list) total += info.size;
    LogUtil::LogFormat("DownloadABUpdate,totalDownloadSize:{0}", total);
    // Starts a fresh list of finished bundles when no earlier one was read; the Success callback
    // adds to it.
    if (!_tempABConfig) {
        _tempABConfig = ABConfig{};
        _tempABConfig->ResVersion = _serverABConfig->ResVersion;
    }
    // Shared by the loops and callbacks below. done counts bundles that succeeded as well as those
    // that failed, and started keeps each request alive so that its received bytes can be summed.
    struct State {
        int inFlight = 0;
        int done = 0;
        bool failed = false;
        std::map<std::string, int> refetches;
        std::vector<std::shared_ptr<GetRequestContent>> started;
        std::uint64_t reported = 0;
    };
    auto state = std::make_shared<State>();
    auto report = [this, state, total] {
        std::uint64_t received = 0;
        for (const auto& content : state->started) received += content->AlreadyDownloadSize;
        // A file that failed its check starts again from nothing; the bar does not go back.
        state->reported = std::max(state->reported, std::min(received, total));
        // With a total of 100, sums of 80, then 50, then 120 are reported as 80, 80 and 100.
        HandleProgress(state->reported, total);
    };
    // Starts the download of one bundle; its completion lists it.
    // The callbacks hold the state weakly: the contents they sit in are held by the state.
    auto start = [this, weakState = std::weak_ptr(state)](const SingleBundleInfo& info) {
        auto state = weakState.lock();
        if (!state) return;
        auto path = PathUtil::ResolveInside(downloadFolder(), info.bundleName);
        if (!path) {
            LogUtil::LogError("下载AssetBundle 失败," + path.error());
            // No request exists for this bundle, so no callback will settle it. The slot taken by
            // the loop is given back here, otherwise the last wait would not end.
            state->inFlight -= 1;
            state->done += 1;
            state->failed = true;
            return;
        }
        // Straight to a ".part" file beside its place, checked for size and MD5 there and only
        // then renamed: no bundle is held in memory, and a cut transfer resumes from its bytes.
        auto content = std::make_shared<GetRequestContent>();
        content->Url = GetHotfixResDownloadUrl(info.bundleName);
        content->ContentType = EGetResponseContentType::Stream;
        content->RetryMode = ERequestRetryMode::Interval1;
        content->Size = info.size;
        content->MaxBytes = info.size;
        content->SavePath = path.value();
        content->Md5 = info.md5;
        content->IsBreakpointContinuation = true;
        LogUtil::Log("开始下载AssetBundle,url = " + content->Url);
        auto finished = std::make_shared<bool>(false);
        // Settles a bundle once, however many callbacks arrive. Counting one twice would let the
        // last loop end while another bundle is still on its way.
        auto finish = [weakState, finished](bool good) {
            auto state = weakState.lock();
            if (*finished || !state) return;
            *finished = true;
            state->inFlight -= 1;
            state->done += 1;
            if (!good) state->failed = true;
        };
        // The transport would retry for ever; a bundle that keeps failing fails the update.
        content->Failed = [info, finish, weakState,
                           weak = std::weak_ptr(content)](const GetResponseContent& response) {
            // The request owns this callback, so it is held weakly here; a strong pointer would
            // form a cycle and keep it alive.
            auto held = weak.lock();
            auto state = weakState.lock();
            // An abort from the deadline or from the limits below arrives here and counts the
            // bundle as failed. The branches that call Abort() leave the counting to this path.
            if (response.Result == EHttpRequestResult::Abort || !held || !state) {
                finish(false);
                return;
            }
            // Whole, but not the bytes the list names: fetched again a few times only.
            if (IsCheckFailure(response.Exception)) {
                // Counted per bundle: the first kMaxRefetches check failures return and leave the
                // retry to the transport, and the next one aborts.
                const int tries = ++state->refetches[info.bundleName];
                LogUtil::LogError("下载AssetBundle 失败," + info.bundleName +
                                  " fails its size or MD5 check, try " + std::to_string(tries));
                if (tries > kMaxRefetches) held->Abort();
                return;
            }
            // With no retry made yet this is failure 1, hence the + 1.
            if (held->HadRetryTimes + 1 >= kMaxFailedTransfers) {
                LogUtil::LogError("下载AssetBundle 失败," + info.bundleName + " failed " +
                                  std::to_string(kMaxFailedTransfers) + " times");
                held->Abort();
            }
        };
        content->Success = [this, weakState, info, finish](const GetResponseContent&) {
            auto state = weakState.lock();
            if (!state) return;
            // A name already listed is not added twice, but the bundle still counts as downloaded.
            if (_tempABConfig->Find(info.bundleName) != nullptr) {
                LogUtil::LogError("_tempABConfig already exist " + info.bundleName);
            } else {
                _tempABConfig->BundleInfoList.push_back(info);
                // The list is saved after every bundle, so a restart finds the ones finished so
                // far. A bundle that cannot be recorded counts as failed.
                if (auto saved = SaveTempABConfig(); !saved) {
                    finish(false);
                    return;
                }
            }
            downloaded_.push_back(info.bundleName);
            LogUtil::Log("成功下载AssetBundle," + info.bundleName);
            finish(true);
        };
        state->started.push_back(content);
        Track(content);
        startTask(_httpClient->IDoGetRequest(content), "IDoGetRequest");
    };
    for (const SingleBundleInfo& info : list) {
        // The slot is taken before the wait, so inFlight already includes this bundle and the test
        // uses >. With a limit of 3, the fourth bundle makes it 4 and waits until one finishes.
        state->inFlight += 1;
        while (state->inFlight > HttpClient::kMaxParallelDownloads) {
            report();
            co_await plat::nextFrame();
        }
        start(info);
    }
    // Failures count as done too, so one failed bundle does not stop the others. Those that arrive
    // stay recorded and need not be fetched by the next update.
    while (state->done < static_cast<int>(list.size())) {
        report();
        co_await plat::nextFrame();
    }
    report();
    if (state->failed) {
        LogUtil::LogError(
            "DownloadABUpdate error,some bundles did not arrive whole: the bundles in use stay");
        *ok = false;
        co_return;
    }
    // Install gets the whole kept list, including bundles downloaded by an earlier run, not just
    // those fetched now.
    LogUtil::Log("All bundle download complete!");
    *ok = Install(_tempABConfig->BundleInfoList).ok();
    StopwatchHelper::StopStopwatch("DownloadABUpdate");
    if (*ok) LogUtil::Log("全部资源下载完毕!");
}

// Writes the whole list of finished bundles. The result goes back to the caller because a bundle
// counts as downloaded only when this write succeeds.
plat::Result<> ResourceUpdateManager::SaveTempABConfig() {
    LogUtil::Log("SaveTempABConfig!!!");
    if (!_tempABConfig) return plat::makeError("SaveTempABConfig error,_tempABConfig is null!");
    auto saved = FileHelper::WriteStringToFile(PathTool::ABConfigPath_Temp(), _tempABConfig->ToJson());
    if (!saved) LogUtil::LogError("SaveTempABConfig error," + saved.error());
    return saved;
}

plat::Result<> ResourceUpdateManager::Install(const std::vector<SingleBundleInfo>& list) {
    // Nothing is replaced under a game that has started.
    if (_isUpdateCheckComplete) return plat::makeError("Install: the update has ended");
    // Every changed bundle is on disk and checked: note the list in force to be, then move.
    const std::string folder = downloadFolder();
    // Everything is checked before the note is written, because FinishInstall passes over an
    // absent or damaged file without an error. Skipping this check could put a list in force
    // without all its bundles.
    for (const SingleBundleInfo& info : list) {
        auto path = PathUtil::ResolveInside(folder, info.bundleName);
        if (!path || !fileMatches(path.value(), info)) {
            LogUtil::LogError("Install error," + info.bundleName + " is not on disk whole");
            return plat::makeError("Install: " + info.bundleName + " is not on disk whole");
        }
    }
    auto note = PathUtil::ResolveInside(folder, kInstallNoteName);
    if (!note) return plat::makeError(note.error());
    // Written before the first move. If the game stops halfway, ResumeInstall reads the note at
    // the next start and moves the rest.
    if (auto written = FileHelper::WriteStringToFile(note.value(), _serverABConfig->ToJson()); !written) {
        LogUtil::LogError("Install error," + written.error());
        return written;
    }
    auto done = FinishInstall();
    if (!done) {
        LogUtil::LogError("Install error," + done.error());
        return done;
    }
    // FinishInstall has deleted the download folder, so the list of its contents no longer
    // describes anything.
    _tempABConfig.reset();
    resVersion_ = std::to_string(_serverABConfig->ResVersion);
    if (_localABConfig) _localABConfig->ResVersion = _serverABConfig->ResVersion;
    return {};
}

// The observer is called after each moved bundle with the running count 1, 2, 3 and so on. An
// empty function turns it off.
void ResourceUpdateManager::SetInstallObserver(std::function<void(std::size_t)> observer) {
    installObserver() = std::move(observer);
}

int ResourceUpdateManager::RemoveUnfinishedWrites() {
    // The persistent folder holds other owners' files: only the updater's own two are looked at.
    const std::vector<std::string> ours = {
        std::string(PathTool::ABConfigName),
        std::filesystem::path(PathTool::HotfixInfoFile()).filename().string()};
    // The last two folders are searched without a name filter, so a leftover of any bundle's write
    // is removed there.
    const int removed = removeUnfinishedWritesIn(PathTool::GamePersistentDataPath(), &ours) +
                        removeUnfinishedWritesIn(downloadFolder()) +
                        removeUnfinishedWritesIn(PathTool::DownloadAssetBundlePath_Save());
    if (removed > 0) LogUtil::Log("RemoveUnfinishedWrites,removed:" + std::to_string(removed));
    return removed;
}

// Finishes a move that an earlier run began; without a note it just tidies up and succeeds. Call
// it before RequestABUpdateCheck, since a new check may delete the download folder together with
// the note.
plat::Result<> ResourceUpdateManager::ResumeInstall() {
    RemoveUnfinishedWrites();
    return FinishInstall();
}

// Moves the noted bundles into place and puts their list in force. It can be repeated: after an
// error or a stop the note is still there, and the next call goes on with what has not been moved.
plat::Result<> ResourceUpdateManager::FinishInstall() {
    const std::string folder = downloadFolder();
    auto notePath = PathUtil::ResolveInside(folder, kInstallNoteName);
    if (!notePath) return {};
    auto noted = readList(notePath.value());
    if (!noted) {
        // A note that does not read was never finished: the partial downloads stay for the next update.
        (void)FileHelper::DeleteFile(notePath.value());
        return {};
    }
    if (!noted.value()) return {};
    const ABConfig& list = *noted.value();
    const std::string target = PathTool::DownloadAssetBundlePath_Save();
    if (auto made = FileHelper::DoDirectoryCreateCheck(target); !made) return made;
    std::size_t moved = 0;
    // The note names the full list, not just the changed bundles. With A, B and C listed, B
    // unchanged and A moved before a stop, the next run passes over A and B and moves C.
    for (const SingleBundleInfo& info : list.BundleInfoList) {
        auto from = PathUtil::ResolveInside(folder, info.bundleName);
        if (!from || !fileMatches(from.value(), info)) continue;  // moved already, or not part of this update
        auto to = PathUtil::ResolveInside(target, info.bundleName);
        if (!to) return plat::makeError(to.error());
        std::error_code error;
        // rename replaces an older bundle of the same name, so the old file need not be deleted
        // first and stays if the move fails.
        std::filesystem::rename(from.value(), to.value(), error);
        if (error) return plat::makeError("cannot move " + info.bundleName + ": " + error.message());
        if (installObserver()) installObserver()(++moved);
    }
    // The bundles are in place: the hot-fix list last, then the note goes with the folder.
    if (auto saved = FileHelper::WriteStringToFile(PathTool::ABConfigPath_Persistent(), list.ToJson());
        !saved)
        return saved;
    LogUtil::Log("SaveHotfixABConfig!!!");
    // The note lies in this folder, so deleting it marks the installation as finished. It goes
    // after the list is saved; the other way round, a stop in between would leave new bundles
    // under the old list.
    return FileHelper::DeleteFolder(folder);
}

// Ends the update once. The time limits, the answer handler and the analysis can all call this,
// and the flag is set before anything else so that a later caller changes nothing.
void ResourceUpdateManager::OnUpdateComplete(bool isSuccess) {
    if (_isUpdateCheckComplete) return;
    _isUpdateCheckComplete = true;
    const double elapsed = Now() - _reqestRealtime;
    LogUtil::LogFormat("OnUpdateComplete,duration:{0}", elapsed);
    // Runs as its own task because delivery may have to wait, while callers go straight on.
    startTask(DeliverComplete(isSuccess), "OnUpdateComplete");
}

plat::Task ResourceUpdateManager::DeliverComplete(bool isSuccess) {
    // A check that ends sooner is held back until MIN_DETECT_TIME has passed since its start, so
    // the callback does not come earlier than that.
    if (Now() - _reqestRealtime < MIN_DETECT_TIME) {
        LogUtil::Log("OnUpdateCompleteDelay!!!");
        co_await plat::until([this] { return Now() - _reqestRealtime >= MIN_DETECT_TIME; });
    }
    if (_handleOnUpdateComplete) {
        // Moved out and cleared before the call, so it cannot be called a second time. The
        // explicit clear is needed because a moved-from std::function has an unspecified state.
        CompleteCallback callback = std::move(_handleOnUpdateComplete);
        _handleOnUpdateComplete = {};
        callback(isSuccess);
    }
}

}  // namespace m3::launcher
