#include "shell/MiniGamePlatform.h"

#include "shell/InputAdaptation.h"
#include "shell/WebFileSystem.h"
#include "shell/WebGamePlatform.h"

#include "core/tests/AppTestKit.h"
#include "core/tests/LogCapture.h"
#include "core/tests/TempFolder.h"

#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace m3 {
namespace mini_game_platform_test {

std::vector<std::uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(WebFileSystemTest, WorksOnTheDevicesFilesAndAnswersFailuresWithTheirLogLine) {
    test::AppTestKit kit;
    kit.startGame();
    test::LogCapture log;
    test::TempFolder folder;
    WebFileSystem fs;
    const std::string root = folder.path().string();
    const std::string nested = root + "/a/b/c";

    EXPECT_TRUE(fs.MakeDir(nested, false));  // parents too, whatever recursive says
    EXPECT_TRUE(fs.IsExistsDir(nested));
    EXPECT_TRUE(fs.WriteBytes(nested + "/f.bin", bytes("one")));
    EXPECT_TRUE(fs.WriteBytes(nested + "/f.bin", bytes("two")));  // replaced
    EXPECT_EQ(fs.ReadFileBytes(nested + "/f.bin"), bytes("two"));
    EXPECT_TRUE(fs.IsExistsFile(nested + "/f.bin"));
    EXPECT_FALSE(fs.IsExistsFile(nested));
    EXPECT_TRUE(fs.WriteBytes(root + "/g.bin", bytes("old")));
    EXPECT_TRUE(fs.CopyFile(nested + "/f.bin", root + "/g.bin"));  // overwrites
    EXPECT_EQ(fs.ReadFileBytes(root + "/g.bin"), bytes("two"));

    const struct {
        const char* what;
        bool result;
        const char* line;
    } failures[] = {
        {"read of a missing file", fs.ReadFileBytes(root + "/none").has_value(), "IO web ready bytes:"},
        {"write into a missing folder", fs.WriteBytes(root + "/none/x", bytes("x")), "IO web write bytes:"},
        {"copy of a missing file", fs.CopyFile(root + "/none", root + "/y"), "IO web copy file:"},
        {"delete of a missing file", fs.DeleteFile(root + "/none"), "IO web delete file:"},
        {"delete of a folder holding files", fs.DeleteDir(nested), "IO web delete dir:"},
        {"a folder over a file", fs.MakeDir(nested + "/f.bin/d", true), "IO web make dir:"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        EXPECT_FALSE(f.result);
        EXPECT_TRUE(log.contains(f.line));
    }
    EXPECT_TRUE(fs.IsExistsFile(nested + "/f.bin"));  // the refused folder delete kept its file

    EXPECT_TRUE(fs.DeleteFile(nested + "/f.bin"));
    EXPECT_TRUE(fs.DeleteDir(nested));
    EXPECT_FALSE(fs.IsExistsDir(nested));

    fs.WriteBytesAsync(root + "/later.bin", bytes("async"));
    // The write runs on a worker thread (and syncs to disk): wait for it in real time, up to 10 s.
    for (int i = 0; i < 2000 && !fs.IsExistsFile(root + "/later.bin"); ++i) {
        kit.runner.advance(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(fs.ReadFileBytes(root + "/later.bin"), bytes("async"));
}

TEST(WebGamePlatformTest, TheDefaultAnswersAtOnceAndSaysItIsAStandIn) {
    test::AppTestKit kit;
    kit.startGame();
    MiniGamePlatform::SetImpl(nullptr);
    bool called = false;
    MiniGamePlatform::Login([&](bool success, const std::string& code) {
        called = true;
        EXPECT_TRUE(success);
        EXPECT_EQ(code, "dummy_code");
    });
    EXPECT_TRUE(called);
    EXPECT_TRUE(MiniGamePlatform::impl().IsStandIn());  // the code is not a log-in

    bool confirmed = false;
    MiniGamePlatform::ShowModal("t", "c", "ok", true, "no", [&](bool ok) { confirmed = ok; });
    EXPECT_TRUE(confirmed);

    // The platform's own name: never "ios", so IsIOS is false even on an iOS device.
    EXPECT_FALSE(MiniGamePlatform::IsIOS());
    EXPECT_EQ(MiniGamePlatform::IsAndroid(), MiniGamePlatform::impl().Platform() == "android");
    EXPECT_EQ(MiniGamePlatform::MiniGamePersistentPath(), kit.data.path().string());
    kit.platform().systemInfo().safeArea = plat::Rect{0, 80, 1080, 1760};
    EXPECT_EQ(MiniGamePlatform::GetSafeAreaRect(true).y, 80);
    EXPECT_EQ(&MiniGamePlatform::FS(), &MiniGamePlatform::FS());  // made once
    MiniGamePlatform::SetImpl(nullptr);
}

class RecordingKeyboard final : public IInputService {
public:
    void ShowKeyboard() override { calls.push_back("show"); }
    void HideKeyboard() override { calls.push_back("hide"); }
    std::vector<std::string> calls;
};

TEST(InputAdaptationTest, ForwardsTheFieldAndDrivesTheHostKeyboardOnlyWhenGiven) {
    test::AppTestKit kit;
    kit.startGame();
    plat::Node& node = kit.scene().createRoot("Input");
    plat::InputField& field = node.addComponent<plat::InputField>();
    InputAdaptation& adaptation = node.addComponent<InputAdaptation>();
    kit.runner.advance(1);
    std::vector<std::string> changed, ended;
    adaptation.onValueChanged = [&](const std::string& t) { changed.push_back(t); };
    adaptation.onEndEdit = [&](const std::string& t) { ended.push_back(t); };
    adaptation.setText("hello");
    EXPECT_EQ(field.text(), "hello");
    EXPECT_EQ(changed, std::vector<std::string>{"hello"});

    plat::PointerEventData pointer;
    adaptation.onPointerClick(pointer);  // no host keyboard: nothing to drive
    adaptation.ActivateInputField();
    EXPECT_TRUE(field.isFocused());

    auto keyboard = std::make_shared<RecordingKeyboard>();
    adaptation.input = keyboard;
    adaptation.onPointerExit(pointer);  // the field takes input: the keyboard stays
    EXPECT_TRUE(keyboard->calls.empty());
    adaptation.DeactivateInputField();
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"hello"});
    adaptation.onPointerClick(pointer);
    adaptation.onPointerExit(pointer);
    adaptation.ActivateInputField();
    EXPECT_EQ(keyboard->calls, (std::vector<std::string>{"hide", "show", "hide", "show"}));
}

}  // namespace mini_game_platform_test
}  // namespace m3
