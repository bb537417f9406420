#include "battle/tests/ElementStage.h"
#include "battle/views/elements/ElementPieceBase.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/core/EngineMessages.h"
#include "engine/items/ItemDogFood.h"
#include "engine/items/ItemEgg.h"
#include "engine/items/ItemIceCrusher.h"
#include "engine/items/ItemLamp.h"
#include "engine/items/ItemMagicBox.h"
#include "engine/items/ItemMailBox.h"
#include "engine/items/ItemMultiLink.h"
#include "engine/items/ItemRocketShell.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace m3::test {
namespace element_shown_level_test {

// What the engine does to one element of a shipped level before the view hears of it: the level
// it leaves the item at and the message (or hit) the view is told through.
enum class Event {
    HitKeepsLevel,   // a hit the engine answers without taking a level (mail box, dog food, bowling door)
    HitTakesLevel,   // a hit of a kind that shows its hits its own way (ice box, jelly cake)
    HitLowersLater,  // a hit whose level the engine takes after telling (a fly breaking down)
    EggLaysAgain,
    WhiteChocolateGrows,
    LampClosesAgain,
    CrusherWorks,
    MagicBoxRearms,
    RocketShellRearms,
};

struct ShownLevelCase {
    const char* name;
    const char* file;
    ItemTypeEnum kind;
    Event event;
    int startLevel;   // set on the item before the view is bound again (0: as the file places it)
    int engineLevel;  // where the engine leaves it
};

void PrintTo(const ShownLevelCase& c, std::ostream* out) {
    *out << c.name;
}

class ShownLevelTest : public ElementBusTest, public testing::WithParamInterface<ShownLevelCase> {
protected:
    ItemBase* firstOf(ItemTypeEnum kind) {
        const std::vector<ItemBase*> items = itemsOf(kind, true);
        return items.empty() ? nullptr : items.front();
    }
};

// After each of these the view draws, and says it shows, the level the engine holds: before, a
// view counted one level off at every hit and never heard a level come back.
TEST_P(ShownLevelTest, TheViewShowsTheLevelTheEngineLeftTheItemAt) {
    const ShownLevelCase& c = GetParam();
    enterLevel(c.file);
    listenAll();
    ItemBase* item = firstOf(c.kind);
    ASSERT_NE(item, nullptr);
    auto* view = viewOf<ElementPieceBase>(item);
    ASSERT_NE(view, nullptr);
    if (c.startLevel > 0) {
        item->setItemLevel(c.startLevel);
        view->SetRecordCurrentLevel(c.startLevel);
    }
    const int before = view->GetRecordCurrentLevel();
    ewatch.clear();
    switch (c.event) {
        case Event::HitKeepsLevel:
        case Event::HitTakesLevel:
            item->setItemLevel(c.engineLevel);
            match(item);
            break;
        case Event::HitLowersLater:
            match(item);
            item->setItemLevel(c.engineLevel);
            break;
        case Event::EggLaysAgain: {
            item->setItemLevel(c.engineLevel);
            std::vector<Pieces*> none;
            MsgItemEggBrood brood;
            brood.itemEgg = static_cast<ItemEgg*>(item);
            brood.replaceList = &none;
            post(c.kind, MsgDispatchType::Msg_ItemEggBrood, brood);
            break;
        }
        case Event::WhiteChocolateGrows: {
            item->setItemLevel(c.engineLevel);
            MsgChocolateGrow grow;
            grow.itemChocolate = item;
            post(c.kind, MsgDispatchType::Msg_ChocolateGrow, grow);
            break;
        }
        case Event::LampClosesAgain: {
            item->setItemLevel(c.engineLevel);
            const std::vector<ItemLamp*> lamps{static_cast<ItemLamp*>(item)};
            MsgLampAutoUpgrade upgrade;
            upgrade.itemLampUpgradeList = &lamps;
            post(c.kind, MsgDispatchType::Msg_LampAutoUpgrade, upgrade);
            break;
        }
        case Event::CrusherWorks: {
            auto* crusher = static_cast<ItemIceCrusher*>(item);
            crusher->setItemLevel(c.engineLevel);
            crusher->RemainIceCount = c.engineLevel;
            MsgIceCrusherWork work;
            work.itemIceCrusher = crusher;
            post(c.kind, MsgDispatchType::Msg_IceCrusherWork, work);
            break;
        }
        case Event::MagicBoxRearms:
        case Event::RocketShellRearms: {
            // The strike at level 1; the engine rearms the item later on its own clock, unannounced.
            const std::vector<std::pair<CoordinateInt, std::uint64_t>> targets;
            if (c.event == Event::MagicBoxRearms) {
                MsgStrikeMatchMagicBox strike;
                strike.magicBox = static_cast<ItemMagicBox*>(item);
                strike.targetPosList = &targets;
                post(c.kind, MsgDispatchType::Msg_MagicBoxStrikeMatch, strike);
            } else {
                MsgStrikeLuanchRocketShell launch;
                launch.rocketShell = static_cast<ItemRocketShell*>(item);
                post(c.kind, MsgDispatchType::Msg_RocketShellLuanch, launch);
            }
            frames(30);
            EXPECT_EQ(view->GetRecordCurrentLevel(), before) << "nothing changed yet";
            item->setItemLevel(c.engineLevel);
            break;
        }
    }
    frames(240);
    EXPECT_EQ(view->GetRecordCurrentLevel(), c.engineLevel);
    EXPECT_EQ(viewOf<ElementPieceBase>(item), view) << "the view stays";
    if (c.event == Event::MagicBoxRearms || c.event == Event::RocketShellRearms) {
        const std::string kind = c.event == Event::MagicBoxRearms ? "MagicBox" : "RocketShell";
        int redrawn = 0;
        for (const std::string& line : ewatch.elements)
            if (line.find("name=Item_" + kind + "_" + std::to_string(c.engineLevel)) != std::string::npos)
                ++redrawn;
        EXPECT_EQ(redrawn, 1) << "redrawn once at the level it was given";
    }
}

constexpr ShownLevelCase kCases[] = {
    {"MailBoxLetterOut", "elem_mail_box.json", ItemTypeEnum::ItemType_MailBox, Event::HitKeepsLevel, 2, 2},
    {"DogFoodPortionTaken", "elem_dog_food.json", ItemTypeEnum::ItemType_DogFood, Event::HitKeepsLevel, 2, 2},
    {"BowlingDoorOpened", "elem_bowling.json", ItemTypeEnum::ItemType_Bowling, Event::HitKeepsLevel, 0, 6},
    {"FlyHit", "mission_flies.json", ItemTypeEnum::ItemType_Fly, Event::HitLowersLater, 2, 1},
    {"IceBoxCracked", "elem_passive_ice_box.json", ItemTypeEnum::ItemType_IceBox, Event::HitTakesLevel, 2, 1},
    {"HoneyThinnedTwiceAtOnce", "elem_honey.json", ItemTypeEnum::ItemType_Honey, Event::HitTakesLevel, 3, 1},
    {"JellyCakeBitten", "elem_jelly_cake.json", ItemTypeEnum::ItemType_JellyCake, Event::HitTakesLevel, 2, 1},
    {"EggLaidAgain", "elem_egg.json", ItemTypeEnum::ItemType_Egg, Event::EggLaysAgain, 1, 3},
    {"WhiteChocolateGrown", "elem_passive_white_choc.json", ItemTypeEnum::ItemType_WhiteChoc,
     Event::WhiteChocolateGrows, 1, 2},
    {"LampClosedAgain", "elem_lamp.json", ItemTypeEnum::ItemType_Lamp, Event::LampClosesAgain, 1, 2},
    {"CrusherShrunk", "elem_ice_crusher.json", ItemTypeEnum::ItemType_IceCrusher, Event::CrusherWorks, 3, 1},
    {"MagicBoxRearmed", "elem_magic_box.json", ItemTypeEnum::ItemType_MagicBox, Event::MagicBoxRearms, 1, 2},
    {"RocketShellRearmed", "elem_rocket_shell.json", ItemTypeEnum::ItemType_RocketShell,
     Event::RocketShellRearms, 1, 3},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ShownLevelTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ShownLevelCase>& info) { return info.param.name; });

}  // namespace element_shown_level_test
}  // namespace m3::test
