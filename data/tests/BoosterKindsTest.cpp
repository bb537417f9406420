// The booster rows joined to the shipped item table and language rows: every booster and its
// unlimited form has its item row, its name and text in Chinese and English, and a name that says
// what it does; the bars' slots hold one booster each.

#include "core/util/BoosterKinds.h"

#include "core/json/JsonMember.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace m3 {
namespace booster_kinds_test {

namespace fs = std::filesystem;

// A shipped table's rows by their key column.
std::map<std::string, Json> rowsOf(const std::string& table, const char* keyColumn) {
    const fs::path path = fs::path(M3_SOURCE_DIR) / "assets/tables" / (table + "_TableData.json");
    std::ifstream in(path, std::ios::binary);
    // With exceptions off, a missing or broken file gives a discarded value, which is not an
    // object, so the function returns an empty map and the tests' own checks report it.
    const Json root = Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
    std::map<std::string, Json> rows;
    if (!root.is_object() || !root.contains("Datas")) return rows;
    // Rows without a text key are passed over, and of two rows with the same key the later one
    // wins.
    for (const Json& row : root["Datas"])
        if (row.contains(keyColumn) && row[keyColumn].is_string())
            rows[row[keyColumn].get<std::string>()] = row;
    return rows;
}

std::string lower(std::string text) {
    // tolower needs a value in the unsigned char range; a plain char from a UTF-8 byte may be
    // negative.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A column that is missing or not text reads as empty, so it fails the comparisons below instead
// of throwing.
std::string text(const Json& row, const char* column) {
    return row.contains(column) && row[column].is_string() ? row[column].get<std::string>() : std::string();
}

// A word the English name of a booster holds for what it does.
std::string wordFor(const BoosterKind& kind) {
    // There is no default case, so a compiler can warn when an operation is added without a word
    // here.
    switch (kind.op) {
        case BoosterOp::ForceSwap: return "swap";
        case BoosterOp::Hammer: return "hammer";
        case BoosterOp::Cross: return "cross";
        case BoosterOp::Shuffle: return "shuffle";
        case BoosterOp::ColorBomb: return "colour bomb";
        case BoosterOp::BombAndLine: return "bomb and stripe";
        case BoosterOp::Bomb: return "bomb";
        case BoosterOp::Line: return "stripe";
        case BoosterOp::DoubleFish: return "fish";
        // With steps 5 this is "+5 move", which is found in a name such as "+5 Moves" once that is
        // lower-cased.
        case BoosterOp::Steps: return "+" + std::to_string(kind.steps) + " move";
    }
    return "?";
}

class BoosterKindsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so both tables are read afresh each time.
    std::map<std::string, Json> items = rowsOf("ConfigItem", "Id");
    std::map<std::string, Json> language = rowsOf("ConfigLanguage", "StringID");

    // The key's Chinese and English texts, or why there are none.
    std::string missingText(const std::string& key) {
        // An empty result means all is well; comparing it with "" makes a failure print the
        // reason.
        const auto row = language.find(key);
        if (row == language.end()) return key + " has no language row";
        if (text(row->second, "zhcn").empty()) return key + " has no Chinese text";
        if (text(row->second, "en").empty()) return key + " has no English text";
        return "";
    }
};

TEST_F(BoosterKindsTest, EveryBoosterAndItsUnlimitedFormHaveTheirItemRowAndTexts) {
    ASSERT_FALSE(items.empty());
    ASSERT_FALSE(language.empty());
    for (const BoosterKind& kind : kBoosterKinds) {
        SCOPED_TRACE(std::string(kind.id));
        const auto item = items.find(std::string(kind.id));
        // ASSERT ends the whole test here, since the lines below dereference item.
        ASSERT_NE(item, items.end()) << "no item row";
        EXPECT_EQ(text(item->second, "Name"), kind.nameKey);
        EXPECT_EQ(text(item->second, "Desc"), kind.descKey);
        EXPECT_EQ(text(item->second, "Icon"), kind.icon);
        EXPECT_EQ(item->second.value("IsInfiniteProp", -1), 0);
        EXPECT_EQ(missingText(std::string(kind.nameKey)), "");
        EXPECT_EQ(missingText(std::string(kind.descKey)), "");
        if (kind.twin.empty()) continue;
        const auto twin = items.find(std::string(kind.twin));
        ASSERT_NE(twin, items.end()) << "no item row for " << kind.twin;
        EXPECT_EQ(twin->second.value("IsInfiniteProp", -1), 1);
        // The defaults differ, so two rows that both lack LevelLimit compare -1 with -2 and fail
        // instead of matching.
        EXPECT_EQ(twin->second.value("LevelLimit", -1), item->second.value("LevelLimit", -2));
        EXPECT_EQ(missingText(text(twin->second, "Name")), "");
        EXPECT_EQ(missingText(text(twin->second, "Desc")), "");
    }
}

TEST_F(BoosterKindsTest, EveryBoosterIsNamedForWhatItDoesAndNoTwoShareAName) {
    std::set<std::string> names;
    for (const BoosterKind& kind : kBoosterKinds) {
        SCOPED_TRACE(std::string(kind.id));
        const auto row = language.find(std::string(kind.nameKey));
        if (row == language.end()) {
            ADD_FAILURE() << "no language row " << kind.nameKey;
            continue;
        }
        const std::string english = text(row->second, "en");
        EXPECT_NE(lower(english).find(wordFor(kind)), std::string::npos)
            << "\"" << english << "\" does not say \"" << wordFor(kind) << "\"";
        EXPECT_TRUE(names.insert(english).second) << "\"" << english << "\" names two boosters";
        if (kind.twin.empty()) continue;
        const auto twin = items.find(std::string(kind.twin));
        // Two steps: the twin's item row gives a text key, and that key gives the language row. A
        // miss at either step ends in the same failure.
        const auto twinRow = twin != items.end() ? language.find(text(twin->second, "Name")) : language.end();
        if (twinRow == language.end()) {
            ADD_FAILURE() << "no language row for " << kind.twin;
            continue;
        }
        const std::string twinEnglish = lower(text(twinRow->second, "en"));
        EXPECT_NE(twinEnglish.find("unlimited"), std::string::npos) << twinEnglish;
        // "Unlimited Hammer" passes for "Hammer": the full normal name must appear inside the
        // twin's name, whatever the case.
        EXPECT_NE(twinEnglish.find(lower(english)), std::string::npos)
            << "\"" << twinEnglish << "\" is not the unlimited \"" << english << "\"";
    }
}

// The first test goes from the code's rows to the table; this one goes back, so a booster added
// only to the table is caught.
TEST_F(BoosterKindsTest, EveryBoosterOfTheItemTableHasARow) {
    for (const auto& [id, row] : items) {
        if (row.value("Type", 0) != 1) continue;  // boosters
        SCOPED_TRACE(id);
        const BoosterKind* kind = FindBoosterKind(id);
        ASSERT_NE(kind, nullptr) << "a booster of the item table without a row";
        // Holds both ways: an infinite row must be its kind's twin, and a normal row must not be.
        EXPECT_EQ(row.value("IsInfiniteProp", -1) == 1, kind->twin == id);
    }
}

TEST(BoosterKindsSlotsTest, EachSlotOfBothBarsHoldsOneBooster) {
    const struct {
        bool levelBar;
        std::int32_t slots;
    } bars[] = {{true, kLevelBarSlots}, {false, kStartScreenSlots}};
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.levelBar ? "the in-level bar" : "the start screen");
        std::int32_t held = 0;
        for (const BoosterKind& kind : kBoosterKinds)
            held += (bar.levelBar ? kind.onLevelBar() : kind.onStartScreen()) ? 1 : 0;
        // The count and the loop below work together: with 3 slots and 3 boosters, two on the same
        // slot would leave another slot empty.
        EXPECT_EQ(held, bar.slots);
        for (std::int32_t slot = 0; slot < bar.slots; ++slot)
            EXPECT_NE(BoosterOnSlot(bar.levelBar, slot), nullptr) << "slot " << slot << " is empty";
    }
    // Each form finds its row, and the twins pair both ways; the game reads the shipped rows.
    ASSERT_EQ(ActiveBoosterKinds().size(), std::size(kBoosterKinds));
    for (const BoosterKind& kind : ActiveBoosterKinds()) {
        // Addresses are compared, so the lookup must return the row of the active list itself, not
        // an equal copy.
        EXPECT_EQ(FindBoosterKind(kind.id), &kind);
        if (kind.twin.empty()) continue;
        EXPECT_EQ(FindBoosterKind(kind.twin), &kind);
        EXPECT_EQ(BoosterTwinOf(kind.id), kind.twin);
        EXPECT_EQ(BoosterTwinOf(kind.twin), kind.id);
        EXPECT_EQ(FindNormalBoosterKind(kind.twin), nullptr);
    }
    // A booster without an unlimited form has an empty twin, and an empty id must not match such a
    // row.
    EXPECT_EQ(FindBoosterKind(""), nullptr);
    EXPECT_EQ(FindBoosterKind("Prop_99"), nullptr);
}

}  // namespace booster_kinds_test
}  // namespace m3
