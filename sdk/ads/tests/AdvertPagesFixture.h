#pragma once

// The advert pages in the award pages' headless game: the two page templates and the gift box,
// a plain full-screen page under them, the advert bench (the manager over the stand-in), a scripted
// pre-level award and the boosters the page hands back.

#include "pages/rewards/tests/RewardWidgetFixture.h"
#include "sdk/ads/Page_LevelPreAds.h"
#include "sdk/ads/Page_Noads.h"
#include "sdk/ads/tests/AdsKit.h"

#include "ui/framework/MyUIBase.h"
#include "ui/framework/UIWindow.h"

#include "core/app/DispatcherName.h"
#include "core/storage/AdvertKeys.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <optional>
#include <string>
#include <vector>

namespace m3::ads_kit {

using plat::sdk::AdShowScript;

class Page_AdvertTestBase : public MyUIBase {
public:
    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
    void InitData(const ui::WindowArgs&) override {}
    void OnRelease() override {}
};

class AdvertPagesFixture : public testkit::RewardWidgetFixture {
protected:
    static std::vector<File> pageFiles() {
        const std::filesystem::path templates = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/templates";
        std::vector<File> files;
        for (const char* name : {"Page_LevelPreAds", "Page_Noads", "spine_ui_common_giftbox"})
            files.push_back({"ui/" + std::string(name) + ".tmpl.json",
                             plat::test::readAll(templates / (std::string(name) + ".tmpl.json"))});
        files.push_back(
            {"ui/Page_AdvertTestBase.tmpl.json", R"({"format": 1, "root": {"name": "Page_AdvertTestBase",
         "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}]}})"});
        return files;
    }
    AdvertPagesFixture() : RewardWidgetFixture(pageFiles()) {
        platform().types().add<Page_AdvertTestBase, MyUIBase>("Page_AdvertTestBase");
        platform().types().add<Page_LevelPreAds, MyUIBase>("Page_LevelPreAds");
        platform().types().add<Page_Noads, MyUIBase>("Page_Noads");
        windows = ui::WindowHandler::Current();
        windows->ShowWindow("Page_AdvertTestBase");
        frames(2, 0.05);
        AdvertKeys::SetPreLevelAdsPlayTimes(0);
        Page_LevelPreAds::SetAwardDraw([this] { return award; });
        MessageDispatcher::AddListener(DispatcherName::PREBATTLE_ADS_2_BATTLE,
                                       MessageHandler::Keyed(this, "won", [this](const IMessage& m) {
                                           const std::string* won = std::any_cast<std::string>(&m.Data);
                                           posted.push_back(won ? *won : std::string("null"));
                                       }));
    }
    ~AdvertPagesFixture() override { Page_LevelPreAds::SetAwardDraw({}); }

    void readyAdvert(AdShowScript show = {}) {
        ads.vendor().scriptLoad(AdKind::Rewarded, {1, ""});
        ads.vendor().scriptShow(AdKind::Rewarded, show);
        ads.Seconds(6);
        ASSERT_TRUE(ads.manager->IsPreloadRewardAds());
    }
    Page_LevelPreAds* openPreAds(ELevelType type = ELevelType::Normal) {
        windows->ShowWindow("Page_LevelPreAds", {std::vector<std::string>{"Prop_1"}, type});
        for (int i = 0; i < 10 && !preAds(); ++i) frames(1, 0.01);
        frames(30, 0.02);  // the open animation
        return preAds();
    }
    Page_LevelPreAds* preAds() const {
        ui::UIWindow* w = windows->GetWindow("Page_LevelPreAds");
        return w ? dynamic_cast<Page_LevelPreAds*>(w->TargetUIBase.get()) : nullptr;
    }
    // Advert frames and page frames side by side, 0.1 s each.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.1) {
            ads.Frames(1);
            frames(1, 0.1);
        }
    }
    bool waitClosed(const std::string& name) {
        for (int i = 0; i < 300 && windows->ExistWindow(name); ++i) frames(1, 0.01);
        return !windows->ExistWindow(name);
    }
    static bool shownNode(const plat::Node* n) { return n != nullptr && n->activeSelf(); }
    bool claimShown() const {
        return shownNode(preAds()->Btn_Claim.alive() ? &preAds()->Btn_Claim->node() : nullptr);
    }
    bool loadShown() const { return shownNode(preAds()->Btn_Load.get()); }

    Bench ads;
    ui::WindowHandler* windows = nullptr;
    std::optional<std::string> award = std::string("Prop_1");
    std::vector<std::string> posted;
};

}  // namespace m3::ads_kit
