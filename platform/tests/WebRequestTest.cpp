/*
 * Drives web requests through a client against a loopback HTTP server that runs inside the test
 * process. A typical test builds a request, hands it to the client, pumps the client until the
 * request is done, and then checks result, status, headers, body or target file. Time-outs run on
 * a virtual clock that a test advances by hand, while the pump loop is bounded by the steady
 * clock. The routes and the tests share a release flag that frees a stalled handler. The last two
 * tests do without the fixture: one uses a bare client, the other lets the platform's frames move
 * the request.
 */
#include "platform/net/WebRequest.h"

#include "platform/HeadlessRunner.h"
#include "platform/base/Log.h"
#include "platform/net/WebClient.h"
#include "platform/tests/LoopbackCertificate.h"
#include "platform/tests/LoopbackHttpServer.h"
#include "platform/tests/TempFolder.h"
#include "platform/time/VirtualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace m3::plat {
namespace web_request_test {

using test::LoopbackHttpServer;

// The letters repeat every 26 bytes, so a slice cut at a wrong offset shows up unless it is off by
// a multiple of 26: byte 0 is 'a', byte 400 is 'k' (400 % 26 = 10).
std::string thousandBytes() {
    std::string text;
    for (int i = 0; i < 1000; ++i) text.push_back(static_cast<char>('a' + i % 26));
    return text;
}

// Gives an empty string for a file that cannot be opened, so a comparison with expected bytes
// fails rather than throws.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Replaces earlier content. The temporary stream closes at the end of the statement, so the bytes
// are on file before the next request starts.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Routes of the loopback server the tests share.
void routes(httplib::Server& server, std::atomic<bool>& release) {
    // No status is set, so httplib chooses it: 200 for the whole body, or 206 with the slice when
    // the request carries a Range header. The range tests rely on this.
    server.Get("/data", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(thousandBytes(), "application/octet-stream");
    });
    // A server without range support: the whole body with 200, whatever was asked.
    server.Get("/norange", [](const httplib::Request&, httplib::Response& res) {
        // This overload of the content provider takes no length, so the size is announced by hand
        // and must match thousandBytes().
        res.set_header("Content-Length", "1000");
        res.set_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
            const std::string all = thousandBytes();
            sink.write(all.data(), all.size());
            sink.done();
            return true;
        });
        // An explicit status keeps httplib from choosing 206 itself when a range was asked.
        res.status = 200;
    });
    // Claims a partial answer but gives bytes 0 to 99 whatever was asked, so a download resuming
    // at 400 gets a part that does not fit its file.
    server.Get("/badrange", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Range", "bytes 0-99/1000");
        res.set_header("Content-Length", "100");
        res.set_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
            const std::string part = thousandBytes().substr(0, 100);
            sink.write(part.data(), part.size());
            sink.done();
            return true;
        });
        res.status = 206;
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such thing", "text/plain");
    });
    server.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    // Leads from HTTP to a local file; the client must stop at the 302 and not follow it.
    server.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/hostname");
    });
    // Sends back what reached the server: method and X-Ask as headers, the body as content. If
    // X-Ask was not received, X-Asked comes back empty.
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("X-Method", req.method);
        res.set_header("X-Asked", req.get_header_value("X-Ask"));
        res.set_content(req.body, "text/plain");
    };
    server.Post("/echo", echo);
    server.Put("/echo", echo);
    // Answers only once the test lets it (or after 3 s at most).
    server.Get("/stall", [&release](const httplib::Request&, httplib::Response& res) {
        // The flag is read through a reference, so it must outlive the server. The cap of 300
        // turns lets the handler thread finish even if no one sets it.
        for (int i = 0; i < 300 && !release.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        res.set_content("late", "text/plain");
    });
}

// The order of the members matters, as they are built from top to bottom and destroyed in reverse.
// The clock and log come before the client that is built from them, and the release flag before
// the server whose handlers read it.
class WebRequestTest : public ::testing::Test {
protected:
    test::PlainHttpAllowed plainAllowed;  // the loopback servers speak plain HTTP
    WebRequestTest()
        : log(false, true), client(clock, log), server([this](httplib::Server& s) { routes(s, release); }) {
        client.setPollMillis(5);
    }
    // The destructor body runs before the members go, so a handler still waiting in /stall sees
    // the flag at its next 10 ms check instead of holding out for its full cap.
    ~WebRequestTest() override { release = true; }

    // Returns the same request so that a test can build, run and inspect it in one expression. It
    // also returns when the pump limit passes, and the checks that follow then see an unfinished
    // request.
    std::shared_ptr<WebRequest> run(std::shared_ptr<WebRequest> request) {
        client.send(request);
        pumpUntilDone(*request);
        return request;
    }
    // Measured on the steady clock because the virtual one stands still while pumping. The limit
    // keeps a request that never ends from hanging the test run; it does not abort that request.
    void pumpUntilDone(const WebRequest& request, std::chrono::seconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!request.isDone() && std::chrono::steady_clock::now() < end) client.pump();
    }
    // Leaves the request unsent, so the caller can still set a body, headers, a range or a
    // time-out before run().
    std::shared_ptr<WebRequest> get(const std::string& path, WebMethod method = WebMethod::Get) {
        return std::make_shared<WebRequest>(server.url(path), method);
    }

    VirtualClock clock;
    Log log;
    WebClient client;
    std::atomic<bool> release{false};
    LoopbackHttpServer server;
    test::TempFolder temp;
};

TEST_F(WebRequestTest, GetHoldsBodyStatusAndHeaders) {
    auto request = run(get("/data"));
    EXPECT_EQ(request->result(), WebResult::Success) << request->error();
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), thousandBytes());
    EXPECT_EQ(request->responseHeader("Content-Length"), "1000");
    EXPECT_EQ(request->downloadedBytes(), 1000);
    EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
    // A finished request must no longer be counted by the client.
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(WebRequestTest, HeadGivesTheSizeWithoutABody) {
    // httplib serves HEAD through the Get route, so the size is still announced as 1000 although
    // no body follows.
    auto request = run(get("/data", WebMethod::Head));
    EXPECT_EQ(request->result(), WebResult::Success) << request->error();
    // Asked in lower case here and as Content-Length in the GET test: the lookup has to ignore
    // case.
    EXPECT_EQ(request->responseHeader("content-length"), "1000");
    EXPECT_TRUE(request->text().empty());
}

TEST_F(WebRequestTest, PostAndPutSendBodyAndHeaders) {
    for (WebMethod method : {WebMethod::Post, WebMethod::Put}) {
        SCOPED_TRACE(static_cast<int>(method));
        auto request = get("/echo", method);
        request->setBody("{\"a\":1}");
        request->setHeader("X-Ask", "42");
        run(request);
        EXPECT_EQ(request->result(), WebResult::Success) << request->error();
        EXPECT_EQ(request->text(), "{\"a\":1}");
        EXPECT_EQ(request->responseHeader("x-method"), method == WebMethod::Post ? "POST" : "PUT");
        EXPECT_EQ(request->responseHeader("x-asked"), "42");
    }
}

TEST_F(WebRequestTest, AHeaderWithALineBreakIsNotSent) {
    auto request = get("/echo", WebMethod::Post);
    // Sent unchanged, this value would end its own line and add an X-Method header to the request.
    // The whole header is dropped and logged, while the request itself still goes through.
    request->setHeader("X-Ask", "1\r\nX-Method: forged");
    run(request);
    EXPECT_EQ(request->result(), WebResult::Success) << request->error();
    EXPECT_EQ(request->responseHeader("x-asked"), "");
    EXPECT_TRUE(log.contains("line break"));
}

TEST_F(WebRequestTest, ResultsTellConnectionProtocolAndDataFailuresApart) {
    int closedPort = 0;
    {
        // The server lives only inside this block; once it is destroyed nothing listens on its
        // port, which gives the refused connection below.
        LoopbackHttpServer gone([](httplib::Server&) {});
        closedPort = gone.port();
    }
    struct Case {
        std::string url;
        WebResult result;
        long code;
    };
    // A status is kept if one arrived: 404 makes a protocol error, and the refused redirect still
    // shows its 302. The other rows never get an HTTP answer and report 0. The ftp and https rows
    // use the running server's port, so a listener is there and the scheme is what makes them
    // fail.
    const Case cases[] = {
        {server.url("/missing"), WebResult::ProtocolError, 404},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/data", WebResult::ConnectionError, 0},
        {"ftp://127.0.0.1:" + std::to_string(server.port()) + "/data", WebResult::ConnectionError, 0},
        {server.url("/redirect-file"), WebResult::ConnectionError, 302},  // no redirect off the web
        {"https://127.0.0.1:" + std::to_string(server.port()) + "/data", WebResult::ConnectionError, 0},
        {"file://" + (temp.path() / "absent").string(), WebResult::ConnectionError, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = run(std::make_shared<WebRequest>(c.url));
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->result(), c.result) << request->error();
        EXPECT_EQ(request->responseCode(), c.code);
        // Time-outs are connection errors too, so this flag is what tells them from the failures
        // here.
        EXPECT_FALSE(request->timedOut());
        EXPECT_FALSE(request->error().empty());
    }
}

TEST_F(WebRequestTest, EmptyAnswerIsASuccessWithEmptyText) {
    auto request = run(get("/empty"));
    EXPECT_EQ(request->result(), WebResult::Success) << request->error();
    // Success depends on the status, not on any bytes having arrived.
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_TRUE(request->text().empty());
}

TEST_F(WebRequestTest, FileAddressesAreRead) {
    writeFile(temp.path() / "local.txt", "hello");
    auto request = run(std::make_shared<WebRequest>("file://" + (temp.path() / "local.txt").string()));
    EXPECT_EQ(request->result(), WebResult::Success) << request->error();
    EXPECT_EQ(request->text(), "hello");
}

TEST_F(WebRequestTest, FileAddressesOfAnythingButARegularFileAreRefused) {
    std::filesystem::create_directory(temp.path() / "folder");
    // Opening a pipe for reading normally blocks until a writer comes, and here none does, so this
    // case also shows that the request ends instead of hanging.
    ASSERT_EQ(::mkfifo((temp.path() / "pipe").c_str(), 0600), 0);
    // The third address reaches the folder only if localhost counts as this machine and %65 is
    // decoded to 'e' before the file type is checked.
    const std::string cases[] = {
        "file://" + (temp.path() / "folder").string(),
        "file://" + (temp.path() / "pipe").string(),
        "file://localhost" + (temp.path() / "fold%65r").string(),
    };
    for (const std::string& url : cases) {
        SCOPED_TRACE(url);
        auto request = run(std::make_shared<WebRequest>(url));
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->result(), WebResult::ConnectionError);
        EXPECT_NE(request->error().find("not a regular file"), std::string::npos) << request->error();
    }
    // Any host but localhost must be refused, not read from the local disk under the same path.
    auto remote = run(std::make_shared<WebRequest>("file://example.com/etc/hostname"));
    EXPECT_EQ(remote->result(), WebResult::ConnectionError);
    EXPECT_TRUE(remote->text().empty());
}

TEST_F(WebRequestTest, RangesAnswerWithThePartAsked) {
    struct Case {
        int64_t from, to;
        std::string expected;
    };
    // Both ends are inclusive and -1 leaves the end open: {0, 99} is 100 bytes, {990, 999} the
    // last 10, and {400, -1} the 600 bytes from 400 on.
    const Case cases[] = {{400, -1, thousandBytes().substr(400)},
                          {0, 99, thousandBytes().substr(0, 100)},
                          {990, 999, thousandBytes().substr(990)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        auto request = get("/data");
        request->setRange(c.from, c.to);
        run(request);
        EXPECT_EQ(request->result(), WebResult::Success) << request->error();
        EXPECT_EQ(request->responseCode(), 206);
        EXPECT_EQ(request->text(), c.expected);
    }
}

TEST_F(WebRequestTest, ResumedDownloadAppendsOn206AndStartsAfreshOn200) {
    struct Case {
        std::string path;
        long code;
    };
    // The file starts with 400 bytes. On 206 the other 600 are appended; on 200 the full 1000 must
    // replace them, since appending would leave 1400 bytes.
    for (const Case& c : {Case{"/data", 206}, Case{"/norange", 200}}) {
        SCOPED_TRACE(c.path);
        // The status in the name gives each case a file of its own.
        const auto file = temp.path() / ("part" + std::to_string(c.code));
        writeFile(file, thousandBytes().substr(0, 400));
        auto request = get(c.path);
        request->setRange(400);
        request->setDownloadFile(file);
        run(request);
        EXPECT_EQ(request->result(), WebResult::Success) << request->error();
        EXPECT_EQ(request->responseCode(), c.code);
        EXPECT_EQ(readFile(file), thousandBytes());
        // With a download file set, the body goes there and not into text().
        EXPECT_TRUE(request->text().empty());
    }
}

TEST_F(WebRequestTest, DownloadFailuresAreDataProcessingErrors) {
    std::filesystem::create_directory(temp.path() / "folder");
    writeFile(temp.path() / "part", "0123456789");
    struct Case {
        std::string name;
        std::string path;
        std::filesystem::path file;
        // In this table -1, like an empty file path, means that the setting is not made at all.
        int64_t rangeFrom;
        int64_t maxBytes;
    };
    // In turn: a part that starts at 0 instead of 400, a target that cannot be opened as a file,
    // and a body of 1000 bytes against a limit of 100.
    const Case cases[] = {
        {"range the server did not give", "/badrange", temp.path() / "part", 400, -1},
        {"a folder in the way", "/data", temp.path() / "folder", -1, -1},
        {"larger than memory allows", "/data", {}, -1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = get(c.path);
        if (!c.file.empty()) request->setDownloadFile(c.file);
        if (c.rangeFrom >= 0) request->setRange(c.rangeFrom);
        if (c.maxBytes >= 0) request->setMaxBodyBytes(c.maxBytes);
        run(request);
        EXPECT_EQ(request->result(), WebResult::DataProcessingError);
        EXPECT_FALSE(request->error().empty());
    }
    EXPECT_EQ(readFile(temp.path() / "part"), "0123456789");  // left as it was
}

TEST_F(WebRequestTest, TimeoutRunsOnThePlatformClock) {
    auto request = get("/stall");
    request->setTimeoutSeconds(30.0);
    client.send(request);
    // The virtual clock has not moved yet, so however much real time these pumps take, the
    // time-out must not fire.
    for (int i = 0; i < 5; ++i) client.pump();
    EXPECT_FALSE(request->isDone());
    clock.advance(29.9);
    client.pump();
    EXPECT_FALSE(request->isDone());
    // This brings the clock to 30 s, and the next pump ends the request: the time-out is due on
    // reaching its limit, not after it. All of it must happen before the route's own 3 s run out
    // in real time.
    clock.advance(0.1);
    client.pump();
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(request->timedOut());
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_EQ(request->error(), "Request timeout");
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(WebRequestTest, RealTimeBackstopEndsARequestWhoseClockStandsStill) {
    auto request = get("/stall");
    request->setTimeoutSeconds(0.2);
    // Only real time passes here. Without a backstop the loop would go on until the route answers
    // after 3 s, and the request would end as a success.
    run(request);  // the virtual clock never moves
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(request->timedOut());
    EXPECT_EQ(request->error(), "Request timeout");
}

TEST_F(WebRequestTest, AbortEndsTheRequestAtOnce) {
    auto request = get("/stall");
    client.send(request);
    client.pump();
    // There is no pump between this call and the checks: the request must be finished, and gone
    // from the client's count, when abort() returns.
    request->abort();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_EQ(request->error(), "Request aborted");
    EXPECT_EQ(client.activeCount(), 0u);
    client.pump();  // nothing left to touch the request
}

TEST_F(WebRequestTest, ProgressFollowsTheBytesOfTheAnswer) {
    auto request = get("/data");
    // Before sending, the progress is 0, not undefined, although no size is known yet.
    EXPECT_FLOAT_EQ(request->downloadProgress(), 0.0f);
    run(request);
    EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
}

TEST_F(WebRequestTest, ARequestIsSentOnlyOnce) {
    auto request = run(get("/data"));
    // Sending a finished request again must leave it alone: it is not taken up, and the log says
    // why.
    client.send(request);
    EXPECT_EQ(client.activeCount(), 0u);
    EXPECT_TRUE(log.contains("sent before"));
}

// A certificate for 127.0.0.1, made for the test; the system's authorities do not know it.
TEST_F(WebRequestTest, TlsIsVerifiedAgainstTheGivenAuthority) {
    const test::LoopbackCertificate made;
    const std::filesystem::path cert = made.certFile();
    // Uses the same routes and flag as the plain server. Being local, it is destroyed before the
    // fixture's flag.
    LoopbackHttpServer tls(made.certFile(), made.keyFile(),
                           [this](httplib::Server& s) { routes(s, release); });

    // The same address is asked twice with only the authority file changed in between, so the
    // different outcome comes from certificate checking alone.
    auto unknown = run(std::make_shared<WebRequest>(tls.url("/data")));
    EXPECT_EQ(unknown->result(), WebResult::ConnectionError);

    client.setCaFile(cert);
    auto trusted = run(std::make_shared<WebRequest>(tls.url("/data")));
    EXPECT_EQ(trusted->result(), WebResult::Success) << trusted->error();
    EXPECT_EQ(trusted->text(), thousandBytes());
}

TEST(WebClientTest, ReachabilityIsSettable) {
    VirtualClock clock;
    Log log(false);
    WebClient client(clock, log);
    EXPECT_EQ(client.reachability(), NetworkReachability::ViaLocalAreaNetwork);
    client.setReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(client.reachability(), NetworkReachability::NotReachable);
}

TEST(WebClientTest, ThePlatformAdvancesRequestsInTheNetworkPhase) {
    test::PlainHttpAllowed plainAllowed;
    // Declared ahead of the server because the routes keep a reference to it.
    std::atomic<bool> release{true};
    LoopbackHttpServer server([&](httplib::Server& s) { routes(s, release); });
    HeadlessRunner runner;
    runner.platform().net().setPollMillis(5);
    auto request = std::make_shared<WebRequest>(server.url("/data"));
    runner.platform().net().send(request);
    // Nothing here pumps the client directly, so the request can finish only if the runner's
    // frames advance it. The cap of 2000 rounds ends the loop if they do not.
    for (int i = 0; i < 2000 && !request->isDone(); ++i) runner.advance(1);
    EXPECT_EQ(request->result(), WebResult::Success) << request->error();
    EXPECT_EQ(request->text(), thousandBytes());
}

}  // namespace web_request_test
}  // namespace m3::plat
