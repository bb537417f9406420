/*
 * Runs GETs whose answer is held in memory and hands GETs with a save path to the base client. A
 * loop makes one attempt after another over one shared buffer, and each attempt reports through a
 * shared outcome whether the loop ends or goes on. The bytes kept so far decide where the next
 * attempt starts, so a partial answer may join the buffer only when it begins exactly there. List
 * downloads send each item down the same path.
 */
#include "launcher/HttpClient.h"

#include "core/log/LogUtil.h"

#include "platform/Platform.h"
#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <charconv>

namespace m3::launcher {

namespace {

// An unset callback is skipped. A std::exception from the caller's code ends here as a log line
// and does not unwind into the coroutine reporting the result.
void callBack(const m3::HttpClient::GetCallback& callback, const GetResponseContent& response) {
    if (!callback) return;
    try {
        callback(response);
    } catch (const std::exception& e) {
        LogUtil::LogError(std::string("GetRequest callback failed: ") + e.what());
    }
}

// Accepts the text only when all of it is one decimal number that fits 64 bits: "120" gives 120,
// while "12x", "-1" and an overflowing number give none. from_chars stops quietly at the first odd
// character, hence the check of parsed.ptr.
std::optional<std::uint64_t> parseNumber(std::string_view text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, value);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::uint64_t> ContentRangeStart(const std::string& header) {
    std::string_view text = header;
    if (!text.starts_with("bytes ")) return std::nullopt;
    text.remove_prefix(6);
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    return parseNumber(text.substr(0, dash));
}

bool ContentRangeReachesEnd(const std::string& header) {
    if (!ContentRangeStart(header)) return false;
    const std::string_view text = header;
    const std::size_t dash = text.find('-');
    const std::size_t slash = text.find('/', dash);
    if (slash == std::string_view::npos) return false;
    // For "bytes 400-999/1000" end is 999 and total is 1000, so the last byte is reached. An
    // unknown total, written "*", is no number and gives false.
    const auto end = parseNumber(text.substr(dash + 1, slash - dash - 1));
    const auto total = parseNumber(text.substr(slash + 1));
    return end && total && *total > 0 && *end + 1 >= *total;
}

plat::Task HttpClient::IDoGetRequest(std::string url, EGetResponseContentType type, GetCallback success,
                                     GetCallback failed, ERequestRetryMode retryMode, float delay) {
    co_await IDoGetRequest(MakeGetRequest<GetRequestContent>(std::move(url), type, std::move(success),
                                                             std::move(failed), retryMode, delay));
}

plat::Task HttpClient::IDoGetRequest(ContentPtr content) {
    if (!content->SavePath.empty()) {
        co_await m3::HttpClient::IDoGetRequest(std::shared_ptr<m3::GetRequestContent>(content));
        co_return;
    }
    LogUtil::Log("DoGetRequest,url:" + content->Url);
    if (content->IsAutoRequestFileSize && content->Size == 0) {
        // The size lands in the content, where the range and the cap are later taken from it. If
        // Size stays 0, the loop sets no range.
        std::function<void(std::uint64_t)> onSize = [content](std::uint64_t size) {
            content->Size = size;
            if (content->HandleGetFileSize) content->HandleGetFileSize(size);
        };
        co_await IGetFileSize(content->Url, onSize, ERequestRetryMode::Interval5, 0);
        LogUtil::LogFormat("DoGetRequest,Get file size Complete,url:{0},size:{1}", content->Url,
                           content->Size);
    }
    if (content->IsAbort) {
        LogUtil::Log("DoGetRequest,request is aborted,url:" + content->Url);
        callBack(content->Failed, GetResponseContent{EHttpRequestResult::Abort, {}, {}, {}, 0});
        co_return;
    }
    // The bytes of earlier attempts stay: a retry asks only for the rest.
    auto held = std::make_shared<std::string>();
    content->AlreadyDownloadSize = 0;
    for (;;) {
        // Each round asks from the first byte not yet held: with Size 1000 and 400 bytes held, 400
        // to 999. With Size 0 the positions stay as the caller set them. A Size of 1 gives 0 to 0,
        // which the attempt takes as no range.
        if (content->Size != 0) {
            content->FirstBytePos = held->size();
            content->LastBytePos = content->Size - 1;
        }
        // Starts as Stop, so an attempt that returns without setting it ends the loop instead of
        // repeating.
        auto outcome = std::make_shared<Attempt>(Attempt::Stop);
        co_await IDownloadToMemory(content, held, outcome);
        if (*outcome == Attempt::Done || *outcome == Attempt::Stop) co_return;
        // A short answer brought new bytes, so the rest is asked for at once; other repeats keep
        // the Delay they find.
        if (*outcome == Attempt::Short) content->Delay = 0.0F;
    }
}

plat::Task HttpClient::IDownloadToMemory(ContentPtr content, std::shared_ptr<std::string> held,
                                         std::shared_ptr<Attempt> outcome) {
    GetRequestContent& c = *content;
    LogAttemptStart(c);
    if (c.Delay > 0.0F) co_await plat::seconds(c.Delay);
    if (AbortedBeforeStart(c, *outcome)) co_return;
    // Limits this one answer, not the bytes held so far. Size 1000 with the default MaxBytes gives
    // 1000; Size 0 gives MaxBytes.
    const std::uint64_t cap = c.Size != 0 ? std::min(c.Size, c.MaxBytes) : c.MaxBytes;
    auto request = std::make_shared<plat::WebRequest>(c.Url, plat::WebMethod::Get);
    request->setTimeoutSeconds(DownloadTimeoutSeconds(c.Timeout, c.Size));
    request->setMaxBodyBytes(static_cast<std::int64_t>(std::min<std::uint64_t>(cap, INT64_MAX)));
    // Both positions at 0 mean the whole resource. A start with LastBytePos 0 has no known end,
    // which is passed on as -1.
    const bool ranged = c.FirstBytePos != 0 || c.LastBytePos != 0;
    if (ranged)
        request->setRange(static_cast<std::int64_t>(c.FirstBytePos),
                          c.LastBytePos != 0 ? static_cast<std::int64_t>(c.LastBytePos) : -1);
    c.Request = request;
    platform().net().send(request);
    const std::uint64_t start = held->size();
    const std::uint64_t span = c.LastBytePos != 0 ? c.LastBytePos - c.FirstBytePos + 1 : 0;
    bool tooLong = false;
    while (!request->isDone()) {
        // An announced length over the cap is refused before its bytes come.
        if (const auto length = request->responseHeader("content-length")) {
            const auto announced = parseNumber(*length);
            // tooLong keeps the abort to one call while the loop waits for the request to finish.
            // An unreadable length is passed over.
            if (announced && *announced > cap && !tooLong) {
                tooLong = true;
                request->abort();
            }
        }
        // An estimate while the bytes arrive: 400 held and half of a 600 byte span give 700. After
        // the loop it falls back to the bytes really held.
        if (c.Size != 0)
            c.AlreadyDownloadSize =
                start + static_cast<std::uint64_t>(static_cast<double>(request->downloadProgress()) *
                                                   static_cast<double>(span));
        co_await plat::nextFrame();
    }
    c.Request.reset();
    c.AlreadyDownloadSize = held->size();
    if (!EnableHandleMsg()) co_await plat::nextFrame();
    const long status = request->responseCode();
    if (tooLong || request->result() != plat::WebResult::Success || (status != 200 && status != 206)) {
        const std::string error =
            tooLong ? "the answer is longer than " + std::to_string(cap) + " bytes" : request->error();
        LogUtil::LogError("IDownloadFile,failed,Url:" + c.Url +
                          ",request.responseCode:" + std::to_string(status) + ",request.result:" +
                          std::to_string(static_cast<int>(request->result())) + ",request.error:" + error);
        // The abort made for an overlong answer does not set IsAbort, so by itself it is reported
        // as Failed, not as Abort.
        const EHttpRequestResult result = request->timedOut() ? EHttpRequestResult::TimeOut
                                          : c.IsAbort         ? EHttpRequestResult::Abort
                                                              : EHttpRequestResult::Failed;
        OnGetRequestFailed(c, result, error, status, *outcome);
        co_return;
    }
    // True once the server has shown that the resource ends with these bytes; the checks against
    // Size below are then skipped.
    bool complete = status == 200;
    if (status == 206 && ranged) {
        const auto given = request->responseHeader("content-range");
        const auto from = given ? ContentRangeStart(*given) : std::nullopt;
        // Bytes from another offset would corrupt the buffer. If 400 was asked for and the answer
        // starts at 0, it is refused and the 400 bytes held stay for a retry.
        if (!from || *from != c.FirstBytePos) {
            LogUtil::LogError("IDownloadFile,failed,Url:" + c.Url + ",the answer's range does not start at " +
                              std::to_string(c.FirstBytePos));
            OnGetRequestFailed(c, EHttpRequestResult::Failed, "range mismatch", status, *outcome);
            co_return;
        }
        held->append(request->text());
        // The resource ends here, whatever size was expected: the caller checks it.
        complete = ContentRangeReachesEnd(*given);
    } else {
        // A 200 is the whole resource, whatever was asked.
        *held = request->text();
    }
    c.AlreadyDownloadSize = held->size();
    LogUtil::LogFormat(
        "IDownloadFile,success,Url:{0},request.responseCode:{1},request.result:{2},op.progress:{3}", c.Url,
        status, static_cast<int>(request->result()), request->downloadProgress());
    // A whole 200 is the resource as it is, whatever size was expected: the caller checks it.
    if (!complete && c.Size != 0 && held->size() > c.Size) {
        // If 1100 bytes were kept against a Size of 1000, the next range would run from 1100 to
        // 999. Emptying the buffer makes a retry start from byte 0.
        held->clear();
        c.AlreadyDownloadSize = 0;
        OnGetRequestFailed(c, EHttpRequestResult::Failed, "longer than the expected size", status, *outcome);
        co_return;
    }
    // With Size 1000, an answer that takes the buffer from 400 to 700 bytes ends as Short, and the
    // loop asks for 700 to 999.
    if (!complete && c.Size != 0 && held->size() < c.Size) {
        if (held->size() == start) {
            // Nothing new came: a failed attempt, so its retry wait applies.
            OnGetRequestFailed(c, EHttpRequestResult::Failed, "no bytes", status, *outcome);
        } else {
            *outcome = Attempt::Short;
        }
        co_return;
    }
    GetResponseContent response{EHttpRequestResult::Success, {}, {}, {}, status};
    if (c.ContentType == EGetResponseContentType::String) {
        response.Content = std::move(*held);
        LogUtil::Log("IDownloadFile,success,url:" + c.Url +
                     ",size:" + std::to_string(response.Content.size()));
    } else {
        response.Data.assign(held->begin(), held->end());
        held->clear();
    }
    *outcome = Attempt::Done;
    callBack(c.Success, response);
}

plat::Task HttpClient::IDoGetListRequest(std::vector<ContentPtr> list,
                                         std::function<void(std::uint64_t, std::uint64_t)> onProgress,
                                         std::function<void(int, int)> onCount,
                                         std::function<void()> onComplete) {
    // The shared runner works on base pointers. Casting them back is valid because each item came
    // in as a launcher content. The lambda holds this, so the client must outlive the task.
    std::vector<m3::HttpClient::ContentPtr> items(list.begin(), list.end());
    return RunGetList(
        std::move(items),
        [this](m3::HttpClient::ContentPtr item) {
            return IDoGetRequest(std::static_pointer_cast<GetRequestContent>(std::move(item)));
        },
        std::move(onProgress), std::move(onCount), std::move(onComplete));
}

}  // namespace m3::launcher
