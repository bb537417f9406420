/*
 * Checks the shipped assets themselves rather than code: level positions, chapter tables, language
 * rows and sprite files must agree with each other. The helpers read from the source tree on each
 * call, and the tests follow the references from one table to the next, so a broken link fails
 * under the id or name given by SCOPED_TRACE.
 */
#include "pages/city/CityLevelLooks.h"
#include "pages/city/CityMapLayout.h"
#include "shell/SceneLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace m3 {
namespace shipped_city_data_test {

// A file that can't be opened gives an empty string, not an error here; parsing that as JSON in
// rows then throws and fails the test.
std::string readShipped(const std::string& rel) {
    std::ifstream in(std::filesystem::path(M3_SOURCE_DIR) / "assets" / rel, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json rows(const std::string& table) {
    return nlohmann::json::parse(readShipped("tables/" + table + "_TableData.json"))["Datas"];
}

bool spriteShips(const std::string& name) {
    return std::filesystem::is_regular_file(std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/sprites" /
                                            (name + ".png"));
}

TEST(ShippedCityDataTest, EveryChapterHasLevelSlotsInsideItsPictureAndApart) {
    std::string error;
    const auto infos = SceneLoader::DecodeMapLevelPos(readShipped("shell/MapLevelPos.json"), error);
    ASSERT_TRUE(infos.has_value()) << error;
    std::set<std::string> details;
    for (const auto& detail : rows("ConfigChapterDetail")) {
        const std::string id = detail["Id"];
        SCOPED_TRACE(id);
        details.insert(id);
        const auto found = infos->find(id);
        ASSERT_NE(found, infos->end());
        const int n = detail["MaxLevelPerPic"];
        ASSERT_GE(n, 1);
        // More slots than MaxLevelPerPic are allowed, but just the first n are checked below.
        ASSERT_GE(found->second.size(), static_cast<std::size_t>(n));
        for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
            const plat::Vec2 a = found->second[k];
            EXPECT_LE(std::abs(a.x), CityMapLayout::kPictureWidth * 0.5f - 60.0f) << k;
            EXPECT_LE(std::abs(a.y), CityMapLayout::kPictureHeight * 0.5f) << k;
            // Starting at k + 1 visits each pair once. Offsets of 100 and 80 are about 128 apart
            // and pass; 100 and 60 are about 117 and fail.
            for (std::size_t j = k + 1; j < static_cast<std::size_t>(n); ++j) {
                const plat::Vec2 b = found->second[j];
                EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 120.0f) << k << " and " << j;
            }
        }
    }
    for (const auto& chapter : rows("ConfigChapter")) {
        SCOPED_TRACE(chapter["Id"].dump());
        // Relies on the loop above having gathered every detail id first.
        EXPECT_TRUE(details.contains(chapter["ChapterDetailId"].get<std::string>()));
        EXPECT_GE(chapter["MaxLevelPerPic"].get<int>(), 1);
        // Equal bounds are fine: that is a chapter of one level.
        EXPECT_LE(chapter["StartLevel"].get<int>(), chapter["EndLevel"].get<int>());
    }
}

TEST(ShippedCityDataTest, ChapterNamesAndTheMapsSpritesShip) {
    std::map<std::string, nlohmann::json> language;
    for (const auto& row : rows("ConfigLanguage")) language[row["StringID"]] = row;
    for (const auto& detail : rows("ConfigChapterDetail")) {
        const std::string key = detail["ChapterName"];
        SCOPED_TRACE(key);
        // Must stop the test here, since operator[] below would insert an empty entry for a
        // missing key and reading a string from it would throw.
        ASSERT_TRUE(language.contains(key));
        EXPECT_FALSE(language[key]["zhcn"].get<std::string>().empty());
        EXPECT_FALSE(language[key]["en"].get<std::string>().empty());
        EXPECT_TRUE(spriteShips(detail["Icon"]));
    }
    // Three hard levels with three looks each: nine sprite names, taken from the same function the
    // code under test offers.
    for (int hard = 0; hard <= 2; ++hard) {
        const CityLevelLooks looks = CityLevelLooks::ForHardLevel(hard);
        for (const LevelUiInfo* look : {&looks.Lock, &looks.Unlock, &looks.Gold}) {
            SCOPED_TRACE(look->SpriteName);
            EXPECT_TRUE(spriteShips(look->SpriteName));
        }
    }
    EXPECT_TRUE(spriteShips("set_face_k_2"));
    EXPECT_TRUE(spriteShips("set_face_k_3"));
}

}  // namespace shipped_city_data_test
}  // namespace m3
