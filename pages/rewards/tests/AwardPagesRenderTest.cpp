#include "pages/rewards/AwardBoxOpenData.h"
#include "pages/rewards/Page_Award.h"
#include "pages/rewards/Page_AwardBoxOpen.h"
#include "pages/rewards/Page_AwardGeneral.h"
#include "pages/rewards/Page_Award_GoldStage.h"
#include "pages/rewards/Page_PurchaseSuccessAward.h"
#include "pages/rewards/Page_SignIn.h"
#include "pages/rewards/Page_Wheel.h"
#include "pages/rewards/RewardAdverts.h"
#include "pages/rewards/SignInGrant.h"
#include "pages/rewards/Sol_Spine_Ribbon.h"
#include "pages/rewards/WheelAds.h"
#include "pages/rewards/tests/AwardPagesFixture.h"

#include "data/ELevelType.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

namespace m3 {
namespace award_pages_render_test {

// M3_UPDATE_GOLDEN=1 rewrites the pictures (then look at each before committing it).
const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

using Screen = plat::test::GoldenScreen;
constexpr const auto& kScreens = plat::test::kGoldenScreens;

// Derives from the fixture but is created by hand inside the test, because screen and language
// must be known at construction.
class DrawnAwardPages : public testkit::AwardPagesFixture {
public:
    DrawnAwardPages(const Screen& screen, const std::string& lang) {
        EXPECT_TRUE(platform().app().setScreenSize(screen.width, screen.height));
        // The safe area starts at y 0 and loses safeTop in height: a screen 2000 high with a
        // safeTop of 100 keeps 900 + 1000 = 1900.
        platform().systemInfo().safeArea = {0.0f, 0.0f, static_cast<float>(screen.width),
                                            static_cast<float>(screen.height) - screen.safeTop};
        // Anything but "zh_cn" means English. The two frames after it let size and language take
        // effect before a page opens.
        game->SetLanguageType(lang == "zh_cn" ? ELanguageType::Zh_cn : ELanguageType::English);
        frames(2, 0.05);
    }
    // Needed only to make the class concrete; the checks are in the parameterised test.
    void TestBody() override {}
    using AwardPagesFixture::open;
    using AwardPagesFixture::play;
    // Runs 0.15 s more before drawing, so a stage that played 0.8 s is pictured at 0.95 s.
    // Changing these frames shifts every picture. Returns null if drawing failed.
    std::shared_ptr<SDL_Surface> shot() {
        frames(3, 0.05);
        auto drawn = plat::screenshot(platform(), *fonts);
        EXPECT_TRUE(drawn) << drawn.error();
        return drawn ? drawn.value() : nullptr;
    }
    // Initialised after the base has made the platform and before the constructor body, so the
    // frames run there already lay text out with these fonts. The screenshot uses the same ones.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

// Goes round seven ids with counts in tens, so the eighth award is Gold again, with 80.
std::vector<Award> awardsOf(std::size_t n) {
    const char* ids[] = {"Gold",   "Prop_1", "InfiniteProp_1", "InfiniteEnergy",
                         "Head_1", "Hammer", "DoubleCollect"};
    std::vector<Award> list;
    for (std::size_t i = 0; i < n; ++i) list.emplace_back(ids[i % 7], static_cast<float>(10 * (i + 1)));
    return list;
}

// Awards appear in place unless the stage changes ShowType afterwards, as the fly-in stage does.
GeneralAwardData general(std::size_t n, const char* title, const char* des, int ribbon) {
    GeneralAwardData data;
    data.Awards = awardsOf(n);
    data.ShowType = EGeneralAwardShowType::AppearInPlace;
    data.Title = title;
    data.Des = des;
    data.RibbonType = ribbon;
    return data;
}

using Stage = std::function<void(DrawnAwardPages&)>;

// The wheel's services as a player with one spin of three made sees them.
class ShownWheel : public WheelAds {
public:
    bool HasWheel() const override { return true; }
    bool IsCanShowWheel() override { return true; }
    std::int32_t TurnCount() const override { return 1; }
    std::int32_t DayMaxCount() const override { return 3; }
    std::optional<WheelTurn> CurrentTurn() override {
        // Both strings have eight entries; only the first has the flag 0.
        return WheelTurn{"Gold=10&Prop_1=1&Gold=20&InfiniteEnergy=1800&Gold=50&Prop_1=2&Gold=100&Hammer=1",
                         "0&1&1&1&1&1&1&1"};
    }
    bool IsRewardAdvertReady() const override { return true; }
    // The callbacks are never called: the picture shows the wheel at rest, before any spin or
    // advert.
    void PlayRewardAdvert(std::function<void(bool)>, std::function<void()>) override {}
    void RequestSpin(std::function<void(std::optional<WheelSpinAnswer>)>) override {}
};

// Adverts always ready and always watched to their reward.
class WatchedAdverts : public RewardAdverts {
public:
    bool IsRewardAdvertReady(std::int32_t) const override { return true; }
    void PlayRewardAdvert(std::int32_t, std::function<void(bool)> closed, std::function<void()>) override {
        // Reports the watched advert at once, inside the call, so the page handles the reward
        // before its button handler returns. The callback must not be empty.
        closed(true);
    }
};

// The sign-in page on a claim of that day, drawn before its box flies.
void signInOn(DrawnAwardPages& d, std::int32_t day) {
    std::vector<Awards> week;
    const char* ids[] = {"Gold",   "Prop_1",        "InfiniteProp_1", "InfiniteEnergy",
                         "Hammer", "DoubleCollect", "Prop_1"};
    for (std::size_t i = 0; i < 7; ++i) week.push_back({{Award(ids[i], static_cast<float>(10 * (i + 1)))}});
    // Day seven gets a second award, so its box differs from the single-award days.
    week[6].awards.emplace_back("Gold", 500);
    const DailySignClaim claim{week, day, 20'454};
    // The source keeps its own copy of the claim. It is cleared as soon as open returns, so later
    // stages do not see it, and the page has to read it while opening.
    SignInGrant::SetClaimSource([claim] { return std::optional<DailySignClaim>(claim); });
    d.open<Page_SignIn>("Page_SignIn", {});
    SignInGrant::SetClaimSource({});
    d.play(0.6);
}

// Built once and used by index. The name is also the start of the picture's file name, so renaming
// a stage means renaming its pictures.
const std::vector<std::pair<std::string, Stage>>& stages() {
    static const std::vector<std::pair<std::string, Stage>> all{
        {"Page_AwardGeneral_1",
         [](DrawnAwardPages& d) {
             d.open<Page_AwardGeneral>("Page_AwardGeneral", {general(1, "common_claim", "", 0)});
             d.play(0.8);
         }},
        {"Page_AwardGeneral_7",
         [](DrawnAwardPages& d) {
             d.open<Page_AwardGeneral>("Page_AwardGeneral", {general(7, "", "", 1)});
             d.play(0.8);
         }},
        {"Page_AwardGeneral_12",
         [](DrawnAwardPages& d) {
             d.open<Page_AwardGeneral>("Page_AwardGeneral", {general(12, "common_claim", "", 0)});
             d.play(0.8);
         }},
        {"Page_AwardGeneral_FlyIn",
         [](DrawnAwardPages& d) {
             GeneralAwardData data = general(1, "", "", 2);
             data.ShowType = EGeneralAwardShowType::FlyIn;
             d.open<Page_AwardGeneral>("Page_AwardGeneral", {data});
             d.play(1.0);
         }},
        {"Page_Award_6",
         [](DrawnAwardPages& d) {
             // The empty close action holds the second place so that the ribbon can be the third
             // argument. Six awards show the layout with one on top.
             d.open<Page_Award>("Page_Award",
                                {awardsOf(6), std::function<void()>(), Sol_Spine_Ribbon::ERibbonType::Hong});
             d.play(0.8);
         }},
        {"Page_PurchaseSuccessAward",
         [](DrawnAwardPages& d) {
             PurchaseSuccessAwardData data;
             data.Awards = {Award("Gold", 1200), Award("Prop_1", 2), Award("InfiniteProp_1", 7200),
                            Award("InfiniteEnergy", 3600), Award("Hammer", 1)};
             data.GoldFile = "icon_gold";
             data.Title = "shop_purchase_01";
             d.open<Page_PurchaseSuccessAward>("Page_PurchaseSuccessAward", {data});
             d.play(0.8);
         }},
        {"Page_AwardBoxOpen_Landed",
         [](DrawnAwardPages& d) {
             auto box = std::make_shared<EndlessModeFinalAwardBoxOpenData>();
             box->Awards = awardsOf(5);
             box->RibbonType = Sol_Spine_Ribbon::ERibbonType::Zi;
             d.open<Page_AwardBoxOpen>("Page_AwardBoxOpen", {std::shared_ptr<AwardBoxOpenDataBase>(box)});
             // Stops at 1.8 s, with the box landed; the next stage plays on to 3.0 s to show it
             // open.
             d.play(1.8);
         }},
        {"Page_AwardBoxOpen_Open",
         [](DrawnAwardPages& d) {
             auto box = std::make_shared<SignSpecialAwardBoxOpenData>();
             box->Awards = awardsOf(9);
             box->Title = "dailyrewards_today";
             d.open<Page_AwardBoxOpen>("Page_AwardBoxOpen", {std::shared_ptr<AwardBoxOpenDataBase>(box)});
             d.play(3.0);
         }},
        {"Page_AwardBoxOpen_Doubled",
         [](DrawnAwardPages& d) {
             // Static because Install gets a plain pointer, which must stay valid until it is
             // replaced.
             static WatchedAdverts adverts;
             RewardAdverts::Install(&adverts);
             auto box = std::make_shared<SignSpecialAwardBoxOpenData>();
             box->Awards = {Award("Gold", 500), Award("Prop_1", 70)};
             box->Title = "dailyrewards_today";
             box->DoubleDay = 20'454;
             Page_AwardBoxOpen* page =
                 d.open<Page_AwardBoxOpen>("Page_AwardBoxOpen", {std::shared_ptr<AwardBoxOpenDataBase>(box)});
             d.play(3.0);
             // The button is pressed only after the page has reached Claimable. These checks do
             // not stop the stage on failure, so the adverts are taken out again in either case.
             EXPECT_TRUE(page && page->Stage() == Page_AwardBoxOpen::EStage::Claimable);
             if (page) page->OnAdBtnClick();
             EXPECT_TRUE(page && !page->DoubleCopies().empty());
             RewardAdverts::Install(nullptr);
             d.play(0.8);
         }},
        {"Page_Award_GoldStage",
         [](DrawnAwardPages& d) {
             d.open<Page_Award_GoldStage>("Page_Award_GoldStage", {ELevelType::Normal, std::int32_t{57}});
             d.play(1.6);
         }},
        {"Page_SignIn_Day3", [](DrawnAwardPages& d) { signInOn(d, 3); }},
        {"Page_SignIn_Day7", [](DrawnAwardPages& d) { signInOn(d, 7); }},
        {"Page_Wheel",
         [](DrawnAwardPages& d) {
             static ShownWheel wheel;
             WheelAds::Install(&wheel);
             d.open<Page_Wheel>("Page_Wheel", {});
             // Removed before the animation plays, so the page must have taken what it draws from
             // the wheel while opening.
             WheelAds::Install(nullptr);
             d.play(0.6);
         }},
    };
    return all;
}

class AwardPageGoldenTest : public ::testing::TestWithParam<std::tuple<int, int, const char*>> {};

// Each award page in its main states as the player sees it, per screen and language.
TEST_P(AwardPageGoldenTest, DrawsAsTheGolden) {
    const auto& [stage, screen, lang] = GetParam();
    // A fresh game for each picture, so no open page or running tween carries over from another
    // case.
    DrawnAwardPages drawn(kScreens[screen], lang);
    const auto& [name, build] = stages()[static_cast<std::size_t>(stage)];
    build(drawn);
    auto shot = drawn.shot();
    ASSERT_TRUE(shot);
    // The file name joins stage, screen and language, as in Page_Wheel_, the screen's name, then
    // _en.png.
    plat::test::expectGolden(
        *shot, kGolden / (name + "_" + kScreens[screen].name + "_" + std::string(lang) + ".png"));
}

// Range leaves out its end, so 0 to 12 covers the thirteen stages; with two screens and two
// languages that makes 52 pictures. A new stage needs a higher end here, or it is never drawn, and
// an end beyond the list would index past it.
INSTANTIATE_TEST_SUITE_P(AwardPages, AwardPageGoldenTest,
                         ::testing::Combine(::testing::Range(0, 13), ::testing::Range(0, 2),
                                            ::testing::Values("en", "zh_cn")));

}  // namespace award_pages_render_test
}  // namespace m3
