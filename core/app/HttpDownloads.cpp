// GET, HEAD and resumable downloads of HttpClient.

#include "core/app/HttpClient.h"
#include "core/files/FileHelper.h"
#include "core/log/LogUtil.h"

#include "platform/Platform.h"
#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace m3 {

namespace {

// Fetches resources over HTTP, either into memory or into a part file that takes the target name
// only after its checks. A request may first learn its size with HEAD, then checks the free space,
// then loops over single GET attempts. Each attempt leaves a verdict that steers the loop: Done
// and Stop end it, Retry waits and tries again, Short asks at once for the remaining bytes. When
// the size is known, AlreadyDownloadSize links the rounds, because the next range starts there.
// The list runner starts several such requests side by side and polls shared counters once a
// frame.
constexpr std::uint64_t kMiB = 1048576;

std::filesystem::path partPath(const GetRequestContent& content) {
    return std::filesystem::path(content.SavePath + GetRequestContent::kPartSuffix);
}

// The length of a regular file, 0 when there is none.
std::uint64_t regularFileSize(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return 0;
    // On failure file_size returns the largest value of its type. Without the error test below, an
    // unreadable part would look longer than its resource.
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

void tellProgress(GetRequestContent& content) {
    // With no known size there is nothing to divide by, so neither Progress nor the callback is
    // touched. With Size 200, 50 bytes give 0.25.
    if (content.Size == 0) return;
    content.Progress = static_cast<float>(static_cast<double>(content.AlreadyDownloadSize) /
                                          static_cast<double>(content.Size));
    if (content.DownloadProgress) content.DownloadProgress(content.Progress);
}

void callBack(const HttpClient::GetCallback& callback, const GetResponseContent& response) {
    if (!callback) return;
    // Standard exceptions stop here because work remains after a callback, such as the choice
    // between retry and stop in OnGetRequestFailed.
    try {
        callback(response);
    } catch (const std::exception& e) {
        LogUtil::LogError(std::string("GetRequest callback failed: ") + e.what());
    }
}

}  // namespace

void GetRequestContent::Abort() {
    // IDownloadFile holds its own shared pointer, so dropping this one does not take the request
    // away from its wait loop. IsAbort stays set and also stops a download that is still waiting
    // out its delay.
    if (Request && !Request->isDone()) Request->abort();
    Request.reset();
    IsAbort = true;
}

std::uint64_t HttpClient::FreeSpaceBytes(const std::filesystem::path& folder) const {
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    // An error counts as no space. Otherwise the value is rounded down to whole MiB: 5767168 bytes
    // become 5242880, and less than one MiB becomes 0.
    if (error) return 0;
    return (static_cast<std::uint64_t>(space.available) / kMiB) * kMiB;
}

// A timeout of 1 or more is taken as given. Otherwise each whole MiB earns 10 seconds, with a
// floor of 60: 25 MiB gives 250 seconds, while 3 MiB or an unknown size gives 60.
double HttpClient::DownloadTimeoutSeconds(std::int32_t timeout, std::uint64_t size) {
    if (timeout >= 1) return timeout;
    const double perSize = static_cast<double>(size / kMiB) * 10.0;
    return std::max(perSize, 60.0);
}

// Repeats HEAD until a 200 arrives, or gives up after one failure under NotRetry, and then onSize
// is not called. Parameters are taken by value because the coroutine uses them again after
// suspending.
plat::Task HttpClient::IGetFileSize(std::string url, std::function<void(std::uint64_t)> onSize,
                                    ERequestRetryMode retryMode, std::int32_t retryTimes) {
    for (;;) {
        LogUtil::Log("IGetFileSize,url:" + url);
        auto request = std::make_shared<plat::WebRequest>(url, plat::WebMethod::Head);
        // Asks for the uncompressed form, so that content-length counts the bytes of the resource
        // itself.
        request->setHeader("Accept-Encoding", "identity");
        request->setTimeoutSeconds(kHeadTimeoutSeconds);
        platform().net().send(request);
        const plat::WebRequest* watched = request.get();
        co_await plat::until([watched] { return watched->isDone(); });
        LogUtil::LogFormat("IGetFileSize,responseCode:{0}", request->responseCode());
        if (request->result() == plat::WebResult::Success && request->responseCode() == 200) {
            std::uint64_t size = 0;
            if (const auto length = request->responseHeader("content-length")) {
                LogUtil::Log("IGetFileSize,contentLengthStr:" + *length);
                const char* end = length->data() + length->size();
                const auto parsed = std::from_chars(length->data(), end, size);
                // The whole header must be a number: 12ab parses as 12 but stops before the end,
                // so it is rejected. The size is then reported as 0, meaning unknown.
                if (parsed.ec != std::errc() || parsed.ptr != end) {
                    LogUtil::LogError("IGetFileSize failed,contentLengthStr is not long");
                    size = 0;
                }
            }
            if (onSize) onSize(size);
            co_return;
        }
        LogUtil::LogFormat("IGetFileSize failed,url:{0},result:{1},error:{2},retryTimes:{3}", url,
                           static_cast<int>(request->result()), request->error(), retryTimes);
        if (retryMode == ERequestRetryMode::NotRetry) co_return;
        retryTimes += 1;
        co_await plat::seconds(GetAutoRetryInterval(retryMode, retryTimes));
    }
}

plat::Task HttpClient::IDoGetRequest(std::string url, EGetResponseContentType type, GetCallback success,
                                     GetCallback failed, ERequestRetryMode retryMode, float delay) {
    co_await IDoGetRequest(
        MakeGetRequest(std::move(url), type, std::move(success), std::move(failed), retryMode, delay));
}

plat::Task HttpClient::IDoGetRequest(ContentPtr content) {
    LogUtil::Log("DoGetRequest,url:" + content->Url);
    if (content->IsAutoRequestFileSize && content->Size == 0) {
        std::function<void(std::uint64_t)> onSize = [content](std::uint64_t size) {
            content->Size = size;
            if (content->HandleGetFileSize) content->HandleGetFileSize(size);
        };
        const std::string url = content->Url;
        // Uses Interval5 whatever the retry mode of the content, so this step goes on until a HEAD
        // has succeeded.
        co_await IGetFileSize(url, onSize, ERequestRetryMode::Interval5, 0);
        LogUtil::LogFormat("DoGetRequest,Get file size Complete,url:{0},size:{1}", content->Url,
                           content->Size);
    }
    if (!content->SavePath.empty()) {
        std::filesystem::path folder = std::filesystem::path(content->SavePath).parent_path();
        // A bare file name has an empty parent path, which cannot be queried for space, so the
        // current folder is used.
        if (folder.empty()) folder = ".";
        const std::uint64_t left = FreeSpaceBytes(folder);
        // Compares the full size, not just the missing rest, and wants strictly more space than
        // that: 5 MiB free refuses a 5 MiB file. An unknown size of 0 passes once one whole MiB is
        // free.
        if (content->Size >= left) {
            LogUtil::LogError("IDoGetRequest,Insufficient space!Size:" + std::to_string(content->Size) +
                              ",leftSize:" + std::to_string(left));
            // Lack of space takes the abort path below, so the Failed callback receives Abort and
            // no retry follows.
            content->IsAbort = true;
        }
    }
    if (content->IsAbort) {
        LogUtil::Log("DoGetRequest,request is aborted,url:" + content->Url);
        callBack(content->Failed, GetResponseContent{EHttpRequestResult::Abort, {}, {}, {}, 0});
        co_return;
    }
    if (!content->SavePath.empty()) {
        const std::filesystem::path part = partPath(*content);
        if (content->IsBreakpointContinuation) {
            content->AlreadyDownloadSize = regularFileSize(part);
            LogUtil::LogFormat(
                "DoGetRequest,IsBreakpointContinuation,url:{0},size:{1},AlreadyDownloadSize:{2}",
                content->Url, content->Size, content->AlreadyDownloadSize);
        } else {
            std::error_code ignored;
            std::filesystem::remove(part, ignored);  // a fresh download starts empty
            content->AlreadyDownloadSize = 0;
        }
        // A partial file longer than the resource cannot be resumed.
        if (content->Size != 0 && content->AlreadyDownloadSize > content->Size) {
            std::error_code ignored;
            std::filesystem::remove(part, ignored);
            content->AlreadyDownloadSize = 0;
        }
    }
    for (;;) {
        // A kill after the last byte and before the check leaves a whole part: there is nothing
        // left to ask for (a range past the end is refused), so it is checked as it is.
        if (!content->SavePath.empty() && content->Size != 0 &&
            content->AlreadyDownloadSize == content->Size) {
            Attempt outcome = Attempt::Stop;
            PlacePartFile(*content, 0, outcome);
            if (outcome == Attempt::Done || outcome == Attempt::Stop) co_return;
            continue;  // the bad part is gone: fetched again from nothing, after the retry wait
        }
        if (content->Size != 0) {
            // Byte positions are inclusive: with 400 of 1000 bytes present, the range is 400 to
            // 999. While Size is 0, the positions stay as they were.
            content->FirstBytePos = content->AlreadyDownloadSize;
            content->LastBytePos = content->Size - 1;
        }
        // Starts as Stop, so an attempt that left no verdict would end the loop rather than repeat
        // it.
        auto outcome = std::make_shared<Attempt>(Attempt::Stop);
        co_await IDownloadFile(content, outcome);
        if (*outcome == Attempt::Done || *outcome == Attempt::Stop) co_return;
        if (*outcome == Attempt::Short) content->Delay = 0.0F;  // more of the same, no retry wait
    }
}

void HttpClient::LogAttemptStart(const GetRequestContent& c) {
    LogUtil::LogFormat(
        "IDownloadFile,Start,Url:{0},Delay:{1},Size:{2},AlreadyDownloadSize:{3},FirstBytePos:{4},"
        "LastBytePos:{5}",
        c.Url, c.Delay, c.Size, c.AlreadyDownloadSize, c.FirstBytePos, c.LastBytePos);
}

bool HttpClient::AbortedBeforeStart(GetRequestContent& c, Attempt& outcome) {
    // Tested after the delay, since Abort can be called during that wait. The Abort result leads
    // OnGetRequestFailed to Stop whatever the retry mode.
    if (!c.IsAbort) return false;
    OnGetRequestFailed(c, EHttpRequestResult::Abort, {}, 0, outcome);
    return true;
}

plat::Task HttpClient::IDownloadFile(ContentPtr content, std::shared_ptr<Attempt> outcome) {
    GetRequestContent& c = *content;
    LogAttemptStart(c);
    if (c.Delay > 0.0F) co_await plat::seconds(c.Delay);
    if (AbortedBeforeStart(c, *outcome)) co_return;
    const bool toFile = !c.SavePath.empty();
    auto request = std::make_shared<plat::WebRequest>(c.Url, plat::WebMethod::Get);
    request->setTimeoutSeconds(DownloadTimeoutSeconds(c.Timeout, c.Size));
    if (toFile) request->setDownloadFile(partPath(c));
    // Two zeros mean that no range is set, which also fits a resource of 1 byte, where both ends
    // are 0. An end of 0 after a nonzero start is passed as -1.
    if (c.FirstBytePos != 0 || c.LastBytePos != 0) {
        request->setRange(static_cast<std::int64_t>(c.FirstBytePos),
                          c.LastBytePos != 0 ? static_cast<std::int64_t>(c.LastBytePos) : -1);
    }
    c.Request = request;
    platform().net().send(request);
    const std::uint64_t start = c.AlreadyDownloadSize;
    // The bytes this attempt should bring: 400 to 999 makes 600. Halfway through, the estimate
    // below is 400 + 300 = 700, and with Size 1000 the progress is 0.7.
    const std::uint64_t span = c.LastBytePos != 0 ? c.LastBytePos - c.FirstBytePos + 1 : 0;
    bool tooLong = false;
    while (!request->isDone()) {
        if (c.Size != 0) {
            c.AlreadyDownloadSize =
                start + static_cast<std::uint64_t>(static_cast<double>(request->downloadProgress()) *
                                                   static_cast<double>(span));
            tellProgress(c);
            // A file answer has no body cap of its own: one longer than the resource is cut here.
            if (toFile && static_cast<std::uint64_t>(request->downloadedBytes()) > c.Size) {
                tooLong = true;
                request->abort();
            }
        }
        co_await plat::nextFrame();
    }
    if (tooLong) {
        // Whatever came is not the resource: nothing of it is kept to resume from.
        c.Request.reset();
        std::error_code ignored;
        std::filesystem::remove(partPath(c), ignored);
        c.AlreadyDownloadSize = 0;
        LogUtil::LogError("IDownloadFile,failed,Url:" + c.Url + ",longer than " + std::to_string(c.Size) +
                          " bytes");
        OnGetRequestFailed(c, EHttpRequestResult::Failed, "longer than the expected size", 0, *outcome);
        co_return;
    }
    if (toFile) {
        // Replaces the running estimate by the real file length, since the next range must start
        // right behind the last stored byte.
        c.AlreadyDownloadSize = regularFileSize(partPath(c));
    } else {
        c.AlreadyDownloadSize = start + static_cast<std::uint64_t>(request->text().size());
    }
    tellProgress(c);
    c.Request.reset();
    if (!EnableHandleMsg()) co_await plat::nextFrame();
    const long status = request->responseCode();
    if (request->result() != plat::WebResult::Success || (status != 200 && status != 206)) {
        LogUtil::LogError("IDownloadFile,failed,Url:" + c.Url +
                          ",request.responseCode:" + std::to_string(status) +
                          ",request.result:" + std::to_string(static_cast<int>(request->result())) +
                          ",request.error:" + request->error());
        // A timeout takes precedence over IsAbort. If both hold and a retry follows,
        // AbortedBeforeStart ends it.
        const EHttpRequestResult result = request->timedOut() ? EHttpRequestResult::TimeOut
                                          : c.IsAbort         ? EHttpRequestResult::Abort
                                                              : EHttpRequestResult::Failed;
        if (toFile) c.AlreadyDownloadSize = regularFileSize(partPath(c));
        OnGetRequestFailed(c, result, request->error(), status, *outcome);
        co_return;
    }
    LogUtil::LogFormat(
        "IDownloadFile,success,Url:{0},request.responseCode:{1},request.result:{2},op.progress:{3}", c.Url,
        status, static_cast<int>(request->result()), request->downloadProgress());
    if (!toFile) {
        // A body in memory is whole or useless: a short one is a failed attempt.
        if (c.Size != 0 && request->text().size() != c.Size - c.FirstBytePos) {
            // Back to the starting offset, because this body is dropped and a retry must ask for
            // the same range.
            c.AlreadyDownloadSize = start;
            OnGetRequestFailed(c, EHttpRequestResult::Failed, "length mismatch", status, *outcome);
            co_return;
        }
        GetResponseContent response{EHttpRequestResult::Success, {}, {}, {}, status};
        if (c.ContentType == EGetResponseContentType::String) {
            response.Content = request->text();
            LogUtil::Log("IDownloadFile,success,url:" + c.Url +
                         ",size:" + std::to_string(response.Content.size()));
        } else {
            response.Data.assign(request->text().begin(), request->text().end());
        }
        *outcome = Attempt::Done;
        callBack(c.Success, response);
        co_return;
    }
    // Too few bytes with a good status is not a failure: no callback runs and HadRetryTimes stays.
    // With 700 of 1000 stored, the next range is 700 to 999.
    if (c.Size != 0 && c.AlreadyDownloadSize < c.Size) {
        *outcome = Attempt::Short;  // the range loop asks for the rest
        co_return;
    }
    PlacePartFile(c, status, *outcome);
}

// The whole part file is checked for its size and MD5 and only then takes its place.
void HttpClient::PlacePartFile(GetRequestContent& c, long status, Attempt& outcome) {
    const std::filesystem::path part = partPath(c);
    std::string failure;
    if (c.Size != 0 && c.AlreadyDownloadSize != c.Size) {
        failure = "length " + std::to_string(c.AlreadyDownloadSize) + " where " + std::to_string(c.Size) +
                  " was due";
    } else if (!c.Md5.empty()) {
        const plat::Result<std::string> md5 = FileHelper::GetMD5HashFromFilePath(part.string());
        // A file that cannot be hashed counts as a mismatch. The texts are compared exactly, so
        // letter case in Md5 matters.
        if (!md5 || md5.value() != c.Md5) failure = "MD5 mismatch";
    }
    if (failure.empty()) {
        std::error_code error;
        // An older file at SavePath is replaced only here, after the checks, so it survives a
        // failed download.
        std::filesystem::rename(part, c.SavePath, error);
        if (error) failure = "rename failed: " + error.message();
    }
    if (!failure.empty()) {
        // A damaged file starts again from nothing.
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        c.AlreadyDownloadSize = 0;
        LogUtil::LogError("IDownloadFile,check failed,Url:" + c.Url + "," + failure);
        OnGetRequestFailed(c, EHttpRequestResult::Failed, failure, status, outcome);
        return;
    }
    outcome = Attempt::Done;
    callBack(c.Success, GetResponseContent{EHttpRequestResult::Success, {}, {}, {}, status});
}

void HttpClient::OnGetRequestFailed(GetRequestContent& content, EHttpRequestResult result, std::string error,
                                    long status, Attempt& outcome) {
    // Runs for each failed attempt, even when a retry follows, so this call alone does not tell
    // the caller that the request is over.
    callBack(content.Failed, GetResponseContent{result, {}, {}, std::move(error), status});
    if (result == EHttpRequestResult::Abort || content.RetryMode == ERequestRetryMode::NotRetry) {
        outcome = Attempt::Stop;
        return;
    }
    content.HadRetryTimes += 1;
    LogUtil::LogError("OnGetRequestComplete--Retry,url:" + content.Url +
                      ",HadRetryTimes:" + std::to_string(content.HadRetryTimes));
    // Only the displayed progress is reset. AlreadyDownloadSize is left alone, so a file can
    // continue from its part.
    content.Progress = 0.0F;
    content.Delay = GetAutoRetryInterval(content.RetryMode, content.HadRetryTimes);
    outcome = Attempt::Retry;
}

plat::Task HttpClient::IDoGetListRequest(std::vector<ContentPtr> list,
                                         std::function<void(std::uint64_t, std::uint64_t)> onProgress,
                                         std::function<void(int, int)> onCount,
                                         std::function<void()> onComplete) {
    // The lambda captures this, so the client must outlive the whole list run.
    return RunGetList(
        std::move(list), [this](ContentPtr item) { return IDoGetRequest(std::move(item)); },
        std::move(onProgress), std::move(onCount), std::move(onComplete));
}

plat::Task HttpClient::RunGetList(std::vector<ContentPtr> list, std::function<plat::Task(ContentPtr)> start,
                                  std::function<void(std::uint64_t, std::uint64_t)> onProgress,
                                  std::function<void(int, int)> onCount, std::function<void()> onComplete) {
    std::erase(list, nullptr);
    // An empty list ends without calling onComplete.
    if (list.empty()) {
        LogUtil::LogError("IDoGetListRequest failed,requestContentList is empty!");
        co_return;
    }
    struct Counters {
        int running = 0;
        int finished = 0;
    };
    auto counters = std::make_shared<Counters>();
    std::uint64_t total = 0;
    // The sum sticks at UINT64_MAX instead of wrapping: at UINT64_MAX - 5, an item of 10 would
    // otherwise give 4. Unknown sizes add 0, and sizes learned later do not change the total.
    for (const ContentPtr& item : list)
        total = item->Size > UINT64_MAX - total ? UINT64_MAX : total + item->Size;
    LogUtil::LogFormat("IDoGetListRequest,totalDownloadSize:{0}", total);
    const int count = static_cast<int>(list.size());
    std::vector<ContentPtr> started;
    auto report = [&] {
        std::uint64_t sum = 0;
        for (const ContentPtr& item : started) sum += item->AlreadyDownloadSize;
        if (onProgress) onProgress(sum, total);
        if (onCount) onCount(counters->finished, count);
    };
    for (const ContentPtr& item : list) {
        // The item takes its slot before waiting, hence the strict comparison: with a limit of 3,
        // the fourth item makes 4 and waits until a slot is freed.
        counters->running += 1;
        while (counters->running > kMaxParallelDownloads) {
            report();
            co_await plat::nextFrame();
        }
        // The caller's handler is kept inside the new one and runs first, so an item is not
        // counted as finished while that handler is still working.
        item->Success = [previous = std::move(item->Success), counters](const GetResponseContent& response) {
            if (previous) previous(response);
            counters->running -= 1;
            counters->finished += 1;
        };
        LogUtil::Log("IDoGetListRequest start,Url:" + item->Url);
        started.push_back(item);
        startTask(start(item), "IDoGetRequest");
    }
    while (counters->finished < count) {
        report();
        co_await plat::nextFrame();
    }
    // The loop above exits without reporting the last change, so this call brings the final count
    // before onComplete.
    report();
    LogUtil::Log("IDoGetListRequest,All download complete!");
    if (onComplete) onComplete();
}

}  // namespace m3
