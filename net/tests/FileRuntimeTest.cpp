#include "net/files/FileRuntime.h"

#include "core/log/LogUtil.h"
#include "core/tests/TempFolder.h"

#include "platform/tests/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace file_runtime_test {

using plat::test::LoopbackHttpServer;

class FileRuntimeTest : public ::testing::Test {
protected:
    plat::test::PlainHttpAllowed plainAllowed;  // the loopback servers speak plain HTTP
    FileRuntimeTest() {
        LogUtil::SetWriter([this](LogSeverity, std::string_view text) { lines.emplace_back(text); });
    }
    ~FileRuntimeTest() override { LogUtil::Reset(); }

    std::vector<std::string> lines;
    LoopbackHttpServer server{[](httplib::Server& http) {
        http.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("héllo", "text/plain");
        });
        http.Get("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    }};
};

TEST_F(FileRuntimeTest, ReadsAnAddressBlockingAndFailsWithALog) {
    EXPECT_EQ(FileRuntime::ReadStringFromFileRuntime(server.url("/text"), false), "héllo");
    EXPECT_EQ(FileRuntime::LoadFileBytesRuntime(server.url("/text"))->size(), std::string("héllo").size());
    for (const std::string path : {"/gone", "/unrouted"}) {
        SCOPED_TRACE(path);
        lines.clear();
        EXPECT_EQ(FileRuntime::LoadFileRuntime(server.url(path)), nullptr);
        EXPECT_EQ(FileRuntime::ReadStringFromFileRuntime(server.url(path), false), "");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "ReadStringFromFileRuntime失败,path = " + server.url(path));
    }
}

TEST_F(FileRuntimeTest, ReadsLocalFilesAndRefusesUndecodableOnes) {
    test::TempFolder folder;
    const std::string plain = "shipped data";
    folder.put("plain.bin", plain);
    const std::string url = "file://" + (folder.path() / "plain.bin").string();
    EXPECT_EQ(FileRuntime::ReadStringFromFileRuntime(url, false), plain);
    EXPECT_EQ(FileRuntime::ReadBytesFromFileRuntime(url, true), std::nullopt);  // not codec data
    EXPECT_EQ(FileRuntime::ReadStringFromFileRuntime(url, true), "");
}

}  // namespace file_runtime_test
}  // namespace m3
