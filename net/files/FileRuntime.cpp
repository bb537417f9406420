/*
 * Turns a URL into bytes or text by pumping a web request to its end on the calling thread.
 * LoadFileRuntime does the transfer, and the byte and string loaders copy its body; the Read
 * functions add optional decoding on top of the byte loader. Failure travels up as a null request,
 * then as an empty optional, and turns into an empty string only in ReadStringFromFileRuntime,
 * whose callers cannot tell it from an empty file.
 */
#include "net/files/FileRuntime.h"

#include "core/files/FileHelper.h"
#include "core/log/LogUtil.h"

#include "platform/base/Log.h"
#include "platform/net/WebClient.h"
#include "platform/time/ClockSource.h"

namespace m3 {

std::shared_ptr<plat::WebRequest> FileRuntime::LoadFileRuntime(const std::string& url) {
    plat::SystemClock clock;
    plat::Log quiet(false, false);  // the transfer's own notes; failures are logged below
    // The clock and log are declared before the client that is given them, so they are destroyed
    // after it.
    plat::WebClient client(clock, quiet);
    client.setPollMillis(10);
    auto request = std::make_shared<plat::WebRequest>(url, plat::WebMethod::Get);
    request->setTimeoutSeconds(kTimeoutSeconds);
    client.send(request);
    if (LogUtil::CanShowLog()) LogUtil::Log("LoadFileRuntime,url = " + url);
    // The client's own time-out ends the wait on the system clock.
    while (!request->isDone()) client.pump();
    if (request->result() == plat::WebResult::Success) return request;
    LogUtil::LogError("LoadFileRuntime 失败.request.error = " + request->error() + ",url = " + url);
    return nullptr;
}

std::optional<std::vector<std::uint8_t>> FileRuntime::LoadFileBytesRuntime(const std::string& url) {
    const std::shared_ptr<plat::WebRequest> request = LoadFileRuntime(url);
    if (!request) return std::nullopt;
    const std::string& text = request->text();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::optional<std::string> FileRuntime::LoadFileStringRuntime(const std::string& url) {
    const std::shared_ptr<plat::WebRequest> request = LoadFileRuntime(url);
    if (!request) return std::nullopt;
    return request->text();
}

std::optional<std::vector<std::uint8_t>> FileRuntime::ReadBytesFromFileRuntime(const std::string& url,
                                                                               bool decode) {
    std::optional<std::vector<std::uint8_t>> bytes = LoadFileBytesRuntime(url);
    // A failed load passes through here too, so Decode is reached only with bytes that arrived.
    if (!bytes || !decode) return bytes;
    return FileHelper::Decode(*bytes);
}

std::string FileRuntime::ReadStringFromFileRuntime(const std::string& url, bool decode) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadBytesFromFileRuntime(url, decode);
    if (!bytes) {
        // A failed transfer is thus logged twice, first with the request's error; a failed decode
        // also ends here.
        LogUtil::LogError("ReadStringFromFileRuntime失败,path = " + url);
        return {};
    }
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace m3
