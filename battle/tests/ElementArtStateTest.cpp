#include "battle/tests/ElementStage.h"
#include "battle/views/elements/ElementPieceBase.h"

#include "platform/anim/BoneFollower.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Scene.h"

#include "engine/blocks/ItemBase.h"
#include "engine/core/EngineMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace m3::test {
namespace element_art_state_test {

// The sprites the skeletons of a view draw now, in the order they are found.
std::vector<std::string> drawnSprites(const plat::Node& view) {
    std::vector<std::string> out;
    for (const plat::SkeletonAnimation* sk : view.getComponentsInChildren<plat::SkeletonAnimation>()) {
        if (!sk->valid() || !sk->enabled()) continue;
        for (const plat::SlotQuad& q : sk->skeleton()->slotQuads()) out.emplace_back(q.sprite);
    }
    return out;
}

int countOf(const std::vector<std::string>& list, const std::string& name) {
    return static_cast<int>(std::count(list.begin(), list.end(), name));
}

struct ArtCase {
    const char* name;
    const char* file;
    ItemTypeEnum kind;
    int startLevel;  // 0: as the file places it, no hit
    int hitTo;       // the level the hit leaves it at
    const char* shown;
    int times;         // how many parts of the view draw it
    const char* gone;  // a sprite no part draws any more ("" for none)
};

void PrintTo(const ArtCase& c, std::ostream* out) {
    *out << c.name;
}

class ElementArtTest : public ElementBusTest, public testing::WithParamInterface<ArtCase> {};

// Each view draws the state the engine holds: before, every element was one sprite whatever its
// level or colour, and a part that went "out" stayed on screen.
TEST_P(ElementArtTest, TheViewDrawsTheLevelOrColourTheEngineHolds) {
    const ArtCase& c = GetParam();
    enterLevel(c.file);
    std::vector<ItemBase*> items = itemsOf(c.kind, true);
    ASSERT_FALSE(items.empty());
    ItemBase* item = items.front();
    auto* view = viewOf<ElementPieceBase>(item);
    ASSERT_NE(view, nullptr);
    if (c.startLevel > 0) {
        item->setItemLevel(c.startLevel);
        view->SetRecordCurrentLevel(c.startLevel);
        item->setItemLevel(c.hitTo);
        match(item);
    }
    frames(120);
    const std::vector<std::string> drawn = drawnSprites(view->node());
    EXPECT_EQ(countOf(drawn, c.shown), c.times) << testing::PrintToString(drawn);
    if (*c.gone) {
        EXPECT_EQ(countOf(drawn, c.gone), 0) << testing::PrintToString(drawn);
    }
}

constexpr ArtCase kCases[] = {
    {"HardStoneCracked", "elem_passive_hard_stone.json", ItemTypeEnum::ItemType_HardStone, 5, 3,
     "Item_HardStone_3", 1, "Item_HardStone"},
    {"EggCracked", "elem_egg.json", ItemTypeEnum::ItemType_Egg, 3, 2, "Item_Egg_2", 1, "Item_Egg"},
    {"SafeBoxTwoBoltsOpened", "elem_safe_box.json", ItemTypeEnum::ItemType_SafeBox, 5, 3, "Item_SafeBox_3", 1,
     "Item_SafeBox"},
    {"LampOpened", "elem_lamp.json", ItemTypeEnum::ItemType_Lamp, 2, 1, "Item_Lamp_Open", 1, "Item_Lamp"},
    {"MailBoxOpenAtRest", "elem_mail_box.json", ItemTypeEnum::ItemType_MailBox, 0, 0, "Item_MailBox_Open", 1,
     "Item_MailBox"},
    {"BowlingDoorGone", "elem_bowling.json", ItemTypeEnum::ItemType_Bowling, 6, 6, "Item_Bowling_Pin", 6,
     "Item_Bowling_Door"},
    {"BowlingThreePinsLeft", "elem_bowling.json", ItemTypeEnum::ItemType_Bowling, 5, 3, "Item_Bowling_Pin", 3,
     ""},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ElementArtTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ArtCase>& info) { return info.param.name; });

struct IceBoxCase {
    const char* name;
    int level;  // the box's level in the level text
    int hitTo;  // the level a hit leaves it at; -1: not hit
    int shown;  // the level both halves draw
    int gone;   // the level neither half draws
};

void PrintTo(const IceBoxCase& c, std::ostream* out) {
    *out << c.name;
}

class IceBoxArtTest : public ElementBusTest, public testing::WithParamInterface<IceBoxCase> {};

// Both halves of an ice box draw the level the engine holds, at rest and after a hit; before,
// each half was one sprite whatever the level.
TEST_P(IceBoxArtTest, BothHalvesDrawTheLevelTheEngineHolds) {
    const IceBoxCase& c = GetParam();
    enterKinds(elementLevel({{4, 4, 53, c.level}}));
    const std::vector<ItemBase*> boxes = itemsOf(ItemTypeEnum::ItemType_IceBox);
    ASSERT_EQ(boxes.size(), 1u);
    ItemBase* box = boxes.front();
    auto* view = viewOf<ElementPieceBase>(box);
    ASSERT_NE(view, nullptr);
    if (c.hitTo >= 0) {
        box->setItemLevel(c.hitTo);
        match(box);
    }
    frames(120);
    const std::vector<std::string> drawn = drawnSprites(view->node());
    for (const char* half : {"Up", "Down"}) {
        SCOPED_TRACE(half);
        const std::string sprite = std::string("Item_IceBox_") + half + "_";
        EXPECT_EQ(countOf(drawn, sprite + std::to_string(c.shown)), 1) << testing::PrintToString(drawn);
        EXPECT_EQ(countOf(drawn, sprite + std::to_string(c.gone)), 0) << testing::PrintToString(drawn);
    }
}

constexpr IceBoxCase kIceBoxCases[] = {
    {"TwoHitsLeft", 2, -1, 2, 1},
    {"OneHitLeft", 1, -1, 1, 2},
    {"CrackedByItsFirstHit", 2, 1, 1, 2},
};

INSTANTIATE_TEST_SUITE_P(Kinds, IceBoxArtTest, testing::ValuesIn(kIceBoxCases),
                         [](const testing::TestParamInfo<IceBoxCase>& info) { return info.param.name; });

struct ColourCase {
    const char* name;
    const char* file;
    ItemTypeEnum kind;
    const char* prefix;   // the coloured sprites' common start
    std::size_t colours;  // at least this many distinct colours over the level
};

void PrintTo(const ColourCase& c, std::ostream* out) {
    *out << c.name;
}

class ElementColourTest : public ElementBusTest, public testing::WithParamInterface<ColourCase> {};

// Drills, curtain chains and potion bottles wear their collect colour: each drawn part is one of
// the six coloured sprites, and a level of more colours shows more.
TEST_P(ElementColourTest, ColouredPartsWearTheirColour) {
    const ColourCase& c = GetParam();
    enterLevel(c.file);
    frames(2);
    std::vector<std::string> colours;
    int views = 0;
    for (ItemBase* item : itemsOf(c.kind, true)) {
        auto* view = viewOf<ElementPieceBase>(item);
        if (view == nullptr) continue;
        ++views;
        for (const std::string& s : drawnSprites(view->node())) {
            if (s.rfind(c.prefix, 0) != 0) continue;
            EXPECT_EQ(s.size(), std::string(c.prefix).size() + 1) << s;
            if (std::find(colours.begin(), colours.end(), s) == colours.end()) colours.push_back(s);
        }
    }
    EXPECT_GT(views, 0);
    EXPECT_GE(colours.size(), c.colours) << testing::PrintToString(colours);
}

constexpr ColourCase kColourCases[] = {
    {"Drill", "elem_drill.json", ItemTypeEnum::ItemType_Drill, "Item_Drill_", 1},
    {"Curtain", "elem_curtain_colours.json", ItemTypeEnum::ItemType_Curtain, "Item_Curtain_Chain_", 2},
    {"Potion", "elem_potion.json", ItemTypeEnum::ItemType_Potion, "Item_Potion_Bottle_", 2},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ElementColourTest, testing::ValuesIn(kColourCases),
                         [](const testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

struct BoneCase {
    const char* name;
    const char* file;
    const char* bone;
};

void PrintTo(const BoneCase& c, std::ostream* out) {
    *out << c.name;
}

class FollowedBoneTest : public ElementBusTest, public testing::WithParamInterface<BoneCase> {};

// A piece held in an ice box and a curtain's count hang on bones of their skeletons; before, the
// bones were missing and the followers stood still.
TEST_P(FollowedBoneTest, FollowersFindTheBonesTheyHangOn) {
    const BoneCase& c = GetParam();
    enterLevel(c.file);
    frames(2);
    int followers = 0;
    const plat::Scene& scene = platform().scenes().activeScene();
    for (std::size_t r = 0; r < scene.rootCount(); ++r)
        for (const plat::BoneFollower* f : scene.root(r).getComponentsInChildren<plat::BoneFollower>()) {
            if (f->boneName != c.bone) continue;
            ++followers;
            const plat::SkeletonAnimation* sk = f->skeletonAnimation.get();
            ASSERT_NE(sk, nullptr);
            ASSERT_TRUE(sk->valid());
            EXPECT_NE(sk->skeleton()->data().findBone(c.bone), nullptr) << sk->skeleton()->data().name();
        }
    EXPECT_GT(followers, 0);
}

constexpr BoneCase kBoneCases[] = {
    {"IceBoxPiece", "elem_passive_ice_box.json", "control_pieces"},
    {"CurtainCount", "elem_curtain_colours.json", "control_bomb_center"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, FollowedBoneTest, testing::ValuesIn(kBoneCases),
                         [](const testing::TestParamInfo<BoneCase>& info) { return info.param.name; });

}  // namespace element_art_state_test
}  // namespace m3::test
