/*
 * Pins the text formats and list rules that the updater depends on: reading and writing bundle
 * lists and install records, merging a hot-fix list over the built-in one, choosing changed
 * bundles and forming hashed names. The parsing tests feed handwritten JSON from two small
 * builders, so one field at a time can be made wrong. A list with one bad entry must be refused as
 * a whole, not trimmed.
 */
#include "launcher/BundleList.h"

#include <gtest/gtest.h>

#include <string>

namespace m3::launcher {
namespace bundle_list_test {

const std::string kMd5A(32, 'a');
const std::string kMd5B(32, 'b');

// The name, MD5 and size go into the JSON as they are, without escaping. Size is text so that a
// case can pass -1 or a quoted number.
std::string entry(const std::string& name, const std::string& md5 = std::string(32, 'a'),
                  const char* size = "1") {
    return R"({"bundleName":")" + name + R"(","md5":")" + md5 + R"(","size":)" + size + "}";
}

std::string listOf(const std::string& entries, const char* version = "3") {
    return std::string(R"({"ResVersion":)") + version + R"(,"BundleInfoList":[)" + entries + "]}";
}

TEST(BundleListTest, WritesCompactWithTheVersionFirstAndReadsItBack) {
    ABConfig list;
    list.ResVersion = 12;
    list.BundleInfoList = {{"startscene.ab", kMd5A, 10}, {"GameCode.dll.bytes", kMd5B, 20}};
    const std::string text = list.ToJson();
    // The exact text is compared, so key order and the absence of spaces are part of the format.
    EXPECT_EQ(text, R"({"ResVersion":12,"BundleInfoList":[{"bundleName":"startscene.ab","md5":")" + kMd5A +
                        R"(","size":10},{"bundleName":"GameCode.dll.bytes","md5":")" + kMd5B +
                        R"(","size":20}]})");
    const auto back = ABConfig::Parse(text);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value().ResVersion, 12);
    ASSERT_EQ(back.value().BundleInfoList.size(), 2u);
    EXPECT_EQ(back.value().BundleInfoList[1].size, 20u);
    // The version as text, as older lists wrote it.
    EXPECT_EQ(ABConfig::Parse(listOf(entry("a.ab"), "\"7\"")).value().ResVersion, 7);
    // The least app version code travels last, and only when there is one.
    list.MinVersionCode = 100002;
    // A value of 0 means no least version: the key is then left out, and a list without it reads
    // back as 0.
    const std::string withLeast = list.ToJson();
    EXPECT_TRUE(withLeast.ends_with(R"(}],"MinVersionCode":100002})")) << withLeast;
    EXPECT_EQ(ABConfig::Parse(withLeast).value().MinVersionCode, 100002);
    EXPECT_EQ(ABConfig::Parse(text).value().MinVersionCode, 0);
}

TEST(BundleListTest, RefusesWholeListsThatNameAnythingButPlainNames) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"garbled", "{\"ResVersion\":1,"},
        {"not an object", "[1,2]"},
        {"parent", listOf(entry("a.ab") + "," + entry("../x"))},
        {"inner parent", listOf(entry("a/../../x"))},
        {"absolute", listOf(entry("/etc/passwd"))},
        {"folder part", listOf(entry("sub/a.ab"))},
        {"dot", listOf(entry("."))},
        {"dot dot", listOf(entry(".."))},
        {"backslash", listOf(entry("a\\\\b"))},
        {"empty name", listOf(entry(""))},
        {"upper-case md5", listOf(entry("a.ab", std::string(32, 'A')))},
        {"short md5", listOf(entry("a.ab", "abc"))},
        {"negative size", listOf(entry("a.ab", kMd5A, "-1"))},
        {"text size", listOf(entry("a.ab", kMd5A, "\"1\""))},
        {"version beyond 32 bits", listOf(entry("a.ab"), "2147483648")},
        {"version text not a number", listOf(entry("a.ab"), "\"1.0.0\"")},
        {"entries not an array", R"({"ResVersion":1,"BundleInfoList":{}})"},
        {"least version code as text", R"({"ResVersion":1,"MinVersionCode":"100001"})"},
        {"negative least version code", R"({"ResVersion":1,"MinVersionCode":-1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ABConfig::Parse(c.text).ok());
    }
}

TEST(BundleListTest, RefusesListsOverTheEntryAndByteLimits) {
    std::string entries;
    // Running up to and including the limit makes one entry too many: 10,001 for a limit of
    // 10,000. At under 100 bytes an entry the text stays far below 4 MiB, so the count is what
    // refuses it.
    for (std::size_t i = 0; i <= ABConfig::kMaxEntries; ++i)
        entries += (i ? "," : "") + entry("b" + std::to_string(i));
    EXPECT_FALSE(ABConfig::Parse(listOf(entries)).ok());
    std::string huge = listOf(entry("a.ab"));
    // Spaces after the opening brace keep the JSON valid and the entry count at one, leaving the
    // length as the reason. The error text is checked to confirm that.
    huge.insert(1, ABConfig::kMaxListBytes, ' ');
    const auto refused = ABConfig::Parse(huge);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("bytes"), std::string::npos);
}

// A missing NeedForceUpdate reads as false, but one of the wrong type spoils the record.
// VersionCode must be quoted digits in range: a bare number, a dotted version and 99999999999 all
// give no record.
TEST(BundleListTest, InstallRecordsThatAreEmptyOrDoNotReadCountAsMissing) {
    const struct {
        const char* text;
        bool reads;
        bool force;
    } cases[] = {
        {R"({"VersionCode":"100000","NeedForceUpdate":false})", true, false},
        {R"({"VersionCode":"100000","NeedForceUpdate":true})", true, true},
        {R"({"VersionCode":"100000"})", true, false},
        {"", false, false},
        {"{", false, false},
        {R"({"VersionCode":100000})", false, false},
        {R"({"VersionCode":"1.0"})", false, false},
        {R"({"VersionCode":"99999999999"})", false, false},
        {R"({"VersionCode":"1","NeedForceUpdate":"yes"})", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto record = HotfixInfoFile::Parse(c.text);
        ASSERT_EQ(record.has_value(), c.reads);
        if (record) {
            EXPECT_EQ(record->NeedForceUpdate, c.force);
        }
    }
    EXPECT_EQ((HotfixInfoFile{"100001", true}.ToJson()),
              R"({"VersionCode":"100001","NeedForceUpdate":true})");
}

TEST(BundleListTest, MergeKeepsBuiltinOrderAndAppendsNewNames) {
    ABConfig builtin;
    builtin.ResVersion = 1;
    builtin.BundleInfoList = {{"a.ab", kMd5A, 1}, {"b.ab", kMd5A, 2}, {"c.ab", kMd5A, 3}};
    ABConfig hotfix;
    hotfix.ResVersion = 5;
    // Here b.ab replaces the built-in entry at its old position with size 9, while d.ab goes to
    // the end although the hot-fix list names it first.
    hotfix.BundleInfoList = {{"d.ab", kMd5B, 4}, {"b.ab", kMd5B, 9}};
    const ABConfig merged = MergeLists(builtin, hotfix);
    EXPECT_EQ(merged.ResVersion, 5);
    ASSERT_EQ(merged.BundleInfoList.size(), 4u);
    const char* order[] = {"a.ab", "b.ab", "c.ab", "d.ab"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(merged.BundleInfoList[i].bundleName, order[i]);
    EXPECT_EQ(merged.BundleInfoList[1].md5, kMd5B);
    EXPECT_EQ(merged.BundleInfoList[1].size, 9u);
}

TEST(BundleListTest, ChangedBundlesSkipContentPacksAndCompareNameAndMd5Only) {
    const std::vector<SingleBundleInfo> local = {{"a.ab", kMd5A, 1}, {"b.ab", kMd5A, 2}};
    // a.ab differs in size alone, 99 against 1, and so counts as unchanged. b.ab has another MD5
    // and c.ab is new locally. dlc_new.ab is new too, but its prefix leaves it out.
    const std::vector<SingleBundleInfo> server = {
        {"dlc_new.ab", kMd5A, 1}, {"a.ab", kMd5A, 99}, {"b.ab", kMd5B, 2}, {"c.ab", kMd5A, 3}};
    const auto changed = GetChangedBundleInfo(server, local);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].bundleName, "b.ab");
    EXPECT_EQ(changed[1].bundleName, "c.ab");
}

TEST(BundleListTest, HashedNamesPutTheDigestBeforeTheExtension) {
    // The split is at the last dot, so GameCode.dll.bytes keeps .dll in front of the digest; a
    // name without a dot gets the digest at its end.
    const struct {
        const char* name;
        const char* hashed;
    } cases[] = {{"startscene.ab", "startscene_MD5.ab"},
                 {"GameCode.dll.bytes", "GameCode.dll_MD5.bytes"},
                 {"noext", "noext_MD5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetABNameWithHash({c.name, "MD5", 0}), c.hashed);
    }
}

}  // namespace bundle_list_test
}  // namespace m3::launcher
