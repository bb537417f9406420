/*
 * Runs the permission and photo components inside a started test game, with the kit's native
 * bridge in place of a device. A test shapes the bridge or the device profile first, then adds the
 * component to the scene and calls it, and at the end reads the bridge's call record, the log or
 * the files on disk. The photo tests write under a temporary folder held by their fixture; the PNG
 * encoder is also checked by itself, without a game.
 */
#include "device/PermissionManager.h"
#include "device/PhotoManager.h"

#include "core/tests/AppTestKit.h"
#include "core/tests/LogCapture.h"
#include "core/tests/TempFolder.h"

#include "platform/device/NativeBridge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace m3 {
namespace device_bridges_test {

class DeviceBridgesTest : public ::testing::Test {
protected:
    DeviceBridgesTest() { kit.startGame(); }
    template <class T>
    T& add(const std::string& name) {
        return kit.scene().createRoot(name).addComponent<T>();
    }
    plat::NativeBridge& bridge() { return kit.platform().bridge(); }

    test::AppTestKit kit;
};

TEST_F(DeviceBridgesTest, WithoutTheNativeClassTheNotificationPermissionReadsGrantedAndTheJumpDoesNothing) {
    bridge().remove(PermissionManager::kNativeClass);
    PermissionManager& permissions = add<PermissionManager>("Permissions");
    EXPECT_FALSE(permissions.HasNativeClass());
    EXPECT_TRUE(permissions.IsNotificationEnabled());
    permissions.IntentToNotification();
    EXPECT_EQ(bridge().callsTo(PermissionManager::kNativeClass, "intentToNotification").size(), 0u);
}

TEST_F(DeviceBridgesTest, OnAndroidTheNativeClassAnswersAndOpensTheSettings) {
    // The answer is false because the fallback without the class is true: a false read here can
    // only have come through the bridge.
    bridge()
        .define(std::string(PermissionManager::kNativeClass))
        .answer("isNotificationEnabled", plat::NativeValue{false});
    PermissionManager& permissions = add<PermissionManager>("Permissions");
    EXPECT_FALSE(permissions.IsNotificationEnabled());
    permissions.IntentToNotification();
    EXPECT_EQ(bridge().callsTo(PermissionManager::kNativeClass, "intentToNotification").size(), 1u);
    EXPECT_EQ(permissions.GetAppTrackingAuthorizationStatus(), -1);
    EXPECT_FALSE(permissions.IsIos13());
}

TEST_F(DeviceBridgesTest, ATrackingAnswerReachesAStoredCallbackOnlyWhenItIsANumber) {
    PermissionManager& permissions = add<PermissionManager>("Permissions");
    permissions.GetAuthorizationStatus("3");  // no callback yet: nothing
    std::vector<int> got;
    permissions.RequestTrackingAuthorizationWithCompletionHandler([&](int status) { got.push_back(status); });
    permissions.GetAuthorizationStatus("3");
    permissions.GetAuthorizationStatus("x3");
    permissions.GetAuthorizationStatus("");
    // One 3, not two: the answer that came before the callback was stored is dropped rather than
    // kept for later, and "x3" and "" are refused whole.
    EXPECT_EQ(got, std::vector<int>{3});
}

class PhotoManagerTest : public DeviceBridgesTest {
protected:
    PhotoManager& photos() {
        PhotoManager& p = add<PhotoManager>("Photos");
        p.SetAndroidPhotoFolder((folder.path() / "DCIM" / "kifa").string());
        return p;
    }
    std::string photoFolder() const { return (folder.path() / "DCIM" / "kifa").string(); }
    // Two RGBA pixels in one row: 2 * 1 * 4 = 8 bytes, so size and pixels agree.
    static PhotoImage image() { return {2, 1, {255, 0, 0, 255, 0, 255, 0, 128}}; }

    test::TempFolder folder;
};

TEST_F(PhotoManagerTest, TheSavePathIsTheFolderAndAPlainNameAndTheFolderIsMadeOnlyWhenMissing) {
    PhotoManager& p = photos();
    EXPECT_EQ(p.GetPhotoSavePath("/a.png"), photoFolder() + "/a.png");
    EXPECT_TRUE(std::filesystem::is_directory(photoFolder()));
    // A marker file: it would be gone if the second call made the folder anew.
    std::ofstream(photoFolder() + "/keep.txt") << "x";
    EXPECT_EQ(p.GetPhotoSavePath("b.png"), photoFolder() + "/b.png");
    EXPECT_TRUE(std::filesystem::exists(photoFolder() + "/keep.txt"));
    // Names that could lead out of the folder or into a subfolder, or that are empty without their
    // slash, get an empty path.
    for (const char* bad : {"../a.png", "a/b.png", "", "/", "..", "a\\b.png"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(p.GetPhotoSavePath(bad), "");
    }
}

TEST_F(PhotoManagerTest, SavingWritesAPngAndTellsTheNativeClass) {
    PhotoManager& p = photos();
    p.SavePhoto(nullptr, "/a.png");
    EXPECT_FALSE(std::filesystem::exists(photoFolder() + "/a.png"));
    const PhotoImage img = image();
    p.SavePhoto(&img, "/a.png");
    std::ifstream in(photoFolder() + "/a.png", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG opens with an 8-byte signature and a 25-byte IHDR chunk (length 4, type 4, data 13,
    // checksum 4), 33 bytes in all. This must hold before the fixed offsets below are read.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    const auto calls = bridge().callsTo(PhotoManager::kNativeClass, "savePhoto");
    // Exactly one call, so the null image above did not reach the native class either.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls[0].args.at(0)), photoFolder() + "/a.png");
}

TEST_F(PhotoManagerTest, TheDesktopProfileSavesNothing) {
    kit.platform().app().setProfile(plat::DeviceProfile::Desktop);
    PhotoManager& p = photos();
    const PhotoImage img = image();
    test::LogCapture log;
    EXPECT_EQ(p.GetPhotoSavePath("/a.png"), "");
    EXPECT_TRUE(log.contains("SavePhoto失败，非移动端!!!"));
    p.SavePhoto(&img, "/a.png");
    EXPECT_FALSE(std::filesystem::exists(photoFolder()));
}

TEST(PhotoPngTest, AnImageWhoseSizeAndPixelsDisagreeEncodesToNothing) {
    // 2 x 2 pixels need 16 bytes and get 15. An empty image is refused though its 0 bytes agree
    // with its size, and -1 x -4 is refused though the product, 4 pixels or 16 bytes, would match:
    // the sign of each side counts, not just the product.
    EXPECT_TRUE(PhotoManager::EncodePng({2, 2, std::vector<uint8_t>(15)}).empty());
    EXPECT_TRUE(PhotoManager::EncodePng({0, 1, {}}).empty());
    EXPECT_TRUE(PhotoManager::EncodePng({-1, -4, std::vector<uint8_t>(16)}).empty());
    EXPECT_FALSE(PhotoManager::EncodePng({1, 1, std::vector<uint8_t>(4)}).empty());
}

}  // namespace device_bridges_test
}  // namespace m3
