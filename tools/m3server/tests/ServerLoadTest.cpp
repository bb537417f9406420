// The built m3server under load, in a release build: 50 players on keep-alive connections for
// 20 s, each logged in and sending the requests of a running game back to back, while 20
// connections beside them send a byte a second. Every request must be answered, the slowest
// 1% within 100 ms, and the server's memory must stay flat over the run.

#include "tools/m3server/tests/ServerTestClient.h"

#include "net/api/MyHttpClient.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace m3 {
namespace server_load_test {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kPlayers = 50;
constexpr int kTricklers = 20;
constexpr auto kRun = std::chrono::seconds(20);
constexpr auto kP99Bound = std::chrono::milliseconds(100);
constexpr long kRssGrowthBoundKiB = 16 * 1024;

// The served m3server; killed when dropped.
class Served {
public:
    explicit Served(const fs::path& data) {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args{M3SERVER_PATH, "--port", "0", "--data", data.string()};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, M3SERVER_PATH, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        std::string line;
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < end) {
            pollfd p{out[0], POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char c = 0;
            if (::read(out[0], &c, 1) != 1 || c == '\n') break;
            line += c;
        }
        ::close(out[0]);
        // "m3server: router=https://127.0.0.1:PORT/GetRouter ca=..."
        const std::size_t path = line.find("/GetRouter");
        const std::size_t colon = path == std::string::npos ? path : line.rfind(':', path);
        if (colon != std::string::npos) port_ = std::atoi(line.substr(colon + 1, path - colon - 1).c_str());
    }
    ~Served() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Served(const Served&) = delete;
    Served& operator=(const Served&) = delete;

    int Port() const { return port_; }
    // Resident memory in KiB; -1 when it does not read.
    long RssKiB() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        return -1;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    const unsigned char record[] = {0x16, 0x03, 0x01, 0x40, 0x00};  // a 16 KiB handshake record to come
    ::send(fd, record, sizeof(record), MSG_NOSIGNAL);
    return fd;
}

struct PlayerRun {
    std::vector<double> Ms;
    int Errors = 0;
    std::string FirstError;
};

void play(int port, const fs::path& ca, int n, Clock::time_point end, PlayerRun& run) {
    httplib::SSLClient https("127.0.0.1", port);
    https.set_ca_cert_path(ca.c_str());
    https.enable_server_certificate_verification(true);
    https.set_keep_alive(true);
    https.set_tcp_nodelay(true);  // as the game's client does: its body is a write of its own
    https.set_read_timeout(10, 0);
    https.set_write_timeout(10, 0);
    const std::string device = "load-" + std::to_string(n);
    const auto post = [&](const std::string& id, const json& request) -> std::optional<json> {
        const auto started = Clock::now();
        const httplib::Result reply =
            https.Post("/" + id, MyHttpClient::EnvelopeBody(request.dump()), "application/json");
        run.Ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        std::optional<json> opened;
        if (reply && reply->status == 200) opened = test::ServerTestClient::Open(reply->body);
        if (!opened || opened->value("status", -1) != 0) {
            if (run.Errors++ == 0)
                run.FirstError =
                    id + ": " + (reply ? "http " + std::to_string(reply->status) : to_string(reply.error()));
            return std::nullopt;
        }
        return opened;
    };
    const std::string archive = json{{"UserId", ""}, {"ORRD", 0}, {"MaxPassLevelId", {{"Value", 5}}}}.dump();
    json login = test::HeaderedRequest(device);
    login["archive"] = archive;
    const std::optional<json> in = post("login", login);
    if (!in) return;
    const std::string userId = in->value("user_id", "");
    const json header = test::HeaderedRequest(device, userId, in->value("session_token", ""));
    json upload = header;
    upload["archive"] = json{{"UserId", userId}, {"ORRD", 0}, {"MaxPassLevelId", {{"Value", 5}}}}.dump();
    json sync = header;
    sync["clist"] = json::array();
    for (std::size_t i = 0; Clock::now() < end; ++i) {
        switch (i % 20) {
            case 0: post("upload_archive", upload); break;
            case 1:
            case 5:
            case 9: post("sync_award_payback", sync); break;
            case 3: post("get_email", header); break;
            case 7: post("daily_award_get_info", header); break;
            default: post("get_server_timestamp", header); break;
        }
    }
}

TEST(ServerLoadTest, FiftyPlayersOnKeepAliveBesideTwentyTricklersAreAllAnsweredSoon) {
    plat::test::TempFolder temp;
    const fs::path data = temp.path() / "data";
    const Served served(data);
    ASSERT_GT(served.Port(), 0) << "the server did not start";
    const auto start = Clock::now();
    const auto end = start + kRun;

    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        std::vector<int> fds;
        for (int i = 0; i < kTricklers; ++i) fds.push_back(connectTo(served.Port()));
        while (!stop) {
            for (int& fd : fds) {
                const char byte = 0;
                if (fd < 0 || ::send(fd, &byte, 1, MSG_NOSIGNAL) != 1) {
                    if (fd >= 0) ::close(fd);
                    fd = connectTo(served.Port());  // cut at its deadline: it comes back
                }
            }
            for (int i = 0; i < 20 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    });

    std::vector<PlayerRun> runs(kPlayers);
    std::vector<std::thread> players;
    for (int n = 0; n < kPlayers; ++n)
        players.emplace_back([&, n] { play(served.Port(), data / "cert.pem", n, end, runs[n]); });
    // Memory once every player is in and the stores are warm, then at the end.
    std::this_thread::sleep_for(kRun / 4);
    const long rssWarm = served.RssKiB();
    for (std::thread& player : players) player.join();
    const long rssEnd = served.RssKiB();
    stop = true;
    trickle.join();

    std::vector<double> all;
    int errors = 0;
    for (const PlayerRun& run : runs) {
        all.insert(all.end(), run.Ms.begin(), run.Ms.end());
        errors += run.Errors;
        if (run.Errors > 0) ADD_FAILURE() << run.Errors << " errors, the first " << run.FirstError;
    }
    EXPECT_EQ(errors, 0);
    ASSERT_GT(all.size(), static_cast<std::size_t>(kPlayers) * 20);
    std::sort(all.begin(), all.end());
    const double p99 = all[all.size() * 99 / 100];
    const double p50 = all[all.size() / 2];
    std::cout << all.size() << " requests in " << kRun.count() << " s; p50 " << p50 << " ms, p99 " << p99
              << " ms, max " << all.back() << " ms; server memory " << rssWarm << " KiB after "
              << kRun.count() / 4 << " s, " << rssEnd << " KiB at the end\n";
    EXPECT_LT(p99, static_cast<double>(kP99Bound.count()));
    ASSERT_GT(rssWarm, 0);
    EXPECT_LT(rssEnd - rssWarm, kRssGrowthBoundKiB);
}

}  // namespace server_load_test
}  // namespace m3
