#include "tools/m3battle/BattleRunner.h"

#include "core/tests/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace m3battle {
namespace battle_runner_shot_test {

struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
};

// A PNG read back as RGBA.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            surface_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
            SDL_FreeSurface(loaded);
        }
    }
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgba at(int x, int y) const {
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        const std::uint8_t* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    Rgba centre() const { return at(width() / 2, height() / 2); }
    // The pixels within tolerance of a colour.
    int count(Rgba colour, int tolerance) const {
        int n = 0;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) {
                const Rgba p = at(x, y);
                if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                    std::abs(p.b - colour.b) <= tolerance)
                    ++n;
            }
        return n;
    }

private:
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, Free> surface_;
};

std::filesystem::path sprite(const std::string& name) {
    return std::filesystem::path(M3_SOURCE_DIR) / "assets/battle/sprites" / (name + ".png");
}

// Draws the level's frame F at 540 x 960 and reads the picture back.
Picture shoot(const m3::test::TempFolder& folder, const std::string& level, int frame) {
    const std::string file = (folder.path() / (level + ".png")).string();
    m3::Result<BattleOptions> options = BattleRunner::parseArguments(
        {(std::filesystem::path(M3_SOURCE_DIR) / "assets/levels" / (level + ".json")).string(), "--player",
         "first", "--seed", "1", "--max-frames", std::to_string(frame + 5), "--shot",
         std::to_string(frame) + ":" + file, "--size", "540x960"});
    EXPECT_TRUE(options.ok()) << (options.ok() ? std::string() : options.error());
    if (options.ok()) (void)BattleRunner::play(options.value(), nullptr, nullptr);
    return Picture(file);
}

constexpr int kTolerance = 25;

// The board's tile fill: the tile art is a translucent purple (blue over red over green), drawn
// over the board's ground.
int tileFill(const Picture& shot) {
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const Rgba p = shot.at(x, y);
            if (p.b > p.r && p.r > p.g && p.r >= 80 && p.r <= 140 && p.b - p.g >= 15) ++n;
        }
    return n;
}

// The side of a cell in pixels: the tile fill spans the nine columns of the board.
double cellSide(const Picture& shot) {
    int low = shot.width();
    int high = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const Rgba p = shot.at(x, y);
            if (p.b > p.r && p.r > p.g && p.r >= 80 && p.r <= 140 && p.b - p.g >= 15) {
                low = std::min(low, x);
                high = std::max(high, x);
            }
        }
    return high >= low ? (high - low + 1) / 9.0 : 0.0;
}

// The shot is the game's picture: the battle's background behind the board, the board's tiles in
// their art (they were white quads, the background black), and butter drawn in its own cells at
// their size (it was a white slab over its neighbours).
TEST(BattleShotTest, TheBoardIsDrawnInItsArtOverTheBackground) {
    m3::test::TempFolder folder;
    const Picture shot = shoot(folder, "mission_bowling_butter", 30);
    ASSERT_TRUE(shot.ok());
    const double all = static_cast<double>(shot.width()) * shot.height();

    const Picture background(sprite("battle_bg_1"));
    ASSERT_TRUE(background.ok());
    const Rgba top = background.at(0, 0);
    const Rgba corner = shot.at(4, 4);
    EXPECT_NEAR(corner.r, top.r, 12) << "the background picture stands behind the board";
    EXPECT_NEAR(corner.g, top.g, 12);
    EXPECT_NEAR(corner.b, top.b, 12);
    EXPECT_LT(shot.count({255, 255, 255, 255}, 4) / all, 0.005) << "no white quads stand for art";

    const int tiles = tileFill(shot);
    EXPECT_GT(tiles / all, 0.05) << "the tiles show their fill";

    // Four butter cells of 81, each shown whole (no piece stands on butter), while pieces cover
    // much of every other cell's fill: between two and twelve cells' worth of fill, never a slab.
    const Picture butter(sprite("Item_Butter_15"));
    ASSERT_TRUE(butter.ok());
    const int butterPixels = shot.count(butter.centre(), kTolerance);
    EXPECT_GT(butterPixels, tiles * 2 / 77) << "butter is drawn in its art";
    EXPECT_LT(butterPixels, tiles * 12 / 77) << "butter stays inside its cells";
}

// Linked black candies show the link between them, in its own art.
TEST(BattleShotTest, LinkedBlackCandiesShowTheirLink) {
    m3::test::TempFolder folder;
    const Picture shot = shoot(folder, "elem_black_candy", 30);
    ASSERT_TRUE(shot.ok());
    const Picture link(sprite("Item_BlackCandy_0"));
    ASSERT_TRUE(link.ok());
    const int linkPixels = shot.count(link.centre(), 12);
    EXPECT_GT(linkPixels, 20) << "a link is drawn";
    EXPECT_LT(linkPixels, tileFill(shot) / 8) << "links are bars between cells, not slabs";
}

// A 2x2 element covers its four cells (it was drawn the size of one piece in their middle): the
// safe box, the potion rack's back and the bowling alley's door are each drawn over more than
// two and a half cells and at most four.
TEST(BattleShotTest, TwoByTwoElementsCoverTheirFourCells) {
    m3::test::TempFolder folder;
    struct Case {
        const char* level;
        const char* art;
        int x;  // where in the art its face colour is read, in quarters of its side
        int y;
    };
    for (const Case& c : {Case{"mission_safe_box_potion", "Item_SafeBox", 1, 1},
                          Case{"mission_safe_box_potion", "Item_Potion_Rack", 1, 1},
                          Case{"mission_bowling_butter", "Item_Bowling_Door", 1, 2}}) {
        SCOPED_TRACE(c.level);
        const Picture shot = shoot(folder, c.level, 30);
        ASSERT_TRUE(shot.ok());
        const Picture art(sprite(c.art));
        ASSERT_TRUE(art.ok());
        const double cell = cellSide(shot);
        ASSERT_GT(cell, 10.0);
        const Rgba colour = art.at(art.width() * c.x / 4, art.height() * c.y / 4);
        // The share of the art its face colour takes, then the cells' worth the face covers.
        const double share = static_cast<double>(art.count(colour, 12)) / (art.width() * art.height());
        const double cells = shot.count(colour, 12) / share / (cell * cell);
        EXPECT_GT(cells, 2.5);
        EXPECT_LT(cells, 4.0);
    }
}

}  // namespace battle_runner_shot_test
}  // namespace m3battle
