/*
 * Times the opening and closing of one page through the window handler, with its template read
 * from a bundle as in a shipped game. ship writes a small set of shipped files into a temporary
 * folder, and PageGame starts a headless game on them: paths, types, GameManager, then the
 * resource system. The name Page_Bench ties the parts together, being the registered type, the
 * template asset and the window name, so it has to change in all of them at once.
 */
#include "resources/ResourceManager.h"
#include "resources/ResourcesTypes.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/WindowHandler.h"
#include "ui/framework/WindowTypes.h"

#include "core/CoreTypes.h"
#include "core/app/AppPlatform.h"
#include "core/app/GameManager.h"
#include "core/files/FileHelper.h"
#include "core/files/PathTool.h"
#include "core/log/LogUtil.h"

#include "platform/HeadlessRunner.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/res/Bundle.h"
#include "platform/res/BundleManifest.h"
#include "platform/res/ZipWriter.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace m3 {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The hooks are empty, so the timing shows the framework's share of the work and none of a page's
// own.
class BenchPage : public ui::UIBase {
public:
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void InitData(const ui::WindowArgs&) override {}
    void OnRelease() override {}
};

// A page of 200 nodes: 20 rows of a panel with 9 images.
std::string pageTemplate() {
    json rows = json::array();
    // Each row is 1 panel and 9 images, so 20 rows make 200 nodes; the page's root comes on top of
    // these.
    for (int r = 0; r < 20; ++r) {
        json cells = json::array();
        for (int c = 0; c < 9; ++c) {
            // Cells are 100 wide and 110 apart, from -440 for the first to 440 for the ninth,
            // which centres them in the 1000-wide row.
            cells.push_back({{"name", "Img_" + std::to_string(c)},
                             {"rect", {{"anchoredPosition", {c * 110 - 440, 0}}, {"sizeDelta", {100, 80}}}},
                             {"components", {{{"type", "Image"}, {"color", "#3d6db5"}}}}});
        }
        // Rows go down in steps of 90, from 900 to 900 - 19 * 90 = -810; at 80 high they leave
        // gaps of 10.
        rows.push_back({{"name", "Nd_Row" + std::to_string(r)},
                        {"rect", {{"anchoredPosition", {0, 900 - r * 90}}, {"sizeDelta", {1000, 80}}}},
                        {"components", {{{"type", "Image"}, {"color", "#1b2a49"}}}},
                        {"children", cells}});
    }
    // Anchors from 0 to 1 with a zero size delta make the page fill its parent.
    return json{{"format", 1},
                {"root",
                 {{"name", "Page_Bench"},
                  {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
                  {"components", {{{"type", "Canvas"}}, {{"type", "GraphicRaycaster"}}}},
                  {"children", rows}}}}
        .dump();
}

void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// What the packer ships for one bundle of one page: the bundle, the manifest and index bundles,
// the bundle list and the built-in index.
void ship(const fs::path& shipped) {
    const fs::path bundles = shipped / "AssetBundles";
    json list = json::array();
    // The hash and the size are taken from the file on disk, so this may run only after the bundle
    // has been written.
    const auto entry = [&](const std::string& name) {
        list.push_back({{"bundleName", name},
                        {"md5", FileHelper::GetMD5HashFromFilePath((bundles / name).string()).value()},
                        {"size", fs::file_size(bundles / name)}});
    };
    // Packs one asset with the bundle.json that describes it, writes the zip under the bundle's
    // name and then adds it to the list.
    const auto one = [&](const std::string& bundle, const std::string& path, plat::AssetKind kind,
                         const std::string& text, const std::string& name) {
        plat::BundleDescription d{bundle, {}, {}, {{path, name, kind}}};
        plat::ZipWriter zip;
        zip.add(path, text);
        zip.add("bundle.json", plat::bundleJsonText(d));
        fs::create_directories(bundles);
        (void)zip.write(bundles / bundle);
        entry(bundle);
    };
    one("pages.ab", "ui/Page_Bench.tmpl.json", plat::AssetKind::Template, pageTemplate(), "Page_Bench");
    plat::BundleManifest manifest;
    manifest.add("pages.ab", {});
    (void)manifest.finish();
    one("AssetBundles", "AssetBundleManifest", *plat::assetKindFromName("Manifest"), manifest.toJson(),
        "AssetBundleManifest");
    // The path here has to match the one the template was packed under, since the index is what
    // leads from an asset to its bundle.
    const json index = json::array({{{"AbName", "pages.ab"}, {"AssetPath", "ui/Page_Bench.tmpl.json"}}});
    one("asset2abmap.ab", "asset2abmap", *plat::assetKindFromName("TextAsset"), index.dump(), "asset2abmap");
    // Written after the three bundles, because each call above adds its entry to the list; any
    // earlier and entries would be missing.
    writeFile(shipped / "Resources/ABconfig.json",
              json{{"ResVersion", "1"}, {"BundleInfoList", list}}.dump());
    // Lists ABconfig under its name without extension, pointing to the file just written beside
    // this index.
    writeFile(shipped / "Resources/builtin.index.json",
              json{{"format", 1},
                   {"assets", {{{"path", "ABconfig"}, {"file", "ABconfig.json"}, {"kind", "TextAsset"}}}}}
                  .dump());
    std::ifstream config(std::string(M3_SOURCE_DIR) + "/assets/config/gameconfig.json", std::ios::binary);
    writeFile(shipped / "config/gameconfig.json", std::string(std::istreambuf_iterator<char>(config), {}));
}

// A running game on its own temporary folder. Construction order carries much of the set-up, both
// among the members and within the constructor.
struct PageGame {
    PageGame() : runner(options()) {
        // The files have to be in place before the resource system's Init task reads them below.
        ship(shipped);
        (void)PathTool::Init(data.string(), shipped.string());
        plat::TypeRegistry& types = runner.platform().types();
        registerCoreTypes(types);
        registerResourcesTypes(types);
        ui::registerWindowTypes(types);
        types.add<BenchPage, ui::UIBase>("Page_Bench");
        plat::Scene& scene = runner.platform().scenes().activeScene();
        plat::Node& canvas = scene.createRoot("RootCanvas");
        canvas.addComponent<plat::RectTransform>();
        canvas.addComponent<plat::Canvas>();
        scene.createRoot("GameManager").addComponent<GameManager>();
        runner.advance(2);
        LogUtil::SetLogLevelQuiet(E_LogLevel::Error);  // the page's own info lines are not timed
        ResourceManager* resources = ResourceManager::instance();
        resources->SetAssetSystemOptions({shipped / "Resources", {}, 1});
        plat::TaskHandle init = resources->startTask(resources->Init());
        // Init runs as a task that moves on with the frames. The limit of 50 keeps a start that
        // never finishes from hanging the bench.
        for (int i = 0; i < 50 && init.isRunning(); ++i) runner.advance(1);
        // May be null; the benchmark checks it before use.
        windows = ui::WindowHandler::Current();
    }
    // The path and log settings are static and would outlive this game, so they are reset with it.
    ~PageGame() {
        PathTool::Reset();
        LogUtil::Reset();
        fs::remove_all(root);
    }
    // Called while the runner is being initialised, it also creates the folders and fills in the
    // three paths that the constructor body uses.
    plat::PlatformOptions options() {
        // mkdtemp writes the unique name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/m3-bench-XXXXXX";
        root = ::mkdtemp(pattern);
        data = root / "data";
        shipped = root / "shipped";
        fs::create_directories(data);
        fs::create_directories(shipped);
        plat::PlatformOptions o = plat::HeadlessRunner::testOptions();
        o.persistentDataPath = data;
        o.streamingAssetsPath = shipped;
        return o;
    }

    // Declared ahead of the runner because options() assigns these paths while the runner is being
    // constructed; placed after it, they would not exist yet.
    fs::path root, data, shipped;
    plat::HeadlessRunner runner;
    // Needs the runner's platform, so it is made after the runner and ends before it.
    AppPlatform::Scope playing{runner.platform()};
    ui::WindowHandler* windows = nullptr;
};

// Opening a 200-node page (template from its bundle, instantiated, attached, sorted, focused)
// and closing it again, with the two frames in which its object leaves and is freed.
void BM_PageOpenAndClose(benchmark::State& state) {
    PageGame game;
    if (!game.windows) {
        state.SkipWithError("no window handler");
        return;
    }
    for (auto _ : state) {
        auto entry = std::make_shared<ui::UIWindow>();
        entry->WindowName = "Page_Bench";
        // With a synchronous load the page is there when SwitchWindow returns, which the check
        // below relies on.
        entry->IsAsyncLoad = false;
        game.windows->SwitchWindow(entry, false);
        // Exactly one window means both that this page opened and that the one from the previous
        // iteration has gone.
        if (game.windows->Windows().size() != 1) {
            state.SkipWithError("the page did not open");
            return;
        }
        game.windows->ReturnBack(1, {}, true, true);
        // These frames belong to the timing: freeing the page is part of its cost, and closed
        // pages do not pile up from one iteration to the next.
        game.runner.advance(2);
    }
}
BENCHMARK(BM_PageOpenAndClose)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace m3
