/*
 * Runs the web client against loopback servers and checks redirects, refused schemes, size caps,
 * time-outs and file uploads. A request is built, handed to the client and pumped until it is
 * done. The fixture's run does this under a real-time limit, while the time-out test pumps by
 * itself because it must also move the virtual clock. Server handlers run on other threads, so the
 * state they share with a test is atomic or under a mutex. Whether plain HTTP is allowed is a
 * static setting of WebClient, which the fixture's destructor puts back.
 */
#include "platform/net/WebClient.h"

#include "platform/base/Log.h"
#include "platform/net/WebRequest.h"
#include "platform/tests/LoopbackCertificate.h"
#include "platform/tests/LoopbackCutServer.h"
#include "platform/tests/LoopbackHttpServer.h"
#include "platform/tests/TempFolder.h"
#include "platform/time/VirtualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>
#include <thread>

namespace m3::plat {
namespace web_client_test {

using test::LoopbackHttpServer;

// Binary mode keeps the bytes as given on every platform. The stream is a temporary, so the file
// is flushed and closed before the function returns.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Gives repeatable bytes in which a lost or swapped block shows up. With i * 131 alone the pattern
// would repeat every 256 bytes; at i = 256 that term is back at 0 but i / 7 adds 36, so blocks a
// power of two apart differ.
std::string patterned(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    return text;
}

// The client is built from clock and log, so both must stay declared before it. Servers belong to
// the derived fixtures and are therefore destroyed before the client.
class WebClientFixture : public ::testing::Test {
protected:
    WebClientFixture() : log(false, true), client(clock, log) {
        client.setPollMillis(5);
        // The client gets the same certificate file that the TLS servers present. cert is declared
        // after client, but all members exist by the time this body runs.
        client.setCaFile(cert.certFile());
    }
    // The setting outlives the fixture object, so without this a test that allows plain HTTP would
    // change the ones after it.
    ~WebClientFixture() override { WebClient::setPlainHttpAllowed(plainBefore); }

    // Sends the request and pumps on the calling thread for at most ten real seconds. A request
    // that is still unfinished is returned as it is, which is why callers assert isDone. The
    // virtual clock is not advanced here, so time-outs on that clock cannot be tested through this
    // method.
    std::shared_ptr<WebRequest> run(std::shared_ptr<WebRequest> request) {
        client.send(request);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!request->isDone() && std::chrono::steady_clock::now() < end) client.pump();
        return request;
    }

    // Read while the base part is built, before a derived constructor or a test body can change
    // the setting.
    const bool plainBefore = WebClient::plainHttpAllowed();
    VirtualClock clock;
    Log log;
    WebClient client;
    test::LoopbackCertificate cert;
    test::TempFolder temp;
};

// An HTTPS server whose redirects point at a plain-HTTP one, which counts every request it gets.
class WebClientHopTest : public WebClientFixture {
protected:
    // Declared before the servers, so it is still alive while their handlers can run.
    std::atomic<int> plainHits{0};
    // The /up handler uses tls, which is declared later. That works because the address is asked
    // for when a request arrives, not while the routes are set up.
    LoopbackHttpServer plain{[this](httplib::Server& server) {
        auto hit = [this](const httplib::Request&, httplib::Response& res) {
            ++plainHits;
            res.set_content("plain answer", "text/plain");
        };
        server.Get("/data", hit);
        server.Post("/data", hit);
        server.Put("/data", hit);
        // This hop counts as well, so a count of zero proves that not even the first request
        // reached the plain server.
        server.Get("/up", [this](const httplib::Request&, httplib::Response& res) {
            ++plainHits;
            res.set_redirect(tls.url("/data"));
        });
    }};
    LoopbackHttpServer tls{cert.certFile(), cert.keyFile(), [this](httplib::Server& server) {
                               // set_redirect answers 302 unless told otherwise, which is the code
                               // the refusal test expects.
                               auto down = [this](const httplib::Request&, httplib::Response& res) {
                                   res.set_redirect(plain.url("/data"));
                               };
                               // httplib serves HEAD through the GET routes, so HEAD needs no
                               // route of its own.
                               server.Get("/down", down);
                               server.Post("/down", down);
                               server.Put("/down", down);
                               server.Get("/across", [this](const httplib::Request&, httplib::Response& res) {
                                   res.set_redirect(tls.url("/data"));
                               });
                               server.Get("/data", [](const httplib::Request&, httplib::Response& res) {
                                   res.set_content("tls answer", "text/plain");
                               });
                           }};
};

TEST_F(WebClientHopTest, EveryKindOfRequestRefusesARedirectFromHttpsToPlainHttp) {
    struct Case {
        const char* name;
        WebMethod method;
        bool toFile;
    };
    const Case cases[] = {{"GET", WebMethod::Get, false},
                          {"HEAD", WebMethod::Head, false},
                          {"POST", WebMethod::Post, false},
                          {"PUT", WebMethod::Put, false},
                          {"download into a file", WebMethod::Get, true}};
    // A step down is refused even where plain HTTP itself is allowed.
    for (const bool allowPlain : {false, true}) {
        WebClient::setPlainHttpAllowed(allowPlain);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (allowPlain ? ", plain allowed" : ", https only"));
            auto request = std::make_shared<WebRequest>(tls.url("/down"), c.method);
            if (c.method == WebMethod::Post || c.method == WebMethod::Put) request->setBody("{}");
            // The name is made for every case, but only the download case hands it to the request.
            // The check below then shows that a refused download leaves no file behind.
            const auto file = temp.path() / (std::string("down-") + c.name);
            if (c.toFile) request->setDownloadFile(file);
            run(request);
            ASSERT_TRUE(request->isDone());
            EXPECT_EQ(request->result(), WebResult::ConnectionError);
            EXPECT_TRUE(request->refused());
            EXPECT_EQ(request->error(), "redirect refused: only HTTPS is allowed");
            // The code is that of the redirect itself: the first hop was answered, and the second
            // was not made.
            EXPECT_EQ(request->responseCode(), 302);
            EXPECT_TRUE(request->text().empty());
            EXPECT_FALSE(std::filesystem::exists(file));
        }
    }
    // The counter is not reset between cases, so zero covers all ten requests, five kinds under
    // both settings.
    EXPECT_EQ(plainHits, 0);
}

TEST_F(WebClientHopTest, HopsWithinTheAllowedSchemesAreFollowed) {
    struct Case {
        const char* name;
        bool allowPlain;
        std::string url;
        WebResult result;
        std::string text;
        bool refused;
    };
    writeFile(temp.path() / "local.txt", "local");
    // The setting matters for http addresses: a local file is read even with plain HTTP off, while
    // an address with no scheme or an unknown one is refused even with it on.
    const Case cases[] = {
        {"https to https", false, tls.url("/across"), WebResult::Success, "tls answer", false},
        {"plain to https where plain is allowed", true, plain.url("/up"), WebResult::Success, "tls answer",
         false},
        {"plain refused at the first hop", false, plain.url("/up"), WebResult::ConnectionError, "", true},
        {"plain allowed", true, plain.url("/data"), WebResult::Success, "plain answer", false},
        {"no scheme", true, "127.0.0.1/data", WebResult::ConnectionError, "", true},
        {"another scheme", true, "gopher://127.0.0.1/", WebResult::ConnectionError, "", true},
        {"a local file", false, "file://" + (temp.path() / "local.txt").string(), WebResult::Success, "local",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebClient::setPlainHttpAllowed(c.allowPlain);
        // The cases that reach the plain server leave hits behind, which would spoil the zero
        // check of a later refused case.
        plainHits = 0;
        auto request = run(std::make_shared<WebRequest>(c.url));
        EXPECT_EQ(request->result(), c.result) << request->error();
        EXPECT_EQ(request->text(), c.text);
        EXPECT_EQ(request->refused(), c.refused);
        if (c.refused) {
            // /up counts before it redirects, so zero means the address was refused before
            // anything was sent.
            EXPECT_EQ(plainHits, 0);
        }
    }
    WebClient::setPlainHttpAllowed(false);
    EXPECT_EQ(run(std::make_shared<WebRequest>(plain.url("/data")))->error(), kRefusedAddressText);
}

TEST_F(WebClientHopTest, ALocalFileIsOnlyRead) {
    writeFile(temp.path() / "local.txt", "local");
    for (const WebMethod method : {WebMethod::Post, WebMethod::Put, WebMethod::Head}) {
        SCOPED_TRACE(static_cast<int>(method));
        auto request = std::make_shared<WebRequest>("file://" + (temp.path() / "local.txt").string(), method);
        // The body is set for HEAD too, so each of the three methods has something it could
        // wrongly write.
        request->setBody("overwritten");
        run(request);
        EXPECT_TRUE(request->refused());
        EXPECT_EQ(request->result(), WebResult::ConnectionError);
    }
    std::ifstream in(temp.path() / "local.txt");
    std::string kept;
    in >> kept;
    // Reading one word is enough: an overwritten file would give "overwritten" here.
    EXPECT_EQ(kept, "local");
}

// "/moved/N" answers status N pointing at "/data", which counts its hits; "/sized/N" sends N
// bytes; "/flood" sends 101 bytes, then holds the answer open until the test ends.
class WebClientPostLimitTest : public WebClientFixture {
protected:
    // Runs before the members are destroyed, so the /flood handler leaves its wait loop before tls
    // is torn down. Otherwise the handler could go on waiting for its 10000 sleeps.
    ~WebClientPostLimitTest() override { stop = true; }

    std::atomic<int> dataHits{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> floodEnded{false};
    LoopbackHttpServer tls{
        cert.certFile(), cert.keyFile(), [this](httplib::Server& server) {
            auto data = [this](const httplib::Request&, httplib::Response& res) {
                ++dataHits;
                res.set_content("moved answer", "text/plain");
            };
            // Clients commonly turn a redirected POST into a GET for 302 but keep it for 307, so
            // both methods are routed and counted.
            server.Get("/data", data);
            server.Post("/data", data);
            server.Post(R"(/moved/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
                res.status = std::stoi(req.matches[1]);
                // The address is taken when the request comes in, since tls is still being built
                // while this route is set up.
                res.set_header("Location", tls.url("/data"));
                res.set_content("moved body", "text/plain");
            });
            server.Post(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
                res.set_content(std::string(std::stoul(req.matches[1]), 'b'), "text/plain");
            });
            server.Post("/flood", [this](const httplib::Request&, httplib::Response& res) {
                // httplib calls the provider repeatedly after the handler has returned, so the
                // flag lives on the heap and is shared by the provider's copies.
                auto sent = std::make_shared<bool>(false);
                res.set_chunked_content_provider("text/plain", [this, sent](size_t, httplib::DataSink& sink) {
                    if (!*sent) {
                        *sent = true;
                        // 101 bytes is one more than the cap of 100 the test sets, so the first
                        // write already goes over it.
                        return sink.write(std::string(101, 'f').data(), 101);
                    }
                    for (int i = 0; i < 10000 && !stop; ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    floodEnded = true;
                    sink.done();
                    return true;
                });
            });
        }};

    // Builds the request without sending it, so that a test can still set its redirect rule or cap
    // before run.
    std::shared_ptr<WebRequest> post(const std::string& path) {
        auto request = std::make_shared<WebRequest>(tls.url(path), WebMethod::Post);
        request->setBody("{}");
        return request;
    }
};

TEST_F(WebClientPostLimitTest, AnUnfollowedRedirectFailsWithItsStatus) {
    for (const long code : {301L, 302L, 303L, 307L, 308L}) {
        SCOPED_TRACE(code);
        dataHits = 0;
        auto request = post("/moved/" + std::to_string(code));
        request->setFollowRedirects(false);
        run(request);
        ASSERT_TRUE(request->isDone());
        // A redirect that is not followed counts as an HTTP failure with its own status. It is not
        // a refusal, so refused stays false.
        EXPECT_EQ(request->result(), WebResult::ProtocolError);
        EXPECT_EQ(request->responseCode(), code);
        EXPECT_EQ(request->error(), "HTTP/1.1 " + std::to_string(code));
        EXPECT_FALSE(request->refused());
        EXPECT_FALSE(request->timedOut());
        EXPECT_EQ(dataHits, 0);
    }
    // Followed by default.
    auto followed = run(post("/moved/302"));
    EXPECT_EQ(followed->result(), WebResult::Success) << followed->error();
    EXPECT_EQ(followed->responseCode(), 200);
    EXPECT_EQ(followed->text(), "moved answer");
    // The last turn of the loop left the counter at 0, so this one hit comes from the followed
    // redirect.
    EXPECT_EQ(dataHits, 1);
}

TEST_F(WebClientPostLimitTest, AnAnswerLargerThanItsCapFails) {
    struct Case {
        std::size_t size;
        WebResult result;
    };
    // The cap is inclusive: with a limit of 100, an answer of 100 bytes succeeds and one of 101
    // fails.
    const Case cases[] = {{0, WebResult::Success},
                          {100, WebResult::Success},
                          {101, WebResult::DataProcessingError},
                          {5000, WebResult::DataProcessingError}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        auto request = post("/sized/" + std::to_string(c.size));
        request->setMaxBodyBytes(100);
        run(request);
        ASSERT_TRUE(request->isDone());
        EXPECT_EQ(request->result(), c.result) << request->error();
        if (c.result == WebResult::Success) {
            EXPECT_EQ(request->text(), std::string(c.size, 'b'));
        } else {
            EXPECT_EQ(request->error(), "the answer is larger than 100 bytes");
            // What is kept of a failed answer may be less than the cap but must not go past it.
            EXPECT_LE(request->text().size(), 100U);
        }
    }
}

TEST_F(WebClientPostLimitTest, TheCapEndsTheTransferWithoutWaitingForTheRest) {
    auto request = post("/flood");
    request->setMaxBodyBytes(100);
    run(request);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebResult::DataProcessingError);
    // stop is still false here, so the flag could have been set only if the handler had waited out
    // its whole loop.
    EXPECT_FALSE(floodEnded);  // the server still held the answer open
    EXPECT_EQ(client.activeCount(), 0U);
}

// "/trickle" sends one byte each time the test ticks, and never ends by itself.
class WebClientTimeoutTest : public WebClientFixture {
protected:
    // The base constructor has already saved the earlier setting, so its destructor can restore
    // it.
    WebClientTimeoutTest() { WebClient::setPlainHttpAllowed(true); }
    ~WebClientTimeoutTest() override { stop = true; }

    std::atomic<int> ticks{0};
    std::atomic<bool> stop{false};
    LoopbackHttpServer server{[this](httplib::Server& s) {
        s.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            auto sent = std::make_shared<int>(0);
            res.set_chunked_content_provider("text/plain", [this, sent](size_t, httplib::DataSink& sink) {
                // Waits until the test has ticked more often than bytes were sent: with ticks at 3
                // and *sent at 2, the third byte goes out. After 2000 sleeps without a new tick
                // the answer is ended, which bounds how long the server thread is held.
                for (int i = 0; i < 2000 && !stop && ticks <= *sent; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (stop || ticks <= *sent) {
                    sink.done();
                    return true;
                }
                ++*sent;
                return sink.write("x", 1);
            });
        });
    }};
};

TEST_F(WebClientTimeoutTest, AServerSendingAByteASecondIsEndedOnThePlatformClock) {
    struct Case {
        const char* name;
        double timeout;       // 0: the default
        double lowSpeedRate;  // 0: the default
        int endsAt;           // platform seconds
    };
    // One byte a second is too slow for the default low-speed limit, which ends the first case at
    // 30 s. With the limit lowered to 0.5 the same stream is fast enough, so the overall time-out
    // decides: 60 s by default, 120 s when set.
    const Case cases[] = {
        {"the default low-speed limit", 0.0, 0.0, 30},
        {"steady enough: the default time-out", 0.0, 0.5, 60},
        {"a time-out the caller lengthened", 120.0, 0.5, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = std::make_shared<WebRequest>(server.url("/trickle"));
        if (c.timeout > 0.0) request->setTimeoutSeconds(c.timeout);
        if (c.lowSpeedRate > 0.0) request->setLowSpeedLimit(c.lowSpeedRate, 30.0);
        // Sent directly and not through run, because the clock has to move between pumps.
        client.send(request);
        // Each turn is one platform second: one tick, one byte, then one step of the clock. Little
        // real time passes, so even the 120 s case is quick.
        for (int second = 1; second <= c.endsAt; ++second) {
            ++ticks;
            // The byte of this second arrives before the clock moves on.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            // Without this wait the clock could run ahead of the server thread, and a steady
            // stream would look stalled. The three-second limit keeps a lost byte from hanging the
            // test.
            while (!request->isDone() && request->downloadedBytes() < second &&
                   std::chrono::steady_clock::now() < end)
                client.pump();
            clock.advance(1.0);
            // The client needs a pump after the step to notice the new time.
            client.pump();
            if (second < c.endsAt) {
                // Together with the check after the loop, this pins the end to exactly endsAt and
                // not merely to some time before it.
                ASSERT_FALSE(request->isDone()) << "ended at " << second << " s: " << request->error();
            }
        }
        ASSERT_TRUE(request->isDone());
        EXPECT_TRUE(request->timedOut());
        EXPECT_EQ(request->error(), kRequestTimeoutText);
        // Leaves room for two bytes not yet counted: at least 28 in the 30 s case.
        EXPECT_GE(request->downloadedBytes(), c.endsAt - 2);
        EXPECT_EQ(client.activeCount(), 0u);
        // The next request counts its bytes from 0, so ticks left over from this case would
        // release a burst at once.
        ticks = 0;
    }
}

TEST(WebRequestLimitTest, ATimeOutThatIsNotAPositiveNumberKeepsTheDefault) {
    // NaN and infinity need their own cases: NaN fails every ordered comparison, and infinity
    // passes a plain test for being greater than zero.
    for (const double seconds : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(seconds);
        WebRequest request("https://127.0.0.1/");
        request.setTimeoutSeconds(seconds);
        EXPECT_EQ(request.timeoutSeconds(), WebRequest::kDefaultTimeoutSeconds);
    }
    WebRequest lengthened("https://127.0.0.1/");
    // A longer time than the default is taken as given, not cut down to it.
    lengthened.setTimeoutSeconds(600.0);
    EXPECT_EQ(lengthened.timeoutSeconds(), 600.0);
}

// "/put" keeps the last body and Authorization header it was sent.
class WebClientUploadTest : public WebClientFixture {
protected:
    // Guards the three strings below, which the handler writes on a server thread and the tests
    // read. Declared before tls, they outlive its handlers.
    std::mutex mutex;
    std::string body;
    std::string authorization;
    std::string contentType;
    LoopbackHttpServer tls{
        cert.certFile(), cert.keyFile(), [this](httplib::Server& server) {
            server.Put("/put", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex);
                body = req.body;
                authorization = req.get_header_value("Authorization");
                contentType = req.get_header_value("Content-Type");
                // A status other than 200 shows that the client passes on the real code and counts
                // 201 as a success too.
                res.status = 201;
                res.set_content("stored " + std::to_string(req.body.size()), "text/plain");
            });
        }};
};

TEST_F(WebClientUploadTest, AFileIsPutWholeWithItsCredentials) {
    // 1 MiB plus 333 is 1048909 bytes. The odd tail means the last block of the upload is a short
    // one, so a client that drops or pads it is caught.
    const std::string content = patterned((std::size_t{1} << 20) + 333);
    writeFile(temp.path() / "upload.bin", content);
    auto request = std::make_shared<WebRequest>(tls.url("/put"), WebMethod::Put);
    request->setUploadFile(temp.path() / "upload.bin");
    request->setHeader("Content-Type", "application/octet-stream");
    request->setCredentials("ann", "s3cret");
    run(request);
    EXPECT_EQ(request->result(), WebResult::Success) << request->error();
    EXPECT_EQ(request->responseCode(), 201);
    EXPECT_EQ(request->text(), "stored " + std::to_string(content.size()));
    EXPECT_EQ(request->uploadedBytes(), static_cast<int64_t>(content.size()));
    std::lock_guard lock(mutex);
    // Compared inside EXPECT_TRUE so that a mismatch prints the size and not a megabyte of bytes.
    EXPECT_TRUE(body == content) << body.size();
    EXPECT_EQ(authorization, "Basic YW5uOnMzY3JldA==");
    EXPECT_EQ(contentType, "application/octet-stream");
}

TEST_F(WebClientUploadTest, UploadsThatCannotBeSentAreFailures) {
    // With plain HTTP allowed, the scheme alone is no reason to refuse the third case, which
    // leaves the credentials as the reason under test.
    WebClient::setPlainHttpAllowed(true);
    std::filesystem::create_directory(temp.path() / "folder");
    writeFile(temp.path() / "small.bin", "small");
    struct Case {
        const char* name;
        std::string url;
        std::filesystem::path file;
        bool withCredentials;
        WebResult result;
    };
    // The first two cases name a working route, so their failure comes from the file and is
    // reported as a data error, not a connection error.
    const Case cases[] = {
        {"a folder as the body", tls.url("/put"), temp.path() / "folder", false,
         WebResult::DataProcessingError},
        {"no such file", tls.url("/put"), temp.path() / "absent", false, WebResult::DataProcessingError},
        {"credentials over plain HTTP", "http://127.0.0.1:1/put", temp.path() / "small.bin", true,
         WebResult::ConnectionError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = std::make_shared<WebRequest>(c.url, WebMethod::Put);
        request->setUploadFile(c.file);
        if (c.withCredentials) request->setCredentials("ann", "s3cret");
        run(request);
        EXPECT_EQ(request->result(), c.result) << request->error();
        EXPECT_FALSE(request->error().empty());
    }
    std::lock_guard lock(mutex);
    // gtest builds a new fixture for each test, so body starts empty and stays so unless a PUT
    // with content got through.
    EXPECT_TRUE(body.empty());
}

TEST_F(WebClientUploadTest, AServerThatCutsTheUploadMidwayIsAFailure) {
    WebClient::setPlainHttpAllowed(true);
    const std::string content = patterned(std::size_t{4} << 20);
    writeFile(temp.path() / "big.bin", content);
    // 64 << 10 is 65536 bytes, one sixty-fourth of the 4 MiB file, so the cut comes long before
    // the upload could be complete.
    test::LoopbackCutServer cut(64 << 10);
    auto request = std::make_shared<WebRequest>(cut.url("/put"), WebMethod::Put);
    request->setUploadFile(temp.path() / "big.bin");
    run(request);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebResult::ConnectionError) << request->error();
    EXPECT_FALSE(request->error().empty());
    // Shows that the upload was really under way, so the failure is a cut transfer and not a
    // connection that was never made.
    EXPECT_GE(cut.received(), std::size_t{64} << 10);
    EXPECT_LT(request->uploadedBytes(), static_cast<int64_t>(content.size()));
}

}  // namespace web_client_test
}  // namespace m3::plat
