/*
 * Exercises cache records in two ways: the diagnostic text they print, and the rule that decides
 * when a loaded record counts as unused. The records are filled by hand and no bundle is loaded
 * for them. The fixture supplies the scene, whose nodes act as reference holders, and the captured
 * log. Time is passed in as plain seconds, so idle periods need no waiting.
 */
#include "resources/CachedAssetInfo.h"

#include "resources/AssetBundleLoader.h"
#include "resources/tests/ResourceFixture.h"

#include "platform/scene/Node.h"

#include <gtest/gtest.h>

#include <string>

namespace m3 {
namespace cached_asset_info_test {

class CachedAssetInfoTest : public test::ResourceFixture {};

TEST_F(CachedAssetInfoTest, DiagnosticTextsListReferencesAndGroupsAndAreEmptyWhileLoggingIsOff) {
    CachedABInfo record;
    record.Name = "ui.ab";
    record.Size = 42;
    record.LoadInfo = LoadBundleInfo{"ui.ab", "/s/AssetBundles/ui.ab"};
    plat::Node& image = platform().scenes().activeScene().createRoot("Img_Icon");
    // One live node, one null, a repeated group name and an empty one go in. The expected text
    // shows one reference and one group, so nulls, repeats and empty names must leave no trace.
    record.AddReferenceObj(&image);
    record.AddReferenceObj(nullptr);
    record.AddGroupName("Page_A");
    record.AddGroupName("Page_A");
    record.AddGroupName("");
    AssetReqInfo request{true, "btn", {}, "Page_A", plat::Ref<plat::Object>(image)};
    const SingleBundleInfo entry{"ui.ab", "abc", 42};
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"bundle record", record.ToString(),
         "AssetName = ui.ab \nIsPermanent = False \nLoadState = None \nSize = 42 \nCostAssetLoadingCount = 1 "
         "\n"
         "引用明细: \n被 Img_Icon 引用 \nGroup明细: \nGroup : Page_A \nLoadInfo = ui.ab,LoadUrl = "
         "/s/AssetBundles/ui.ab \n"},
        {"request", request.ToString(),
         "AssetName = btn \nIsPermanent = True \nGroupName = Page_A \nReferenceObj = Img_Icon \n"},
        {"list entry", entry.ToString(), "bundleName = ui.ab,md5 = abc,size = 42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.text, c.expected);
    }
    // The texts in the table were built when the array was initialised, so switching logging off
    // here affects just the fresh calls below.
    LogUtil::SetLogLevelQuiet(E_LogLevel::None);
    EXPECT_EQ(record.ToString(), "");
    EXPECT_EQ(request.ToString(), "");
    EXPECT_EQ(entry.ToString(), "");
}

TEST_F(CachedAssetInfoTest, IsUnusedOnlyForLoadedRecordsIdleAtLeast121SecondsWithNoHolder) {
    struct Case {
        const char* what;
        bool permanent;
        ECachedAssetLoadState state;
        const char* group;
        int idle;
        bool expected;
    };
    // The first two rows pin the limit: with the access time at 100, a query at 221 finds the
    // record unused and one at 220 does not. The others idle for 500 s, so the permanent flag, the
    // group or the load state alone must keep them.
    const Case cases[] = {
        {"idle 121 s", false, ECachedAssetLoadState::Loaded, "", 121, true},
        {"idle 120 s", false, ECachedAssetLoadState::Loaded, "", 120, false},
        {"permanent", true, ECachedAssetLoadState::Loaded, "", 500, false},
        {"in a group", false, ECachedAssetLoadState::Loaded, "Page_A", 500, false},
        {"not loaded", false, ECachedAssetLoadState::None, "", 500, false},
        {"failed", false, ECachedAssetLoadState::LoadFailed, "", 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CachedAssetInfo record;
        record.IsPermanent = c.permanent;
        record.LoadState = c.state;
        // Most rows pass an empty name, which has to count as no group; otherwise the 121 s row
        // could not come out unused.
        record.AddGroupName(c.group);
        record.ResetAccessTime(100);
        EXPECT_EQ(record.IsUnused(100 + c.idle), c.expected);
    }
    CachedAssetInfo held;
    held.LoadState = ECachedAssetLoadState::Loaded;
    plat::Node& node = platform().scenes().activeScene().createRoot("Holder");
    held.AddReferenceObj(&node);
    EXPECT_FALSE(held.IsUnused(1000));
    // Nothing removes the reference by hand. Destroying the node is enough to turn the same query
    // at 1000 from false to true.
    node.destroy();
    EXPECT_TRUE(held.IsUnused(1000));
    EXPECT_TRUE(held.Release());
    // The second release must be refused and logged, not repeated.
    EXPECT_FALSE(held.Release());
    EXPECT_TRUE(logs.contains("资源被释放错误,资源已经被释放"));
}

}  // namespace cached_asset_info_test
}  // namespace m3
