/*
 * Checks small level and reward widgets on their own, without opening the pages that use them. A
 * test makes a widget from its shipped template under one shared holder node, feeds it data, then
 * reads back sprites, texts, colours, scales and child counts. Some looks depend on the battle
 * running at the moment a widget is made, so those tests start or leave a battle before making it.
 * Log lines are counted as well, because a refused item or a missing sprite shows up there and
 * leaves the widget's picture or text as it was.
 */
#include "pages/level/Sol_FireBalloon.h"
#include "pages/level/Sol_Target_Resurgence.h"
#include "pages/level/tests/BannerFixture.h"
#include "pages/rewards/Sol_Award_Reborn.h"
#include "pages/rewards/Sol_Continue.h"
#include "pages/rewards/Sol_GoldStage.h"

#include "ui/effects/ParticleEntity.h"

#include "platform/ui/Button.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace m3 {
namespace level_widgets_test {

using testkit::BannerFixture;

// Adds a parent node for the widgets and readers that turn a widget's look into strings, so a
// failed check prints a sprite name or a colour code.
class LevelWidgetsTest : public BannerFixture {
protected:
    // Made on first use and then reused, so widgets made in one test pile up under the same node
    // and its child count covers them all.
    plat::Node& holder() {
        if (!holder_) holder_ = &rootCanvas().createChild("Holder");
        return *holder_;
    }
    plat::Node& rootCanvas() { return game->RootCanvas()->node(); }
    // A missing image and an image without a sprite both read as an empty string, so a comparison
    // with a sprite name fails instead of crashing.
    static std::string spriteOf(const plat::Image* image) {
        return image && image->sprite() ? image->sprite()->name : "";
    }
    // Reads the first shadow component on the text's node and ignores later ones. The text itself
    // must not be null.
    static std::string effectColorOf(const plat::Text* text) {
        for (plat::Shadow* s : text->node().getComponents<plat::Shadow>()) {
            const plat::Color c = s->effectColor();
            char out[10];
            // Adding 0.5 before the cast rounds to the nearest byte: a channel stored as 124/255
            // may scale back to 123.99999, which a bare cast would cut to 7b instead of 7c.
            std::snprintf(out, sizeof out, "#%02x%02x%02x", static_cast<int>(c.r * 255 + 0.5f),
                          static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f));
            return out;
        }
        // No shadow component at all; the empty string matches no expected colour.
        return "";
    }
    // The parse result is dereferenced unchecked, so pass valid colour literals only.
    static plat::Color html(const char* text) { return *plat::colorFromHtml(text); }

    // Null until holder() is first called. The node belongs to the canvas's tree, not to the
    // fixture.
    plat::Node* holder_ = nullptr;
};

// Every widget binds every part its template holds; an asset without a template gives nothing.
TEST_F(LevelWidgetsTest, TheWidgetsBindTheirTemplatesParts) {
    auto* target = Sol_Target_Resurgence::Initialization("Sol_Target_Resurgence", &holder());
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->Tran_Item.alive() && target->Img_Icon.alive() && target->Txt_Count.alive());
    auto* balloon = Sol_FireBalloon::Initialization("Sol_FireBalloon", &holder());
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(balloon->Img_Basket.alive() && balloon->Img_Balloon.alive() && balloon->Img_Award.alive());
    auto* award = Sol_Award_Reborn::Initialization("Sol_Award_Reborn", &holder());
    ASSERT_NE(award, nullptr);
    EXPECT_TRUE(award->Tran_Effect.alive() && award->Img_Icon.alive() && award->Txt_Count.alive() &&
                award->Tran_Infinite.alive() && award->Txt_Infinite.alive());
    auto* stage = Sol_GoldStage::Initialization("Sol_GoldStage", &holder());
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->Img_Stage.alive() && stage->Txt_LevelId.alive());
    auto* prompt = Sol_Continue::Initialization("Sol_Continue", &holder());
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->Txt_Continue.alive() && prompt->Tran_ContinueEffect.alive() &&
                prompt->Btn_Click.alive());
    // One child for each of the five widgets made above.
    EXPECT_EQ(holder().childCount(), 5u);

    // The name picks the template even though the class is a known one. The count stays at five
    // afterwards, so a failed creation leaves no empty node behind.
    EXPECT_EQ(Sol_Target_Resurgence::Initialization("Sol_NoSuchWidget", &holder()), nullptr);
    EXPECT_EQ(holder().childCount(), 5u);
}

// The entry's count colours by look; a second binding changes nothing, so a later look does not
// recolour it.
TEST_F(LevelWidgetsTest, TheLossEntryColoursItsCountByLookOnce) {
    struct Case {
        std::optional<ELevelType> type;  // none: no battle
        const char* outline;
    };
    const Case cases[] = {
        {ELevelType::Normal, "#7c3b4e"},    {ELevelType::Difficult, "#7c3b4e"},
        {ELevelType::SuperHard, "#730033"}, {ELevelType::EndlessMode, "#730033"},
        {ELevelType::Bonus, "#7c3b4e"},  // the template's
        {std::nullopt, "#7c3b4e"},
    };
    for (const Case& c : cases) {
        // A failure names its case by the enum's number, or -1 for the case without a battle.
        SCOPED_TRACE(c.type ? static_cast<int>(*c.type) : -1);
        // Ends the previous case's battle first. Without this the last case, which starts none,
        // would still see the Bonus battle.
        leaveBattle();
        if (c.type) battle(*c.type);
        auto* entry = Sol_Target_Resurgence::Initialization("Sol_Target_Resurgence", &holder());
        ASSERT_NE(entry, nullptr);
        // Read straight after creation with no InitData call, so the colour has to be set while
        // the widget is being made.
        EXPECT_EQ(effectColorOf(entry->Txt_Count.get()), c.outline);
        EXPECT_EQ(entry->Txt_Count->color(), html("#fff8d5"));
    }
    leaveBattle();
    battle(ELevelType::SuperHard);
    auto* entry = Sol_Target_Resurgence::Initialization("Sol_Target_Resurgence", &holder());
    ASSERT_NE(entry, nullptr);
    leaveBattle();
    battle(ELevelType::Normal);
    // The entry was made during a SuperHard battle and is bound again during a Normal one. Binding
    // that coloured anew would give #7c3b4e; the expected #730033 shows the first look is kept.
    entry->InitializeUI();
    EXPECT_EQ(effectColorOf(entry->Txt_Count.get()), "#730033");
}

// The inner widget sits 10 units below the entry's anchor in place of the entry's icon and count.
TEST_F(LevelWidgetsTest, ChangeItemPutsTheInnerWidgetInTheEntrysPlace) {
    battle(ELevelType::Normal);
    auto* entry = Sol_Target_Resurgence::Initialization("Sol_Target_Resurgence", &holder());
    auto* stage = Sol_GoldStage::Initialization("Sol_GoldStage", &holder());
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(stage, nullptr);
    stage->InitData(ELevelType::Normal, 7);
    // The second and third arguments become the anchored position and the last one the scale on
    // all three axes.
    entry->ChangeItem(stage->node(), 0.0f, -10.0f, 0.0f, 1.0f);
    // The widget was made under the holder, so this shows that it was moved and not just
    // repositioned.
    EXPECT_EQ(stage->node().parent(), entry->Tran_Item.get());
    plat::RectTransform* rect = stage->node().getComponent<plat::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchoredPosition(), (plat::Vec2{0.0f, -10.0f}));
    EXPECT_EQ(stage->node().transform().localScale(), (plat::Vec3{1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(entry->Img_Icon->node().activeSelf());
    EXPECT_FALSE(entry->Txt_Count->node().activeSelf());

    auto* scaled = Sol_FireBalloon::Initialization("Sol_FireBalloon", &holder());
    ASSERT_NE(scaled, nullptr);
    // A second call on the same entry applies its own scale: 0.5 gives (0.5, 0.5, 0.5).
    entry->ChangeItem(scaled->node(), 5.0f, 6.0f, 0.0f, 0.5f);
    EXPECT_EQ(scaled->node().transform().localScale(), (plat::Vec3{0.5f, 0.5f, 0.5f}));
}

// An entry shows a sprite or a target's icon with its count as plain text.
TEST_F(LevelWidgetsTest, TheLossEntryShowsAnIconAndACount) {
    battle(ELevelType::Normal);
    auto* entry = Sol_Target_Resurgence::Initialization("Sol_Target_Resurgence", &holder());
    ASSERT_NE(entry, nullptr);
    // InitData takes either a sprite name or a mission type; both forms are used on the same entry
    // to show that one replaces the other's picture.
    entry->InitData("balloon_img_02", 3);
    EXPECT_EQ(spriteOf(entry->Img_Icon.get()), "balloon_img_02");
    EXPECT_EQ(entry->Txt_Count->text(), "3");
    entry->InitData(MissionTypeEnum::Mission_ColorA, 12);
    EXPECT_EQ(entry->MissionType, MissionTypeEnum::Mission_ColorA);
    EXPECT_EQ(entry->Txt_Count->text(), "12");
    // A target shows its piece's own picture.
    EXPECT_EQ(spriteOf(entry->Img_Icon.get()),
              BattleHelper::GetMissionSpriteName(MissionTypeEnum::Mission_ColorA, 1));
    // No such sprite: the last picture stays (and the miss is logged once).
    entry->InitData("no_such_sprite", 4);
    // Asked twice on purpose: the count still moves from 4 to 5, while the log must hold a single
    // line for the name.
    entry->InitData("no_such_sprite", 5);
    EXPECT_EQ(spriteOf(entry->Img_Icon.get()),
              BattleHelper::GetMissionSpriteName(MissionTypeEnum::Mission_ColorA, 1));
    EXPECT_EQ(entry->Txt_Count->text(), "5");
    EXPECT_EQ(countLogged("没有图片 no_such_sprite"), 1u);
}

// The balloon follows the streak; the badge's stage follows the look and shows the level.
TEST_F(LevelWidgetsTest, TheBalloonAndTheBadgeFollowTheirData) {
    auto* balloon = Sol_FireBalloon::Initialization("Sol_FireBalloon", &holder());
    ASSERT_NE(balloon, nullptr);
    for (int level : {1, 2, 3}) {
        balloon->InitData(level);
        // The streak number is the last digit of the sprite name, so 2 gives balloon_img_02.
        EXPECT_EQ(spriteOf(balloon->Img_Balloon.get()), "balloon_img_0" + std::to_string(level));
    }
    struct Case {
        ELevelType type;
        const char* stage;
    };
    const Case cases[] = {{ELevelType::Normal, "gold_stage_bg1"},
                          {ELevelType::Difficult, "gold_stage_bg2"},
                          {ELevelType::SuperHard, "gold_stage_bg3"},
                          {ELevelType::EndlessMode, "gold_stage_bg3"}};
    for (const Case& c : cases) {
        auto* stage = Sol_GoldStage::Initialization("Sol_GoldStage", &holder());
        ASSERT_NE(stage, nullptr);
        // Cleared first so that the template's own picture cannot pass the check. This matters for
        // Normal, whose expected gold_stage_bg1 is also what the template holds.
        stage->Img_Stage->setSprite(nullptr);
        stage->InitData(c.type, 42);
        EXPECT_EQ(spriteOf(stage->Img_Stage.get()), c.stage);
        EXPECT_EQ(stage->Txt_LevelId->text(), "42");
    }
    auto* bonus = Sol_GoldStage::Initialization("Sol_GoldStage", &holder());
    ASSERT_NE(bonus, nullptr);
    // The sprite is not cleared this time, because the expected picture is the one the template
    // came with.
    bonus->InitData(ELevelType::Bonus, 9);
    EXPECT_EQ(spriteOf(bonus->Img_Stage.get()), "gold_stage_bg1");  // the template's
}

// The revive-pack award shows the item's icon and count, the unlimited mark for a timed item,
// never an effect; an item without a row changes nothing.
TEST_F(LevelWidgetsTest, TheRevivePackAwardShowsItsItemWithoutAnEffect) {
    auto* award = Sol_Award_Reborn::Initialization("Sol_Award_Reborn", &holder());
    ASSERT_NE(award, nullptr);
    award->InitData(Award("Prop_1", 2));
    EXPECT_EQ(award->Txt_Count->text(), "x2");
    EXPECT_FALSE(award->Tran_Infinite->activeSelf());
    EXPECT_EQ(award->Tran_Effect->childCount(), 0u);

    // The same widget is reused, so the unlimited mark has to switch on after having been off for
    // the plain item.
    award->InitData(Award("InfiniteProp_1", 3600));
    EXPECT_TRUE(award->Tran_Infinite->activeSelf());
    EXPECT_FALSE(award->Txt_Infinite->text().empty());
    EXPECT_EQ(award->Tran_Effect->childCount(), 0u);

    // Puts a plain count back on show, so the unknown item that follows has a known text to leave
    // alone.
    award->InitData(Award("Prop_1", 5));
    const std::string before = award->Txt_Count->text();
    award->InitData(Award("NoSuchItem", 9));
    EXPECT_EQ(award->Txt_Count->text(), before);
    EXPECT_EQ(countLogged("道具表里没有该道具 propId = NoSuchItem"), 1u);
}

// The award base makes the effect only when asked for with an order other than -1.
TEST_F(LevelWidgetsTest, TheAwardBaseMakesAnEffectOnlyWithAnOrder) {
    auto* award = Sol_Award_Reborn::Initialization("Sol_Award_Reborn", &holder());
    ASSERT_NE(award, nullptr);
    ui::AwardItemInfo info;
    info.Icon = "icon_prop_1";
    // Both calls name the same effect and differ only in the order, so the order alone decides: -1
    // makes nothing, 300 makes one child.
    award->LoadData("Prop_1", 1, info, -1, "fx_ui_continue");
    EXPECT_EQ(award->Tran_Effect->childCount(), 0u);
    award->LoadData("Prop_1", 1, info, 300, "fx_ui_continue");
    EXPECT_EQ(award->Tran_Effect->childCount(), 1u);
}

// The prompt makes its effect once, takes the tap only when it may, puts its text above the
// effect, and pops in and shrinks away in its times.
TEST_F(LevelWidgetsTest, TheTapToContinuePrompt) {
    auto* prompt = Sol_Continue::Initialization("Sol_Continue", &holder());
    ASSERT_NE(prompt, nullptr);
    prompt->InitData(400, false);
    // The second call must reuse the first call's effect, hence one child, while its true replaces
    // the earlier false and lets the button take taps.
    prompt->InitData(500, true);
    ASSERT_EQ(prompt->Tran_ContinueEffect->childCount(), 1u);
    ASSERT_NE(prompt->Effect(), nullptr);
    EXPECT_TRUE(prompt->Btn_Click->interactable());
    const plat::Canvas* textCanvas = prompt->Txt_Continue->node().getComponent<plat::Canvas>();
    ASSERT_NE(textCanvas, nullptr);
    // Checked after the order went from 400 to 500, so the text has to stay one above the effect's
    // highest layer.
    EXPECT_EQ(textCanvas->sortingOrder(), prompt->Effect()->MaxSortingOrder() + 1);

    int taps = 0;
    // Switched off first, to show that setting a handler turns the button's node back on.
    prompt->Btn_Click->node().setActive(false);
    prompt->SetHandleClick([&] { ++taps; });
    EXPECT_TRUE(prompt->Btn_Click->node().activeSelf());
    prompt->Btn_Click->press();
    EXPECT_EQ(taps, 1);
    // The handler stays set, but the button no longer takes the press, so the count remains 1.
    prompt->InitData(500, false);
    prompt->Btn_Click->press();
    EXPECT_EQ(taps, 1);

    prompt->ScaleZero();
    for (plat::Node* n :
         {prompt->Tran_ContinueEffect.get(), &prompt->Txt_Continue->node(), &prompt->Btn_Click->node()})
        EXPECT_EQ(n->transform().localScale().x, 0.0f);
    prompt->ScaleShow();
    // The button is at full size at once, while the text and effect are given time to grow.
    EXPECT_EQ(prompt->Btn_Click->node().transform().localScale().x, 1.0f);
    play(0.1);
    EXPECT_LT(prompt->Txt_Continue->node().transform().localScale().x, 1.2f);
    // With the 0.1 before it this makes 0.25 in all, by which time both the text and the effect
    // have settled at 1.
    play(0.15);
    EXPECT_FLOAT_EQ(prompt->Txt_Continue->node().transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(prompt->Tran_ContinueEffect->transform().localScale().x, 1.0f);
    prompt->ScaleHide();
    // The button drops to zero at once; the text is given 0.15 to shrink.
    EXPECT_EQ(prompt->Btn_Click->node().transform().localScale().x, 0.0f);
    play(0.15);
    EXPECT_FLOAT_EQ(prompt->Txt_Continue->node().transform().localScale().x, 0.0f);

    // Despite its name the call also hides the text, along with the effect and the button.
    prompt->SetEffectButtonActive(false);
    EXPECT_FALSE(prompt->Tran_ContinueEffect->activeSelf());
    EXPECT_FALSE(prompt->Txt_Continue->node().activeSelf());
    EXPECT_FALSE(prompt->Btn_Click->node().activeSelf());
}

}  // namespace level_widgets_test
}  // namespace m3
