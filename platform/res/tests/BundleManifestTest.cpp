/*
 * Tests the manifest that lists bundles and their dependencies: reading it from JSON, working out
 * indirect dependencies, writing it back, and refusing damaged or overly dense input. Most tests
 * go through parse(); the last one fills a manifest with add() and then calls finish(), where the
 * error for too many dependencies comes out.
 */
#include "platform/res/BundleManifest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace m3::plat {
namespace bundle_manifest_test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(BundleManifestTest, WorksOutEveryDependencyOnceThroughCycles) {
    // a needs b and c, both need d, and d needs a again, so the walk meets d twice and runs in a
    // circle. e stands alone.
    const std::string text = R"({"format": 1, "bundles": [
        {"name": "a.ab", "deps": ["b.ab", "c.ab"]}, {"name": "b.ab", "deps": ["d.ab"]},
        {"name": "c.ab", "deps": ["d.ab"]}, {"name": "d.ab", "deps": ["a.ab"]}, {"name": "e.ab"}]})";
    Result<BundleManifest> m = BundleManifest::parse(text, "m");
    ASSERT_TRUE(m.ok()) << m.error();
    EXPECT_THAT(m.value().allBundles(), ElementsAre("a.ab", "b.ab", "c.ab", "d.ab", "e.ab"));
    EXPECT_THAT(m.value().directDependencies("a.ab"), ElementsAre("b.ab", "c.ab"));
    // Nearest first: a's own list b, c and then d, which b brings in. d appears once and a itself
    // is left out, although d leads back to it.
    EXPECT_THAT(m.value().allDependencies("a.ab"), ElementsAre("b.ab", "c.ab", "d.ab"));
    EXPECT_THAT(m.value().allDependencies("b.ab"), ElementsAre("d.ab", "a.ab", "c.ab"));
    EXPECT_THAT(m.value().allDependencies("e.ab"), IsEmpty());
    // An unknown name gives an empty list, not an error.
    EXPECT_THAT(m.value().allDependencies("unknown.ab"), IsEmpty());
    // The JSON written out must read back to the same dependencies in the same order.
    Result<BundleManifest> again = BundleManifest::parse(m.value().toJson(), "again");
    ASSERT_TRUE(again.ok());
    EXPECT_THAT(again.value().allDependencies("b.ab"), ElementsAre("d.ab", "a.ab", "c.ab"));
}

TEST(BundleManifestTest, RefusesDamagedManifests) {
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    // The error is a fragment of the expected message. A dependency must itself be listed as a
    // bundle, which is why "z.ab" is refused.
    const Case cases[] = {
        {"not JSON", "{", "not a JSON object"},
        {"wrong format", R"({"format": 2, "bundles": []})", "format"},
        {"no list", R"({"format": 1})", "\"bundles\""},
        {"unknown dependency", R"({"format": 1, "bundles": [{"name": "a.ab", "deps": ["z.ab"]}]})",
         "does not list"},
        {"bundle twice", R"({"format": 1, "bundles": [{"name": "a.ab"}, {"name": "a.ab"}]})", "twice"},
        {"path as name", R"({"format": 1, "bundles": [{"name": "../a.ab"}]})", "plain file name"},
        {"dependency not text", R"({"format": 1, "bundles": [{"name": "a.ab", "deps": [1]}]})",
         "must be text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result<BundleManifest> m = BundleManifest::parse(c.text, "manifest.json");
        ASSERT_FALSE(m.ok());
        EXPECT_NE(m.error().find(c.error), std::string::npos) << m.error();
    }
}

// Every bundle depending on every other would take minutes to close over; it stops with an error.
TEST(BundleManifestTest, DenseHostileManifestEndsWithAnError) {
    BundleManifest m;
    constexpr int kCount = 700;
    std::vector<std::string> all;
    for (int i = 0; i < kCount; ++i) all.push_back("b" + std::to_string(i) + ".ab");
    // Each of the 700 bundles lists all 700 names, itself included. Following every list from
    // every bundle would take 700 x 700 x 700, or 343 million, steps.
    for (int i = 0; i < kCount; ++i) m.add("b" + std::to_string(i) + ".ab", all);
    Result<> done = m.finish();
    ASSERT_FALSE(done.ok());
    EXPECT_NE(done.error().find("too many"), std::string::npos);
}

}  // namespace bundle_manifest_test
}  // namespace m3::plat
