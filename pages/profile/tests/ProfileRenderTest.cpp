/*
 * Draws each profile widget and page with real fonts and compares the picture with a stored one.
 * The list in stages ties a picture name, a screen and a language to a function that fills the
 * fakes and opens the page; the parameterised test walks that list by index. For each entry it
 * builds a fresh DrawnProfile, runs the build function, takes the shot and compares. Data must be
 * set before the page is opened, since the build functions leave no later step that would refresh
 * it.
 */
#include "pages/profile/CompliancePages.h"
#include "pages/profile/Page_DeleteAccount.h"
#include "pages/profile/Page_EditInformation.h"
#include "pages/profile/Page_EditName.h"
#include "pages/profile/Page_Email.h"
#include "pages/profile/Page_EmailContent.h"
#include "pages/profile/Page_Rank.h"
#include "pages/profile/Page_Rate.h"
#include "pages/profile/Page_Settings.h"
#include "pages/profile/PromptPages.h"
#include "pages/profile/Sol_Prop_Head.h"
#include "pages/profile/tests/ProfileFixture.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace profile_render_test {

// M3_UPDATE_GOLDEN=1 rewrites the pictures (then look at each before committing it).
const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

using Screen = plat::test::GoldenScreen;
// A reference to the shared screen table, not a copy; Stage::screen is an index into it.
constexpr const auto& kScreens = plat::test::kGoldenScreens;

// A fixture used as an ordinary object: the test creates it inside its body, because screen and
// language are known only then. The using lines open protected fixture members to the free build
// functions.
class DrawnProfile : public testkit::ProfileFixture {
public:
    DrawnProfile(const Screen& screen, const std::string& lang) {
        EXPECT_TRUE(platform().app().setScreenSize(screen.width, screen.height));
        // The safe area starts at the origin and loses safeTop from its height, which leaves a
        // strip free at the top of the screen.
        platform().systemInfo().safeArea = {0.0f, 0.0f, static_cast<float>(screen.width),
                                            static_cast<float>(screen.height) - screen.safeTop};
        game->SetLanguageType(lang == "zh_cn" ? ELanguageType::Zh_cn : ELanguageType::English);
        // The holder is resized to the screen as well, so widgets placed straight under it share
        // the pages' area.
        holder->getComponent<plat::RectTransform>()->setSizeDelta(
            {static_cast<float>(screen.width), static_cast<float>(screen.height)});
        user->GetUserData().UserName = "Bramble";
        user->GetUserData().UserId = "u-12345";
        // The fakes go in before a page is opened. They are members of this object, so the
        // destructor has to take them out again before they are destroyed, or the global pointers
        // would dangle into the next test.
        SettingsEnvironment::Set(&env);
        MailSources::Set(&mail);
        RankSources::Set(&ranks);
    }
    ~DrawnProfile() override {
        RankSources::Set(nullptr);
        SettingsEnvironment::Set(nullptr);
        MailSources::Set(nullptr);
    }
    testkit::FakeMailSources mail;
    testkit::FakeRankSources ranks;
    testkit::FakeSettingsEnvironment env;
    void floor() { holder->addComponent<plat::Image>().setColor(*plat::colorFromHtml("#3a6e5a")); }
    // The test base class leaves this pure virtual; without an empty body the class could not be
    // created by hand.
    void TestBody() override {}
    using ProfileFixture::holder;
    using ProfileFixture::open;
    using ProfileFixture::own;
    using ProfileFixture::putTable;
    using ProfileFixture::user;
    static void at(plat::Component& widget, float x, float y) {
        SolWidget::SetLocalPosition(widget.node(), {x, y, 0});
    }
    // Steps three more frames so that changes made by the build function reach the layout before
    // the picture is taken. A failed screenshot is reported here and returned as null, which the
    // caller has to check.
    std::shared_ptr<SDL_Surface> shot() {
        frames(3, 0.05);
        auto drawn = plat::screenshot(platform(), *fonts);
        EXPECT_TRUE(drawn) << drawn.error();
        return drawn ? drawn.value() : nullptr;
    }
    // Set up as a member, after the base has built the platform and before the constructor body
    // runs, so text is measured with these fonts from the first layout on. The same object is used
    // for drawing and has to live as long as the shots.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

// The name is the first part of the picture's file name, not always a page name: Page_Email_Empty
// opens Page_Email. Name, screen and language together must be unique, or two entries would share
// one picture.
struct Stage {
    std::string name;
    int screen;
    const char* lang;
    std::function<void(DrawnProfile&)> build;
};

// The row heads (ordinary, pass holder, half size, default), the chooser's entries (selected, new,
// locked by level, event-locked) and the settings head with its dot.
void heads(DrawnProfile& d) {
    d.floor();
    // With level 2 passed, h_3 (level 4) stays locked.
    d.user->GetUserData().MaxPassLevelId = 2;
    d.own("h_1");
    d.own("h_2", true);
    const char* rows[][2] = {{"h_2", ""}, {"h_4", "set_face_k_3"}, {"h_3", ""}, {"", ""}};
    for (int i = 0; i < 4; ++i) {
        Sol_Prop_Head* h =
            Sol_Prop_Head::Initialization("Sol_Prop_Head", d.holder, true, true, true, "", false);
        h->SetEnable(false);
        // Only the third head is drawn at half size; the fourth has an empty id and falls back to
        // the default head.
        h->InitData(rows[i][0], i == 2 ? 0.5f : 1.0f, rows[i][1]);
        // Spreads four heads around the centre, 240 apart: x is -360, -120, 120 and 360.
        d.at(*h, -360.0f + 240.0f * static_cast<float>(i), 400.0f);
    }
    const char* entries[] = {"h_1", "h_2", "h_3", "h_xmas"};
    for (int i = 0; i < 4; ++i) {
        auto* e = Sol_Prop_Head_Information::Initialization("Sol_Prop_Head_Information", d.holder, true, true,
                                                            true, "", false);
        e->InitData(entries[i], 0);
        e->SelectProp(i == 0);
        d.at(*e, -360.0f + 240.0f * static_cast<float>(i), 0.0f);
    }
    auto* s = Sol_Prop_Head_Settings::Initialization("Sol_Prop_Head_Settings", d.holder, true, true, true, "",
                                                     false);
    s->InitData("h_2");
    // The dot is switched on by hand, so the picture doesn't depend on the rule that normally
    // shows it.
    if (s->Img_RedDot.alive()) s->Img_RedDot->node().setActive(true);
    d.at(*s, 0.0f, -400.0f);
}

void profile(DrawnProfile& d) {
    d.user->GetUserData().MaxPassLevelId = 2;
    // Owns the five heads of the head table, and only h_4 carries the first-get flag, so one entry
    // is marked as new.
    for (const char* id : {"h_1", "h_2", "h_3", "h_4", "h_xmas"}) d.own(id, std::string(id) == "h_4");
    d.user->GetUserData().Head.CurrentHead = "h_2";
    d.open<Page_EditInformation>("Page_EditInformation");
}

void editName(DrawnProfile& d) {
    d.open<Page_EditName>("Page_EditName");
}

// The channel and the vibrator answer go in before the page opens, and the tests vary just these
// two. The head h_2 is both worn and newly got.
void settings(DrawnProfile& d, EChannelType channel, bool vibrate) {
    d.env.channel = channel;
    d.env.vibrate = vibrate;
    d.own("h_2", true);
    d.user->GetUserData().Head.CurrentHead = "h_2";
    d.open<Page_Settings>("Page_Settings");
}

EmailInfo serverMail(const char* id, std::int32_t type, const char* title, const char* awards = "") {
    EmailInfo m;
    m.id = id;
    m.type = type;
    m.title = title;
    m.content = "Thank you for playing, here is a little something";
    m.awards = awards;
    m.from_name = "Kiri";
    m.badge = "1";
    return m;
}

// One mail of each source: server mails with and without an award or a title, a sync award and a
// mail made on the client. The leftover energy of 2 comes on top.
void mailList(DrawnProfile& d) {
    d.mail.overstep = 2;
    d.mail.mails =
        std::vector<EmailInfo>{serverMail("a", 2, "Welcome!", "Gold=100"), serverMail("b", 3, "Patch notes"),
                               serverMail("c", 1, ""), serverMail("d", 5, "")};
    d.mail.sync = {{"s1", 0, "Gold=5", "spin"}};
    d.mail.made = {{"dailyrewards_mail", "Gold=3"}};
    d.open<Page_Email>("Page_Email");
}

// Eight players: medals, numbers, pass holders, a nameless one, teams and none, endless scores,
// the player's own row at place 5.
void rankLevels(DrawnProfile& d) {
    const char* names[] = {"Kiri", "Moss", "", "Juniper", "", "Wren", "<b>Ash</b>", "Sorrel"};
    std::vector<team::UserRankData> list;
    // The remainders spread the cases over eight rows. Rows 0, 3 and 6 have no team, levels fall
    // from 900 in steps of 37 to 641, and only rows 0 and 4 have an endless score, 120 and 116.
    // Row 4 is the player's own and has an empty name; row 6 has markup in its name, so the
    // picture shows how that is drawn.
    for (int i = 0; i < 8; ++i) {
        team::UserRankData e;
        e.Rank = i + 1;
        e.name = names[i];
        e.lv = 900 - 37 * i;
        e.avatar = i % 2 ? "h_2" : "h_3";
        e.user_tag = i == 1 ? 2 : 0;
        e.team_id = i % 3 ? "t" + std::to_string(i) : "";
        e.team_name = i % 3 ? "Owls " + std::to_string(i) : "";
        e.badge = i % 3 ? i : 0;
        e.endless_score = i == 0 || i == 4 ? 120 - i : 0;
        e.is_self = i == 4;
        list.push_back(e);
    }
    d.ranks.levels = list;
    d.ranks.maxPass = 711;
    d.own("h_2");
    d.user->GetUserData().Head.CurrentHead = "h_2";
    d.open<Page_Rank>("Page_Rank");
}

void rankTeams(DrawnProfile& d) {
    std::vector<team::TeamRankData> teams;
    for (int i = 0; i < 6; ++i) {
        team::TeamRankData t;
        t.team_id = "t" + std::to_string(i);
        t.name = "Team " + std::string(1, static_cast<char>('A' + i));
        // Sums run from 20000 down to 14445, so they stay in rank order and have five digits.
        t.sum_lv = 20'000 - 1'111 * i;
        t.member_count = 50 - 3 * i;
        t.badge = i + 1;
        t.Rank = i + 1;
        teams.push_back(t);
    }
    d.ranks.teams = teams;
    // The tab is switched after opening, through the page's own method. If the page didn't open,
    // nothing is switched and the comparison with the picture is what fails.
    if (Page_Rank* page = d.open<Page_Rank>("Page_Rank")) page->ChangeLabelType(ERankType::Team);
}

void rankConnect(DrawnProfile& d) {
    d.ranks.boundFB = false;
    if (Page_Rank* page = d.open<Page_Rank>("Page_Rank")) page->ChangeLabelType(ERankType::Friend);
}

// A download halfway, as the new-version page shows it.
class HalfwayDownload : public PromptServices {
public:
    bool HasNewVersion() const override { return true; }
    // Stop rather than Downloading, because a paused download shows its figures as the page opens,
    // without waiting for a progress call.
    EPromptApkState ApkState() const override { return EPromptApkState::Stop; }
    void ApkProgress(std::uint64_t& downloaded, std::uint64_t& total) const override {
        // The shift by 20 turns MiB into bytes: 25 of 50 MiB, half of the whole.
        downloaded = std::uint64_t{25} << 20;
        total = std::uint64_t{50} << 20;
    }
};

void newVersion(DrawnProfile& d) {
    // Static, so that the object outlives the page, which is still open when this function
    // returns. The service is taken out right after opening; the page has read its state and
    // figures by then.
    static HalfwayDownload download;
    PromptServices::Set(&download);
    d.open<Page_NewVersion>("Page_NewVersion");
    PromptServices::Set(nullptr);
}

void antiAddictionGift(DrawnProfile& d) {
    // The gift's amount comes from this table, so the figure in the picture doesn't depend on the
    // shipped configuration. The table is put in place before the page opens and reads it.
    d.putTable("ConfigGlobal_TableData", R"({"TableName":"ConfigGlobal_TableData","Datas":[
        {"Id":"RealNameAwards","Value":"Gold=88"}]})");
    d.user->GetUserData().MaxPassLevelId = 15;
    d.open<Page_AntiAddictionGift>("Page_AntiAddictionGift");
}

// A static inside a function, so the list is built on first use and is ready when the test suite
// asks for its size at registration. The position in the list is the test's parameter: inserting
// an entry in the middle renumbers the tests after it, though not the picture files.
const std::vector<Stage>& stages() {
    static const std::vector<Stage> all{
        {"Sol_Prop_Head", 0, "en", heads},
        {"Page_EditInformation", 0, "en", profile},
        {"Page_EditInformation", 0, "zh_cn", profile},
        {"Page_EditName", 0, "en", editName},
        {"Page_EditName", 0, "zh_cn", editName},
        {"Page_Settings", 0, "en", [](DrawnProfile& d) { settings(d, EChannelType::AllSDK, true); }},
        {"Page_Email", 0, "en", mailList},
        {"Page_Email", 0, "zh_cn", mailList},
        {"Page_Email_Empty", 0, "en", [](DrawnProfile& d) { d.open<Page_Email>("Page_Email"); }},
        {"Page_Rate", 0, "en", [](DrawnProfile& d) { d.open<Page_Rate>("Page_Rate"); }},
        {"Page_Rate", 0, "zh_cn", [](DrawnProfile& d) { d.open<Page_Rate>("Page_Rate"); }},
        {"Page_EmailContent", 0, "en",
         [](DrawnProfile& d) {
             // Six awards of the same item, joined by plus signs, to show how the page lays out a
             // longer row.
             d.open<Page_EmailContent>(
                 "Page_EmailContent",
                 {serverMail("a", 2, "Welcome!", "Gold=100+Gold=5+Gold=7+Gold=9+Gold=11+Gold=13")});
         }},
        {"Page_EmailContent_NoAward", 0, "zh_cn",
         [](DrawnProfile& d) {
             d.open<Page_EmailContent>("Page_EmailContent", {serverMail("b", 3, "更新公告")});
         }},
        {"Page_Settings", 0, "zh_cn", [](DrawnProfile& d) { settings(d, EChannelType::AllSDK, true); }},
        {"Page_Settings", 1, "en", [](DrawnProfile& d) { settings(d, EChannelType::AllSDK, true); }},
        {"Page_Settings_NoVibrator", 0, "en",
         [](DrawnProfile& d) { settings(d, EChannelType::AllSDK, false); }},
        {"Page_Settings_WeChat", 0, "zh_cn",
         [](DrawnProfile& d) { settings(d, EChannelType::WeChatMiniGame, true); }},
        {"Page_DeleteAccount", 0, "en",
         [](DrawnProfile& d) { d.open<Page_DeleteAccount>("Page_DeleteAccount"); }},
        {"Page_DeleteAccount", 0, "zh_cn",
         [](DrawnProfile& d) { d.open<Page_DeleteAccount>("Page_DeleteAccount"); }},
        {"Page_DeleteAccount_Confirm", 0, "en",
         [](DrawnProfile& d) {
             if (Page_DeleteAccount* page = d.open<Page_DeleteAccount>("Page_DeleteAccount")) {
                 // The confirm step is reached by pressing delete once; the word is put in
                 // afterwards, so this picture shows the filled field and the zh_cn one below the
                 // empty field.
                 page->OnDeleteBtnClick();
                 page->Ipt_Confirm->setText("CONFIRM");
             }
         }},
        {"Page_DeleteAccount_Confirm", 0, "zh_cn",
         [](DrawnProfile& d) {
             if (Page_DeleteAccount* page = d.open<Page_DeleteAccount>("Page_DeleteAccount"))
                 page->OnDeleteBtnClick();
         }},
        {"Page_Rank", 0, "en", rankLevels},
        {"Page_Rank", 0, "zh_cn", rankLevels},
        {"Page_Rank_Teams", 0, "en", rankTeams},
        {"Page_Rank_Connect", 0, "en", rankConnect},
        {"Page_Notification", 0, "en",
         [](DrawnProfile& d) { d.open<Page_Notification>("Page_Notification"); }},
        {"Page_NotificationTip", 0, "zh_cn",
         [](DrawnProfile& d) { d.open<Page_NotificationTip>("Page_NotificationTip"); }},
        {"Page_NewVersion", 0, "en", newVersion},
        {"Page_DlcTips", 0, "en", [](DrawnProfile& d) { d.open<Page_DlcTips>("Page_DlcTips"); }},
        {"Page_ComingSoon", 0, "en",
         [](DrawnProfile& d) {
             d.open<Page_ComingSoon>("Page_ComingSoon", {std::string("comingsoon_title")});
         }},
        {"Page_EndlessModeUpdate", 0, "zh_cn",
         [](DrawnProfile& d) { d.open<Page_EndlessModeUpdate>("Page_EndlessModeUpdate"); }},
        {"Page_Age_AppropriateTips", 0, "zh_cn",
         [](DrawnProfile& d) { d.open<Page_Age_AppropriateTips>("Page_Age_AppropriateTips"); }},
        {"Page_AntiAddictionGift", 0, "zh_cn", antiAddictionGift},
        {"Page_Rank_China", 0, "zh_cn",
         [](DrawnProfile& d) {
             // The channel has to change before the page opens; the rest is the same board as in
             // the other rank pictures, so a difference between them comes from the channel alone.
             d.env.channel = EChannelType::China;
             rankLevels(d);
         }},
    };
    return all;
}

// The parameter is an index instead of a Stage, which keeps the test names short and needs no
// printer for the struct.
class ProfileGoldenTest : public ::testing::TestWithParam<int> {};

// Each profile widget and page as the player sees it.
TEST_P(ProfileGoldenTest, DrawsAsTheGolden) {
    const Stage& stage = stages()[static_cast<std::size_t>(GetParam())];
    DrawnProfile drawn(kScreens[stage.screen], stage.lang);
    stage.build(drawn);
    auto shot = drawn.shot();
    // Stops here on a missing picture, since the next line dereferences it.
    ASSERT_TRUE(shot);
    // The file name is put together as stage name, screen name and language, such as Page_Rate,
    // the screen's name and zh_cn, joined by underscores.
    plat::test::expectGolden(*shot, kGolden / (stage.name + "_" + kScreens[stage.screen].name + "_" +
                                               std::string(stage.lang) + ".png"));
}

// The range leaves out its end, so the size of the list is the right bound and a new stage is
// picked up without a change here.
INSTANTIATE_TEST_SUITE_P(ProfilePages, ProfileGoldenTest,
                         ::testing::Range(0, static_cast<int>(stages().size())));

}  // namespace profile_render_test
}  // namespace m3
