/*
 * Pins down the static tables that tell the battle pool what it can build: the catalogue of
 * prefabs by object type, and the list of object types each board element needs. Sampled rows
 * check single entries, while totals over the whole table catch changes in rows that are not
 * sampled. The two tables are also checked against each other, so an element cannot name a type
 * without a prefab. The last test covers the row type itself.
 */
#include "battle/BattlePoolHelper.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace m3 {
namespace battle_pool_helper_test {

TEST(BattlePoolHelperTest, TheCatalogueHasARowForEveryMemberButThree) {
    // Held by reference, so that the address can be compared at the end of the test.
    const auto& rows = BattlePoolHelper::BattlePrefabs();
    // 227 rows, the per-level sprite view (234) of the kinds no other view draws and the jade
    // rock's piece view (235).
    EXPECT_EQ(rows.size(), 229U);
    // Keys run from 2 to 235, which is 234 numbers. Leaving out these three and the 141 and 158
    // below gives the 229 rows.
    for (BattleObjectType none : {53, 145, 186}) EXPECT_FALSE(rows.contains(none)) << none;
    // 0, 1 and 236 lie just outside the range of keys; 141 and 158 are gaps inside it.
    for (BattleObjectType bound : {0, 1, 141, 158, 236}) EXPECT_FALSE(rows.contains(bound)) << bound;
    // The map is ordered by key, so its first and last entries are the lowest and highest types.
    EXPECT_EQ(rows.begin()->first, 2);
    EXPECT_EQ(rows.rbegin()->first, 235);
    EXPECT_EQ(rows.at(234).AssetName, "ElementLevelSprite");
    // A second call returns the same object, so the table is not rebuilt and references to its
    // rows stay usable between calls.
    EXPECT_EQ(&BattlePoolHelper::BattlePrefabs(), &rows);
}

TEST(BattlePoolHelperTest, RowsFollowTheRuleAndItsExceptions) {
    struct Case {
        BattleObjectType type;
        std::string asset;
        std::string component;
        bool fixed;
        int count;
        int multiple;
        bool isStatic;
    };
    // The preload flag and the count are separate: 109 has a count of 40 with the flag off. A
    // changed catalogue row must be changed here too if it is one of those sampled.
    const Case cases[] = {
        {2, "fx_boom_small", "ParticleEntity", true, 20, 1, false},
        {4, "fx_HV+zhadan", "ParticleEntity", true, 1, 1, false},
        {23, "fx_stones_f_03", "ParticleEntity", false, 0, 1, false},
        {91, "fx_hardstone_1", "ParticleEntity", false, 0, 1, false},  // the crossed pair
        {93, "fx_hardstone_5", "ParticleEntity", false, 0, 1, false},
        {56, "fx_egg_fly", "ParticleEntity", false, 0, 5, false},
        {100, "fx_envelope_trial", "ParticleEntity", false, 0, 2, false},
        {109, "fx_chess_curtain_score", "ParticleEntity", false, 40, 1, false},
        {119, "fx_chess_curtain_chain9x", "ParticleEntity", false, 0, 1, false},
        {140, "fx_element_icicle_out", "ParticleEntity", false, 0, 1, false},
        {142, "spine_chess_jam", "SkeletonAnimation", false, 10, 1, false},
        {157, "spine_chess_curtain_9", "SkeletonAnimation", false, 0, 1, false},
        {159, "PieceSprite", "PieceSprite", true, 250, 1, false},
        {163, "PieceMaskSprite", "PieceMaskSprite", true, 100, 1, true},
        {164, "ChessBoardTileSprite", "ChessBoardTileSprite", true, 200, 1, true},
        {167, "DogFoodFlySprite", "DogFoodFlySprite", false, 0, 5, false},
        {185, "PieceNormal_Coin", "PieceNormal_Coin", false, 81, 1, false},
        {191, "PieceEffect_Color", "PieceEffect_Color", true, 5, 1, false},
        {198, "ElementChocolate", "ElementChocolate", false, 0, 1, false},
        {226, "ElementJam", "ElementJam", false, 81, 1, false},
        {233, "ElementIceCrusher", "ElementIceCrusher", false, 0, 1, false},
    };
    const auto& rows = BattlePoolHelper::BattlePrefabs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Stops here for a missing type, because at() would throw.
        ASSERT_TRUE(rows.contains(c.type));
        const BattlePrefabEntity& row = rows.at(c.type);
        EXPECT_EQ(row.AssetName, c.asset);
        EXPECT_EQ(row.ComponentType, c.component);
        EXPECT_EQ(row.IsFixedPreload, c.fixed);
        EXPECT_EQ(row.FixedPreloadCount, c.count);
        EXPECT_EQ(row.Multiple, c.multiple);
        EXPECT_EQ(row.IsStatic, c.isStatic);
    }
    // Totals cover the rows not sampled above. Both static rows, 163 and 164, are in the sample,
    // so a total of 2 means that no other row is static.
    int fixed = 0;
    int statics = 0;
    for (const auto& [type, row] : rows) {
        fixed += row.IsFixedPreload ? 1 : 0;
        statics += row.IsStatic ? 1 : 0;
    }
    EXPECT_EQ(fixed, 62);
    EXPECT_EQ(statics, 2);
}

TEST(BattlePoolHelperTest, ElementSourcesNameOnlyCatalogueRows) {
    const auto& sources = BattlePoolHelper::ElementSources();
    // 48 rows, the nine kinds drawn by their level alone (each the view 234 and its burst, 2) and
    // the jade rock.
    EXPECT_EQ(sources.size(), 58U);
    const auto& rows = BattlePoolHelper::BattlePrefabs();
    // Counts how many times each type is named across the elements. A catalogue row that no
    // element names does not appear here and is not checked.
    std::map<BattleObjectType, int> owners;
    for (const auto& [element, types] : sources) {
        for (BattleObjectType type : types) {
            EXPECT_TRUE(rows.contains(type)) << static_cast<int>(element) << " -> " << type;
            ++owners[type];
        }
    }
    // Sharing is allowed just for the types listed. Giving an element a type that another already
    // uses raises its count to 2 and fails here until the exception is added.
    for (const auto& [type, count] : owners) {
        // The walnut's burst serves the jade rock too, the collectable piece the collection creator.
        if (type == 109 || type == 100 || type == 98 || type == 180)
            EXPECT_EQ(count, 2) << type;
        else if (type == 234 || type == 2)
            EXPECT_EQ(count, 9) << type;
        else
            EXPECT_EQ(count, 1) << type;
    }
    // Comparing vectors checks the order as well as the content: 36, 37, 196 would fail.
    EXPECT_EQ(sources.at(MyElement::Ele_Ice), (std::vector<BattleObjectType>{37, 36, 196}));
    const std::vector<BattleObjectType>& curtain = sources.at(MyElement::Ele_Curtain);
    // Must stop the test on a wrong size, as the index below is not range checked.
    ASSERT_EQ(curtain.size(), 20U);
    EXPECT_EQ(curtain.front(), 222);
    EXPECT_EQ(curtain[9], 110);
    EXPECT_EQ(curtain.back(), 119);
    EXPECT_EQ(sources.at(MyElement::Ele_ColourStone).size(), 19U);
    // An element without sources has no entry at all, so a lookup with at() would throw; test with
    // contains() first.
    EXPECT_FALSE(sources.contains(MyElement::Ele_Cat));
}

// The two constructors differ in where the component type stands: fourth in the first, second in
// the other. Both calls pass the same values and must fill the same fields, so a swapped
// assignment in either shows up.
TEST(BattlePoolHelperTest, PrefabConstructorsTakeTheirArgumentsInTheirOwnOrder) {
    const BattlePrefabEntity a("x", true, 4, "PieceSprite", 2, true);
    const BattlePrefabEntity b("x", "PieceSprite", true, 4, 2, true);
    for (const BattlePrefabEntity* row : {&a, &b}) {
        EXPECT_EQ(row->AssetName, "x");
        EXPECT_TRUE(row->IsFixedPreload);
        EXPECT_EQ(row->FixedPreloadCount, 4);
        EXPECT_EQ(row->ComponentType, "PieceSprite");
        EXPECT_EQ(row->Multiple, 2);
        EXPECT_TRUE(row->IsStatic);
    }
    BattlePrefabEntity plain("y", false, 0, "", 1, false);
    EXPECT_EQ(plain.ComponentType, "Transform");
    // The count can be replaced after construction, even on a row built with the preload flag off.
    plain.SetFixedPreloadCount(243);
    EXPECT_EQ(plain.FixedPreloadCount, 243);
}

}  // namespace battle_pool_helper_test
}  // namespace m3
