/*
 * Builds two lookup tables for the battle pools: one row of prefab data for each pooled type, and
 * the list of pooled types that each board element needs. The rows are generated from
 * BattleObjectType.def and then adjusted by the small tables at the top, which are keyed by the
 * same numbers. Both tables are built on first use and stay unchanged afterwards; Init asks for
 * them early so that the work is not left to the first lookup. TypeName reads the same .def
 * through a switch and uses neither table.
 */
#include "battle/BattlePoolHelper.h"

#include <initializer_list>
#include <utility>

namespace m3 {
namespace {

using Prefabs = std::map<BattleObjectType, BattlePrefabEntity>;
using Sources = std::map<MyElement, std::vector<BattleObjectType>>;

// Members without a row: the cross booster's skeleton is loaded outside the pools, and the colour
// piece effect and the dice piece have views of their own kinds.
constexpr BattleObjectType kNoRow[] = {53, 145, 186};

// A type listed in kNoRow gets no row, so it must not appear in the preload, count, multiple or
// static tables: buildPrefabs looks those up with at(), which throws for a missing key.
bool hasRow(BattleObjectType type) {
    for (BattleObjectType none : kNoRow)
        if (none == type) return false;
    return true;
}

// Preloaded in every level, with the copies made ahead.
const std::vector<std::pair<std::int32_t, std::vector<BattleObjectType>>> kFixedPreloads = {
    {1, {3, 4, 94, 95, 143, 144}},
    {2, {73, 74, 77, 79, 96, 97}},
    {3, {59, 65, 67, 68, 70}},
    {5, {76, 191}},
    {10, {58, 62, 148, 161, 162}},
    {15, {54, 80, 149}},
    {20, {2, 72, 81, 83, 160}},
    {25, {75}},
    {30, {47, 48, 49, 50, 51, 52, 69, 71, 82, 169}},
    {40, {84, 85, 187, 188, 189, 190}},
    {50, {55, 147, 173, 174, 175, 176, 177, 178, 200}},
    {100, {163}},
    {200, {61, 164}},
    {250, {159}},
};
// Not preloaded in every level, but with a count that wins over the level's element count.
constexpr std::pair<BattleObjectType, std::int32_t> kLevelCounts[] = {
    {109, 40}, {111, 10}, {128, 10}, {142, 10}, {172, 81}, {185, 81}, {218, 10}, {226, 81},
};
// Written to the Multiple field of the row, so type 56 gets 5 and type 100 gets 2.
constexpr std::pair<BattleObjectType, std::int32_t> kMultiples[] = {
    {56, 5}, {57, 5}, {63, 3}, {100, 2}, {166, 2}, {167, 5},
};
// Both types are also in kFixedPreloads, 163 with 100 copies and 164 with 200.
constexpr BattleObjectType kStatic[] = {163, 164};

Prefabs buildPrefabs() {
    Prefabs rows;
    // Each row starts from the same plain values, and the loops below write the differences.
    // emplace keeps the first row if a number comes twice.
    const auto add = [&rows](BattleObjectType type, const char* asset, const char* component) {
        if (hasRow(type)) rows.emplace(type, BattlePrefabEntity(asset, false, 0, component, 1, false));
    };
#define M3_PARTICLE(name, number, asset) add(number, asset, BattlePoolHelper::kParticleComponent);
#define M3_SPINE(name, number, asset) add(number, asset, BattlePoolHelper::kSpineComponent);
// A component has no asset of its own in the .def, so the member's name serves as both asset and
// component type. Renaming a member there changes both strings.
#define M3_COMPONENT(name, number) add(number, #name, #name);
#include "battle/BattleObjectType.def"
#undef M3_PARTICLE
#undef M3_SPINE
#undef M3_COMPONENT
    // The chocolate view is named for the element, not for the member.
    const BattleObjectType chocolate = toBattleObjectType(EBattleComponentType::ElementChoc);
    // Must come after the .def has been expanded, because at() needs the row to exist.
    rows.at(chocolate).AssetName = "ElementChocolate";
    rows.at(chocolate).ComponentType = "ElementChocolate";
    for (const auto& [count, types] : kFixedPreloads) {
        for (BattleObjectType type : types) {
            rows.at(type).IsFixedPreload = true;
            rows.at(type).SetFixedPreloadCount(count);
        }
    }
    // Sets the count but leaves IsFixedPreload alone: type 172 gets 81 without the flag, while
    // type 2 above gets both the flag and 20. Running after the fixed preloads, it would win for a
    // type listed in both tables.
    for (const auto& [type, count] : kLevelCounts) rows.at(type).SetFixedPreloadCount(count);
    for (const auto& [type, multiple] : kMultiples) rows.at(type).Multiple = multiple;
    for (BattleObjectType type : kStatic) rows.at(type).IsStatic = true;
    return rows;
}

// Both ends are included, so span(6, 23) gives 18 types. If first is above last, the result is
// empty.
std::vector<BattleObjectType> span(BattleObjectType first, BattleObjectType last) {
    std::vector<BattleObjectType> types;
    for (BattleObjectType type = first; type <= last; ++type) types.push_back(type);
    return types;
}

// Keeps the order of the parts and does not remove repeats. A part such as {224} is a list of one
// type, not 224 entries, so join({{224}, span(6, 23)}) gives 19 types.
std::vector<BattleObjectType> join(std::initializer_list<std::vector<BattleObjectType>> parts) {
    std::vector<BattleObjectType> types;
    for (const std::vector<BattleObjectType>& part : parts)
        types.insert(types.end(), part.begin(), part.end());
    return types;
}

// A type may stand under several elements, such as 100 under Ele_MailBox and Ele_DogFood or 109
// under Ele_Curtain and Ele_Drill. The table therefore cannot be turned round to find one element
// for a type.
Sources buildSources() {
    using E = MyElement;
    // Each element needs a single row: for a repeated key the map would keep one and drop the
    // other silently.
    return Sources{
        {E::Ele_Vine, {219, 60}},
        {E::Ele_ChocMachine, {205}},
        {E::Ele_ColourStone, join({{224}, span(6, 23)})},
        {E::Ele_Gift, join({span(24, 29), {192}})},
        {E::Ele_IceBrick, join({span(30, 35), {209}})},
        {E::Ele_Ice, {37, 36, 196}},
        {E::Ele_Jam, {142, 226, 128}},
        {E::Ele_Snow, join({span(38, 42), {197}})},
        {E::Ele_WhiteChoc, {43, 44, 199}},
        {E::Ele_Chocolate, {5, 198}},
        {E::Ele_BearBottomIce, {168, 78}},
        {E::Ele_Transmit_In, {218}},
        {E::Ele_JellyCake, {66, 225}},
        {E::Ele_Egg, {207, 56, 57, 86}},
        {E::Ele_Mushroom, {215}},
        {E::Ele_Marshmallow_Lump, {213, 214}},
        {E::Ele_BlackCandy, {89, 127, 203}},
        {E::Ele_IceBox, {90, 165}},
        {E::Ele_HardStone, {91, 92, 93, 208}},
        {E::Ele_CollectOut, {206}},
        {E::Ele_Fence, {87, 195}},
        {E::Ele_Honey, {88, 201}},
        {E::Ele_BearInHoney, {202}},
        {E::Ele_MailBox, {166, 100, 211}},
        {E::Ele_FruitDish, {221}},
        {E::Ele_Curtain, join({{222}, span(150, 157), {110, 109, 111}, span(112, 119)})},
        {E::Ele_Potion, join({{223}, span(120, 126)})},
        {E::Ele_Lamp, {101, 210}},
        {E::Ele_PoppingCandy, {63, 64, 216}},
        {E::Ele_Shell, {102, 103, 184}},
        {E::Ele_SafeBox, join({span(104, 108), {217}})},
        {E::Ele_CatNest, {204, 99}},
        {E::Ele_Chameleon, {193}},
        {E::Ele_Dice, {194}},
        {E::Ele_Coin, {170, 185}},
        {E::Ele_CollectA, {180}},
        {E::Ele_CollectB, {181}},
        {E::Ele_Waltnut, {98, 182}},
        {E::Ele_JadeRock, {98, 235}},
        {E::Ele_Balloon, {183, 146}},
        {E::Ele_Liquorice, {179, 45, 46}},
        // The creator's product is a collectable piece, which the level may hold none of itself.
        {E::Ele_CollectionCreator, {220, 171, 129, 180}},
        {E::Ele_Drill, {227, 130, 109}},
        {E::Ele_CupHolder, {228, 229, 131, 132}},
        {E::Ele_Bowling, {230, 133, 134}},
        {E::Ele_Butter, {231, 136}},
        {E::Ele_CeramicTile, {232, 137, 138}},
        {E::Ele_DogFood, {167, 100, 135, 212}},
        {E::Ele_IceCrusher, {233, 139, 140}},
        // The kinds drawn by their level alone.
        {E::Ele_DoubleBox, {234, 2}},
        {E::Ele_Fly, {234, 2}},
        {E::Ele_TransBoard, {234, 2}},
        {E::Ele_MagicStone, {234, 2}},
        {E::Ele_MagicBox, {234, 2}},
        {E::Ele_RocketShell, {234, 2}},
        {E::Ele_RoadFinal, {234, 2}},
        {E::Ele_JellyBomb, {234, 2}},
        {E::Ele_WoodBox, {234, 2}},
    };
}

}  // namespace

const std::map<BattleObjectType, BattlePrefabEntity>& BattlePoolHelper::BattlePrefabs() {
    // A local static is built once, even if threads race to the first call, and the returned
    // reference stays valid from then on. The build reads kFixedPreloads, a global filled at
    // startup, so the first call must not come from the initialiser of a global in another file.
    static const Prefabs rows = buildPrefabs();
    return rows;
}

const std::map<MyElement, std::vector<BattleObjectType>>& BattlePoolHelper::ElementSources() {
    static const Sources sources = buildSources();
    return sources;
}

void BattlePoolHelper::Init() {
    BattlePrefabs();
    ElementSources();
}

// The names are string literals, so the returned view never dangles. Two members with the same
// number would not compile, since the switch would have a duplicate case.
std::string_view BattlePoolHelper::TypeName(BattleObjectType type) {
    // clang-format off
    switch (type) {
#define M3_PARTICLE(name, number, asset) case number: return #name;
#define M3_SPINE(name, number, asset) case number: return #name;
#define M3_COMPONENT(name, number) case number: return #name;
#include "battle/BattleObjectType.def"
#undef M3_PARTICLE
#undef M3_SPINE
#undef M3_COMPONENT
        // An unknown number gives an empty name instead of an error.
        default: return {};
    }
    // clang-format on
}

}  // namespace m3
