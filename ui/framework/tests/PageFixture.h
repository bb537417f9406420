/*
 * Boots a game inside the test process and hands page tests a running window handler. The
 * PageFixture constructor registers page types by name, bundles the templates, creates the scene
 * roots, runs the start-up frames and wires the back key, in that order. A test then opens pages
 * by name and looks at the hook journal, the window stack and the captured log. The journal is
 * shared by the whole process, so the fixture empties it when it is built and again when it is
 * destroyed.
 */
#pragma once

// A headless game with the window framework: the application object with the framework's window
// and scene handlers, the key-event manager, and the resource manager over a bundle of the test
// pages' templates (tests/data). Every sample page writes its hooks into one journal.

#include "resources/ResourcesTypes.h"
#include "resources/tests/ResourceFixture.h"
#include "ui/framework/SceneHandler.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/WindowHandler.h"
#include "ui/framework/WindowTypes.h"
#include "ui/framework/tests/BindingMissFailure.h"

#include "core/CoreTypes.h"
#include "core/app/GameManager.h"
#include "core/app/KeyEventManager.h"
#include "core/tests/AppTestKit.h"

#include "platform/base/Log.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace m3::test {

// What every sample page heard, as "Page_X:Hook".
inline std::vector<std::string>& journal() {
    // A static local of an inline function is a single object for the whole program, so pages and
    // tests compiled in different source files use the same list.
    static std::vector<std::string> lines;
    return lines;
}

// Except for OnSystemBack, the hooks do not call UIBase: they write their line and return. Tests
// can therefore compare the journal with the exact order in which the framework called them.
class JournalPage : public ui::UIBase {
public:
    void InitData(const ui::WindowArgs& args) override {
        note("InitData");
        argCount = args.size();
    }
    void OnRelease() override { note("OnRelease"); }
    void DoLoadUIObj() override { note("DoLoadUIObj"); }
    void Reshow(const ui::WindowArgs*) override { note("Reshow"); }
    void ReshowAndNotRefocus(const ui::WindowArgs*) override { note("ReshowAndNotRefocus"); }
    void ReshowAndRefocus(const ui::WindowArgs*) override { note("ReshowAndRefocus"); }
    void RefocusAndNotReshow(const ui::WindowArgs*) override { note("RefocusAndNotReshow"); }
    void Refocus(const ui::WindowArgs*) override { note("Refocus"); }
    void HideAndLoseFocus() override { note("HideAndLoseFocus"); }
    void LoseFocusAndNotHide() override { note("LoseFocusAndNotHide"); }
    void LoseFocus() override { note("LoseFocus"); }
    void Hide() override { note("Hide"); }
    void OnSceneLoadComplete() override { note("OnSceneLoadComplete"); }
    void HandleOnScreenClick() override { note("HandleOnScreenClick"); }
    void OnSystemBack() override {
        note("OnSystemBack");
        // The base call does the real back handling. The note is written first, so it stands ahead
        // of any hooks that this call sets off.
        ui::UIBase::OnSystemBack();
    }

    std::size_t argCount = 0;

private:
    // The prefix is the node's name, not the C++ type: a node named Page_PopupA that hears Hide
    // gives "Page_PopupA:Hide".
    void note(const char* hook) { journal().push_back(node().name() + ":" + hook); }
};

// N is not used in the body. It makes otherwise equal pages distinct types, so that each can be
// registered under its own name; a new page needs a pair of Type and N that is not yet taken.
template <ui::EWindowType Type, int N>
class SamplePage : public JournalPage {
public:
    ui::EWindowType WindowType() const override { return Type; }
};

using PopupA = SamplePage<ui::EWindowType::Popup, 1>;
using PopupB = SamplePage<ui::EWindowType::Popup, 2>;
using PopupC = SamplePage<ui::EWindowType::Popup, 3>;
using FullPage = SamplePage<ui::EWindowType::FullScreen, 1>;
using BasePage = SamplePage<ui::EWindowType::SceneBaseWindow, 1>;

// A page that answers the back key and names its close button as a view field.
class LatePage : public SamplePage<ui::EWindowType::Popup, 9> {
public:
    LatePage() {
        IsCallSystemBack = true;
        CacheAssets = {"Page_PopupC"};
        DeclareView("Btn_Close", "Btn_Close", Btn_Close);
    }
    plat::Ref<plat::Node> Btn_Close;
};

class PageFixture : public ResourceFixture {
protected:
    PageFixture() {
        // The list outlives a fixture, so lines from an earlier test in the same process must go
        // before any page can write.
        journal().clear();
        shipped.put("config/gameconfig.json", shippedGameConfig());
        plat::TypeRegistry& types = platform().types();
        registerCoreTypes(types);
        registerResourcesTypes(types);
        ui::registerWindowTypes(types);
        types.add<PopupA, ui::UIBase>("Page_PopupA");
        types.add<PopupB, ui::UIBase>("Page_PopupB");
        types.add<PopupC, ui::UIBase>("Page_PopupC");
        types.add<FullPage, ui::UIBase>("Page_Full");
        types.add<BasePage, ui::UIBase>("Page_Base");
        types.add<LatePage, ui::UIBase>("Page_Late");
        types.add<SamplePage<ui::EWindowType::Popup, 4>, ui::UIBase>("Page_NoTemplate");
        std::vector<File> files;
        const std::filesystem::path data = std::filesystem::path(M3_SOURCE_DIR) / "ui/framework/tests/data";
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            // The key is "ui/" plus the bare file name, so x.json in the data directory becomes
            // ui/x.json. The iterator does not descend into subdirectories, and it throws if the
            // directory is missing.
            files.push_back({"ui/" + entry.path().filename().string(), readAll(entry.path())});
        }
        bundle({"pages.ab", files});
        ship();
        plat::Scene& scene = platform().scenes().activeScene();
        plat::Node& rootCanvas = scene.createRoot("RootCanvas");
        rootCanvas.addComponent<plat::RectTransform>();
        rootCanvas.addComponent<plat::Canvas>();
        scene.createRoot("GameManager").addComponent<GameManager>();
        keys = &scene.createRoot("KeyEventManager").addComponent<KeyEventManager>();
        // Capture starts before the first frames run, so logged() can also find lines written
        // during start-up.
        platform().log().setCapture(true);
        frames(2);
        resources = &startManager();
        windows = ui::WindowHandler::Current();
        // The cast gives null if the game's scene handler is of another type.
        scenes = dynamic_cast<ui::SceneHandler*>(GameManager::instance()->Scene());
        // The start-up pipeline's back-key dispatch.
        keys->AddHandleSystemBack(KeyEventManager::Callback::bind(
            *windows, "back", [this] { windows->Permanents().HandleSystemBack(*windows); }));
    }
    ~PageFixture() override { journal().clear(); }

    // Opens a page and runs frames until it has loaded (or the limit).
    ui::UIWindow* open(const std::string& name, ui::WindowArgs args = {}) {
        windows->ShowWindow(name, std::move(args));
        // Waits for both the load in progress and the queue of windows still to open. Reaching the
        // limit is not reported here, so callers check the returned pointer for null.
        runUntil([&] { return !windows->IsLoadingWindow() && windows->WillOpenWindows().empty(); }, 20);
        return windows->GetWindow(name);
    }
    std::vector<std::string> stack() const {
        std::vector<std::string> names;
        for (const auto& w : windows->Windows()) names.push_back(w->WindowName);
        return names;
    }
    // False for an unknown name, for a window whose object is gone and for an inactive object; the
    // order of the checks guards each dereference.
    bool shown(const std::string& name) const {
        const ui::UIWindow* w = windows->GetWindow(name);
        return w && w->WindowObj.alive() && w->WindowObj->activeSelf();
    }
    // The application object writes the game's log lines to the platform's log.
    bool logged(std::string_view fragment) {
        const std::vector<plat::LogLine> lines = platform().log().lines();
        for (std::size_t i = logMark_; i < lines.size(); ++i) {
            if (lines[i].text.find(fragment) != std::string::npos) return true;
        }
        return false;
    }
    // Moves the mark to the end and leaves the platform's log as it is.
    void clearLog() { logMark_ = platform().log().lines().size(); }
    bool inputEnabled() { return platform().ui().eventSystem().enabled(); }

    KeyEventManager* keys = nullptr;
    ResourceManager* resources = nullptr;
    ui::WindowHandler* windows = nullptr;
    ui::SceneHandler* scenes = nullptr;

private:
    // As a member it is constructed before the constructor body runs, so it is already in place
    // during start-up.
    FailOnBindingMiss failOnMiss_;
    std::size_t logMark_ = 0;
};

}  // namespace m3::test
