#pragma once

// The shipped language table (assets/tables/ConfigLanguage_TableData.json) as the lookup the
// localisation handler reads, and a headless game whose localisation handler is the game's.

#include "data/ConfigTables.h"
#include "data/TableDataJsonConverter.h"
#include "resources/ResourcesTypes.h"
#include "resources/SpriteLoader.h"
#include "resources/tests/ResourceFixture.h"
#include "ui/framework/WindowTypes.h"
#include "ui/overlays/OverlayTypes.h"
#include "ui/text/MyLocalizeHandler.h"
#include "ui/text/TextTypes.h"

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
#include "platform/ui/RectTransform.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace m3::test {

inline std::optional<std::string> languageColumn(const ConfigLanguage& row, ELanguageType column) {
    switch (column) {
        case ELanguageType::Zh_cn: return row.zhcn;
        case ELanguageType::Es: return row.es;
        case ELanguageType::Fr: return row.fr;
        case ELanguageType::De: return row.de;
        case ELanguageType::It: return row.it;
        case ELanguageType::Pt: return row.pt;
        case ELanguageType::Ru: return row.ru;
        default: return row.en;
    }
}

inline MyLocalizeHandler::LanguageLookup shippedLanguageTable() {
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/assets/tables/ConfigLanguage_TableData.json");
    std::stringstream text;
    text << in.rdbuf();
    auto rows = std::make_shared<std::map<std::string, ConfigLanguage, std::less<>>>();
    std::unique_ptr<TableDataBase> table = TableDataJsonConverter::Parse(text.str());
    if (auto* language = dynamic_cast<ConfigLanguage_TableData*>(table.get())) {
        for (const ConfigLanguage& row : language->Datas) rows->try_emplace(row.StringID, row);
    }
    return [rows](std::string_view key, ELanguageType column) -> std::optional<std::string> {
        const auto it = rows->find(key);
        return it == rows->end() ? std::nullopt : languageColumn(it->second, column);
    };
}

// The types every headless game of the pages registers: the core's, the resources', the window
// framework's, the texts', the localisation handler and the overlays.
inline void registerHeadlessGameTypes(plat::TypeRegistry& types) {
    registerCoreTypes(types);
    registerResourcesTypes(types);
    ui::registerWindowTypes(types);
    ui::registerTextTypes(types);
    ui::registerLocalizeHandler(types);
    ui::registerOverlayTypes(types);
}

// A headless game started as the pages' tests start it: the shipped game configuration and the
// types above at construction; once the fixture has shipped its bundles, startGame makes the root
// canvas, the game manager and the key manager, captures the log, starts the resource manager (and
// the sprite loader when asked) and reads the shipped language table, in English. A failed test
// prints the log when M3_SHOW_LOG is set.
class HeadlessGameFixture : public ResourceFixture {
protected:
    HeadlessGameFixture() {
        shipped.put("config/gameconfig.json", shippedGameConfig());
        registerHeadlessGameTypes(platform().types());
    }
    ~HeadlessGameFixture() override {
        if (HasFailure() && std::getenv("M3_SHOW_LOG")) std::cerr << logText();
    }

    void startGame(bool spriteLoader = true) {
        plat::Scene& scene = platform().scenes().activeScene();
        plat::Node& root = scene.createRoot("RootCanvas");
        root.addComponent<plat::RectTransform>();
        root.addComponent<plat::Canvas>();
        scene.createRoot("GameManager").addComponent<GameManager>();
        scene.createRoot("KeyEventManager").addComponent<KeyEventManager>();
        platform().log().setCapture(true);
        frames(2);
        startManager();
        if (spriteLoader) scene.createRoot("SpriteLoader").addComponent<SpriteLoader>();
        game = GameManager::instance();
        localize = dynamic_cast<MyLocalizeHandler*>(game->Localize());
        if (localize) localize->SetLanguageTable(shippedLanguageTable());
        game->SetLanguageType(ELanguageType::English);
    }
    std::size_t countLogged(std::string_view fragment) {
        std::size_t n = 0;
        for (const plat::LogLine& line : platform().log().lines())
            n += line.text.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }
    std::string logText() {
        std::string all;
        for (const plat::LogLine& line : platform().log().lines()) all += line.text + "\n";
        return all;
    }

    GameManager* game = nullptr;
    MyLocalizeHandler* localize = nullptr;
};

// A started headless game with a resource manager over one bundle (the templates named, every
// sprite of assets/ui/sprites, and the flag sprites "flag_en" 4 x 2 and "flag_zh_cn" 6 x 3).
class LocalizedFixture : public HeadlessGameFixture {
protected:
    // extra: further files for the bundle (controllers, skeletons a widget needs).
    explicit LocalizedFixture(const std::vector<std::string>& templates = {}, std::vector<File> extra = {}) {
        std::vector<File> files{{"ui/flag_en.png", tinyPng(4, 2)}, {"ui/flag_zh_cn.png", tinyPng(6, 3)}};
        for (File& file : extra) files.push_back(std::move(file));
        const std::filesystem::path source(M3_SOURCE_DIR);
        for (const std::string& name : templates)
            files.push_back({"ui/" + name + ".tmpl.json",
                             readAll(source / "assets/ui/templates" / (name + ".tmpl.json"))});
        for (const char* controller :
             {"Permanent_FloatTips_Controller.json", "Permanent_AwardPreview_Controller.json"})
            files.push_back({std::string("ui/") + controller, readAll(source / "assets/anim" / controller)});
        for (const auto& entry : std::filesystem::directory_iterator(source / "assets/anim")) {
            const std::string file = entry.path().filename().string();
            if (file.rfind("LoadingPiece_", 0) == 0 || file == "Fx_GiftBox.skel.json")
                files.push_back({"ui/" + file, readAll(entry.path())});
        }
        for (const auto& entry : std::filesystem::directory_iterator(source / "assets/ui/sprites")) {
            if (entry.path().extension() == ".png")
                files.push_back({"ui/" + entry.path().filename().string(), readAll(entry.path())});
        }
        bundle({"ui.ab", files});
        ship();
        startGame();
    }
    plat::Node& rootCanvas() { return game->RootCanvas()->node(); }
};

}  // namespace m3::test
