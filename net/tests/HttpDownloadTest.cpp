/*
 * Runs HttpClient against loopback servers and checks what it writes to disk, what it reports and
 * which Range headers it sends. Server plays the remote side and logs the requests; the fixture
 * owns the game loop, a temporary folder and the lists that the callbacks fill. A test builds a
 * request with download(), adjusts its fields, then calls run(), which turns frames until the
 * client's task ends. Handlers run on server threads while assertions run on the test thread, so
 * the shared log sits behind a mutex and the counters are atomic.
 */
#include "core/app/HttpClient.h"
#include "core/files/FileHelper.h"
#include "core/tests/AppTestKit.h"

#include "platform/tests/LoopbackCertificate.h"
#include "platform/tests/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace m3 {
namespace http_download_test {

using plat::test::LoopbackHttpServer;
using ContentPtr = HttpClient::ContentPtr;

// The letters cycle every 26 bytes, so a tail joined at the wrong offset shows up: byte 300 must
// be 'o' (300 % 26 = 14) and byte 400 must be 'k' (400 % 26 = 10).
std::string thousandBytes() {
    std::string text;
    for (int i = 0; i < 1000; ++i) text.push_back(static_cast<char>('a' + i % 26));
    return text;
}

// Binary mode keeps the bytes exact. A missing file reads as an empty string, so a comparison with
// the expected bytes fails instead of throwing.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// A client whose free space a test decides.
class SpaceClient : public HttpClient {
public:
    std::uint64_t freeBytes = std::uint64_t{1} << 40;

protected:
    std::uint64_t FreeSpaceBytes(const std::filesystem::path&) const override { return freeBytes; }
};

// "/data": 1000 bytes with range support; "/norange": always the whole body with 200;
// "/short": the first answer is 300 bytes with 200, later ones as "/data"; "/slow": "/data" after
// a pause, counting the answers under way; "/missing": 404. Records every Range header.
struct Server {
    std::mutex mutex;
    std::vector<std::string> ranges;
    std::atomic<int> hits{0};
    std::atomic<int> shortCalls{0};
    std::atomic<int> running{0};
    std::atomic<int> mostRunning{0};
    // Declared last, because the handlers use the members above through this: they exist before
    // the first request can arrive, and the server is destroyed before them.
    LoopbackHttpServer http{[this](httplib::Server& server) {
        auto note = [this](const httplib::Request& req) {
            std::lock_guard lock(mutex);
            ranges.push_back(req.get_header_value("Range"));
            ++hits;
        };
        server.Get("/data", [note](const httplib::Request& req, httplib::Response& res) {
            note(req);
            // httplib cuts this body to the requested range by itself and answers 206, so
            // bytes=400-999 yields 600 bytes.
            res.set_content(thousandBytes(), "application/octet-stream");
        });
        server.Get("/norange", [note](const httplib::Request& req, httplib::Response& res) {
            note(req);
            res.set_header("Content-Length", "1000");
            res.set_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                const std::string all = thousandBytes();
                sink.write(all.data(), all.size());
                sink.done();
                return true;
            });
            res.status = 200;  // whatever range was asked
        });
        server.Get("/short", [this, note](const httplib::Request& req, httplib::Response& res) {
            note(req);
            if (shortCalls++ == 0) {
                // The header promises just 300 bytes, so the answer is complete as HTTP goes, and
                // only the client's knowledge of the size, 1000, reveals that 700 are still due.
                res.set_header("Content-Length", "300");
                res.set_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                    const std::string part = thousandBytes().substr(0, 300);
                    sink.write(part.data(), part.size());
                    sink.done();
                    return true;
                });
                res.status = 200;
                return;
            }
            res.set_content(thousandBytes(), "application/octet-stream");
        });
        server.Get("/slow", [this, note](const httplib::Request& req, httplib::Response& res) {
            note(req);
            const int now = ++running;
            int seen = mostRunning;
            // Raises the maximum without a lock. When the exchange fails, seen is reloaded with
            // the stored value, so the loop ends once that value is at least now or the exchange
            // succeeds.
            while (now > seen && !mostRunning.compare_exchange_weak(seen, now)) {
            }
            // The pause makes parallel requests overlap; without it each could finish before the
            // next began, and mostRunning would say nothing about the client.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            --running;
            res.set_content(thousandBytes(), "application/octet-stream");
        });
        // A body that never ends, whatever was asked.
        server.Get("/endless", [note](const httplib::Request& req, httplib::Response& res) {
            note(req);
            res.set_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                const std::string block(65536, 'e');
                return sink.write(block.data(), block.size());
            });
        });
        server.Get("/missing", [note](const httplib::Request& req, httplib::Response& res) {
            note(req);
            res.status = 404;
        });
    }};
    std::vector<std::string> asked() {
        std::lock_guard lock(mutex);
        return ranges;
    }
};

class HttpDownloadTest : public ::testing::Test {
protected:
    // It stands ahead of server and kit so that it is in force before either is built and until
    // both are gone.
    plat::test::PlainHttpAllowed plainAllowed;  // the loopback servers speak plain HTTP
    HttpDownloadTest() {
        kit.startGame();
        client = &kit.scene().createRoot("Http").addComponent<SpaceClient>();
        frames(2);
    }

    void frames(int count, double seconds = 1e-3) { kit.runner.advance(count, seconds); }
    // Starts the task on the client and steps the game loop until it ends. The 1 ms sleep gives
    // the server threads real time between frames. After 5000 turns it gives up and returns false,
    // so a hung download fails its ASSERT_TRUE instead of blocking the suite.
    bool run(plat::Task task) {
        const plat::TaskHandle handle = client->startTask(std::move(task));
        for (int i = 0; i < 5000 && handle.isRunning(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !handle.isRunning();
    }
    // Only builds the request; nothing is sent until the test hands it to the client, so fields
    // can still be changed. An empty file name leaves SavePath empty, which asks for a download
    // into memory. Both callbacks append to the fixture's lists, so a test can check how often
    // each was called.
    ContentPtr download(const std::string& path, const std::string& file, std::uint64_t size) {
        auto content = std::make_shared<GetRequestContent>();
        content->Url = server.http.url(path);
        content->SavePath = file.empty() ? std::string() : (folder.path() / file).string();
        content->Size = size;
        content->Success = [this](const GetResponseContent& response) { successes.push_back(response); };
        content->Failed = [this](const GetResponseContent& response) { failures.push_back(response); };
        return content;
    }

    // Members are destroyed in reverse order, so kit goes away before the server its client talks
    // to.
    Server server;
    test::AppTestKit kit;
    test::TempFolder folder;
    SpaceClient* client = nullptr;
    std::vector<GetResponseContent> successes;
    std::vector<GetResponseContent> failures;
};

struct ResumeCase {
    const char* path;
    const char* range;
};

// Both paths get the same ranged request but answer differently. /data sends the 600 missing
// bytes, which join the 400 kept; /norange sends all 1000 with 200, and the client must drop the
// 400 or the file would hold 1400 bytes.
TEST_F(HttpDownloadTest, ResumesAt400Of1000WithAndWithoutRangeSupport) {
    const ResumeCase cases[] = {{"/data", "bytes=400-999"}, {"/norange", "bytes=400-999"}};
    for (const ResumeCase& c : cases) {
        SCOPED_TRACE(c.path);
        successes.clear();
        ContentPtr content = download(c.path, "res.bin", 1000);
        content->IsBreakpointContinuation = true;
        const std::string target = content->SavePath;
        std::filesystem::remove(target);
        folder.put(std::string("res.bin") + GetRequestContent::kPartSuffix, thousandBytes().substr(0, 400));
        // The server's log grows through the whole test, so each case counts from where it stood.
        const std::size_t before = server.asked().size();
        ASSERT_TRUE(run(client->IDoGetRequest(content)));
        ASSERT_EQ(successes.size(), 1U);
        EXPECT_TRUE(successes[0].Content.empty());
        EXPECT_TRUE(successes[0].Data.empty());
        EXPECT_EQ(readFile(target), thousandBytes());
        EXPECT_FALSE(std::filesystem::exists(target + GetRequestContent::kPartSuffix));
        ASSERT_EQ(server.asked().size(), before + 1);
        EXPECT_EQ(server.asked().back(), c.range);
        EXPECT_FLOAT_EQ(content->Progress, 1.0F);
    }
    EXPECT_TRUE(failures.empty());
}

// A kill after the last byte and before the check leaves a whole part file: it is checked as
// it is (a range past its end would be refused for ever), and only a bad one is fetched again.
TEST_F(HttpDownloadTest, AWholePartFileLeftByAKillIsCheckedWithoutAskingForMore) {
    const std::string whole = thousandBytes();
    std::string wrong = whole;
    // Flipping the lowest bit turns the 'g' at offset 500 into 'f'. The length stays 1000, so the
    // MD5 is the only check that can tell.
    wrong[500] = static_cast<char>(wrong[500] ^ 1);
    const struct {
        const char* name;
        std::string part;
        // asked lists the requests expected in each case: none when the part already matches, one
        // for the full range when it has to be thrown away.
        std::vector<std::string> asked;
    } cases[] = {{"the part is the resource", whole, {}}, {"the part fails its MD5", wrong, {"bytes=0-999"}}};
    folder.put("whole.bin", whole);
    const std::string md5 =
        FileHelper::GetMD5HashFromFilePath((folder.path() / "whole.bin").string()).value();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        successes.clear();
        ContentPtr content = download("/data", "kept.bin", 1000);
        content->IsBreakpointContinuation = true;
        content->RetryMode = ERequestRetryMode::Interval1;
        content->Md5 = md5;
        std::filesystem::remove(content->SavePath);
        folder.put(std::string("kept.bin") + GetRequestContent::kPartSuffix, c.part);
        const std::size_t before = server.asked().size();
        ASSERT_TRUE(run(client->IDoGetRequest(content)));
        ASSERT_EQ(successes.size(), 1U);
        EXPECT_EQ(readFile(content->SavePath), whole);
        EXPECT_FALSE(std::filesystem::exists(content->SavePath + GetRequestContent::kPartSuffix));
        const std::vector<std::string> asked = server.asked();
        EXPECT_EQ(std::vector<std::string>(asked.begin() + static_cast<std::ptrdiff_t>(before), asked.end()),
                  c.asked);
    }
}

// The first answer covers bytes 0 to 299, so the client keeps them and asks for 300-999; 300 + 700
// gives the full 1000. The short answer must not surface as a failure.
TEST_F(HttpDownloadTest, AShortAttemptAsksForTheRestWithoutARetry) {
    ContentPtr content = download("/short", "short.bin", 1000);
    ASSERT_TRUE(run(client->IDoGetRequest(content)));
    ASSERT_EQ(successes.size(), 1U);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(readFile(content->SavePath), thousandBytes());
    EXPECT_EQ(server.asked(), (std::vector<std::string>{"bytes=0-999", "bytes=300-999"}));
}

TEST_F(HttpDownloadTest, AFileFailingItsChecksNeverReachesItsPlace) {
    ContentPtr content = download("/data", "sum.bin", 1000);
    content->Md5 = "00000000000000000000000000000000";
    ASSERT_TRUE(run(client->IDoGetRequest(content)));
    EXPECT_TRUE(successes.empty());
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_EQ(failures[0].Result, EHttpRequestResult::Failed);
    EXPECT_FALSE(std::filesystem::exists(content->SavePath));
    EXPECT_FALSE(std::filesystem::exists(content->SavePath + GetRequestContent::kPartSuffix));

    // The same download with the right sum goes through, which shows that the sum alone caused the
    // failure above.
    folder.put("whole.bin", thousandBytes());
    ContentPtr good = download("/data", "good.bin", 1000);
    good->Md5 = FileHelper::GetMD5HashFromFilePath((folder.path() / "whole.bin").string()).value();
    ASSERT_TRUE(run(client->IDoGetRequest(good)));
    ASSERT_EQ(successes.size(), 1U);
    EXPECT_EQ(readFile(good->SavePath), thousandBytes());
}

// The body has no end, so the task can finish within the limit of run() only if the client itself
// breaks off the transfer. That counts as one failure, and neither the target nor the part may
// stay on disk.
TEST_F(HttpDownloadTest, AFileAnswerLongerThanItsSizeIsCutAndNeverReachesItsPlace) {
    ContentPtr content = download("/endless", "endless.bin", 1000);
    ASSERT_TRUE(run(client->IDoGetRequest(content)));
    EXPECT_TRUE(successes.empty());
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_FALSE(std::filesystem::exists(content->SavePath));
    EXPECT_FALSE(std::filesystem::exists(content->SavePath + GetRequestContent::kPartSuffix));
}

TEST_F(HttpDownloadTest, MemoryDownloadsHandOverTextOrBytes) {
    ContentPtr text = download("/data", "", 0);
    ASSERT_TRUE(run(client->IDoGetRequest(text)));
    ContentPtr bytes = download("/data", "", 0);
    bytes->ContentType = EGetResponseContentType::Stream;
    ASSERT_TRUE(run(client->IDoGetRequest(bytes)));
    ASSERT_EQ(successes.size(), 2U);
    EXPECT_EQ(successes[0].Content, thousandBytes());
    EXPECT_EQ(std::string(successes[1].Data.begin(), successes[1].Data.end()), thousandBytes());
    EXPECT_TRUE(successes[1].Content.empty());
    EXPECT_EQ(server.asked(), (std::vector<std::string>{"", ""}));  // size 0: no range
}

// With seven answers of 150 ms each and a limit of five, at least two items have to wait for a
// free place.
TEST_F(HttpDownloadTest, SevenItemsDownloadFiveAtATime) {
    std::vector<ContentPtr> list;
    for (int i = 0; i < 7; ++i) list.push_back(download("/slow", "item" + std::to_string(i), 1000));
    std::vector<int> counts;
    int completed = 0;
    std::uint64_t lastBytes = 0;
    std::uint64_t lastTotal = 0;
    ASSERT_TRUE(run(client->IDoGetListRequest(
        list,
        [&](std::uint64_t bytes, std::uint64_t total) {
            lastBytes = bytes;
            lastTotal = total;
        },
        [&](int finished, int total) {
            EXPECT_EQ(total, 7);
            // The same count may be reported many times in a row; keeping only the changes leaves
            // a short list whose order can be checked.
            if (counts.empty() || counts.back() != finished) counts.push_back(finished);
        },
        [&] { ++completed; })));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(successes.size(), 7U);
    // The upper bound is the client's limit. The lower one only proves that requests overlap,
    // since reaching exactly five depends on thread timing.
    EXPECT_LE(server.mostRunning, 5);
    EXPECT_GE(server.mostRunning, 2);
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), 0);
    EXPECT_EQ(counts.back(), 7);
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(lastBytes, 7000U);
    EXPECT_EQ(lastTotal, 7000U);
}

TEST_F(HttpDownloadTest, HeadTellsTheSizeAndAFailureWithoutRetryTellsNothing) {
    std::vector<std::uint64_t> sizes;
    auto onSize = [&sizes](std::uint64_t size) { sizes.push_back(size); };
    ASSERT_TRUE(run(client->IGetFileSize(server.http.url("/data"), onSize, ERequestRetryMode::NotRetry, 0)));
    ASSERT_TRUE(
        run(client->IGetFileSize(server.http.url("/missing"), onSize, ERequestRetryMode::NotRetry, 0)));
    // The single entry comes from /data: the 404 must not call onSize at all, not even with 0.
    EXPECT_EQ(sizes, (std::vector<std::uint64_t>{1000}));

    ContentPtr content = download("/data", "sized.bin", 0);
    // With Size 0 the client first asks for the length, 1000, and then uses it for the range
    // bytes=0-999; without this flag size 0 sends no Range header.
    content->IsAutoRequestFileSize = true;
    std::uint64_t told = 0;
    content->HandleGetFileSize = [&told](std::uint64_t size) { told = size; };
    ASSERT_TRUE(run(client->IDoGetRequest(content)));
    EXPECT_EQ(told, 1000U);
    EXPECT_EQ(server.asked().back(), "bytes=0-999");
    EXPECT_EQ(successes.size(), 1U);
}

// Whatever plain HTTP may do, an HTTPS address never steps down to it on a redirect.
TEST_F(HttpDownloadTest, ARedirectFromHttpsToPlainHttpIsAFailureOnEveryPath) {
    plat::test::LoopbackCertificate cert;
    // The fixture permits plain HTTP, so a refusal here must come from the step down from HTTPS
    // and not from a general ban.
    LoopbackHttpServer tls(cert.certFile(), cert.keyFile(), [this](httplib::Server& https) {
        https.Get("/down", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(server.http.url("/data"));
        });
    });
    // The client must accept this certificate; otherwise the connection would fail before any
    // redirect was seen.
    kit.platform().net().setCaFile(cert.certFile());
    struct Case {
        const char* name;
        const char* file;
        std::uint64_t size;
    };
    for (const Case& c : {Case{"into a file", "down.bin", 1000}, Case{"into memory", "", 0}}) {
        SCOPED_TRACE(c.name);
        failures.clear();
        ContentPtr content = download("/data", c.file, c.size);
        content->Url = tls.url("/down");
        ASSERT_TRUE(run(client->IDoGetRequest(content)));
        EXPECT_TRUE(successes.empty());
        ASSERT_EQ(failures.size(), 1U);
        EXPECT_EQ(failures[0].Result, EHttpRequestResult::Failed);
        EXPECT_EQ(failures[0].Exception, "redirect refused: only HTTPS is allowed");
        EXPECT_EQ(failures[0].ResponseCode, 302);
        if (!content->SavePath.empty()) {
            EXPECT_FALSE(std::filesystem::exists(content->SavePath));
            EXPECT_EQ(content->AlreadyDownloadSize, 0U);
        }
    }
    std::vector<std::uint64_t> sizes;
    auto onSize = [&sizes](std::uint64_t size) { sizes.push_back(size); };
    ASSERT_TRUE(run(client->IGetFileSize(tls.url("/down"), onSize, ERequestRetryMode::NotRetry, 0)));
    EXPECT_TRUE(sizes.empty());
    // Checked after all three requests: the plain server was not contacted, so the redirect was
    // refused and not merely followed and discarded.
    EXPECT_EQ(server.hits, 0);
}

// The space must exceed the size: 1000 free bytes for a 1000-byte file are refused, 1001 are
// enough.
TEST_F(HttpDownloadTest, FreeSpaceEqualToTheSizeIsNotEnough) {
    struct Case {
        std::uint64_t freeBytes;
        bool downloads;
    };
    for (const Case& c : {Case{1000, false}, Case{1001, true}}) {
        SCOPED_TRACE(c.freeBytes);
        successes.clear();
        failures.clear();
        client->freeBytes = c.freeBytes;
        const int hits = server.hits;
        ContentPtr content = download("/data", "space.bin", 1000);
        // A retry mode is set to show that lack of space is final: still one failure, Abort, and
        // no request.
        content->RetryMode = ERequestRetryMode::Interval1;
        ASSERT_TRUE(run(client->IDoGetRequest(content)));
        EXPECT_EQ(successes.size(), c.downloads ? 1U : 0U);
        EXPECT_EQ(server.hits - hits, c.downloads ? 1 : 0);
        if (!c.downloads) {
            ASSERT_EQ(failures.size(), 1U);
            EXPECT_EQ(failures[0].Result, EHttpRequestResult::Abort);
        }
    }
}

// With no timeout given, the limit is 10 s for each whole MiB and at least 60 s: 20971520 bytes
// are 20 MiB and give 200 s, while 7340031 is one byte short of 7 MiB, counts as 6 and gives 60 s.
// A positive timeout replaces the rule, so 5 stays 5 even for 20 MiB, and a negative one such as
// -3 counts as not given.
TEST(HttpDownloadTimeoutTest, TimeoutGrowsWithTheSize) {
    struct Case {
        std::int32_t timeout;
        std::uint64_t size;
        double seconds;
    };
    const Case cases[] = {
        {0, 3145728, 60.0}, {0, 20971520, 200.0}, {0, 0, 60.0},
        {0, 7340031, 60.0}, {5, 20971520, 5.0},   {-3, 0, 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(HttpClient::DownloadTimeoutSeconds(c.timeout, c.size), c.seconds);
    }
}

}  // namespace http_download_test
}  // namespace m3
