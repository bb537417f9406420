#pragma once

// A headless game started the way the app starts it: GameManager makes the game's initializer,
// whose pipeline makes every registered class of the game's lists (stand-ins for the managers and
// overlays of later issues, each noting that it was made), builds the overlays from their shipped
// templates and starts the game.

#include "shell/MyGameInitializer.h"
#include "shell/MyWindowHandler.h"
#include "shell/SceneLoader.h"
#include "shell/ShellTypes.h"
#include "shell/UIController.h"

#include "data/ConfigUtil.h"
#include "data/TableFolderSource.h"
#include "data/UserDataManager.h"
#include "data/tests/PlayerTestKit.h"
#include "net/api/HttpWrapper.h"
#include "resources/ResourceManager.h"
#include "resources/ResourcesTypes.h"
#include "resources/tests/ResourceFixture.h"
#include "ui/framework/MyUIBase.h"
#include "ui/framework/WindowTypes.h"
#include "ui/overlays/OverlayTypes.h"
#include "ui/overlays/Permanent_CircleLoading.h"
#include "ui/overlays/Permanent_Tips.h"
#include "ui/text/TextTypes.h"
#include "ui/text/tests/LanguageTableKit.h"

#include "core/CoreTypes.h"
#include "core/app/AutoCreateAttributes.h"
#include "core/app/GameManager.h"
#include "core/app/KeyEventManager.h"
#include "core/config/GameConfig.h"
#include "core/files/FileCodec.h"
#include "core/tests/AppTestKit.h"
#include "core/tests/TempFolder.h"

#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace m3::test {

// The static sits in an inline function, so every source file that includes this header shares one
// list. It keeps its lines from test to test until cleared.
inline std::vector<std::string>& made() {
    static std::vector<std::string> lines;
    return lines;
}

// A manager of a later issue: notes that it was made.
template <int N>
class StandIn : public plat::Component {
protected:
    void awake() override {
        const plat::TypeInfo* info = platform().types().find(typeid(*this));
        made().push_back(info ? info->fullName() : "?");
    }
};
// An overlay of a later issue: a plain shown-or-hidden window.
template <int N>
class StandInOverlay : public plat::Component, public ui::ISingletonWindow {
public:
    // It neither takes nor blocks the back key, so it cannot sway a back key test.
    bool IsCallSystemBack() const override { return false; }
    bool IsBlockSystemBack() const override { return false; }
    bool IsBlockOpenWindow() const override { return false; }
    ui::EWindowType WindowType() const override { return ui::EWindowType::Loading; }
    bool IsCloseWhenChangeScene() const override { return true; }
    // Visibility is read from the node itself, so there is no separate flag to fall out of step
    // with it.
    bool IsShow() const override { return node().activeInHierarchy(); }
    void Show() override { node().setActive(true); }
    void Close() override { node().setActive(false); }
    void Show(int) override { Show(); }
    // Orders are dropped and SortingOrder() stays 0, so tests cannot check stacking with this
    // overlay.
    void SetSortingOrder(int) override {}
    int SortingOrder() const override { return 0; }
    void CallSystemBack() override {}

protected:
    void awake() override {
        const plat::TypeInfo* info = platform().types().find(typeid(*this));
        made().push_back(info ? info->fullName() : "?");
    }
};

// A page that answers the back key.
class BackPage : public MyUIBase {
public:
    // Opts the page in to the back key; backs then counts the presses that reach it, and a test
    // resets it between cases.
    BackPage() { IsCallSystemBack = true; }
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void InitData(const ui::WindowArgs&) override {}
    void OnRelease() override {}
    void OnSystemBack() override { ++backs; }
    int backs = 0;
};

class StartUpFixture : public ResourceFixture, protected EncodedTables {
protected:
    // What a start-up test changes: the server type, the game configuration, files of its own in
    // the bundle and more global config rows (each "{...}," terminated).
    struct StartUpOptions {
        // Held as a bare pointer, so the text must live until the constructor has used it; a
        // string literal does.
        const char* serverType = "release";
        // Runs after ServerType is written, so it may also replace that value.
        std::function<void(nlohmann::json&)> config = {};
        std::vector<File> files = {};
        // The rows are pasted in front of the fixture's own, which is why each needs its trailing
        // comma. An empty string leaves the table valid.
        std::string globals = {};
    };
    static StartUpOptions OnServer(const char* serverType) {
        StartUpOptions options;
        options.serverType = serverType;
        return options;
    }

    StartUpFixture() : StartUpFixture(StartUpOptions()) {}
    explicit StartUpFixture(StartUpOptions options) {
        // Names left by an earlier test would break an exact comparison of the creation order.
        made().clear();
        nlohmann::json config = nlohmann::json::parse(test::shippedGameConfig());
        config["ServerType"] = options.serverType;
        if (options.config) options.config(config);
        shipped.put("config/gameconfig.json", config.dump());
        plat::TypeRegistry& types = platform().types();
        registerHeadlessGameTypes(types);
        // The classes of later issues, registered out of the game's order on purpose.
        types.add<StandIn<1>>("PaySDKManager", {AutoCreateOnGameStartAttribute(2)});
        // GuideManager takes the default priority while PaySDKManager, registered before it, has
        // 2; the start-up test expects PaySDKManager to be made last all the same.
        types.add<StandIn<2>>("GuideManager", {AutoCreateOnGameStartAttribute()});
        const char* gameStart[] = {"PermissionManager",  "PhotoManager",        "DLCManager",
                                   "APKDownloadManager", "NotificationManager", "PicDownLoadManager",
                                   "TimeManager",        "AdsSDKManager",       "LoginSDKManager",
                                   "CustomGuideManager"};
        // Numbering starts at 10 to stay clear of StandIn<1> and StandIn<2>: PermissionManager
        // becomes StandIn<10> and CustomGuideManager StandIn<19>.
        addStandIns<10>(types, gameStart, std::make_index_sequence<10>{});
        types.add<StandInOverlay<1>>("Permanent_GoldenFinger", {AutoCreateSingletonWindowAttribute(true)});
        registerShellTypes(types);
        registerShellStartUpTypes(types);
        types.add<BackPage, MyUIBase>("Page_Back");

        std::vector<File> files;
        const std::filesystem::path source(M3_SOURCE_DIR);
        for (std::string_view name : MyGameInitializer::PermanentWindowClasses()) {
            const std::filesystem::path file =
                source / "assets/ui/templates" / (std::string(name) + ".tmpl.json");
            // A listed overlay with no template among the assets is passed over here instead of
            // failing the read.
            if (std::filesystem::exists(file))
                files.push_back({"ui/" + file.filename().string(), readAll(file)});
        }
        files.push_back({"ui/Permanent_GoldenFinger.tmpl.json", overlayTemplate("Permanent_GoldenFinger")});
        // The award preview's bubble animates through its own controller.
        files.push_back({"anim/Permanent_AwardPreview_Controller.json",
                         readAll(source / "assets/anim/Permanent_AwardPreview_Controller.json")});
        for (const char* name : {"Sol_Award_Preview", "Sol_ClaimAward_Float", "Ui_TextEffects"})
            files.push_back({std::string("ui/") + name + ".tmpl.json",
                             readAll(source / "assets/ui/templates" / (std::string(name) + ".tmpl.json"))});
        // The file name has to match the name BackPage is registered under, as the page is opened
        // by it.
        files.push_back({"ui/Page_Back.tmpl.json", pageTemplate("Page_Back")});
        // Read from the anim folder but bundled under ui/, unlike the award preview's controller
        // above.
        files.push_back({"ui/Permanent_FloatTips_Controller.json",
                         readAll(source / "assets/anim/Permanent_FloatTips_Controller.json")});
        // A test's own files go into the same bundle, after the fixture's.
        files.insert(files.end(), options.files.begin(), options.files.end());
        bundle({"ui.ab", files});
        // Everything must be in the bundle list by now; a file added to the vector later would not
        // be packed.
        ship();

        openTables();
        putTable(
            "ConfigGlobal_TableData",
            R"j({"TableName":"ConfigGlobal_TableData","Datas":[
            )j" +
                options.globals +
                R"j({"Id":"MaxLevelId","Value":"10"},{"Id":"UserDefaultName","Value":"Player"},{"Id":"InitHead","Value":"h_1"}]})j");

        plat::Scene& scene = platform().scenes().activeScene();
        plat::Node& rootCanvas = scene.createRoot("RootCanvas");
        rootCanvas.addComponent<plat::RectTransform>();
        rootCanvas.addComponent<plat::Canvas>();
        scene.createRoot("GameManager").addComponent<GameManager>();
        // The resource manager must exist by this point, and it is pointed at the shipped folder
        // before any start-up frame runs.
        ResourceManager::instance()->SetAssetSystemOptions({shipped.path() / "Resources", {}, 1});
        // Switched on before start-up so that tests can search the lines logged during it.
        platform().log().setCapture(true);
        game = GameManager::instance();
    }
    ~StartUpFixture() override {
        made().clear();
        closeTables();
    }

    // The array length is tied to the index sequence, so a name added without raising the count
    // does not compile. The fold registers the names from left to right.
    template <int Base, std::size_t... I>
    static void addStandIns(plat::TypeRegistry& types, const char* const (&names)[sizeof...(I)],
                            std::index_sequence<I...>) {
        (types.add<StandIn<Base + static_cast<int>(I)>>(names[I], {AutoCreateOnGameStartAttribute()}), ...);
    }
    // The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
    static std::string overlayTemplate(const std::string& name) {
        return R"({"format": 1, "root": {"name": ")" + name +
               R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "components": [{"type": "Canvas"}]}})";
    }
    static std::string pageTemplate(const std::string& name) {
        return R"({"format": 1, "root": {"name": ")" + name +
               R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                 "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}]}})";
    }
    // Null until GameManager has made the initializer, or if that is of another class, so check it
    // before use.
    MyGameInitializer* initializer() { return dynamic_cast<MyGameInitializer*>(game->Initializer()); }
    // A failed step ends the wait as well, so true does not mean success: check FailedStep() too.
    // The limit of 400 keeps a stuck start from hanging the test.
    bool startUp() {
        return runUntil(
            [&] { return initializer() && (initializer()->IsGameStarted() || initializer()->FailedStep()); },
            400);
    }
    // Keeps the order FindMarked gives, which the tests compare. It uses the initializer
    // unchecked, so some frames must have run first.
    std::vector<std::string> fullNames(std::string_view marker) {
        std::vector<std::string> out;
        for (const plat::TypeInfo* t : initializer()->FindMarked(marker)) out.push_back(t->fullName());
        return out;
    }

    GameManager* game = nullptr;
};

}  // namespace m3::test
