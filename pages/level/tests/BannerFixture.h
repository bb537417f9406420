/*
 * Builds a whole running game in the fixture's constructor and takes it down in its destructor, so
 * a test body starts with a base page already open. Asset files are gathered into one bundle
 * first, the game is started on that bundle, and only then are tables, player data, engine config
 * and the level source put in place. The helpers drive this game frame by frame and look up pages
 * and nodes by name through the window handler. Level source, level cache, battle controller and
 * director are reached through static calls, so the destructor resets them for the next test.
 */
#pragma once

// A headless game for the banners, the failure page and their widgets: the window framework with
// the game's page base and the level pages registered, the game's localisation over the shipped
// language table, the resource manager over one bundle of the shipped templates, skeletons,
// sprites and the jingle these pages use, the shipped item table, a user data manager, an engine
// context with the shipped levels served, and a battle controller whose level type and id a test sets.

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/tests/BattleStage.h"  // the engine context and director the battle tests use
#include "pages/level/LevelLook.h"
#include "pages/level/LevelPageTypes.h"

#include "data/ConfigUtil.h"
#include "data/TableFolderSource.h"
#include "data/UserDataManager.h"
#include "data/tests/PlayerTestKit.h"
#include "resources/ResourcesTypes.h"
#include "resources/SpriteLoader.h"
#include "resources/tests/ResourceFixture.h"
#include "ui/effects/EffectLoader.h"
#include "ui/framework/MyUIBase.h"
#include "ui/framework/WindowHandler.h"
#include "ui/framework/WindowTypes.h"
#include "ui/framework/tests/BindingMissFailure.h"
#include "ui/overlays/OverlayTypes.h"
#include "ui/text/MyLocalizeHandler.h"
#include "ui/text/TextTypes.h"
#include "ui/text/tests/LanguageTableKit.h"

#include "core/CoreTypes.h"
#include "core/app/GameManager.h"
#include "core/app/KeyEventManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/files/FileCodec.h"
#include "core/tests/AppTestKit.h"
#include "core/tests/TempFolder.h"

#include "platform/base/Log.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace m3::testkit {

using plat::test::readAll;
using test::ResourceFixture;

// Built on the first call and shared by reference afterwards. Each entry is a bare file name:
// "Sol_Continue" is read from ui/templates/Sol_Continue.tmpl.json in the assets and bundled as
// ui/Sol_Continue.tmpl.json. A template needed by one suite only can go through the fixture's
// extra files instead.
inline const std::vector<std::string>& bannerTemplates() {
    static const std::vector<std::string> names{"Page_BattleLevelStart",
                                                "Sol_Target_LevelStart",
                                                "Page_BattleMissionComplete",
                                                "Sol_GoldStage",
                                                "Sol_Continue",
                                                "Page_ContinuousFailure",
                                                "Sol_Target_Resurgence",
                                                "Sol_FireBalloon",
                                                "Sol_Award_Reborn",
                                                "Page_LevelDetail",
                                                "Sol_Prop_LevelDetail",
                                                "Sol_Target_LevelDetail",
                                                "Sol_AnHourPKLevelDetail",
                                                "Sol_SpeedRaceLevelDetail",
                                                "fx_ui_completeglow",
                                                "spine_ui_missioncomplete_words",
                                                "spine_ui_missioncomplete_role",
                                                "Page_BattlePause",
                                                "Page_GiveUpConfirm",
                                                "Sol_GiveUpTips",
                                                "Sol_CommonGold",
                                                "Page_BattleResurgence",
                                                "fx_common_feedback_light01",
                                                "fx_common_feedback_light02",
                                                "fx_common_award_light02",
                                                "Page_BattleSuccess",
                                                "spine_ui_victory_words",
                                                "spine_ui_victory_words_up",
                                                "spine_ui_victory_role",
                                                "spine_ui_endless_welldone",
                                                "fx_ui_victoryglow",
                                                "fx_ui_victoryglow_star_ring",
                                                "Page_AllLevelPassed",
                                                "spine_ui_alllevelpassed_girl",
                                                "fx_Stageclear_lastlevel",
                                                "Page_SystemUnlock",
                                                "fx_ui_reward_backglow",
                                                "system_icon_Page_Team",
                                                "system_icon_Page_Rank",
                                                "system_icon_Page_Mail",
                                                "system_icon_Page_Shop",
                                                "Page_Guide",
                                                "spine_ui_hand",
                                                "fx_guide01",
                                                "fx_guide02",
                                                "fx_ui_guide_skill"};
    return names;
}

// The page under the banners, as the in-level screen is in the game.
class Page_TestBase : public MyUIBase {
public:
    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
    void InitData(const ui::WindowArgs&) override {}
    void OnRelease() override {}
};

// Held as text because it is bundled straight from here, not read from the assets. The root's
// name, the bundled file name, the registered class name and the name given to ShowWindow are all
// "Page_TestBase" and have to change together. Anchors from 0 to 1 stretch the page and its board
// over their parents.
inline constexpr const char* kTestBaseTemplate = R"({"format": 1, "root": {"name": "Page_TestBase",
 "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
 "children": [{"name": "Board", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
               "components": [{"type": "Image", "color": "#3a6e5a"}]}]}})";

// Derived suites pass template names to leave out, or extra files to add, through the constructor.
// The level is not chosen here: a test calls battle() before it shows a page that reads one.
class BannerFixture : public test::HeadlessGameFixture, protected test::EncodedTables {
protected:
    // extra: further files of the bundle (path under the bundle, bytes), for the pages of one suite.
    explicit BannerFixture(const std::vector<std::string>& skipped = {},
                           const std::vector<File>& extra = {}) {
        plat::TypeRegistry& types = platform().types();
        RegisterEffectTemplateTypes(platform().ui());
        registerLevelPageTypes(types);
        types.add<Page_TestBase, MyUIBase>("Page_TestBase");

        const std::filesystem::path assets = std::filesystem::path(M3_SOURCE_DIR) / "assets";
        std::vector<File> files;
        for (const std::string& name : bannerTemplates()) {
            // Skipping drops only the template, while the page class stays registered, which is
            // how a suite gets a page that is known but cannot load. The name must equal a list
            // entry exactly; files added outside this loop cannot be skipped.
            if (std::find(skipped.begin(), skipped.end(), name) != skipped.end()) continue;
            files.push_back(
                {"ui/" + name + ".tmpl.json", readAll(assets / "ui/templates" / (name + ".tmpl.json"))});
        }
        // The bundle is flat: anim/Guide_Hand.skel.json becomes ui/Guide_Hand.skel.json, next to
        // templates, sprites and sounds. File names from the different asset folders therefore
        // must not collide.
        for (const char* skeleton :
             {"MissionComplete_Words.skel.json", "MissionComplete_Role.skel.json", "Victory_Words.skel.json",
              "Victory_WordsUp.skel.json", "Victory_Role.skel.json", "Endless_WellDone.skel.json",
              "AllLevelPassed_Girl.skel.json", "SystemIcon_Page_Team.skel.json",
              "SystemIcon_Page_Rank.skel.json", "SystemIcon_Page_Mail.skel.json",
              "SystemIcon_Page_Shop.skel.json", "Guide_Hand.skel.json"})
            files.push_back({std::string("ui/") + skeleton, readAll(assets / "anim" / skeleton)});
        files.push_back({"ui/Page_TestBase.tmpl.json", kTestBaseTemplate});
        files.insert(files.end(), extra.begin(), extra.end());
        // Added by hand because it lies with the battle particles, not in the template folder the
        // list is read from.
        files.push_back(
            {"ui/fx_ui_continue.tmpl.json", readAll(assets / "battle/particles/fx_ui_continue.tmpl.json")});
        files.push_back({"ui/sfx_missonComplete.wav", readAll(assets / "ui/sounds/sfx_missonComplete.wav")});
        for (const auto& entry : std::filesystem::directory_iterator(assets / "ui/sprites")) {
            // Each sprite with its slice border, when it has one.
            const std::string file = entry.path().filename().string();
            // The extension of "a.border.json" is just ".json", so borders are recognised by their
            // full ending; other JSON files in the folder stay out.
            if (entry.path().extension() == ".png" || file.ends_with(".border.json"))
                files.push_back({"ui/" + file, readAll(entry.path())});
        }
        // The targets' icons are the board's pictures of their pieces.
        for (const auto& entry : std::filesystem::directory_iterator(assets / "battle/sprites")) {
            const std::string file = entry.path().filename().string();
            if (file.starts_with("target_icon_") && entry.path().extension() == ".png")
                files.push_back({"ui/" + file, readAll(entry.path())});
        }
        // The file list has to be complete here, and the bundle made and shipped before the game
        // starts on it.
        bundle({"ui.ab", files});
        ship();
        startGame();
        windows = ui::WindowHandler::Current();

        openTables();
        putTable("ConfigItem_TableData", readAll(assets / "tables/ConfigItem_TableData.json"));
        putTable("ConfigGlobal_TableData", test::kTestGlobal);
        // The scene's node owns the component; the fixture keeps a plain pointer for the tests to
        // edit the player's data.
        user =
            &platform().scenes().activeScene().createRoot("UserDataManager").addComponent<UserDataManager>();
        user->SetPlayerServices(services);

        // EXPECT rather than ASSERT, as a constructor cannot use the fatal form, which returns
        // from the function. A failure here marks the test failed, but its body still runs.
        EXPECT_TRUE(context_.config().Cof_SetConfigData((assets / "engine/MatchThreeConfig.yaml").string()));
        // Cleared before the new source is set, and again in the destructor after it is removed,
        // so that level data cached under one source is not carried over to the other.
        BattleHelper::ClearLevelRuntimeCache();
        // A key such as "30" is read from assets/levels/30.json, and a key without a regular file
        // gives nullopt instead of a failed read. The lambda captures nothing, so it does not
        // depend on the fixture's lifetime.
        BattleHelper::SetLevelTextSource([](std::string_view key) -> std::optional<std::string> {
            const auto file =
                std::filesystem::path(M3_SOURCE_DIR) / "assets/levels" / (std::string(key) + ".json");
            if (!std::filesystem::is_regular_file(file)) return std::nullopt;
            return readAll(file);
        });
        LevelLook::ResetMissingSprites();
        windows->ShowWindow("Page_TestBase");
        // The window is not necessarily there when ShowWindow returns, so frames run until it is.
        // Tests then open their pages over an existing one.
        EXPECT_TRUE(runUntil([this] { return windows->ExistWindow("Page_TestBase"); }, 20));
    }
    ~BannerFixture() override {
        // The destructor body runs before members and base classes are destroyed, so the battle is
        // left while the engine context is still in scope and the game still up.
        leaveBattle();
        BattleHelper::SetLevelTextSource({});
        BattleHelper::ClearLevelRuntimeCache();
        GameDirector::getInstance().exitGame();
        closeTables();
    }

    // A battle controller of that level and type, as the pages read it.
    BattleManager& battle(ELevelType type, std::int32_t levelId = 1) {
        // The id goes into both BattleData and CurrentLevelId. A test that switches level on the
        // returned controller must set both as well, or the two disagree.
        BattleManager& manager = BattleManager::CreateInstance();
        manager.BattleData.LevelId = levelId;
        manager.BattleData.LevelType = type;
        manager.CurrentLevelId = levelId;
        return manager;
    }
    void leaveBattle() {
        if (BattleManager* manager = BattleManager::getInstance()) manager->QuitGame();
        // The instance is fetched again because QuitGame may have ended it; the earlier pointer is
        // not reused. Without a battle both lines do nothing, so a test may leave early and the
        // destructor can still call this.
        if (BattleManager* manager = BattleManager::getInstance()) manager->Release();
    }

    // Frames of 0.05 s until the page is open (at most a second); false when it never opens.
    bool waitOpen(const std::string& name) {
        // Checked before each frame, so a page already open costs no time. The limit counts frames
        // (20 of 0.05 s), so it holds even with a time scale of 0.
        for (int i = 0; i < 20 && !windows->ExistWindow(name); ++i) frames(1, 0.05);
        return windows->ExistWindow(name);
    }
    // Game seconds in frames of dt.
    void play(double seconds, double dt = 0.05) {
        // The seconds are frame time before the time scale: at scale 0.5, a banner of 1.5 s needs
        // play(3.0) to run out. The small margin absorbs rounding: ten steps of 0.1 add up to just
        // under 1.0 and would otherwise cost an eleventh frame. A length that is no multiple of dt
        // rounds up, so play(0.12) runs three frames. dt must be above zero or the loop does not
        // end.
        for (double t = 0; t < seconds - 1e-9; t += dt) frames(1, dt);
    }
    void setTimeScale(float scale) { platform().time().setTimeScale(scale); }

    template <class T>
    T* page(const std::string& name) const {
        // Null means either that the window is not there or that its page is not a T;
        // page<MyUIBase> tells the two apart.
        ui::UIWindow* w = windows->GetWindow(name);
        return w ? dynamic_cast<T*>(w->TargetUIBase.get()) : nullptr;
    }
    plat::Node* nodeOf(const std::string& pageName, const std::string& path) const {
        ui::UIWindow* w = windows->GetWindow(pageName);
        // A window can still be listed after its object is destroyed, hence the alive check before
        // get. The path starts below the page's root, without the page's name, and an empty path
        // gives the root itself.
        plat::Node* root = w && w->WindowObj.alive() ? w->WindowObj.get() : nullptr;
        return root ? (path.empty() ? root : root->find(path)) : nullptr;
    }
    EngineContext context_;
    // Declared after context_, which it refers to: it is set up second and ends first. Both exist
    // before the constructor body runs, so the setup there already works on this context.
    EngineContext::Scope scope_{context_};
    std::shared_ptr<test::FakePlayerServices> services = std::make_shared<test::FakePlayerServices>();
    // Not owned; null until the constructor has started the game.
    ui::WindowHandler* windows = nullptr;
    UserDataManager* user = nullptr;
    test::FailOnBindingMiss failOnMiss_;  // the shipped templates bind whole
};

// The start screen's player: level 12 is the highest unlocked, holding "Prop_1" twice and "Prop_3"
// once; skeletons load from the shipped animation folder.
class StartScreenFixture : public BannerFixture {
protected:
    // The base constructor has finished by now, so the game is running and user is set.
    StartScreenFixture() {
        platform().ui().templates().setDataFolder(std::filesystem::path(M3_SOURCE_DIR) / "assets" / "anim");
        // The last passed level, one below the highest unlocked: 11 passed makes 12 playable.
        user->GetUserData().MaxPassLevelId = 11;
        for (const auto& [id, count] : {std::pair{"Prop_1", 2}, std::pair{"Prop_3", 1}}) {
            Prop p;
            p.Id = id;
            p.Count = count;
            // The key repeats the item's own Id, and the two must match. Assigning replaces an
            // entry, so an id listed twice would keep its last count, not the sum.
            user->GetUserData().PropData.Props[id] = p;
        }
    }
};

}  // namespace m3::testkit
