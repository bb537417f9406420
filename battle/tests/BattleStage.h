#pragma once

// A headless game for the battle's tests: the resource manager over a built-in store holding
// the templates a test names (by catalogue asset name), the pool service, the battle's view
// classes, a stand-in battle scene ("ElementRoot", "Background_Cover", "ChessBoard"), an engine
// context with the shipped configuration, and levels served by key.

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattleTypes.h"

#include "resources/ComponentPoolManager.h"
#include "resources/tests/ResourceFixture.h"
#include "ui/effects/EffectLoader.h"

#include "platform/scene/Renderer.h"

#include "engine/core/EngineContext.h"
#include "engine/director/GameDirector.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace m3::test {

inline std::string readLevelFile(const std::string& name) {
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/assets/levels/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A template of one sprite view of class viewClass, its renderer on the root.
inline std::string spriteViewTemplate(const std::string& name, const std::string& viewClass) {
    return R"({"format": 1, "root": {"name": ")" + name +
           R"(", "components": [{"type": "SpriteRenderer"}, {"type": ")" + viewClass +
           R"(", "_sprite": {"ref": ")" + name + R"("}}]}})";
}
// A particle template that lasts the given seconds.
inline std::string particleTemplate(const std::string& name, double seconds, bool loop = false) {
    return R"({"format": 1, "root": {"name": ")" + name +
           R"(", "components": [{"type": "ParticleEntity", "maxDuration": )" + std::to_string(seconds) +
           R"(, "isLoop": )" + (loop ? "true" : "false") + "}]}}";
}

class BattleStage : public ResourceFixture {
protected:
    using Templates = std::map<std::string, std::string>;  // asset name -> template text

    BattleStage() {
        EXPECT_TRUE(context_.config().Cof_SetConfigData(std::string(M3_SOURCE_DIR) +
                                                        "/assets/engine/MatchThreeConfig.yaml"));
        registerBattleTypes(platform().types());
        RegisterEffectTemplateTypes(platform().ui());
        BattleHelper::ClearLevelRuntimeCache();
        BattleHelper::SetLevelTextSource([this](std::string_view key) -> std::optional<std::string> {
            const auto found = levels.find(std::string(key));
            if (found == levels.end()) return std::nullopt;
            return found->second;
        });
    }
    ~BattleStage() override {
        if (BattleManager* manager = BattleManager::getInstance()) manager->QuitGame();
        frames(30);  // the pools' destruction runs over frames
        BattleManager::SetServices({});
        BattleHelper::SetLevelTextSource({});
        BattleHelper::ClearLevelRuntimeCache();
        GameDirector::getInstance().exitGame();
    }

    // The store (templates, and text assets by name), the resource manager, the pool service and
    // the battle scene.
    void start(const Templates& templates, const Templates& texts = {}, const Templates& sprites = {}) {
        nlohmann::json map = nlohmann::json::object();
        for (const auto& [name, png] : sprites) {
            builtin("sprites/" + name, "sprites/" + name + ".png", "Sprite", png);
            map[name] = "sprites/" + name;
        }
        for (const auto& [name, text] : texts) {
            builtin("texts/" + name, "texts/" + name + ".txt", "TextAsset", text);
            map[name] = "texts/" + name;
        }
        for (const auto& [name, text] : templates) {
            builtin("battle/" + name, "battle/" + name + ".tmpl.json", "Template", text);
            map[name] = "battle/" + name;
        }
        builtin("resorcesmap", "resorcesmap.json", "TextAsset", map.dump());
        ship();
        startManager(true);
        poolService =
            &platform().scenes().activeScene().createRoot("Pools").addComponent<ComponentPoolManager>();
        plat::Node& battle = platform().scenes().activeScene().createRoot("Battle");
        elementRoot = &battle.createChild("ElementRoot");
        plat::Node& cover = battle.createChild("Background_Cover");
        coverRenderer = &cover.addComponent<plat::SpriteRenderer>();
        battle.createChild("ChessBoard");
    }

    // A battle of the level, its pools filled; the callback's result is checked.
    BattleManager& enter(std::int32_t levelId, int frameBudget = 120) {
        BattleManager& manager = BattleManager::CreateInstance();
        bool called = false;
        manager.InitData(EnterBattleData{levelId, ELevelType::Normal, {}, 0}, [&](const Result<>& loaded) {
            called = true;
            EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? std::string() : loaded.error());
        });
        EXPECT_TRUE(runUntil([&] { return called; }, frameBudget));
        return manager;
    }
    BattlePoolManager& pools() { return *BattlePoolManager::getInstance(); }

    EngineContext context_;
    EngineContext::Scope scope_{context_};
    std::map<std::string, std::string> levels{{"Level_1", readLevelFile("plain_4colors.json")}};
    ComponentPoolManager* poolService = nullptr;
    plat::Node* elementRoot = nullptr;
    plat::SpriteRenderer* coverRenderer = nullptr;
};

}  // namespace m3::test
