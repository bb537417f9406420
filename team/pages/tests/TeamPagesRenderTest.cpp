/*
 * Draws the team window and its popups in ten fixed states and compares the pictures with stored
 * ones. A table pairs a picture name with a function that brings the opened window into its state.
 * The parameterised test picks an entry by index, sets connection and membership, opens the
 * window, applies the function and takes the screenshot. The name does double duty: it decides the
 * setup done before opening and forms the file name of the golden picture.
 */
#include "team/pages/Page_Team.h"
#include "team/pages/tests/TeamChatFixture.h"
#include "team/pages/tests/TeamPagesFixture.h"

#include "ui/framework/WindowHandler.h"

#include "core/app/MessageDispatcher.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace m3 {
namespace team_pages_render_test {

// M3_UPDATE_GOLDEN=1 rewrites the pictures (then look at each before committing it).
const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

// Derives from a test fixture but is created as a local object inside the parameterised test. That
// is why it defines an empty TestBody and republishes inherited members with using: the stage
// functions work on it from outside.
class DrawnTeamPages : public testkit::TeamPagesFixture {
public:
    // Brings the fixture to one neutral start: fixed screen, no team, 200 gold. Stages that need a
    // team get it later from joinTeam(). The safe area covers the whole screen, so no inset moves
    // the layout.
    DrawnTeamPages()
        : TeamPagesFixture({"Page_Team", "Sol_TeamRecommendTeam", "Sol_TeamSearchTeam", "Sol_Loading",
                            "Sol_TeamMyTeamMember", "Page_TeamInfo", "Sol_Team_Point", "Sol_TeamMember",
                            "Page_TeamEnergy", "Sol_TeamEnergyItem"},
                           team::testkit::chatWidgetFiles<File>()) {
        // One type stands for the whole group here: if it is already known, the registration is
        // skipped and nothing is registered twice.
        if (!platform().types().find<team::Sol_TeamChatPar>())
            team::registerTeamChatWidgetTypes(platform().types());
        pages.chat = &chat;
        EXPECT_TRUE(platform().app().setScreenSize(1080, 1920));
        platform().systemInfo().safeArea = {0.0f, 0.0f, 1080.0f, 1920.0f};
        mine->TeamId.clear();
        user->GetUserData().Gold = 200;
        frames(2, 0.05);
    }
    void TestBody() override {}
    using TeamPagesFixture::frames;
    using TeamPagesFixture::manager;
    using TeamPagesFixture::pages;
    // Asks for the window and runs up to 20 single frames until it exists. Returns null if it
    // never appears or if its base is not a Page_Team, so the caller has to check before use.
    team::Page_Team* open() {
        ui::WindowHandler* windows = ui::WindowHandler::Current();
        windows->ShowWindow(team::Page_Team::kPageName);
        for (int i = 0; i < 20 && !windows->ExistWindow(team::Page_Team::kPageName); ++i) frames(1, 0.05);
        ui::UIWindow* w = windows->GetWindow(team::Page_Team::kPageName);
        return w ? dynamic_cast<team::Page_Team*>(w->TargetUIBase.get()) : nullptr;
    }
    // Derives the fields from the index so that rows differ but stay the same in every run. For
    // prefix "Rovers" and i = 1: id "Rovers1", name "Rovers 2", badge 2, 8 of 30 members, and the
    // one waiting team. Badges wrap after 12; the sixth row has 20 members, still below Max.
    static std::vector<team::TeamRecommendData> teams(const char* prefix, std::size_t n) {
        std::vector<team::TeamRecommendData> out(n);
        for (std::size_t i = 0; i < n; ++i) {
            out[i].team_id = std::string(prefix) + std::to_string(i);
            out[i].name = std::string(prefix) + " " + std::to_string(i + 1);
            out[i].badge = static_cast<std::int32_t>(i % 12) + 1;
            out[i].member_num = static_cast<std::int32_t>(3 * i + 5);
            out[i].Max = 30;
            out[i].is_waiting = i == 1;
        }
        return out;
    }
    // Three frames let the last change reach the layout before drawing. A failed screenshot is
    // reported here with its error, and null is returned so that the caller can stop.
    std::shared_ptr<SDL_Surface> shot() {
        frames(3, 0.05);
        auto drawn = plat::screenshot(platform(), *fonts);
        EXPECT_TRUE(drawn) << drawn.error();
        return drawn ? drawn.value() : nullptr;
    }
    // In a team of five with one entry of every kind in the chat; the player is the captain.
    void joinTeam() {
        // Has to run before open(), so that the window finds the team and its chat in place from
        // the start.
        mine->TeamId = "t_1";
        mine->AmITheCaptain = true;
        mine->TeamInfo.name = "Night Owls";
        mine->TeamInfo.badge = 7;
        mine->TeamInfo.member_num = 5;
        mine->TeamInfo.Max = 30;
        // The fourth name carries rich text tags, so the picture would show it if a name were read
        // as markup.
        const char* names[] = {"Myself", "Rosa", "Tomas", "</color><size=400>x", "Ines"};
        // Values fall with the index: i = 0 is the player with level 150, 9 helps and rank 1, i =
        // 4 is "m5" with level 70, 5 helps and rank 5. The first three are online. Ids from "m2"
        // on match the senders used in the chat below.
        for (int i = 0; i < 5; ++i) {
            team::MemberData m;
            m.member_id = i == 0 ? "m_self" : "m" + std::to_string(i + 1);
            m.name = names[i];
            m.lv = 150 - 20 * i;
            m.IsSelf = i == 0;
            m.is_mg = i == 0;
            m.is_online = i < 3;
            m.help_count = 9 - i;
            m.Rank = i + 1;
            mine->MemberDatas.push_back(m);
        }
        // Times are taken from the fake clock, not the real one, so the picture does not change
        // from run to run. The clock is scaled by 1000 because the entries count milliseconds.
        const std::int64_t nowMillis = chat.now * 1000;
        auto words = std::make_shared<team::ChatWordsData>();
        words->content = "Who needs a life? I have some to spare today, just ask!";
        words->from_id = "m2";
        words->from_name = "Rosa";
        words->ts = nowMillis - 2 * 3600 * 1000;
        auto life = std::make_shared<team::EnergyRequestData>();
        life->from_id = "m3";
        life->from_name = "Tomas";
        life->count = 3;
        life->max_count = 5;
        life->ts = nowMillis - 600 * 1000;
        auto join = std::make_shared<team::RequestJoinTeamData>();
        // "m9" is not among the five members, as fits someone asking to join.
        join->from_id = "m9";
        join->name = "</color><size=400>x";
        join->lv = 87;
        join->ts = nowMillis - 300 * 1000;
        auto event = std::make_shared<team::EventTeamData>();
        event->type = "team_join";
        event->from_id = "m5";
        event->from_name = "Ines";
        event->ts = nowMillis - 200 * 1000;
        auto gift = std::make_shared<team::BattlePassGiftData>();
        gift->from_id = "m3";
        gift->from_name = "Tomas";
        gift->award = "Gold*30";
        // An hour after the fake now, so the gift has not run out in the picture.
        gift->expired_ts = nowMillis + 3600 * 1000;
        gift->ts = nowMillis - 100 * 1000;
        // Listed from oldest to newest: 7200, 600, 300, 200 and 100 seconds before now.
        mine->ChatDatas = {words, life, join, event, gift};
        for (const auto& entry : mine->ChatDatas) entry->UserType = team::TeamChatDataUserType::Other;
        for (const auto& [id, name] : {std::pair{"m2", "Rosa"}, {"m3", "Tomas"}, {"m5", "Ines"}})
            chat.members[id] = name;
        pages.requestLifeTime = chat.now + 3660;
    }
    // A popup over the team window, once its opening animation ended.
    void openOver(const std::string& name) {
        ui::WindowHandler* windows = ui::WindowHandler::Current();
        windows->ShowWindow(name);
        for (int i = 0; i < 20 && !windows->ExistWindow(name); ++i) frames(1, 0.05);
        frames(10, 0.05);
    }
    // Initialised before the constructor body, so the frames run there already lay out text with
    // these fonts.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
    team::testkit::RecordingChatServices chat;
};

using Stage = std::function<void(DrawnTeamPages&, team::Page_Team&)>;
// Built once, on the first call. The position in the table is the test parameter, and the prefix
// "Page_Team_InTeam" makes the test call joinTeam() before the window opens, so a name is not free
// to choose.
const std::vector<std::pair<std::string, Stage>>& stages() {
    static const std::vector<std::pair<std::string, Stage>> all{
        {"Page_Team_Connecting", [](DrawnTeamPages&, team::Page_Team&) {}},
        {"Page_Team_Recommend",
         [](DrawnTeamPages& d, team::Page_Team&) {
             // The data goes into the manager first because the message itself carries none.
             d.manager.SetTeamRecommendDatas(DrawnTeamPages::teams("Rovers", 6));
             MessageDispatcher::SendMessage("RECIEVE_RECOMMEND_TEAM");
         }},
        {"Page_Team_Create",
         [](DrawnTeamPages&, team::Page_Team& p) {
             p.ChangeToCreateTab();
             p.Ipt_CreateTeamName->setText("Night Owls");
             p.Ipt_CreateTeamName->select();
             p.Ipt_CreateTeamName->endEdit();
         }},
        {"Page_Team_Search",
         [](DrawnTeamPages& d, team::Page_Team& p) {
             // The search is started before its answer is delivered, as in a real search. Unlike
             // the recommendation above, the answer travels inside the message, as a shared
             // pointer in a std::any.
             p.ChangeToSearchTab();
             p.Ipt_SearchTeam->setText("Rangers");
             p.OnSearchTeamBtnClick();
             auto resp = std::make_shared<team::Proto_SearchTeamResp>();
             // Filled by position: in this entry type the waiting flag comes before the maximum.
             for (const auto& t : DrawnTeamPages::teams("Rangers", 4))
                 resp->team_list_info.push_back(
                     {t.team_id, t.name, t.badge, t.member_num, t.is_waiting, t.Max});
             MessageDispatcher::SendMessage(&d, "RECIEVE_SEARCH_TEAM", std::any(resp));
         }},
        {"Page_Team_InTeamChat", [](DrawnTeamPages&, team::Page_Team&) {}},
        // The oldest entries, scrolled back to.
        {"Page_Team_InTeamChatTop", [](DrawnTeamPages&, team::Page_Team& p) { p.ChatList()->ToFirst(); }},
        {"Page_Team_InTeamMyTeam",
         [](DrawnTeamPages& d, team::Page_Team& p) {
             // The two frames give the list time to make its rows; the loop then looks only at
             // active ones.
             p.ChangeToMyTeamTab();
             d.frames(2, 0.05);
             for (team::Sol_TeamMyTeamMember* row : p.MyTeamMembersList()->GetSortedActiveItemList())
                 if (row->Data.member_id == "m3") {
                     row->OnClickBtnClick();
                     p.HandleOnScreenClick();
                 }
         }},
        {"Page_TeamInfo",
         [](DrawnTeamPages& d, team::Page_Team&) {
             auto reply = std::make_shared<team::Proto_TeamInfoResp>();
             reply->team_info = {"t_b", "Rangers", "Friendly team, we help every day!", 4210, 37, 5, 50,
                                 true,  4};
             reply->team_info.Max = 30;
             const char* names[] = {"Rosa", "Tomas", "</color><size=400>x", "Ines"};
             for (int i = 0; i < 4; ++i) {
                 team::MemberData m;
                 m.member_id = "b" + std::to_string(i);
                 m.name = names[i];
                 m.lv = 140 - 15 * i;
                 m.is_mg = i == 0;
                 m.Rank = i + 1;
                 reply->member_info.push_back(m);
             }
             d.pages.otherTeam = reply;
             d.openOver("Page_TeamInfo");
         }},
        {"Page_TeamEnergy",
         [](DrawnTeamPages& d, team::Page_Team&) {
             // Set before the popup opens. The next stage opens the same popup without this step
             // and so draws it with no lives.
             d.pages.lives = {
                 {"g1", 10, "Rosa", 0}, {"g2", 20, "Tomas", 0}, {"g3", 30, "</color><size=400>x", 0}};
             d.openOver("Page_TeamEnergy");
         }},
        {"Page_TeamEnergy_Empty", [](DrawnTeamPages& d, team::Page_Team&) { d.openOver("Page_TeamEnergy"); }},
    };
    return all;
}

class TeamPageGoldenTest : public ::testing::TestWithParam<int> {};

// The team window in its finished states as the player sees it, at 1080 x 1920 in English.
TEST_P(TeamPageGoldenTest, DrawsAsTheGolden) {
    // A new fixture for each picture, so no state is left over from the one before.
    DrawnTeamPages drawn;
    const auto& [name, build] = stages()[static_cast<std::size_t>(GetParam())];
    // Connection and team are set before open(); the stage function runs only after it.
    // "Page_Team_Create" is online without a team, "Page_Team_InTeamChatTop" is online and in one.
    drawn.pages.online = name != "Page_Team_Connecting";
    if (name.starts_with("Page_Team_InTeam")) drawn.joinTeam();
    team::Page_Team* page = drawn.open();
    ASSERT_NE(page, nullptr);
    build(drawn, *page);
    auto shot = drawn.shot();
    ASSERT_TRUE(shot);
    plat::test::expectGolden(*shot, kGolden / (name + "_1080x1920_en.png"));
}

// The end of Range is exclusive, so this runs indices 0 to 9, the ten entries of stages(). An
// entry added to the table is drawn only once this bound is raised with it.
INSTANTIATE_TEST_SUITE_P(TeamPages, TeamPageGoldenTest, ::testing::Range(0, 10));

}  // namespace team_pages_render_test
}  // namespace m3
