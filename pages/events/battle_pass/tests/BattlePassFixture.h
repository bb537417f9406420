/*
 * Builds the whole setting in the constructor, so a test only picks the player's state and opens a
 * page. The usual order is returning() with a key count, buyPass() if wanted, then openPass(),
 * after which row() and tap() work on the open page. The page reaches the fixture through global
 * hooks, whose lambdas use the countdowns, guides and guideCloses kept here. The destructor undoes
 * those links before the members go.
 */
#pragma once

// A headless game for the battle pass page: the reward widgets' bundle with the battle pass
// templates, the city and a stand-in rules page under it, a player with a fresh archive, the
// server layer with a season of four levels (10 keys each) and a safe box of 5 keys per 100 gold
// up to 300, and the game's countdowns. The guide requests the page makes are kept.

#include "pages/events/battle_pass/BattlePassPageHooks.h"
#include "pages/events/battle_pass/BattlePassPageTypes.h"
#include "pages/events/battle_pass/Page_BattlePassActivity.h"
#include "pages/rewards/tests/RewardWidgetFixture.h"

#include "data/UserDataManager.h"
#include "device/CustomTimer.h"
#include "net/api/HttpWrapper.h"
#include "ui/framework/InputAndListTypes.h"
#include "ui/framework/MyScrollRect.h"
#include "ui/framework/MyUIBase.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"

#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace m3::testkit {

// A page that only stands: the city under the battle pass, the rules and the buy page above it
// (one class per name).
template <int N>
class StandingPage : public MyUIBase {
public:
    // Full screen, like the stretched template made for it below.
    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
    void InitData(const ui::WindowArgs&) override {}
    void OnRelease() override {}
};

// The name is pasted into the JSON without escaping, so it must hold no quotes or backslashes. The
// root and its Floor image both stretch from anchor 0,0 to 1,1 and fill the parent.
inline std::string standingTemplate(const std::string& name) {
    return R"({"format": 1, "root": {"name": ")" + name + R"(",
     "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
     "children": [{"name": "Floor", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                   "components": [{"type": "Image", "color": "#3a6e5a"}]}]}})";
}

class BattlePassFixture : public RewardWidgetFixture {
protected:
    // Static because the constructor calls it to build the base's argument, before any part of the
    // object exists.
    static std::vector<File> files() {
        const std::filesystem::path assets = std::filesystem::path(M3_SOURCE_DIR) / "assets";
        std::vector<File> out;
        for (const char* name : {"Page_BattlePassActivity", "spine_ui_guanqiajiemian_lock",
                                 "spine_fx_pass_reward_FrameLight", "spine_ui_battlepass_safebox",
                                 "spine_ui_passcheck_safebox_light", "spine_ui_passcheck_safebox_shedeng",
                                 "fx_ui_passcheck_safebox_bg_light", "Page_BattlePassActivityActivate",
                                 "fx_pass_reward_YellowLight", "fx_PuppyPass_Start", "fx_PuppyPass_Start01"})
            out.push_back(
                {std::string("ui/") + name + ".tmpl.json",
                 plat::test::readAll(assets / "ui/templates" / (std::string(name) + ".tmpl.json"))});
        // The white light is the battle's effect.
        out.push_back({"ui/fx_pass_reward_WhiteLight.tmpl.json",
                       plat::test::readAll(assets / "battle/particles/fx_pass_reward_WhiteLight.tmpl.json")});
        // These three get a generated template in place of one read from the assets.
        for (const char* page : {"Page_City", events::Page_BattlePassActivity::kRulesPage,
                                 events::Page_BattlePassActivity::kBuyPage})
            out.push_back({std::string("ui/") + page + ".tmpl.json", standingTemplate(page)});
        for (const char* controller : {"Sol_Clock_Yellow_Controller"})
            out.push_back({std::string("ui/") + controller + ".json",
                           plat::test::readAll(assets / "anim" / (std::string(controller) + ".json"))});
        return out;
    }

    BattlePassFixture() : RewardWidgetFixture(files()) {
        plat::TypeRegistry& types = platform().types();
        // The registry may already hold these types, so this one and the standing pages are added
        // only when a lookup finds nothing.
        if (!types.find<MyScrollRect>()) registerInputAndListTypes(types);
        events::registerBattlePassPageTypes(types);
        // Each name needs its own C++ class, hence the different template numbers: StandingPage<0>
        // and StandingPage<1> are unrelated types.
        if (!types.byName("Page_City")) types.add<StandingPage<0>, MyUIBase>("Page_City");
        if (!types.byName(events::Page_BattlePassActivity::kRulesPage))
            types.add<StandingPage<1>, MyUIBase>(events::Page_BattlePassActivity::kRulesPage);
        if (!types.byName(events::Page_BattlePassActivity::kBuyPage))
            types.add<StandingPage<2>, MyUIBase>(events::Page_BattlePassActivity::kBuyPage);
        // Set before LoadUserData so that the defaults are in place when the load runs.
        user->SetDefaultsProvider([] {
            NewPlayerDefaults d;
            d.initGold = "100";
            d.maxEnergy = "5";
            d.defaultName = "Player";
            d.initProps = std::vector<Award>{};
            d.heads = {{"h_1", 1, ""}};
            return d;
        });
        user->LoadUserData();
        // The scene node owns this component; http only borrows it.
        http = &platform().scenes().activeScene().createRoot("Server").addComponent<HttpWrapper>();
        holder->getComponent<plat::RectTransform>()->setSizeDelta({1080, 1920});
        // Built here and not in the member list, since it needs the clock and prefs of the
        // finished base. The server layer and the hook below both keep its address, so it must not
        // be emplaced again while they are in use.
        countdowns.emplace(runner.clock(), platform().prefs());
        http->SetCountdowns(&*countdowns);
        auto& hooks = events::BattlePassPageHooks::Current();
        hooks.Countdowns = [this] { return &*countdowns; };
        hooks.ShowGuide = [this](const events::BattlePassGuideRequest& r) { guides.push_back(r); };
        hooks.CloseGuide = [this] { ++guideCloses; };
        // Last, because it uses both http and countdowns.
        season();
    }
    ~BattlePassFixture() override {
        // The hooks are global and their lambdas hold this fixture's address, so they are emptied
        // before it dies. The server layer then drops its pointer to countdowns, which is
        // destroyed as soon as this body ends.
        events::BattlePassPageHooks::Current() = {};
        http->SetCountdowns(nullptr);
        MessageDispatcher::Reset();
    }

    // Season 3: levels 0-3 of 10 keys each, free "Gold=1x", paid "Gold=10x"; the countdown at an hour.
    void season(std::int32_t levels = 4) {
        auto record = std::make_shared<Activity_BattlePass>();
        record->cycling = 3;
        // Level 2, for example, gives "Gold=12" free and "Gold=102" paid. The amounts differ by
        // level and by track, so a gold change tells which award was claimed. Four levels of 10
        // keys add up to 40.
        for (std::int32_t level = 0; level < levels; ++level) {
            ActivityBattlePassAwardConfigData free;
            free.level = level;
            free.count = 10;
            free.award = "Gold=" + std::to_string(10 + level);
            // Copied before the award is replaced, so both tracks share the same level and key
            // count.
            ActivityBattlePassAwardConfigData paid = free;
            paid.award = "Gold=" + std::to_string(100 + level);
            record->battlepass_config.battlepass_award_free.push_back(free);
            record->battlepass_config.battlepass_award_battlepass.push_back(paid);
        }
        // At 5 keys per 100 gold, the cap of 300 is reached after 15 keys.
        record->battlepass_config.final_award.cost_key = 5;
        record->battlepass_config.final_award.get_gold = 100;
        record->battlepass_config.final_award.max_gold = 300;
        http->CheckBattlePassActivityCache(record);
        http->InitBattlePassAwardConfig_Client(record->battlepass_config);
        // 3600 seconds, under the name the page uses for its countdown.
        countdowns->SetTimerListener(events::Page_BattlePassActivity::kCountdown, 3600);
    }
    // The 3 must match the cycling value set in season(). The pointer is dereferenced unchecked,
    // so the player's data for that season must exist; returning() joins before calling this.
    UserActivityInfo_BattlePass& pass() { return *user->GetBattlePassActivityData(3); }
    // A player who joined and saw this season's guide before: the page opens on its normal path.
    void returning(std::int32_t keys) {
        // Joining comes first because the lines below write into the season's record. The guide
        // flag is set both in MemoryHelper and in that record. CurCount and LastCount get the same
        // value, so no newly earned keys are waiting to be shown; a test that wants progress
        // raises CurCount afterwards.
        user->JoinBattlePassActivity();
        MemoryHelper::SetIsShowedBattlePassGuide(true);
        pass().IsShowedBattlePassGuide = true;
        pass().CurCount = keys;
        pass().LastCount = keys;
    }
    // Sets the paid state straight on the player's data, without going through the buy page.
    void buyPass() { user->SetBattlePassActivityPassState(true); }

    void openCity() { open("Page_City"); }
    // Waits at most 20 frames of 0.05 s, one second in all, and stops as soon as the window
    // exists. False means it never appeared in that time.
    bool open(const std::string& name) {
        ui::WindowHandler* windows = ui::WindowHandler::Current();
        windows->ShowWindow(name);
        for (int i = 0; i < 20 && !windows->ExistWindow(name); ++i) frames(1, 0.05);
        return windows->ExistWindow(name);
    }
    // Null if the page did not open. The two extra frames give it another 0.1 s before a test
    // looks at it.
    events::Page_BattlePassActivity* openPass() {
        openCity();
        if (!open(events::Page_BattlePassActivity::kPageName)) return nullptr;
        frames(2, 0.05);
        return page();
    }
    events::Page_BattlePassActivity* page() {
        return ui::WindowHandler::Current()->GetUIBase<events::Page_BattlePassActivity>();
    }
    // Null when the page is not open; otherwise whatever the page returns for that level.
    events::Sol_BattlePassItem* row(std::int32_t level) {
        return page() ? page()->RowOfLevel(level) : nullptr;
    }
    // Runs the click handlers directly, with no pointer position involved. ASSERT_TRUE needs a
    // void function and leaves only this one, so after a null button the calling test fails but
    // carries on.
    static void tap(const plat::Ref<plat::Button>& button) {
        ASSERT_TRUE(button.get());
        button->onClick().run();
    }
    std::int32_t gold() const { return user->GetUserData().Gold; }
    static std::string textOf(const plat::Text* text) { return text ? text->text() : "<none>"; }

    HttpWrapper* http = nullptr;
    std::optional<CustomTimer> countdowns;
    // Requests are kept in the order the page made them.
    std::vector<events::BattlePassGuideRequest> guides;
    int guideCloses = 0;
};

}  // namespace m3::testkit
