#include "pages/rewards/PropObj.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace m3 {
namespace prop_obj_test {

// The unlimited timer's three formats switch strictly above a day and above an hour.
TEST(PropObjTimeTest, FormatsBySize) {
    struct Case {
        std::int64_t seconds;
        const char* shown;
    };
    const Case cases[] = {
        {0, "00m:00s"},    {-5, "00m:00s"},    {59, "00m:59s"},    {3600, "60m:00s"},
        {3601, "01h:00m"}, {86400, "24h:00m"}, {86401, "01d:00h"}, {2 * 86400 + 7200, "02d:02h"},
    };
    for (const Case& c : cases) EXPECT_EQ(PropObj::InfiniteTimeText(c.seconds), c.shown) << c.seconds;
}

const std::filesystem::path kAssets = std::filesystem::path(M3_SOURCE_DIR) / "assets";

// The button's own icon choice, reached as a widget does.
struct IconProbe : PropObj {
    using PropObj::LockAwareIconName;
};

bool shipsSprite(const std::string& name) {
    return !name.empty() && std::filesystem::is_regular_file(kAssets / "ui/sprites" / (name + ".png"));
}

// Every booster of the item table shows by its icon (bars, gift box, rewards), and one that unlocks
// at a level also by the icon a locked button shows: each is a sprite the game ships.
TEST(PropObjIconTest, EveryBoosterOfTheItemTableHasItsIcons) {
    std::ifstream in(kAssets / "tables/ConfigItem_TableData.json");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json table = nlohmann::json::parse(text.str(), nullptr, false);
    ASSERT_TRUE(table.contains("Datas") && table["Datas"].is_array());
    int boosters = 0;
    int lockable = 0;
    for (const nlohmann::json& row : table["Datas"]) {
        if (row.value("Type", 0) != 1) continue;  // boosters only
        ++boosters;
        IconProbe prop;
        prop.Config.Icon = row.value("Icon", std::string());
        prop.HasConfig = true;
        prop.IsPropUnlock = true;
        EXPECT_TRUE(shipsSprite(prop.LockAwareIconName())) << row.value("Id", "") << " " << prop.Config.Icon;
        if (row.value("IsInfiniteProp", 0) != 0 || row.value("LevelLimit", 0) <= 0) continue;
        ++lockable;
        prop.IsPropUnlock = false;
        EXPECT_TRUE(shipsSprite(prop.LockAwareIconName())) << row.value("Id", "") << " locked";
    }
    EXPECT_GT(boosters, 0);
    EXPECT_GT(lockable, 0);
}

}  // namespace prop_obj_test
}  // namespace m3
