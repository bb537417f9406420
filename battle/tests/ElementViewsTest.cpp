#include "battle/tests/PieceKindStage.h"
#include "battle/views/PieceSprite.h"
#include "battle/views/elements/ElementBlackCandy.h"
#include "battle/views/elements/ElementBlackCandyControl.h"
#include "battle/views/elements/ElementCeramicTile.h"
#include "battle/views/elements/ElementColorStone.h"
#include "battle/views/elements/ElementCurtain.h"
#include "battle/views/elements/ElementKindControl.h"
#include "battle/views/elements/ElementPieceBase.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MyElement.h"
#include "engine/director/GameDirector.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
