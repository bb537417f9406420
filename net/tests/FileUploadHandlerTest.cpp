#include "net/transport/FileUploadHandler.h"

#include "core/log/LogUtil.h"
#include "core/tests/TempFolder.h"

#include "platform/base/Log.h"
#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"
#include "platform/tests/LoopbackCertificate.h"
#include "platform/tests/LoopbackCutServer.h"
#include "platform/tests/LoopbackHttpServer.h"
#include "platform/time/ClockSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace m3 {
namespace file_upload_handler_test {

using plat::test::LoopbackHttpServer;

// An HTTPS file store: PUT "/store/NAME" keeps the body and answers 201; "/broken/NAME" answers 500.
class FileUploadHandlerTest : public ::testing::Test {
protected:
    FileUploadHandlerTest() : quiet(false, false), client(clock, quiet) {
        LogUtil::SetWriter([this](LogSeverity, std::string_view text) { lines.emplace_back(text); });
        client.setCaFile(cert.certFile());
    }
    ~FileUploadHandlerTest() override { LogUtil::Reset(); }

    bool logged(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    std::string store() const { return "https://127.0.0.1:" + std::to_string(server.port()) + "/store"; }

    std::vector<std::string> lines;
    plat::SystemClock clock;
    plat::Log quiet;
    plat::WebClient client;
    test::TempFolder folder;
    plat::test::LoopbackCertificate cert;
    std::mutex mutex;
    std::vector<std::string> paths;
    std::string body;
    std::string authorization;
    LoopbackHttpServer server{cert.certFile(), cert.keyFile(), [this](httplib::Server& http) {
                                  http.Put(R"(/(store|broken)/(.*))",
                                           [this](const httplib::Request& req, httplib::Response& res) {
                                               std::lock_guard lock(mutex);
                                               paths.push_back(req.target);
                                               body = req.body;
                                               authorization = req.get_header_value("Authorization");
                                               if (req.matches[1] == "broken") {
                                                   res.status = 500;
                                                   return;
                                               }
                                               res.status = 201;
                                               res.set_content("kept", "text/plain");
                                           });
                              }};
};

TEST_F(FileUploadHandlerTest, PutsTheFileAndLogsWithoutThePassword) {
    std::string content(5000, 'q');
    content += "end";
    folder.put("report.log", content);
    struct Case {
        const char* name;
        std::string user;
        std::string password;
        std::string authorization;
    };
    const Case cases[] = {
        {"both credentials", "ann", "s3cret", "Basic YW5uOnMzY3JldA=="},
        {"a user without a password sends none", "ann", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        const auto answer = FileUploadHandler::UploadFile(
            client, store(), "report.log", (folder.path() / "report.log").string(), c.user, c.password);
        ASSERT_TRUE(answer) << answer.error();
        EXPECT_EQ(answer.value().StatusCode, 201);
        EXPECT_EQ(answer.value().Text, "kept");
        std::lock_guard lock(mutex);
        EXPECT_TRUE(body == content) << body.size();
        EXPECT_EQ(authorization, c.authorization);
        EXPECT_TRUE(logged("response.StatusCode = 201,result = kept"));
        EXPECT_TRUE(logged("Upload file complete!!!"));
        EXPECT_TRUE(logged((folder.path() / "report.log").string()));
        EXPECT_TRUE(c.password.empty() || !logged(c.password));
    }
}

TEST_F(FileUploadHandlerTest, TheNameStaysOneSegmentAndUserInfoStaysOutOfTheLog) {
    folder.put("a.bin", "x");
    const std::string withUser = "https://ann:hidden@127.0.0.1:" + std::to_string(server.port()) + "/store";
    const auto answer = FileUploadHandler::UploadFile(client, withUser, "../a b?.bin",
                                                      (folder.path() / "a.bin").string(), "", "");
    ASSERT_TRUE(answer) << answer.error();
    std::lock_guard lock(mutex);
    ASSERT_EQ(paths.size(), 1U);
    EXPECT_EQ(paths[0], "/store/..%2Fa%20b%3F.bin");
    EXPECT_FALSE(logged("hidden"));
    EXPECT_TRUE(logged("https://127.0.0.1:"));
}

TEST_F(FileUploadHandlerTest, FailuresComeBackAsErrors) {
    plat::test::PlainHttpAllowed plainAllowed;
    folder.put("big.bin", std::string(std::size_t{4} << 20, 'z'));
    plat::test::LoopbackCutServer cut(64 << 10);
    const std::string big = (folder.path() / "big.bin").string();
    const std::string broken = "https://127.0.0.1:" + std::to_string(server.port()) + "/broken";
    struct Case {
        const char* name;
        std::string uri;
        std::string local;
        std::string user;
        std::string says;
    };
    const Case cases[] = {
        {"the server cuts the upload midway", cut.url(""), big, "", "UploadFile failed"},
        {"the server answers 500", broken, big, "", "HTTP/1.1 500"},
        {"no local file", store(), (folder.path() / "absent").string(), "", "not a regular file"},
        {"a folder as the local file", store(), folder.path().string(), "", "not a regular file"},
        {"credentials over plain HTTP", "http://127.0.0.1:1", big, "ann", "credentials go over HTTPS only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        const auto answer = FileUploadHandler::UploadFile(client, c.uri, "f.bin", c.local, c.user, "pw");
        ASSERT_FALSE(answer);
        EXPECT_NE(answer.error().find(c.says), std::string::npos) << answer.error();
        EXPECT_TRUE(logged(c.says));
        EXPECT_FALSE(logged("Upload file complete!!!"));
    }
    EXPECT_GE(cut.received(), std::size_t{64} << 10);
}

TEST(FileUploadHandlerTimeoutTest, TenSecondsPerMebibyteAtLeastTheDefault) {
    EXPECT_EQ(FileUploadHandler::TimeoutSeconds(0), plat::WebRequest::kDefaultTimeoutSeconds);
    EXPECT_EQ(FileUploadHandler::TimeoutSeconds((std::uint64_t{5} << 20) + 1), 60.0);
    EXPECT_EQ(FileUploadHandler::TimeoutSeconds(std::uint64_t{20} << 20), 200.0);
}

}  // namespace file_upload_handler_test
}  // namespace m3
