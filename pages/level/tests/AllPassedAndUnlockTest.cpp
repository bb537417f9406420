#include "pages/level/Page_AllLevelPassed.h"
#include "pages/level/Page_SystemUnlock.h"
#include "pages/level/tests/EndPagesFixture.h"
#include "pages/rewards/Sol_Continue.h"

#include "ui/effects/EffectClip.h"
#include "ui/effects/ParticleEntity.h"

#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonData.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace all_passed_and_unlock_test {

using testkit::EndPagesFixture;
using testkit::spriteOf;

std::string currentAnimation(const plat::SkeletonGraphic* skeleton) {
    if (!skeleton || !skeleton->state() || !skeleton->state()->getCurrent(0)) return "";
    return skeleton->state()->getCurrent(0)->animationName();
}

// ---- All levels passed ----

class AllLevelPassedTest : public EndPagesFixture {
protected:
    explicit AllLevelPassedTest(const std::vector<std::string>& skipped = {}) : EndPagesFixture(skipped) {}
    Page_AllLevelPassed* openPage() { return open<Page_AllLevelPassed>("Page_AllLevelPassed"); }
    std::size_t cityReturns() const {
        std::size_t n = 0;
        for (const std::string& c : services_.flow.calls) n += c == "ReturnToCity" ? 1 : 0;
        return n;
    }
};

// Every node the page names is in its template.
TEST_F(AllLevelPassedTest, TheTemplateHoldsEveryNode) {
    ASSERT_NE(openPage(), nullptr);
    for (const char* path :
         {"SafePanel/Tran_Effect", "SafePanel/Tran_Effect/Tran_Area", "SafePanel/Tran_Up",
          "SafePanel/Tran_Up/Img_BG", "SafePanel/Tran_Up/GirlMask/Tran_Girl", "SafePanel/Tran_Continue"}) {
        SCOPED_TRACE(path);
        EXPECT_NE(nodeOf("Page_AllLevelPassed", path), nullptr);
    }
}

// The glow above the page and clipped to the panel, the upper layer sorted on its own, the girl
// cheering in a loop and the prompt reading the continue text.
TEST_F(AllLevelPassedTest, TheGirlCheersOverTheClippedGlow) {
    Page_AllLevelPassed* page = openPage();
    ASSERT_NE(page, nullptr);
    ParticleEntity* glow = page->Effect();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->node().parent(), page->Tran_Effect.get());
    EffectClip* clip = glow->node().getComponent<EffectClip>();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->m_rectTrans.get(), page->Tran_Area->getComponent<plat::RectTransform>());
    const plat::Canvas* up = page->Tran_Up->getComponent<plat::Canvas>();
    ASSERT_NE(up, nullptr);
    EXPECT_TRUE(up->overrideSorting());
    EXPECT_EQ(up->sortingOrder(), page->SortingOrder + 10);
    ASSERT_NE(page->Girl(), nullptr);
    EXPECT_EQ(currentAnimation(page->Girl()), "huanhu");
    EXPECT_TRUE(page->Girl()->state()->getCurrent(0)->loop);
    const Sol_Continue* prompt = page->Tran_Continue->child(0).getComponent<Sol_Continue>();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(prompt->Txt_Continue.alive());
    EXPECT_EQ(prompt->Txt_Continue->text(), "Tap to continue");
}

// Continue goes back to the city once however often it is tapped; the back key closes only the
// page and asks nothing of the city.
TEST_F(AllLevelPassedTest, ContinueReturnsToTheCityOnceAndBackOnlyCloses) {
    Page_AllLevelPassed* page = openPage();
    ASSERT_NE(page, nullptr);
    Sol_Continue* prompt = page->Tran_Continue->child(0).getComponent<Sol_Continue>();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(prompt->Btn_Click.alive());
    prompt->Btn_Click->press();
    prompt->Btn_Click->press();
    play(0.2);
    EXPECT_EQ(cityReturns(), 1u);

    windows->ReturnBack(1);
    play(0.5);
    page = openPage();
    ASSERT_NE(page, nullptr);
    page->HandleSystemBack();
    play(0.5);
    EXPECT_FALSE(windows->ExistWindow("Page_AllLevelPassed"));
    EXPECT_TRUE(windows->ExistWindow("Page_TestBase"));
    EXPECT_EQ(cityReturns(), 1u);
}

// Without the girl's animation the page still opens (logged) and continue still leads to the city.
class AllLevelPassedWithoutGirlTest : public AllLevelPassedTest {
protected:
    AllLevelPassedWithoutGirlTest() : AllLevelPassedTest({Page_AllLevelPassed::GIRL_ASSET}) {}
};

TEST_F(AllLevelPassedWithoutGirlTest, ThePageStillLeads) {
    Page_AllLevelPassed* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Girl(), nullptr);
    EXPECT_GE(countLogged(Page_AllLevelPassed::GIRL_ASSET), 1u);
    page->OnContinueBtnClick();
    EXPECT_EQ(cityReturns(), 1u);
}

// ---- System unlock ----

class SystemUnlockTest : public EndPagesFixture {
protected:
    SystemUnlockTest() {
        putTable("ConfigSystemUnlock_TableData",
                 testkit::readAll(std::filesystem::path(M3_SOURCE_DIR) /
                                  "assets/tables/ConfigSystemUnlock_TableData.json"));
    }
    Page_SystemUnlock* openFor(ui::WindowArgs args) {
        windows->ShowWindow("Page_SystemUnlock", std::move(args));
        EXPECT_TRUE(waitOpen("Page_SystemUnlock"));
        return page<Page_SystemUnlock>("Page_SystemUnlock");
    }
    bool blocked() const { return !windows->IsInteractEnable(); }
    // A tap on the shade, then the exit's 0.3 s of real time (the game clock stopped).
    void tapAndWait(Page_SystemUnlock& page) {
        setTimeScale(0.0f);
        page.HandleOnShadeClick();
        EXPECT_TRUE(blocked());
        play(0.25);
        EXPECT_TRUE(windows->ExistWindow("Page_SystemUnlock")) << "closed before its exit ran";
        play(0.5);
        setTimeScale(1.0f);
    }
};

// Every node the page names is in its template.
TEST_F(SystemUnlockTest, TheTemplateHoldsEveryNode) {
    ASSERT_NE(openFor({std::string("Page_Team")}), nullptr);
    for (const char* path :
         {"SafePanel/Tran_Effect", "SafePanel/Tran_Ribbon", "SafePanel/Tran_Icon", "SafePanel/Txt_UnlockDes",
          "SafePanel/Img_Words", "SafePanel/Continue/Tran_Continue",
          "SafePanel/Continue/Tran_Continue/Tran_ContinueEffect"}) {
        SCOPED_TRACE(path);
        EXPECT_NE(nodeOf("Page_SystemUnlock", path), nullptr);
    }
}

// Each system of the table in both languages: its icon comes in, the title image in the language
// follows the icon's title bone, the text is the row's unlock key in the language, the effects
// sit below the page; input waits for the hint's entry clip and no longer.
TEST_F(SystemUnlockTest, EachSystemShowsItsRow) {
    struct Case {
        const char* id;
        ELanguageType language;
        const char* suffix;
        const char* text;
    };
    const Case cases[] = {
        {"Page_Team", ELanguageType::English, "_en", "Teams are open: play together with friends!"},
        {"Page_Rank", ELanguageType::English, "_en", "Rankings are open: see where you stand!"},
        {"Page_Mail", ELanguageType::Zh_cn, "_zh_cn", "邮箱已解锁，记得查收奖励！"},
        {"Page_Shop", ELanguageType::Zh_cn, "_zh_cn", "商店已解锁，快去逛逛吧！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        game->SetLanguageType(c.language);
        Page_SystemUnlock* page = openFor({std::string(c.id)});
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->HasContent());
        EXPECT_TRUE(blocked()) << "the hint's entry clip holds the input";
        ASSERT_NE(page->Icon(), nullptr);
        EXPECT_EQ(page->Icon()->skeletonData()->name(), std::string("SystemIcon_") + c.id);
        EXPECT_EQ(currentAnimation(page->Icon()), "in");
        EXPECT_EQ(page->Tran_Icon->childCount(), 1u);
        ASSERT_TRUE(page->Img_Words.alive());
        EXPECT_TRUE(page->Img_Words->node().activeSelf());
        EXPECT_EQ(spriteOf(page->Img_Words.get()), std::string("system_words_") + c.id + c.suffix);
        ASSERT_TRUE(page->Txt_UnlockDes.alive());
        EXPECT_EQ(page->Txt_UnlockDes->text(), c.text);
        EXPECT_TRUE(page->Tran_Continue->activeSelf());
        EXPECT_TRUE(page->Tran_Effect->activeSelf());
        EXPECT_EQ(page->Tran_ContinueEffect->childCount(), 1u);
        EXPECT_EQ(page->Tran_Effect->childCount(), 1u);
        play(0.3);
        EXPECT_FALSE(blocked()) << "the entry clip has ended";
        // The title image has moved to the icon's title bone (below the icon's centre).
        EXPECT_LT(page->Img_Words->node().transform().position().y,
                  page->Tran_Icon->transform().position().y);
        tapAndWait(*page);
        EXPECT_FALSE(windows->ExistWindow("Page_SystemUnlock"));
        EXPECT_FALSE(blocked());
    }
}

// An unknown, empty or mistyped id: logged, the page empty, and a tap still closes it.
TEST_F(SystemUnlockTest, AnUnknownIdLeavesAnEmptyPageThatATapCloses) {
    struct Case {
        const char* name;
        ui::WindowArgs args;
        const char* logged;
    };
    const Case cases[] = {
        {"unknown", {std::string("Page_Nowhere")}, "加载系统解锁信息错误,sysId = Page_Nowhere"},
        {"no argument", {}, "加载系统解锁信息错误,sysId = "},
        {"not a text", {std::int32_t{7}}, "加载系统解锁信息错误,sysId = "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = countLogged(c.logged);
        Page_SystemUnlock* page = openFor(c.args);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(countLogged(c.logged), before + 1);
        EXPECT_FALSE(page->HasContent());
        EXPECT_EQ(page->Icon(), nullptr);
        EXPECT_FALSE(page->Tran_Continue->activeSelf());
        EXPECT_FALSE(page->Tran_Effect->activeSelf());
        EXPECT_FALSE(page->Img_Words->node().activeSelf());
        EXPECT_FALSE(blocked());
        tapAndWait(*page);
        EXPECT_FALSE(windows->ExistWindow("Page_SystemUnlock"));
        EXPECT_FALSE(blocked());
    }
}

// The kept page opened again: the last opening's icon and effects are gone, an unknown id after a
// known one shows nothing of the known one.
TEST_F(SystemUnlockTest, AKeptPageStartsEmptyEachTime) {
    Page_SystemUnlock* page = openFor({std::string("Page_Team")});
    ASSERT_NE(page, nullptr);
    play(0.3);
    tapAndWait(*page);
    page = openFor({std::string("Page_Shop")});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Tran_Icon->childCount(), 1u);
    EXPECT_EQ(page->Icon()->skeletonData()->name(), "SystemIcon_Page_Shop");
    EXPECT_EQ(page->Tran_Effect->childCount(), 1u);
    EXPECT_EQ(page->Tran_ContinueEffect->childCount(), 1u);
    play(0.3);
    tapAndWait(*page);
    page = openFor({std::string("Page_Nowhere")});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Tran_Icon->childCount(), 0u);
    EXPECT_FALSE(page->Img_Words->node().activeSelf());
    EXPECT_EQ(page->Txt_UnlockDes->text(), "");
}

// The page released while the hint comes in, or during its exit: the input is free again and the
// exit's close does not run on the next page.
TEST_F(SystemUnlockTest, ReleasedEarlyTheInputIsFree) {
    for (const bool duringExit : {false, true}) {
        SCOPED_TRACE(duringExit);
        Page_SystemUnlock* page = openFor({std::string("Page_Rank")});
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(blocked());
        if (duringExit) {
            play(0.3);
            page->HandleOnShadeClick();
            ASSERT_TRUE(blocked());
        }
        windows->ReturnBack(1);
        play(1.0);
        EXPECT_FALSE(windows->ExistWindow("Page_SystemUnlock"));
        EXPECT_FALSE(blocked());
        EXPECT_TRUE(windows->ExistWindow("Page_TestBase"));
    }
}

// A second tap during the exit changes nothing: the page closes one step, once.
TEST_F(SystemUnlockTest, ASecondTapClosesOnce) {
    Page_SystemUnlock* page = openFor({std::string("Page_Mail")});
    ASSERT_NE(page, nullptr);
    play(0.3);
    page->HandleOnShadeClick();
    page->HandleOnShadeClick();
    play(0.6);
    EXPECT_FALSE(windows->ExistWindow("Page_SystemUnlock"));
    EXPECT_TRUE(windows->ExistWindow("Page_TestBase"));
    EXPECT_FALSE(blocked());
}

}  // namespace all_passed_and_unlock_test
}  // namespace m3
