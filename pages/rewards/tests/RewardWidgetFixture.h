/*
 * Collects templates, skeletons and sprites from the asset folder into one bundle, starts the game
 * on it, then puts the config tables in place and creates the player's data. All of this runs in
 * the constructor, in an order that matters: types and bundle come before the start, tables and
 * scene objects after it. A test then hangs widgets under holder, moves time on with play and
 * reads the outcome through spriteOf and shown. The fixture and the user data manager share one
 * services object, so what a test writes there is what the widgets meet.
 */
#pragma once

// A headless game for the shared widgets: the window framework and the overlays registered with
// the widgets, the game's localisation over the shipped language table, the resource manager over
// one bundle of the shipped widget templates, effects and sprites (skeletons and animator
// controllers from the shipped animation folder), the shipped item table and a user data manager.

#include "pages/rewards/RewardWidgetTypes.h"

#include "data/ConfigUtil.h"
#include "data/TableFacts.h"
#include "data/TableFolderSource.h"
#include "data/UserDataManager.h"
#include "data/tests/PlayerTestKit.h"
#include "resources/ResourcesTypes.h"
#include "resources/SpriteLoader.h"
#include "resources/tests/ResourceFixture.h"
#include "ui/effects/EffectLoader.h"
#include "ui/framework/WindowHandler.h"
#include "ui/framework/WindowTypes.h"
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
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <span>
#include <string>
#include <vector>

namespace m3::testkit {

// The item rows of every view kind, a head that is also a timed item among them.
inline constexpr const char* kWidgetItems = R"j({"TableName":"ConfigItem_TableData","Datas":[
{"Id":"Gold","Type":5,"SubType":0,"Name":"n","Icon":"icon_gold","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":1,"FloatSpriteName":"float_gold","BattlePropConfigId":"","HeadConfigId":""},
{"Id":"Prop_1","Type":1,"SubType":1,"Name":"n","Icon":"icon_prop_1","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":2,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":""},
{"Id":"InfiniteProp_1","Type":1,"SubType":1,"Name":"n","Icon":"icon_infiniteprop_1","IsInfiniteProp":1,"Desc":"d","LevelLimit":0,"Order":3,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":""},
{"Id":"InfiniteEnergy","Type":4,"SubType":0,"Name":"n","Icon":"icon_infiniteenergy","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":4,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":""},
{"Id":"DoubleCollect","Type":9,"SubType":1,"Name":"n","Icon":"icon_doublecollect","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":5,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":""},
{"Id":"Hammer","Type":9,"SubType":2,"Name":"n","Icon":"icon_prop_1","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":6,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":""},
{"Id":"Head_1","Type":7,"SubType":0,"Name":"n","Icon":"head_1","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":7,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":"Head_1"},
{"Id":"Head_Timed","Type":7,"SubType":0,"Name":"n","Icon":"head_1","IsInfiniteProp":1,"Desc":"d","LevelLimit":0,"Order":8,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":"Head_1"}]})j";

// As the setup is in the constructor, a derived fixture's own constructor already finds user,
// holder and the tables ready and can replace a table before the test body runs.
class RewardWidgetFixture : public test::HeadlessGameFixture, protected test::EncodedTables {
protected:
    // extra: further files of the bundle (path under the bundle, bytes).
    explicit RewardWidgetFixture(const std::vector<File>& extra = {}) {
        // Widget and effect types are registered before the game starts, ahead of the first
        // template that could name them.
        plat::TypeRegistry& types = platform().types();
        RegisterEffectTemplateTypes(platform().ui());
        registerRewardWidgetTypes(types);

        const std::filesystem::path assets = std::filesystem::path(M3_SOURCE_DIR) / "assets";
        std::vector<File> files;
        // Looks only at files directly in the folder, and the prefixes are case-sensitive. A
        // widget whose template starts with another prefix needs it added here, or its file stays
        // out of the bundle.
        for (const auto& entry : std::filesystem::directory_iterator(assets / "ui/templates")) {
            const std::string file = entry.path().filename().string();
            if (file.starts_with("Sol_") || file.starts_with("spine_ui_lingjiang") ||
                file.starts_with("spine_ui_team") || file.starts_with("fx_ui_reward") ||
                file.starts_with("Spine_Common"))
                files.push_back({"ui/" + file, plat::test::readAll(entry.path())});
        }
        // This effect lies in another folder, so its path is cut to the file name: it is bundled
        // as ui/fx_ui_continue.tmpl.json, beside the other templates.
        for (const char* effect : {"battle/particles/fx_ui_continue.tmpl.json"})
            files.push_back({"ui/" + std::filesystem::path(effect).filename().string(),
                             plat::test::readAll(assets / effect)});
        for (const char* skeleton :
             {"Lingjiang_Caidai", "Team_Gold", "CommonBox", "CommonGift1", "CommonGift2"})
            files.push_back({std::string("ui/") + skeleton + ".skel.json",
                             plat::test::readAll(assets / "anim" / (std::string(skeleton) + ".skel.json"))});
        for (const auto& entry : std::filesystem::directory_iterator(assets / "ui/sprites")) {
            const std::string file = entry.path().filename().string();
            // The extension of a name such as a.border.json is just .json, so border files are
            // matched by their full ending.
            if (entry.path().extension() == ".png" || file.ends_with(".border.json"))
                files.push_back({"ui/" + file, plat::test::readAll(entry.path())});
        }
        // Extra files must join the list before the bundle is made from it; a path is given as it
        // stands in the bundle, such as ui/float_gold.png.
        files.insert(files.end(), extra.begin(), extra.end());
        bundle({"ui.ab", files});
        ship();
        platform().ui().templates().setDataFolder(assets / "anim");
        startGame();

        openTables();
        putTable("ConfigItem_TableData", plat::test::readAll(assets / "tables/ConfigItem_TableData.json"));
        // The global table is the test's own, while the item and language tables are the shipped
        // ones.
        putTable("ConfigGlobal_TableData", test::kTestGlobal);
        putTable("ConfigLanguage_TableData",
                 plat::test::readAll(assets / "tables/ConfigLanguage_TableData.json"));
        plat::Scene& scene = platform().scenes().activeScene();
        user = &scene.createRoot("UserDataManager").addComponent<UserDataManager>();
        // Made once the tables are in place and held as a member, so it lasts as long as the test.
        facts = std::make_unique<TableFacts>();
        user->SetPlayerServices(services);
        // RootCanvas has to be in the active scene by now, as the lookup's result is used
        // directly.
        holder = &scene.findByName("RootCanvas")->createChild("Holder");
        holder->addComponent<plat::RectTransform>();
    }
    ~RewardWidgetFixture() override { closeTables(); }

    // The item rows of every view kind in place of the shipped table.
    void useWidgetItems() {
        // Only the item rows change. Call it before a widget loads its item, since parts already
        // set from the shipped rows are not drawn again here.
        openTables();
        putTable("ConfigItem_TableData", kWidgetItems);
    }
    void play(double seconds, double dt = 0.05) {
        // The small margin keeps rounding from adding a frame: ten steps of 0.1 add up to just
        // under 1.0 and would otherwise run an eleventh. A length that is no multiple of dt is
        // rounded up, so 1.0 s at 0.3 runs four frames, 1.2 s. dt must be above zero, or the loop
        // does not end.
        for (double t = 0; t < seconds - 1e-9; t += dt) frames(1, dt);
    }
    static std::string spriteOf(const plat::Image* image) {
        // An absent image and an image without a sprite both give an empty name.
        return image && image->sprite() ? image->sprite()->name : "";
    }
    // Reads the node's own flag and not its parents', so a part under a hidden parent still counts
    // as shown. Null counts as not shown, so a false result does not prove that the part exists.
    static bool shown(const plat::Node* node) { return node && node->activeSelf(); }

    std::unique_ptr<TableFacts> facts;
    // Created by its initialiser, before the constructor body hands it to the user data manager.
    std::shared_ptr<test::FakePlayerServices> services = std::make_shared<test::FakePlayerServices>();
    // The scene owns the objects behind user and holder; these pointers only refer to them.
    UserDataManager* user = nullptr;
    plat::Node* holder = nullptr;
};

}  // namespace m3::testkit
