#include "launcher/FileHelper.h"

#include "launcher/tests/LauncherTestKit.h"
#include "launcher/tests/UpdateServerKit.h"

#include "core/tests/AppTestKit.h"
#include "core/tests/LogCapture.h"

#include "platform/Platform.h"
#include "platform/net/WebClient.h"
#include "platform/scene/Node.h"
#include "platform/tests/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace m3::launcher {
namespace file_helper_test {

namespace fs = std::filesystem;

class TaskOwner : public plat::Cloneable<TaskOwner> {};

class FileHelperTest : public test::KeyedSuite {
protected:
    void SetUp() override { owner = &kit.scene().createRoot("Owner").addComponent<TaskOwner>(); }
    void TearDown() override { FileDecoder::Reset(); }

    std::string fileUrl(const std::string& name, const std::string& bytes) {
        const fs::path path = kit.data.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return "file://" + path.string();
    }
    // Frames until the condition holds or the virtual seconds are over.
    template <class F>
    void runUntil(F done, double seconds) {
        for (int frame = 0; frame < seconds * 60 && !done(); ++frame) {
            kit.runner.advance(1, 1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    double now() { return kit.platform().time().realtimeSinceStartup(); }

    plat::test::PlainHttpAllowed plainAllowed;
    test::UpdateServerKit server;
    m3::test::AppTestKit kit;
    m3::test::LogCapture log;
    TaskOwner* owner = nullptr;
};

TEST_F(FileHelperTest, LocalAndRemoteFilesArriveFramesLaterWithoutHoldingTheFrame) {
    server.setFile("served.bin", std::string("remote\0bytes", 12));
    const struct {
        const char* name;
        std::string url;
        std::optional<std::string> text;
    } cases[] = {
        {"a local file", fileUrl("local.txt", "local text"), "local text"},
        {"an empty local file", fileUrl("empty.txt", ""), ""},
        {"a missing local file", "file://" + (kit.data.path() / "missing.txt").string(), std::nullopt},
        {"a served file", server.url("/files/served.bin"), std::string("remote\0bytes", 12)},
        {"a file the server lacks", server.url("/files/none.bin"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        bool heard = false;
        std::optional<std::string> text;
        auto task = owner->startTask(
            FileHelper::LoadFileStringRuntime(kit.platform(), c.url, [&](std::optional<std::string> got) {
                heard = true;
                text = std::move(got);
            }));
        // The call came back with the request under way: its answer is a later frame's.
        EXPECT_FALSE(heard);
        EXPECT_TRUE(task.isRunning());
        runUntil([&] { return heard; }, 20);  // the 9-s limit ends it first
        ASSERT_TRUE(heard);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(log.contains("LoadFileRuntime 失败"), !c.text.has_value());
        EXPECT_FALSE(task.isRunning());
        EXPECT_EQ(kit.platform().net().activeCount(), 0u);
    }
}

TEST_F(FileHelperTest, AnAnswerThatNeverComesEndsAtNineSecondsAndAStoppedLoadAbortsIt) {
    server.setFile("slow.bin", "slow");
    server.stall("slow.bin");
    bool heard = false;
    std::optional<Bytes> bytes = Bytes{1};
    const double start = now();
    auto task = owner->startTask(FileHelper::LoadFileBytesRuntime(
        kit.platform(), server.url("/files/slow.bin"), [&](std::optional<Bytes> got) {
            heard = true;
            bytes = std::move(got);
        }));
    runUntil([&] { return heard; }, 8.5);
    EXPECT_FALSE(heard);  // the frames ran on meanwhile
    runUntil([&] { return heard; }, 2);
    ASSERT_TRUE(heard);
    EXPECT_EQ(bytes, std::nullopt);
    EXPECT_GE(now() - start, FileHelper::kRuntimeTimeoutSeconds);
    EXPECT_TRUE(log.contains("LoadFileRuntime 失败"));

    heard = false;
    auto stopped = owner->startTask(FileHelper::LoadFileBytesRuntime(
        kit.platform(), server.url("/files/slow.bin"), [&](std::optional<Bytes>) { heard = true; }));
    runUntil([] { return false; }, 0.5);
    EXPECT_EQ(kit.platform().net().activeCount(), 1u);
    stopped.stop();
    runUntil([&] { return kit.platform().net().activeCount() == 0; }, 1);
    EXPECT_EQ(kit.platform().net().activeCount(), 0u);
    EXPECT_FALSE(heard);
    server.releaseStalls();
}

TEST_F(FileHelperTest, ASignedFileReadsThroughTheCodecOnlyWhenItVerifies) {
    ASSERT_TRUE(FileDecoder::SetKeys(keys_->publicKeyXml, keys_->aesKeyText).ok());
    ASSERT_TRUE(FileEncoder::SetPrivateKey(keys_->privateKeyXml).ok());
    const std::string plain = "signed table text";
    const auto encoded =
        FileEncoder::Encode(std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()));
    FileEncoder::Reset();
    ASSERT_TRUE(encoded.has_value());
    std::string signedBytes(encoded->begin(), encoded->end());
    std::string changedBody = signedBytes;
    changedBody.back() ^= 1;
    const struct {
        const char* name;
        std::string bytes;
        bool decode;
        std::string text;
    } cases[] = {
        {"decoded", signedBytes, true, plain},
        {"as stored", signedBytes, false, signedBytes},
        {"one changed byte reads as nothing", changedBody, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        std::optional<std::string> text;
        owner->startTask(FileHelper::ReadStringFromFileRuntime(
            kit.platform(), fileUrl("table.bytes", c.bytes), c.decode, [&](std::string got) { text = got; }));
        runUntil([&] { return text.has_value(); }, 20);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.text);
        EXPECT_EQ(log.contains("ReadStringFromFileRuntime失败"), c.text.empty());
    }
}

}  // namespace file_helper_test
}  // namespace m3::launcher
