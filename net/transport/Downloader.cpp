/*
 * Fetches one bundle over HTTP into a part file, verifies it and renames it to its destination.
 * Download prepares the disk and returns a coroutine, IDownload, which sends the request, watches
 * it once per frame and closes with End. Each run carries a number taken from run_; Dispose and a
 * new Download change run_, and the older task then leaves at its next check. Listeners are called
 * from inside the task and may themselves start or stop a download, so run_ is checked again after
 * each progress report.
 */
#include "net/transport/Downloader.h"

#include "core/files/FileHelper.h"
#include "core/files/PathTool.h"
#include "core/files/PathUtil.h"
#include "core/log/LogUtil.h"

#include "platform/Platform.h"
#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace m3 {

namespace {

namespace fs = std::filesystem;

// Bytes of the name that could change what the address means are percent-encoded.
std::string escapeName(const std::string& name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : name) {
        // The cast keeps bytes of 0x80 and above from turning negative, which would break the
        // table index below. '#' is 0x23, so it becomes %23; '/' stays plain so that names with
        // folders keep their path.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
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

// Whether something other than a regular file stands at path (a link counts as other).
bool holdsNonRegular(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    return !error && fs::exists(status) && !fs::is_regular_file(status);
}

// Gives 0 for a path that is missing, unreadable, a link or a folder, so IDownload can take 0 as
// nothing to resume.
std::uint64_t regularFileSize(const fs::path& path) {
    std::error_code error;
    if (holdsNonRegular(path) || !fs::is_regular_file(path, error)) return 0;
    const auto size = fs::file_size(path, error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    if (!holdsNonRegular(path)) fs::remove(path, ignored);
}

std::string tooLong(std::uint64_t size) {
    return "longer than the " + std::to_string(size) + " bytes due";
}

fs::path partOf(const fs::path& destination) {
    return fs::path(destination.string() + Downloader::kPartSuffix);
}

}  // namespace

std::shared_ptr<Downloader> Downloader::Create(plat::Services& platform, Bundle bundle) {
    return std::shared_ptr<Downloader>(new Downloader(platform, std::move(bundle)));
}

Downloader::Downloader(plat::Services& platform, Bundle bundle)
    : platform_(platform), bundle_(std::move(bundle)) {}

Downloader::~Downloader() {
    Dispose();
}

double Downloader::TimeoutSeconds(std::uint64_t size) {
    const std::uint64_t kib = size >> 10;
    return kib < 500 ? 5.0 : static_cast<double>(kib / 100);
}

fs::path Downloader::Destination() const {
    const plat::Result<std::string> path =
        PathUtil::ResolveInside(PathTool::DownloadAssetBundlePath_Download(), bundle_.bundleName);
    return path ? fs::path(path.value()) : fs::path();
}

plat::Task Downloader::Download(const std::string& baseUrl) {
    Dispose();  // an earlier run stops here
    const std::uint64_t run = ++run_;
    currentSize_ = 0;
    isDone_ = false;
    error_.clear();
    std::string refused;
    const fs::path destination = Destination();
    std::error_code error;
    if (destination.empty()) {
        // A refusal is carried into the task instead of being reported here, so the caller learns
        // of it through OnComplete like other failures.
        refused = "refused bundle name " + bundle_.bundleName;
    } else if (holdsNonRegular(destination) || holdsNonRegular(partOf(destination))) {
        refused = "not a regular file: " + destination.string();
    } else {
        fs::create_directories(destination.parent_path(), error);
        fs::remove(destination, error);
        const fs::path part = partOf(destination);
        // Without an MD5 a resumed file could mix two versions of the bundle undetected.
        const std::uint64_t kept = regularFileSize(part);
        // A part that already has the full size leaves nothing to ask for: with 1000 of 1000 bytes
        // kept, a range from byte 1000 would lie past the end. It is deleted and fetched afresh.
        // Size 0 means unknown and skips this test.
        if (bundle_.md5.empty() || (bundle_.size != 0 && kept >= bundle_.size)) removeQuietly(part);
    }
    return IDownload(shared_from_this(), baseUrl + "/" + escapeName(bundle_.bundleName), std::move(refused),
                     run);
}

// Static, with its arguments by value: they live in the coroutine frame, and self keeps the object
// alive across the waits even if the owner lets go.
plat::Task Downloader::IDownload(std::shared_ptr<Downloader> self, std::string url, std::string refused,
                                 std::uint64_t run) {
    Downloader& d = *self;
    if (!refused.empty()) {
        d.End(refused);
        co_return;
    }
    const fs::path destination = d.Destination();
    const fs::path part = partOf(destination);
    const std::uint64_t kept = regularFileSize(part);
    auto request = std::make_shared<plat::WebRequest>(url, plat::WebMethod::Get);
    request->setTimeoutSeconds(TimeoutSeconds(d.bundle_.size));
    request->setDownloadFile(part);
    if (kept > 0) request->setRange(static_cast<std::int64_t>(kept));
    d.request_ = request;
    d.platform_.net().send(request);
    d.stallTimer_ = 0.0;
    d.lastProgress_ = 0.0;
    const double size = static_cast<double>(d.bundle_.size);
    std::int64_t noted = 0;  // bytes received at the last progress
    for (;;) {
        co_await plat::nextFrame();
        if (d.run_ != run) co_return;
        if (request->isDone()) break;
        // Progress is counted in bytes received, so an answer without a length still counts.
        // A 200 to a ranged request starts the file afresh: what was kept no longer counts.
        const std::uint64_t base = request->responseCode() == 206 ? kept : 0;
        const std::int64_t received = request->downloadedBytes();
        const double moved = static_cast<double>(received - noted);
        // Bytes are summed since the last noted point, so a slow trickle can still add up to a
        // step. For 1000000 bytes the step is 100. The floor of 1 byte matters when the size is 0:
        // a step of 0 would let an idle transfer reset the timer in every frame.
        if (moved < std::max(1.0, size * kProgressStep)) {
            d.stallTimer_ += d.platform_.time().deltaTime();
        } else {
            d.stallTimer_ = 0.0;
            noted = received;
            d.lastProgress_ =
                size > 0.0 ? (static_cast<double>(base) + static_cast<double>(received)) / size : 0.0;
        }
        if (d.bundle_.size != 0 && base + static_cast<std::uint64_t>(received) > d.bundle_.size) {
            // More than the bundle holds: stop before a hostile answer fills the disk.
            request->abort();
            d.request_.reset();
            removeQuietly(part);
            d.End(url + ":" + tooLong(d.bundle_.size));
            co_return;
        }
        d.currentSize_ = std::min<std::int64_t>(static_cast<std::int64_t>(base) + received,
                                                static_cast<std::int64_t>(d.bundle_.size));
        d.Tell(d.OnProgressChange);
        if (d.run_ != run) co_return;
        if (d.stallTimer_ >= kStallSeconds) {
            request->abort();
            d.request_.reset();
            d.End("time_out");  // what came so far stays for a resume
            co_return;
        }
    }
    d.request_.reset();
    const long status = request->responseCode();
    if (request->result() != plat::WebResult::Success || (status != 200 && status != 206)) {
        // An interrupted transfer may resume; a refused or wrong answer starts again from nothing.
        if (request->result() != plat::WebResult::ConnectionError) removeQuietly(part);
        d.End(url + ":" + request->error());
        co_return;
    }
    std::string failure;
    const std::uint64_t length = regularFileSize(part);
    if (d.bundle_.size != 0 && length > d.bundle_.size) {
        failure = tooLong(d.bundle_.size);
    } else if (d.bundle_.size != 0 && length != d.bundle_.size) {
        failure =
            "length " + std::to_string(length) + " where " + std::to_string(d.bundle_.size) + " was due";
    } else if (!d.bundle_.md5.empty()) {
        // The comparison is exact, letter case included, and a file that cannot be hashed counts
        // as a mismatch.
        const plat::Result<std::string> md5 = FileHelper::GetMD5HashFromFilePath(part.string());
        if (!md5 || md5.value() != d.bundle_.md5) failure = "MD5 mismatch";
    }
    if (failure.empty()) {
        // The rename comes only after the checks; if it fails, the part is deleted by the same
        // path as after a failed check.
        std::error_code error;
        fs::rename(part, destination, error);
        if (error) failure = "rename failed: " + error.message();
    }
    if (!failure.empty()) {
        removeQuietly(part);
        d.End(url + ":" + failure);
        co_return;
    }
    d.currentSize_ = static_cast<std::int64_t>(length);
    d.lastProgress_ = 1.0;
    d.Tell(d.OnProgressChange);
    if (d.run_ != run) co_return;
    d.End({});
}

// An exception from a listener is logged and goes no further, so it cannot end the download task
// or skip the steps after the call.
void Downloader::Tell(const Event& event) {
    if (!event) return;
    try {
        event(*this);
    } catch (const std::exception& e) {
        LogUtil::LogError(std::string("Downloader listener failed: ") + e.what());
    } catch (...) {
        LogUtil::LogError("Downloader listener failed");
    }
}

// An empty error means success. The state is set before the event, so a listener already sees
// IsDone and Error. Each call in IDownload is the last step of the task, so the listener may start
// a new Download from here.
void Downloader::End(std::string error) {
    isDone_ = true;
    error_ = std::move(error);
    if (!error_.empty()) LogUtil::LogError("下载错误=》" + error_);
    Tell(OnComplete);
}

// run_ moves first, so a task that wakes up later sees that it is out of date. With no transfer
// under way this only moves run_; isDone_ and error_ keep their values.
void Downloader::Dispose() {
    ++run_;
    if (request_ && !request_->isDone()) request_->abort();
    request_.reset();
}

}  // namespace m3
