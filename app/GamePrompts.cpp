/*
 * Passes the prompt pages' calls on to the launcher's download manager and to HttpWrapper. Both
 * are looked up at each call, so the pages may ask before either exists and then get "none", zeros
 * or no effect.
 */
#include "app/GamePrompts.h"

#include "launcher/APKDownloadManager.h"

#include "net/api/HttpWrapper.h"

namespace m3 {

namespace {

launcher::APKDownloadManager* manager() {
    return launcher::APKDownloadManager::instance();
}

}  // namespace

bool GamePromptServices::HasNewVersion() const {
    const HttpWrapper* http = HttpWrapper::instance();
    return http && http->GetNewVersionActivity() != nullptr;
}

EPromptApkState GamePromptServices::ApkState() const {
    const launcher::APKDownloadManager* apk = manager();
    // The two enumerations number the same states.
    return apk ? static_cast<EPromptApkState>(apk->CurrentApkDownloadState()) : EPromptApkState::None;
}

void GamePromptServices::ApkProgress(std::uint64_t& downloaded, std::uint64_t& total) const {
    downloaded = 0;
    total = 0;
    if (const launcher::APKDownloadManager* apk = manager()) apk->GetApkDownloadProgress(downloaded, total);
}

void GamePromptServices::DownloadApk() {
    if (launcher::APKDownloadManager* apk = manager()) apk->DownloadApk();
}

void GamePromptServices::PauseApkDownload() {
    if (launcher::APKDownloadManager* apk = manager()) apk->PauseApkDownload(true);
}

void GamePromptServices::InstallApk() {
    if (launcher::APKDownloadManager* apk = manager()) apk->InstallApk();
}

void GamePromptServices::SetProgressHandler(std::function<void()> handler) {
    launcher::APKDownloadManager* apk = manager();
    if (!apk) return;
    // An empty handler clears the manager's callback. Wrapped in the lambda below it would look
    // like a set one and throw when called.
    if (!handler) {
        apk->HandleApkDownloadProgress = {};
        return;
    }
    // The figures are dropped because the page's handler takes none; ApkProgress gives them when
    // asked.
    apk->HandleApkDownloadProgress = [handler = std::move(handler)](std::uint64_t, std::uint64_t, float) {
        handler();
    };
}

void InstallGamePrompts() {
    // Static, so the address handed to PromptServices stays valid until the program ends.
    static GamePromptServices game;
    PromptServices::Set(&game);
}

// ApkState casts the number straight across, so a shift in either enumeration that parts these
// values must stop the build.
static_assert(static_cast<int>(launcher::EApkDownloadState::NOT_ENOUGH_SPACE) ==
              static_cast<int>(EPromptApkState::NotEnoughSpace));
static_assert(static_cast<int>(launcher::EApkDownloadState::Complete) ==
              static_cast<int>(EPromptApkState::Complete));

}  // namespace m3
