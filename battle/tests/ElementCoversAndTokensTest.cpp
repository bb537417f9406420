#include "battle/BattleHelper.h"
#include "battle/BattlePoolManager.h"
#include "battle/tests/ElementStage.h"
#include "battle/views/BattlePiecesFlyItemBase.h"
#include "battle/views/PieceEffectBase.h"
#include "battle/views/PieceSprite.h"
#include "battle/views/elements/ElementBearInHoney.h"
#include "battle/views/elements/ElementDogFood.h"
#include "battle/views/elements/ElementFruitDish.h"
#include "battle/views/elements/ElementHardStone.h"
#include "battle/views/elements/ElementHoneyControl.h"
#include "battle/views/elements/ElementIceCake.h"
#include "battle/views/elements/ElementKindControl.h"
#include "battle/views/elements/ElementLamp.h"
#include "battle/views/elements/ElementLevelSprite.h"
#include "battle/views/elements/ElementMailBox.h"
#include "battle/views/elements/ElementMushroom.h"
#include "battle/views/elements/ElementPoppingCandy.h"
#include "battle/views/elements/ElementSnow.h"
#include "battle/views/elements/ElementTokenFlight.h"

#include "core/app/GameManager.h"
#include "core/util/AnimationHelper.h"

#include "platform/anim/Animator.h"

#include "engine/blocks/MyElement.h"
#include "engine/blocks/Pieces.h"
#include "engine/items/ItemDogFood.h"
#include "engine/items/ItemLamp.h"
#include "engine/items/ItemMailBox.h"
#include "engine/items/ItemMultiLink.h"
#include "engine/items/ItemMushroom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace m3::test {
namespace element_covers_and_tokens_test {

// The names and steps the views pick by their level.
TEST(ElementLevelNamesTest, StepsFollowTheLevelLeft) {
    struct Stone {
        int level;
        const char* breath;
        const char* step;
    };
    for (const Stone& s :
         {Stone{5, "breath_1", "0_1"}, Stone{4, "breath_2", "1_2"}, Stone{1, "breath_5", "4_5"}}) {
        SCOPED_TRACE(s.level);
        EXPECT_EQ(ElementHardStone::BreathName(s.level), s.breath);
        EXPECT_EQ(ElementHardStone::StepName(s.level), s.step);
    }
    struct Candy {
        int level;  // after the hit
        const char* hit;
        const char* click;
    };
    for (const Candy& c :
         {Candy{6, "level_7", "click_6"}, Candy{9, "level_7", "click_6"}, Candy{5, "level_6", "click_5"},
          Candy{2, "level_3", "click_2"}, Candy{0, "level_1", "click_1"}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(ElementPoppingCandy::HitName(c.level), c.hit);
        EXPECT_EQ(ElementPoppingCandy::ClickName(c.level), c.click);
    }
    EXPECT_EQ(ElementLamp::BreathName(1), "open_breath");
    EXPECT_EQ(ElementLamp::BreathName(2), "close_breath");
    EXPECT_EQ(ElementLamp::BreathName(3), "close_breath") << "placed above 2: closed, not blank";
    EXPECT_EQ(ElementLamp::BreathName(7), "close_breath");
    EXPECT_EQ(ElementLamp::BreathName(0), "");
    // Multiplied as floats, not written as 0.64.
    EXPECT_EQ(ElementTokenFlight::kLandingScale, 0.8f * 0.8f);
    EXPECT_NE(ElementTokenFlight::kLandingScale, 0.64f);
}

// A thicker ice cake draws over a thinner one, and never reaches the next kind's band.
TEST(ElementLevelNamesTest, IceCakeLiftStaysInItsBand) {
    EXPECT_EQ(ElementIceCake::SortingOrderFor(-490, 1), -490 * 20);
    EXPECT_EQ(ElementIceCake::SortingOrderFor(-490, 3), -490 * 20 + 2);
    EXPECT_LT(ElementIceCake::SortingOrderFor(-490, 99), -489 * 20) << "below the ceramic tile's band";
    EXPECT_EQ(ElementIceCake::SortingOrderFor(-490, 0), -490 * 20);
}

class ElementCoversTest : public ElementBusTest {
protected:
    BattleManager& enterPlaced(const std::vector<Placed>& placed, const std::string& missions = "[1, 40]") {
        BattleManager& battle = enterKinds(elementLevel(placed, missions));
        BattleManager::SetServices({nullptr, nullptr, nullptr, &ewatch});
        listenAll();
        return battle;
    }
    ItemBase* at(ItemTypeEnum kind, int column, int row) {
        for (ItemBase* item : itemsOf(kind))
            if (item->Column == column && item->Row == row) return item;
        return nullptr;
    }
    bool gone(const ItemBase* item) {
        return BattleManager::getInstance()->GetElementObject(item->ObjUUID()) == nullptr;
    }
    bool sounded(const std::string& name) const {
        return std::find(ewatch.sounds.begin(), ewatch.sounds.end(), name) != ewatch.sounds.end();
    }
    int sounds(const std::string& name) const {
        return static_cast<int>(std::count(ewatch.sounds.begin(), ewatch.sounds.end(), name));
    }
    bool spawned(EBattleParticleType type) const {
        return std::find(ewatch.spawns.begin(), ewatch.spawns.end(), toBattleObjectType(type)) !=
               ewatch.spawns.end();
    }
    bool loadedSprite(const std::string& name) const {
        for (const std::string& line : ewatch.elements)
            if (line.rfind("sprite ", 0) == 0 && line.find("name=" + name) != std::string::npos) return true;
        return false;
    }
    std::size_t out(BattleObjectType type) {
        std::size_t n = 0;
        for (plat::Component* c : pools().SpawnedComponents(false))
            if (pools().SpawnedType(*c) == type) ++n;
        return n;
    }
    std::size_t tokensOut(EBattleComponentType type) { return out(toBattleObjectType(type)); }
    int spawnsOf(EBattleComponentType type) const {
        return static_cast<int>(
            std::count(ewatch.spawns.begin(), ewatch.spawns.end(), toBattleObjectType(type)));
    }
    std::size_t trailsOut() { return out(toBattleObjectType(EBattleParticleType::Effect_Mail_Trail)); }
    void hit(ItemBase* item, int levelAfter, MatchTypeEnum kind = MatchTypeEnum::MatchType_Normal) {
        item->setItemLevel(levelAfter);
        match(item, kind);
    }
};

// Ice cake 3 next to 1 draws above it; a hit steps it down and redraws; the last counts the
// target without a flight and goes.
TEST_F(ElementCoversTest, IceCakeThreeOverOneStepsDownAndCountsItsLast) {
    enterPlaced({{2, 2, 14, 3}, {3, 2, 14, 1}}, "[9, 4]");
    ItemBase* thick = at(ItemTypeEnum::ItemType_IceCake, 2, 2);
    ItemBase* thin = at(ItemTypeEnum::ItemType_IceCake, 3, 2);
    ASSERT_NE(viewOf<ElementIceCake>(thick), nullptr);
    ASSERT_NE(viewOf<ElementIceCake>(thin), nullptr);
    EXPECT_GT(viewOf<ElementIceCake>(thick)->_sprite.get()->sortingOrder(),
              viewOf<ElementIceCake>(thin)->_sprite.get()->sortingOrder());
    EXPECT_EQ(viewOf<ElementIceCake>(thick)->_sprite.get()->sortingOrder(), -490 * 20 + 2);
    hit(thick, 2);
    EXPECT_TRUE(loadedSprite("Item_IceCake_2"));
    EXPECT_EQ(viewOf<ElementIceCake>(thick)->_sprite.get()->sortingOrder(), -490 * 20 + 1);
    EXPECT_TRUE(spawned(EBattleParticleType::Effect_Icecake02));
    hit(thin, 0);
    EXPECT_TRUE(gone(thin));
    EXPECT_TRUE(spawned(EBattleParticleType::Effect_Icecake01));
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_UPDATE_NO_FLY m9"), 1);
    EXPECT_EQ(sounds("sfx_ice"), 2);
}

// Snow from 5 to 4 puffs Effect_Snow_5 and shows Item_Snow_4; to 0 it puffs the first, counts
// and goes.
TEST_F(ElementCoversTest, SnowFiveToFourThenGone) {
    enterPlaced({{4, 4, 15, 5}}, "[10, 1]");
    ItemBase* snow = at(ItemTypeEnum::ItemType_Snow, 4, 4);
    ASSERT_NE(viewOf<ElementSnow>(snow), nullptr);
    EXPECT_EQ(viewOf<ElementSnow>(snow)->_sprite.get()->sortingOrder(), -339 * 20);
    hit(snow, 4);
    EXPECT_TRUE(spawned(EBattleParticleType::Effect_Snow_5));
    EXPECT_TRUE(loadedSprite("Item_Snow_4"));
    EXPECT_FALSE(spawned(EBattleParticleType::Effect_Snow_1));
    hit(snow, 0);
    EXPECT_TRUE(spawned(EBattleParticleType::Effect_Snow_1));
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_UPDATE_NO_FLY m10"), 1);
    EXPECT_TRUE(gone(snow));
    EXPECT_EQ(sounds("sfx_clear_snow"), 2);
}

struct CoverCase {
    const char* name;
    int code;
    ItemTypeEnum kind;
    int levelAfter;
};

class SpecialUnderCoverTest : public ElementCoversTest, public testing::WithParamInterface<CoverCase> {};

// A cover over a line piece that gives way (a vine at each hit, an ice brick when it goes) sets
// the piece's idle going again; a cover over a plain piece wakes nothing.
TEST_P(SpecialUnderCoverTest, TheCoverWakesTheSpecialPieceItHolds) {
    const CoverCase& c = GetParam();
    // The stage's row of special pieces (its second row), each under a cover; one more cover
    // over a plain piece at (2, 4).
    std::vector<Placed> placed{{2, 4, c.code, 2}};
    for (int column = 0; column < 9; ++column) placed.push_back({column, 1, c.code, 2});
    std::string level = elementLevel(placed);
    level.replace(level.find(R"(, "mission")"), 0,
                  std::string(R"(, "color": [)") + kKindRow0 + ", " + kKindRow1 + "]");
    enterKinds(level);
    BattleManager::SetServices({nullptr, nullptr, nullptr, &ewatch});
    PieceEffectBase* line = nullptr;
    int column = 0;
    for (; column < 9 && line == nullptr; ++column)
        line = viewOf<PieceEffectBase>(GameDirector::getInstance().piecesAtColumnRow(column, 1));
    --column;
    ASSERT_NE(line, nullptr) << "a special piece under a cover";
    ItemBase* over = at(c.kind, column, 1);
    ASSERT_NE(over, nullptr);
    line->StopIdleAnimation();
    ASSERT_FALSE(line->_pieceAnimator.get()->enabled());
    hit(at(c.kind, 2, 4), c.levelAfter);
    EXPECT_FALSE(line->_pieceAnimator.get()->enabled()) << "another cell's cover";
    hit(over, c.levelAfter);
    EXPECT_TRUE(line->_pieceAnimator.get()->enabled());
}

INSTANTIATE_TEST_SUITE_P(Covers, SpecialUnderCoverTest,
                         testing::Values(CoverCase{"IceBrick", 36, ItemTypeEnum::ItemType_IceBrick, 0},
                                         CoverCase{"Vine", 16, ItemTypeEnum::ItemType_Vine, 1}),
                         [](const testing::TestParamInfo<CoverCase>& info) {
                             return std::string(info.param.name);
                         });

// A hard stone from 5 to 4 plays 1_2 with the level-5 burst, then breath_2; the last "out".
TEST_F(ElementCoversTest, HardStoneCracksStepByStep) {
    enterPlaced({{4, 4, 43, 5}}, "[29, 1]");
    ItemBase* stone = at(ItemTypeEnum::ItemType_HardStone, 4, 4);
    ASSERT_NE(viewOf<ElementHardStone>(stone), nullptr);
    hit(stone, 4);
    EXPECT_EQ(ewatch.countAnimations("spine:1_2"), 1);
    EXPECT_TRUE(spawned(EBattleParticleType::Effect_HardStone_5));
    frames(40);
    EXPECT_GE(ewatch.countAnimations("spine:breath_2"), 1);
    hit(stone, 0);
    EXPECT_EQ(ewatch.countAnimations("spine:out"), 1);
    EXPECT_TRUE(spawned(EBattleParticleType::Effect_HardStone_1));
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_UPDATE_NO_FLY m29"), 1);
    frames(40);
    EXPECT_TRUE(gone(stone));
}

// A whole match of three mushrooms: all three go, one sound.
TEST_F(ElementCoversTest, AWholeMushroomMatchClearsAllWithOneSound) {
    enterPlaced({{2, 2, 52, 2}, {3, 2, 52, 2}, {4, 2, 52, 2}});
    std::vector<ItemMushroom*> list;
    for (ItemBase* item : itemsOf(ItemTypeEnum::ItemType_Mushroom))
        list.push_back(static_cast<ItemMushroom*>(item));
    ASSERT_EQ(list.size(), 3u);
    MsgMushroomWholeMatch whole;
    whole.itemMushroomList = &list;
    ewatch.animations.clear();
    post(ItemTypeEnum::ItemType_Mushroom, MsgDispatchType::Msg_MushroomWholeMatch, whole);
    EXPECT_EQ(ewatch.countAnimations("spine:out"), 3);
    EXPECT_EQ(sounds("sfx_mushroom_clear"), 1);
    frames(40);
    for (ItemMushroom* m : list) EXPECT_TRUE(gone(m));
}

// A mushroom placed at 3 is unripe like one at 2: it looks up, a hit to 2 keeps it up without an
// error, the next hit turns it down.
TEST_F(ElementCoversTest, AMushroomAboveTwoStaysUpUntilItIsRipe) {
    enterPlaced({{4, 4, 52, 3}});
    ItemBase* mushroom = at(ItemTypeEnum::ItemType_Mushroom, 4, 4);
    auto* view = viewOf<ElementMushroom>(mushroom);
    ASSERT_NE(view, nullptr);
    ewatch.animations.clear();
    view->InitData(mushroom);
    EXPECT_EQ(ewatch.countAnimations("spine:breath_up"), 1);
    EXPECT_EQ(ewatch.countAnimations("spine:breath_down"), 0);
    clearLogs();
    ewatch.animations.clear();
    hit(mushroom, 2);
    EXPECT_FALSE(logged("Clear error"));
    EXPECT_EQ(ewatch.countAnimations("spine:breath_up"), 1);
    EXPECT_EQ(ewatch.countAnimations("spine:in"), 0);
    EXPECT_FALSE(gone(mushroom));
    hit(mushroom, 1);
    EXPECT_EQ(ewatch.countAnimations("spine:in"), 1);
    EXPECT_TRUE(sounded("sfx_mushroom_turn"));
    frames(40);
    EXPECT_EQ(ewatch.countAnimations("spine:breath_down"), 1);
    EXPECT_FALSE(logged("Clear error"));
}

// Clearing a honey cell takes away the corners only it bordered and redraws the shared ones;
// honey thinned to 1 over a bear lifts the bear to its own layer.
TEST_F(ElementCoversTest, HoneyCornersAndTheBearLifted) {
    enterLevel("elem_honey.json");
    auto* control = dynamic_cast<ElementHoneyControl*>(
        BattleManager::getInstance()->GetElementControl(ItemTypeEnum::ItemType_Honey));
    ASSERT_NE(control, nullptr);
    auto spriteAt = [&](int column, int row) -> std::string {
        const PieceSprite* tile =
            control->TiledBlockArray()[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        return tile != nullptr ? spriteName(tile->_sprite.get()) : "";
    };
    // (4, 5) has honey above it only: its lower corners border nothing else.
    ItemBase* lone = at(ItemTypeEnum::ItemType_Honey, 4, 5);
    ASSERT_NE(lone, nullptr);
    EXPECT_FALSE(spriteAt(4, 6).empty());
    const std::string upper = spriteAt(4, 5) + spriteAt(5, 5);
    hit(lone, 0);
    EXPECT_TRUE(gone(lone));
    EXPECT_EQ(spriteAt(4, 6), "");
    EXPECT_EQ(spriteAt(5, 6), "");
    EXPECT_FALSE(spriteAt(4, 5).empty()) << "still the corner of the honey above";
    EXPECT_NE(spriteAt(4, 5) + spriteAt(5, 5), upper);

    ItemBase* thick = at(ItemTypeEnum::ItemType_Honey, 7, 2);
    ASSERT_NE(thick, nullptr);
    const ItemBase* bear = GameDirector::getInstance().getFixedElement(MyElement::Ele_BearInHoney, 7, 2);
    ASSERT_NE(bear, nullptr);
    auto* bearView = viewOf<ElementBearInHoney>(bear);
    ASSERT_NE(bearView, nullptr);
    EXPECT_EQ(bearView->_sprite.get()->sortingOrder(), ElementBearInHoney::kDownLayer * 20);
    hit(thick, 1);
    EXPECT_EQ(bearView->_sprite.get()->sortingOrder(), -341 * 20);
}

// Dog food that is not a target ignores hits: no "collect", no token, nothing counted.
TEST_F(ElementCoversTest, DogFoodIgnoredWhenNotATarget) {
    enterPlaced({{4, 4, 70, 1}});
    ItemBase* food = at(ItemTypeEnum::ItemType_DogFood, 4, 4);
    ASSERT_NE(viewOf<ElementDogFood>(food), nullptr);
    ewatch.animations.clear();
    match(food, MatchTypeEnum::MatchType_Normal);
    frames(60);
    EXPECT_EQ(ewatch.countAnimations("spine:collect"), 0);
    EXPECT_EQ(tokensOut(EBattleComponentType::DogFoodFlySprite), 0u);
    EXPECT_TRUE(bus.events.empty());
}

// As a target, each "collect" sends one token, the bowl stays, and the trail stays 4 s at the
// counter before it goes back; the close message closes the bowl after half a second.
TEST_F(ElementCoversTest, DogFoodSendsATokenAtItsCollectAndStays) {
    enterPlaced({{4, 4, 70, 1}}, "[50, 3]");
    targetIcon(MissionTypeEnum::Mission_DogFood);
    ItemBase* food = at(ItemTypeEnum::ItemType_DogFood, 4, 4);
    auto* view = viewOf<ElementDogFood>(food);
    ASSERT_NE(view, nullptr);
    match(food, MatchTypeEnum::MatchType_Normal);
    EXPECT_TRUE(view->_isBlockClick);
    frames(30);  // the "collect" event
    EXPECT_FALSE(view->_isBlockClick);
    EXPECT_EQ(spawnsOf(EBattleComponentType::DogFoodFlySprite), 1);
    frames(90);
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_UPDATE m50 1"), 1);
    EXPECT_EQ(tokensOut(EBattleComponentType::DogFoodFlySprite), 0u);
    EXPECT_EQ(trailsOut(), 1u) << "the trail stays at the counter";
    EXPECT_FALSE(gone(food)) << "the bowl stays";
    // Closed while its trail still waits: the trail still goes back.
    std::vector<ItemDogFood*> list{static_cast<ItemDogFood*>(food)};
    MsgDogFoodEliminate eliminate;
    eliminate.dogFoodList = &list;
    post(ItemTypeEnum::ItemType_DogFood, MsgDispatchType::Msg_DogFoodEliminate, eliminate);
    frames(25);
    EXPECT_EQ(ewatch.countAnimations("spine:out"), 0);
    frames(10);
    EXPECT_EQ(ewatch.countAnimations("spine:out"), 1);
    EXPECT_TRUE(sounded("sfx_dogfood_close"));
    frames(60);
    EXPECT_TRUE(gone(food));
    frames(4 * 60);
    EXPECT_EQ(trailsOut(), 0u);
}

// A mail box hit while open sends one letter 0.3 s after the hit and keeps breathing open; the
// close message closes the listed boxes with one sound.
TEST_F(ElementCoversTest, MailLeavesAFifthOfASecondAfterTheHitAndClosesWithOneSound) {
    enterPlaced({{2, 2, 57, 1}, {5, 2, 57, 1}}, "[40, 3]");
    targetIcon(MissionTypeEnum::Mission_Mail);
    ItemBase* box = at(ItemTypeEnum::ItemType_MailBox, 2, 2);
    auto* view = viewOf<ElementMailBox>(box);
    ASSERT_NE(view, nullptr);
    match(box, MatchTypeEnum::MatchType_Normal);
    EXPECT_EQ(ewatch.countAnimations("spine:tuxin"), 1);
    frames(16);  // 0.27 s
    EXPECT_EQ(spawnsOf(EBattleComponentType::MailFlySprite), 0);
    EXPECT_TRUE(view->_isBlockClick);
    frames(4);  // 0.33 s
    EXPECT_EQ(spawnsOf(EBattleComponentType::MailFlySprite), 1);
    EXPECT_FALSE(view->_isBlockClick);
    frames(120);
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_UPDATE m40 1"), 1);
    EXPECT_FALSE(gone(box));

    std::vector<ItemMailBox*> list;
    for (ItemBase* item : itemsOf(ItemTypeEnum::ItemType_MailBox)) {
        static_cast<ItemMailBox*>(item)->IsClosed = true;
        list.push_back(static_cast<ItemMailBox*>(item));
    }
    MsgMailBoxClose close;
    close.mailBoxList = &list;
    ewatch.animations.clear();
    post(ItemTypeEnum::ItemType_MailBox, MsgDispatchType::Msg_MailBoxClose, close);
    EXPECT_EQ(ewatch.countAnimations("spine:close"), 2);
    EXPECT_EQ(sounds("sfx_mailbox_close"), 1);
}

// A lamp at 2 hit once opens and breathes open; the engine's upgrade closes it again; its last
// hit sends the icon 0.5 s later, even though the lamp's last animation is over by then.
TEST_F(ElementCoversTest, LampOpensClosesAndSendsItsIconWhenItGoes) {
    enterPlaced({{4, 4, 50, 2}}, "[32, 1]");
    targetIcon(MissionTypeEnum::Mission_Lamp);
    ItemBase* lamp = at(ItemTypeEnum::ItemType_Lamp, 4, 4);
    auto* view = viewOf<ElementLamp>(lamp);
    ASSERT_NE(view, nullptr);
    hit(lamp, 1);
    EXPECT_EQ(ewatch.countAnimations("spine:open"), 1);
    frames(40);
    EXPECT_GE(ewatch.countAnimations("spine:open_breath"), 1);
    std::vector<ItemLamp*> list{static_cast<ItemLamp*>(lamp)};
    lamp->setItemLevel(2);
    MsgLampAutoUpgrade upgrade;
    upgrade.itemLampUpgradeList = &list;
    post(ItemTypeEnum::ItemType_Lamp, MsgDispatchType::Msg_LampAutoUpgrade, upgrade);
    EXPECT_EQ(ewatch.countAnimations("spine:close"), 1);
    frames(40);
    EXPECT_GE(ewatch.countAnimations("spine:close_breath"), 1);

    hit(lamp, 0);
    EXPECT_TRUE(sounded("sfx_lamp_disappear"));
    EXPECT_TRUE(spawned(EBattleParticleType::Effect_Lamp));
    frames(25);
    EXPECT_EQ(spawnsOf(EBattleComponentType::PieceFlySprite), 0);
    frames(10);
    EXPECT_EQ(spawnsOf(EBattleComponentType::PieceFlySprite), 1);
    frames(120);
    EXPECT_TRUE(gone(lamp));
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_UPDATE m32 1"), 1);
}

// A lamp placed at 3 shows closed; hit to 2 it opens and closes again; hit to 1 it stays open.
TEST_F(ElementCoversTest, ALampAboveTwoBreathesClosed) {
    enterPlaced({{4, 4, 50, 3}}, "[32, 1]");
    ItemBase* lamp = at(ItemTypeEnum::ItemType_Lamp, 4, 4);
    auto* view = viewOf<ElementLamp>(lamp);
    ASSERT_NE(view, nullptr);
    ewatch.animations.clear();
    view->InitData(lamp);
    EXPECT_EQ(ewatch.countAnimations("spine:close_breath"), 1);
    EXPECT_EQ(ewatch.countAnimations("spine:"), 0) << "no nameless breath";
    hit(lamp, 2);
    frames(40);
    EXPECT_EQ(ewatch.countAnimations("spine:close_breath"), 2);
    EXPECT_EQ(ewatch.countAnimations("spine:"), 0);
    hit(lamp, 1);
    frames(40);
    EXPECT_GE(ewatch.countAnimations("spine:open_breath"), 1);
}

// Without the application object (as in a headless tool) animator clips cannot run: that is
// logged once for the stretch without it, not once per clip.
TEST_F(ElementCoversTest, AnimationsWithoutTheApplicationObjectAreLoggedOnce) {
    enterPlaced({{4, 4, 50, 2}});
    plat::Animator& animator =
        platform().scenes().activeScene().createRoot("clip").addComponent<plat::Animator>();
    auto missing = [this] {
        return std::count_if(logged_.begin(), logged_.end(), [](const std::string& line) {
            return line.find("GameManager is missing") != std::string::npos;
        });
    };
    GameManager* game = GameManager::instance();
    ASSERT_NE(game, nullptr);
    AnimationHelper::PlayAnimation(&animator, "idle");
    game->node().destroy();
    ASSERT_EQ(GameManager::instance(), nullptr);
    clearLogs();
    for (int i = 0; i < 3; ++i) AnimationHelper::PlayAnimation(&animator, "idle");
    frames(2);
    AnimationHelper::PlayAnimation(&animator, "idle");
    EXPECT_EQ(missing(), 1);
    // Back with one and gone again: said again, once.
    platform().scenes().activeScene().createRoot("GameManager").addComponent<GameManager>();
    frames(1);
    ASSERT_NE(GameManager::instance(), nullptr);
    LogUtil::SetWriter([this](LogSeverity, std::string_view text) { logged_.emplace_back(text); });
    AnimationHelper::PlayAnimation(&animator, "idle");
    GameManager::instance()->node().destroy();
    clearLogs();
    AnimationHelper::PlayAnimation(&animator, "idle");
    AnimationHelper::PlayAnimation(&animator, "idle");
    EXPECT_EQ(missing(), 1);
}

// Popping candy: 7 to 6 plays level_7, 6 to 5 level_6, 1 to 0 level_1 with the "out" burst; a
// drill's hit counts the recorded levels plus the one hit; a tap during a hit does nothing.
TEST_F(ElementCoversTest, PoppingCandyJumpsByLevelAndCountsADrillsHit) {
    enterPlaced({{4, 4, 39, 7}}, "[27, 9]");
    targetIcon(MissionTypeEnum::Mission_PoppingCandy);
    ItemBase* candy = at(ItemTypeEnum::ItemType_PoppingCandy, 4, 4);
    auto* view = viewOf<ElementPoppingCandy>(candy);
    ASSERT_NE(view, nullptr);
    hit(candy, 6);
    EXPECT_EQ(ewatch.countAnimations("spine:level_7"), 1);
    EXPECT_TRUE(view->_isBlockClick);
    ewatch.animations.clear();
    view->OnClick();
    EXPECT_EQ(ewatch.animations.size(), 0u) << "blocked while the hit plays";
    frames(40);
    hit(candy, 5);
    EXPECT_EQ(ewatch.countAnimations("spine:level_6"), 1);
    frames(120);
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_UPDATE m27 1"), 2);
    view->SetRecordCurrentLevel(3);
    hit(candy, 0, MatchTypeEnum::MatchType_Drill);
    EXPECT_EQ(ewatch.countAnimations("spine:level_1"), 1);
    EXPECT_TRUE(spawned(EBattleParticleType::Effect_PoppingCandy_Out));
    frames(120);
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_UPDATE m27 3"), 1) << "recorded 2 after the hit, + 1";
    EXPECT_TRUE(gone(candy));
}

// A fruit dish hit from 4 to 3 hides the fourth fruit and sends it from there; clicks do nothing
// while the clip plays; a dish fuller than its fruits sends from its centre; the last hit of a
// drill counts the recorded levels plus one.
TEST_F(ElementCoversTest, FruitDishSendsTheFruitThatWent) {
    enterLevel("elem_fruit_dish.json");
    listenAll();
    targetIcon(MissionTypeEnum::Mission_FruitDish);
    ItemBase* real = nullptr;
    for (ItemBase* part : itemsOf(ItemTypeEnum::ItemType_FruitDish))
        if (static_cast<ItemMultiLink*>(part)->isReality() && real == nullptr) real = part;
    ASSERT_NE(real, nullptr);
    auto* dish = viewOf<ElementFruitDish>(real);
    ASSERT_NE(dish, nullptr);
    EXPECT_EQ(dish->node().name(), "FruitDish");
    real->setItemLevel(4);
    dish->ShowFruits(4);
    const plat::Vec3 fourth = dish->_itemRenderers[3].get()->node().transform().position();
    EXPECT_EQ(dish->TokenStart(3).x, fourth.x) << "the fourth fruit, the one that goes at 3";
    EXPECT_EQ(dish->TokenStart(3).y, fourth.y);
    ewatch.spawns.clear();
    hit(real, 3);
    EXPECT_EQ(dish->ShownFruits(), 3);
    EXPECT_TRUE(dish->_isBlockClick);
    ewatch.animations.clear();
    dish->OnClick();
    EXPECT_EQ(ewatch.countAnimations("anim:Ani_FruitDish_Click"), 0) << "no click during the clip";
    EXPECT_EQ(spawnsOf(EBattleComponentType::PieceFlySprite), 1);
    EXPECT_EQ(flightsOf("fly MissionFly mission=33").size(), 1u);
    frames(60);
    EXPECT_FALSE(dish->_isBlockClick);

    EXPECT_EQ(dish->TokenStart(8).x, dish->node().transform().position().x) << "no ninth fruit";
    EXPECT_EQ(dish->TokenStart(8).y, dish->node().transform().position().y);

    dish->SetRecordCurrentLevel(3);
    hit(real, 0, MatchTypeEnum::MatchType_Drill);
    frames(120);
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_UPDATE m33 3"), 1);
    EXPECT_TRUE(gone(real));
    EXPECT_TRUE(sounded("sfx_fruitdish_disappear"));
}

// The kinds drawn by their level alone: the picture follows the level, a strike bursts, the
// last hit bursts and goes.
TEST_F(ElementCoversTest, LevelSpritesRedrawBurstAndGo) {
    enterLevel("elem_passive_wood_box.json");
    std::vector<ItemBase*> boxes = itemsOf(ItemTypeEnum::ItemType_WoodBox);
    ASSERT_FALSE(boxes.empty());
    ItemBase* box = boxes.front();
    ASSERT_NE(viewOf<ElementLevelSprite>(box), nullptr);
    hit(box, 1);
    EXPECT_TRUE(loadedSprite("Item_WoodBox_1"));
    ewatch.spawns.clear();
    hit(box, 0);
    EXPECT_TRUE(spawned(EBattleParticleType::Effect_Bomb_Small));
    EXPECT_TRUE(gone(box));
}

struct HitCountCase {
    const char* name;
    Placed placed;
    ItemTypeEnum kind;
    const char* missions;
    std::vector<int> levelsAfter;
    std::vector<std::string> counted;  // the target messages, in order, after all the hits
};

class LevelSpriteHitCountTest : public ElementCoversTest, public testing::WithParamInterface<HitCountCase> {};

// A level-drawn kind that is a target loses one at every hit, as the engine credits it (a fly by
// the level it is left at), not only when it goes; one that is not a target sends nothing.
TEST_P(LevelSpriteHitCountTest, EveryHitCountsItsTargetAsTheEngineDoes) {
    const HitCountCase& c = GetParam();
    enterPlaced({c.placed}, c.missions);
    ItemBase* item = at(c.kind, c.placed.column, c.placed.row);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(viewOf<ElementLevelSprite>(item), nullptr);
    for (int level : c.levelsAfter) hit(item, level);
    EXPECT_EQ(bus.events, c.counted);
    EXPECT_TRUE(gone(item));
}

INSTANTIATE_TEST_SUITE_P(
    LevelSprites, LevelSpriteHitCountTest,
    testing::Values(
        HitCountCase{"WoodBox",
                     {4, 4, 65, 2},
                     ItemTypeEnum::ItemType_WoodBox,
                     "[45, 2]",
                     {1, 0},
                     {"BATTLE_SINGLE_MISSION_UPDATE_NO_FLY m45", "BATTLE_SINGLE_MISSION_UPDATE_NO_FLY m45"}},
        HitCountCase{"WoodBoxNoTarget", {4, 4, 65, 2}, ItemTypeEnum::ItemType_WoodBox, "[1, 40]", {1, 0}, {}},
        HitCountCase{"Fly",
                     {4, 4, 24, 3},
                     ItemTypeEnum::ItemType_Fly,
                     "[21, 1, 22, 2]",
                     {2, 1, 0},
                     {"BATTLE_SINGLE_MISSION_UPDATE_NO_FLY m21", "BATTLE_SINGLE_MISSION_UPDATE_NO_FLY m22",
                      "BATTLE_SINGLE_MISSION_UPDATE_NO_FLY m22"}}),
    [](const testing::TestParamInfo<HitCountCase>& info) { return std::string(info.param.name); });

// A restart inside each effect: one view per engine item afterwards, no token left out and no
// target message from before.
TEST_F(ElementCoversTest, ARestartInsideEachEffectLeavesNothingBehind) {
    enterPlaced({{1, 1, 70, 1}, {3, 1, 57, 1}, {5, 1, 50, 1}, {7, 1, 39, 2}, {1, 4, 43, 5}, {3, 4, 52, 2}},
                "[50, 3, 40, 3, 32, 1, 27, 2]");
    for (MissionTypeEnum m : {MissionTypeEnum::Mission_DogFood, MissionTypeEnum::Mission_Mail,
                              MissionTypeEnum::Mission_Lamp, MissionTypeEnum::Mission_PoppingCandy})
        targetIcon(m);
    hit(at(ItemTypeEnum::ItemType_DogFood, 1, 1), 1);
    hit(at(ItemTypeEnum::ItemType_MailBox, 3, 1), 1);
    hit(at(ItemTypeEnum::ItemType_Lamp, 5, 1), 0);
    hit(at(ItemTypeEnum::ItemType_PoppingCandy, 7, 1), 1);
    hit(at(ItemTypeEnum::ItemType_HardStone, 1, 4), 4);
    hit(at(ItemTypeEnum::ItemType_Mushroom, 3, 4), 1);
    frames(2);
    BattleManager::getInstance()->RestartGame();
    bus.events.clear();
    frames(6 * 60);
    EXPECT_TRUE(bus.events.empty()) << bus.events.front();
    EXPECT_EQ(tokensOut(EBattleComponentType::DogFoodFlySprite), 0u);
    EXPECT_EQ(tokensOut(EBattleComponentType::MailFlySprite), 0u);
    EXPECT_EQ(tokensOut(EBattleComponentType::PieceFlySprite), 0u);
    EXPECT_EQ(trailsOut(), 0u);
    std::set<std::uint64_t> ids;
    for (std::uint64_t id : BattleManager::getInstance()->ElementObjectIds())
        EXPECT_TRUE(ids.insert(id).second);
    for (ItemTypeEnum kind : {ItemTypeEnum::ItemType_DogFood, ItemTypeEnum::ItemType_MailBox,
                              ItemTypeEnum::ItemType_Lamp, ItemTypeEnum::ItemType_PoppingCandy,
                              ItemTypeEnum::ItemType_HardStone, ItemTypeEnum::ItemType_Mushroom})
        for (ItemBase* item : itemsOf(kind)) EXPECT_FALSE(gone(item)) << static_cast<int>(kind);
}

}  // namespace element_covers_and_tokens_test
}  // namespace m3::test
