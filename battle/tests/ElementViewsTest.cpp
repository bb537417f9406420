#include "battle/tests/PieceKindStage.h"
#include "battle/views/PieceSprite.h"
#include "battle/views/elements/ElementBlackCandy.h"
#include "battle/views/elements/ElementBlackCandyControl.h"
#include "battle/views/elements/ElementBowling.h"
#include "battle/views/elements/ElementCeramicTile.h"
#include "battle/views/elements/ElementColorStone.h"
#include "battle/views/elements/ElementCurtain.h"
#include "battle/views/elements/ElementEnginePort.h"
#include "battle/views/elements/ElementKindControl.h"
#include "battle/views/elements/ElementPieceBase.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MyElement.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemBowling.h"
#include "engine/items/ItemCurtain.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace m3::test {
namespace {

struct Placed {
    int column;
    int row;
    int code;
    int level;
};

// A 9 x 9 level of five colours with the elements placed ([row][column] of the level text).
std::string elementLevel(const std::vector<Placed>& placed, const std::string& missions = "[1, 40]") {
    nlohmann::json element = nlohmann::json::array();
    for (int row = 0; row < 9; ++row) {
        nlohmann::json line = nlohmann::json::array();
        for (int column = 0; column < 9; ++column) {
            nlohmann::json cell = nlohmann::json::array();
            for (const Placed& p : placed)
                if (p.column == column && p.row == row) cell = {p.code, p.level};
            line.push_back(cell);
        }
        element.push_back(line);
    }
    return std::string(
               R"({"eVersion": 4, "column": 9, "row": 9, "colorEnable": [1, 1, 1, 1, 1, 0, 0], "element": )") +
           element.dump() + R"(, "mission": )" + missions + R"(, "missionLimit": [0, 30, 1000, 3000, 6000]})";
}

class ElementViewsTest : public PieceKindStage {
protected:
    ElementBlackCandyControl* candies() {
        return dynamic_cast<ElementBlackCandyControl*>(
            BattleManager::getInstance()->GetElementControl(ItemTypeEnum::ItemType_BlackCandy));
    }
    std::vector<ItemBase*> blackCandies() {
        std::vector<ItemBase*> found;
        GameDirector& director = GameDirector::getInstance();
        for (int column = 0; column < 9; ++column)
            for (int row = 0; row < 9; ++row)
                if (ItemBase* item = director.getFixedElement(MyElement::Ele_BlackCandy, column, row))
                    found.push_back(item);
        return found;
    }
};

struct LinkCase {
    const char* name;
    std::vector<Placed> placed;
    std::size_t links;
};

class BlackCandyLinkTest : public ElementViewsTest, public testing::WithParamInterface<LinkCase> {};

// Neighbours in a row or column are linked once per pair; diagonal ones never.
TEST_P(BlackCandyLinkTest, EachOrthogonalPairIsLinkedOnce) {
    const LinkCase& c = GetParam();
    enterKinds(elementLevel(c.placed));
    ElementBlackCandyControl* control = candies();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->LinkSprites().size(), c.links);
    EXPECT_EQ(blackCandies().size(), c.placed.size());
    for (ItemBase* candy : blackCandies())
        EXPECT_NE(BattleManager::getInstance()->GetElementObject<ElementBlackCandy>(candy->ObjUUID()),
                  nullptr)
            << "each candy has its own view, not a neutral one";
    for (const BlackCandyLinkData& link : control->LinkSprites()) {
        ASSERT_NE(link.LinkSprite.get(), nullptr);
        EXPECT_EQ(link.LinkSprite.get()->_sprite.get()->sortingOrder(),
                  ElementBlackCandyControl::kLinkLayer * 20);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BlackCandyLinkTest,
    testing::Values(
        LinkCase{"row", {{2, 2, 42, 1}, {3, 2, 42, 1}, {4, 2, 42, 1}}, 2},
        LinkCase{"plus", {{4, 4, 42, 1}, {3, 4, 42, 1}, {5, 4, 42, 1}, {4, 3, 42, 1}, {4, 5, 42, 1}}, 4},
        LinkCase{"diagonal", {{2, 2, 42, 1}, {3, 3, 42, 1}, {4, 4, 42, 1}}, 0}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// Breaking one candy of a pair takes their link away; a restart leaves none behind.
TEST_F(ElementViewsTest, ABrokenCandyDropsItsLinksAndARestartLeavesNone) {
    enterKinds(elementLevel({{2, 2, 42, 1}, {3, 2, 42, 1}, {4, 2, 42, 1}}));
    ElementBlackCandyControl* control = candies();
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->LinkSprites().size(), 2u);
    std::vector<ItemBase*> all = blackCandies();
    ASSERT_EQ(all.size(), 3u);
    ItemBase* end = nullptr;
    for (ItemBase* candy : all)
        if (candy->Column == 2) end = candy;
    ASSERT_NE(end, nullptr);
    control->DeleteLink(end);
    EXPECT_EQ(control->LinkSprites().size(), 1u);
    const std::size_t before = pools().SpawnedCount(false);
    BattleManager::getInstance()->RestartGame();
    frames(2);
    // Drawn again from the engine: the same two links, and nothing left over from before.
    EXPECT_EQ(candies()->LinkSprites().size(), 2u);
    EXPECT_LE(pools().SpawnedCount(false), before + 1);
    std::set<std::uint64_t> ids;
    for (std::uint64_t id : BattleManager::getInstance()->ElementObjectIds())
        EXPECT_TRUE(ids.insert(id).second);
}

// The numbers the views pick by: chain and particle by height, skin by colour, tile lift.
TEST(ElementViewRulesTest, CurtainChainSkinAndTileLiftFollowTheirInputs) {
    struct Height {
        int height;
        BattleObjectType chain;
        BattleObjectType particle;
    };
    for (const Height& h : {Height{2, 150, 112}, Height{3, 151, 113}, Height{9, 157, 119},
                            Height{12, 150, 112}, Height{0, 150, 112}, Height{-4, 150, 112}}) {
        SCOPED_TRACE(h.height);
        EXPECT_EQ(ElementCurtain::GetCurtainSpineType(h.height), h.chain);
        EXPECT_EQ(ElementCurtain::GetCurtainChainClearEffectType(h.height), h.particle);
    }
    EXPECT_EQ(ElementCurtain::GetCurtainSkinName(1), "A");
    EXPECT_EQ(ElementCurtain::GetCurtainSkinName(6), "F");
    EXPECT_EQ(ElementCurtain::GetCurtainSkinName(9), "A");
    // The tile's lift stays inside its own band however many layers it has.
    EXPECT_EQ(ElementCeramicTile::SortingOrderFor(-489, 1), -489 * 20);
    EXPECT_EQ(ElementCeramicTile::SortingOrderFor(-489, 2), -489 * 20 + 1);
    EXPECT_EQ(ElementCeramicTile::SortingOrderFor(-489, 40), -489 * 20 + 18);
    EXPECT_EQ(ElementCeramicTile::SortingOrderFor(-489, 0), -489 * 20);
    // Colour stones: three bursts per colour, and A for what is out of range.
    const BattleObjectType a = toBattleObjectType(EBattleParticleType::Effect_Colorstone_A);
    EXPECT_EQ(ElementColorStone::ParticleType(1, 0), a);
    EXPECT_EQ(ElementColorStone::ParticleType(2, 2),
              toBattleObjectType(EBattleParticleType::Effect_Colorstone_B_2));
    EXPECT_EQ(ElementColorStone::ParticleType(6, 1),
              toBattleObjectType(EBattleParticleType::Effect_Colorstone_F_1));
    EXPECT_EQ(ElementColorStone::ParticleType(0, 1), a);
    EXPECT_EQ(ElementColorStone::ParticleType(3, 5), a);
    EXPECT_EQ(ElementColorStone::GetSpriteName(4, 3), "Item_ColourStone_D_03");
    EXPECT_EQ(ElementColorStone::GetSpriteName(7, 1), "Item_ColourStone_A");
    EXPECT_EQ(ElementColorStone::GetSpriteName(1, 4), "");
}

}  // namespace
}  // namespace m3::test

namespace m3::test {
namespace {

// Records what the views report beside what the stage watches.
struct ElementWatch : ViewWatch {
    void OnFlight(std::string_view what, std::string_view fields) override {
        flights.push_back(std::string(what) + " " + std::string(fields));
    }
    void OnElement(std::string_view kind, std::string_view fields) override {
        elements.push_back(std::string(kind) + " " + std::string(fields));
    }
    int countAnimations(const std::string& name) const {
        return static_cast<int>(std::count(animations.begin(), animations.end(), name));
    }
    std::vector<std::string> flights, elements;
};

// Counts the curtain calls instead of telling the engine.
struct RecordingPort : ElementEnginePort {
    void completeCurtainDestroy(std::uint64_t curtainId) override { calls.push_back(curtainId); }
    std::vector<std::uint64_t> calls;
};

class ElementScriptTest : public PieceKindStage {
protected:
    ~ElementScriptTest() override { ElementEnginePort::Install(nullptr); }

    BattleManager& enterLevel(const std::string& file) {
        BattleManager& battle = enterKinds(readLevelFile(file));
        BattleManager::SetServices({nullptr, nullptr, nullptr, &ewatch});
        return battle;
    }
    std::vector<ItemBase*> itemsOf(ItemTypeEnum kind) {
        std::vector<ItemBase*> found;
        GameDirector& director = GameDirector::getInstance();
        for (int column = 0; column < 9; ++column)
            for (int row = 0; row < 9; ++row)
                if (MatchItem* items = director.itemsAtColumnRow(column, row))
                    for (ItemBase* item : items->getWholeItems())
                        if (item != nullptr && item->ItemType == kind) found.push_back(item);
        return found;
    }
    void post(ItemTypeEnum kind, MsgDispatchType type, const MsgBase& msg) {
        auto* control =
            dynamic_cast<BattleControlBase*>(BattleManager::getInstance()->GetElementControl(kind));
        ASSERT_NE(control, nullptr);
        control->receiveMsg(type, msg);
    }
    void match(ItemBase* item, MatchTypeEnum kind) {
        MsgItemMatch msg;
        msg.matchItem = item;
        msg.matchType = kind;
        post(item->ItemType, MsgDispatchType::Msg_ItemMatch, msg);
    }
    void targetIcon(MissionTypeEnum mission) {
        plat::Node& icon = platform().scenes().activeScene().createRoot("Target");
        icon.transform().setPosition({0.0f, 8.0f, 0.0f});
        BattleManager::getInstance()->CurrentBattleUIData.MissionDic[mission] = plat::Ref<plat::Node>(icon);
    }
    std::vector<std::string> flightsOf(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : ewatch.flights)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    ElementWatch ewatch;
};

// The first hit opens the door and sends nothing; a drill from 6 to 0 sends all six pins 0.1 s
// apart and the box goes after its "out".
TEST_F(ElementScriptTest, BowlingOpensFirstThenADrillSendsSixPinsApart) {
    enterLevel("elem_bowling.json");
    targetIcon(MissionTypeEnum::Mission_Bowling);
    ItemBase* real = nullptr;
    for (ItemBase* part : itemsOf(ItemTypeEnum::ItemType_Bowling))
        if (static_cast<ItemMultiLink*>(part)->isReality()) real = part;
    ASSERT_NE(real, nullptr);
    auto* view = BattleManager::getInstance()->GetElementObject<ElementBowling>(real->ObjUUID());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(itemsOf(ItemTypeEnum::ItemType_Bowling).size(), 4u);
    for (ItemBase* part : itemsOf(ItemTypeEnum::ItemType_Bowling)) {
        if (part != real) {
            EXPECT_EQ(BattleManager::getInstance()->GetElementObject(part->ObjUUID()), nullptr);
        }
    }

    static_cast<ItemBowling*>(real)->doorOpen = true;  // the engine's first hit: the door only
    match(real, MatchTypeEnum::MatchType_Normal);
    EXPECT_TRUE(flightsOf("fly").empty());
    EXPECT_TRUE(std::find(ewatch.sounds.begin(), ewatch.sounds.end(), "sfx_bowling_opendoor") !=
                ewatch.sounds.end());

    real->setItemLevel(0);
    match(real, MatchTypeEnum::MatchType_Drill);
    frames(3);
    const std::vector<std::string> pins = flightsOf("fly");
    ASSERT_EQ(pins.size(), 6u);
    for (std::size_t i = 0; i < pins.size(); ++i) {
        SCOPED_TRACE(pins[i]);
        EXPECT_NE(pins[i].find("delay=0." + std::to_string(i) + "00"), std::string::npos);
    }
    frames(120);
    EXPECT_EQ(BattleManager::getInstance()->GetElementObject(real->ObjUUID()), nullptr) << "the box went";
}

// Two pieces arriving while "score" runs count twice and replay it once; the clear runs once and
// tells the engine once; a late piece changes nothing; the counter never shows below 0.
TEST_F(ElementScriptTest, ACurtainCountsItsPiecesClearsOnceAndTellsTheEngineOnce) {
    RecordingPort port;
    ElementEnginePort::Install(&port);
    enterLevel("elem_curtain_colours.json");
    const std::vector<ItemBase*> curtains = itemsOf(ItemTypeEnum::ItemType_Curtain);
    ASSERT_FALSE(curtains.empty());
    auto* curtain =
        BattleManager::getInstance()->GetElementObject<ElementCurtain>(curtains.front()->ObjUUID());
    ASSERT_NE(curtain, nullptr);
    const std::uint64_t id = curtains.front()->ObjUUID();
    while (curtain->_leftCount > 2) {
        curtain->OnPiecesCollect();
        frames(40);
    }
    ewatch.animations.clear();
    curtain->OnPiecesCollect();
    curtain->OnPiecesCollect();
    EXPECT_EQ(curtain->_leftCount, 0);
    EXPECT_EQ(ewatch.countAnimations("spine:score"), 1);
    frames(30);
    EXPECT_TRUE(curtain->_isCleared);
    EXPECT_EQ(ewatch.countAnimations("spine:explosion"), 1);
    curtain->OnPiecesCollect();  // late
    EXPECT_EQ(curtain->_leftCount, 0);
    EXPECT_EQ(curtain->CountText(), "0");
    frames(40);
    ASSERT_EQ(port.calls.size(), 1u);
    EXPECT_EQ(port.calls.front(), id);
    frames(80);
    EXPECT_EQ(BattleManager::getInstance()->GetElementObject(id), nullptr) << "gone a second after the roll";
    EXPECT_EQ(port.calls.size(), 1u);
}

// A restart in the middle of the roll drops the pending calls: the engine is not told about the
// old curtain, and each engine item has one view again.
TEST_F(ElementScriptTest, ARestartDuringTheCurtainsRollDropsItsPendingCalls) {
    RecordingPort port;
    ElementEnginePort::Install(&port);
    enterLevel("elem_curtain_colours.json");
    auto* curtain = BattleManager::getInstance()->GetElementObject<ElementCurtain>(
        itemsOf(ItemTypeEnum::ItemType_Curtain).front()->ObjUUID());
    ASSERT_NE(curtain, nullptr);
    curtain->_leftCount = 1;
    curtain->OnPiecesCollect();
    frames(12);  // the chain has broken; the cloth is rolling
    ASSERT_TRUE(curtain->_isCleared);
    BattleManager::getInstance()->RestartGame();
    frames(120);
    EXPECT_TRUE(port.calls.empty());
    const std::vector<ItemBase*> curtains = itemsOf(ItemTypeEnum::ItemType_Curtain);
    for (ItemBase* item : curtains) {
        auto* view = BattleManager::getInstance()->GetElementObject<ElementCurtain>(item->ObjUUID());
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->_isCleared);
        EXPECT_EQ(view->_leftCount, static_cast<ItemCurtain*>(item)->CollectCount);
    }
}

}  // namespace
}  // namespace m3::test
