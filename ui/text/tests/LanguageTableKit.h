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

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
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

// A headless game with the window framework and the game's localisation handler reading the
// shipped table, the resource manager over one bundle (the templates named, every sprite of
// assets/ui/sprites, and the flag sprites "flag_en" 4 x 2 and "flag_zh_cn" 6 x 3), and the sprite
// loader, with the overlays' types. English is the language until a test switches.
class LocalizedFixture : public ResourceFixture {
protected:
    explicit LocalizedFixture(const std::vector<std::string>& templates = {}) {
        shipped.put("config/gameconfig.json", shippedGameConfig());
        plat::TypeRegistry& types = platform().types();
        registerCoreTypes(types);
        registerResourcesTypes(types);
        ui::registerWindowTypes(types);
        ui::registerTextTypes(types);
        ui::registerLocalizeHandler(types);
        ui::registerOverlayTypes(types);
        std::vector<File> files{{"ui/flag_en.png", tinyPng(4, 2)}, {"ui/flag_zh_cn.png", tinyPng(6, 3)}};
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
        plat::Scene& scene = platform().scenes().activeScene();
        plat::Node& rootCanvas = scene.createRoot("RootCanvas");
        rootCanvas.addComponent<plat::RectTransform>();
        rootCanvas.addComponent<plat::Canvas>();
        scene.createRoot("GameManager").addComponent<GameManager>();
        scene.createRoot("KeyEventManager").addComponent<KeyEventManager>();
        platform().log().setCapture(true);
        frames(2);
        startManager();
        scene.createRoot("SpriteLoader").addComponent<SpriteLoader>();
        game = GameManager::instance();
        localize = dynamic_cast<MyLocalizeHandler*>(game->Localize());
        if (localize) localize->SetLanguageTable(shippedLanguageTable());
        game->SetLanguageType(ELanguageType::English);
    }
    plat::Node& rootCanvas() { return game->RootCanvas()->node(); }
    std::size_t countLogged(std::string_view fragment) {
        std::size_t n = 0;
        for (const plat::LogLine& line : platform().log().lines())
            n += line.text.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }

    GameManager* game = nullptr;
    MyLocalizeHandler* localize = nullptr;
};

}  // namespace m3::test
