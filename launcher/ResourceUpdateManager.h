#pragma once

// ResourceUpdateManager: brings the bundles up to the update server's version before the game
// opens. It asks the router for addresses, asks the check service for the newest version, and
// when that is newer fetches the server's bundle list with its signature, checks both, downloads
// the changed bundles (5 at a time, each checked for size and MD5 before it is kept, resumable
// across starts), and installs them: each bundle renamed into "AssetBundles", the lists by atomic
// replace, the hot-fix list last, with an install note so that a start after a kill finishes the
// install before anything reads the folder. Answers once, within its time limit.
//
// Refused, with nothing changed on disk: no public key, a list or signature that does not verify,
// a garbled list, one over 4 MiB, 10,000 entries or the free space, a name that is not one plain
// file name, and addresses other than https (plain HTTP to loopback only where the transport allows
// it). Main thread only.

#include "launcher/BundleList.h"
#include "launcher/HttpClient.h"
#include "launcher/LauncherProtos.h"

#include "core/log/LogUtil.h"

#include "platform/loop/Task.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3::launcher {

class ResourceUpdateManager : public plat::Component {
public:
    using CompleteCallback = std::function<void(bool)>;
    using ProgressCallback = std::function<void(std::uint64_t, std::uint64_t)>;
    using ProcessCallback = std::function<void(const std::string&)>;

    static constexpr std::string_view PROTO_ID_ROUTER = "GetRouter";
    static constexpr double MIN_DETECT_TIME = 1.0;
    static constexpr int kMaxRefetches = 3;         // of a bundle whose bytes fail their check
    static constexpr int kMaxFailedTransfers = 10;  // of one bundle fetch, each 1 s apart
    static constexpr std::string_view kInstallNoteName = "Install.json";
    static constexpr std::uint64_t kMaxBundleBytes = std::uint64_t{512} << 20;  // one entry's declared size

    static ResourceUpdateManager* Instance() { return _instance; }

    // The shipped public key ("PublicKey", RSAKeyValue XML); without one no update is fetched.
    void SetPublicKey(std::string xml) { publicKeyXml_ = std::move(xml); }

    void RequestRouter(std::function<void()> onComplete = {});
    void SetProtoId2UrlDic(const std::map<std::string, std::string>& dic);
    std::optional<std::string> GetProtoUrl(std::string_view protoId) const;
    const std::map<std::string, std::string>& ProtoId2UrlDic() const { return _protoId2UrlDic; }

    // A queued request retried every 1 s (or one attempt); the callback hears every attempt, a
    // failed one as a T with status 2147483647 and the transport's result.
    template <class T>
    void HttpRequest(std::string_view protoId, std::function<void(const T&)> resp, bool enqueue = true);

    bool HasNetwork();
    void RequestABUpdateCheck(ABConfig localABConfig, CompleteCallback onComplete, bool isRecover,
                              ProgressCallback handleDownloadProgress, ProcessCallback handleProcessName);
    bool IsUpdateCheckTimeOver() const;

    // Finishes an install that a kill interrupted: renames the checked bundles the note lists,
    // writes the hot-fix list, removes the download folder. Run before anything reads the lists.
    // Removes first what writes a kill cut short left (RemoveUnfinishedWrites).
    static plat::Result<> ResumeInstall();
    // The temporary files of the updater's atomic writes (the lists, the install record and note,
    // copied bundles) that a kill left; returns how many went.
    static int RemoveUnfinishedWrites();
    // Told after each bundle the install moves (the count so far); kill tests stop a process there.
    static void SetInstallObserver(std::function<void(std::size_t)> observer);
    // Whether an address may be fetched: https, or plain HTTP to loopback where allowed.
    static bool IsAllowedAddress(std::string_view url);

    const std::string& ResVersion() const { return resVersion_; }
    bool IsUpdateCheckComplete() const { return _isUpdateCheckComplete; }
    float MaxCheckTime() const { return _maxCheckTime; }
    float UpdateDeadline() const { return _updateDeadline; }
    HttpClient* Client() const { return _httpClient; }
    std::vector<std::string> DownloadedNames() const { return downloaded_; }  // this run's, in order

protected:
    void awake() override;
    void onDestroy() override;
    virtual std::uint64_t FreeSpaceBytes() const;

private:
    double Now();
    void HandleProcess(const std::string& name);
    void HandleProgress(std::uint64_t received, std::uint64_t total);
    plat::Task StartUpdateRequestTiming();
    plat::Task StartUpdateRequest();
    void OnABUpdateCheckResp(const Proto_UpdateABResp& resp);
    void SetForceUpdateState();
    plat::Task AnalyzeABUpdate();
    // Why a verified list may not be installed, or none.
    std::optional<std::string> RefusedList(const ABConfig& list) const;
    plat::Task WatchUpdateDeadline();
    void Track(const std::shared_ptr<GetRequestContent>& content);
    std::string GetHotfixResDownloadUrl(std::string_view name) const;
    void LoadTempABConfig();
    void RemoveAlreadyDownloadAB(std::vector<SingleBundleInfo>& changed);
    plat::Task DownloadABUpdate(std::vector<SingleBundleInfo> list, std::shared_ptr<bool> ok);
    plat::Result<> SaveTempABConfig();
    plat::Result<> Install(const std::vector<SingleBundleInfo>& list);
    static plat::Result<> FinishInstall();
    void OnUpdateComplete(bool isSuccess);
    plat::Task DeliverComplete(bool isSuccess);

    static ResourceUpdateManager* _instance;

    std::string resVersion_;
    std::string publicKeyXml_;
    std::string _abServerUrl;
    std::optional<ABConfig> _localABConfig;
    std::optional<ABConfig> _tempABConfig;
    std::optional<ABConfig> _serverABConfig;
    float _maxCheckTime = 10.0F;
    float _updateDeadline = 20.0F;  // over the whole update, check included
    std::vector<std::weak_ptr<GetRequestContent>> active_;
    CompleteCallback _handleOnUpdateComplete;
    double _reqestRealtime = 0.0;
    std::int32_t _serverResVersion = 0;
    bool _isServerBack = false;
    bool _isRecover = false;
    ProgressCallback _handleDownloadProgress;
    ProcessCallback _handleProcessName;
    HttpClient* _httpClient = nullptr;
    std::map<std::string, std::string> _protoId2UrlDic;
    std::string _routerUrl;
    bool _isUpdateCheckComplete = false;
    bool checkStarted_ = false;
    std::vector<std::string> downloaded_;
};

// ---- Implementation ----

template <class T>
void ResourceUpdateManager::HttpRequest(std::string_view protoId, std::function<void(const T&)> resp,
                                        bool enqueue) {
    if (_httpClient == nullptr) {
        LogUtil::LogWarning("发送http消息失败，不满足发送消息条件!");
        return;
    }
    static const m3::ResponseTypeInfo& type = m3::ResponseTypes::Add<T>(typeid(T).name());
    auto msg = std::make_shared<HttpRequestMsg>();
    msg->ProtoId = std::string(protoId);
    msg->RequestData = MakeRequestHeader(resVersion_, static_cast<std::int64_t>(std::time(nullptr)));
    msg->ResponseType = &type;
    msg->IsEnqueue = enqueue;
    msg->RetryMode = enqueue ? ERequestRetryMode::Interval1 : ERequestRetryMode::NotRetry;
    if (auto url = GetProtoUrl(protoId)) msg->Url = *url;
    HttpRequestMsg* raw = msg.get();
    msg->HandleResponse = [raw, resp = std::move(resp)](std::shared_ptr<ProtoResponseBase> record) {
        if (auto typed = std::dynamic_pointer_cast<T>(record)) {
            resp(*typed);
            return;
        }
        T failed;
        failed.status = kFailedAttemptStatus;
        failed.RequestResult = raw->ResultCode;
        resp(failed);
    };
    _httpClient->Request(msg);
}

}  // namespace m3::launcher
