#pragma once

// The battle's booster stage with the window framework on top: the level pages and recording
// stand-ins of the sibling pages (start screen, pause, continue, banners) registered under their
// names, the real templates of the in-level screen, and the level services' recorders installed.

#include "battle/tests/PropStage.h"
#include "pages/level/LevelPageTypes.h"
#include "pages/level/Page_Battle.h"
#include "pages/level/tests/LevelServicesKit.h"

#include "resources/ResourcesTypes.h"
#include "ui/framework/MyUIBase.h"
#include "ui/framework/WindowHandler.h"
#include "ui/framework/WindowTypes.h"
#include "ui/framework/tests/BindingMissFailure.h"
#include "ui/text/MyLocalizeHandler.h"
#include "ui/text/TextTypes.h"
#include "ui/text/tests/LanguageTableKit.h"

#include "core/CoreTypes.h"
#include "core/app/GameManager.h"
#include "core/tests/AppTestKit.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace m3::test {

inline std::vector<std::string>& standInJournal() {
    static std::vector<std::string> lines;
    return lines;
}

// A sibling page not yet in: it notes its opening with the number of arguments and closes when
// the test says so.
template <int N>
class StandInPage : public MyUIBase {
public:
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void InitData(const ui::WindowArgs& args) override {
        lastArgs = args;
        standInJournal().push_back(node().name() + " open " + std::to_string(args.size()));
    }
    void OnRelease() override {}
    ui::WindowArgs lastArgs;
};

inline std::string readAsset(const std::string& rel) {
    return readAll(std::filesystem::path(M3_SOURCE_DIR) / "assets" / rel);
}

inline constexpr const char* kStandIns[] = {"Page_BattleLevelStart", "Page_BattlePause",
                                            "Page_BattleResurgence", "Page_BattleMissionComplete",
                                            "Page_PropStore"};

// The end pages' templates, loaded with the in-level screen's when they are the real ones.
inline constexpr const char* kEndPageTemplates[] = {"Page_BattlePause",
                                                    "Page_GiveUpConfirm",
                                                    "Sol_GiveUpTips",
                                                    "Sol_CommonGold",
                                                    "Page_BattleResurgence",
                                                    "Sol_Target_Resurgence",
                                                    "Sol_Award_Reborn",
                                                    "Sol_FireBalloon",
                                                    "Page_ContinuousFailure",
                                                    "Page_BattleSuccess",
                                                    "spine_ui_victory_words",
                                                    "spine_ui_victory_words_up",
                                                    "spine_ui_victory_role",
                                                    "spine_ui_endless_welldone",
                                                    "fx_ui_victoryglow",
                                                    "fx_ui_victoryglow_star_ring",
                                                    "fx_common_feedback_light01",
                                                    "fx_common_feedback_light02",
                                                    "fx_common_award_light02",
                                                    "Sol_Continue"};

// The level start screen's templates, loaded with the in-level screen's.
inline constexpr const char* kLevelDetailTemplates[] = {"Page_LevelDetail", "Sol_Prop_LevelDetail",
                                                        "Sol_Target_LevelDetail", "Sol_AnHourPKLevelDetail",
                                                        "Sol_SpeedRaceLevelDetail"};

class LevelStage : public PropStage {
protected:
    // realLevelStart: the level-start banner is the real page, not a stand-in; realEndPages: the
    // pause and the continue offer (with what they open) are the real pages.
    explicit LevelStage(bool realLevelStart = false, bool realEndPages = false)
        : realLevelStart_(realLevelStart), realEndPages_(realEndPages) {
        standInJournal().clear();
        shipped.put("config/gameconfig.json", shippedGameConfig());
        plat::TypeRegistry& types = platform().types();
        registerCoreTypes(types);
        registerResourcesTypes(types);
        ui::registerWindowTypes(types);
        ui::registerTextTypes(types);
        ui::registerLocalizeHandler(types);
        // The stand-ins first: the registry keeps the first class of a name, so the banners' own
        // pages (tested on their own) give way to them here.
        if (!realLevelStart) types.add<StandInPage<0>, MyUIBase>(kStandIns[0]);
        if (!realEndPages) types.add<StandInPage<1>, MyUIBase>(kStandIns[1]);
        if (!realEndPages) types.add<StandInPage<2>, MyUIBase>(kStandIns[2]);
        types.add<StandInPage<3>, MyUIBase>(kStandIns[3]);
        types.add<StandInPage<4>, MyUIBase>(kStandIns[4]);
        registerLevelPageTypes(types);
        // The sprites the banners' templates name.
        platform().ui().setSpriteFolder(std::filesystem::path(M3_SOURCE_DIR) / "assets" / "ui" / "sprites");
        // The animator states and skeletons the templates name.
        platform().ui().templates().setDataFolder(std::filesystem::path(M3_SOURCE_DIR) / "assets" / "anim");
        levelRow(R"j({"Id":1,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
        putTable("ConfigItem_TableData", readAsset("tables/ConfigItem_TableData.json"));
    }
    ~LevelStage() override { standInJournal().clear(); }

    // The battle of the level and the page opened over it, as the scene flow does; start: the
    // scene load completes (start of play).
    Page_Battle* openBattle(EnterBattleData data, bool start = true) {
        standInJournal().clear();  // a page opened for an earlier battle is not this one's
        Templates extra;
        for (const char* name : {"Page_Battle", "Sol_Prop_BattleMain", "Sol_Target_BattleMain"})
            extra.emplace(name, readAsset(std::string("ui/templates/") + name + ".tmpl.json"));
        if (realLevelStart_)
            for (const char* name : {"Page_BattleLevelStart", "Sol_Target_LevelStart"})
                extra.emplace(name, readAsset(std::string("ui/templates/") + name + ".tmpl.json"));
        if (realEndPages_)
            for (const char* name : kEndPageTemplates)
                extra.emplace(name, readAsset(std::string("ui/templates/") + name + ".tmpl.json"));
        for (const char* name : kStandIns)
            extra.emplace(name, R"({"format": 1, "root": {"name": ")" + std::string(name) +
                                    R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                                    "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}]}})");
        // The hour-race counter the balloon booster pops up.
        extra.emplace("BattleAnHourPK", R"({"format": 1, "root": {"name": "BattleAnHourPK",
            "components": [{"type": "BattleAnHourPK", "_icon": {"ref": "BattleAnHourPK/Icon"},
                            "_numCanvas": {"ref": "BattleAnHourPK/Num"}, "_num": {"ref": "BattleAnHourPK/Num/Text"}}],
            "children": [{"name": "Icon", "components": [{"type": "SpriteRenderer"}]},
                         {"name": "Num", "components": [{"type": "Canvas"}],
                          "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]}})");
        for (const char* name : kLevelDetailTemplates)
            extra.emplace(name, readAsset(std::string("ui/templates/") + name + ".tmpl.json"));
        for (const char* fx : {"fx_levelstar", "fx_stepsplus", "fx_ui_continue", "fx_daojushiyongtishi"})
            extra.emplace(fx, readAsset(std::string("battle/particles/") + fx + ".tmpl.json"));
        extra.insert(extraTemplates.begin(), extraTemplates.end());
        if (!started_) {
            // The interface sprites the pages ask for by name (their looks among them).
            Templates sprites;
            const std::filesystem::path folder = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/sprites";
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                const std::string file = entry.path().filename().string();
                if (entry.path().extension() == ".png")
                    sprites[entry.path().stem().string()] = readAsset("ui/sprites/" + file);
                // A sliced sprite's border sits beside its image in the store, as it ships.
                if (file.ends_with(".border.json"))
                    shipped.put("Resources/sprites/" + file, readAsset("ui/sprites/" + file));
            }
            // The targets' icons are the board's pictures of their pieces.
            for (const auto& entry : std::filesystem::directory_iterator(
                     std::filesystem::path(M3_SOURCE_DIR) / "assets/battle/sprites")) {
                const std::string file = entry.path().filename().string();
                if (file.starts_with("target_icon_") && entry.path().extension() == ".png")
                    sprites[entry.path().stem().string()] = readAsset("battle/sprites/" + file);
            }
            play(extra, false, {}, sprites);
            started_ = true;
            if (auto* localize = dynamic_cast<MyLocalizeHandler*>(GameManager::instance()->Localize()))
                localize->SetLanguageTable(shippedLanguageTable());
            GameManager::instance()->SetLanguageType(ELanguageType::English);
            if (plat::Node* root = platform().scenes().activeScene().findByName("RootCanvas");
                root && !root->getComponent<plat::RectTransform>())
                root->addComponent<plat::RectTransform>();
        }
        // A battle of the level asked for, as the scene flow makes it.
        if (BattleManager* old = BattleManager::getInstance()) old->QuitGame();
        frames(30);
        BattleManager& battle = enter(data.LevelId);
        battle.BattleData = data;
        windows = ui::WindowHandler::Current();
        EXPECT_NE(windows, nullptr);
        if (!windows) return nullptr;
        windows->ShowWindow("Page_Battle", {std::any(data)});
        runUntil([&] { return !windows->IsLoadingWindow() && windows->WillOpenWindows().empty(); }, 30);
        Page_Battle* page = windows->GetUIBase<Page_Battle>();
        if (!page) {
            std::string lines;
            for (std::size_t i = logged_.size() > 25 ? logged_.size() - 25 : 0; i < logged_.size(); ++i)
                lines += logged_[i] + "\n";
            for (const char* name : {"Page_Battle", "Sol_Prop_BattleMain", "Sol_Target_BattleMain"}) {
                auto loaded = platform().ui().templates().load(std::filesystem::path(M3_SOURCE_DIR) /
                                                                   "assets/ui/templates" /
                                                                   (std::string(name) + ".tmpl.json"),
                                                               nullptr);
                if (!loaded) lines += std::string(name) + ": " + loaded.error() + "\n";
            }
            ADD_FAILURE() << "the in-level screen did not open; the log ends:\n" << lines;
        }
        if (page && start) page->OnSceneLoadComplete();
        return page;
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : logged_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    bool opened(const std::string& page) const {
        for (const std::string& line : standInJournal())
            if (line.rfind(page + " open", 0) == 0) return true;
        return false;
    }
    // Closes every page above the in-level screen, as a banner's or a stand-in's own close does.
    void closeToBattle() {
        windows->ReturnBack(std::string("Page_Battle"), {}, true, true, nullptr);
        frames(2);
    }

    // Closes the in-level screen (and what is above it), releasing the page.
    void closeBattle() {
        windows->ReturnBack(1, {}, true, true, nullptr);
        frames(3);
    }

    FailOnBindingMiss failOnMiss_;  // the shipped templates bind whole
    bool realLevelStart_ = false;
    bool realEndPages_ = false;
    Templates extraTemplates;  // more templates a fixture's tests need, set before the first battle
    testkit::ScopedLevelServices services_;
    bool started_ = false;
    ui::WindowHandler* windows = nullptr;
};

}  // namespace m3::test
