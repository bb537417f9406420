#pragma once

// GetRequestContent: one GET download, shared by its caller and the running tasks, which update
// it. A download into a file is written to SavePath + kPartSuffix, checked (length, MD5 when
// known) and only then renamed to SavePath, so SavePath never holds a partial or damaged file.

#include "core/app/HttpRequestMsg.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3 {

namespace plat {
class WebRequest;
}

enum class EGetResponseContentType : std::int32_t { String = 0, Stream = 1 };

struct GetResponseContent {
    EHttpRequestResult Result = EHttpRequestResult::None;
    std::string Content;
    std::vector<std::uint8_t> Data;
    std::string Exception;  // the transfer's error text
    std::int64_t ResponseCode = 0;
};

class GetRequestContent {
public:
    static constexpr const char* kPartSuffix = ".part";

    std::string Url;
    EGetResponseContentType ContentType = EGetResponseContentType::String;
    std::function<void(const GetResponseContent&)> Success;
    std::function<void(const GetResponseContent&)> Failed;
    ERequestRetryMode RetryMode = ERequestRetryMode::NotRetry;
    std::function<void(float)> DownloadProgress;
    float Progress = 0.0F;
    float Delay = 0.0F;
    std::uint64_t Size = 0;
    bool IsAutoRequestFileSize = false;
    bool IsBreakpointContinuation = false;
    std::uint64_t FirstBytePos = 0;
    std::uint64_t LastBytePos = 0;
    std::function<void(std::uint64_t)> HandleGetFileSize;
    std::shared_ptr<plat::WebRequest> Request;
    bool IsAbort = false;
    std::string SavePath;
    std::int32_t Timeout = 0;
    std::uint64_t AlreadyDownloadSize = 0;
    std::int32_t HadRetryTimes = 0;
    std::string Md5;  // lower-case hex of the whole file when known; empty: not checked

    void Abort();
    void ResetData() { Progress = 0.0F; }
};

}  // namespace m3
