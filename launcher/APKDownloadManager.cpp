/*
 * Drives the package update as a chain of states. SetApkDwonloadInfo asks for the package size,
 * OnApkSize compares it with the files on disk and picks the next state, DownloadApk fetches the
 * package, and CheckApkMd5 decides between Complete and CanDownload. The size query fills
 * _apkSize, and DownloadApk refuses to run while that is zero. Two members keep the steps apart:
 * _apkDownloadRequestContent is set while a request is current, checking_ while a file is hashed,
 * and DownloadApk returns when either is set. The announcement is read again at each step and may
 * be null each time.
 */
#include "launcher/APKDownloadManager.h"

#include "launcher/DLCUtils.h"

#include "net/api/HttpWrapper.h"

#include "core/app/Loom.h"
#include "core/app/MessageDispatcher.h"
#include "core/app/MyAndroidHelper.h"
#include "core/config/BuildTarget.h"
#include "core/files/FileHelper.h"
#include "core/files/PathTool.h"
#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"
#include "core/util/Util.h"

#include "platform/Platform.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

namespace m3::launcher {

namespace {

std::string lowerApkText(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char matters: tolower has undefined behaviour for a negative char other
    // than EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The length of a regular file; none when there is none.
std::optional<std::uint64_t> fileLength(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    // The error_code overloads report failures without throwing. The second check covers a file
    // that vanishes between the two calls, which then counts as absent.
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    return static_cast<std::uint64_t>(size);
}

// A missing file is no error here, and a failed removal is ignored, so callers go on to their next
// state either way.
void removeFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

bool isSecure(std::string_view url) {
    return url.starts_with("https://");
}

}  // namespace

std::string APKDownloadManager::ApkPath() {
    return PathTool::ApkDownloadSavePath();
}

// Takes the suffix from the request type, so OnApkSize and GetAlreadyDownloadSize look for the
// partial file under the name a running download uses.
std::string APKDownloadManager::ApkPartPath() {
    return ApkPath() + GetRequestContent::kPartSuffix;
}

bool APKDownloadManager::IsAndroid() const {
    return facts_.IsAndroid ? facts_.IsAndroid() : BuildTarget::IsAndroid;
}

// Each call reads the current announcement, so two calls can give different records or null. Hold
// the returned pointer for the length of a step instead of calling again for each field.
std::shared_ptr<const Activity_NewVersion> APKDownloadManager::NewVersion() const {
    if (facts_.NewVersion) return facts_.NewVersion();
    HttpWrapper* http = HttpWrapper::instance();
    return http != nullptr ? http->GetNewVersionActivity() : nullptr;
}

void APKDownloadManager::awake() {
    SingletonBehaviour<APKDownloadManager>::awake();
    // InstallApk relies on this lookup: _jc stays false off Android or when the class is absent,
    // and the install is then refused.
    if (IsAndroid()) _jc = platform().bridge().hasClass(kInstallerClass);
}

void APKDownloadManager::SetCurrentApkDownloadState(EApkDownloadState state) {
    // Setting the state it already has posts no message, so listeners hear about real changes
    // only.
    if (state == CurrentApkDownloadState_) return;
    LogUtil::LogFormat("APKDownloadManager,SetCurrentUpdateState,state:{0}", static_cast<int>(state));
    // Stored before the message goes out, so a listener that reads CurrentApkDownloadState sees
    // the new value.
    CurrentApkDownloadState_ = state;
    MessageDispatcher::SendMessage(kStateChange);
}

// May be called repeatedly, but does its work only in state None. The refusals below (no record,
// empty or non-https address, no newer version) leave the state at None, so a later call tries
// again.
void APKDownloadManager::SetApkDwonloadInfo() {
    if (!IsAndroid()) return;
    if (CurrentApkDownloadState_ != EApkDownloadState::None) {
        LogUtil::LogFormat("APKDownloadManager,SetApkDwonloadInfo return,CurrentApkDownloadState:{0}",
                           static_cast<int>(CurrentApkDownloadState_));
        return;
    }
    const std::shared_ptr<const Activity_NewVersion> record = NewVersion();
    if (!record) {
        LogUtil::Log("APKDownloadManager,SetApkDwonloadInfo failed,newVersion is null!");
        return;
    }
    const std::string url = record->GetUpdateVersionUrl();
    if (url.empty()) {
        LogUtil::LogError("APKDownloadManager,SetApkDwonloadInfo failed,url is empty!");
        return;
    }
    if (!isSecure(url)) {
        LogUtil::LogError("APKDownloadManager,SetApkDwonloadInfo failed,url is not https!");
        return;
    }
    const std::string app = CommonHelper::GetAppVersion();
    const int cmp = DLCUtils::CompareVersionStr(record->GetOnlineVersion(), app);
    LogUtil::LogFormat("APKDownloadManager,SetApkDwonloadInfo,code:{0}.currentVersion:{1},newVersion:{2}",
                       cmp, app, record->GetOnlineVersion());
    // Only a positive result, an announced version above the installed one, goes on. Equal
    // versions give 0 and stop here.
    if (cmp <= 0) return;
    HttpWrapper* http = HttpWrapper::instance();
    if (http == nullptr) return;
    // Leaving None before the request starts is what keeps a second call from starting another
    // size query.
    SetCurrentApkDownloadState(EApkDownloadState::GetApkSize);
    // The callback holds a Ref instead of a bare this, and does nothing if the manager is gone
    // when the answer arrives.
    startTask(http->IGetFileSize(
                  url,
                  [self = plat::Ref<APKDownloadManager>(*this)](std::uint64_t size) {
                      if (APKDownloadManager* manager = self.get()) manager->OnApkSize(size);
                  },
                  ERequestRetryMode::IntervalMultiply2),
              "GetApkSize");
}

// Sorts the disk contents into a state. With an announced size of 100: a package file of 100 goes
// to the MD5 check, one of 40 becomes the partial file (Stop), one of 120 is deleted
// (CanDownload). Without a package file, a partial file of 40 gives Stop and anything else starts
// afresh.
void APKDownloadManager::OnApkSize(std::uint64_t size) {
    LogUtil::LogFormat("APKDownloadManager,SetApkDwonloadInfo,Get apk size:{0}", size);
    // Kept even when the space test below fails, so DownloadApk can be called later and repeat
    // that test with the same size.
    _apkSize = size;
    const std::uint64_t left = Util::GetDiskLeftSize();
    LogUtil::LogFormat("APKDownloadManager,SetApkDwonloadInfo,Start,totalSize:{0}byte,diskLeftSize:{1}byte",
                       size, left);
    // Equality is refused too: a package of 100 bytes needs at least 101 free.
    if (size >= left) {
        LogUtil::LogError("APKDownloadManager,SetApkDwonloadInfo,Insufficient space!");
        SetCurrentApkDownloadState(EApkDownloadState::NOT_ENOUGH_SPACE);
        return;
    }
    const std::string path = ApkPath();
    const std::string part = ApkPartPath();
    if (const std::optional<std::uint64_t> length = fileLength(path)) {
        if (*length == size) {
            LogUtil::Log("APKDownloadManager,SetApkDwonloadInfo,Apk already download complete!");
            // If the announcement has gone meanwhile, the expected MD5 is empty. CheckApkMd5
            // treats that as a mismatch, so the file is deleted.
            const std::shared_ptr<const Activity_NewVersion> record = NewVersion();
            // Complete only once the file is the announced package.
            CheckApkMd5(record ? record->GetUpdateVersionMd5() : std::string(), [this](bool match) {
                if (match) {
                    SetCurrentApkDownloadState(EApkDownloadState::Complete);
                    return;
                }
                LogUtil::LogError(
                    "APKDownloadManager,SetApkDwonloadInfo,Apk md5 is invalid,delete and download agian");
                removeFile(ApkPath());
                SetCurrentApkDownloadState(EApkDownloadState::CanDownload);
                MessageDispatcher::SendMessage(kMd5Error);
            });
            return;
        }
        if (*length < size) {
            LogUtil::LogFormat(
                "APKDownloadManager,SetApkDwonloadInfo,Apk download part!alreadyDownloadSize:{0},apkPath:{1}",
                *length, path);
            // Downloads resume from the partial file beside the package.
            if (fileLength(part)) {
                // A partial file already exists and wins; the short package file is dropped and
                // does not overwrite it.
                removeFile(path);
            } else {
                std::error_code error;
                std::filesystem::rename(path, part, error);
                // A file that cannot be renamed is deleted, so no short file stays under the
                // package name, where a later look would find it.
                if (error) removeFile(path);
            }
            SetCurrentApkDownloadState(EApkDownloadState::Stop);
            return;
        }
        LogUtil::LogFormat(
            "APKDownloadManager,SetApkDwonloadInfo,Apk wrong size,delete and download "
            "agian.alreadyDownloadSize:{0},size:{1}",
            *length, size);
        removeFile(path);
        // An oversized package means the files on disk do not belong to this announcement, so the
        // partial file goes as well.
        removeFile(part);
        SetCurrentApkDownloadState(EApkDownloadState::CanDownload);
        return;
    }
    // The partial file must be strictly shorter than the package to be resumed. One of 100 or more
    // bytes for a package of 100 falls through and is deleted below.
    if (const std::optional<std::uint64_t> partial = fileLength(part); partial && *partial < size) {
        LogUtil::LogFormat(
            "APKDownloadManager,SetApkDwonloadInfo,Apk download part!alreadyDownloadSize:{0},apkPath:{1}",
            *partial, part);
        SetCurrentApkDownloadState(EApkDownloadState::Stop);
        return;
    }
    removeFile(part);
    LogUtil::Log("APKDownloadManager,SetApkDwonloadInfo,Apk new download!");
    SetCurrentApkDownloadState(EApkDownloadState::CanDownload);
}

// Starts or resumes; both take the same path, since the request is marked for continuation. It
// does not look at the current state, only at the running request, the MD5 check and the
// conditions below.
void APKDownloadManager::DownloadApk() {
    if (_apkDownloadRequestContent || checking_) return;  // one download at a time
    const std::shared_ptr<const Activity_NewVersion> record = NewVersion();
    if (!record) {
        LogUtil::LogError("APKDownloadManager,DownloadApk failed,newVersion is null!");
        return;
    }
    const std::string app = CommonHelper::GetAppVersion();
    if (DLCUtils::CompareVersionStr(record->GetOnlineVersion(), app) <= 0) {
        LogUtil::LogError("APKDownloadManager,DownloadApk failed,onlineVersion:" +
                          record->GetOnlineVersion() + " is lowerApkText than current AppVersion:" + app);
        return;
    }
    // Zero means no size has arrived yet. The size is needed for the space test and as the total
    // in progress reports.
    if (_apkSize == 0) {
        LogUtil::LogError(
            "APKDownloadManager,DownloadApk failed,_apkSize is zero,must SetApkDwonloadInfo first!");
        return;
    }
    const std::string url = record->GetUpdateVersionUrl();
    if (!isSecure(url)) {
        LogUtil::LogError("APKDownloadManager,DownloadApk failed,url is not https!");
        return;
    }
    HttpWrapper* http = HttpWrapper::instance();
    if (http == nullptr) return;
    const std::uint64_t left = Util::GetDiskLeftSize();
    LogUtil::LogFormat("APKDownloadManager,DownloadApk,Start,totalSize:{0}byte,leftSize:{1}byte", _apkSize,
                       left);
    if (_apkSize >= left) {
        LogUtil::LogError("APKDownloadManager,SetApkDwonloadInfo,Insufficient space!");
        SetCurrentApkDownloadState(EApkDownloadState::NOT_ENOUGH_SPACE);
        return;
    }
    const std::string path = ApkPath();
    if (plat::Result<> folder =
            FileHelper::CreateDirectory(std::filesystem::path(path).parent_path().string());
        !folder) {
        LogUtil::LogError("APKDownloadManager,DownloadApk failed:" + folder.error());
        // The state has not been touched yet, so a failure to create the folder leaves it as it
        // was and the call can be repeated.
        return;
    }
    LogUtil::Log("APKDownloadManager,DownloadApk start,url:" + url + ",localPath:" + path);
    auto content = std::make_shared<GetRequestContent>();
    content->ContentType = EGetResponseContentType::Stream;
    content->Url = url;
    content->IsBreakpointContinuation = true;
    content->SavePath = path;
    content->RetryMode = ERequestRetryMode::IntervalMultiply2;
    content->Timeout = kDownloadTimeoutSeconds;
    content->Size = _apkSize;
    // The request owns the two callbacks set below. A shared pointer captured in them would form a
    // cycle and keep the request alive for good, hence the weak one.
    std::weak_ptr<GetRequestContent> weak = content;
    content->DownloadProgress = [self = plat::Ref<APKDownloadManager>(*this), weak](float fraction) {
        APKDownloadManager* manager = self.get();
        HttpClient::ContentPtr request = weak.lock();
        if (manager == nullptr || !request || !manager->HandleApkDownloadProgress) return;
        try {
            manager->HandleApkDownloadProgress(request->AlreadyDownloadSize, request->Size, fraction);
        } catch (const std::exception& e) {
            LogUtil::LogFormat("APKDownloadManager,DownloadApk DownloadProgress exception,ex:{0}", e.what());
            // A handler that throws is dropped, so later progress reports skip it until a new one
            // is set. The exception does not reach the HTTP code and the download goes on.
            manager->HandleApkDownloadProgress = nullptr;
        }
    };
    content->Success = [self = plat::Ref<APKDownloadManager>(*this), weak](const GetResponseContent&) {
        APKDownloadManager* manager = self.get();
        // Only the current request may finish the download. After a pause the member is empty or
        // holds a newer request, so a late success of the old one is ignored.
        if (manager != nullptr && weak.lock() == manager->_apkDownloadRequestContent)
            manager->OnApkDownloadComplete();
    };
    // Set before the state message and the task: listeners then see IsDownloading as true, a
    // nested DownloadApk call returns at once, and the Success callback finds its request here.
    _apkDownloadRequestContent = content;
    SetCurrentApkDownloadState(EApkDownloadState::Downloading);
    startTask(http->IDoGetRequest(content, false), "DownloadApk");
}

void APKDownloadManager::OnApkDownloadComplete() {
    LogUtil::Log("APKDownloadManager,DownloadApk success,url:" + _apkDownloadRequestContent->Url +
                 ",localPath:" + ApkPath());
    // The address has been logged from the request above, so it can be released now. Until the
    // check ends, checking_ takes over the task of blocking another download, and the state stays
    // Downloading.
    _apkDownloadRequestContent.reset();
    const std::shared_ptr<const Activity_NewVersion> record = NewVersion();
    if (!record) {
        // Nothing to check the file against: it is not kept.
        LogUtil::LogError("APKDownloadManager,OnApkDownloadComplete failed,newVersion is null!");
        removeFile(ApkPath());
        SetCurrentApkDownloadState(EApkDownloadState::CanDownload);
        return;
    }
    // Copied out of the record, because the callback still logs it after the check and the record
    // is not kept.
    const std::string expected = record->GetUpdateVersionMd5();
    CheckApkMd5(expected, [this, expected](bool match) {
        if (match) {
            LogUtil::Log("APKDownloadManager,OnApkDownloadComplete success,md5 is valid!md5:" + expected);
            SetCurrentApkDownloadState(EApkDownloadState::Complete);
            return;
        }
        LogUtil::LogError("APKDownloadManager,OnApkDownloadComplete failed,md5 is invalid!md5:" + expected);
        removeFile(ApkPath());
        SetCurrentApkDownloadState(EApkDownloadState::CanDownload);
        MessageDispatcher::SendMessage(kMd5Error);
    });
}

// Hashes the file at ApkPath and reports through done. An empty expected MD5 or an unreadable file
// counts as a mismatch, so a missing checksum can't lead to Complete.
void APKDownloadManager::CheckApkMd5(std::string expected, std::function<void(bool)> done) {
    checking_ = true;
    // Shared by the two steps: the work step writes the hash, the follow-up reads it after that.
    // The work step touches no member of the manager, since it may run on another thread.
    auto actual = std::make_shared<std::string>();
    auto work = [actual, path = ApkPath()] {
        plat::Result<std::string> md5 = FileHelper::GetMD5HashFromFilePath(path);
        if (md5) *actual = md5.value();
    };
    auto then = [this, actual, expected = std::move(expected), done = std::move(done)] {
        // Cleared before done runs, because done posts state messages and a listener may call
        // DownloadApk, which would return while the flag is set.
        checking_ = false;
        LogUtil::Log("APKDownloadManager,CheckApkMd5,md5:" + expected + ",downLoadMd5:" + *actual);
        done(!expected.empty() && !actual->empty() && lowerApkText(expected) == lowerApkText(*actual));
    };
    Loom* loom = Loom::Instance();
    // Without a Loom both steps run right here, so done has already been called when CheckApkMd5
    // returns. Callers must not rely on it coming later.
    if (loom == nullptr) {
        work();
        then();
        return;
    }
    loom->RunWorkThreadThenMainThread(*this, std::move(work), std::move(then));
}

// Passing false is the same as calling DownloadApk, with all its checks. Passing true without a
// running request changes nothing, not even the state.
void APKDownloadManager::PauseApkDownload(bool pause) {
    if (!pause) {
        DownloadApk();
        return;
    }
    if (!_apkDownloadRequestContent) return;
    // The member is emptied before Abort, so a callback fired during the abort no longer matches
    // the current request. The local pointer keeps the request alive meanwhile.
    HttpClient::ContentPtr request = std::move(_apkDownloadRequestContent);
    _apkDownloadRequestContent.reset();
    request->Abort();
    SetCurrentApkDownloadState(EApkDownloadState::Stop);
}

void APKDownloadManager::InstallApk() {
    if (!IsAndroid()) {
        LogUtil::LogError("APKDownloadManager,InstallApk failed,install must be android platform");
        return;
    }
    LogUtil::Log("APKDownloadManager,InstallApk!");
    if (!_jc) {
        LogUtil::LogError("APKDownloadManager,InstallApk failed, _jc is null");
        return;
    }
    const std::shared_ptr<const Activity_NewVersion> record = NewVersion();
    // Complete is the sole state that permits an install, and a check still running blocks a
    // second one, so repeated taps do not hash the file twice at once.
    if (CurrentApkDownloadState_ != EApkDownloadState::Complete || !record || checking_) {
        LogUtil::LogError("APKDownloadManager,InstallApk failed,the package is not checked");
        return;
    }
    // The file is checked again right before it is handed over.
    CheckApkMd5(record->GetUpdateVersionMd5(), [this](bool match) {
        if (!match) {
            LogUtil::LogError("APKDownloadManager,InstallApk failed,md5 is invalid");
            // The file changed or vanished after it was found Complete. Moving back to CanDownload
            // makes a new download necessary before the next install.
            removeFile(ApkPath());
            SetCurrentApkDownloadState(EApkDownloadState::CanDownload);
            MessageDispatcher::SendMessage(kMd5Error);
            return;
        }
        LogUtil::Log("APKDownloadManager,InstallApk start!");
        plat::NativeArgs args{MyAndroidHelper::GetCurActivity(platform()), ApkPath()};
        (void)platform().bridge().callStatic(kInstallerClass, kInstallMethod, std::move(args));
    });
}

// Counts the running request only: without one, downloaded is 0 even if a partial file lies on
// disk. GetAlreadyDownloadSize looks there too.
void APKDownloadManager::GetApkDownloadProgress(std::uint64_t& downloaded, std::uint64_t& total) const {
    downloaded = _apkDownloadRequestContent ? _apkDownloadRequestContent->AlreadyDownloadSize : 0;
    total = _apkSize;
}

// Tries the sources in order: the running request, the package file, then the partial file. With
// none of them the result is 0.
std::uint64_t APKDownloadManager::GetAlreadyDownloadSize() const {
    if (_apkDownloadRequestContent) return _apkDownloadRequestContent->AlreadyDownloadSize;
    if (const std::optional<std::uint64_t> length = fileLength(ApkPath())) return *length;
    return fileLength(ApkPartPath()).value_or(0);
}

}  // namespace m3::launcher
