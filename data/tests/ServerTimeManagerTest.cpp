/*
 * Checks that game time follows a time server once it has answered and the device clock until
 * then. Some tests send a real UDP query to a loopback server whose replies are built from a
 * Script, others replace the round trip with a function that fails, blocks or answers late.
 * Timeouts and retries run on a virtual clock that the tests advance, while short real sleeps let
 * the worker and server threads get on. What those threads share with a test is therefore atomic
 * or held under a mutex. The later fixtures repeat the check inside a headless game, through
 * lives, player services and log-in days.
 */
#include "data/ServerTimeManager.h"

#include "data/EnergyDataManager.h"
#include "data/PlayerServices.h"
#include "data/tests/PlayerTestKit.h"

#include "core/app/AppPlatform.h"
#include "core/tests/AppTestKit.h"

#include "platform/base/Log.h"
#include "platform/net/WebClient.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/tests/LoopbackUdpServer.h"
#include "platform/time/VirtualClock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace m3 {
namespace server_time_manager_test {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// How the loopback time server answers a request.
struct Script {
    // Counted from 1900 as NTP does, so 2208988800 more than the Unix stamp: 3913056000 -
    // 2208988800 = 1704067200, the value the tests expect back.
    uint32_t seconds = 3913056000u;  // 2024-01-01 00:00:00 UTC
    // In units of 1/2^32 of a second, so 0x80000000 is half a second.
    uint32_t fraction = 0;
    uint8_t mode = 4;
    uint8_t stratum = 2;
    bool echo = true;  // the request's transmit stamp as the originate stamp
    std::size_t size = 48;
    // The request still counts as received by the server; it just gets no reply.
    bool silent = false;
};

// Builds the NTP reply for a request, or nothing when the script is silent or the request is
// shorter than the 48 bytes of an NTP packet. Server threads call it, so the caller must hold the
// lock on a script that a test can change.
std::optional<Bytes> answer(const Script& s, const Bytes& request) {
    if (s.silent || request.size() < 48) return std::nullopt;
    Bytes out(48, 0);
    // Version 4 sits above the three mode bits: with mode 4 the byte is (4 << 3) | 4 = 0x24.
    out[0] = static_cast<uint8_t>((4 << 3) | s.mode);
    out[1] = s.stratum;
    // The client's transmit stamp starts at byte 40 and goes back as the originate stamp at byte
    // 24. Without the echo those bytes stay zero, and the reply no longer matches the request.
    if (s.echo) std::copy(request.begin() + 40, request.end(), out.begin() + 24);
    for (int i = 0; i < 4; ++i) {
        // Both words go out in network byte order, highest byte first: i = 0 shifts by 24, i = 3
        // by 0.
        out[40 + i] = static_cast<uint8_t>(s.seconds >> (24 - 8 * i));
        out[44 + i] = static_cast<uint8_t>(s.fraction >> (24 - 8 * i));
    }
    // Done last, so that it cuts or pads a finished packet: 47 drops the last byte of the
    // fraction, 68 adds 20 zero bytes, 0 leaves an empty datagram.
    out.resize(s.size);
    return out;
}

// The request must have at least 48 bytes, because the optional is dereferenced without a check.
Bytes answerAt(uint32_t seconds, const Bytes& request) {
    return *answer(Script{.seconds = seconds}, request);
}

// A gate a test opens; a watchdog opens it after a while so that a wrong wait fails the test
// instead of hanging it.
class Gate {
public:
    // The first opener wins: a later call returns early and leaves openedByWatchdog_ as it was, so
    // the flag tells who really released the waiters.
    void open(bool byWatchdog = false) {
        std::lock_guard lock(mutex_);
        if (open_) return;
        open_ = true;
        openedByWatchdog_ = byWatchdog;
        changed_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return open_; });
    }
    // Returns false when the limit passes with the gate still closed; it does not open the gate
    // itself.
    bool waitFor(std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [this] { return open_; });
    }
    bool isOpen() {
        std::lock_guard lock(mutex_);
        return open_;
    }
    bool openedByWatchdog() {
        std::lock_guard lock(mutex_);
        return openedByWatchdog_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool openedByWatchdog_ = false;
};

// A time server on 127.0.0.1 that first has a second socket (another peer) send the client a
// well-formed answer dated 2030, then answers itself with 2024-01-01.
class ServerWithAnImpostor {
public:
    ServerWithAnImpostor() {
        // Both sockets are bound before the thread starts, so port() is settled and serve() sees
        // final descriptors.
        server_ = bound(port_);
        uint16_t ignored = 0;
        impostor_ = bound(ignored);
        thread_ = std::thread([this] { serve(); });
    }
    // The thread is joined before the sockets are closed, since serve() uses both descriptors
    // until it returns. It looks at the flag at least every 20 ms while idle, so the join is
    // short.
    ~ServerWithAnImpostor() {
        stopping_ = true;
        thread_.join();
        ::close(server_);
        ::close(impostor_);
    }
    ServerWithAnImpostor(const ServerWithAnImpostor&) = delete;
    ServerWithAnImpostor& operator=(const ServerWithAnImpostor&) = delete;
    uint16_t port() const { return port_; }

private:
    // Binds to port 0, which lets the system pick a free one, then reads the choice back into
    // port. If a step fails, port keeps the value it came with.
    static int bound(uint16_t& port) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        return fd;
    }
    void serve() {
        // An upper limit in real time, so the thread ends even if nobody sets the stop flag.
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!stopping_ && std::chrono::steady_clock::now() < end) {
            pollfd watched{server_, POLLIN, 0};
            // The 20 ms timeout brings the loop back to the stop flag when no request comes.
            if (::poll(&watched, 1, 20) <= 0) continue;
            Bytes request(2048);
            sockaddr_in from{};
            socklen_t length = sizeof(from);
            const ssize_t got = ::recvfrom(server_, request.data(), request.size(), 0,
                                           reinterpret_cast<sockaddr*>(&from), &length);
            // Also skips a failed read, which gives -1, and keeps the precondition of answerAt.
            if (got < 48) continue;
            request.resize(static_cast<std::size_t>(got));
            // The forged reply echoes the request's stamp and is valid in every field, so only the
            // address it comes from tells it apart. It is sent first, so a client that took
            // whatever arrived would end up in 2030.
            const Bytes forged = answerAt(4102444800u, request);  // 2030-01-01
            const Bytes real = answerAt(3913056000u, request);
            ::sendto(impostor_, forged.data(), forged.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
            ::sendto(server_, real.data(), real.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
        }
    }

    int server_ = -1;
    int impostor_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// Keeps the energy record in memory, so that a test's lives neither come from nor reach a real
// store. A key that was not set reads as nullopt.
class FakeStore final : public EnergyRecordStore {
public:
    std::optional<std::string> Get(std::string_view key) const override {
        auto it = values.find(std::string(key));
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void Set(std::string_view key, const std::string& value) override { values[std::string(key)] = value; }
    void Delete(std::string_view key) override { values.erase(std::string(key)); }
    std::map<std::string, std::string> values;
};

class ServerTimeManagerTest : public ::testing::Test {
protected:
    ServerTimeManagerTest()
        : server([this](const Bytes& r) {
              std::lock_guard lock(scriptMutex);
              return answer(script, r);
          }),
          network(clock, log) {}

    // Affects requests answered from now on. A query already dropped by a silent script stays
    // unanswered.
    void setScript(const Script& s) {
        std::lock_guard lock(scriptMutex);
        script = s;
    }

    // Sends real datagrams to the loopback server, through the manager's own round trip.
    std::unique_ptr<ServerTimeManager> make() {
        return std::make_unique<ServerTimeManager>(clock, log, network, "127.0.0.1", server.port());
    }
    // Puts the given function in place of the UDP round trip. It gets the host, the port and the
    // request bytes, and runs on a worker thread, so whatever it captures must be fit for use
    // there. The functions in these tests ignore the host and port.
    std::unique_ptr<ServerTimeManager> make(NTPDate::Exchange exchange) {
        return std::make_unique<ServerTimeManager>(clock, log, network, "time.example", 123,
                                                   std::move(exchange));
    }
    // Frames of 20 ms on the virtual clock, with a little real time for the worker, until done.
    template <class Done>
    void frames(ServerTimeManager& manager, double virtualSeconds, Done done) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        // The small tolerance keeps rounding from adding a frame: 0.2 seconds should be 10 frames,
        // even if ten sums of 0.02 fall just short of 0.2. The real-time limit can end the loop
        // sooner on a stalled machine, so callers check the state afterwards.
        for (double t = 0; t < virtualSeconds - 1e-9 && std::chrono::steady_clock::now() < end; t += 0.02) {
            clock.advance(0.02);
            manager.Update(0.02f);
            // Tested after the update, so at least one frame runs even if the condition already
            // holds.
            if (done()) return;
            std::this_thread::sleep_for(1ms);
        }
    }
    // Frames without time passing, until the query under way ends: an answer never times out here.
    void settle(ServerTimeManager& manager) {
        // The count is taken first and compared for change, so the helper also works for a manager
        // that has failed before.
        const int failed = manager.SyncFailedCount();
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!manager.IsTimeAvailable() && manager.SyncFailedCount() == failed &&
               std::chrono::steady_clock::now() < end) {
            // A zero step starts a waiting first query and collects a finished one, but neither
            // the three-second limit nor the five-second retry wait gets any closer.
            manager.Update(0.0f);
            std::this_thread::sleep_for(1ms);
        }
    }
    void frames(ServerTimeManager& manager, double virtualSeconds) {
        frames(manager, virtualSeconds, [] { return false; });
    }

    Script script;
    std::mutex scriptMutex;  // the server reads the script on its own thread
    plat::test::LoopbackUdpServer server;
    // Declared before the network client, which is built from the clock and the log.
    plat::VirtualClock clock;
    plat::Log log{false, true};
    plat::WebClient network;
};

TEST_F(ServerTimeManagerTest, AnAcceptedAnswerGivesServerTimeThatRunsOnTheRealClock) {
    clock.setUtc(
        plat::UtcTime(std::chrono::sys_days(std::chrono::year(2030) / 1 / 1)));  // a wrong device clock
    auto manager = make();
    EXPECT_FALSE(manager->IsTimeAvailable());
    // Until an answer is accepted the manager passes on the device clock, here the wrong year
    // 2030.
    EXPECT_EQ(manager->CurrentTime(), clock.utcNow());
    settle(*manager);
    ASSERT_TRUE(manager->IsTimeAvailable()) << (log.lines().empty() ? "" : log.lines().back().text);
    EXPECT_EQ(manager->CurrrentTimeStamp(), 1704067200);
    // No Update runs during this jump, so the stamp has to come from the clock at the time of the
    // call and not from adding up frames.
    clock.advance(600.0);  // ten minutes in the background
    EXPECT_EQ(manager->CurrrentTimeStamp(), 1704067200 + 600);
    // Ten seconds are longer than the retry wait, so a manager that went on asking would have been
    // counted by the server.
    frames(*manager, 10.0);
    EXPECT_EQ(server.received(), 1);  // never asked again
}

TEST_F(ServerTimeManagerTest, TheStampDropsTheFractionOfTheAnswerAndOfTheRealTimeSince) {
    setScript({.fraction = 0x80000000u});  // 2024-01-01 00:00:00.5
    auto manager = make();
    settle(*manager);
    ASSERT_TRUE(manager->IsTimeAvailable());
    EXPECT_EQ(manager->CurrrentTimeStamp(), 1704067200);
    // The parts are added before the fraction is dropped: 0.5 + 0.4 = 0.9 stays in the same
    // second, and 0.2 more makes 1.1, one second on.
    clock.advance(0.4);
    EXPECT_EQ(manager->CurrrentTimeStamp(), 1704067200);
    clock.advance(0.2);
    EXPECT_EQ(manager->CurrrentTimeStamp(), 1704067201);
    // The device clock going back does not move it either.
    clock.setUtc(plat::UtcTime(std::chrono::sys_days(std::chrono::year(2000) / 1 / 1)));
    EXPECT_EQ(manager->CurrrentTimeStamp(), 1704067201);
}

// Each case changes one property of a good answer, apart from the garbled one, and gets its own
// manager.
TEST_F(ServerTimeManagerTest, ChecksOnTheAnswer) {
    struct Case {
        std::string name;
        Script script;
        bool accepted;
    };
    // The oldest accepted date is the start of 2022: 3849984000 passes and 3849983999, one second
    // less, does not. A small count is read as lying after the 32-bit wrap, so 100 means 2^32 +
    // 100 seconds since 1900, a moment in February 2036.
    const Case cases[] = {
        {"2022-01-01 00:00", {.seconds = 3849984000u}, true},
        {"half a second", {.fraction = 0x80000000u}, true},
        {"after the 2036 wrap", {.seconds = 100u}, true},
        {"a longer datagram", {.size = 68}, true},
        {"dated 2021-06-01", {.seconds = 3831494400u}, false},
        {"the last second of 2021", {.seconds = 3849983999u}, false},
        {"a short datagram", {.size = 47}, false},
        {"an empty datagram", {.size = 0}, false},
        {"garbled",
         {.seconds = 0xFFFFFFFFu, .fraction = 0xFFFFFFFFu, .mode = 7, .stratum = 255, .echo = false},
         false},
        {"not a server", {.mode = 3}, false},
        {"unsynchronised", {.stratum = 0}, false},
        {"someone else's request", {.echo = false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setScript(c.script);
        // Cleared for each case, so that the error count below belongs to this answer alone.
        log.clear();
        auto manager = make();
        settle(*manager);
        EXPECT_EQ(manager->IsTimeAvailable(), c.accepted);
        // Exactly one failure, because settle passes no virtual time and the retry is never due.
        EXPECT_EQ(manager->SyncFailedCount(), c.accepted ? 0 : 1);
        if (!c.accepted) {
            EXPECT_EQ(manager->CurrentTime(), clock.utcNow());
            EXPECT_GT(log.count(plat::LogLevel::Error), 0u);
        }
    }
    // The log was last cleared at the start of the final case, which is a rejected one, so its
    // failure line is still there.
    EXPECT_TRUE(log.contains("ServerTime OnTimeRequestFailed"));
}

TEST_F(ServerTimeManagerTest, AnAnswerFromAnotherPeerIsIgnored) {
    // Declared before the manager, so it outlives it.
    ServerWithAnImpostor impostor;
    ServerTimeManager manager(clock, log, network, "127.0.0.1", impostor.port());
    settle(manager);
    ASSERT_TRUE(manager.IsTimeAvailable());
    // Taking the impostor's reply would give 1893456000, the start of 2030.
    EXPECT_EQ(manager.CurrrentTimeStamp(), 1704067200);
}

TEST_F(ServerTimeManagerTest, AFailedRoundTripIsLoggedOnTheMainThreadAndCountsAsAFailure) {
    struct Case {
        std::string name;
        NTPDate::Exchange exchange;
        std::string warning;
    };
    // A returned error reaches the log with its own text, while an exception is caught and its
    // message gets the prefix seen in the second case. An exception leaving a worker thread would
    // otherwise end the whole process.
    const Case cases[] = {
        {"an error",
         [](auto&&...) -> plat::Result<Bytes> { return plat::makeError("Cannot open UDP port: no"); },
         "Cannot open UDP port: no"},
        {"a throw", [](auto&&...) -> plat::Result<Bytes> { throw std::runtime_error("resolver broke"); },
         "Cannot get time via NTP: resolver broke"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto manager = make(c.exchange);
        settle(*manager);
        EXPECT_FALSE(manager->IsTimeAvailable());
        EXPECT_EQ(manager->SyncFailedCount(), 1);
        EXPECT_TRUE(log.contains(c.warning));
        EXPECT_GT(log.count(plat::LogLevel::Warning), 0u);
    }
}

TEST_F(ServerTimeManagerTest, FailuresInARowAreLoggedOnceAndTheRecoveryOnce) {
    // Atomic because the worker reads it while the test switches it.
    std::atomic<bool> answering{false};
    auto manager =
        make([&answering](const std::string&, uint16_t, const Bytes& request) -> plat::Result<Bytes> {
            if (!answering) return plat::makeError("Cannot get time via NTP: no route");
            return answerAt(3913056000u, request);
        });
    // The exchange fails at once, so the failures lie about five virtual seconds apart, and 30
    // seconds leave room for four of them.
    frames(*manager, 30.0, [&] { return manager->SyncFailedCount() >= 4; });
    settle(*manager);
    ASSERT_GE(manager->SyncFailedCount(), 4);
    // Four or more failures, yet one error and one warning: repeats of a failing state are not
    // logged again.
    EXPECT_EQ(log.count(plat::LogLevel::Error), 1u);
    EXPECT_EQ(log.count(plat::LogLevel::Warning), 1u);
    answering = true;
    // Ten seconds cover what is left of the five-second wait and the query after it.
    frames(*manager, 10.0, [&] { return manager->IsTimeAvailable(); });
    settle(*manager);
    ASSERT_TRUE(manager->IsTimeAvailable());
    EXPECT_TRUE(log.contains("NTPDate--the time server answers again"));
    EXPECT_EQ(log.count(plat::LogLevel::Error), 1u);
}

// The first call blocks past the three-second limit and brings a 2030 answer only after the second
// call has succeeded with 2024. The stamp must not move when that late answer comes in.
TEST_F(ServerTimeManagerTest, AnAnswerAfterTheWatchGaveUpIsIgnoredAndTheNextQueryCounts) {
    Gate late;
    std::atomic<int> calls{0};
    std::atomic<bool> lateDone{false};
    auto alive = std::make_shared<int>(0);  // held by each worker while it lives
    // Expires once the exchange and every worker's copy of it are gone. The test needs to know
    // this, because the exchange refers to local variables that must outlive the workers.
    std::weak_ptr<int> workers = alive;
    auto manager =
        make([&, alive](const std::string&, uint16_t, const Bytes& request) -> plat::Result<Bytes> {
            // fetch_add returns the count before the call, so only the first query takes the slow
            // path, even with two workers running.
            if (calls.fetch_add(1) == 0) {
                // Limited, so that the worker ends even if the test stops early and never opens
                // the gate.
                late.waitFor(10s);
                Bytes forged = answerAt(4102444800u, request);  // 2030-01-01, too late to count
                // Set just before the return, so the answer may still be on its way when the test
                // sees the flag; the frames run after it give it time to arrive.
                lateDone = true;
                return forged;
            }
            return answerAt(3913056000u, request);
        });
    // From here on the exchange and its copies are the only owners.
    alive.reset();
    // Just over the three-second limit, so the first query has been given up and counted.
    frames(*manager, 3.1);
    ASSERT_EQ(manager->SyncFailedCount(), 1);
    // Stops at the frame that starts the retry, and settle then waits for its answer without
    // letting that query time out.
    frames(*manager, 5.2, [&] { return manager->IsRequesting(); });
    settle(*manager);
    ASSERT_TRUE(manager->IsTimeAvailable());
    EXPECT_EQ(manager->CurrrentTimeStamp(), 1704067200);
    late.open();
    for (int i = 0; i < 5000 && !lateDone; ++i) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(lateDone);
    frames(*manager, 0.2);
    // Only 0.2 virtual seconds have passed since the accepted answer, so the whole second is
    // unchanged.
    EXPECT_EQ(manager->CurrrentTimeStamp(), 1704067200);
    manager.reset();  // the last holder of the exchange but the workers
    for (int i = 0; i < 5000 && !workers.expired(); ++i) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(workers.expired());
    EXPECT_EQ(calls.load(), 2);
}

// Destroys the manager while its worker is blocked on a gate that opens only afterwards. A
// destructor that joined the worker would hang until the watchdog opened the gate, and both checks
// on the gate would then fail.
TEST_F(ServerTimeManagerTest, GoingAwayDoesNotWaitForAQueryInFlight) {
    Gate answered;
    auto inFlight = std::make_shared<int>(0);  // held by the worker while it lives
    std::weak_ptr<int> worker = inFlight;
    auto manager = make([&answered, inFlight](const std::string&, uint16_t, const Bytes& request) {
        answered.wait();
        return plat::Result<Bytes>(answerAt(3913056000u, request));
    });
    // Leaves the exchange as the only owner, so that worker expires when the last copy of the
    // exchange is gone.
    inFlight.reset();
    // One frame is enough to start the first query.
    manager->Update(0.0f);
    ASSERT_TRUE(manager->IsRequesting());
    std::thread watchdog([&answered] {
        if (!answered.waitFor(10s)) answered.open(true);
    });
    manager.reset();  // joining the worker here would wait for the gate
    // Must be read before the test opens the gate itself. A closed gate here proves that reset()
    // returned while the worker was still waiting.
    const bool goneFirst = !answered.isOpen();
    answered.open();
    // Joined before the checks, so the watchdog has finished with the gate and a failing check
    // cannot leave a joinable thread behind.
    watchdog.join();
    EXPECT_TRUE(goneFirst);
    EXPECT_FALSE(answered.openedByWatchdog());
    // The abandoned worker ends by itself, touching nothing of the manager that went.
    for (int i = 0; i < 5000 && !worker.expired(); ++i) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(worker.expired());
}

TEST_F(ServerTimeManagerTest, NoServerMeansNoQueryAndTheDeviceClock) {
    ServerTimeManager manager(clock, log, network, "");
    // Long enough for both the three-second limit and the five-second retry, so a query would show
    // up in the failure count or in the log.
    frames(manager, 10.0);
    EXPECT_FALSE(manager.IsRequesting());
    EXPECT_FALSE(manager.IsTimeAvailable());
    EXPECT_EQ(manager.SyncFailedCount(), 0);
    EXPECT_FALSE(log.contains("ServerTime ReqestServerTime"));
    EXPECT_EQ(manager.CurrentTime(), clock.utcNow());
}

// The steps sit on both sides of each limit: 2.9 and then 0.2 seconds around the three-second
// timeout, 4.9 and then 0.2 around the five-second wait.
TEST_F(ServerTimeManagerTest, NoAnswerFailsAfterThreeSecondsAndRetriesFiveSecondsLater) {
    setScript({.silent = true});
    auto manager = make();
    frames(*manager, 2.9);
    EXPECT_TRUE(manager->IsRequesting());
    EXPECT_EQ(manager->SyncFailedCount(), 0);
    frames(*manager, 0.2);
    EXPECT_FALSE(manager->IsRequesting());
    EXPECT_EQ(manager->SyncFailedCount(), 1);
    EXPECT_EQ(server.received(), 1);

    // Changed while no query is under way, so the first request stays unanswered and the second
    // gets the default answer.
    setScript({});
    frames(*manager, 4.9);
    EXPECT_FALSE(manager->IsRequesting());  // the 5 s wait
    frames(*manager, 0.2, [&] { return manager->IsRequesting(); });
    settle(*manager);
    EXPECT_TRUE(manager->IsTimeAvailable());
    EXPECT_EQ(server.received(), 2);
}

TEST_F(ServerTimeManagerTest, WithNoNetworkAtStartTheFirstFrameAsksAndTheRetryWaitsForOne) {
    // A rejected answer makes the first query fail at once, which starts the retry wait without a
    // timeout.
    setScript({.seconds = 3831494400u});  // rejected
    // Changes only what the network client reports; the loopback server can still be reached. The
    // first query goes out regardless of the report, the retry does not.
    network.setReachability(plat::NetworkReachability::NotReachable);
    auto manager = make();
    settle(*manager);
    ASSERT_EQ(manager->SyncFailedCount(), 1);
    EXPECT_EQ(server.received(), 1);
    // Longer than the five-second wait, so the retry is due and held back only by the missing
    // network.
    frames(*manager, 8.0);
    EXPECT_FALSE(manager->IsRequesting());
    EXPECT_EQ(server.received(), 1);
    network.setReachability(plat::NetworkReachability::ViaCarrierDataNetwork);
    // Waits on the server's own count, because the request arrives on another thread some time
    // after the query starts.
    frames(*manager, 1.0, [&] { return server.received() == 2; });
    EXPECT_EQ(server.received(), 2);
}

// The game's one, on a headless game whose time server is the loopback one.
class ServerTimeSceneTest : public ::testing::Test {
protected:
    ServerTimeSceneTest()
        : server([this](const Bytes& r) {
              std::lock_guard lock(scriptMutex);
              return answer(script, r);
          }) {
        // Six years ahead of the server's answer, so a time read from the device cannot be
        // mistaken for the server's.
        clock().setUtc(plat::UtcTime(std::chrono::sys_days(std::chrono::year(2030) / 1 / 1)));
    }

    plat::VirtualClock& clock() { return kit.runner.clock(); }
    void setScript(const Script& s) {
        std::lock_guard lock(scriptMutex);
        script = s;
    }
    // Makes the game's one and points its query at the loopback server before its first frame.
    ServerTimeManager& make() {
        ServerTimeManager* manager = ServerTimeManager::Instance();
        EXPECT_NE(manager, nullptr);
        plat::Node* child = manager->node().find(ServerTimeManager::kNtpDateName);
        EXPECT_NE(child, nullptr);
        // Has to happen before a frame runs, because the first frame sends the first query to
        // whatever server is set by then.
        if (child) child->getComponent<NTPDate>()->SetServer("127.0.0.1", server.port());
        return *manager;
    }
    // Frames without time passing until the first query has ended.
    void settle(ServerTimeManager& manager) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        // Gives the query its first frame, so that it is under way before the loop looks at its
        // state.
        kit.runner.advance(1, 0.0);
        while ((manager.IsRequesting() || manager.SyncFailedCount() == 0) && !manager.IsTimeAvailable() &&
               std::chrono::steady_clock::now() < end) {
            kit.runner.advance(1, 0.0);
            std::this_thread::sleep_for(1ms);
        }
    }

    Script script;
    std::mutex scriptMutex;
    plat::test::LoopbackUdpServer server;
    test::AppTestKit kit;
    // Declared last and so ended first, while the kit and the server still exist.
    AppPlatform::Scope scope{kit.platform()};
};

TEST_F(ServerTimeSceneTest, IsOneKeptSceneObjectWithTheQueryOnItsNtpDateChild) {
    ServerTimeManager& manager = make();
    EXPECT_EQ(ServerTimeManager::Instance(), &manager);
    plat::Node& node = manager.node();
    EXPECT_EQ(node.parent(), nullptr);
    EXPECT_EQ(&node.scene(), &kit.platform().scenes().keptScene());
    ASSERT_EQ(node.childCount(), 1u);
    EXPECT_EQ(node.child(0).name(), "NtpDate");
    EXPECT_NE(node.child(0).getComponent<NTPDate>(), nullptr);
    // Making the object sends nothing, which is what leaves room for make() to set the server.
    EXPECT_EQ(server.received(), 0);  // the first query waits for the first frame

    settle(manager);
    ASSERT_TRUE(manager.IsTimeAvailable());
    EXPECT_EQ(server.received(), 1);
    EXPECT_EQ(manager.CurrrentTimeStamp(), 1704067200);
    // 60 frames of 10 seconds each, 600 seconds in all.
    kit.runner.advance(60, 10.0);  // ten minutes of real time, frame by frame
    EXPECT_EQ(manager.CurrrentTimeStamp(), 1704067200 + 600);
    EXPECT_EQ(server.received(), 1);
}

// The player has 1 life of 5 and winds the device clock on by five hours. On server time nothing
// has passed and the count stays 1. On device time 18000 seconds have passed, far more than four
// recoveries of 100 each need, and the count stops at the maximum of 5.
TEST_F(ServerTimeSceneTest, WindingTheDeviceClockForwardGainsLivesOnlyBeforeTheServerAnswered) {
    struct Case {
        std::string name;
        bool serverAnswers;
        std::int32_t livesAfter;
    };
    const Case cases[] = {
        {"after the answer", true, 1},
        {"with no answer yet", false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setScript(c.serverAnswers ? Script{} : Script{.silent = true});
        ServerTimeManager& manager = make();
        if (c.serverAnswers) {
            settle(manager);
            ASSERT_TRUE(manager.IsTimeAvailable());
        } else {
            // The query is sent but no time passes, so it stays under way and the device clock
            // stays in use.
            kit.runner.advance(1, 0.0);
            ASSERT_TRUE(manager.IsRequesting());
        }
        EnergyDataManager energy(nullptr, std::make_shared<FakeStore>());
        // Taken from the same source as energy.Now(), 2024 or 2030 depending on the case, so
        // recovery starts at zero elapsed time in both.
        const std::int64_t start = manager.CurrrentTimeStamp();
        EXPECT_EQ(energy.Now(), start);
        EnergyToolImportData data;
        data.EnergyData.CurrentEnergyCount = 1;
        data.EnergyData.EnergyMaxCount = 5;
        data.EnergyData.EnergyRecoverCD = 100;
        data.EnergyData.EnergyRecoverTimeStart = start;
        energy.ImportEnergyData(data);

        clock().setUtc(clock().utcNow() + 5h);  // the player winds the device clock, no real time passes
        EXPECT_EQ(energy.Now(), c.serverAnswers ? start : start + 5 * 3600);
        energy.UpdateData(false);
        EXPECT_EQ(energy.GetEnergyCount(), c.livesAfter);
        // The next case needs a manager that has had no answer, so this one's node is destroyed
        // and a frame is run before the loop goes on. The clock belongs to the fixture and has to
        // be wound back as well.
        manager.node().destroy();
        kit.runner.advance(1, 0.0);
        clock().setUtc(clock().utcNow() - 5h);
    }
}

// Every way a test builds a game leaves the time server unset, so no test asks a host off this
// machine; a test that wants answers points the query at a loopback server itself.
TEST_F(ServerTimeSceneTest, ThePlayerRecordsDefaultServicesSeeTheAnswer) {
    // Made before the manager, so the services have to look it up when asked and cannot rely on a
    // state taken at construction.
    PlayerServices services;  // what a game without its own services wires
    ServerTimeManager& manager = make();
    EXPECT_FALSE(services.IsServerTimeAvailable());
    settle(manager);
    ASSERT_TRUE(manager.IsTimeAvailable());
    EXPECT_TRUE(services.IsServerTimeAvailable());
}

TEST(ServerTimeTestGamesTest, AskNoTimeServer) {
    struct Case {
        std::string name;
        bool startGame;
        const char* config;  // loaded before the first use; null: none
    };
    const Case cases[] = {
        {"a started game on the shipped configuration", true, nullptr},
        {"a game with no configuration", false, nullptr},
        {"a configuration that names no server", false, R"({"ServerType": "debug"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::AppTestKit kit;
        AppPlatform::Scope scope{kit.platform()};
        if (c.startGame) kit.startGame();
        if (c.config) {
            // Loaded before Instance() is first called, so the manager is made with this
            // configuration current.
            ASSERT_TRUE(GameConfig::LoadCurrent(c.config, "test").ok());
        }
        ServerTimeManager* manager = ServerTimeManager::Instance();
        ASSERT_NE(manager, nullptr);
        const plat::Node* child = manager->node().find(ServerTimeManager::kNtpDateName);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->getComponent<NTPDate>()->Server(), "");
        // Ten virtual minutes, enough for a first query and many retries if there were a server to
        // ask.
        kit.runner.advance(600, 1.0);
        EXPECT_FALSE(manager->IsRequesting());
        EXPECT_EQ(manager->SyncFailedCount(), 0);
        EXPECT_FALSE(kit.platform().log().contains("ServerTime ReqestServerTime"));
        EXPECT_EQ(manager->CurrentTime(), kit.runner.clock().utcNow());
    }
}

// Tests run on a copy of the shipped configuration; this keeps the copy from drifting away in any
// other setting.
TEST(ServerTimeTestGamesTest, TheTestCopyOfTheShippedConfigurationDiffersOnlyInTheTimeServer) {
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/assets/config/gameconfig.json", std::ios::binary);
    nlohmann::json shipped = nlohmann::json::parse(in);
    nlohmann::json copy = nlohmann::json::parse(test::shippedGameConfig());
    EXPECT_EQ(shipped.value("NtpServer", ""), "pool.ntp.org");
    // The default differs from the expected value, so a copy that lacks the key fails here instead
    // of passing by accident.
    EXPECT_EQ(copy.value("NtpServer", "?"), "");
    shipped.erase("NtpServer");
    copy.erase("NtpServer");
    // Compares parsed values, so key order and white space do not matter.
    EXPECT_EQ(copy, shipped);
}

// The player's record reads the time the same way: the server's once it answered.
class ServerTimePlayerTest : public test::PlayerTest {
protected:
    ServerTimePlayerTest()
        : server([this](const Bytes& r) {
              std::lock_guard lock(scriptMutex);
              return answer(script, r);
          }) {}
    Script script;
    std::mutex scriptMutex;
    plat::test::LoopbackUdpServer server;
};

// The recorded log-in day must come from the server's 2024 once it has answered, and from the
// device's 2030 when it has not.
TEST_F(ServerTimePlayerTest, LogInDaysFollowTheServerOnceItAnsweredAndTheDeviceBefore) {
    constexpr int64_t kDevice = 1893456000;  // 2030-01-01, a clock wound forward
    struct Case {
        std::string name;
        bool serverAnswers;
        int64_t lastLogin;
    };
    const Case cases[] = {
        {"after the answer", true, 1704067200},
        {"with no answer yet", false, kDevice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(scriptMutex);
            script = c.serverAnswers ? Script{} : Script{.silent = true};
        }
        kit.runner.clock().setUtc(plat::UtcTime(std::chrono::seconds(kDevice)));
        ServerTimeManager* time = ServerTimeManager::Instance();
        ASSERT_NE(time, nullptr);
        time->node()
            .find(ServerTimeManager::kNtpDateName)
            ->getComponent<NTPDate>()
            ->SetServer("127.0.0.1", server.port());
        // Starts the query directly, without waiting for a first frame to do it.
        time->ReqestServerTime();
        const auto end = std::chrono::steady_clock::now() + 5s;
        // The silent case skips the loop, so no frame runs and no virtual time passes for it.
        while (c.serverAnswers && !time->IsTimeAvailable() && std::chrono::steady_clock::now() < end) {
            kit.runner.advance(1, 0.0);
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_EQ(time->IsTimeAvailable(), c.serverAnswers);
        // Day 10 after the epoch lies long before both clocks, so in either case the log-in falls
        // on a new day and the stamp is rewritten.
        data().LoginDateData.FirstLoginTimeStamp = 10 * 86400;
        data().LoginDateData.LastLoginTimeStamp = 10 * 86400;
        manager->SetUserLoginDayData();
        EXPECT_EQ(data().LoginDateData.LastLoginTimeStamp, c.lastLogin);
        // The next case must begin without an answer, so the manager goes and a frame runs before
        // the next Instance() call.
        time->node().destroy();
        kit.runner.advance(1, 0.0);
    }
}

}  // namespace server_time_manager_test
}  // namespace m3
