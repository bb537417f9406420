/*
 * Collects the template files, registers and opens the floor page, and gives tests helpers to open
 * a page, fetch it by type and wait for its end. The constructor sets the window handler that the
 * page helpers use. Windows may take several frames to come and go, so the helpers run frames up
 * to a limit instead of looking once.
 */
#pragma once

// A headless game for the award pages: the widgets' game (RewardWidgetFixture) with the award pages'
// templates and effects in its bundle, the widget item rows, and a full-screen page under the award
// pages, as the city is in the game.

#include "pages/rewards/tests/RewardWidgetFixture.h"

#include "resources/BaseResourceLoader.h"
#include "resources/CachedAssetInfo.h"
#include "resources/ResourceManager.h"
#include "ui/framework/MyUIBase.h"
#include "ui/framework/UIWindow.h"

#include <filesystem>
#include <string>
#include <vector>

namespace m3::testkit {

// Stays open under the tested pages, so a test can tell that closing an award page took away no
// window below it. It needs no data, hence the empty overrides.
class Page_AwardTestBase : public MyUIBase {
public:
    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
    void InitData(const ui::WindowArgs&) override {}
    void OnRelease() override {}
};

class AwardPagesFixture : public RewardWidgetFixture {
protected:
    // Static because its result is an argument to the base constructor, when this object does not
    // exist yet.
    static std::vector<File> awardPageFiles() {
        const std::filesystem::path templates = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/templates";
        std::vector<File> files;
        for (const char* name : {"Page_AwardGeneral",
                                 "Page_Award",
                                 "Page_PurchaseSuccessAward",
                                 "fx_common_award_light",
                                 "fx_common_award_light_In",
                                 "fx_common_star",
                                 "Page_Award_GoldStage",
                                 "fx_teshuguanka_baozha",
                                 "fx_teshuguanka_glow",
                                 "fx_teshuguanka_yanhua",
                                 "fx_teshuguanka_lihua",
                                 "Page_AwardBoxOpen",
                                 "spine_ui_common_giftbox",
                                 "fx_baoxiangjiangli",
                                 "Page_SignIn",
                                 "Page_Wheel",
                                 "spine_ui_wheel",
                                 "fx_zuanpan",
                                 "Permanent_FloatTips",
                                 "spine_ui_anhour_boxaward",
                                 "spine_ui_battlepass_safebox",
                                 "spine_ui_common_giftbox_2",
                                 "spine_ui_commonboxtype1",
                                 "spine_ui_airplane_box",
                                 "spine_ui_tuanduihuodong_box"}) {
            // A template that is not on disk is skipped without an error here. It shows up later,
            // for instance as a null from open.
            const std::filesystem::path file = templates / (std::string(name) + ".tmpl.json");
            if (std::filesystem::is_regular_file(file))
                files.push_back({"ui/" + std::string(name) + ".tmpl.json", plat::test::readAll(file)});
        }
        // This effect is stored in another folder but goes into the bundle under ui/ like the
        // rest. It is read without checking first that it exists.
        files.push_back({"ui/fx_pass_reward_WhiteLight.tmpl.json",
                         plat::test::readAll(std::filesystem::path(M3_SOURCE_DIR) /
                                             "assets/battle/particles/fx_pass_reward_WhiteLight.tmpl.json")});
        // A minimal page written in place: a canvas stretched to the whole screen by its anchors,
        // with one coloured image filling it.
        files.push_back(
            {"ui/Page_AwardTestBase.tmpl.json", R"({"format": 1, "root": {"name": "Page_AwardTestBase",
     "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
     "children": [{"name": "Floor", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                   "components": [{"type": "Image", "color": "#3a6e5a"}]}]}})"});
        return files;
    }

    // The order matters: the base builds the game from the files, the page type is registered
    // under its window name, and only then can ShowWindow create it. Two frames let it come up
    // before a test starts.
    AwardPagesFixture() : RewardWidgetFixture(awardPageFiles()) {
        platform().types().add<Page_AwardTestBase, MyUIBase>("Page_AwardTestBase");
        useWidgetItems();
        windows = ui::WindowHandler::Current();
        windows->ShowWindow("Page_AwardTestBase");
        frames(2, 0.05);
    }

    // Opens the page with those arguments and runs one frame; its page, or null when it never opened.
    template <class T>
    T* open(const std::string& name, ui::WindowArgs args) {
        // Stops as soon as the page is found, after ten frames at most. A page of that name which
        // is still open is found at once with no frame run, so wait for it to close first. A wrong
        // T gives null after all ten frames.
        windows->ShowWindow(name, std::move(args));
        for (int i = 0; i < 10 && !page<T>(name); ++i) frames(1, 0.01);
        return page<T>(name);
    }
    template <class T>
    T* page(const std::string& name) const {
        // Null when there is no such window, when it has no page object yet, or when the page is
        // not a T.
        ui::UIWindow* w = windows->GetWindow(name);
        return w ? dynamic_cast<T*>(w->TargetUIBase.get()) : nullptr;
    }
    bool inputFree() const { return windows->IsInteractEnable(); }
    // Frames of 0.01 s until the page has gone (at most two seconds).
    bool waitClosed(const std::string& name) {
        for (int i = 0; i < 200 && windows->ExistWindow(name); ++i) frames(1, 0.01);
        // Asks once more after the loop, so a page that goes in the very last frame still counts
        // as closed.
        return !windows->ExistWindow(name);
    }

    // The cached assets still held by that resource group.
    static std::size_t heldBy(const std::string& group) {
        // The condition accepts every name, so the whole cache is walked. An asset counts once if
        // the group holds it, however many other groups do too.
        BaseResourceLoader* loader = ResourceManager::instance()->Loader();
        std::size_t n = 0;
        for (const std::string& name :
             loader->GetCachedAssetNameListWithCondition([](const std::string&) { return true; }))
            if (const CachedAssetInfo* record = loader->GetCachedAssetInfo(name);
                record && record->HasCachedTheGroup(group))
                ++n;
        return n;
    }

    // Not owned; set in the constructor before the floor page opens.
    ui::WindowHandler* windows = nullptr;
};

}  // namespace m3::testkit
