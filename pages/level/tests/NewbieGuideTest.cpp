// The story guide: the girl and the dog on their stands, the bubble at its anchor with its pointer
// toward the speaker, bad rows logged, the sequence and its progress in the archive, the tap
// after 2000003 into the highest unlocked level, and the manager's two questions.

#include "pages/level/NewbieGuideManager.h"
#include "pages/level/Page_NewbieGuide.h"
#include "pages/level/tests/BannerFixture.h"
#include "pages/level/tests/LevelServicesKit.h"
#include "pages/rewards/Sol_Continue.h"

#include "core/files/PathTool.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace m3 {
namespace newbie_guide_test {

using ::testing::ElementsAre;

// One story row as the table holds it.
std::string row(int id, int order, const std::string& left, const std::string& right,
                const std::string& speaker, int dialogPos, int level = 1, const std::string& tag = "Story",
                int open = 1) {
    return R"({"Id":)" + std::to_string(id) + R"(,"TriggerLevelId":)" + std::to_string(level) +
           R"(,"TriggerTag":")" + tag + R"(","Order":)" + std::to_string(order) + R"(,"IsOpen":)" +
           std::to_string(open) + R"(,"ShowContinue":1,"Left":")" + left + R"(","LeftAction":"","Right":")" +
           right + R"(","RightAction":"","Dialog":"newbie_dialog_1","DialogPos":)" +
           std::to_string(dialogPos) + R"(,"SpeekPos":")" + speaker + R"(","StepDes":"","AudioName":""})";
}

std::string table(const std::vector<std::string>& rows) {
    std::string body;
    for (const std::string& r : rows) body += (body.empty() ? "" : ",") + r;
    return R"({"TableName":"ConfigNewbieGuide_TableData","Datas":[)" + body + "]}";
}

class NewbieGuideTest : public testkit::BannerFixture {
protected:
    NewbieGuideTest() : BannerFixture({}, storyFiles()) {
        const std::filesystem::path assets = std::filesystem::path(M3_SOURCE_DIR) / "assets";
        putTable("ConfigNewbieGuide_TableData",
                 testkit::readAll(assets / "tables/ConfigNewbieGuide_TableData.json"));
        user->LoadUserData();  // the archive's file is where the player's saves go
        user->GetUserData().MaxPassLevelId = 6;
    }
    static std::vector<File> storyFiles() {
        const std::filesystem::path assets = std::filesystem::path(M3_SOURCE_DIR) / "assets";
        return {{"ui/Page_NewbieGuide.tmpl.json",
                 testkit::readAll(assets / "ui/templates/Page_NewbieGuide.tmpl.json")},
                {"ui/spine_ui_girl.tmpl.json", testkit::readAll(assets / "shell/spine_ui_girl.tmpl.json")},
                {"ui/Girl_Figure.skel.json", testkit::readAll(assets / "anim/Girl_Figure.skel.json")},
                {"ui/sfx_guide_talk.wav", testkit::readAll(assets / "ui/sounds/sfx_guide_talk.wav")}};
    }
    void rows(const std::vector<std::string>& list) {
        putTable("ConfigNewbieGuide_TableData", table(list));
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
    }
    Page_NewbieGuide* open() {
        windows->ShowWindow("Page_NewbieGuide");
        if (!waitOpen("Page_NewbieGuide")) return nullptr;
        play(0.3);
        return page<Page_NewbieGuide>("Page_NewbieGuide");
    }
    // Opened and started on level 1's story; the completion counts.
    Page_NewbieGuide* started(const std::string& tag = "Story") {
        Page_NewbieGuide* p = open();
        if (p) p->StartGuide(1, tag, [this] { ++completions; });
        play(0.1);
        return p;
    }
    void tap(Page_NewbieGuide& p) {
        ASSERT_NE(p.ContinueWidget(), nullptr);
        plat::Button* button = p.ContinueWidget()->Btn_Click.get();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->node().activeInHierarchy());
        button->press();
        play(0.1);
    }
    static std::string animation(Page_NewbieGuide& p) {
        plat::SkeletonGraphic* girl = p.Girl();
        if (!girl || !girl->state() || !girl->state()->getCurrent(0)) return "";
        return std::string(girl->state()->getCurrent(0)->animationName());
    }
    static const plat::Node* parentOf(const plat::Ref<plat::Node>& n) {
        return n.alive() ? n->parent() : nullptr;
    }
    static float pointerX(Page_NewbieGuide& p) {
        return p.Img_Dirction->node().getComponent<plat::RectTransform>()->anchoredPosition().x;
    }
    static float pointerScale(Page_NewbieGuide& p) {
        return p.Img_Dirction->node().transform().localScale().x;
    }
    std::vector<std::string> records() const {
        std::vector<std::string> out;
        for (const std::string& c : services_.flow.calls)
            if (c.rfind("RecordNewbieGuide", 0) == 0) out.push_back(c);
        return out;
    }

    testkit::ScopedLevelServices services_;
    int completions = 0;
};

// Left "girl", right "dog", the girl speaking: she stands on the left playing "yindao" once and
// then breathes, the dog on the right, the bubble at the upper anchor with its pointer unmirrored
// at -200; when the dog speaks the pointer turns to the right and the girl only breathes.
TEST_F(NewbieGuideTest, TheGirlSpeaksOnTheLeftThenTheDog) {
    Page_NewbieGuide* p = started();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->CurrentGuideConfig.has_value());
    EXPECT_EQ(p->CurrentGuideConfig->Id, 2000001);
    EXPECT_EQ(parentOf(p->Tran_Girl), p->Tran_Left.get());
    EXPECT_EQ(parentOf(p->Tran_Dog), p->Tran_Right.get());
    EXPECT_TRUE(p->Tran_Girl->activeInHierarchy());
    EXPECT_TRUE(p->Tran_Dog->activeInHierarchy());
    EXPECT_EQ(animation(*p), "yindao");
    EXPECT_EQ(parentOf(p->Tran_Dialog), p->Tran_Pos_Up.get());
    EXPECT_TRUE(p->Tran_Dialog->activeInHierarchy());
    EXPECT_FLOAT_EQ(pointerX(*p), -200.0f);
    EXPECT_FLOAT_EQ(pointerScale(*p), 1.0f);
    EXPECT_EQ(p->Txt_Des->text(), "Hello! Welcome to our little town, I am your guide.");
    EXPECT_TRUE(p->ContinueWidget()->Txt_Continue->node().activeInHierarchy());
    EXPECT_EQ(p->ContinueWidget()->Txt_Continue->text(), "Tap to continue");
    play(1.2);
    EXPECT_EQ(animation(*p), "breath");

    tap(*p);
    EXPECT_EQ(p->CurrentGuideConfig->Id, 2000002);
    EXPECT_EQ(animation(*p), "breath");
    EXPECT_EQ(parentOf(p->Tran_Dialog), p->Tran_Pos_Middle.get());
    EXPECT_FLOAT_EQ(pointerX(*p), 82.0f);
    EXPECT_FLOAT_EQ(pointerScale(*p), -1.0f);
    EXPECT_EQ(countLogged("设置对话框位置错误"), 0u);
}

// Bad rows are logged and the rest of the step shows: both sides "dog" shows no character; a
// DialogPos outside -1..3 leaves the bubble where it was; -1 hides it; an unknown figure is
// logged and the other one still stands.
TEST_F(NewbieGuideTest, BadRowsAreLoggedAndTheRestShows) {
    rows({row(11, 1, "girl", "dog", "left", 3), row(12, 2, "dog", "dog", "left", 2),
          row(13, 3, "girl", "", "left", 4), row(14, 4, "cat", "dog", "right", -1)});
    Page_NewbieGuide* p = started();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(parentOf(p->Tran_Dialog), p->Tran_Pos_Down.get());

    tap(*p);  // both dog
    EXPECT_EQ(countLogged("左右两边角色配置不能相同!"), 1u);
    EXPECT_FALSE(p->Tran_Girl->activeSelf());
    EXPECT_FALSE(p->Tran_Dog->activeSelf());
    EXPECT_EQ(parentOf(p->Tran_Dialog), p->Tran_Pos_Middle.get());  // the bubble still follows its row

    tap(*p);  // DialogPos 4
    EXPECT_EQ(countLogged("设置对话框位置错误!pos = 4"), 1u);
    EXPECT_EQ(parentOf(p->Tran_Dialog), p->Tran_Pos_Middle.get());
    EXPECT_TRUE(p->Tran_Dialog->activeSelf());
    EXPECT_TRUE(p->Tran_Girl->activeSelf());

    tap(*p);  // "cat" on the left, the bubble hidden
    EXPECT_FALSE(p->Tran_Dialog->activeSelf());
    EXPECT_FALSE(p->Tran_Girl->activeSelf());
    EXPECT_TRUE(p->Tran_Dog->activeSelf());
    EXPECT_EQ(parentOf(p->Tran_Dog), p->Tran_Right.get());
    EXPECT_EQ(countLogged("no character cat"), 1u);
}

// The tap on 2000003 closes the page after the last row, runs the completion once and enters
// the highest unlocked level once, however often it is tapped while the page closes.
TEST_F(NewbieGuideTest, TheLastStoryStepEntersTheHighestUnlockedLevel) {
    Page_NewbieGuide* p = started();
    ASSERT_NE(p, nullptr);
    tap(*p);
    tap(*p);
    ASSERT_EQ(p->CurrentGuideConfig->Id, Page_NewbieGuide::ENTER_LEVEL_STEP);
    EXPECT_TRUE(services_.flow.battles.empty());
    plat::Button* button = p->ContinueWidget()->Btn_Click.get();
    button->press();
    button->press();
    play(0.6);
    EXPECT_FALSE(windows->ExistWindow("Page_NewbieGuide"));
    EXPECT_TRUE(windows->ExistWindow("Page_TestBase"));  // one page closed, not two
    ASSERT_EQ(services_.flow.battles.size(), 1u);
    EXPECT_EQ(services_.flow.battles[0].LevelId, 7);
    EXPECT_EQ(completions, 1);
}

// Every shown row is stored once and reported once (the first step as step 2); the archive read
// back from disk keeps them; a sequence left part-way triggers again and plays all its rows, but
// only the row never shown is stored and reported.
TEST_F(NewbieGuideTest, ProgressIsStoredOnceAndSurvivesARestart) {
    Page_NewbieGuide* p = started();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsTriggerNewbieGuide(1, "Story"));
    tap(*p);
    EXPECT_THAT(user->GetUserData().Guide.NewbieGuides, ElementsAre(2000001, 2000002));
    EXPECT_THAT(records(), ElementsAre("RecordNewbieGuide 1 2", "RecordNewbieGuide 1 3"));
    windows->ReturnBack(std::string("Page_TestBase"), {}, true, true, nullptr);  // left part-way
    play(0.6);
    EXPECT_EQ(completions, 1);

    user->GetUserData().Guide.NewbieGuides.clear();
    user->LoadUserData();
    EXPECT_THAT(user->GetUserData().Guide.NewbieGuides, ElementsAre(2000001, 2000002));

    p = started();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsTriggerNewbieGuide(1, "Story"));
    EXPECT_EQ(p->CurrentGuideConfig->Id, 2000001);  // from the first row again
    tap(*p);
    tap(*p);
    EXPECT_THAT(user->GetUserData().Guide.NewbieGuides, ElementsAre(2000001, 2000002, 2000003));
    EXPECT_THAT(records(),
                ElementsAre("RecordNewbieGuide 1 2", "RecordNewbieGuide 1 3", "RecordNewbieGuide 1 4"));
    EXPECT_FALSE(p->IsTriggerNewbieGuide(1, "Story"));
    EXPECT_FALSE(p->IsTriggerNewbieGuide(2, "Story"));
    play(0.3);
    user->GetUserData().Guide.NewbieGuides.clear();
    user->LoadUserData();
    EXPECT_THAT(user->GetUserData().Guide.NewbieGuides, ElementsAre(2000001, 2000002, 2000003));
}

// The manager answers for the page once the page opened: before, none runs and going on does
// nothing; while a row shows it runs and going on is the page's; after the close none runs.
TEST_F(NewbieGuideTest, TheManagerLearnsItsPage) {
    NewbieGuideManager& manager =
        platform().scenes().activeScene().createRoot("NewbieGuideManager").addComponent<NewbieGuideManager>();
    frames(1);
    EXPECT_FALSE(manager.IsDuringNewbieGuiding());
    manager.ContinueGuide();
    EXPECT_EQ(countLogged("ContinueGuide!!!"), 0u);

    Page_NewbieGuide* p = started();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(manager.GuideUI(), p);
    EXPECT_TRUE(manager.IsDuringNewbieGuiding());
    manager.ContinueGuide();
    EXPECT_EQ(p->CurrentGuideConfig->Id, 2000002);
    manager.ContinueGuide();
    manager.ContinueGuide();
    play(0.6);
    EXPECT_FALSE(windows->ExistWindow("Page_NewbieGuide"));
    EXPECT_FALSE(manager.IsDuringNewbieGuiding());
    EXPECT_EQ(completions, 1);
}

// Refusals are log lines and change nothing: no open rows for the tag; a start while a row shows;
// going on with nothing on show.
TEST_F(NewbieGuideTest, RefusedStarts) {
    Page_NewbieGuide* p = open();
    ASSERT_NE(p, nullptr);
    p->ContinueGuide();
    EXPECT_EQ(countLogged("继续引导失败!没有正在进行的引导!"), 1u);
    p->StartGuide(1, "Nowhere", [this] { ++completions; });
    EXPECT_EQ(countLogged("关卡不存在引导!levelId = 1,triggerTag = Nowhere"), 1u);
    EXPECT_FALSE(p->IsDuringNewbieGuiding());
    p->StartGuide(1, "Story", {});
    tap(*p);
    p->StartGuide(1, "Story", {});
    EXPECT_EQ(countLogged("开始引导失败！有引导正在进行!CurrentGuideConfig.Id = 2000002"), 1u);
    EXPECT_EQ(p->CurrentGuideConfig->Id, 2000002);
    EXPECT_THAT(user->GetUserData().Guide.NewbieGuides, ElementsAre(2000001, 2000002));
}

// Which rows a sequence plays: open rows of the level and tag in Order, equal orders in table
// order; and from a row on, every open row at or after its Order.
TEST_F(NewbieGuideTest, TheRowsOfASequence) {
    rows({row(1, 2, "girl", "", "left", 1), row(2, 1, "girl", "", "left", 1),
          row(3, 1, "girl", "", "left", 1), row(4, 0, "girl", "", "left", 1, 1, "Story", 0),
          row(5, 1, "girl", "", "left", 1, 2), row(6, 3, "girl", "", "left", 1, 1, "Other")});
    const auto ids = [](const std::vector<ConfigNewbieGuide>& list) {
        std::vector<int> out;
        for (const ConfigNewbieGuide& r : list) out.push_back(r.Id);
        return out;
    };
    EXPECT_THAT(ids(Page_NewbieGuide::GetConfigs(1, "Story")), ElementsAre(2, 3, 1));
    EXPECT_THAT(ids(Page_NewbieGuide::GetConfigs(2, "Story")), ElementsAre(5));
    EXPECT_TRUE(Page_NewbieGuide::GetConfigs(3, "Story").empty());
    EXPECT_THAT(ids(Page_NewbieGuide::GetConfigs(1)), ElementsAre(1, 6));
    EXPECT_THAT(ids(Page_NewbieGuide::GetConfigs(3)), ElementsAre(2, 3, 5, 1, 6));
    EXPECT_TRUE(Page_NewbieGuide::GetConfigs(99).empty());
}

// Every node the page names is in its template, bound by path; the girl and the prompt are made.
TEST_F(NewbieGuideTest, TheTemplateHoldsEveryNode) {
    Page_NewbieGuide* p = open();
    ASSERT_NE(p, nullptr);
    const struct {
        const char* name;
        bool bound;
    } views[] = {{"Tran_Main", p->Tran_Main.alive()},
                 {"Img_Mask", p->Img_Mask.alive()},
                 {"Tran_Pos_Up", p->Tran_Pos_Up.alive()},
                 {"Tran_Pos_Middle", p->Tran_Pos_Middle.alive()},
                 {"Tran_Pos_Down", p->Tran_Pos_Down.alive()},
                 {"Tran_Dialog", p->Tran_Dialog.alive()},
                 {"Img_Frame", p->Img_Frame.alive()},
                 {"Img_Dirction", p->Img_Dirction.alive()},
                 {"Txt_Des", p->Txt_Des.alive()},
                 {"Tran_Girl", p->Tran_Girl.alive()},
                 {"Tran_Dog", p->Tran_Dog.alive()},
                 {"Tran_Left", p->Tran_Left.alive()},
                 {"Tran_Right", p->Tran_Right.alive()},
                 {"Tran_Continue", p->Tran_Continue.alive()}};
    for (const auto& v : views) EXPECT_TRUE(v.bound) << v.name;
    ASSERT_NE(p->Girl(), nullptr);
    EXPECT_EQ(p->Girl()->node().parent(), p->Tran_Girl.get());
    EXPECT_FALSE(p->Girl()->raycastTarget());
    ASSERT_NE(p->ContinueWidget(), nullptr);
    EXPECT_NE(p->ContinueWidget()->Effect(), nullptr);
    EXPECT_TRUE(p->Tran_Main->activeSelf());
    EXPECT_FALSE(p->IsDuringNewbieGuiding());
}

}  // namespace newbie_guide_test
}  // namespace m3
