/*
 * Checks the content-pack helpers on their own, with no manager and no server. Most tests run a
 * table of inputs through one function: version comparison and ranges, the byte scrambler, the
 * JSON and install record readers, and the path, file and URL helpers. Only the last test touches
 * the disk, so it alone sets up PathTool first, in temporary folders.
 */
#include "launcher/DLCUtils.h"

#include "launcher/BytesShiftEncryptor.h"
#include "launcher/FileHelper.h"

#include "core/tests/AppTestKit.h"

#include <gtest/gtest.h>

#include <fstream>

namespace m3::launcher {
namespace d_l_c_utils_test {

TEST(DLCUtilsTest, VersionsCompareNumberByNumber) {
    // Missing, empty and non-numeric parts count as 0, so "1.2" equals "1.2.0" and "1..2" equals
    // "1.0.2". A part too large for 32 bits, such as 99999999999, ranks below 1 and does not fail.
    const struct {
        const char* a;
        const char* b;
        int result;
    } cases[] = {{"1.2", "1.2.0", 0},  {"1.10", "1.9", 1},     {"1.9", "1.10", -1},
                 {"1.x", "1.0", 0},    {"", "0", 0},           {"2", "10", -1},
                 {"1..2", "1.0.2", 0}, {"1.2.3", "1.2.4", -1}, {"99999999999", "1", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(DLCUtils::CompareVersionStr(c.a, c.b), c.result);
    }
}

TEST(DLCUtilsTest, AppVersionRangesRefuseOnlyAMinimumAboveTheMaximum) {
    // Both ends belong to the range, and "*" or an empty text leaves an end open. With 2.0 to 1.0,
    // version 1.5 is below the minimum and above the maximum.
    const struct {
        const char* min;
        const char* max;
        const char* app;
        bool fits;
    } cases[] = {
        {"*", "*", "0.1", true},     {"", "", "9.9", true},        {"1.0", "", "0.9", false},
        {"", "2.0", "2.0.1", false}, {"1.0", "1.0", "1.0", true},  {"1.0", "2.0", "0.5", false},
        {"1.0", "2.0", "2.0", true}, {"2.0", "1.0", "1.5", false}, {"1.0", "*", "1.0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.min) + ".." + c.max + " " + c.app);
        EXPECT_EQ(DLCUtils::CheckIsAvailableForAppVersion(c.min, c.max, c.app), c.fits);
    }
}

TEST(DLCUtilsTest, TheScramblerRoundTripsAndMovesEveryKindOfPosition) {
    std::vector<std::uint8_t> empty;
    EXPECT_TRUE(BytesShiftEncryptor::decrypt(BytesShiftEncryptor::encrypt(empty, 3), 3).empty());
    std::vector<std::uint8_t> original(300);
    // 300 bytes give positions beyond 255, and the values wrap as well: 250 is followed by 263 -
    // 256 = 7.
    for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<std::uint8_t>(i * 13 + 250);
    // 0 shows that some positions move even without an offset; 255 and -7 make the sums wrap in
    // both directions, which decrypt has to undo.
    for (const int offset : {0, 1, 11, 255, -7}) {
        SCOPED_TRACE(offset);
        std::vector<std::uint8_t> bytes = original;
        BytesShiftEncryptor::encrypt(bytes, offset);
        // Position 1 (odd, neither 3 nor 5 divides it) moves by the offset alone; 0, 3 and 5 by more.
        EXPECT_EQ(bytes[1], static_cast<std::uint8_t>(original[1] + offset));
        for (const std::size_t i : {0u, 3u, 5u})
            EXPECT_NE(bytes[i], static_cast<std::uint8_t>(original[i] + offset));
        BytesShiftEncryptor::decrypt(bytes, offset);
        EXPECT_EQ(bytes, original);
    }
}

TEST(DLCUtilsTest, RecordsNamingAnythingButPlainNamesAreRefusedWhole) {
    const struct {
        // One bad name, version or size refuses the whole record; the reader does not drop the bad
        // part and keep the rest.
        const char* text;
        bool reads;
    } cases[] = {
        {R"({"alias":"pack1","version":"1.0","assets":[{"asset":"a.png","md5":"AB","size":3}]})", true},
        {R"({"alias":"../x","version":"1.0","assets":[]})", false},
        {R"({"alias":"pack1","version":"../../x","assets":[]})", false},
        {R"({"alias":"pack1","version":"1.0","assets":[{"asset":"/etc/passwd","md5":"","size":1}]})", false},
        {R"({"alias":"pack1","version":"1.0","assets":[{"asset":"a/../../x","md5":"","size":1}]})", false},
        {R"({"alias":"pack1","version":"1.0","assets":[{"asset":"a","md5":"","size":-1}]})", false},
        {R"({"alias":"pack1","version":"1.0","assets":[{"asset":"a","md5":"","size":"big"}]})", false},
        {"not json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DLCPackInfo::LoadFromJson(c.text).has_value(), c.reads);
    }
    // The same holds a level higher: the pack "ok" is fine, but the ".." beside it refuses the
    // whole list.
    const auto depot = ParseDepotInfo(R"({"package":"p","platform":"android","dlcpacks":[
        {"alias":"ok","version":"1","assets":[]},{"alias":"..","version":"1","assets":[]}]})");
    EXPECT_FALSE(depot.has_value());
    const auto pack = DLCPackInfo::LoadFromJson(
        R"({"alias":"p","version":"2","assets":[{"asset":"a","md5":"x","size":3},{"asset":"b","md5":"y","size":4}],"available":true})");
    ASSERT_TRUE(pack.has_value());
    EXPECT_EQ(pack->GetTotalAssetSize(), 7);
    EXPECT_FALSE(pack->available);  // always computed on the device
}

TEST(DLCUtilsTest, InstallRecordRoundTripsThroughTheScrambler) {
    DLCPackInfo pack;
    pack.alias = "pack1";
    pack.version = "1.2";
    pack.assets = {{"a.png", "ab", 3}};
    const auto bytes = EncodeInstallRecord({pack});
    // The alias must not be readable in the stored bytes, which shows that the record really went
    // through the scrambler.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("pack1"), std::string::npos);
    const auto back = DecodeInstallRecord(bytes);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ((*back)[0].alias, "pack1");
    EXPECT_EQ((*back)[0].assets[0].size, 3);
    // Bytes that do not decode to a record give no value, which a caller can tell apart from an
    // empty list of packs.
    EXPECT_FALSE(DecodeInstallRecord({1, 2, 3}).has_value());
}

TEST(DLCUtilsTest, AssetChecksAndPathsStayInsideThePackFolder) {
    m3::test::AppTestKit kit;
    ASSERT_TRUE(PathTool::Init(kit.data.path().string(), kit.shipped.path().string()).ok());
    // The file is written to this path further down, and ofstream makes no folders, so the pack's
    // folder has to exist once this call has returned.
    const auto path = DLCUtils::GetDLCAssetPath("pack1", "a.bin");
    ASSERT_TRUE(path.ok()) << path.error();
    EXPECT_EQ(path.value(), DLCUtils::GetDlcRootDirPath() + "/pack1/a.bin");
    for (const auto& [alias, asset] : std::vector<std::pair<std::string, std::string>>{
             {"..", "a"}, {"pack1", "../a"}, {"/abs", "a"}, {"pack1", "/etc/passwd"}, {"pack1", ""}}) {
        SCOPED_TRACE(alias + " " + asset);
        EXPECT_FALSE(DLCUtils::GetDLCAssetPath(alias, asset).ok());
    }
    { std::ofstream(path.value(), std::ios::binary) << "abc"; }
    const std::string md5 = "900150983cd24fb0d6963f7d28e17f72";  // of "abc"
    // The MD5 of a file is compared without regard to case, so a list with upper case digits
    // matches too.
    std::string upper = md5;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(DLCUtils::VerifyFileMD5Hash(upper, path.value()));
    // The size is compared in every case and the content only when checkMd5 is set: a listed size
    // of 4 fails for the 3-byte file even with the right MD5.
    const struct {
        DLCAsset asset;
        bool checkMd5;
        bool available;
    } cases[] = {
        {{"a.bin", md5, 3}, true, true},
        {{"a.bin", std::string(32, '0'), 3}, false, true},  // right size, wrong content, no MD5 check
        {{"a.bin", std::string(32, '0'), 3}, true, false},
        {{"a.bin", md5, 4}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asset.md5 + (c.checkMd5 ? " md5" : " size"));
        EXPECT_EQ(DLCUtils::CheckDLCAssetAvailable(c.asset, path.value(), c.checkMd5), c.available);
    }
    // A file that does not exist counts as not available, even when the MD5 is not asked for.
    EXPECT_FALSE(DLCUtils::CheckDLCAssetAvailable({"gone", md5, 3}, path.value() + ".gone", false));
    // The parts follow the order platform, package, alias, version, asset, and the space in the
    // asset name is escaped as %20.
    EXPECT_EQ(DLCUtils::AssetUrl("https://h", "android", "p", DLCPackInfo{"pk", "1.0", "", "", {}, false},
                                 DLCAsset{"a b", "", 0}),
              "https://h/android/p/pk/1.0/a%20b");
}

}  // namespace d_l_c_utils_test
}  // namespace m3::launcher
