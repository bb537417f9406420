#pragma once

// MyGameInitializer: the game's start-up. It names the classes the pipeline makes, in the game's
// order, whatever order their libraries registered them in: the game-start managers (then sorted
// by priority: the server client after the priority-0 ones, payments last), the managers made once
// resources and tables are up, and the nine permanent overlays. A listed class that has not been
// registered is not made; a listed class is made at its step even without the marker, and a
// marked class the list does not name comes after the listed ones.
//
// On creation it wipes the device's data when the server address changed, picks the language and
// counts the start. It preloads the game's permanent assets and bundles, loads the config tables
// as the table step, asks for the privacy consent on the China channel and loads the channel
// settings, hands each overlay to the window handler as it is built, and routes the back key by
// the window handler's overlays: the first shown overlay that takes it, else nothing while a
// shown overlay blocks it, else the top page.
//
// At game start it stops for a pending forced update; otherwise it wires the server client, the
// clocks and the scene flow (ShellWiring), shows the launch background and chooses the first
// scene: the log-in scene, or for a new player the battle of the highest unlocked level with the
// log-in sent in the background.
//
// The developer aids (the log viewer "Reporter", the cheat overlay) are left out of a release
// build when it is compiled, and off the release server at run time.
//
// Main thread only.

#include "shell/LaunchBgUI.h"

#include "core/app/GameInitializer.h"
#include "core/config/GameConfig.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

class MyGameInitializer : public GameInitializer {
public:
    // True when this build was compiled as a release build.
    static bool IsReleaseBuild();
    // The developer aids run only off a release build and off the release server.
    static bool DeveloperAidsAllowed(bool releaseBuild, EServerType serverType);

    static const std::vector<std::string_view>& GameStartClasses();
    static const std::vector<std::string_view>& AfterResourcesClasses();
    static const std::vector<std::string_view>& PermanentWindowClasses();
    // The preload lists for a build and server type, in load order.
    static std::vector<std::string> PreloadAssets(bool releaseBuild, EServerType serverType);
    static const std::vector<std::string>& PreloadBundles();

    static constexpr const char* kReporterName = "Reporter";
    static constexpr const char* kCheatOverlayName = "Permanent_GoldenFinger";
    static constexpr const char* kPrivacyCNName = "PrivacyCNUI";
    static constexpr int kPrivacySortingOrder = 20000;
    static constexpr int kDefaultFps = 60;

    void HandleSystemBack() override;
    void LogOut() override;
    std::vector<const plat::TypeInfo*> FindMarked(std::string_view marker) const override;

    // ---- Launch background ----
    void ShowLaunchBg(bool isTrue, std::int32_t sortingOrder, bool isPlaySpine);
    LaunchBgUI* LaunchBg() const { return launchBg_.get(); }

    // The countdowns' source of server time.
    static std::int64_t GetServerTimestamp();
    // Closes the launcher's start screen when it is still up (set by the launcher).
    void SetStartScreenCloser(std::function<void()> closer) { startScreenCloser_ = std::move(closer); }
    void OnChangeSceneComplete();

    // Done by the creation hook, in order.
    static void DoLocalDataDeleteCheck();
    static void DoLanguageCheck();

    // The target frame rate the creation hook chose.
    int TargetFps() const { return targetFps_; }
    // Fills the font's glyph cache once: an off-screen text of every glyph range the game may
    // show, turned off after 1 s of unscaled time (none on iOS).
    void LoadFontAllChar();
    static constexpr std::string_view kFontOccupationName = "Text_FontOccupation";
    static std::string FontOccupationGlyphs();
    // Scene choice (after the privacy terms) and the new-player threshold.
    void CheckChangeScene();
    void ChangeScene();

protected:
    void awake() override;
    void CalculateTotalLoadResCount() override;
    plat::Task AfterInitResource() override;
    plat::Task InitTable() override;
    void OnStartGame() override;
    void OnPermanentWindowCreated(plat::Component& window) override;

public:
    // The launcher's update record asks for an app update; a missing or unreadable one does not.
    static bool NeedForceUpdate();

private:
    void CloseStartScreen();

    plat::Ref<LaunchBgUI> launchBg_;
    std::function<void()> startScreenCloser_;
    int targetFps_ = kDefaultFps;
};

}  // namespace m3
