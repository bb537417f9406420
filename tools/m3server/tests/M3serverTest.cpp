// Runs the built m3server: a served run on a free port, what it answers and refuses, its stop by
// signal, a restart on the same folder, the award command and the faults of its arguments.

#include "tools/m3server/ServerEndpoints.h"
#include "tools/m3server/tests/ServerTestClient.h"

#include "net/api/ActivityDataConverter.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <poll.h>
#include <regex>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Starts the server binary as a child process, reads the router address from its first line of
// output, and sends it requests through a test client. ServerRun owns the process and its pipe,
// the fixture builds serving runs and one-shot commands on top of it, and the tests go from the
// router address to the list of routes to single calls. Every run in a test shares one stderr file
// that is emptied at each start, so a log has to be read before the next run begins. The
// environment declared here is passed on to each child.
extern char** environ;

namespace m3 {
namespace m3server_test {

namespace fs = std::filesystem;
using nlohmann::json;
using test::HeaderedRequest;
using test::ServerReply;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One run of m3server; stdout on a pipe, stderr into a file. Killed when dropped while running.
class ServerRun {
public:
    // If the pipe cannot be made, both members stay -1 and no process is started.
    ServerRun(const std::vector<std::string>& args, const fs::path& errFile) {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        // The child has no use for the read end; only the parent reads from the pipe.
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> all{M3SERVER_PATH};
        all.insert(all.end(), args.begin(), args.end());
        // The pointers refer to the strings in `all`, so that vector must be complete before this
        // point and stay unchanged until the spawn. The list ends with a null pointer, as
        // posix_spawn expects.
        std::vector<char*> argv;
        for (std::string& arg : all) argv.push_back(arg.data());
        argv.push_back(nullptr);
        // posix_spawn returns an error number and leaves the pid unspecified on failure, so it is
        // set back to -1, the mark for "no child".
        if (posix_spawn(&pid_, M3SERVER_PATH, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The parent's copy of the write end is closed by now. With it open, the read end would
        // never report end of file and RestOfOutput would wait forever.
        out_ = out[0];
    }
    ~ServerRun() {
        // Wait sets pid_ to -1, so a positive value means the child was not collected yet. It is
        // killed and then waited for, which leaves no zombie behind when a failed ASSERT ends a
        // test early.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }
    // A copy would kill the same process and close the same descriptor a second time.
    ServerRun(const ServerRun&) = delete;
    ServerRun& operator=(const ServerRun&) = delete;

    // The first line on stdout (bounded wait); empty when none came.
    std::string FirstLine() {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            // Polling in steps of 100 ms lets the loop check its 60 second limit even when the
            // child prints nothing; a plain read would block past it.
            pollfd fd{out_, POLLIN, 0};
            if (::poll(&fd, 1, 100) <= 0) continue;
            char c = 0;
            // One byte at a time, so nothing after the newline is taken from the pipe and
            // RestOfOutput can still return it. End of file before a newline drops the partial
            // line and gives the empty result.
            if (::read(out_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return {};
    }
    // All of stdout until the process closes it.
    std::string RestOfOutput() {
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        // Blocks with no time limit until the write end is closed, so on a serving run it returns
        // only once that run has ended.
        while ((got = ::read(out_, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        return text;
    }
    // The exit code after the signal (-1: did not exit by itself).
    int Stop(int signal) {
        ::kill(pid_, signal);
        return Wait();
    }
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // The pid is free for reuse once it has been waited for; forgetting it keeps the
        // destructor from signalling a stranger.
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

class M3serverTest : public ::testing::Test {
protected:
    // The tests only name this folder and never create it, so a serving run has to make it itself.
    fs::path data() const { return temp.path() / "data"; }
    fs::path errFile() const { return temp.path() / "stderr"; }

    // A served run on a free port; the router address it announced.
    std::string serve(std::unique_ptr<ServerRun>& run) {
        // Port 0 lets the system pick a free port, so the real one is known only from the
        // announced line.
        run = std::make_unique<ServerRun>(std::vector<std::string>{"--port", "0", "--data", data().string()},
                                          errFile());
        const std::string line = run->FirstLine();
        // The folder path is put into the pattern as literal text: each regex metacharacter gets a
        // backslash, `$&` standing for the matched character, so "/tmp/a.b" becomes "/tmp/a\.b".
        // The single capture group is the router address.
        const std::regex expected(
            "m3server: router=(https://127\\.0\\.0\\.1:[0-9]+/GetRouter) ca=" +
            std::regex_replace(data().string(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
            "/cert\\.pem");
        std::smatch match;
        EXPECT_TRUE(std::regex_match(line, match, expected)) << line << "\n" << readAll(errFile());
        // A failed match has size 0 and gives an empty address. Callers assert that it is not
        // empty, since a fatal ASSERT cannot be used in a function that returns a value.
        return match.size() > 1 ? match[1].str() : std::string();
    }

    struct Outcome {
        int code = -1;
        std::string out;
        std::string err;
    };
    // Runs m3server to its end. Output is drained before the wait, because a child that fills the
    // pipe would block and never exit; stderr is read last, when it is complete.
    Outcome command(const std::vector<std::string>& args) {
        ServerRun run(args, errFile());
        Outcome outcome;
        outcome.out = run.RestOfOutput();
        outcome.code = run.Wait();
        outcome.err = readAll(errFile());
        return outcome;
    }

    // Asks the router for its list and maps each key to its url. A reply without JSON gives an
    // empty map, so tests check for a key with count before indexing, which would silently insert
    // an empty url.
    std::map<std::string, std::string> routes(test::ServerTestClient& client, const std::string& router) {
        const ServerReply reply = client.Send(router, HeaderedRequest("dev-1"));
        std::map<std::string, std::string> urls;
        if (reply.Json)
            for (const json& entry : (*reply.Json)["router_list"]) urls[entry["key"]] = entry["url"];
        return urls;
    }

    // The runs are locals of the test bodies, so they are destroyed before this member.
    plat::test::TempFolder temp;
};

TEST_F(M3serverTest, ServesLogInAndUploadAndKeepsThemOverARestart) {
    std::unique_ptr<ServerRun> run;
    const std::string router = serve(run);
    ASSERT_FALSE(router.empty());
    // The private key must be readable and writable by its owner alone, exactly 0600.
    EXPECT_EQ(fs::status(data() / "key.pem").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::is_regular_file(data() / "server.db"));
    const std::string cert = readAll(data() / "cert.pem");

    test::ServerTestClient client(data() / "cert.pem");
    auto urls = routes(client, router);
    ASSERT_TRUE(urls.count("login") && urls.count("upload_archive") && urls.count("get_server_timestamp"));
    json login = HeaderedRequest("dev-1");
    login["archive"] = R"({"UserId":""})";
    const ServerReply loggedIn = client.Send(urls["login"], login);
    ASSERT_TRUE(loggedIn.Json) << loggedIn.Http;
    const std::string userId = (*loggedIn.Json)["user_id"];
    const std::string token = (*loggedIn.Json)["session_token"];
    // Holds the id the server just assigned plus a Level, which makes it differ from the archive
    // sent at login and gives the log check a word to look for.
    const std::string archive = R"({"UserId":")" + userId + R"(","Level":21})";
    json upload = HeaderedRequest("dev-1", userId, token);
    upload["archive"] = archive;
    ASSERT_EQ(client.Send(urls["upload_archive"], upload).Http, 200);

    // Each bad request is refused, and the next one answered.
    json mistyped = HeaderedRequest("dev-1", userId, token);
    mistyped["client_time"] = "yesterday";
    json wrongToken = upload;
    // Same length as the real token, so the refusal has to come from its value and not from its
    // size.
    wrongToken["session_token"] = std::string(token.size(), 'a');
    struct Bad {
        const char* name;
        std::string body;
        long http;
    };
    // The bodies are posted as they stand, so they can break the envelope itself. The second is 5
    // << 20 = 5242880 bytes of 'x', which is no envelope either; the 413 instead of 400 shows that
    // size is judged before content.
    const Bad bad[] = {
        {"garbled", "{\"payload\":\"@@@ not the envelope's text @@@\"}", 400},
        {"5 MiB", std::string(std::size_t{5} << 20, 'x'), 413},
        {"mistyped", MyHttpClient::EnvelopeBody(mistyped.dump()), 400},
        {"wrong token", MyHttpClient::EnvelopeBody(wrongToken.dump()), 401},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(client.Post(urls["upload_archive"], b.body).Http, b.http);
        // Uses the real token again: a refused request must neither stop the server nor end the
        // player's session.
        const ServerReply next =
            client.Send(urls["get_server_timestamp"], HeaderedRequest("dev-1", userId, token));
        EXPECT_EQ(next.Http, 200);
        EXPECT_TRUE(next.Json && (*next.Json)["server_timestamp"].is_number_integer());
    }
    EXPECT_EQ(run->Stop(SIGTERM), 0);
    // Read after the stop, when the log is complete, and before the next serve, which empties the
    // file.
    const std::string log = readAll(errFile());
    EXPECT_NE(log.find("id=upload_archive http=401"), std::string::npos) << log;
    EXPECT_EQ(log.find(token), std::string::npos) << "the token is never logged";
    EXPECT_EQ(log.find("Level"), std::string::npos) << "nor the archive";

    const std::string again = serve(run);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(readAll(data() / "cert.pem"), cert) << "the certificate is made once";
    // The restarted server may have got another port, so the old urls cannot be reused.
    urls = routes(client, again);
    // Another device and no user id: the token alone has to lead back to the account, even after
    // the restart. The blank archive sent along must not replace the stored one.
    json byToken = HeaderedRequest("dev-2", "", token);
    byToken["archive"] = R"({"UserId":""})";
    const ServerReply back = client.Send(urls["login"], byToken);
    ASSERT_TRUE(back.Json) << back.Http;
    EXPECT_EQ((*back.Json)["user_id"], userId);
    EXPECT_EQ((*back.Json)["archive"], archive);
    EXPECT_EQ(run->Stop(SIGINT), 0);
}

TEST_F(M3serverTest, AnAwardQueuedByCommandArrivesAtTheNextSync) {
    std::unique_ptr<ServerRun> run;
    const std::string router = serve(run);
    ASSERT_FALSE(router.empty());
    test::ServerTestClient client(data() / "cert.pem");
    auto urls = routes(client, router);
    json login = HeaderedRequest("dev-1");
    login["archive"] = R"({"UserId":""})";
    const ServerReply loggedIn = client.Send(urls["login"], login);
    ASSERT_TRUE(loggedIn.Json);
    const std::string userId = (*loggedIn.Json)["user_id"];
    const std::string token = (*loggedIn.Json)["session_token"];

    // A second process writes to the same data folder while the server is running, so the award
    // has to reach a live server without a restart.
    const Outcome queued = command({"award", "--data", data().string(), "--user", userId, "--award",
                                    "Gold=5+Heart=1", "--from", "gift"});
    ASSERT_EQ(queued.code, 0) << queued.err;
    // The id is the first line of the output; without a newline, the whole output is taken.
    const std::string awardId = queued.out.substr(0, queued.out.find('\n'));
    ASSERT_FALSE(awardId.empty());

    json sync = HeaderedRequest("dev-1", userId, token);
    sync["clist"] = json::array();
    const ServerReply listed = client.Send(urls["sync_award_payback"], sync);
    ASSERT_TRUE(listed.Json);
    ASSERT_EQ((*listed.Json)["slist"].size(), 1U);
    EXPECT_EQ((*listed.Json)["slist"][0]["id"], awardId);
    EXPECT_EQ((*listed.Json)["slist"][0]["award"], "Gold=5+Heart=1");
    EXPECT_EQ((*listed.Json)["slist"][0]["from"], "gift");

    const Outcome unknown = command(
        {"award", "--data", data().string(), "--user", "nobody", "--award", "Gold=5", "--from", "gift"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("no such account"), std::string::npos) << unknown.err;
    EXPECT_EQ(run->Stop(SIGTERM), 0);
}

TEST_F(M3serverTest, ServesTheSampleEventsToALoggedInPlayer) {
    std::unique_ptr<ServerRun> run;
    const std::string router = serve(run);
    ASSERT_FALSE(router.empty());
    test::ServerTestClient client(data() / "cert.pem");
    auto urls = routes(client, router);
    ASSERT_TRUE(urls.count("get_valid_activity") && urls.count("battlepass"));
    json login = HeaderedRequest("dev-1");
    login["archive"] = R"({"UserId":""})";
    const ServerReply loggedIn = client.Send(urls["login"], login);
    ASSERT_TRUE(loggedIn.Json);
    const json request =
        HeaderedRequest("dev-1", (*loggedIn.Json)["user_id"], (*loggedIn.Json)["session_token"]);
    const ServerReply listed = client.Send(urls["get_valid_activity"], request);
    ASSERT_TRUE(listed.Json);
    const ActivityInfoList list = ActivityDataConverter::ReadList(Json((*listed.Json)["valid_list"]));
    std::vector<std::int32_t> ids;
    for (const auto& info : list) {
        ids.push_back(info->event_id);
        EXPECT_TRUE(info->IsValid()) << info->Invalid();
        EXPECT_GT(info->end_ts, info->start_ts);
    }
    // Vectors compare by order as well as content, so a changed order, a missing event or an extra
    // one fails here.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 28, 38, 44, 50, 57, 58, 26, 45, 40, 46, 34, 9,  2,
                                              4, 5,  6,  7,  12, 15, 33, 35, 37, 42, 43, 48, 49, 36}));
    json status = request;
    status["action"] = "status";
    const ServerReply pass = client.Send(urls["battlepass"], status);
    ASSERT_TRUE(pass.Json);
    EXPECT_EQ((*pass.Json)["final_award"], 1);
    EXPECT_EQ(run->Stop(SIGTERM), 0);
}

TEST_F(M3serverTest, BadArgumentsEndWithOneLineAndExitTwo) {
    fs::create_directory(temp.path() / "empty");
    std::ofstream(temp.path() / "file") << "x";
    const std::string empty = (temp.path() / "empty").string();
    const std::string file = (temp.path() / "file").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    // Each case runs in its own process. The award for a folder without players has complete
    // arguments, so it is the missing store that must be refused. The two-line award would break
    // the one-line rule below if the message echoed it unchanged.
    const Case cases[] = {
        {"nothing", {}},
        {"no data folder", {"--port", "0"}},
        {"no port", {"--data", empty}},
        {"a port that is text", {"--port", "eighty", "--data", empty}},
        {"a port past 65535", {"--port", "70000", "--data", empty}},
        {"a host with a space", {"--port", "0", "--data", empty, "--host", "a b"}},
        {"an unknown argument", {"--port", "0", "--data", empty, "--verbose", "1"}},
        {"a repeated argument", {"--port", "0", "--port", "1", "--data", empty}},
        {"a data path that is a file", {"--port", "0", "--data", file}},
        {"an award without its source", {"award", "--data", empty, "--user", "1", "--award", "Gold=1"}},
        {"an award in a folder without players",
         {"award", "--data", empty, "--user", "1", "--award", "Gold=1", "--from", "gift"}},
        {"an award text of two lines",
         {"award", "--data", empty, "--user", "1", "--award", "a\nb", "--from", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = command(c.args);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(outcome.err.rfind("m3server: ", 0), 0U) << outcome.err;
    }
    // Checked after all cases, since several of them name this same folder.
    EXPECT_FALSE(fs::exists(temp.path() / "empty" / "server.db")) << "an award makes no store";

    const Outcome help = command({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: m3server --port N --data DIR [--host ADDR]"), std::string::npos);
    std::istringstream words(help.out);
    // Splitting on white space means an endpoint counts as named only when its id stands as a
    // whole word, not as part of a longer one.
    const std::set<std::string> named{std::istream_iterator<std::string>(words), {}};
    for (const Endpoint& endpoint : ServerEndpoints())
        EXPECT_TRUE(named.count(std::string(endpoint.Id))) << endpoint.Id << " is not named";
}

TEST_F(M3serverTest, ATakenPortCannotBeListenedOnAndExitsTwo) {
    std::unique_ptr<ServerRun> first;
    const std::string router = serve(first);
    const std::smatch port = [&] {
        std::smatch match;
        std::regex_search(router, match, std::regex(":([0-9]+)/"));
        return match;
    }();
    ASSERT_EQ(port.size(), 2U);
    // A folder of its own leaves the port as the only thing the two runs compete for; `first`
    // stays in scope and keeps listening.
    const Outcome second = command({"--port", port[1].str(), "--data", (temp.path() / "second").string()});
    EXPECT_EQ(second.code, 2);
    EXPECT_NE(second.err.find("cannot listen"), std::string::npos) << second.err;
}

TEST_F(M3serverTest, ServingEveryInterfaceWarns) {
    // Started directly because serve accepts only an address on 127.0.0.1.
    ServerRun run({"--port", "0", "--data", data().string(), "--host", "0.0.0.0"}, errFile());
    EXPECT_NE(run.FirstLine().find("router=https://0.0.0.0:"), std::string::npos);
    EXPECT_EQ(run.Stop(SIGTERM), 0);
    EXPECT_NE(readAll(errFile()).find("m3server: warning: --host 0.0.0.0 serves every network interface"),
              std::string::npos)
        << readAll(errFile());
}

}  // namespace m3server_test
}  // namespace m3
