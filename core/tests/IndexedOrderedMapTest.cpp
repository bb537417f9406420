// The game's JSON objects: members in insertion order, found and added through the hash index at
// any size, and the index kept right through every change basic_json makes.

#include "core/json/IndexedOrderedMap.h"

#include "core/json/JsonHelper.h"
#include "core/json/JsonMember.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace m3 {
namespace indexed_ordered_map_test {

std::string objectText(int members, const std::string& prefix = "k") {
    std::string text = "{";
    for (int i = 0; i < members; ++i)
        text += (i ? ",\"" : "\"") + prefix + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
}

// Sizes on both sides of where the index starts, and a large one.
TEST(IndexedOrderedMapTest, ObjectsKeepOrderAndFindEveryMemberAtAnySize) {
    for (const int members : {0, 1, 15, 16, 17, 33, 1000, 200000}) {
        SCOPED_TRACE(members);
        const std::string text = objectText(members);
        const Json json = Json::parse(text);
        ASSERT_EQ(json.size(), static_cast<std::size_t>(members));
        EXPECT_EQ(json.dump(), text);  // the order of the text
        for (int i = 0; i < members; i += 1 + members / 50) {
            const std::string name = "k" + std::to_string(i);
            ASSERT_TRUE(json.contains(name)) << name;
            EXPECT_EQ(json.at(name), i);
            EXPECT_EQ(json.find(std::string_view(name))->get<int>(), i);
            EXPECT_EQ(json.count(name.c_str()), 1u);
        }
        EXPECT_FALSE(json.contains("k-1"));
        EXPECT_EQ(json.find("absent"), json.end());
    }
}

// As nlohmann's ordered map reads them: a name given twice keeps its first place and its last value.
TEST(IndexedOrderedMapTest, ARepeatedNameKeepsItsPlaceAndTakesTheLastValue) {
    for (const int members : {3, 40}) {
        SCOPED_TRACE(members);
        std::string text = objectText(members);
        text.back() = ',';
        text += "\"k1\":\"again\"}";
        const Json json = Json::parse(text);
        EXPECT_EQ(json.size(), static_cast<std::size_t>(members));
        EXPECT_EQ(json.at("k1"), "again");
        EXPECT_EQ(std::next(json.begin())->get<std::string>(), "again");
    }
}

TEST(IndexedOrderedMapTest, ErasingCopyingMovingAndMergingKeepLookupsRight) {
    for (const int members : {10, 100}) {
        SCOPED_TRACE(members);
        Json json = Json::parse(objectText(members));
        EXPECT_EQ(json.erase("k3"), 1u);
        EXPECT_EQ(json.erase("k3"), 0u);
        json.erase(json.begin());  // k0
        EXPECT_FALSE(json.contains("k0"));
        EXPECT_FALSE(json.contains("k3"));
        for (int i : {1, 2, 4, members - 1}) EXPECT_EQ(json.at("k" + std::to_string(i)), i) << i;
        EXPECT_EQ(json.begin().key(), "k1");

        Json copy = json;
        copy["k2"] = "changed";
        copy["new"] = true;
        EXPECT_EQ(json.at("k2"), 2);
        EXPECT_EQ(copy.at("k2"), "changed");
        EXPECT_EQ((--copy.end()).key(), "new");
        Json moved = std::move(copy);
        EXPECT_EQ(moved.at("new"), true);
        EXPECT_EQ(moved.at("k" + std::to_string(members - 1)), members - 1);

        Json merged = json;
        merged.update(Json{{"k1", "over"}, {"extra", 1}});
        EXPECT_EQ(merged.at("k1"), "over");
        EXPECT_EQ((--merged.end()).key(), "extra");
        merged.clear();
        EXPECT_TRUE(merged.empty());
        merged["a"] = 1;
        EXPECT_EQ(merged.dump(), R"({"a":1})");
        EXPECT_NE(json, moved);
        EXPECT_EQ(json, Json(json));
    }
}

// Work the game stops when it quits: the read gives up once asked, and reads whole otherwise.
TEST(IndexedOrderedMapTest, AStoppableParseGivesUpWhenAskedAndReadsWholeOtherwise) {
    const std::string text = objectText(50000);
    const plat::Result<Json> whole = JsonHelper::ParseUnlessStopped(text, [] { return false; });
    ASSERT_TRUE(whole.ok()) << whole.error();
    EXPECT_EQ(whole.value().dump(), text);
    int asked = 0;
    const plat::Result<Json> stopped =
        JsonHelper::ParseUnlessStopped(text, [&asked] { return ++asked >= 2; });
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error(), JsonHelper::kStoppedError);
    EXPECT_EQ(asked, 2);
    const plat::Result<Json> broken = JsonHelper::ParseUnlessStopped("{\"a\":", {});
    ASSERT_FALSE(broken.ok());
    EXPECT_NE(broken.error().find("not valid JSON"), std::string::npos);
}

}  // namespace indexed_ordered_map_test
}  // namespace m3
