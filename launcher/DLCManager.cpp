/*
 * Keeps the downloaded content packs in step with a signed server list. At start the install
 * record is decoded and its files are checked; the server then names a pack host, whose list is
 * fetched, verified, parsed and compared with the record. Missing or changed assets are downloaded
 * in passes, checked one by one and written back to the record. A pass asked for before the
 * start-up check has answered waits for it. Worker steps touch only the data handed to them;
 * member state changes in the steps that follow them.
 */
#include "launcher/DLCManager.h"

#include "launcher/BundleList.h"
#include "launcher/DLCUtils.h"
#include "launcher/ListSignature.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "resources/ResourceManager.h"

#include "core/app/Loom.h"
#include "core/config/BuildTarget.h"
#include "core/config/GameConfig.h"
#include "core/files/FileHelper.h"
#include "core/files/PathTool.h"
#include "core/log/LogUtil.h"
#include "core/util/Util.h"

#include "platform/storage/Files.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

namespace m3::launcher {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char above 127 can be.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool sameMd5(std::string_view a, std::string_view b) {
    return lower(a) == lower(b);
}

// A pack whose assets are all plain "dlc_" bundle names; the reason otherwise.
std::string assetRefusal(const DLCPackInfo& pack) {
    if (pack.assets.size() > DLCManager::kMaxAssetsPerPack) return "too many assets";
    for (const DLCAsset& asset : pack.assets) {
        // The name becomes part of a file path and of a URL, so a name such as "dlc_a/b" is
        // refused for its slash and "music.ab" for its missing prefix.
        if (!IsPlainName(asset.asset) || !asset.asset.starts_with(DLCManager::kAssetPrefix))
            return "asset '" + LogUtil::ShortText(asset.asset, 80) + "' is not a content-pack bundle name";
        // CheckDownloadDlc later casts the size to an unsigned 64-bit number; a negative one would
        // turn into a huge total there.
        if (asset.size <= 0) return "asset '" + asset.asset + "' has no size";
    }
    return {};
}

// Gives an empty string when no path can be built, so callers must test for that before they touch
// a file. The path is asked for by alias and asset name without the version, so a newer version's
// file takes the place of the older one.
std::string assetPath(const DLCPackInfo& pack, const DLCAsset& asset) {
    plat::Result<std::string> path = DLCUtils::GetDLCAssetPath(pack.alias, asset.asset);
    return path ? path.value() : std::string();
}

}  // namespace

// One download pass: its requests, the checks still running and the assets that failed.
struct DLCManager::Pass {
    // Kept until EndPassIfDone clears it. The running-download map holds the same request objects,
    // each under its URL.
    std::vector<HttpClient::ContentPtr> requests;
    int checking = 0;  // completions whose file check has not answered yet
    // Set when the whole list request has completed; file checks may still be running then, which
    // is why checking is counted separately.
    bool listDone = false;
    bool ended = false;
    std::vector<HttpClient::ContentPtr> failed;
};

// Each function set here takes the place of the built-in source for that one question; those left
// unset fall through to the config table, the user data or the resource manager.
void DLCManager::SetFacts(Facts facts) {
    facts_ = std::move(facts);
}

std::string DLCManager::PlatformName() {
    return BuildTarget::IsAndroid ? "android" : "ios";
}

// Either the build target or the running config can say so. In a mini game the record is not
// loaded and the pack host is not asked.
bool DLCManager::IsMiniGame() {
    if (BuildTarget::IsWX_MINIGAME) return true;
    const GameConfig* config = GameConfig::TryCurrent();
    return config != nullptr && config->Platform == EBuildPlatform::wxMinigame;
}

std::string DLCManager::AppVersion() {
    const GameConfig* config = GameConfig::TryCurrent();
    return config != nullptr ? config->VersionName : std::string();
}

// An instance that is not the registered one stops after the base call, so it neither reads the
// record nor deletes invalid files.
void DLCManager::awake() {
    SingletonBehaviour<DLCManager>::awake();
    if (!isRegisteredInstance()) return;
    LoadDownloadedDlcPacks();
}

// ---- The record at start ----

void DLCManager::LoadDownloadedDlcPacks() {
    LogUtil::Log("DLCManager,LoadDownloadedDlcPacks!");
    const std::string path = PathTool::IsInitialized() ? PathTool::DlcInstallFilePath() : std::string();
    // A record write a kill cut short leaves its temporary file; the record itself is whole.
    if (!path.empty()) plat::Files::removeStaleTemporaries(path);
    // Each early exit must set recordChecked_, since CheckDownloadDlc would otherwise keep putting
    // its pass off. With no record there is nothing to check, and the packs start empty.
    if (IsMiniGame() || path.empty() || !FileHelper::ExistFile(path)) {
        recordChecked_ = true;
        return;
    }
    auto read = FileHelper::ReadBytesFromFile(path);
    // Two things can be absent: the read itself can fail, or it can succeed without any bytes.
    // Both end here, and the log text tells them apart.
    if (!read || !read.value()) {
        // An unreadable record is kept on disk; nothing counts as installed in this run.
        LogUtil::LogError("DLCManager,LoadDownloadedDlcPacks,record not read:" +
                          (read ? std::string("missing") : read.error()));
        recordChecked_ = true;
        return;
    }
    std::optional<std::vector<DLCPackInfo>> packs = DecodeInstallRecord(std::move(*read.value()));
    if (!packs) {
        LogUtil::LogError("DLCManager,LoadDownloadedDlcPacks,record does not read; packs start empty");
        recordChecked_ = true;
        return;
    }
    // Every file is checked by size and MD5 on a worker before anything may use it.
    struct Work {
        std::vector<DLCPackInfo> packs;
        std::vector<Verified> verified;
        std::string appVersion;
    };
    // Both steps share this block: the check fills it and the completion then moves the results
    // out. The app version is read beforehand, so the check needs nothing from the manager.
    auto work = std::make_shared<Work>();
    work->packs = std::move(*packs);
    work->appVersion = AppVersion();
    Loom* loom = Loom::Instance();
    auto check = [work] {
        for (DLCPackInfo& pack : work->packs) {
            // A refused pack can no longer become available, yet its assets are still gone
            // through, so that good files are noted and bad ones removed.
            bool all = assetRefusal(pack).empty();
            // The loop does not stop at the first bad file. With three assets and the second one
            // damaged, the first and third enter verified, the second is deleted and the pack is
            // unavailable.
            for (const DLCAsset& asset : pack.assets) {
                const std::string file = assetPath(pack, asset);
                if (!file.empty() && DLCUtils::CheckDLCAssetAvailable(asset, file, true)) {
                    // The MD5 is stored in lower case because later lookups build their key the
                    // same way; an upper-case text in a list would otherwise miss its own entry.
                    work->verified.push_back({pack.alias, asset.asset, lower(asset.md5)});
                    continue;
                }
                all = false;
                if (!file.empty() && FileHelper::ExistFile(file)) {
                    LogUtil::Log("DLCManager,CheckDLCPackInfoAvailable,delete invalid dlc asset:" + file);
                    (void)DLCUtils::DeleteDLCPackAsset(file);
                }
            }
            pack.available = all && DLCUtils::CheckIsAvailableForAppVersion(
                                        pack.app_version_min, pack.app_version_max, work->appVersion);
        }
    };
    // Without a Loom the same two steps run at once on the calling thread, in the same order.
    if (loom == nullptr) {
        check();
        OnRecordChecked(std::move(work->packs), std::move(work->verified));
        return;
    }
    loom->RunWorkThreadThenMainThread(
        *this, check, [this, work] { OnRecordChecked(std::move(work->packs), std::move(work->verified)); });
}

// Publishes the result of the start-up check. Load paths are set just for packs that are available
// as a whole, while verified_ also takes good files of incomplete packs. recordChecked_ must be
// true before the waiting pass starts, or CheckDownloadDlc would only put itself off again.
void DLCManager::OnRecordChecked(std::vector<DLCPackInfo> packs, std::vector<Verified> verified) {
    verified_.insert(verified.begin(), verified.end());
    for (const DLCPackInfo& pack : packs) {
        if (!pack.available) continue;
        for (const DLCAsset& asset : pack.assets) SetDLCAssetLoadPath(pack, asset);
    }
    _downloadedDlcPacks = std::move(packs);
    recordChecked_ = true;
    // However many passes were asked for during the check, one runs now, because they all set the
    // same flag.
    if (passWaiting_) {
        passWaiting_ = false;
        CheckDownloadDlc();
    }
}

// ---- Questions ----

bool DLCManager::CheckIsDLCAvailable(std::string_view name) const {
    // A pack counts by its first record of that alias; a pack without a record is not available.
    for (const DLCPackInfo& pack : _downloadedDlcPacks)
        if (pack.alias == name) return pack.available;
    return false;
}

// The name is ignored: any call goes through all server packs.
void DLCManager::CheckDownloadDlc(std::string_view /*dlcName*/) {
    CheckDownloadDlc();
}

// Stops at the first asset that fails and deletes its file, leaving later assets unexamined. An
// asset without a path also makes the pack unavailable, but then there is nothing to delete.
bool DLCManager::CheckDLCPackInfoAvailable(const DLCPackInfo& pack) {
    for (const DLCAsset& asset : pack.assets) {
        const std::string file = assetPath(pack, asset);
        if (!file.empty() && DLCUtils::CheckDLCAssetAvailable(asset, file, false)) continue;
        LogUtil::Log("DLCManager,CheckDLCPackInfoAvailable,delete invalid dlc asset:" + file);
        if (!file.empty()) (void)DLCUtils::DeleteDLCPackAsset(file);
        return false;
    }
    return DLCUtils::CheckIsAvailableForAppVersion(pack.app_version_min, pack.app_version_max, AppVersion());
}

std::string DLCManager::GetDownloadedDlcAssetPath(const DLCPackInfo* pack, const DLCAsset* asset) const {
    if (pack == nullptr || asset == nullptr) return {};
    return assetPath(*pack, *asset);
}

// The path is registered under the asset name alone, without the alias, so a later call for the
// same name from another pack hands over a different path for it. An asset without a path is
// skipped.
void DLCManager::SetDLCAssetLoadPath(const DLCPackInfo& pack, const DLCAsset& asset) {
    const std::string path = assetPath(pack, asset);
    if (path.empty()) return;
    if (facts_.SetAssetLoadPath) {
        facts_.SetAssetLoadPath(asset.asset, path);
    } else if (ResourceManager* resources = ResourceManager::instance()) {
        resources->SetAssetLoadPath(asset.asset, path);
    }
    LogUtil::Log("DLCManager,SetDLCAssetLoadPath,dlc:" + asset.asset + ",path:" + path);
}

// Returns 0 when the pack is unknown, so the caller must look at found first: a level of 0 would
// otherwise pass the unlock test for every player whose level is not negative.
std::int32_t DLCManager::DownloadLevelId(std::string_view alias, bool& found) const {
    if (facts_.DownloadLevelId) {
        const std::optional<std::int32_t> level = facts_.DownloadLevelId(alias);
        found = level.has_value();
        return level.value_or(0);
    }
    const ConfigDLC* row = ConfigUtil::ConfigDLCData().Find(std::string(alias));
    found = row != nullptr;
    return row != nullptr ? row->DownloadLevelId : 0;
}

// Without user data the answer is 0, which holds back each pack whose download level is above 0.
std::int32_t DLCManager::MaxUnlockLevelId() const {
    if (facts_.MaxUnlockLevelId) return facts_.MaxUnlockLevelId();
    UserDataManager* manager = UserDataManager::instance();
    return manager != nullptr ? manager->GetUserData().MaxUnlockLevelId() : 0;
}

// ---- The pack host and its list ----

void DLCManager::RequestAllDLCInfo() {
    if (IsMiniGame()) return;
    // Once the host has been asked, further calls do not ask again; they start a pass over the
    // packs already known, which is how a newly reached level gets its download.
    if (_hasRequestDLCInfo) {
        CheckDownloadDlc();
        return;
    }
    HttpWrapper* http = HttpWrapper::instance();
    if (http == nullptr) {
        LogUtil::LogError("DLCManager,RequestAllDLCInfo,no server client");
        return;
    }
    // Set before the request goes out, so a second call made while the answer is pending does not
    // send another one. OnReceiveGetDLCInfo clears it again when the answer is refused.
    _hasRequestDLCInfo = true;
    askingHost_ = true;
    LogUtil::Log("DLCManager,RequestAllDLCInfo!");
    HttpWrapper::SendFlags flags;  // as the request's row says
    http->HttpRequest<Proto_GetDLCInfoResp>(
        std::make_shared<Proto_GetDLCInfoReq>(),
        [self = plat::Ref<DLCManager>(*this)](std::shared_ptr<Proto_GetDLCInfoResp> resp) {
            DLCManager* manager = self.get();
            if (manager == nullptr || !resp) return;
            manager->OnReceiveGetDLCInfo(resp->status, resp->RequestResult == EHttpRequestResult::Success,
                                         resp->base_url);
        },
        std::move(flags));
}

void DLCManager::OnReceiveGetDLCInfo(std::int32_t status, bool delivered, const std::string& baseUrl) {
    askingHost_ = false;
    // The test is on the exact lower-case scheme. Plain http passes only while HttpClient allows
    // it; a base of any other form is refused like a failed answer.
    const bool secure =
        baseUrl.starts_with("https://") || (HttpClient::AllowPlainHttp() && baseUrl.starts_with("http://"));
    if (!delivered || status != 0 || !secure) {
        // Asked again at the next log-in.
        _hasRequestDLCInfo = false;
        LogUtil::LogError("DLCManager,OnReceiveGetDLCInfoMsg,status:" + std::to_string(status) +
                          (delivered ? "" : ",not delivered") +
                          (status == 0 && delivered ? ",base_url refused" : ""));
        return;
    }
    LogUtil::Log("DLCManager,OnReceiveGetDLCInfoMsg,base_url:" + baseUrl);
    // Trailing slashes are stripped before URLs are built from the base, so one ending in
    // "packs//" is kept ending in "packs".
    _serverDlcBaseUrl = baseUrl;
    while (!_serverDlcBaseUrl.empty() && _serverDlcBaseUrl.back() == '/') _serverDlcBaseUrl.pop_back();
    GetValidDlcs();
}

void DLCManager::GetValidDlcs() {
    HttpWrapper* http = HttpWrapper::instance();
    const GameConfig* config = GameConfig::TryCurrent();
    if (http == nullptr || config == nullptr) return;
    LogUtil::Log("DLCManager,GetValidDlcs,测试服需要请求 depotinfo.json");
    const std::string url =
        DLCUtils::DepotInfoUrl(_serverDlcBaseUrl, PlatformName(), config->PackageName, config->VersionName);
    // Shared by the response callback and the coroutine. It stays empty when no content arrives,
    // which is how the coroutine tells a failed fetch from an empty text.
    auto text = std::make_shared<std::optional<std::string>>();
    auto onText = [text](const GetResponseContent& response) { *text = response.Content; };
    fetchingDepot_ = true;
    depotDelivered_ = false;
    // The list, then its signature; only a list the shipped key signed is read.
    auto fetch = [](plat::Task get, plat::Ref<DLCManager> self,
                    std::shared_ptr<std::optional<std::string>> text, std::string sigUrl) -> plat::Task {
        co_await std::move(get);
        HttpWrapper* http = HttpWrapper::instance();
        // The manager can be destroyed during a wait, so the reference is tested again after each
        // co_await before a member is touched.
        if (self.get() == nullptr) co_return;
        if (!*text || http == nullptr) {
            self.get()->fetchingDepot_ = false;
            co_return;
        }
        auto signature = std::make_shared<std::optional<std::vector<std::uint8_t>>>();
        auto content = std::make_shared<m3::GetRequestContent>();
        content->Url = std::move(sigUrl);
        content->ContentType = EGetResponseContentType::Stream;
        content->Success = [signature](const GetResponseContent& response) { *signature = response.Data; };
        co_await http->IDoGetRequest(content, false);
        DLCManager* manager = self.get();
        if (manager == nullptr) co_return;
        const std::string key = manager->PublicKey();
        // Starts as an error, so a signature that did not arrive is refused without a branch of
        // its own; only a successful Verify turns it into success.
        plat::Result<> verified = plat::makeError("the depot list's signature is missing");
        if (key.empty()) {
            verified = plat::makeError("no public key");
        } else if (*signature) {
            // The signature is checked over the received bytes as they are, before any parsing.
            // The same buffer is then moved to OnDepotText, so what gets parsed is exactly what
            // was verified.
            verified = ListSignature::Verify(
                key, std::span(reinterpret_cast<const std::uint8_t*>((*text)->data()), (*text)->size()),
                **signature);
        }
        if (!verified) {
            // Asked again at the next log-in.
            manager->fetchingDepot_ = false;
            manager->_hasRequestDLCInfo = false;
            LogUtil::LogError("DLCManager,GetValidDlcs,depot list refused: " + verified.error());
            co_return;
        }
        manager->OnDepotText(std::move(**text));
    };
    startTask(fetch(http->IDoGetRequest(url, EGetResponseContentType::String, std::move(onText), nullptr,
                                        ERequestRetryMode::IntervalMultiply2, false),
                    plat::Ref<DLCManager>(*this), text, url + std::string(ListSignature::kSuffix)),
              "GetValidDlcs");
}

// A key set on the manager goes before the shipped one. GetValidDlcs refuses the list when the
// result is empty.
std::string DLCManager::PublicKey() const {
    return publicKeyXml_ ? *publicKeyXml_ : ListSignature::ShippedPublicKey();
}

// Parses on a worker and takes the packs over in the completion. The text must already have passed
// the signature check, since nothing here tests it again.
void DLCManager::OnDepotText(std::string text) {
    Loom* loom = Loom::Instance();
    if (loom == nullptr) {
        fetchingDepot_ = false;
        return;
    }
    depotDelivered_ = true;
    LogUtil::Log("DLCManager,GetValidDlcs,Content:" + LogUtil::ShortText(text, 2000));
    auto parsed = std::make_shared<std::optional<DepotInfo>>();
    loom->RunWorkThreadThenMainThread(
        *this, [parsed, text = std::move(text)] { *parsed = ParseDepotInfo(text); },
        [this, parsed] {
            fetchingDepot_ = false;
            // On a refusal, here or for too many packs, the function returns before
            // _serverDlcPacks is assigned, so the packs of an earlier list stay in use.
            if (!*parsed) {
                LogUtil::LogError("DLCManager,GetValidDlcs,depot list refused");
                return;
            }
            if ((*parsed)->dlcpacks.size() > kMaxPacks) {
                LogUtil::LogError("DLCManager,GetValidDlcs,depot list refused: too many packs");
                return;
            }
            _serverDlcPacks = std::move((*parsed)->dlcpacks);
            // A new list gets the full number of retry passes, whatever the previous one had used
            // up.
            retryPasses_ = 0;
            CheckDownloadDlc();
        });
}

// ---- Download passes ----

std::vector<DLCAsset> DLCManager::GetNeedDownloadDlcAssetList(const DLCPackInfo* old,
                                                              const DLCPackInfo& server) const {
    const std::string app = AppVersion();
    // An empty result therefore has two meanings: nothing is missing, or this app version lies
    // outside the pack's range.
    if (!DLCUtils::CheckIsAvailableForAppVersion(server.app_version_min, server.app_version_max, app)) {
        LogUtil::LogError("DLCManager,GetNeedDownloadDlcAssetList error,serverDlcPackInfo is valid!alias:" +
                          server.alias + ",app_version_min:" + server.app_version_min +
                          ",app_version_max:" + server.app_version_max + ",appVersion:" + app);
        return {};
    }
    std::vector<DLCAsset> needed;
    // No record, an unavailable record or a newer server version asks for the whole pack. Files
    // that passed just the start-up check do not count here; what counts is fetched_, whose key
    // includes the version, so a retry after one bad asset out of five asks for that one alone.
    if (old == nullptr || !old->available || DLCUtils::CompareVersionStr(server.version, old->version) > 0) {
        // The whole pack, but never an asset this run has already fetched and checked.
        for (const DLCAsset& asset : server.assets) {
            if (!fetched_.contains({server.alias + "/" + server.version, asset.asset, lower(asset.md5)}))
                needed.push_back(asset);
        }
        return needed;
    }
    // The keys and pointers refer into old->assets, so the record must not change while the map is
    // used. If a name occurs twice, its first entry stands.
    std::map<std::string_view, const DLCAsset*> recorded;
    for (const DLCAsset& asset : old->assets) recorded.emplace(asset.asset, &asset);
    for (const DLCAsset& asset : server.assets) {
        const auto same = recorded.find(asset.asset);
        // An asset is left out only if it is recorded, has the same MD5 and passed a check in this
        // run. A matching record alone is not enough, because the file itself may be gone or
        // damaged.
        if (same == recorded.end() || !sameMd5(same->second->md5, asset.md5) ||
            !verified_.contains({server.alias, asset.asset, lower(asset.md5)})) {
            needed.push_back(asset);
        }
    }
    return needed;
}

// Compares each server pack with the record and starts one pass for all that is missing. A pack
// that is refused, not in the table or not yet unlocked is skipped without stopping the others. It
// is called again after a new list, a later request or a failed pass, so it must leave downloads
// already running alone.
void DLCManager::CheckDownloadDlc() {
    if (!recordChecked_) {
        passWaiting_ = true;  // runs once the record's files have been checked
        return;
    }
    if (_serverDlcPacks.empty()) {
        LogUtil::Log("DLCManager,CheckDownloadDlc,_serverDlcPacks is empty!");
        return;
    }
    LogUtil::Log("DLCManager,CheckDownloadDlc!");
    const GameConfig* config = GameConfig::TryCurrent();
    HttpWrapper* http = HttpWrapper::instance();
    if (config == nullptr || http == nullptr) return;
    const std::int32_t maxUnlock = MaxUnlockLevelId();
    auto pass = std::make_shared<Pass>();
    for (const DLCPackInfo& server : _serverDlcPacks) {
        LogUtil::Log("DLCManager,CheckDownloadDlc,alias:" + server.alias);
        if (const std::string why = assetRefusal(server); !why.empty()) {
            LogUtil::LogError("DLCManager,CheckDownloadDlc error," + server.alias + ": " + why);
            continue;
        }
        bool found = false;
        const std::int32_t level = DownloadLevelId(server.alias, found);
        if (!found) {
            LogUtil::LogError("DLCManager,CheckDownloadDlc error," + server.alias +
                              " is not exist in the dlc table!");
            continue;
        }
        // Reaching the level is enough: with a download level of 30, a player at 29 is skipped and
        // one at 30 goes on.
        if (maxUnlock < level) {
            LogUtil::LogFormat(
                "DLCManager,CheckDownloadDlc,DLC level not "
                "reach,dlc_name:{0},maxUnlockLevelId:{1},DownloadLevelId:{2},",
                server.alias, maxUnlock, level);
            continue;
        }
        LogUtil::LogFormat(
            "DLCManager,CheckDownloadDlc,DLC level "
            "reach,dlc_name:{0},maxUnlockLevelId:{1},DownloadLevelId:{2}",
            server.alias, maxUnlock, level);
        // The pointer into _downloadedDlcPacks made from this stays valid only until a record is
        // added, so it is looked up afresh for each pack.
        const auto old = std::find_if(_downloadedDlcPacks.begin(), _downloadedDlcPacks.end(),
                                      [&](const DLCPackInfo& p) { return p.alias == server.alias; });
        const std::vector<DLCAsset> needed =
            GetNeedDownloadDlcAssetList(old == _downloadedDlcPacks.end() ? nullptr : &*old, server);
        if (needed.empty()) {
            // Every asset is here and checked; a record still naming an older version catches up.
            if (old != _downloadedDlcPacks.end() && !old->available && !server.assets.empty())
                UpdateDownloadedDlcPackInfo(server, server.assets.front());
            continue;
        }
        LogUtil::Log("DLCManager,CheckDownloadDlc,DLC need download,dlc_name:" + server.alias);
        for (const DLCAsset& asset : needed) {
            const std::string url =
                DLCUtils::AssetUrl(_serverDlcBaseUrl, PlatformName(), config->PackageName, server, asset);
            // The URL identifies a running download across passes. Without this test, two passes
            // could write the same file at the same time.
            if (_dlcAssetRequestContentList.contains(url)) {
                LogUtil::Log("DLCManager,CheckDownloadDlc,DLC is downloading,dlc_name:" + server.alias);
                continue;
            }
            if (!DLCUtils::GetDLCPackDirPath(server.alias)) continue;  // logged there
            const std::string path = assetPath(server, asset);
            if (path.empty()) continue;
            auto content = std::make_shared<GetRequestContent>();
            content->ContentType = EGetResponseContentType::Stream;
            content->Url = url;
            content->RetryMode = ERequestRetryMode::IntervalMultiply2;
            content->SavePath = path;
            content->Timeout = kAssetTimeoutSeconds;
            content->IsBreakpointContinuation = false;
            content->Size = static_cast<std::uint64_t>(asset.size);
            // The callback copies the pack and the asset, because _serverDlcPacks may be replaced
            // by a newer list while the request is running.
            std::weak_ptr<GetRequestContent> weak = content;
            // Weak both ways: the pass holds its requests, and each request its callback.
            content->Success = [self = plat::Ref<DLCManager>(*this), weakPass = std::weak_ptr<Pass>(pass),
                                server, asset, weak](const GetResponseContent&) {
                DLCManager* manager = self.get();
                HttpClient::ContentPtr request = weak.lock();
                std::shared_ptr<Pass> owner = weakPass.lock();
                if (manager != nullptr && request && owner)
                    manager->OnAssetDownloaded(owner, server, asset, request);
            };
            pass->requests.push_back(content);
            // Stays in the map until the file check has answered, not just until the bytes are
            // here, so no other pass fetches a file that is still being checked.
            _dlcAssetRequestContentList.emplace(url, content);
        }
    }
    if (pass->requests.empty()) {
        LogUtil::Log("DLCManager,CheckDownloadDlc,No dlc need download!");
        return;
    }
    // The sum stops at the largest value instead of wrapping: with 5 left to the maximum and a
    // size of 10, it becomes the maximum. A wrapped total would look small and pass the space
    // test.
    std::uint64_t total = 0;
    for (const HttpClient::ContentPtr& c : pass->requests)
        total = c->Size > std::numeric_limits<std::uint64_t>::max() - total
                    ? std::numeric_limits<std::uint64_t>::max()
                    : total + c->Size;
    const std::uint64_t left = Util::GetDiskLeftSize();
    LogUtil::LogFormat(
        "DLCManager,CheckDownloadDlc,Start download dlc asset,Count:{0},totalSize:{1}byte,leftSize:{2}byte",
        pass->requests.size(), total, left);
    // An exact fit is refused too: 100 bytes to fetch with 100 bytes left starts nothing.
    if (total >= left) {
        LogUtil::LogError("DLCManager,CheckDownloadDlc,Insufficient space!");
        // Nothing of this pass starts, so nothing of it may block a later pass.
        for (const HttpClient::ContentPtr& c : pass->requests) RemoveRunning(c);
        return;
    }
    activePasses_ += 1;
    // This completion holds the pass strongly, which keeps it alive for the weak references in the
    // request callbacks until the list is done.
    startTask(http->IDoGetListRequest(pass->requests, nullptr, nullptr,
                                      [self = plat::Ref<DLCManager>(*this), pass] {
                                          pass->listDone = true;
                                          if (DLCManager* manager = self.get()) manager->EndPassIfDone(pass);
                                      }),
              "CheckDownloadDlc");
}

void DLCManager::OnAssetDownloaded(const std::shared_ptr<Pass>& pass, const DLCPackInfo& server,
                                   const DLCAsset& asset, const HttpClient::ContentPtr& content) {
    // Counted before the check is handed over. If the list completes while one check is still
    // running, checking is 1 and the pass stays open; that check's answer then ends it.
    pass->checking += 1;
    auto valid = std::make_shared<bool>(false);
    const std::string path = content->SavePath;
    auto check = [valid, asset, path] { *valid = DLCUtils::CheckDLCAssetAvailable(asset, path, true); };
    Loom* loom = Loom::Instance();
    if (loom == nullptr) {
        check();
        OnAssetChecked(pass, server, asset, content, *valid);
        return;
    }
    loom->RunWorkThreadThenMainThread(*this, check, [this, pass, server, asset, content, valid] {
        OnAssetChecked(pass, server, asset, content, *valid);
    });
}

void DLCManager::OnAssetChecked(const std::shared_ptr<Pass>& pass, const DLCPackInfo& server,
                                const DLCAsset& asset, const HttpClient::ContentPtr& content, bool valid) {
    pass->checking -= 1;
    // Must come before EndPassIfDone, which may start the retry pass at once; that pass would take
    // the failed asset for a running download and skip it.
    RemoveRunning(content);
    const Verified key{server.alias, asset.asset, lower(asset.md5)};
    if (valid) {
        LogUtil::Log("DLCManager,CheckDownloadDlc,serverDlcPackInfo is valid!alias:" + server.alias +
                     ",asset:" + asset.asset);
        // Entered before UpdateDownloadedDlcPackInfo, which looks in verified_ to decide whether
        // the pack is complete. Done the other way round, the last asset would never complete its
        // pack.
        verified_.insert(key);
        fetched_.insert({server.alias + "/" + server.version, asset.asset, key.md5});
        SetDLCAssetLoadPath(server, asset);
        UpdateDownloadedDlcPackInfo(server, asset);
    } else {
        LogUtil::LogError("DLCManager,CheckDownloadDlc error,serverDlcPackInfo is invalid!alias:" +
                          server.alias + ",asset:" + asset.asset);
        // The file at this path is deleted next, so an earlier passed check of the same asset no
        // longer holds.
        verified_.erase(key);
        (void)DLCUtils::DeleteDLCPackAsset(content->SavePath);
        pass->failed.push_back(content);
    }
    EndPassIfDone(pass);
}

// Called both when the list completes and after each file check, in whichever order these come;
// the last of them gets past the test, and ended keeps the pass from being closed twice.
void DLCManager::EndPassIfDone(const std::shared_ptr<Pass>& pass) {
    if (pass->ended || !pass->listDone || pass->checking > 0) return;
    pass->ended = true;
    pass->requests.clear();
    activePasses_ -= 1;
    LogUtil::Log("DLCManager,CheckDownloadDlc,All dlc asset download complete!");
    if (pass->failed.empty()) {
        retryPasses_ = 0;
        return;
    }
    LogUtil::LogFormat("DLCManager,CheckDownloadDlc,exist failed dlc download.Count:{0}",
                       pass->failed.size());
    // Failing assets are fetched again in a whole new pass, up to kMaxRetryPasses in a row. A pass
    // without failures or a new list sets the count back to 0.
    if (retryPasses_ >= kMaxRetryPasses) {
        LogUtil::LogError(
            "DLCManager,CheckDownloadDlc,assets keep failing their check; waiting for the next log-in");
        return;
    }
    retryPasses_ += 1;
    CheckDownloadDlc();
}

// The entry goes only if it still holds this very request; a newer request under the same URL
// stays registered.
void DLCManager::RemoveRunning(const HttpClient::ContentPtr& content) {
    const auto found = _dlcAssetRequestContentList.find(content->Url);
    if (found != _dlcAssetRequestContentList.end() && found->second == content)
        _dlcAssetRequestContentList.erase(found);
}

// ---- The record ----

void DLCManager::UpdateDownloadedDlcPackInfo(const DLCPackInfo& server, const DLCAsset& asset) {
    auto record = std::find_if(_downloadedDlcPacks.begin(), _downloadedDlcPacks.end(),
                               [&](const DLCPackInfo& p) { return p.alias == server.alias; });
    if (record == _downloadedDlcPacks.end()) {
        // A new record starts without assets and unavailable, so a pack cut off halfway is not
        // taken for a complete one at the next start.
        DLCPackInfo fresh = server;
        fresh.assets.clear();
        fresh.available = false;
        _downloadedDlcPacks.push_back(std::move(fresh));
        record = std::prev(_downloadedDlcPacks.end());
    }
    // An asset of the same name is replaced rather than added, so the record keeps one entry for
    // it.
    auto same = std::find_if(record->assets.begin(), record->assets.end(),
                             [&](const DLCAsset& a) { return a.asset == asset.asset; });
    if (same == record->assets.end()) {
        record->assets.push_back(asset);
    } else {
        *same = asset;
    }
    // Available only once every asset of the server's pack has passed its check in this run.
    const bool complete = std::all_of(server.assets.begin(), server.assets.end(), [&](const DLCAsset& a) {
        return verified_.contains({server.alias, a.asset, lower(a.md5)});
    });
    // Only now do the version and the app range move on, and the server's asset list replaces the
    // recorded one, which drops assets the new version no longer names. With two of three assets
    // checked, an existing record keeps its old version.
    if (complete) {
        record->version = server.version;
        record->app_version_min = server.app_version_min;
        record->app_version_max = server.app_version_max;
        record->assets = server.assets;
        record->available = true;
    } else {
        // This also applies to a pack whose older version was available: it counts as unavailable
        // from the first new asset until the last one has passed.
        record->available = false;
    }
    LogUtil::LogFormat("DLCManager,UpdateDownloadedDlcPackInfo,alias:{0},asset:{1},isDlcAvailable:{2}",
                       server.alias, asset.asset, record->available ? "True" : "False");
    SaveDownloadedDLCPacks();
}

void DLCManager::SaveDownloadedDLCPacks() {
    LogUtil::Log("DLCManager,SaveDownloadedDLCPacks!");
    if (!PathTool::IsInitialized()) return;
    (void)FileHelper::DoDirectoryCreateCheck(PathTool::DlcRootDirPath());
    // The bytes are taken now; the writes run one at a time in the order asked.
    saveQueue_.push_back(EncodeInstallRecord(_downloadedDlcPacks));
    if (!saving_) WriteNextRecord();
}

// Writes one queued record and calls itself again when that is done, until the queue is empty.
// Saves A, B and C asked for in quick succession reach the disk in that order, so the file ends as
// C. A failed write is logged and the next one still runs.
void DLCManager::WriteNextRecord() {
    if (saveQueue_.empty()) {
        saving_ = false;
        return;
    }
    // While this is set, SaveDownloadedDLCPacks only adds to the queue, so two writes to the same
    // file do not overlap.
    saving_ = true;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(saveQueue_.front()));
    saveQueue_.erase(saveQueue_.begin());
    auto write = [bytes, path = PathTool::DlcInstallFilePath()] {
        if (plat::Result<> written = FileHelper::WriteBytesToFile(path, *bytes); !written)
            LogUtil::LogError("DLCManager,SaveDownloadedDLCPacks failed:" + written.error());
    };
    Loom* loom = Loom::Instance();
    if (loom == nullptr) {
        write();
        WriteNextRecord();
        return;
    }
    loom->RunWorkThreadThenMainThread(*this, write, [this] { WriteNextRecord(); });
}

}  // namespace m3::launcher
