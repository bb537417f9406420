// m3view TEMPLATE.tmpl.json [--size WxH] --out FILE.png [--sprites DIR] [--data DIR] [--lang zh_cn|en]
// Lays out one template and draws it to a PNG. Exit 0 done, 2 bad input (one line on stderr):
// a template that does not load, or an image it shows that does not decode.
// With --lang the template is drawn in a running game in that language: its localised texts come
// from the language table of the assets folder (the template's ../..), in the language's font.

#include "pages/level/LevelPageTypes.h"

#include "data/ConfigTables.h"
#include "data/TableDataJsonConverter.h"
#include "ui/framework/InputAndListTypes.h"
#include "ui/framework/WindowTypes.h"
#include "ui/overlays/OverlayTypes.h"
#include "ui/text/MyLocalizeHandler.h"
#include "ui/text/TextTypes.h"

#include "core/CoreTypes.h"
#include "core/app/GameManager.h"
#include "core/config/GameConfig.h"

#include "platform/HeadlessRunner.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/storage/FileReader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/UiSystem.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

int usage(const std::string& why) {
    std::fprintf(stderr,
                 "m3view: %s\nusage: m3view TEMPLATE.tmpl.json [--size WxH] --out FILE.png [--sprites DIR] "
                 "[--data DIR] [--lang zh_cn|en]\n",
                 why.c_str());
    return 2;
}

// A fault in the input: one line naming the file and what is wrong.
int fault(const std::string& what) {
    std::fprintf(stderr, "m3view: %s\n", what.c_str());
    return 2;
}

bool parseSize(std::string_view s, int& w, int& h) {
    const std::size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    try {
        std::size_t used = 0;
        const std::string a(s.substr(0, x));
        const std::string b(s.substr(x + 1));
        w = std::stoi(a, &used);
        if (used != a.size()) return false;
        h = std::stoi(b, &used);
        return used == b.size();
    } catch (...) {
        return false;
    }
}

std::optional<std::string> column(const m3::ConfigLanguage& row, m3::ELanguageType language) {
    return language == m3::ELanguageType::Zh_cn ? row.zhcn : row.en;
}

// The language table of the assets folder, or what is wrong with it.
m3::plat::Result<m3::MyLocalizeHandler::LanguageLookup> languageTable(const std::filesystem::path& assets) {
    const std::filesystem::path file = assets / "tables/ConfigLanguage_TableData.json";
    m3::plat::Result<std::string> text = m3::plat::FileReader::read(file);
    if (!text) return m3::plat::makeError(text.error());
    std::unique_ptr<m3::TableDataBase> table = m3::TableDataJsonConverter::Parse(text.value());
    auto* language = dynamic_cast<m3::ConfigLanguage_TableData*>(table.get());
    if (!language) return m3::plat::makeError(file.string() + ": not a language table");
    auto rows = std::make_shared<std::map<std::string, m3::ConfigLanguage, std::less<>>>();
    for (const m3::ConfigLanguage& row : language->Datas) rows->try_emplace(row.StringID, row);
    return m3::MyLocalizeHandler::LanguageLookup(
        [rows](std::string_view key, m3::ELanguageType language) -> std::optional<std::string> {
            const auto it = rows->find(key);
            return it == rows->end() ? std::nullopt : column(it->second, language);
        });
}

// A folder for the game's own files while it draws, removed afterwards.
struct ScratchFolder {
    ScratchFolder()
        : path(std::filesystem::temp_directory_path() / ("m3view-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// The template drawn in a running game in the language.
m3::plat::Result<std::shared_ptr<SDL_Surface>> localizedSnapshot(const std::filesystem::path& file,
                                                                 const m3::plat::SnapshotOptions& options,
                                                                 m3::ELanguageType language) {
    namespace plat = m3::plat;
    if (options.width < 1 || options.height < 1 || options.width > 8192 || options.height > 8192)
        return plat::makeError("size refused: each side 1..8192");
    const std::filesystem::path assets = file.parent_path() / ".." / "..";
    plat::Result<m3::MyLocalizeHandler::LanguageLookup> table = languageTable(assets);
    if (!table) return plat::makeError(table.error());
    ScratchFolder scratch;
    plat::PlatformOptions o = plat::HeadlessRunner::testOptions();
    o.streamingAssetsPath = assets;  // the game configuration: config/gameconfig.json
    o.persistentDataPath = scratch.path;
    plat::HeadlessRunner runner(o);
    plat::Platform& platform = runner.platform();
    platform.log().setEcho(false);
    if (!platform.app().setScreenSize(options.width, options.height))
        return plat::makeError("bad screen size");
    platform.ui().setSpriteFolder(options.sprites.empty() ? file.parent_path() / ".." / "sprites"
                                                          : options.sprites);
    const std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform);
    platform.ui().templates().setDataFolder(options.data.empty() ? assets / "anim" : options.data);
    m3::registerCoreTypes(platform.types());
    m3::ui::registerWindowTypes(platform.types());
    m3::registerInputAndListTypes(platform.types());
    m3::ui::registerTextTypes(platform.types());
    m3::ui::registerLocalizeHandler(platform.types());
    m3::ui::registerOverlayTypes(platform.types());
    m3::registerLevelWidgetTypes(platform.types());
    plat::Scene& scene = platform.scenes().activeScene();
    plat::Node& canvas = scene.createRoot("RootCanvas");
    canvas.addComponent<plat::RectTransform>();
    canvas.addComponent<plat::Canvas>();
    canvas.addComponent<plat::GraphicRaycaster>();
    scene.createRoot("GameManager").addComponent<m3::GameManager>();
    runner.advance(2);
    m3::GameManager* game = m3::GameManager::instance();
    auto* localize = game ? dynamic_cast<m3::MyLocalizeHandler*>(game->Localize()) : nullptr;
    if (!localize)
        return plat::makeError(assets.string() + ": the game did not start (config/gameconfig.json)");
    localize->SetLanguageTable(std::move(table).value());
    game->SetLanguageType(language);
    plat::Result<plat::Node*> loaded = platform.ui().templates().load(file, &canvas);
    if (!loaded) return plat::makeError(loaded.error());
    if (plat::Result<> images = plat::TemplateLoader::checkImages(*loaded.value()); !images)
        return plat::makeError(file.string() + ": " + images.error());
    runner.advance(2);
    plat::Result<std::shared_ptr<SDL_Surface>> shot = plat::screenshot(platform, *fonts);
    m3::GameConfig::ResetCurrent();
    return shot;
}

}  // namespace

int main(int argc, char** argv) {
    std::string templ;
    std::string out;
    m3::plat::SnapshotOptions options;
    std::optional<m3::ELanguageType> language;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--size" && i + 1 < argc) {
            if (!parseSize(argv[++i], options.width, options.height)) return usage("--size wants WxH");
        } else if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--sprites" && i + 1 < argc) {
            options.sprites = argv[++i];
        } else if (a == "--data" && i + 1 < argc) {
            options.data = argv[++i];
        } else if (a == "--lang" && i + 1 < argc) {
            const std::string_view l = argv[++i];
            if (l == "zh_cn") {
                language = m3::ELanguageType::Zh_cn;
            } else if (l == "en") {
                language = m3::ELanguageType::English;
            } else {
                return usage("--lang wants zh_cn or en");
            }
        } else if (!a.empty() && a[0] != '-' && templ.empty()) {
            templ = a;
        } else {
            return usage("unknown argument '" + std::string(a) + "'");
        }
    }
    if (templ.empty() || out.empty()) return usage("a template and --out are needed");
    auto shot =
        language ? localizedSnapshot(templ, options, *language) : m3::plat::snapshotTemplate(templ, options);
    if (!shot) return fault(shot.error());
    if (auto saved = m3::plat::savePng(*shot.value(), out); !saved) return fault(saved.error());
    return 0;
}
