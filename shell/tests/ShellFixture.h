/*
 * Starts a headless game whose window handler, overlays, tables and player data are ready before a
 * test body runs. The constructor registers the sample page types, packs their templates into one
 * bundle, starts the game, and then adds the overlays, the tables and the two root components,
 * each step resting on the ones before. Tests open pages by name with open(), advance time with
 * play(), and read the results from the shared journal, the window stack or the messages gathered
 * by listen().
 */
#pragma once

// A headless game with the shell's handlers in place of the framework's: the window framework,
// the game's localisation over the shipped language table, the permanent overlays from their
// templates, player data over a folder of test tables, and sample game pages that write their
// hooks into one journal.

#include "shell/MyWindowHandler.h"
#include "shell/ShellTypes.h"
#include "shell/UIController.h"

#include "data/ConfigUtil.h"
#include "data/TableFolderSource.h"
#include "data/UserDataManager.h"
#include "data/tests/PlayerTestKit.h"
#include "resources/ResourceManager.h"
#include "resources/ResourcesTypes.h"
#include "resources/tests/ResourceFixture.h"
#include "ui/framework/MyUIBase.h"
#include "ui/framework/SceneHandler.h"
#include "ui/framework/WindowTypes.h"
#include "ui/overlays/OverlayTypes.h"
#include "ui/overlays/Permanent_CircleLoading.h"
#include "ui/overlays/Permanent_Shade.h"
#include "ui/overlays/Permanent_SliderLoading.h"
#include "ui/overlays/Permanent_Tips.h"
#include "ui/text/MyLocalizeHandler.h"
#include "ui/text/TextTypes.h"
#include "ui/text/tests/LanguageTableKit.h"

#include "core/CoreTypes.h"
#include "core/app/GameManager.h"
#include "core/app/KeyEventManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/app/MessageHandler.h"
#include "core/files/FileCodec.h"
#include "core/tests/AppTestKit.h"
#include "core/tests/TempFolder.h"

#include "platform/base/Log.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/res/Asset.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TemplateLoader.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace m3::test {

// A static inside an inline function is one object for the whole program, so pages and tests in
// different source files share this list. It outlives each fixture, which is why the fixture
// clears it.
inline std::vector<std::string>& shellJournal() {
    static std::vector<std::string> lines;
    return lines;
}

// A game page that notes its hooks; the policy comes from its kind.
class JournalGamePage : public MyUIBase {
public:
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    // The node found here is the Panel child that pageTemplate() writes, so the two names must
    // stay the same.
    plat::Node* PlayCommonAnimationObj() const override { return node().find("Panel"); }
    void InitData(const ui::WindowArgs& args) override {
        note("InitData");
        // A copy is kept so that a test can read the arguments after the window has opened.
        lastArgs = args;
    }
    void OnRelease() override { note("OnRelease"); }
    void OnAutoLoadedUIObj() override { note("OnAutoLoadedUIObj"); }
    void OnLoadedUIObj() override { note("OnLoadedUIObj"); }
    void OnAllComeInAnimationComplete() override { note("OnAllComeInAnimationComplete"); }
    void OnReshow(const ui::WindowArgs*) override { note("OnReshow"); }
    void OnRefocus(const ui::WindowArgs*) override { note("OnRefocus"); }
    void OnHideAndLoseFocus() override { note("OnHideAndLoseFocus"); }
    void OnLoseFocus() override { note("OnLoseFocus"); }
    void OnHide() override { note("OnHide"); }
    void OnReshowAndRefocus(const ui::WindowArgs*) override { note("OnReshowAndRefocus"); }
    void OnRefocusAndNotReshow(const ui::WindowArgs*) override { note("OnRefocusAndNotReshow"); }
    void OnReshowAndNotRefocus(const ui::WindowArgs*) override { note("OnReshowAndNotRefocus"); }

    ui::WindowArgs lastArgs;

protected:
    // An entry is the node's name, a colon and the hook: a node named Page_Pop that is hidden adds
    // Page_Pop:OnHide. Entries of several pages mix in call order.
    void note(const char* hook) { shellJournal().push_back(node().name() + ":" + hook); }
};

// Every switch off.
class PlainPage : public JournalGamePage {};
// The pop on entry and exit, no shade.
class PopPage : public JournalGamePage {
public:
    PopPage() { IsPlayCommonInAnimation = IsPlayCommonOutAnimation = true; }
};
// A shade that fades in and out, and the pop.
class ShadedPage : public JournalGamePage {
public:
    ShadedPage() {
        IsShowShade = true;
        IsPlayShadeInAnimation = IsPlayShadeOutAnimation = true;
        IsPlayCommonInAnimation = IsPlayCommonOutAnimation = true;
        IsPlayFullScreenAudio = true;
    }
};
// A type of its own lets a second shaded page be registered under another name with the same
// switches.
class ShadedPage2 : public ShadedPage {};
class FullPage : public JournalGamePage {
public:
    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
};
// A page that shows the busy indicator while it loads.
class SlowPage : public JournalGamePage {
public:
    SlowPage() {
        IsAsyncLoad = true;
        IsShowLoading = true;
    }
};

// Builds the template text by joining strings: a root stretched over its parent, with one Panel of
// fixed size. Name and colour go in unescaped, so they must hold no quotes or backslashes. The
// scale is written with six decimals, 0.8 as 0.800000, and applies to x and y while z stays 1.
inline std::string pageTemplate(const std::string& name, float panelScale = 1.0f,
                                const std::string& color = "#3080e0", int width = 600, int height = 400) {
    const std::string s = std::to_string(panelScale);
    return R"({"format": 1, "root": {"name": ")" + name +
           R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
 "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
 "children": [{"name": "Panel", "rect": {"sizeDelta": [)" +
           std::to_string(width) + ", " + std::to_string(height) + R"(]}, "transform": {"scale": [)" + s +
           "," + s +
           R"(, 1]},
               "components": [{"type": "Image", "color": ")" +
           color + R"("}]}]}})";
}

class ShellFixture : public HeadlessGameFixture, protected EncodedTables {
protected:
    // Pages: name -> kind; every page's template is made here.
    explicit ShellFixture(std::vector<File> extra = {}) {
        shellJournal().clear();
        plat::TypeRegistry& types = platform().types();
        // The types are registered before startGame(), because the game makes its handlers from
        // the registry while starting.
        registerShellTypes(types);
        types.add<PlainPage, MyUIBase>("Page_Plain");
        types.add<PopPage, MyUIBase>("Page_Pop");
        types.add<ShadedPage, MyUIBase>("Page_Shaded");
        types.add<ShadedPage2, MyUIBase>("Page_Shaded2");
        types.add<FullPage, MyUIBase>("Page_Full");
        types.add<SlowPage, MyUIBase>("Page_Slow");
        types.add<SamplePageOf<1>, MyUIBase>("Page_Q0");
        types.add<SamplePageOf<2>, MyUIBase>("Page_Q1");
        types.add<SamplePageOf<3>, MyUIBase>("Page_Q5");
        types.add<SamplePageOf<4>, MyUIBase>("Page_Late");
        types.add<SamplePageOf<5>, MyUIBase>("Page_LevelDetail");
        types.add<SamplePageOf<6>, MyUIBase>("Page_Award");

        useTestKeys();

        std::vector<File> files;
        // The overlay templates are the shipped ones, read from the source tree, so the build has
        // to define M3_SOURCE_DIR and a moved or renamed asset shows up here.
        const std::filesystem::path source(M3_SOURCE_DIR);
        for (const char* name :
             {"Permanent_Shade", "Permanent_CircleLoading", "Permanent_SliderLoading", "Permanent_Tips"})
            files.push_back({std::string("ui/") + name + ".tmpl.json",
                             readAll(source / "assets/ui/templates" / (std::string(name) + ".tmpl.json"))});
        files.push_back({"ui/Page_Full.tmpl.json", pageTemplate("Page_Full", 1.0f, "#e08030", 900, 1500)});
        // These pages keep the default panel of 600 by 400 and scale it by 0.8, so it covers 480
        // by 320. Page_Full above is 900 by 1500 at full scale.
        for (const char* name :
             {"Page_Plain", "Page_Pop", "Page_Shaded", "Page_Shaded2", "Page_Slow", "Page_Q0", "Page_Q1",
              "Page_Q5", "Page_Late", "Page_LevelDetail", "Page_Award"})
            files.push_back({std::string("ui/") + name + ".tmpl.json", pageTemplate(name, 0.8f)});
        // Templates of a derived fixture must come in through the constructor's argument, since
        // the bundle is packed and shipped right after this line.
        files.insert(files.end(), extra.begin(), extra.end());
        bundle({"ui.ab", files});
        ship();
        startGame(false);
        windows = MyWindowHandler::Current();
        // The cast leaves a null pointer if the running scene handler is of another kind.
        scenes = dynamic_cast<ui::SceneHandler*>(game->Scene());
        // The overlays need the bundle shipped, the game's root canvas in place and the windows
        // pointer set, since overlay() uses all three.
        shade = &overlay<ui::Permanent_Shade>("Permanent_Shade");
        circle = &overlay<ui::Permanent_CircleLoading>("Permanent_CircleLoading");
        slider = &overlay<ui::Permanent_SliderLoading>("Permanent_SliderLoading");
        tips = &overlay<ui::Permanent_Tips>("Permanent_Tips");

        openTables();
        putTable("ConfigGlobal_TableData", kTestGlobal);
        putTable("ConfigChapter_TableData", kTestChapters);
        putTable("ConfigItem_TableData", kTestItems);
        // Page_Late gets the only row in this table, with unlock level 3, so it is the sample page
        // to use for a locked window.
        putTable("ConfigSystemUnlock_TableData", R"j({"TableName":"ConfigSystemUnlock_TableData","Datas":[
            {"Id":"Page_Late","UnlockLevelId":3,"LockTips":"system_lock_Page_Team"}]})j");
        // The row with order 5 stands before the one with order 1, so following the Order column
        // and following the file give different sequences.
        putTable("ConfigAutoPopupWindow_TableData",
                 R"j({"TableName":"ConfigAutoPopupWindow_TableData","Datas":[
            {"Id":"Page_Q5","Order":5},{"Id":"Page_Q1","Order":1}]})j");
        plat::Scene& scene = platform().scenes().activeScene();
        // The tables are written before this component is added, so they are in place whenever it
        // first reads them.
        user = &scene.createRoot("UserDataManager").addComponent<UserDataManager>();
        controller = &scene.createRoot("UIController").addComponent<UIController>();
        user->SetPlayerServices(services);
    }
    ~ShellFixture() override {
        // Base class teardown runs after this body, and a page hook called then would still write
        // to the journal. The constructor's own clear covers such leftovers.
        shellJournal().clear();
        closeTables();
    }

    // Each number makes a separate type, which gives every registered sample name a page class of
    // its own.
    template <int N>
    class SamplePageOf : public JournalGamePage {};

    template <class T>
    T& overlay(const std::string& name) {
        auto tmpl = ResourceManager::instance()->LoadAsset<plat::TemplateAsset>(name);
        EXPECT_TRUE(tmpl && tmpl->root()) << name;
        plat::Node& n = platform().scenes().instantiate(*tmpl->root(), &game->RootCanvas()->node());
        T* o = n.getComponent<T>();
        EXPECT_NE(o, nullptr) << name;
        // The handler gets the overlay before it is switched off, and the overlay then stays
        // hidden until something activates it.
        windows->Permanents().Add(*o);
        n.setActive(false);
        return *o;
    }

    ui::UIWindow* open(const std::string& name, ui::WindowArgs args = {}) {
        windows->ShowWindow(name, std::move(args));
        // Waits until nothing is loading or queued, for at most 60 frames. Running out of frames
        // raises no failure here, so the caller has to check the returned window.
        runUntil([&] { return !windows->IsLoadingWindow() && windows->WillOpenWindows().empty(); }, 60);
        return windows->GetWindow(name);
    }
    template <class T>
    T* page(const std::string& name) {
        // Gives null in three cases: no window of that name, a window without its page object yet,
        // or a page of another type than T.
        ui::UIWindow* w = windows->GetWindow(name);
        return w ? dynamic_cast<T*>(w->TargetUIBase.get()) : nullptr;
    }
    std::vector<std::string> stack() const {
        std::vector<std::string> names;
        for (const auto& w : windows->Windows()) names.push_back(w->WindowName);
        return names;
    }
    // Game seconds in frames of dt.
    void play(double seconds, double dt = 0.02) {
        // The small tolerance keeps a rounded sum just short of the end from adding a frame. Time
        // is made of whole frames: 0.05 seconds at 0.02 runs three of them, 0.06 in all. A dt of
        // zero would never end.
        for (double t = 0; t < seconds - 1e-9; t += dt) frames(1, dt);
    }
    std::vector<std::any>& listen(const std::string& name) {
        // The handler keeps a reference to this entry, which stays valid because a std::map does
        // not move its entries when others are added.
        auto& bucket = messages[name];
        MessageDispatcher::AddListener(name, MessageHandler::Keyed(this, name, [&bucket](const IMessage& m) {
                                           bucket.push_back(m.Data);
                                       }));
        return bucket;
    }
    static std::vector<std::string> names(const std::vector<std::any>& data) {
        std::vector<std::string> out;
        for (const std::any& d : data) {
            // The cast matches only an exact std::string, so an empty payload or a character
            // pointer becomes a question mark. The result keeps the length and order of the input.
            const auto* s = std::any_cast<std::string>(&d);
            out.push_back(s ? *s : "?");
        }
        return out;
    }

    // These pointers are borrowed from the game and its scene; the fixture never deletes them.
    MyWindowHandler* windows = nullptr;
    ui::SceneHandler* scenes = nullptr;
    ui::Permanent_Shade* shade = nullptr;
    ui::Permanent_CircleLoading* circle = nullptr;
    ui::Permanent_SliderLoading* slider = nullptr;
    ui::Permanent_Tips* tips = nullptr;
    UserDataManager* user = nullptr;
    UIController* controller = nullptr;  // the window handler's not-unlocked notice
    // Members are initialised before the constructor's body, so the services exist when they are
    // handed to the player data. Tests keep access to the same object through this pointer.
    std::shared_ptr<FakePlayerServices> services = std::make_shared<FakePlayerServices>();
    std::map<std::string, std::vector<std::any>> messages;
};

}  // namespace m3::test
