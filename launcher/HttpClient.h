#pragma once

// HttpClient: the launcher's transport. Protocol requests are the server client's (the envelope,
// the queue with its retries, a 200 whose reply does not open into the asked record type counting
// as a failed attempt that stays queued; logs with ids, results, statuses and sizes only). GETs
// into memory are the launcher's own: ranged, resumed within the attempt's buffer, so a short 206
// keeps the bytes that came and asks for the rest, a 200 to a range starts again from byte 0, and
// a 206 that does not start at the asked byte fails. Downloads into files are the core's
// (written beside the target, checked, renamed). TLS is the platform's, verified.

#include "net/api/MyHttpClient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3::launcher {

using m3::EGetResponseContentType;
using m3::EHttpRequestPriority;
using m3::EHttpRequestResult;
using m3::ERequestRetryMode;
using m3::GetResponseContent;
using m3::HttpRequestMsg;
using m3::ProtoResponseBase;

// One GET, with a cap on what an answer held in memory may hold.
struct GetRequestContent : m3::GetRequestContent {
    static constexpr std::uint64_t kDefaultMaxBytes = std::uint64_t{256} << 20;
    // An answer longer than this is refused by its Content-Length or as its bytes arrive; with a
    // known Size the cap is Size.
    std::uint64_t MaxBytes = kDefaultMaxBytes;
};

// "bytes A-B/T" of a Content-Range header: A, or none.
std::optional<std::uint64_t> ContentRangeStart(const std::string& header);
// Whether B reaches the resource's last byte (T known and B >= T - 1).
bool ContentRangeReachesEnd(const std::string& header);

class HttpClient : public m3::MyHttpClient {
public:
    using ContentPtr = std::shared_ptr<GetRequestContent>;

    plat::Task IDoGetRequest(std::string url, EGetResponseContentType type, GetCallback success,
                             GetCallback failed, ERequestRetryMode retryMode, float delay);
    plat::Task IDoGetRequest(ContentPtr content);
    // At most 5 at a time; onProgress(bytes so far, total bytes), onCount(finished, total).
    plat::Task IDoGetListRequest(std::vector<ContentPtr> list,
                                 std::function<void(std::uint64_t, std::uint64_t)> onProgress,
                                 std::function<void(int, int)> onCount, std::function<void()> onComplete);

private:
    plat::Task IDownloadToMemory(ContentPtr content, std::shared_ptr<std::string> held,
                                 std::shared_ptr<Attempt> outcome);
};

}  // namespace m3::launcher
