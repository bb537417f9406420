#include "pages/level/BannerOpener.h"
#include "pages/level/Page_BattleLevelStart.h"
#include "pages/level/Page_BattleMissionComplete.h"
#include "pages/level/Sol_Target_LevelStart.h"
#include "pages/level/tests/BannerFixture.h"

#include "core/app/AudioHandler.h"

#include "platform/anim/AnimationState.h"
#include "platform/anim/Tweens.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace m3 {
namespace banner_pages_test {

using testkit::BannerFixture;

// Stands for the in-level screen: the owner of the banners' close callbacks.
class OpenerStandIn : public plat::Cloneable<OpenerStandIn> {};

plat::Component& Opener(plat::Scene& scene) {
    return scene.createRoot("Opener").addComponent<OpenerStandIn>();
}

class BannerPagesTest : public BannerFixture {
protected:
    BannerPagesTest() { opener = &Opener(platform().scenes().activeScene()); }

    void open(const std::string& name) {
        BannerOpener::Open(*opener, name, [this] { ++closed; });
    }
    // Opened and loaded.
    void show(const std::string& name) {
        open(name);
        EXPECT_TRUE(waitOpen(name)) << name;
    }
    std::vector<Sol_Target_LevelStart*> shownTargets() {
        std::vector<Sol_Target_LevelStart*> out;
        plat::Node* list = nodeOf("Page_BattleLevelStart", "SafePanel/Tran_Move/Tran_TargetList");
        if (!list) return out;
        for (std::size_t i = 0; i < list->childCount(); ++i) {
            plat::Node& child = list->child(i);
            if (child.activeSelf()) out.push_back(child.getComponent<Sol_Target_LevelStart>());
        }
        return out;
    }
    static std::string spriteOf(plat::Node* n) {
        plat::Image* image = n ? n->getComponent<plat::Image>() : nullptr;
        return image && image->sprite() ? image->sprite()->name : "";
    }

    plat::Component* opener = nullptr;
    int closed = 0;
};

// Every node path the pages bind is in their shipped templates.
TEST_F(BannerPagesTest, ThePagesBindEveryPartOfTheirTemplates) {
    battle(ELevelType::Normal);
    struct Case {
        const char* page;
        std::vector<const char*> paths;
    };
    const Case cases[] = {
        {"Page_BattleLevelStart",
         {"SafePanel/Tran_Move", "SafePanel/Tran_Move/Img_BG", "SafePanel/Tran_Move/Tran_TargetList"}},
        {"Page_BattleMissionComplete",
         {"SafePanel/Tran_LevelCompleteEffect", "SafePanel/Tran_Words", "SafePanel/Tran_Role"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        show(c.page);
        ASSERT_NE(page<MyUIBase>(c.page), nullptr);
        for (const char* path : c.paths) EXPECT_NE(nodeOf(c.page, path), nullptr) << path;
        windows->ReturnBack(1);
        play(0.2);
    }
    EXPECT_EQ(countLogged("view "), 0u);
}

// The banner lives 1.5 s of game time: a slowed game keeps it longer, and play goes on only
// once it has closed.
TEST_F(BannerPagesTest, TheLevelStartBannerClosesAfterItsGameTime) {
    battle(ELevelType::Normal);
    struct Case {
        double scale;
        double closesAt;  // real seconds
    };
    for (const Case c : {Case{1.0, 1.5}, Case{0.5, 3.0}, Case{2.0, 0.75}}) {
        SCOPED_TRACE(c.scale);
        closed = 0;
        ASSERT_TRUE(platform().time().setTimeScale(c.scale));
        show("Page_BattleLevelStart");
        ASSERT_NE(page<Page_BattleLevelStart>("Page_BattleLevelStart"), nullptr);
        play(c.closesAt - 0.1);
        EXPECT_EQ(closed, 0);
        EXPECT_TRUE(windows->ExistWindow("Page_BattleLevelStart"));
        play(0.15);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(windows->ExistWindow("Page_BattleLevelStart"));
        play(1.0);
        EXPECT_EQ(closed, 1);
    }
}

// One widget per target of the level in its order; a later showing with fewer targets reuses the
// widgets by position and hides the surplus.
TEST_F(BannerPagesTest, TheLevelStartBannerListsTheLevelsTargets) {
    BattleManager& manager = battle(ELevelType::Normal, 30);
    const LevelRuntimeData* level = BattleHelper::GetLevelRuntimeData(30);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->MissionDatas.size(), 3u);
    show("Page_BattleLevelStart");
    std::vector<Sol_Target_LevelStart*> shown = shownTargets();
    ASSERT_EQ(shown.size(), 3u);
    std::size_t k = 0;
    for (const auto& [type, count] : level->MissionDatas) {
        ASSERT_NE(shown[k], nullptr);
        EXPECT_EQ(shown[k]->MissionType, type);
        EXPECT_EQ(shown[k]->Txt_Count->text(), std::to_string(count));
        ++k;
    }
    const std::vector<Sol_Target_LevelStart*> first = shown;

    // Shown again (the page is kept for repeated use) for a level of one target.
    manager.CurrentLevelId = 1;
    manager.BattleData.LevelId = 1;
    auto* banner = page<Page_BattleLevelStart>("Page_BattleLevelStart");
    ASSERT_NE(banner, nullptr);
    banner->InitData({});
    shown = shownTargets();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], first[0]);
    EXPECT_EQ(shown[0]->Txt_Count->text(), "12");
    plat::Node* list = nodeOf("Page_BattleLevelStart", "SafePanel/Tran_Move/Tran_TargetList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->childCount(), 3u);
    // The new showing has its own life: 1.5 s from the second fill.
    play(1.4);
    EXPECT_EQ(closed, 0);
    play(0.15);
    EXPECT_EQ(closed, 1);
}

// The background and the count colours follow the level's look; Bonus keeps the template's.
TEST_F(BannerPagesTest, TheLevelStartBannerTakesTheLevelsLook) {
    struct Case {
        ELevelType type;
        const char* background;
        const char* count;
        const char* outline;
    };
    const Case cases[] = {
        {ELevelType::Normal, "frame_target_bg1", "#f5ebcf", "#394f95"},
        {ELevelType::Difficult, "frame_target_bg2", "#ffe3e3", "#6d0fcd"},
        {ELevelType::SuperHard, "frame_target_bg3", "#ffe3e3", "#730033"},
        {ELevelType::EndlessMode, "frame_target_bg3", "#ffe3e3", "#730033"},
        {ELevelType::Bonus, "frame_target_bg1", "#f5ebcf", "#394f95"},  // the template's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        leaveBattle();
        battle(c.type);
        closed = 0;
        show("Page_BattleLevelStart");
        EXPECT_EQ(spriteOf(nodeOf("Page_BattleLevelStart", "SafePanel/Tran_Move/Img_BG")), c.background);
        std::vector<Sol_Target_LevelStart*> shown = shownTargets();
        ASSERT_FALSE(shown.empty());
        plat::Text* count = shown[0]->Txt_Count.get();
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->color(), *plat::colorFromHtml(c.count));
        for (plat::Shadow* s : count->node().getComponents<plat::Shadow>())
            EXPECT_EQ(s->effectColor(), *plat::colorFromHtml(c.outline));
        play(1.6);
        EXPECT_EQ(closed, 1);
    }
}

// A banner that cannot open counts as closed at once, with a log line; one that opens closes
// its callback exactly once.
TEST_F(BannerPagesTest, ABannerThatCannotOpenCountsAsClosedAtOnce) {
    battle(ELevelType::Normal);
    open("Page_NoSuchBanner");  // no page class: the load fails a frame later
    play(0.2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(countLogged("Page_NoSuchBanner 打开失败"), 1u);

    open("NotAPage");  // refused by name, at once
    EXPECT_EQ(closed, 2);

    open("Page_BattleLevelStart");
    open("Page_BattleLevelStart");  // requested already: this one would never close
    EXPECT_EQ(closed, 3);
    ASSERT_TRUE(waitOpen("Page_BattleLevelStart"));
    open("Page_BattleLevelStart");  // open already
    EXPECT_EQ(closed, 4);
    play(1.6);
    EXPECT_EQ(closed, 5);
    play(1.0);
    EXPECT_EQ(closed, 5);
}

class MissingBannerTemplateTest : public BannerFixture {
protected:
    MissingBannerTemplateTest() : BannerFixture({"Page_BattleMissionComplete"}) {}
};

TEST_F(MissingBannerTemplateTest, APageClassWithoutItsTemplateCountsAsClosed) {
    battle(ELevelType::Normal);
    plat::Component& owner = Opener(platform().scenes().activeScene());
    int closed = 0;
    BannerOpener::Open(owner, "Page_BattleMissionComplete", [&] { ++closed; });
    play(0.2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(windows->ExistWindow("Page_BattleMissionComplete"));
    play(1.0);
    EXPECT_EQ(closed, 1);
}

// A request waiting in the queue is watched: it closes normally once it opens, or counts as
// closed when it is dropped from the queue.
TEST_F(BannerPagesTest, AQueuedBannerIsWatchedUntilItOpensOrIsDropped) {
    battle(ELevelType::Normal);
    windows->ShowWindow("Page_ContinuousFailure");
    ASSERT_TRUE(waitOpen("Page_ContinuousFailure"));
    ui::UIWindow* top = windows->GetCurrentUIWindow();
    ASSERT_NE(top, nullptr);
    top->IsBlockOpenWindow = true;

    open("Page_BattleLevelStart");
    ASSERT_EQ(windows->WillOpenWindows().size(), 1u);
    play(0.5);
    EXPECT_EQ(closed, 0);
    windows->RemoveWillOpenWindow("Page_BattleLevelStart");
    play(0.1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(countLogged("Page_BattleLevelStart 打开失败"), 1u);

    open("Page_BattleLevelStart");
    play(0.5);
    top->IsBlockOpenWindow = false;
    play(0.2);
    EXPECT_TRUE(windows->ExistWindow("Page_BattleLevelStart"));
    EXPECT_EQ(closed, 1);
    play(1.6);
    EXPECT_EQ(closed, 2);
}

// The opener's callback is held by the opener: gone with it, nothing runs.
TEST_F(BannerPagesTest, TheCloseCallbackGoesWithItsOwner) {
    battle(ELevelType::Normal);
    show("Page_BattleLevelStart");
    opener->node().destroy();
    play(1.7);
    EXPECT_FALSE(windows->ExistWindow("Page_BattleLevelStart"));
    EXPECT_EQ(closed, 0);
}

// The mission-complete banner closes 2.5 s after it opened whatever the time scale, and once it
// has closed none of its sequences runs.
TEST_F(BannerPagesTest, TheMissionCompleteBannerClosesAfterRealTimeWithItsTweensKilled) {
    battle(ELevelType::Normal);
    for (double scale : {1.0, 0.5, 2.0, 0.0}) {
        SCOPED_TRACE(scale);
        closed = 0;
        ASSERT_TRUE(platform().time().setTimeScale(scale));
        show("Page_BattleMissionComplete");
        auto* banner = page<Page_BattleMissionComplete>("Page_BattleMissionComplete");
        ASSERT_NE(banner, nullptr);
        EXPECT_TRUE(banner->IsWordsSequenceActive());
        EXPECT_TRUE(banner->IsRoleSequenceActive());
        play(2.4);
        EXPECT_EQ(closed, 0);
        play(0.2);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(windows->ExistWindow("Page_BattleMissionComplete"));
        play(1.0);
        EXPECT_EQ(plat::Tweens::of(platform()).activeCount(), 0u);
        EXPECT_EQ(closed, 1);
    }
}

// What the banner plays: the figure from the left edge to the right and back, the title in the
// language's skin, the glow under its holder, the jingle over silenced music.
TEST_F(BannerPagesTest, TheMissionCompleteBannerPlaysItsParts) {
    battle(ELevelType::Normal);
    AudioHandler* audio = game->Audio();
    ASSERT_NE(audio, nullptr);
    game->SetLanguageType(ELanguageType::Zh_cn);
    show("Page_BattleMissionComplete");
    auto* banner = page<Page_BattleMissionComplete>("Page_BattleMissionComplete");
    ASSERT_NE(banner, nullptr);
    plat::RectTransform* role = banner->Tran_Role.get();
    ASSERT_NE(role, nullptr);
    EXPECT_LT(role->anchoredPosition().x, 0.0f);  // on its way in from the left
    EXPECT_EQ(role->anchoredPosition().y, -1245.0f);
    const auto* jingles = audio->GetAudio(Page_BattleMissionComplete::JINGLE);
    ASSERT_NE(jingles, nullptr);
    EXPECT_EQ(jingles->size(), 1u);

    plat::Node* words = banner->Tran_Words.get();
    ASSERT_NE(words, nullptr);
    ASSERT_EQ(words->childCount(), 1u);
    auto* title = words->child(0).getComponent<plat::SkeletonGraphic>();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->skeleton(), nullptr);
    EXPECT_EQ(title->skeleton()->skin(), "zh_cn");
    ASSERT_EQ(role->node().childCount(), 1u);
    auto* figure = role->node().child(0).getComponent<plat::SkeletonGraphic>();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->node().transform().localPosition().y, 500.0f);
    EXPECT_EQ(banner->Tran_LevelCompleteEffect->childCount(), 1u);

    play(0.1);
    ASSERT_NE(figure->state(), nullptr);
    ASSERT_NE(figure->state()->getCurrent(0), nullptr);
    EXPECT_EQ(figure->state()->getCurrent(0)->animationName(), "huanhu");
    ASSERT_NE(title->state()->getCurrent(0), nullptr);
    EXPECT_EQ(title->state()->getCurrent(0)->animationName(), "in");
    play(1.0);
    EXPECT_NEAR(role->anchoredPosition().x, 311.0f, 1.0f);
    play(1.0);
    EXPECT_EQ(title->state()->getCurrent(0)->animationName(), "out");
}

}  // namespace banner_pages_test
}  // namespace m3
