// Localised text at scale: a language switch that re-applies 2,000 registered texts (target under
// 20 ms), and one frame that rebuilds a 400-glyph text under an outline and a three-key gradient
// (target under 0.2 ms).

#include "ui/effects/CustomGradient.h"
#include "ui/effects/CustomOutline.h"
#include "ui/text/MyLocalizeHandler.h"
#include "ui/text/TextTypes.h"

#include "core/CoreTypes.h"
#include "core/app/GameManager.h"
#include "core/config/GameConfig.h"
#include "core/util/DisplayUtil.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace m3::bench {
namespace {

// A shipped folder holding the game configuration, removed with the game.
struct ShippedFolder {
    // Copies the configuration out of the source tree. Overwriting matters when a folder of the
    // same process id is left over, since the copy would otherwise throw on the existing file.
    ShippedFolder() {
        path = std::filesystem::temp_directory_path() / ("m3_bench_text_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path / "config");
        std::filesystem::copy_file(std::filesystem::path(M3_SOURCE_DIR) / "assets/config/gameconfig.json",
                                   path / "config/gameconfig.json",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The overload taking an error code is used so that a failed removal does not throw out of the
    // destructor.
    ~ShippedFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// The writable data path lies inside the shipped folder, so removing that folder removes both.
plat::PlatformOptions options(const std::filesystem::path& shipped) {
    plat::PlatformOptions o = plat::HeadlessRunner::testOptions();
    o.streamingAssetsPath = shipped;
    o.persistentDataPath = shipped / "data";
    return o;
}

// The order of the members matters: the folder is made before the runner that is given its path,
// and is removed after the runner has gone.
struct LocalizedGame {
    ShippedFolder shipped;
    plat::HeadlessRunner runner{options(shipped.path)};
    MyLocalizeHandler* localize = nullptr;
    LocalizedGame() {
        runner.platform().log().setEcho(false);
        registerCoreTypes(runner.platform().types());
        ui::registerTextTypes(runner.platform().types());
        ui::registerLocalizeHandler(runner.platform().types());
        plat::Scene& scene = runner.platform().scenes().activeScene();
        plat::Node& root = scene.createRoot("RootCanvas");
        root.addComponent<plat::RectTransform>();
        root.addComponent<plat::Canvas>();
        scene.createRoot("GameManager").addComponent<GameManager>();
        // Two frames run before the localize handler is fetched, giving GameManager time to start.
        runner.advance(2);
        localize = dynamic_cast<MyLocalizeHandler*>(GameManager::instance()->Localize());
        auto rows =
            std::make_shared<std::map<std::string, std::pair<std::string, std::string>, std::less<>>>();
        // Each row holds the Chinese text first and the English second: key_7 gives "文本7：{0}" and
        // "Text 7: {0}".
        for (int i = 0; i < 200; ++i)
            (*rows)["key_" + std::to_string(i)] = {"文本" + std::to_string(i) + "：{0}",
                                                   "Text " + std::to_string(i) + ": {0}"};
        // The lookup holds the rows by shared pointer, so they live as long as the function does,
        // beyond this constructor.
        localize->SetLanguageTable(
            [rows](std::string_view key, ELanguageType column) -> std::optional<std::string> {
                // The map's transparent comparison lets a string_view be looked up without
                // building a std::string for each call.
                const auto it = rows->find(key);
                if (it == rows->end()) return std::nullopt;
                // Any column other than Zh_cn reads as English.
                return column == ELanguageType::Zh_cn ? it->second.first : it->second.second;
            });
        // The game starts in English, so the first timed switch, which goes to Chinese, is a real
        // change.
        GameManager::instance()->SetLanguageType(ELanguageType::English);
    }
    // The body runs before the members are destroyed, so the current configuration is reset while
    // the runner and the folder still exist.
    ~LocalizedGame() { GameConfig::ResetCurrent(); }
};

void BM_LanguageSwitchTwoThousandTexts(benchmark::State& state) {
    LocalizedGame game;
    plat::Node& root = GameManager::instance()->RootCanvas()->node();
    for (int i = 0; i < 2000; ++i) {
        plat::Node& n = root.createChild("Txt_" + std::to_string(i));
        n.addComponent<plat::RectTransform>().setSizeDelta({300, 60});
        auto& text = n.addComponent<plat::Text>();
        // Every fourth text is a literal, which makes 500 literals and 1,500 keyed texts. The
        // keyed ones share 150 keys, ten texts to a key: text 205 takes key_5 with the argument
        // 205.
        if (i % 4 == 3) {
            DisplayExtensions::SetSimpleStr(text, "literal");
        } else {
            DisplayExtensions::SetStr(text, "key_" + std::to_string(i % 200), {i});
        }
    }
    bool chinese = false;
    for (auto _ : state) {
        // The language flips each time, so no iteration asks for the one already set.
        chinese = !chinese;
        game.localize->SetCurrentLanguage(chinese ? ELanguageType::Zh_cn : ELanguageType::English);
    }
    state.counters["texts"] = 2000;
}
BENCHMARK(BM_LanguageSwitchTwoThousandTexts)->Unit(benchmark::kMillisecond);

void BM_OutlinedGradientTextFrame(benchmark::State& state) {
    plat::HeadlessRunner runner;
    runner.platform().log().setEcho(false);
    plat::Node& root = runner.platform().scenes().activeScene().createRoot("RootCanvas");
    root.addComponent<plat::RectTransform>();
    root.addComponent<plat::Canvas>();
    plat::Node& n = root.createChild("Txt_Title");
    n.addComponent<plat::RectTransform>().setSizeDelta({1000, 1600});
    auto& text = n.addComponent<plat::Text>();
    text.setFontSize(40);
    std::string content;
    // The letters A to Z repeat without spaces, so all 400 characters are visible glyphs.
    for (int i = 0; i < 400; ++i) content += static_cast<char>('A' + i % 26);
    text.setText(content);
    n.addComponent<CustomOutline>().SetColor({0.2f, 0.1f, 0.0f, 1.0f});
    auto& gradient = n.addComponent<CustomGradient>();
    // The keys sit at the start, middle and end of the gradient's 0 to 1 range.
    gradient.gradientColor.colorKeys = {
        {{1, 0.9f, 0.3f, 1}, 0}, {{1, 0.5f, 0.1f, 1}, 0.5f}, {{0.8f, 0.2f, 0, 1}, 1}};
    // These frames take the first layout and mesh build out of the timing.
    runner.advance(2);
    for (auto _ : state) {
        // The content never changes, so the text has to be marked dirty by hand for the next frame
        // to rebuild its mesh and run the effects over it.
        text.setVerticesDirty();
        runner.advance(1);
        benchmark::DoNotOptimize(text.mesh().currentVertCount());
    }
    state.counters["glyphs"] = 400;
}
BENCHMARK(BM_OutlinedGradientTextFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace m3::bench
