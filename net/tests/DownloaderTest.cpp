/*
 * Takes Downloader through finished, failed, stalled, disposed and refused transfers against
 * loopback servers, and checks its time-out table without a network. The server chooses its
 * behaviour from the first path segment and records each path and Range header. The fixture starts
 * downloads as tasks on a component and advances frames with short sleeps, so that the server's
 * threads keep up. Callbacks write to fixture members, which tests with several cases reset
 * between runs, and the files left in the download folder show how a transfer ended.
 */
#include "net/transport/Downloader.h"

#include "core/files/FileHelper.h"
#include "core/files/PathTool.h"
#include "core/tests/AppTestKit.h"

#include "platform/tests/LoopbackCertificate.h"
#include "platform/tests/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace m3 {
namespace downloader_test {

namespace fs = std::filesystem;
using plat::test::LoopbackHttpServer;

constexpr std::size_t kBundleBytes = std::size_t{2} << 20;  // its time-out (20 s) outlasts a stall
// 409600 bytes, the offset that the resumed requests below ask from.
constexpr std::size_t kStallAfter = std::size_t{400} << 10;

const std::string& bundleBody() {
    static const std::string body = [] {
        std::string text(kBundleBytes, '\0');
        // The i / 7 term matters. With i * 131 alone the pattern would repeat every 256 bytes, and
        // as 409600 is a multiple of 256, the bytes at the resume point would equal those at the
        // start; a wrongly joined file could then pass for a right one over that stretch.
        for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
        return text;
    }();
    return body;
}

std::string readFile(const fs::path& path) {
    // A missing file reads as empty text, so comparing it with expected content fails the check
    // instead of throwing.
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the bytes are on file when this
    // returns. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

// A provider answer of `body` with its length and status 200, whatever range was asked.
void wholeAnswer(httplib::Response& res, std::string body) {
    res.set_header("Content-Length", std::to_string(body.size()));
    // The provider runs after the handler has returned, so it holds its own copy of the body.
    res.set_content_provider("application/octet-stream", [body](size_t, httplib::DataSink& sink) {
        sink.write(body.data(), body.size());
        sink.done();
        return true;
    });
    res.status = 200;
}

// "/b/NAME": the bundle with range support; "/norange/NAME": always all of it with 200;
// "/stall/NAME": the first 400 KiB, then nothing until released; "/badrange/NAME": a 206 whose
// Content-Range starts at 0 whatever was asked; "/missing/NAME": 404. Records paths and ranges.
struct Server {
    // The state the handlers use is declared before the server, which is therefore destroyed
    // first, while that state still exists.
    std::mutex mutex;
    std::vector<std::string> paths;
    std::vector<std::string> ranges;
    std::atomic<bool> release{false};
    LoopbackHttpServer http{[this](httplib::Server& server) {
        // The first group is the route and the second the bundle name: "/b/ui.ab" gives "b" and
        // "ui.ab". Downloader adds the name to the URL it is given, so tests pass just the route.
        server.Get(R"(/(\w+)/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // Held only while recording, so a stalled answer does not block asked() or
                // askedPaths().
                std::lock_guard lock(mutex);
                paths.push_back(req.path);
                ranges.push_back(req.get_header_value("Range"));
            }
            const std::string route = req.matches[1];
            if (route == "b") {
                res.set_content(bundleBody(), "application/octet-stream");
            } else if (route == "norange") {
                wholeAnswer(res, bundleBody());
            } else if (route == "stall") {
                res.set_content_provider(kBundleBytes, "application/octet-stream",
                                         [this](size_t offset, size_t, httplib::DataSink& sink) {
                                             // The first call, at offset 0, sends 409600 bytes.
                                             // The next comes with offset 409600 and waits for the
                                             // release, at most 1000 times 10 ms, then returns
                                             // false to break off the answer short of its
                                             // announced length.
                                             if (offset < kStallAfter) {
                                                 sink.write(bundleBody().data() + offset,
                                                            kStallAfter - offset);
                                                 return true;
                                             }
                                             for (int i = 0; i < 1000 && !release; ++i)
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                             return false;
                                         });
            } else if (route == "badrange") {
                wholeAnswer(res, bundleBody().substr(0, 100));
                res.set_header("Content-Range", "bytes 0-99/" + std::to_string(kBundleBytes));
                // Has to come after wholeAnswer, which sets 200.
                res.status = 206;
            } else {
                res.status = 404;
            }
        });
    }};
    ~Server() { release = true; }  // before the server stops, so a stalled answer ends
    std::vector<std::string> asked() {
        // Returns a copy made under the lock, since the server's threads may still be adding
        // entries.
        std::lock_guard lock(mutex);
        return ranges;
    }
    std::vector<std::string> askedPaths() {
        std::lock_guard lock(mutex);
        return paths;
    }
};

// Has no behaviour of its own; it gives the download tasks a component to run on.
class Host : public plat::Component {};

class DownloaderTest : public ::testing::Test {
protected:
    plat::test::PlainHttpAllowed plainAllowed;  // the loopback servers speak plain HTTP
    DownloaderTest() {
        kit.startGame();
        host = &kit.scene().createRoot("Launcher").addComponent<Host>();
        writeFile(kit.data.path() / "whole.bin", bundleBody());
        // Computed from the bundle rather than written down, so it follows any change to the
        // pattern or the size.
        md5 = FileHelper::GetMD5HashFromFilePath((kit.data.path() / "whole.bin").string()).value();
    }

    std::shared_ptr<Downloader> downloader(std::string name, bool withMd5 = true,
                                           std::uint64_t size = kBundleBytes) {
        // An empty MD5 stands for none given: the content is not compared, and a part file is not
        // resumed.
        auto d = Downloader::Create(kit.platform(), {std::move(name), size, withMd5 ? md5 : std::string()});
        d->OnProgressChange = [this](Downloader& self) { progress.push_back(self.CurrentSize()); };
        d->OnComplete = [this](Downloader&) { ++completed; };
        return d;
    }
    void frames(int count, double seconds) { kit.runner.advance(count, seconds); }
    // Runs the download in 0.1 s frames with real time for the loopback server; bounded.
    void run(Downloader& d, const std::string& route) {
        host->startTask(d.Download(server.http.url("/" + route)));
        // Each millisecond slept goes with 0.1 s of game time, so 50 frames without new bytes
        // already make up the five-second stall limit. The loop ends after 3000 frames at the
        // latest.
        for (int i = 0; i < 3000 && !d.IsDone(); ++i) {
            frames(1, 0.1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(d.IsDone());
    }
    fs::path folder() const { return PathTool::DownloadAssetBundlePath_Download(); }
    fs::path part(const std::string& name) const { return folder() / (name + Downloader::kPartSuffix); }
    void putPart(const std::string& name, const std::string& text) {
        // A test may leave a part file before any download has made the folder.
        fs::create_directories(folder());
        writeFile(part(name), text);
    }

    // Declared before the kit, so the app and its transfers are gone before the server stops.
    Server server;
    test::AppTestKit kit;
    Host* host = nullptr;
    std::string md5;
    std::vector<std::int64_t> progress;
    int completed = 0;
};

TEST_F(DownloaderTest, AWholeBundleIsCheckedAndPutInPlace) {
    struct Case {
        const char* name;
        bool withMd5;
        std::uint64_t size;
    };
    // A size of 0 means unknown: the last case delivers 2 MiB and still has to succeed.
    const Case cases[] = {
        {"ui.ab", true, kBundleBytes}, {"nomd5.ab", false, kBundleBytes}, {"nosize.ab", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        progress.clear();
        completed = 0;
        // Without an MD5 a leftover is never taken as the start.
        if (!c.withMd5) putPart(c.name, "stale");
        // Shows that a finished download replaces the bundle already in place.
        writeFile(folder() / c.name, "an older bundle");
        auto d = downloader(c.name, c.withMd5, c.size);
        run(*d, "b");
        EXPECT_EQ(d->Error(), "");
        EXPECT_EQ(completed, 1);
        EXPECT_TRUE(readFile(folder() / c.name) == bundleBody());  // no dump of 2 MiB on failure
        EXPECT_FALSE(fs::exists(part(c.name)));
        ASSERT_FALSE(progress.empty());
        // Reported sizes must not step back, and the last one is the whole bundle.
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_EQ(progress.back(), static_cast<std::int64_t>(kBundleBytes));
        EXPECT_EQ(server.askedPaths().back(), std::string("/b/") + c.name);
        // No Range header was sent. Had the five-byte "stale" leftover been taken as a start, this
        // would read "bytes=5-".
        EXPECT_EQ(server.asked().back(), "");
    }
}

TEST_F(DownloaderTest, ABundleFailingItsChecksNeverReachesItsPlace) {
    struct Case {
        const char* why;
        const char* route;
        std::string md5;
        std::uint64_t size;
        std::string partBefore;  // a resumable start
        const char* error;       // the end of the error text
    };
    // Apart from the checksum and range cases the MD5 is empty, so the size or the status alone
    // decides. The bundle has 2097152 bytes, ten fewer or ten more than the two wrong sizes. The
    // range case needs the real MD5, as nothing is resumed without one: its 1000-byte part makes
    // the request start at byte 1000, while the answer starts at 0.
    const Case cases[] = {
        {"bad checksum", "b", "00000000000000000000000000000000", kBundleBytes, "", "MD5 mismatch"},
        {"short of the size", "b", "", kBundleBytes + 10, "", "was due"},
        {"longer than the size", "b", "", kBundleBytes - 10, "", "longer than the 2097142 bytes due"},
        {"not found", "missing", "", kBundleBytes, "", "HTTP/1.1 404"},
        {"wrong range", "badrange", md5, kBundleBytes, bundleBody().substr(0, 1000), "asked range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        completed = 0;
        if (!c.partBefore.empty()) putPart("bad.ab", c.partBefore);
        auto d = Downloader::Create(kit.platform(), {"bad.ab", c.size, c.md5});
        d->OnComplete = [this](Downloader&) { ++completed; };
        run(*d, c.route);
        const std::string prefix = server.http.url(std::string("/") + c.route + "/bad.ab:");
        // Finding the prefix at position 0 means the error text starts with the full bundle URL
        // and a colon; the reason is looked for separately.
        EXPECT_EQ(d->Error().rfind(prefix, 0), 0U) << d->Error();
        EXPECT_NE(d->Error().find(c.error), std::string::npos) << d->Error();
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(fs::exists(folder() / "bad.ab"));
        // Unlike after a time-out, the part file goes too, so bytes that failed a check are not
        // resumed later.
        EXPECT_FALSE(fs::exists(part("bad.ab")));
    }
}

TEST_F(DownloaderTest, AStalledTransferTimesOutAndIsResumedLater) {
    auto d = downloader("big.ab");
    host->startTask(d->Download(server.http.url("/stall")));
    // Let the first 400 KiB in on frames too short to count towards the stall.
    for (int i = 0; i < 5000 && d->CurrentSize() < static_cast<std::int64_t>(kStallAfter); ++i) {
        frames(1, 1e-4);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(d->CurrentSize(), static_cast<std::int64_t>(kStallAfter));
    // The two steps lie on either side of the five-second limit, at 4.9 and 5.1 s, so rounding in
    // the summed frame times cannot decide the result.
    frames(49, 0.1);
    EXPECT_FALSE(d->IsDone());  // 4.9 s without progress
    frames(2, 0.1);
    ASSERT_TRUE(d->IsDone());
    EXPECT_EQ(d->Error(), "time_out");
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(fs::exists(folder() / "big.ab"));
    // The part file stays after a time-out and holds exactly the bytes received, which is what
    // makes resuming possible.
    ASSERT_TRUE(readFile(part("big.ab")) == bundleBody().substr(0, kStallAfter));

    struct Case {
        const char* route;
        bool withMd5;
        const char* range;  // asked by the resumed download
    };
    const Case cases[] = {
        {"b", true, "bytes=409600-"},        // 206 from 400 KiB on, appended
        {"norange", true, "bytes=409600-"},  // 200: the file starts afresh
        {"b", false, ""},                    // without an MD5 nothing is resumed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + (c.withMd5 ? " with MD5" : " without MD5"));
        completed = 0;
        // Put back for each case, because a successful run leaves no part file behind.
        putPart("big.ab", bundleBody().substr(0, kStallAfter));
        auto again = downloader("big.ab", c.withMd5);
        run(*again, c.route);
        EXPECT_EQ(again->Error(), "");
        EXPECT_EQ(completed, 1);
        // Byte positions count from 0, so after 409600 stored bytes the first one missing is
        // number 409600.
        EXPECT_EQ(server.asked().back(), c.range);
        // Comparing the whole content also catches a 200 answer appended to the old part, which
        // would be 400 KiB too long.
        EXPECT_TRUE(readFile(folder() / "big.ab") == bundleBody());
        EXPECT_FALSE(fs::exists(part("big.ab")));
    }
}

TEST_F(DownloaderTest, DisposeStopsTheTransferWithoutAnEnd) {
    auto d = downloader("big.ab");
    const plat::TaskHandle task = host->startTask(d->Download(server.http.url("/stall")));
    // Waits for the first bytes, so that Dispose meets a transfer under way and not one still
    // connecting.
    for (int i = 0; i < 5000 && d->CurrentSize() == 0; ++i) {
        frames(1, 1e-4);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    d->Dispose();
    // Gives the task and the web client frames in which to wind down before they are checked.
    frames(2, 0.1);
    EXPECT_FALSE(task.isRunning());
    EXPECT_EQ(kit.platform().net().activeCount(), 0U);
    EXPECT_EQ(completed, 0);
}

TEST_F(DownloaderTest, ANonRegularOrOutsideTargetIsRefusedUntouched) {
    const fs::path outside = kit.data.path() / "outside.txt";
    writeFile(outside, "keep me");
    fs::create_directories(folder() / "dir.ab");
    writeFile(folder() / "dir.ab" / "inside", "keep me too");
    // Here a directory stands where the part file would go, while the bundle's own name is free.
    fs::create_directories(folder() / "part.ab.part");
    writeFile(folder() / "other.ab", "a bundle");
    // Both are links but are refused for different reasons: link.ab leads to a file inside the
    // folder and fails as not regular, while away.ab leads out of the folder and fails as a name.
    fs::create_symlink(folder() / "other.ab", folder() / "link.ab");
    fs::create_symlink(outside, folder() / "away.ab");
    struct Case {
        const char* name;
        const char* error;
    };
    // The last two names leave the folder without any link. Joining a path with an absolute one
    // yields the absolute one, so "/etc/hostname" would drop the folder altogether.
    const Case cases[] = {
        {"dir.ab", "not a regular file"},          {"part.ab", "not a regular file"},
        {"link.ab", "not a regular file"},         {"away.ab", "refused bundle name"},
        {"../outside.txt", "refused bundle name"}, {"/etc/hostname", "refused bundle name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        completed = 0;
        auto d = downloader(c.name);
        host->startTask(d->Download(server.http.url("/b")));
        EXPECT_TRUE(d->IsDone());  // at once, inside the start
        EXPECT_NE(d->Error().find(c.error), std::string::npos) << d->Error();
        EXPECT_EQ(completed, 1);
    }
    // The refusal comes before any request is sent.
    EXPECT_TRUE(server.askedPaths().empty());
    EXPECT_EQ(readFile(outside), "keep me");
    EXPECT_EQ(readFile(folder() / "dir.ab" / "inside"), "keep me too");
    EXPECT_TRUE(fs::is_directory(folder() / "part.ab.part"));
    // The link itself must survive, not only the file it leads to.
    EXPECT_TRUE(fs::is_symlink(folder() / "link.ab"));
    EXPECT_EQ(readFile(folder() / "other.ab"), "a bundle");
}

TEST_F(DownloaderTest, ARedirectFromHttpsToPlainHttpEndsWithAnErrorAndNoFile) {
    plat::test::LoopbackCertificate cert;
    LoopbackHttpServer tls(cert.certFile(), cert.keyFile(), [this](httplib::Server& https) {
        https.Get(R"(/down/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            // Sends "/down/ui.ab" on to "/b/ui.ab" on the plain server. The fixture allows plain
            // HTTP, so the refusal expected below comes from the step down from HTTPS, not from
            // that general switch.
            res.set_redirect(server.http.url("/b/" + std::string(req.matches[1])));
        });
    });
    kit.platform().net().setCaFile(cert.certFile());
    auto d = downloader("ui.ab");
    host->startTask(d->Download(tls.url("/down")));
    for (int i = 0; i < 3000 && !d->IsDone(); ++i) {
        frames(1, 0.1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(d->IsDone());
    EXPECT_EQ(completed, 1);
    EXPECT_NE(d->Error().find("redirect refused: only HTTPS is allowed"), std::string::npos) << d->Error();
    EXPECT_FALSE(fs::exists(folder() / "ui.ab"));
    EXPECT_FALSE(fs::exists(part("ui.ab")));
    // Locked here because `paths` is read directly. askedPaths() takes the same mutex, which is
    // not recursive, so it must not be called while this lock is held.
    std::lock_guard lock(server.mutex);
    EXPECT_TRUE(server.paths.empty());
}

TEST(DownloaderTimeoutTest, FiveSecondsBelow500KiBThenASecondPer100KiB) {
    struct Case {
        std::uint64_t size;
        double seconds;
    };
    // Only whole steps of 100 KiB count: 2 MiB is 2048 KiB, 20 whole steps, so 20 s, and 1099 KiB
    // is 10 steps, so 10 s. Below 500 KiB the floor of 5 s holds, as one byte short of that size
    // shows.
    const Case cases[] = {
        {0, 5.0},        {499 * 1024 + 1023, 5.0}, {500 * 1024, 5.0},
        {2 << 20, 20.0}, {20 << 20, 204.0},        {1099 * 1024, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Exact comparison works because the expected results are whole seconds.
        EXPECT_EQ(Downloader::TimeoutSeconds(c.size), c.seconds);
    }
}

}  // namespace downloader_test
}  // namespace m3
