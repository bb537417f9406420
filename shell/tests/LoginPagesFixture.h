/*
 * Builds a game whose log-in pages can be opened by name, with their outside service calls sent to
 * a recorder that a test can script. The constructor hands the bundled files to the base fixture,
 * registers the page types, installs the recorder and adds the two loaders, so a test body can
 * open pages at once. Tests then set the channel and the recorder's answers, press buttons by node
 * path, and read the outcome from the nodes, the recorded calls or the log. The services pointer
 * and the channel settings outlive a single fixture, so the destructor clears both.
 */
#pragma once

// The shell's game with its log-in pages registered from their shipped templates, a recording
// stand-in for the social log-in, real-name and analytics calls.

#include "shell/LoginPageServices.h"
#include "shell/SceneLoader.h"
#include "shell/tests/ShellFixture.h"

#include "resources/SpriteLoader.h"
#include "ui/overlays/Permanent_FloatTips.h"

#include "core/config/ChannelSettings.h"
#include "core/config/GameConfig.h"
#include "core/storage/MemoryHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3::test {

// Records every call; answers as scripted.
struct RecordingLoginSdk : LoginPageServices {
    // In call order, each entry the method name and, for some, its number: "LoginSocial 5 login"
    // is type 5 with needLogin set. Tests compare these strings exactly, so a changed format
    // breaks them.
    std::vector<std::string> calls;
    // This and the flags below are read at each call, so a test can change them while a page is
    // open.
    bool showSocial = true;
    bool realNameLoggedIn = false;
    bool wxEnabled = false;
    bool android = false;
    bool ios13 = true;
    std::int32_t userType = 0;
    std::int64_t leftTime = 100;
    // The next answers: none keeps the call waiting.
    std::optional<bool> socialAnswer = true;
    // False and none act alike here, because LogoutSocial has no failure callback to run: success
    // simply never comes.
    std::optional<bool> logoutAnswer = true;
    struct RealName {
        bool success;
        std::int32_t code;
        std::string msg;
    };
    std::optional<RealName> realNameAnswer = RealName{true, 0, ""};
    // Keeps the handler passed last, for a test to call; the recorder itself does not run it.
    Done forceQuit;

    bool IsShowSocialLogin() override { return showSocial; }
    void DoAutoLoginCheck() override { calls.push_back("DoAutoLoginCheck"); }
    // The scripted answer runs before this returns, so a test can check the result right after the
    // press without playing frames.
    void LoginSocial(ESocialType type, Done success, Done failure, bool needLogin) override {
        calls.push_back("LoginSocial " + std::to_string(static_cast<int>(type)) +
                        (needLogin ? " login" : ""));
        if (socialAnswer) (*socialAnswer ? success : failure)();
    }
    void LogoutSocial(ESocialType type, Done success) override {
        calls.push_back("LogoutSocial " + std::to_string(static_cast<int>(type)));
        if (logoutAnswer && *logoutAnswer) {
            // Unbinds before the callback, so a page that reloads inside success already sees no
            // bound account.
            MemoryHelper::UnbindSocialId();
            success();
        }
    }
    bool AntiAddictionIsLogin() override { return realNameLoggedIn; }
    // The id passed in is neither checked nor recorded; the outcome depends on realNameAnswer
    // alone.
    void AntiAddictionLogin(const std::string&, RealNameDone done) override {
        calls.push_back("AntiAddictionLogin");
        if (realNameAnswer) done(realNameAnswer->success, realNameAnswer->code, realNameAnswer->msg);
    }
    void ShowNativeRegisterUI() override { calls.push_back("ShowNativeRegisterUI"); }
    void SetAntiAddctionForceQuit(Done handler) override { forceQuit = std::move(handler); }
    std::int32_t GetAntiAddctionUserType() override { return userType; }
    std::int64_t GetAntiAddctionLeftTime() override { return leftTime; }
    bool IsWXLoginEnabled() override { return wxEnabled; }
    void RecordFuctionBtnClick(std::int32_t sundryType) override {
        calls.push_back("Record " + std::to_string(sundryType));
    }
    bool IsAndroid() override { return android; }
    bool IsIos13() override { return ios13; }
    // Matches by prefix and keeps call order: "Record" also finds "Record 92", while "LoginSocial"
    // does not find "LogoutSocial 1".
    std::vector<std::string> named(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& call : calls)
            if (call.rfind(prefix, 0) == 0) out.push_back(call);
        return out;
    }
};

// The bundled files of the pages (the fixture's File record, spelled out).
struct PageFile {
    // The path the game asks for, which can differ from the place on disk:
    // assets/ui/templates/Page_Login.tmpl.json is served as ui/Page_Login.tmpl.json.
    std::string path;
    std::string bytes;
};

// Reads from the source tree at M3_SOURCE_DIR, so the tests run against the assets as they are
// now. A page needs its template named here before a test can open it.
inline std::vector<PageFile> loginPageFiles() {
    const std::filesystem::path assets = std::filesystem::path(M3_SOURCE_DIR) / "assets";
    std::vector<PageFile> files;
    for (const char* name :
         {"Page_Login", "Page_LoginSocial", "Page_LoginSocialId", "Page_AccountClash", "Page_LoginWrongTips",
          "Page_ArchieveConflict", "Page_Loading", "Page_NoNetTips", "Page_Privacy", "Page_UpdateVersion",
          "Permanent_FloatTips", "Page_PhoneNumberLogin"})
        files.push_back({std::string("ui/") + name + ".tmpl.json",
                         readAll(assets / "ui/templates" / (std::string(name) + ".tmpl.json"))});
    files.push_back({"shell/spine_ui_girl.tmpl.json", readAll(assets / "shell/spine_ui_girl.tmpl.json")});
    files.push_back({"ui/Girl_Figure.skel.json", readAll(assets / "anim/Girl_Figure.skel.json")});
    files.push_back(
        {"ui/Commonpanel_Controller.json", readAll(assets / "shell/Commonpanel_Controller.json")});
    files.push_back({"ui/Permanent_FloatTips_Controller.json",
                     readAll(assets / "anim/Permanent_FloatTips_Controller.json")});
    // The loading page's picture test chooses its random seed to land on this sprite, so the two
    // have to change together.
    files.push_back({"ui/sprites/make_a_big_bomb.png", readAll(assets / "ui/sprites/make_a_big_bomb.png")});
    return files;
}

class LoginPagesFixture : public ShellFixture {
protected:
    // The base is built first and needs the files, before any member of this class exists; asFiles
    // and loginPageFiles therefore use no member.
    LoginPagesFixture() : ShellFixture(asFiles(loginPageFiles())) {
        registerShellPages(platform().types());
        // Members are complete once the body runs, so the address of sdk is valid here, and it is
        // in place before a test opens a page.
        LoginPageServices::Install(&sdk);
        floatTips = &overlay<ui::Permanent_FloatTips>("Permanent_FloatTips");
        loader = &platform().scenes().activeScene().createRoot("SceneLoader").addComponent<SceneLoader>();
        platform().scenes().activeScene().createRoot("SpriteLoader").addComponent<SpriteLoader>();
        frames(1);
    }
    ~LoginPagesFixture() override {
        // sdk is destroyed after this body, so the global pointer to it has to be cleared first or
        // it would dangle.
        LoginPageServices::Install(nullptr);
        // Keeps a channel set by one test from reaching the next.
        ChannelSettings::ResetInstance();
    }

    static std::vector<File> asFiles(const std::vector<PageFile>& pages) {
        std::vector<File> files;
        for (const PageFile& f : pages) files.push_back({f.path, f.bytes});
        return files;
    }
    // Answers every requested path with the same one-field JSON, so the channel is the only
    // setting it supplies.
    struct FixedChannel : ChannelSettingsLoader {
        explicit FixedChannel(EChannelType type) : type_(type) {}
        std::optional<std::string> LoadText(std::string_view) override {
            return R"({"CurrentChannelType": )" + std::to_string(static_cast<int>(type_)) + "}";
        }
        EChannelType type_;
    };
    // Drops the old settings first, so the next Instance call has to load through the new loader.
    // A failed ASSERT leaves only this helper: the calling test goes on.
    void setChannel(EChannelType channel) {
        ChannelSettings::ResetInstance();
        ChannelSettings::SetLoader(std::make_unique<FixedChannel>(channel));
        ASSERT_NE(ChannelSettings::Instance(), nullptr);
        ASSERT_EQ(ChannelSettings::Instance()->CurrentChannelType, channel);
    }
    // Clicks a node of the named page through its button.
    bool press(const std::string& pageName, const std::string& path) {
        // Works on the button component directly and does not itself ask whether the node is shown
        // or input is blocked. False means the window, node or button was not found, so callers
        // wrap it in ASSERT_TRUE.
        ui::UIWindow* w = windows->GetWindow(pageName);
        plat::Node* root = w && w->WindowObj.alive() ? w->WindowObj.get() : nullptr;
        plat::Node* n = root ? root->find(path) : nullptr;
        plat::Button* b = n ? n->getComponent<plat::Button>() : nullptr;
        if (!b) return false;
        b->press();
        return true;
    }
    plat::Node* nodeOf(const std::string& pageName, const std::string& path) {
        ui::UIWindow* w = windows->GetWindow(pageName);
        // The window record can outlast its node tree, hence the alive check before the pointer is
        // used.
        plat::Node* root = w && w->WindowObj.alive() ? w->WindowObj.get() : nullptr;
        // An empty path stands for the page's root, which is how a test asks whether the whole
        // page is shown.
        return root ? (path.empty() ? root : root->find(path)) : nullptr;
    }
    bool shown(const std::string& pageName, const std::string& path) {
        plat::Node* n = nodeOf(pageName, path);
        // Takes the parents into account: an active node under a hidden one counts as not shown,
        // and so does a missing node.
        return n && n->activeInHierarchy();
    }
    // Counts the log lines starting with "view " since the log began, not just those of the page
    // opened last.
    std::size_t viewMisses() {
        std::size_t n = 0;
        for (const plat::LogLine& line : platform().log().lines())
            n += line.text.rfind("view ", 0) == 0 ? 1 : 0;
        return n;
    }

    RecordingLoginSdk sdk;
    ui::Permanent_FloatTips* floatTips = nullptr;
    SceneLoader* loader = nullptr;
};

}  // namespace m3::test
