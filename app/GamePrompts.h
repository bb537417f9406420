#pragma once

// The prompts' package download in the game: the new-version page reaches the package download
// manager of the launcher through these, the rest as the page library reads it.
//
// Main thread only.

#include "pages/profile/PromptPages.h"

namespace m3 {

class GamePromptServices : public PromptServices {
public:
    bool HasNewVersion() const override;
    EPromptApkState ApkState() const override;
    void ApkProgress(std::uint64_t& downloaded, std::uint64_t& total) const override;
    void DownloadApk() override;
    void PauseApkDownload() override;
    void InstallApk() override;
    void SetProgressHandler(std::function<void()> handler) override;
};

// The game's one, installed for the prompts (once; later calls change nothing).
void InstallGamePrompts();

}  // namespace m3
