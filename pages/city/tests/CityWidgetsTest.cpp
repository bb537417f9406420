/*
 * Checks the city map's small widgets without a map around them: the level button, the dot badge
 * and the chapter gateway. The fixture supplies their templates, the level and award tables and a
 * player's progress, then makes a Holder node under which each test creates its widget. A level
 * button takes its look from those tables and that progress when InitData runs, so the data has to
 * be in place first. Much of the checking concerns reuse: what a widget keeps, replaces or drops
 * when it is set up again.
 */
#include "pages/city/CityPageTypes.h"
#include "pages/city/Sol_CityLevel.h"
#include "pages/city/Sol_City_DotPar.h"
#include "pages/city/Sol_JumpChapter.h"
#include "pages/level/tests/BannerFixture.h"

#include "platform/anim/AnimationState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace m3 {
namespace city_widgets_test {

using testkit::BannerFixture;

// Levels 1..8: 2 and 4 hard, 6 super hard, 8 of a kind the table does not know; level 3 and 6 carry
// a stage award. The player has passed 4: 1 with three stars and no loss, 2 with one star after a loss.
class CityWidgetsTest : public BannerFixture {
protected:
    CityWidgetsTest() : BannerFixture({}, cityTemplates()) {
        registerCityWidgetTypes(platform().types());
        // The button's animator states, from the shipped folder.
        platform().ui().templates().setDataFolder(std::filesystem::path(M3_SOURCE_DIR) / "assets" / "anim");
        putTable("ConfigLevel_TableData", R"({"TableName":"ConfigLevel_TableData","Datas":[
            {"Id":1,"HardLevel":0},{"Id":2,"HardLevel":1},{"Id":3,"HardLevel":0},{"Id":4,"HardLevel":1},
            {"Id":5,"HardLevel":0},{"Id":6,"HardLevel":2},{"Id":7,"HardLevel":0},{"Id":8,"HardLevel":7}]})");
        putTable("ConfigStageAward_TableData", R"({"TableName":"ConfigStageAward_TableData","Datas":[
            {"Id":3,"Award":"Gold*50","Icon":"2"},{"Id":6,"Award":"Prop_1*1","Icon":"1"}]})");
        // Levels 3 and 4 count as passed through this number alone; only 1 and 2 get a stored
        // result below.
        user->GetUserData().MaxPassLevelId = 4;
        user->GetUserData().LevelDatas[1] = LevelData{1, 3, 900, 0};
        user->GetUserData().LevelDatas[2] = LevelData{2, 1, 300, 2};
        holder_ = &game->RootCanvas()->node().createChild("Holder");
    }
    // Static because the constructor passes the result to the base class before this class's own
    // members exist. Each file is listed under ui/ with the contents of the shipped template of
    // the same name.
    static std::vector<File> cityTemplates() {
        std::vector<File> files;
        for (const char* name : {"Sol_CityLevel", "Sol_City_DotPar", "Sol_JumpChapter", "fx_ui_chuansongmen",
                                 "spine_ui_guankalibaodaiji"})
            files.push_back(
                {std::string("ui/") + name + ".tmpl.json",
                 plat::test::readAll(std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/templates" /
                                     (std::string(name) + ".tmpl.json"))});
        return files;
    }
    // EXPECT_NE does not stop the test, so a null button can be returned; callers assert on it
    // before use.
    Sol_CityLevel* button() {
        Sol_CityLevel* made = Sol_CityLevel::Initialization("Sol_CityLevel", holder_);
        EXPECT_NE(made, nullptr);
        return made;
    }
    // A missing image and an image without a sprite both give an empty name, so a comparison fails
    // with a readable message instead of following a null pointer.
    static std::string spriteOf(const plat::Image* image) {
        return image && image->sprite() ? image->sprite()->name : "";
    }
    // Looks at the node's own flag, not at its parents. A child can therefore count as shown
    // inside a hidden parent, which is why the badge test reads tips and counts only while their
    // dot is shown.
    static bool shown(const plat::Node* n) { return n && n->activeSelf(); }

    plat::Node* holder_ = nullptr;
};

TEST_F(CityWidgetsTest, AButtonTakesTheLookAndStateOfItsLevelAndThePlayersProgress) {
    struct Case {
        std::int32_t level;
        // Whether the player's head has still to move on to the next level. It decides level 5:
        // with 4 passed, 5 breathes when the flag is false and stays locked when it is true.
        bool headMoves;
        LevelState state;
        const char* sprite;
        bool pressable;
        int starShown;  // 0: none
    };
    const Case cases[] = {
        {1, false, LevelState::Unlock, "btn_checkpoint_normal_g", true, 3},  // no loss, stars: golden
        {2, false, LevelState::Unlock, "btn_checkpoint_hard", true, 1},      // lost once
        {5, false, LevelState::Breath, "btn_checkpoint_normal", true, 0},    // the level to play
        {5, true, LevelState::Lock, "btn_checkpoint_normal_locked", false, 0},
        {6, false, LevelState::Lock, "btn_checkpoint_superhard_locked", false, 0},
        {8, false, LevelState::Lock, "btn_checkpoint_normal_locked", false, 0},  // unknown kind: normal
    };
    Sol_CityLevel* b = button();
    ASSERT_NE(b, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Set before InitData, which works out the state from it.
        user->SetNeedMoveHeadFlag(c.headMoves);
        // One pooled button refilled each time, after a super hard level.
        b->InitData(6, {0.0f, 0.0f});
        b->InitData(c.level, {10.0f * c.level, 20.0f});
        EXPECT_EQ(b->State(), c.state);
        EXPECT_EQ(spriteOf(b->Img_Bg.get()), c.sprite);
        EXPECT_EQ(b->Btn_Level->interactable(), c.pressable);
        EXPECT_EQ(b->Txt_LevelId->text(), std::to_string(c.level));
        // The star nodes exclude each other: three stars turn on Img_Star3 alone, not all three
        // nodes.
        EXPECT_EQ(shown(&b->Img_Star1->node()), c.starShown == 1);
        EXPECT_EQ(shown(&b->Img_Star2->node()), c.starShown == 2);
        EXPECT_EQ(shown(&b->Img_Star3->node()), c.starShown == 3);
    }
    user->SetNeedMoveHeadFlag(false);
}

// Level 3 has an award, 4 has none and 6 has a different one, so each refill has something of the
// previous level to drop or replace.
TEST_F(CityWidgetsTest, ARefilledButtonKeepsNoAwardOfTheLevelBefore) {
    Sol_CityLevel* b = button();
    ASSERT_NE(b, nullptr);
    // The box bobs in its ribbon's colour: purple for "2", yellow otherwise.
    const auto boxAnimation = [&]() -> std::string {
        // The skeleton sits on the box's first child and its animation plays on track 0. Any
        // missing link gives "none", so the comparison reports it as a wrong name.
        const plat::Node* box = b->Tran_AwardBox.get();
        const plat::SkeletonGraphic* skeleton =
            box && box->childCount() ? box->child(0).getComponent<plat::SkeletonGraphic>() : nullptr;
        const auto track = skeleton && skeleton->state() ? skeleton->state()->getCurrent(0) : nullptr;
        return track ? track->animationName() : std::string("none");
    };
    b->InitData(3, {0.0f, 0.0f});
    ASSERT_TRUE(b->AwardConfig().has_value());
    EXPECT_EQ(b->AwardConfig()->Award, "Gold*50");
    EXPECT_TRUE(shown(b->Tran_AwardBox.get()));
    EXPECT_EQ(boxAnimation(), "breath_zi");
    b->InitData(4, {0.0f, 0.0f});
    EXPECT_FALSE(b->AwardConfig().has_value());
    EXPECT_FALSE(shown(b->Tran_AwardBox.get()));
    // The head's arrival makes the level breathe: its box goes.
    b->InitData(6, {0.0f, 0.0f});
    EXPECT_TRUE(shown(b->Tran_AwardBox.get()));
    EXPECT_EQ(boxAnimation(), "breath_huang");
    // Changing only the state hides the box but keeps the award row, so AwardConfig() having a
    // value does not mean that the box is visible.
    b->LoadLevelState(LevelState::Breath);
    EXPECT_TRUE(b->AwardConfig().has_value());
    EXPECT_FALSE(shown(b->Tran_AwardBox.get()));
}

TEST_F(CityWidgetsTest, ClicksReachTheHandlersAndAButtonWithoutThemDoesNothing) {
    Sol_CityLevel* b = button();
    ASSERT_NE(b, nullptr);
    b->InitData(3, {0.0f, 0.0f});
    // This click comes before any handler is set. It passes by doing nothing, and the exact list
    // at the end holds only the two later clicks.
    b->Btn_Level->onClick().run();
    std::vector<std::string> heard;
    b->HandleOnLevelBtnClick = [&](Sol_CityLevel& s) {
        heard.push_back("level " + std::to_string(s.LevelId()));
    };
    b->HandleOnAwardBoxClick = [&](Sol_CityLevel& s) {
        heard.push_back("box " + std::to_string(s.LevelId()));
    };
    b->Btn_Level->onClick().run();
    // The box has its own button on its own node, so its click reaches the award handler and not
    // the level handler.
    b->Tran_AwardBox->getComponent<plat::Button>()->onClick().run();
    EXPECT_EQ(heard, (std::vector<std::string>{"level 3", "box 3"}));
}

TEST_F(CityWidgetsTest, TheBadgeShowsOneDotWithItsTipOrCount) {
    Sol_City_DotPar* dot = Sol_City_DotPar::Initialization("Sol_City_DotPar", holder_);
    ASSERT_NE(dot, nullptr);
    struct Step {
        const char* what;
        std::function<void()> call;
        // The tip and count values of a dot that is hidden in a step are not compared; they only
        // fill the row.
        bool red, redTip, redCount, green, greenTip, greenCount, isRedTip;
        const char* countText;
    };
    // The steps run in order on one badge and build on each other. The first sets the red-tip
    // flag, the next three leave it true, even while the green dot shows, and HideDot clears it.
    const Step steps[] = {
        {"red tip", [&] { dot->ShowRedDotTip(); }, true, true, false, false, false, false, true, nullptr},
        // A count keeps the red-tip flag as it was.
        {"red count", [&] { dot->ShowRedDotCount(7); }, true, false, true, false, false, false, true, "7"},
        {"green tip", [&] { dot->ShowGreenDotTip(); }, false, false, true, true, true, false, true, nullptr},
        {"green count", [&] { dot->ShowGreenDotCount(12); }, false, false, true, true, false, true, true,
         "12"},
        {"hidden", [&] { dot->HideDot(); }, false, false, true, false, false, true, false, nullptr},
    };
    // A new badge shows neither dot until it is told to.
    EXPECT_FALSE(shown(dot->Img_RedDot.get()) || shown(dot->Img_GreenDot.get()));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.call();
        EXPECT_EQ(shown(dot->Img_RedDot.get()), s.red);
        EXPECT_EQ(shown(dot->Img_GreenDot.get()), s.green);
        if (s.red) {
            EXPECT_EQ(shown(dot->Img_RedTip.get()), s.redTip);
            EXPECT_EQ(shown(&dot->Txt_RedTipCount->node()), s.redCount);
        }
        if (s.green) {
            EXPECT_EQ(shown(dot->Img_GreenTip.get()), s.greenTip);
            EXPECT_EQ(shown(&dot->Txt_GreenTipCount->node()), s.greenCount);
        }
        if (s.countText) {
            // The text is read from the dot that is showing: "7" from the red one, "12" from the
            // green one.
            const plat::Text* count = s.red ? dot->Txt_RedTipCount.get() : dot->Txt_GreenTipCount.get();
            EXPECT_EQ(count->text(), s.countText);
        }
        EXPECT_EQ(dot->IsShowRedTip(), s.isRedTip);
    }
}

TEST_F(CityWidgetsTest, ASecondGatewaySetUpKeepsItsOneEffectAndTakesTheNewOrderAndAction) {
    Sol_JumpChapter* gate = Sol_JumpChapter::Initialization("Sol_JumpChapter", holder_);
    ASSERT_NE(gate, nullptr);
    int first = 0, second = 0;
    gate->InitData(54, [&] { ++first; });
    // Kept to compare after the second set-up: the same pointer and a child count of 1 together
    // show that the effect was reused and no second one was added.
    plat::Node* fx = gate->FxGo();
    ASSERT_NE(fx, nullptr);
    gate->InitData(60, [&] { ++second; });
    EXPECT_EQ(gate->FxGo(), fx);
    EXPECT_EQ(gate->Tran_EffectJumpChapter->childCount(), 1u);
    // The second call's order, 60, has replaced the 54 of the first.
    EXPECT_EQ(gate->node().getComponent<plat::Canvas>()->sortingOrder(), 60);
    // The button stays first and the effect second among their siblings after the repeated set-up.
    EXPECT_EQ(gate->Btn_JumpChapter->node().siblingIndex(), 0u);
    EXPECT_EQ(gate->Tran_EffectJumpChapter->siblingIndex(), 1u);
    // One click raises only the second counter, so the new action replaces the old one and is not
    // added beside it.
    gate->Btn_JumpChapter->onClick().run();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace city_widgets_test
}  // namespace m3
