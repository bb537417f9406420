/*
 * Draws one template to a software surface, either by itself or inside a running game in a chosen
 * language. drawTemplate sets a preparation step that registers the game's component types and,
 * when no data folder is given, a second place to look for animation data; it then hands over to
 * the plain snapshot or to localizedSnapshot. The latter reads the language table before it starts
 * the game, and gives the game that table and the language before the template loads. Failures
 * travel back as error results. GameConfig's current configuration outlives the runner, so it is
 * reset once the game has been started.
 */
#include "tools/m3view/TemplateView.h"

#include "app/GameApp.h"

#include "data/ConfigTables.h"
#include "data/TableDataJsonConverter.h"

#include "core/app/GameManager.h"
#include "core/config/GameConfig.h"
#include "core/json/JsonHelper.h"
#include "core/json/JsonMember.h"

#include "platform/HeadlessRunner.h"
#include "platform/Platform.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/storage/FileReader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/UiSystem.h"

#include <map>
#include <string>
#include <unistd.h>

namespace m3::view {

namespace {

// The game's table reader refuses deeper text the same way (copying parsed JSON recurses).
constexpr int kMaxTableNesting = 32;

// Every language other than Zh_cn reads the English column.
std::optional<std::string> column(const ConfigLanguage& row, ELanguageType language) {
    return language == ELanguageType::Zh_cn ? row.zhcn : row.en;
}

// A folder for the game's own files while it draws, removed afterwards.
struct ScratchFolder {
    // The process id keeps two m3view processes running at once out of each other's folder:
    // process 4321 uses m3view-4321.
    ScratchFolder()
        : path(std::filesystem::temp_directory_path() / ("m3view-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    // The overload with an error code is used because a destructor must not throw. A folder that
    // can't be removed is left behind silently.
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// The template drawn in a running game in the language.
plat::Result<std::shared_ptr<SDL_Surface>> localizedSnapshot(const std::filesystem::path& file,
                                                             const plat::SnapshotOptions& options,
                                                             ELanguageType language) {
    if (options.width < 1 || options.height < 1 || options.width > 8192 || options.height > 8192)
        return plat::makeError("size refused: each side 1..8192");
    // Templates sit two folders below the assets folder: for game/ui/pages/a.tmpl.json this is
    // game/ui/pages/../.., that is, game.
    const std::filesystem::path assets = file.parent_path() / ".." / "..";
    plat::Result<MyLocalizeHandler::LanguageLookup> table =
        readLanguageTable(assets / "tables/ConfigLanguage_TableData.json");
    if (!table) return plat::makeError(table.error());
    // Declared before the runner, so it is destroyed after it and the folder is still there while
    // the game shuts down.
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
    // Called without a check, so it must be set; drawTemplate does that. It has to come before the
    // template loads, because it registers the component types the template may name.
    options.prepare(platform);
    plat::Scene& scene = platform.scenes().activeScene();
    plat::Node& canvas = scene.createRoot("RootCanvas");
    canvas.addComponent<plat::RectTransform>();
    canvas.addComponent<plat::Canvas>();
    canvas.addComponent<plat::GraphicRaycaster>();
    scene.createRoot("GameManager").addComponent<GameManager>();
    runner.advance(2);
    // The two frames above give the game time to start. No manager, or a localiser of another
    // type, is taken as a failed start.
    GameManager* game = GameManager::instance();
    auto* localize = game ? dynamic_cast<MyLocalizeHandler*>(game->Localize()) : nullptr;
    if (!localize) {
        GameConfig::ResetCurrent();
        return plat::makeError(assets.string() + ": the game did not start (config/gameconfig.json)");
    }
    // Table and language are in place before the template loads, so its texts don't first appear
    // in another language.
    localize->SetLanguageTable(std::move(table).value());
    game->SetLanguageType(language);
    plat::Result<plat::Node*> loaded = platform.ui().templates().load(file, &canvas);
    // Images are checked only for a template that loaded. Otherwise this holds a plain success,
    // and the load error is the one returned below.
    plat::Result<> images = loaded ? plat::TemplateLoader::checkImages(*loaded.value()) : plat::Result<>();
    plat::Result<std::shared_ptr<SDL_Surface>> shot = plat::makeError("not drawn");
    if (loaded && images) {
        // The new nodes get two frames before anything looks at them. The optional inspect call
        // comes before the screenshot, so it sees the scene that is about to be drawn.
        runner.advance(2);
        if (options.inspect) options.inspect(platform, *loaded.value());
        shot = plat::screenshot(platform, *fonts);
    }
    // Placed ahead of the three returns so that each of them leaves the configuration reset.
    GameConfig::ResetCurrent();
    if (!loaded) return plat::makeError(loaded.error());
    if (!images) return plat::makeError(file.string() + ": " + images.error());
    return shot;
}

}  // namespace

plat::Result<MyLocalizeHandler::LanguageLookup> readLanguageTable(const std::filesystem::path& file) {
    plat::Result<std::string> text = plat::FileReader::read(file);
    if (!text) return plat::makeError(text.error());
    // Checked before parsing: a deep text would overflow the stack.
    if (JsonHelper::NestsDeeperThan(text.value(), kMaxTableNesting))
        return plat::makeError(file.string() + ": nests deeper than " + std::to_string(kMaxTableNesting) +
                               " levels; not a language table");
    // With exceptions off, bad text gives a discarded value, reported with the file's name and
    // without its content.
    Json json = Json::parse(text.value(), nullptr, false);
    if (json.is_discarded()) return plat::makeError(file.string() + ": not valid JSON; not a language table");
    std::unique_ptr<TableDataBase> table;
    try {
        table = TableDataJsonConverter::Read(json);
    } catch (const JsonReadError& e) {
        return plat::makeError(file.string() + ": " + e.what());
    }
    // The reader picks the table type from the JSON, so a valid table of another kind gets this
    // far and is refused here. A null table fails the cast too.
    auto* language = dynamic_cast<ConfigLanguage_TableData*>(table.get());
    if (!language) return plat::makeError(file.string() + ": not a language table (\"TableName\")");
    auto rows = std::make_shared<std::map<std::string, ConfigLanguage, std::less<>>>();
    // try_emplace keeps the first row when a StringID occurs twice; later ones are ignored.
    for (const ConfigLanguage& row : language->Datas) rows->try_emplace(row.StringID, row);
    // The lookup shares ownership of the rows, so it stays valid, copies included, after this
    // function and the parsed table are gone. The map's transparent comparison lets it search by
    // string_view without building a string. An unknown key gives nullopt.
    return MyLocalizeHandler::LanguageLookup(
        [rows](std::string_view key, ELanguageType language) -> std::optional<std::string> {
            const auto it = rows->find(key);
            return it == rows->end() ? std::nullopt : column(it->second, language);
        });
}

plat::Result<std::shared_ptr<SDL_Surface>> drawTemplate(const std::filesystem::path& file,
                                                        plat::SnapshotOptions options,
                                                        std::optional<ELanguageType> language) {
    // Every component type the game registers, so every shipped template loads as the game loads it.
    // Without --data, animation data is looked up in the assets' anim folder and, as the game's
    // shell bundle holds the pages' common controller, in its shell folder.
    const std::filesystem::path shell =
        options.data.empty() ? file.parent_path() / ".." / ".." / "shell" : std::filesystem::path();
    // Replaces any prepare function the caller had set. The shell path is captured by value, and
    // it is empty when a data folder was given, in which case no resolver is installed.
    options.prepare = [shell](plat::Platform& platform) {
        app::registerGameTypes(platform);
        if (shell.empty()) return;
        platform.ui().templates().setDataResolver(
            [shell](std::string_view name,
                    plat::TemplateDataKind kind) -> std::optional<plat::Result<std::string>> {
                static constexpr std::string_view kEndings[] = {".json", ".skel.json", ".wav"};
                if (name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
                    return std::nullopt;  // the loader refuses it with its own error
                // The kind's number picks the ending, so kEndings must keep the order of
                // TemplateDataKind. The name "page" with kind 1 becomes shell/page.skel.json.
                const std::filesystem::path candidate =
                    shell / (std::string(name) + std::string(kEndings[static_cast<std::size_t>(kind)]));
                std::error_code ec;
                // No such file gives nullopt, meaning that this resolver has no answer. A file
                // that exists but can't be read returns its read error instead, so the real cause
                // is not hidden.
                if (!std::filesystem::is_regular_file(candidate, ec)) return std::nullopt;
                return plat::FileReader::read(candidate);
            });
    };
    return language ? localizedSnapshot(file, options, *language) : plat::snapshotTemplate(file, options);
}

}  // namespace m3::view
