/*
 * Draws the store pages without a window and compares each picture with a stored one. A stage
 * names the picture, the screen, the language and the steps that put the page on view. For each
 * stage the test makes a new DrawnStore, runs these steps, lets the animations pass, takes the
 * shot and finds the stored picture by a file name built from the same three values. Nothing is
 * carried over from one stage to the next.
 */
#include "pages/store/Page_GoldStore.h"
#include "pages/store/Page_PropStore.h"
#include "pages/store/Page_PurchaseFailed.h"
#include "pages/store/tests/GoldStoreFixture.h"

#include "data/ELevelType.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace store_render_test {

// M3_UPDATE_GOLDEN=1 rewrites the pictures (then look at each before committing it).
const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

using Screen = plat::test::GoldenScreen;
constexpr const auto& kScreens = plat::test::kGoldenScreens;

// A fixture used as a plain object: the test body creates it and calls its public members.
// GoogleTest does not run it, so SetUp is not called and all preparation has to happen in
// constructors.
class DrawnStore : public testkit::GoldStoreFixture {
public:
    // Screen, language and gold are set before a page opens, so it is built with them. A refused
    // screen size is reported as a failure, but construction goes on.
    DrawnStore(const Screen& screen, const std::string& lang) {
        EXPECT_TRUE(platform().app().setScreenSize(screen.width, screen.height));
        // Full width, with the height shortened by the screen's safeTop. A screen with safeTop 0
        // gets its whole area.
        platform().systemInfo().safeArea = {0.0f, 0.0f, static_cast<float>(screen.width),
                                            static_cast<float>(screen.height) - screen.safeTop};
        // Any text other than "zh_cn" selects English.
        game->SetLanguageType(lang == "zh_cn" ? ELanguageType::Zh_cn : ELanguageType::English);
        // A fixed balance, so a page that draws it gives the same picture every time.
        user->GetUserData().Gold = 1250;
        frames(2, 0.05);
    }
    // The base class leaves this pure virtual; without a body the class could not be instantiated.
    void TestBody() override {}
    using GoldStoreFixture::front;
    using GoldStoreFixture::open;
    std::shared_ptr<SDL_Surface> shot() {
        // Twenty frames of 0.05 make one second of game time.
        frames(20, 0.05);  // past the rows' slide
        auto drawn = plat::screenshot(platform(), *fonts);
        // The error text is read only if the check fails. The caller then gets null and has to
        // test for it.
        EXPECT_TRUE(drawn) << drawn.error();
        return drawn ? drawn.value() : nullptr;
    }
    // To be called before the booster store opens. Names and icons can come from the real item
    // table, while the packs are fixed here so that a price change in the game's data does not
    // alter the pictures. They are out of price order: 300, 120, 550.
    void packs() {
        openTables();
        putTable("ConfigItem_TableData", plat::test::readAll(std::filesystem::path(M3_SOURCE_DIR) /
                                                             "assets/tables/ConfigItem_TableData.json"));
        putTable("ConfigPropStore_TableData", R"j({"TableName":"ConfigPropStore_TableData","Datas":[
{"Id":1,"PropID":"Prop_1","Price":300,"BuyCount":3},{"Id":2,"PropID":"Prop_1","Price":120,"BuyCount":1},
{"Id":3,"PropID":"Prop_1","Price":550,"BuyCount":6}]})j");
    }
    void store(ELevelType type, std::int32_t page) { open<Page_GoldStore>("Page_GoldStore", {type, page}); }
    // Initialized after the base class but before the constructor body, so the real fonts are in
    // place when the screen is set and the first page is laid out. It stays alive for the
    // screenshot.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

// The field screen is an index into kScreens. A name may repeat as long as the screen or the
// language differs, because all three form the file name.
struct Stage {
    std::string name;
    int screen;
    const char* lang;
    std::function<void(DrawnStore&)> build;
};

// Built at the first call and kept, so the returned reference stays valid. The position in the
// list is the test's parameter: inserting a stage in the middle renumbers those after it.
const std::vector<Stage>& stages() {
    static const std::vector<Stage> all{
        {"Page_GoldStore_1_Normal", 0, "en", [](DrawnStore& d) { d.store(ELevelType::Normal, 1); }},
        {"Page_GoldStore_1_Normal", 0, "zh_cn", [](DrawnStore& d) { d.store(ELevelType::Normal, 1); }},
        {"Page_GoldStore_1_Normal", 1, "en", [](DrawnStore& d) { d.store(ELevelType::Normal, 1); }},
        {"Page_GoldStore_1_Difficult", 0, "en", [](DrawnStore& d) { d.store(ELevelType::Difficult, 1); }},
        {"Page_GoldStore_1_SuperHard", 0, "en", [](DrawnStore& d) { d.store(ELevelType::SuperHard, 1); }},
        {"Page_GoldStore_2_Normal", 0, "en",
         [](DrawnStore& d) {
             // The front has to be changed before the page opens, as here and in the advert stage
             // below, so that the page is built from the changed values.
             d.front.totalPaid = 0;  // the special offer on sale
             d.store(ELevelType::Normal, 2);
         }},
        {"Page_GoldStore_2_Bonus", 0, "en", [](DrawnStore& d) { d.store(ELevelType::Bonus, 2); }},
        {"Page_GoldStore_1_Normal_Adverts", 0, "zh_cn",
         [](DrawnStore& d) {
             d.front.interstitialAds = true;
             d.store(ELevelType::Normal, 1);
         }},
        {"Page_GoldStore_2_Difficult", 0, "en", [](DrawnStore& d) { d.store(ELevelType::Difficult, 2); }},
        {"Page_GoldStore_2_SuperHard", 0, "en", [](DrawnStore& d) { d.store(ELevelType::SuperHard, 2); }},
        {"Page_PurchaseFailed", 0, "en",
         [](DrawnStore& d) {
             d.open<Page_PurchaseFailed>("Page_PurchaseFailed",
                                         {std::string("shop_fail_tilte"), std::string("shop_tips1")});
         }},
        {"Page_PropStore", 0, "en",
         [](DrawnStore& d) {
             d.packs();
             d.open<Page_PropStore>("Page_PropStore", {std::string("Prop_1"), ELevelType::Normal});
         }},
        {"Page_PropStore_Difficult", 0, "en",
         [](DrawnStore& d) {
             d.packs();
             d.open<Page_PropStore>("Page_PropStore", {std::string("Prop_1"), ELevelType::Difficult});
         }},
        {"Page_PurchaseFailed", 0, "zh_cn",
         [](DrawnStore& d) {
             d.open<Page_PurchaseFailed>("Page_PurchaseFailed",
                                         {std::string("shop_fail_tilte"), std::string("shop_tips5")});
         }},
    };
    return all;
}

class StoreGoldenTest : public ::testing::TestWithParam<int> {};

// Each store page as the player sees it.
TEST_P(StoreGoldenTest, DrawsAsTheGolden) {
    const Stage& stage = stages()[static_cast<std::size_t>(GetParam())];
    DrawnStore drawn(kScreens[stage.screen], stage.lang);
    stage.build(drawn);
    auto shot = drawn.shot();
    // Stops here on a failed shot, because the next statement dereferences it.
    ASSERT_TRUE(shot);
    // The first stage looks for Page_GoldStore_1_Normal, then the name of screen 0, then en.png,
    // joined by underscores.
    plat::test::expectGolden(*shot, kGolden / (stage.name + "_" + kScreens[stage.screen].name + "_" +
                                               std::string(stage.lang) + ".png"));
}

// The end of the range is exclusive: parameters 0 to 13 cover the 14 stages. Both have to change
// together. A stage beyond the range is never drawn, and a range beyond the list reads past its
// end.
INSTANTIATE_TEST_SUITE_P(StorePages, StoreGoldenTest, ::testing::Range(0, 14));

}  // namespace store_render_test
}  // namespace m3
