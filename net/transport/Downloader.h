#pragma once

// Downloader: fetches one resource bundle into the bundle download folder, and ends with the
// error "time_out" when its transfer makes no progress for 5 s of frame time. The body goes to a
// temporary file beside the destination, is checked for length (and MD5 when known) and only
// then renamed into place, so the destination never holds a partial or damaged bundle. A
// temporary file left by an interrupted download is resumed only when the bundle's MD5 is
// known, so a mix of two versions cannot pass. Main thread only.

#include "platform/loop/Task.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace m3 {

namespace plat {
class Services;
class WebRequest;
}  // namespace plat

class Downloader : public std::enable_shared_from_this<Downloader> {
public:
    // The bundle as the bundle list names it: file name, bytes, and MD5 (lower-case hex) or "".
    struct Bundle {
        std::string bundleName;
        std::uint64_t size = 0;
        std::string md5;
    };
    using Event = std::function<void(Downloader&)>;

    static constexpr double kStallSeconds = 5.0;
    static constexpr double kProgressStep = 0.0001;  // of the bundle size: less is no progress
    static constexpr const char* kPartSuffix = ".part";

    static std::shared_ptr<Downloader> Create(plat::Services& platform, Bundle bundle);
    ~Downloader();  // Dispose
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Resets the size, the done flag and the error and prepares the destination; the task it
    // gives downloads baseUrl + "/" + the bundle name. The owner runs the task.
    plat::Task Download(const std::string& baseUrl);
    // Aborts the transfer; its task ends without telling OnComplete.
    void Dispose();

    // 5 s below 500 KiB, else a second per 100 KiB.
    static double TimeoutSeconds(std::uint64_t size);

    const Bundle& BundleInfo() const { return bundle_; }
    std::int64_t CurrentSize() const { return currentSize_; }
    bool IsDone() const { return isDone_; }
    const std::string& Error() const { return error_; }  // empty when none
    std::filesystem::path Destination() const;           // empty when the name is refused

    Event OnProgressChange;
    Event OnComplete;

private:
    Downloader(plat::Services& platform, Bundle bundle);

    static plat::Task IDownload(std::shared_ptr<Downloader> self, std::string url, std::string refused,
                                std::uint64_t run);
    void Tell(const Event& event);
    void End(std::string error);

    plat::Services& platform_;
    Bundle bundle_;
    std::int64_t currentSize_ = 0;
    bool isDone_ = false;
    std::shared_ptr<plat::WebRequest> request_;
    std::string error_;
    double stallTimer_ = 0.0;
    double lastProgress_ = 0.0;
    std::uint64_t run_ = 0;  // of the latest Download; older tasks stop quietly
};

}  // namespace m3
