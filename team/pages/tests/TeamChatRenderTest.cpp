/*
 * Draws one row of each of the five chat kinds with real fonts and compares the picture with a
 * stored one per language. Each test builds a DrawnChat for its language, fills the rows, takes
 * the shot and hands it to expectGolden.
 */
#include "team/pages/tests/TeamChatFixture.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace m3::team {
namespace team_chat_render_test {

// M3_UPDATE_GOLDEN=1 rewrites the pictures (then look at each before committing it).
const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

// A fixture used as a plain local object, since its constructor needs the language, which the test
// knows only from GetParam().
class DrawnChat : public testkit::TeamChatFixture {
public:
    explicit DrawnChat(const std::string& lang) {
        EXPECT_TRUE(platform().app().setScreenSize(1080, 1920));
        game->SetLanguageType(lang == "zh_cn" ? ELanguageType::Zh_cn : ELanguageType::English);
        holder->addComponent<plat::Image>().setColor(*plat::colorFromHtml("#3d6f8e"));
        services.members["m2"] = "Rosa";
        services.members["m3"] = "Tomas";
    }
    // ::testing::Test leaves TestBody pure virtual; without this empty body DrawnChat could not be
    // constructed directly.
    void TestBody() override {}

    // The five kinds of row, one under another, as the chat list shows them.
    void buildRows() {
        auto words = entry<ChatWordsData>(TeamChatDataUserType::Other);
        words->content = "Who needs a life? I have some to spare today, just ask!";
        words->ts = (services.now - 2 * 3600) * 1000;
        words->user_tag = 2;
        auto life = entry<EnergyRequestData>(TeamChatDataUserType::Other, "m3");
        life->count = 3;
        life->max_count = 5;
        auto join = entry<RequestJoinTeamData>(TeamChatDataUserType::Other, "m9");
        // Looks like markup on purpose: the picture would change visibly if the name were read as
        // rich text.
        join->name = "</color><size=400>x";
        join->lv = 87;
        join->user_tag = 2;
        auto event = entry<EventTeamData>(TeamChatDataUserType::Other);
        event->type = "change_manager";
        event->old_name = "Tomas";
        event->from_name = "Rosa";
        auto gift = entry<BattlePassGiftData>(TeamChatDataUserType::Other, "m3");
        gift->award = "Gold*30";
        const std::shared_ptr<ChatData> entries[] = {words, life, join, event, gift};
        float y = 720.0f;
        // step[i] is the distance from row i down to the next, which puts the rows at y 720, 390,
        // 130, -110 and -340. The last step has no row after it.
        const float step[] = {330.0f, 260.0f, 240.0f, 230.0f, 0.0f};
        for (std::size_t i = 0; i < std::size(entries); ++i) {
            Sol_TeamChatPar& r = row();
            r.OnInitData(entries[i]);
            r.node().getComponent<plat::RectTransform>()->setAnchoredPosition({0.0f, y});
            y -= step[i];
        }
    }
    std::shared_ptr<SDL_Surface> shot() {
        // Gives layout and text a few frames to settle before the picture is taken.
        frames(3, 0.05);
        auto drawn = plat::screenshot(platform(), *fonts);
        EXPECT_TRUE(drawn) << drawn.error();
        return drawn ? drawn.value() : nullptr;
    }
    // As a member initializer this runs after the base constructor, which has started the
    // platform, and before the constructor body. The same fonts then serve layout and drawing, so
    // measured and drawn text agree.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

class TeamChatGoldenTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TeamChatGoldenTest, TheFiveRowKindsDrawAsTheGolden) {
    DrawnChat drawn(GetParam());
    drawn.buildRows();
    auto shot = drawn.shot();
    ASSERT_TRUE(shot);
    plat::test::expectGolden(*shot,
                             kGolden / (std::string("Team_ChatRows_1080x1920_") + GetParam() + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Languages, TeamChatGoldenTest, ::testing::Values("en", "zh_cn"));

}  // namespace team_chat_render_test
}  // namespace m3::team
