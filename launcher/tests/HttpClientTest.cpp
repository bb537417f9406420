#include "launcher/HttpClient.h"

#include "core/tests/AppTestKit.h"
#include "core/tests/LogCapture.h"

#include "platform/tests/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace m3::launcher {
namespace http_client_test {

using plat::test::LoopbackHttpServer;

std::string thousandBytes() {
    std::string text;
    for (int i = 0; i < 1000; ++i) text.push_back(static_cast<char>('a' + i % 26));
    return text;
}

// Parses "bytes=A-" or "bytes=A-B"; A alone matters to these servers.
std::size_t rangeStart(const httplib::Request& req) {
    const std::string range = req.get_header_value("Range");
    if (range.rfind("bytes=", 0) != 0) return 0;
    return static_cast<std::size_t>(std::stoull(range.substr(6)));
}

// The server library would cut the body to the asked range itself; these answers choose their own.
void answerPart(const httplib::Request& req, httplib::Response& res, std::size_t from, std::size_t length,
                std::size_t reportedFrom) {
    const_cast<httplib::Request&>(req).ranges.clear();
    const std::string all = thousandBytes();
    const std::string part = all.substr(from, length);
    res.status = 206;
    res.set_header("Content-Range", "bytes " + std::to_string(reportedFrom) + "-" +
                                        std::to_string(reportedFrom + part.size() - 1) + "/1000");
    res.set_content(part, "application/octet-stream");
}

// "/chunks": 206 with at most 300 bytes from the asked byte. "/then200": the first answer as
// "/chunks", later ones 200 with the whole body. "/misplaced": 206 that always starts at 0.
// "/big": 2000 bytes with their length announced. "/stream": 2000 bytes without a length.
struct Server {
    std::mutex mutex;
    std::vector<std::string> ranges;
    std::atomic<int> calls{0};
    LoopbackHttpServer http{[this](httplib::Server& server) {
        auto note = [this](const httplib::Request& req) {
            std::lock_guard lock(mutex);
            ranges.push_back(req.get_header_value("Range"));
            return calls++;
        };
        server.Get("/chunks", [note](const httplib::Request& req, httplib::Response& res) {
            note(req);
            const std::size_t from = rangeStart(req);
            answerPart(req, res, from, 300, from);
        });
        server.Get("/then200", [note](const httplib::Request& req, httplib::Response& res) {
            if (note(req) == 0) {
                answerPart(req, res, 0, 300, 0);
                return;
            }
            const_cast<httplib::Request&>(req).ranges.clear();
            res.set_content(thousandBytes(), "application/octet-stream");
        });
        server.Get("/misplaced", [note](const httplib::Request& req, httplib::Response& res) {
            const int call = note(req);
            const std::size_t from = rangeStart(req);
            answerPart(req, res, from, 300, call == 0 ? from : 0);
        });
        server.Get("/big", [note](const httplib::Request& req, httplib::Response& res) {
            note(req);
            res.set_content(std::string(2000, 'x'), "application/octet-stream");
        });
        server.Get("/stream", [note](const httplib::Request& req, httplib::Response& res) {
            note(req);
            res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                const std::string block(500, 'y');
                for (int i = 0; i < 4; ++i) sink.write(block.data(), block.size());
                sink.done();
                return true;
            });
        });
    }};
    std::vector<std::string> asked() {
        std::lock_guard lock(mutex);
        return ranges;
    }
};

class LauncherHttpClientTest : public ::testing::Test {
protected:
    plat::test::PlainHttpAllowed plainAllowed;
    LauncherHttpClientTest() {
        client = &kit.scene().createRoot("Http").addComponent<HttpClient>();
        kit.runner.advance(2, 1e-3);
    }
    bool run(plat::Task task) {
        const plat::TaskHandle handle = client->startTask(std::move(task));
        for (int i = 0; i < 5000 && handle.isRunning(); ++i) {
            kit.runner.advance(1, 1e-3);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !handle.isRunning();
    }
    HttpClient::ContentPtr download(const std::string& path, std::uint64_t size) {
        auto content = std::make_shared<GetRequestContent>();
        content->Url = server.http.url(path);
        content->Size = size;
        content->ContentType = EGetResponseContentType::Stream;
        content->Success = [this](const GetResponseContent& response) { successes.push_back(response); };
        content->Failed = [this](const GetResponseContent& response) { failures.push_back(response); };
        return content;
    }

    Server server;
    m3::test::AppTestKit kit;
    m3::test::LogCapture log;  // after the kit, which resets the logger
    HttpClient* client = nullptr;
    std::vector<GetResponseContent> successes;
    std::vector<GetResponseContent> failures;
};

TEST_F(LauncherHttpClientTest, RangedMemoryDownloadsKeepWhatCameAndCheckWhereAnswersStart) {
    const struct {
        const char* path;
        bool succeeds;
        std::vector<std::string> ranges;
    } cases[] = {
        // Short 206 answers: each asks for the rest, and the earlier chunks stay.
        {"/chunks", true, {"bytes=0-999", "bytes=300-999", "bytes=600-999", "bytes=900-999"}},
        // A 200 to a range is the whole resource again, not more bytes after the held ones.
        {"/then200", true, {"bytes=0-999", "bytes=300-999"}},
        // A 206 that starts elsewhere than asked is a failure; without retry it ends there.
        {"/misplaced", false, {"bytes=0-999", "bytes=300-999"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        successes.clear();
        failures.clear();
        server.calls = 0;
        {
            std::lock_guard lock(server.mutex);
            server.ranges.clear();
        }
        HttpClient::ContentPtr content = download(c.path, 1000);
        ASSERT_TRUE(run(client->IDoGetRequest(content)));
        EXPECT_EQ(server.asked(), c.ranges);
        if (c.succeeds) {
            ASSERT_EQ(successes.size(), 1u);
            EXPECT_EQ(std::string(successes[0].Data.begin(), successes[0].Data.end()), thousandBytes());
            EXPECT_TRUE(failures.empty());
        } else {
            EXPECT_TRUE(successes.empty());
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_EQ(failures[0].Result, EHttpRequestResult::Failed);
        }
    }
}

TEST_F(LauncherHttpClientTest, AnUnknownSizeAsksOnceFromTheFirstByteAsked) {
    const struct {
        std::uint64_t first;
        const char* range;
        std::size_t bytes;
    } cases[] = {{0, "", 300}, {250, "bytes=250-", 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        successes.clear();
        {
            std::lock_guard lock(server.mutex);
            server.ranges.clear();
        }
        HttpClient::ContentPtr content = download("/chunks", 0);
        content->FirstBytePos = c.first;
        ASSERT_TRUE(run(client->IDoGetRequest(content)));
        EXPECT_EQ(server.asked(), std::vector<std::string>{c.range});
        ASSERT_EQ(successes.size(), 1u);
        EXPECT_EQ(successes[0].Data.size(), c.bytes);
    }
}

TEST_F(LauncherHttpClientTest, AMisplacedRangeIsRetriedFromTheBytesKept) {
    HttpClient::ContentPtr content = download("/misplaced", 1000);
    content->RetryMode = ERequestRetryMode::IntervalNone;
    // Every later answer starts at 0: the download never completes, but never takes those bytes.
    const plat::TaskHandle handle = client->startTask(client->IDoGetRequest(content));
    for (int i = 0; i < 400 && failures.size() < 3; ++i) {
        kit.runner.advance(1, 1e-3);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GE(failures.size(), 3u);
    EXPECT_TRUE(successes.empty());
    const auto asked = server.asked();
    for (std::size_t i = 1; i < asked.size(); ++i) EXPECT_EQ(asked[i], "bytes=300-999");
    content->Abort();
    for (int i = 0; i < 200 && handle.isRunning(); ++i) kit.runner.advance(1, 1e-3);
}

TEST_F(LauncherHttpClientTest, AnswersOverTheCapAreRefused) {
    for (const char* path : {"/big", "/stream"}) {
        SCOPED_TRACE(path);
        failures.clear();
        HttpClient::ContentPtr content = download(path, 0);
        content->MaxBytes = 1000;
        ASSERT_TRUE(run(client->IDoGetRequest(content)));
        EXPECT_TRUE(successes.empty());
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].Result, EHttpRequestResult::Success);
    }
    // Under the cap it comes whole.
    HttpClient::ContentPtr content = download("/big", 0);
    content->MaxBytes = 2000;
    ASSERT_TRUE(run(client->IDoGetRequest(content)));
    ASSERT_EQ(successes.size(), 1u);
    EXPECT_EQ(successes[0].Data.size(), 2000u);
}

TEST_F(LauncherHttpClientTest, LogsCarrySizesButNoBody) {
    HttpClient::ContentPtr content = download("/chunks", 1000);
    content->ContentType = EGetResponseContentType::String;
    ASSERT_TRUE(run(client->IDoGetRequest(content)));
    ASSERT_EQ(successes.size(), 1u);
    EXPECT_TRUE(log.contains("size:1000"));
    EXPECT_FALSE(log.contains(thousandBytes().substr(0, 40)));
}

TEST(LauncherTransportTableTest, RetryWaitsTimeOutsAndRangeStarts) {
    const struct {
        ERequestRetryMode mode;
        int retry;
        float wait;
    } waits[] = {{ERequestRetryMode::IntervalMultiply2, 1, 2},  {ERequestRetryMode::IntervalMultiply2, 5, 32},
                 {ERequestRetryMode::IntervalMultiply2, 7, 32}, {ERequestRetryMode::Interval1, 9, 1},
                 {ERequestRetryMode::Interval5, 1, 5},          {ERequestRetryMode::Interval30, 1, 30},
                 {ERequestRetryMode::IntervalNone, 3, 0}};
    for (const auto& c : waits) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 100 + c.retry);
        EXPECT_EQ(HttpClient::GetAutoRetryInterval(c.mode, c.retry), c.wait);
    }
    EXPECT_EQ(HttpClient::DownloadTimeoutSeconds(0, std::uint64_t{100} << 20), 1000.0);
    EXPECT_EQ(HttpClient::DownloadTimeoutSeconds(0, std::uint64_t{2} << 20), 60.0);
    EXPECT_EQ(HttpClient::DownloadTimeoutSeconds(5, std::uint64_t{100} << 20), 5.0);
    const struct {
        const char* header;
        std::optional<std::uint64_t> start;
    } ranges[] = {{"bytes 400-999/1000", 400},
                  {"bytes 0-0/1", 0},
                  {"bytes */1000", std::nullopt},
                  {"items 1-2/3", std::nullopt},
                  {"bytes x-1/2", std::nullopt}};
    for (const auto& c : ranges) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(ContentRangeStart(c.header), c.start);
    }
    const struct {
        const char* header;
        bool end;
    } ends[] = {{"bytes 0-6/7", true},   {"bytes 300-599/1000", false}, {"bytes 900-999/1000", true},
                {"bytes 0-217/7", true}, {"bytes 0-6/*", false},        {"bytes 0-6/0", false}};
    for (const auto& c : ends) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(ContentRangeReachesEnd(c.header), c.end);
    }
}

}  // namespace http_client_test
}  // namespace m3::launcher
