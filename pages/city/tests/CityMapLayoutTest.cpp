#include "pages/city/CityMapLayout.h"

#include "core/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace m3 {
namespace city_map_layout_test {

// Slots that climb a picture: k-th at x = 100 k - 500, y = 96 k - 900.
std::vector<plat::Vec2> climbingSlots(int n) {
    std::vector<plat::Vec2> slots;
    for (int k = 0; k < n; ++k)
        slots.push_back({100.0f * static_cast<float>(k % 10) - 500.0f, 96.0f * k - 900.0f});
    return slots;
}

CityMapLayout::Chapter chapter(std::int32_t id, std::int32_t start, std::int32_t end, int n,
                               bool last = false) {
    CityMapLayout::Chapter c;
    c.Id = id;
    c.StartLevel = start;
    c.EndLevel = end;
    c.IsLast = last;
    c.LevelsPerPicture = n;
    c.GatewayLevelsBack = n;
    c.Slots = climbingSlots(n);
    return c;
}

TEST(CityMapLayoutTest, ButtonsStandAtTheirSlotOfTheirPictureAboveTheBottomArea) {
    struct Case {
        const char* what;
        CityMapLayout::Chapter c;
        std::int32_t level;
        int slot;
        float pictureLift;  // pictures above the first level-carrying one
        float bottom;
    };
    const Case cases[] = {
        {"chapter 1, level 25 of 20 a picture", chapter(1, 1, 40, 20), 25, 4, 1.0f, 435.0f},
        {"chapter 1, its first level", chapter(1, 1, 40, 20), 1, 0, 0.0f, 435.0f},
        {"a later chapter's bottom area is 580", chapter(2, 21, 40, 10), 30, 9, 0.0f, 580.0f},
        {"past the chapter's end", chapter(2, 21, 40, 10), 43, 2, 2.0f, 580.0f},
        // Below the start: floor division, the slot of the picture beneath.
        {"below the chapter's start", chapter(2, 21, 40, 10), 15, 4, -1.0f, 580.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CityMapLayout layout(c.c);
        const plat::Vec2 slot = c.c.Slots[static_cast<std::size_t>(c.slot)];
        const plat::Vec2 pos = layout.ButtonPos(c.level);
        EXPECT_FLOAT_EQ(pos.x, slot.x);
        EXPECT_FLOAT_EQ(pos.y, 960.0f + slot.y + 1920.0f * c.pictureLift + c.bottom);
        // The button sits on its picture's centre plus its slot.
        EXPECT_FLOAT_EQ(pos.y, layout.PictureCentreY(layout.PictureOf(c.level)) + slot.y);
    }
}

TEST(CityMapLayoutTest, PicturesCoverTheChapterUpToItsTopMarginAndCarryTheirLevelRanges) {
    const CityMapLayout layout(chapter(2, 21, 45, 10));
    // P = level 46: slot 5 of the fourth picture; anchor P.y, margin 600.
    const float p = 960.0f + (96.0f * 5 - 900.0f) + 1920.0f * 2 + 580.0f;
    EXPECT_FLOAT_EQ(layout.AnchorHeight(), p);
    EXPECT_EQ(layout.PictureCount(), static_cast<int>(std::trunc((p + 600.0f) / 1920.0f)) + 2);
    EXPECT_EQ(layout.PictureLevels(0), (std::pair{-1, -1}));
    EXPECT_EQ(layout.PictureLevels(1), (std::pair{21, 30}));
    EXPECT_EQ(layout.PictureLevels(3), (std::pair{41, 45}));
    EXPECT_EQ(layout.PictureLevels(4), (std::pair{-1, -1}));
}

TEST(CityMapLayoutTest, TheLastChapterAnchorsAtTheFirstSlotClearOfItsLastButton) {
    CityMapLayout::Chapter c = chapter(3, 41, 50, 10, true);
    // Level 50 sits at slot 9; the next picture's slots 0 and 1 crowd it, slot 2 is clear.
    c.Slots = climbingSlots(10);
    c.Slots[0] = {-400.0f, -960.0f - 30.0f};  // 1920 up: 930 -> close in x (100), y below it
    c.Slots[1] = {-300.0f, -960.0f + 200.0f};
    c.Slots[2] = {200.0f, -960.0f + 300.0f};  // 700 away in x
    c.Slots[9] = {-350.0f, 900.0f};
    const CityMapLayout layout(c);
    EXPECT_EQ(layout.FreeSlotOffset(), 3);
    EXPECT_FLOAT_EQ(layout.AnchorHeight(), layout.ButtonPos(53).y);
    EXPECT_FLOAT_EQ(layout.TopOffset(), 650.0f);
    // Not the last chapter: the next slot, however close.
    c.IsLast = false;
    EXPECT_EQ(CityMapLayout(c).FreeSlotOffset(), 1);
    EXPECT_FLOAT_EQ(CityMapLayout(c).TopOffset(), 600.0f);
}

TEST(CityMapLayoutTest, TheMapHeightTakesTheEndlessAreaAndTheCollectionBar) {
    const CityMapLayout layout(chapter(3, 41, 60, 10, true));
    const float next = layout.ButtonPos(61).y;
    EXPECT_FLOAT_EQ(layout.ContentHeight(false, false, 1920.0f), next + 650.0f);
    EXPECT_FLOAT_EQ(layout.ContentHeight(false, true, 1920.0f), next + 650.0f + 200.0f);
    EXPECT_FLOAT_EQ(layout.ContentHeight(true, false, 2400.0f), next + 2435.0f + 1200.0f);
    EXPECT_FLOAT_EQ(layout.ContentHeight(true, true, 2400.0f), next + 2435.0f + 1200.0f + 200.0f);
    EXPECT_FLOAT_EQ(layout.EndlessPanelPos().x, 0.0f);
    EXPECT_FLOAT_EQ(layout.EndlessPanelPos().y, layout.ButtonPos(60).y + 2435.0f);
}

TEST(CityMapLayoutTest, GatewaysStandAtTheNextAndPreviousSlotsPlusTheirOffsets) {
    const CityMapLayout layout(chapter(2, 21, 40, 10));
    const plat::Vec2 up = layout.UpGatewayPos({5.0f, 120.0f});
    // One picture back from 40, the slot after it: (40 + 1 - 10) minus (40 - 10), i.e. slot 0 minus slot 9
    // of the next picture: the step from the last button to where level 41 would stand.
    const plat::Vec2 step = layout.ButtonPos(31) - layout.ButtonPos(30);
    EXPECT_FLOAT_EQ(up.x, layout.ButtonPos(40).x + step.x + 5.0f);
    EXPECT_FLOAT_EQ(up.y, layout.ButtonPos(40).y + step.y + 120.0f);
    const plat::Vec2 down = layout.DownGatewayPos({0.0f, -120.0f});
    const plat::Vec2 back = layout.ButtonPos(30) - layout.ButtonPos(31);
    EXPECT_FLOAT_EQ(down.x, layout.ButtonPos(21).x + back.x);
    EXPECT_FLOAT_EQ(down.y, layout.ButtonPos(21).y + back.y - 120.0f);
}

TEST(CityMapLayoutTest, AChapterShorterThanAPictureStillPlacesItsGatewayFromComputedSlots) {
    // Three levels of ten a picture: one picture back lies below the chapter's start.
    const CityMapLayout layout(chapter(2, 21, 23, 10));
    const plat::Vec2 up = layout.UpGatewayPos({0.0f, 0.0f});
    const plat::Vec2 slots3 = chapter(2, 21, 23, 10).Slots[3];
    EXPECT_FLOAT_EQ(up.x, slots3.x);
    EXPECT_FLOAT_EQ(up.y, layout.ButtonPos(24).y);
}

TEST(CityMapLayoutTest, BadChapterDataGivesAUsableMapAndALogLine) {
    struct Case {
        const char* what;
        int n;
        std::size_t slots;
    };
    const Case cases[] = {{"no levels per picture", 0, 0},
                          {"negative levels per picture", -3, 4},
                          {"no slots", 10, 0},
                          {"too few slots", 10, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        CityMapLayout::Chapter ch = chapter(2, 21, 40, 10);
        ch.LevelsPerPicture = c.n;
        ch.GatewayLevelsBack = c.n;
        ch.Slots.resize(c.slots);
        const CityMapLayout layout(ch);
        EXPECT_FALSE(log.texts(LogSeverity::Error).empty());
        const int n = std::max(1, c.n);
        EXPECT_EQ(layout.chapter().Slots.size(),
                  static_cast<std::size_t>(n) > c.slots ? static_cast<std::size_t>(n) : c.slots);
        // Every level has a place on a picture, and no two stand on one spot within a picture.
        for (std::int32_t level = 21; level <= 40; ++level) {
            const plat::Vec2 pos = layout.ButtonPos(level);
            EXPECT_TRUE(std::isfinite(pos.x) && std::isfinite(pos.y));
            const float inPicture = pos.y - layout.PictureCentreY(layout.PictureOf(level));
            EXPECT_LE(std::abs(inPicture), 960.0f);
        }
        for (std::int32_t level = 21; level + 1 <= 40; ++level) {
            if (layout.PictureOf(level) == layout.PictureOf(level + 1) && c.slots == 0) {
                EXPECT_NE(layout.ButtonPos(level).y, layout.ButtonPos(level + 1).y);
            }
        }
        EXPECT_GE(layout.PictureCount(), 2);
    }
}

TEST(CityMapLayoutTest, AHugeChapterIsCutToTheMostPicturesAMapTakes) {
    test::LogCapture log;
    const CityMapLayout layout(chapter(2, 1, 2000000, 1));
    EXPECT_EQ(layout.PictureCount(), CityMapLayout::kMaxPictures);
    EXPECT_TRUE(log.contains("pictures"));
}

TEST(CityMapLayoutTest, TheScrollTargetCentresTheButtonAndStopsAtBothEnds) {
    // Content 10000 tall at scale 0.75 (7500 in the parent), a viewport of 1920 (half 960).
    struct Case {
        const char* what;
        float buttonY;
        float expected;
    };
    const Case cases[] = {
        {"near the bottom: the bottom edge stays down", 400.0f, -960.0f},
        {"just at half a screen: no jump", 1280.0f, -960.0f},
        {"just past it: one unit on", 1281.0f, -960.75f},
        {"in the middle: centred", 4000.0f, -3000.0f},
        {"near the top: the top edge stays up", 9900.0f, 960.0f - 7500.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(CityMapLayout::ScrollTarget(c.buttonY, 10000.0f, 0.75f, 960.0f), c.expected);
    }
    // Continuous: small steps of the button move the content by small steps.
    float last = CityMapLayout::ScrollTarget(0.0f, 10000.0f, 0.75f, 960.0f);
    for (float y = 1.0f; y <= 10000.0f; y += 1.0f) {
        const float now = CityMapLayout::ScrollTarget(y, 10000.0f, 0.75f, 960.0f);
        ASSERT_LE(std::abs(now - last), 0.76f) << y;
        last = now;
    }
    // Content shorter than the viewport shows from its bottom.
    EXPECT_FLOAT_EQ(CityMapLayout::ScrollTarget(500.0f, 1000.0f, 1.0f, 960.0f), -960.0f);
}

}  // namespace city_map_layout_test
}  // namespace m3
