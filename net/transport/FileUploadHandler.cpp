/*
 * Uploads one local file with a blocking HTTP PUT. The path is checked and its size read before
 * any network work, so a bad path fails without a request; the size then sets the time limit. The
 * caller's web client is pumped in place until the request is done, and its poll interval is
 * borrowed for that time. Each failure is logged and returned as an error with the same text.
 */
#include "net/transport/FileUploadHandler.h"

#include "core/log/LogUtil.h"

#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace m3 {

namespace {

namespace fs = std::filesystem;

constexpr unsigned long long kMiB = 1048576;

// Every byte but the unreserved ones is percent-encoded, so the name stays one path segment.
std::string escapeSegment(const std::string& name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// The address without a "user:password@" part, for the log.
std::string withoutUserInfo(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const std::size_t hostStart = scheme + 3;
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    const std::size_t at = url.rfind('@', hostEnd == std::string::npos ? url.size() : hostEnd);
    if (at == std::string::npos || at < hostStart) return url;
    return url.substr(0, hostStart) + url.substr(at + 1);
}

}  // namespace

// The division drops the part MiB: 25.5 MiB counts as 25 and gives 250 s, or the default if that
// is larger. A file under 1 MiB computes to 0 and gets the default.
double FileUploadHandler::TimeoutSeconds(unsigned long long size) {
    return std::max(static_cast<double>(size / kMiB) * 10.0, plat::WebRequest::kDefaultTimeoutSeconds);
}

plat::Result<FileUploadHandler::Answer> FileUploadHandler::UploadFile(
    plat::WebClient& client, const std::string& fileUri, const std::string& fileName,
    const std::string& localPath, const std::string& userName, const std::string& password) {
    const std::string target = fileUri + "/" + escapeSegment(fileName);
    LogUtil::Log("UploadFile,target:" + withoutUserInfo(target) + ",localPath:" + localPath);
    // With an error_code the filesystem calls report failure here instead of throwing; a missing
    // path and a directory both end in the first error.
    std::error_code error;
    if (!fs::is_regular_file(localPath, error)) {
        const std::string why = "UploadFile failed, not a regular file: " + localPath;
        LogUtil::LogError(why);
        return plat::makeError(why);
    }
    const auto size = fs::file_size(localPath, error);
    if (error) {
        const std::string why = "UploadFile failed, cannot read " + localPath + ": " + error.message();
        LogUtil::LogError(why);
        return plat::makeError(why);
    }
    auto request = std::make_shared<plat::WebRequest>(target, plat::WebMethod::Put);
    request->setHeader("Content-Type", "application/octet-stream");
    request->setUploadFile(localPath);
    request->setTimeoutSeconds(TimeoutSeconds(static_cast<unsigned long long>(size)));
    if (!userName.empty() && !password.empty()) request->setCredentials(userName, password);
    // The client belongs to the caller, so its interval is only ever raised for the wait and put
    // back afterwards.
    const int poll = client.pollMillis();
    client.setPollMillis(std::max(poll, 10));  // wait on the sockets, not in a busy loop
    client.send(request);
    while (!request->isDone()) client.pump();
    client.setPollMillis(poll);
    LogUtil::LogFormat("response.StatusCode = {0},result = {1}", request->responseCode(), request->text());
    if (request->result() != plat::WebResult::Success) {
        const std::string why = "UploadFile failed, " + withoutUserInfo(target) + ": " + request->error();
        LogUtil::LogError(why);
        return plat::makeError(why);
    }
    LogUtil::Log("Upload file complete!!!");
    return Answer{request->responseCode(), request->text()};
}

}  // namespace m3
