#pragma once

// HttpClient: the HTTP transport of the game server API. Requests either run side by side or go
// through a one-at-a-time queue that retries with growing waits; cached requests stay in the
// stored settings until the server has taken them, and are sent again after the next log-in of
// the same player. Every attempt ends in exactly one answer to its caller. Main thread only; the
// JSON of the cached list and of answers is converted on Loom workers when a game runs.

#include "core/app/GetRequestContent.h"
#include "core/app/HttpRequestMsg.h"
#include "core/app/INetworkRequestHandler.h"
#include "core/app/ReplyBodyJudge.h"

#include "platform/loop/Task.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

class HttpClient : public plat::Component, public INetworkRequestHandler {
public:
    using MsgPtr = std::shared_ptr<HttpRequestMsg>;

    static constexpr double kPostTimeoutSeconds = 30.0;
    // A POST follows no redirect and ends once its answer grows past this.
    static constexpr std::int64_t kMaxPostAnswerBytes = std::int64_t{8} << 20;

    bool EnableHandleMsg() const override { return enableHandleMsg_; }
    void SetEnableHandleMsg(bool enable) override { enableHandleMsg_ = enable; }
    void Add2RequestList() override;

    void Request(const MsgPtr& msg);
    // Sends the cached requests of the logged-in player again, in list order; those of another
    // player are dropped.
    void HandleCachedReqList();
    bool ExistRequest(std::string_view protoId) const;  // in the queue
    void ClearQueue();                                  // requests in flight go on
    virtual void Logout();                              // the queue and the cached list
    bool HasNetwork() const;
    static float GetAutoRetryInterval(ERequestRetryMode mode, std::int32_t retry);

    // The player whose requests are cached from now on (set at log-in; empty when none).
    void SetLoggedInPlayer(std::string playerId) { player_ = std::move(playerId); }
    const std::string& LoggedInPlayer() const { return player_; }

    // Plain-HTTP addresses are refused unless allowed; allowed by default in debug builds only.
    // The web client holds the switch and checks every hop of every request against it.
    static void SetAllowPlainHttp(bool allow);
    static bool AllowPlainHttp();

    // ---- GET, HEAD and downloads ----
    using ContentPtr = std::shared_ptr<GetRequestContent>;
    using GetCallback = std::function<void(const GetResponseContent&)>;
    static constexpr int kMaxParallelDownloads = 5;
    static constexpr double kHeadTimeoutSeconds = 30.0;

    // A GET of url: its reply type, callbacks, retries and delay; everything else as the record's
    // defaults. Every client's request of this shape starts here.
    template <class Content = GetRequestContent>
    static std::shared_ptr<Content> MakeGetRequest(std::string url, EGetResponseContentType type,
                                                   GetCallback success, GetCallback failed,
                                                   ERequestRetryMode retryMode, float delay = 0) {
        auto content = std::make_shared<Content>();
        content->Url = std::move(url);
        content->ContentType = type;
        content->Success = std::move(success);
        content->Failed = std::move(failed);
        content->RetryMode = retryMode;
        content->Delay = delay;
        return content;
    }
    plat::Task IDoGetRequest(std::string url, EGetResponseContentType type, GetCallback success,
                             GetCallback failed, ERequestRetryMode retryMode, float delay);
    plat::Task IDoGetRequest(ContentPtr content);
    // At most 5 at a time; onProgress(bytes so far, total bytes), onCount(finished, total).
    plat::Task IDoGetListRequest(std::vector<ContentPtr> list,
                                 std::function<void(std::uint64_t, std::uint64_t)> onProgress,
                                 std::function<void(int, int)> onCount, std::function<void()> onComplete);
    plat::Task IGetFileSize(std::string url, std::function<void(std::uint64_t)> onSize,
                            ERequestRetryMode retryMode, std::int32_t retryTimes);
    // Seconds of one attempt: `timeout` when 1 or more, else 10 s per whole MiB of size, at least 60.
    static double DownloadTimeoutSeconds(std::int32_t timeout, std::uint64_t size);

    // Borrowed; asked about every 200 body before the attempt counts as a success. Null: none.
    void SetReplyBodyJudge(IReplyBodyJudge* judge) { judge_ = judge; }

    std::size_t QueueCount() const { return queue_.size(); }
    const std::vector<MsgPtr>& CachedReqList() const { return cached_; }
    bool CachedReqListLoaded() const { return cachedLoaded_; }

protected:
    void awake() override;      // EnableHandleMsg on, Add2RequestList, then reads the cached list
    void onDestroy() override;  // writes at once a save of the cached list still on a worker

    // Runs before every attempt; fills RequestDatas (and Url when empty). The base does nothing.
    virtual plat::Task HandleOnRequestStart(MsgPtr msg);
    // Runs after every attempt; must end in one Deliver. The base decodes ResponseStr into
    // ResponseType and delivers the record, or none when the text is empty or of another type.
    virtual void HandleOnRequestComplete(MsgPtr msg);
    // The one answer of an attempt: the caller's handler (its exception is logged), then a
    // successful cached request leaves the cached list.
    void Deliver(const MsgPtr& msg, std::shared_ptr<ProtoResponseBase> record);

    // Free bytes where a download goes, in whole mebibytes.
    virtual std::uint64_t FreeSpaceBytes(const std::filesystem::path& folder) const;

    // Work on a Loom worker, then the follow-up on the main thread (inline without a game).
    virtual void RunWork(std::function<void()> work, std::function<void()> then);

    // A download attempt's end: short (ask for the rest), done, stopped, or to be retried.
    enum class Attempt : std::uint8_t { Short, Done, Stop, Retry };
    // One failed attempt: the failure callback, then a retry unless aborted or not retrying.
    void OnGetRequestFailed(GetRequestContent& content, EHttpRequestResult result, std::string error,
                            long status, Attempt& outcome);
    // The opening every download attempt shares, around its wait of content.Delay: the start is
    // logged, then an abort asked for meanwhile ends the attempt (true: it ended).
    static void LogAttemptStart(const GetRequestContent& content);
    bool AbortedBeforeStart(GetRequestContent& content, Attempt& outcome);
    // The list runner of IDoGetListRequest, for clients that download an item their own way.
    plat::Task RunGetList(std::vector<ContentPtr> list, std::function<plat::Task(ContentPtr)> start,
                          std::function<void(std::uint64_t, std::uint64_t)> onProgress,
                          std::function<void(int, int)> onCount, std::function<void()> onComplete);

private:
    void LoopRequest();
    plat::Task IDoRequest(MsgPtr msg);
    void OnRequestComplete(const MsgPtr& msg, EHttpRequestResult result, std::string text, bool final);
    plat::Task IDownloadFile(ContentPtr content, std::shared_ptr<Attempt> outcome);
    void PlacePartFile(GetRequestContent& content, long status, Attempt& outcome);
    bool InQueue(const HttpRequestMsg* msg) const;
    bool RemoveCached(const HttpRequestMsg* msg);
    void SaveCachedReqList();
    static std::vector<MsgPtr> ReadStoredList(const std::string& text);
    void LoadCachedReqList();

    bool enableHandleMsg_ = false;
    IReplyBodyJudge* judge_ = nullptr;
    std::string player_;
    std::deque<MsgPtr> queue_;
    std::vector<MsgPtr> cached_;
    bool cachedLoaded_ = false;
    bool discardStored_ = false;      // logged out before the stored list was read
    bool saveWanted_ = false;         // a save asked for before the stored list was read
    std::uint64_t saveSerial_ = 0;    // of the latest save started
    std::uint64_t storedSerial_ = 0;  // of the save last written
};

}  // namespace m3
