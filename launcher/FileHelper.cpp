/*
 * Deletes folders and reads files through web requests without blocking the calling frame. The
 * reads form a chain: the string read wraps the byte read, which wraps the byte load, which wraps
 * LoadFileRuntime, the one coroutine that sends a request and waits for it. Results travel back
 * through the callbacks, where each layer converts the answer and passes a failure on as an empty
 * value. The request belongs to the coroutine's frame, so destroying the task ends the request as
 * well.
 */
#include "launcher/FileHelper.h"

#include "core/log/LogUtil.h"

#include "platform/base/Services.h"
#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"

#include <filesystem>
#include <system_error>

namespace m3::launcher {

namespace {

// A request still running when its task is dropped is aborted, so nothing outlives the caller.
struct AbortUnlessDone {
    std::shared_ptr<plat::WebRequest> request;
    // Runs when the coroutine's frame goes away, whether it finished or was dropped midway. After
    // a normal finish the request is done and nothing happens.
    ~AbortUnlessDone() {
        if (request && !request->isDone()) request->abort();
    }
};

}  // namespace

plat::Result<> FileHelper::DeleteDirctory(const std::string& path, bool recursive) {
    std::error_code error;
    // symlink_status does not follow links, so a link to a folder is left alone. That case, a
    // missing path and a plain file return success with nothing deleted.
    const auto status = std::filesystem::symlink_status(path, error);
    if (error || !std::filesystem::is_directory(status)) return {};
    if (recursive) {
        std::filesystem::remove_all(path, error);
    } else {
        // Removing a folder that still has content sets the error, which is returned below as a
        // failure.
        std::filesystem::remove(path, error);
    }
    if (error) return plat::makeError("DeleteDirctory " + path + ": " + error.message());
    LogUtil::LogFormat("DeleteDirctory,dirPath:{0},recursive:{1}", path, recursive);
    return {};
}

// The url and callback are taken by value so that they live in the coroutine's frame across the
// wait. The platform is a reference and must still exist when the request is sent.
plat::Task FileHelper::LoadFileRuntime(plat::Services& platform, std::string url, RequestCallback done) {
    AbortUnlessDone guard{std::make_shared<plat::WebRequest>(url, plat::WebMethod::Get)};
    guard.request->setTimeoutSeconds(kRuntimeTimeoutSeconds);
    platform.net().send(guard.request);
    if (LogUtil::CanShowLog()) LogUtil::Log("LoadFileRuntime,url = " + url);
    // The raw pointer stays valid during the wait because the guard holds the request until the
    // frame ends.
    const plat::WebRequest* request = guard.request.get();
    co_await plat::until([request] { return request->isDone(); });
    std::shared_ptr<plat::WebRequest> finished = guard.request;
    if (finished->result() != plat::WebResult::Success) {
        LogUtil::LogError("LoadFileRuntime 失败.request.error = " + finished->error() + ",url = " + url);
        // Cleared after the error text has been logged, so that done gets null for a failure.
        finished.reset();
    }
    if (done) done(std::move(finished));
}

// The other forms are one load with a different hand-over, so stopping the task aborts them too.
plat::Task FileHelper::LoadFileBytesRuntime(plat::Services& platform, std::string url, BytesCallback done) {
    return LoadFileRuntime(platform, std::move(url),
                           [done = std::move(done)](std::shared_ptr<plat::WebRequest> request) {
                               std::optional<Bytes> bytes;
                               // An empty answer gives an empty but present value, which the
                               // caller can tell from the none of a failed request.
                               if (request) bytes.emplace(request->text().begin(), request->text().end());
                               // Gives up this callback's share before the caller's code runs; the
                               // guard keeps its own until the task ends.
                               request.reset();
                               if (done) done(std::move(bytes));
                           });
}

plat::Task FileHelper::LoadFileStringRuntime(plat::Services& platform, std::string url, TextCallback done) {
    return LoadFileRuntime(platform, std::move(url),
                           [done = std::move(done)](std::shared_ptr<plat::WebRequest> request) {
                               std::optional<std::string> text;
                               if (request) text = request->text();
                               request.reset();
                               if (done) done(std::move(text));
                           });
}

plat::Task FileHelper::ReadBytesFromFileRuntime(plat::Services& platform, std::string path, bool decode,
                                                BytesCallback done) {
    return LoadFileBytesRuntime(platform, std::move(path),
                                [decode, done = std::move(done)](std::optional<Bytes> bytes) {
                                    // Decode replaces the raw bytes, so a failed decode looks the
                                    // same to done as a failed load.
                                    if (bytes && decode) bytes = Decode(*bytes);
                                    if (done) done(std::move(bytes));
                                });
}

plat::Task FileHelper::ReadStringFromFileRuntime(plat::Services& platform, std::string path, bool decode,
                                                 std::function<void(std::string)> done) {
    // The path is needed twice, as the address and in the error line. The copy is made beforehand
    // because the order in which call arguments are evaluated is not fixed, and path is moved into
    // the callback in that same call.
    std::string url = path;
    return ReadBytesFromFileRuntime(
        platform, std::move(url), decode,
        [path = std::move(path), done = std::move(done)](std::optional<Bytes> bytes) {
            // Stays empty on failure, so done cannot tell an empty file from an unreadable one;
            // the log line is the difference.
            std::string text;
            if (bytes) {
                text.assign(bytes->begin(), bytes->end());
            } else {
                LogUtil::LogError("ReadStringFromFileRuntime失败,path = " + path);
            }
            if (done) done(std::move(text));
        });
}

}  // namespace m3::launcher
