#pragma once

// APKDownloadManager: the app's self-update on Android. When the server announces a newer app
// version it learns the package's size, looks at what is on disk, downloads the package
// resumably when the player asks and hands it to the app's installer class. Every state change
// posts "DOWNLOADAPK_STATE_CHANGE".
//
// A package counts as Complete only once its MD5 (compared in any case, on a Loom worker) matches
// the announced one; a mismatch deletes the file and the state goes to CanDownload. The address
// must be https. InstallApk checks the file's MD5 once more and hands it over only on Android;
// the installer class checks the package's signer against the running app's before it installs.
// Main thread, except the MD5 checks.

#include "net/api/Activity_NewVersion.h"

#include "core/app/HttpClient.h"
#include "core/app/SingletonBehaviour.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace m3::launcher {

enum class EApkDownloadState : std::int32_t {
    None = 0,
    GetApkSize = 1,
    CanDownload = 2,
    Start = 3,  // not used
    Downloading = 4,
    Stop = 5,
    Complete = 6,
    NOT_ENOUGH_SPACE = 7,
};

class APKDownloadManager : public SingletonBehaviour<APKDownloadManager> {
public:
    static constexpr std::string_view kStateChange = "DOWNLOADAPK_STATE_CHANGE";
    // A package whose MD5 is not the announced one (after a download, at the announcement or at
    // the install): the new-version page tips it; the file is deleted.
    static constexpr std::string_view kMd5Error = "DOWNLOADAPK_MD5_ERROR";
    static constexpr std::string_view kInstallerClass =
        "com.kifa.didor3.free.games.android.InstallAPKHandler";
    static constexpr std::string_view kInstallMethod = "installAPK";
    static constexpr std::int32_t kDownloadTimeoutSeconds = 180;

    // What the manager reads of the build and the server; empty members use the game's own.
    struct Facts {
        std::function<bool()> IsAndroid;
        std::function<std::shared_ptr<const Activity_NewVersion>()> NewVersion;
    };
    void SetFacts(Facts facts) { facts_ = std::move(facts); }

    // downloaded bytes, total bytes, fraction; set by the new-version page (null: none).
    std::function<void(std::uint64_t, std::uint64_t, float)> HandleApkDownloadProgress;

    void SetApkDwonloadInfo();  // the activity engine, each time the list holds the new version
    void DownloadApk();         // start or resume
    void PauseApkDownload(bool pause);
    void InstallApk();
    void GetApkDownloadProgress(std::uint64_t& downloaded, std::uint64_t& total) const;
    std::uint64_t GetAlreadyDownloadSize() const;
    std::uint64_t GetApkSize() const { return _apkSize; }
    EApkDownloadState CurrentApkDownloadState() const { return CurrentApkDownloadState_; }
    void SetCurrentApkDownloadState(EApkDownloadState state);
    bool IsDownloading() const { return _apkDownloadRequestContent != nullptr; }

    static std::string ApkPath();      // the package file
    static std::string ApkPartPath();  // where a download in progress is written

protected:
    void awake() override;

private:
    bool IsAndroid() const;
    std::shared_ptr<const Activity_NewVersion> NewVersion() const;
    void OnApkSize(std::uint64_t size);
    void OnApkDownloadComplete();
    // MD5 of the package file on a worker, then done(match) on the main thread.
    void CheckApkMd5(std::string expected, std::function<void(bool)> done);

    Facts facts_;
    EApkDownloadState CurrentApkDownloadState_ = EApkDownloadState::None;
    bool _jc = false;  // the installer class is there
    HttpClient::ContentPtr _apkDownloadRequestContent;
    std::uint64_t _apkSize = 0;
    bool checking_ = false;  // an MD5 check runs
};

}  // namespace m3::launcher
