// m3server: the development game server on this machine, and the command that queues a
// compensation award for one of its players. Exit codes: 0 done (a served run ends with SIGINT or
// SIGTERM), 2 bad input or a fault (one line on stderr).

#include "tools/m3server/GameServer.h"
#include "tools/m3server/PlayerStore.h"
#include "tools/m3server/ServerCertificate.h"
#include "tools/m3server/ServerEndpoints.h"
#include "tools/m3server/ServiceCommands.h"
#include "tools/m3server/ServiceStore.h"
#include "tools/m3server/SocialCredential.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Picks a command by the first argument and treats every other command line as options for
// serving. The commands written out here share one path: read name and value pairs into a map,
// check them, do the work, print the result on stdout and return the exit code. Problems go
// through one helper to stderr, which keeps stdout free for a script to read. Serving depends on
// order: the stop signals are blocked before the server's threads exist, and the main thread then
// sleeps until one of them arrives.
constexpr const char* kUsageHead =
    "usage: m3server --port N --data DIR [--host ADDR]\n"
    "       m3server award --data DIR --user ID --award TEXT --from KEY\n"
    "       m3server mail --data DIR --user ID --award TEXT [--life] [--from NAME]\n"
    "       m3server cdkey --data DIR --code CODE --award TEXT [--level N]\n"
    "       m3server social-token --data DIR --kind facebook|apple --id ID\n"
    "       m3server receipt --data DIR --product ID [--order ID] [--test]\n"
    "\n"
    "Serves the game server over HTTPS on ADDR (127.0.0.1 unless given; 0.0.0.0 or :: serve every\n"
    "network interface, with a warning) and port N (0: a free one); its players live in\n"
    "DIR/server.db, its certificate in DIR/cert.pem (made once). The first line out names the\n"
    "router address and the certificate a client must trust. It answers these request ids, each\n"
    "at https://ADDR:PORT/<id>:\n";

constexpr const char* kUsageTail =
    "and stops with SIGINT or SIGTERM. Announcements come from DIR/announces.json when present,\n"
    "the live events from DIR/activities.json (a sample without it); phone codes are not sent but\n"
    "written to DIR/sms-codes.\n"
    "award queues an award for the player ID (TEXT: items \"id=count\" joined by \"+\"; KEY: its\n"
    "source), offered at the player's next award sync; it prints the award's id.\n"
    "mail adds a mail for the player ID (a life from NAME with --life); it prints the mail's id.\n"
    "cdkey adds a gift code giving TEXT once to each player of level N or more.\n"
    "social-token prints the credential a social log-in of that kind and id hands the server, signed\n"
    "with DIR/social.key (made once, mode 0600); it works while the server runs. A log-in binds a\n"
    "social account only with its credential. The catalogue (get_shop_info) comes from DIR/shop.json\n"
    "when it holds {\"info\": [...]}, else a built-in one.\n"
    "receipt prints a store receipt of the product's order (a fresh order id unless given), signed\n"
    "with DIR/store.key (made once, mode 0600); it works while the server runs. verify_purchase grants\n"
    "a completed purchase only with its receipt, once per order, and only to the player it first named.\n"
    "Exit codes: 0 done, 1 no such player, 2 bad arguments, a taken port or a fault.\n";

// Ids joined by spaces, in lines of at most 96 characters, each indented by two.
std::string idLines(std::span<const m3::Endpoint> endpoints) {
    std::string text;
    std::string line;
    for (const m3::Endpoint& endpoint : endpoints) {
        // The 1 counts the joining space: after 90 characters an id of 5 still fits (90 + 1 + 5 =
        // 96), one of 6 starts a new line. An empty line is never flushed, so an id too long for
        // the limit gets a line of its own instead of leaving a blank one.
        if (!line.empty() && line.size() + 1 + endpoint.Id.size() > 96) {
            text += line + "\n";
            line.clear();
        }
        line += line.empty() ? "  " : " ";
        line += endpoint.Id;
    }
    // The loop flushes a line only when the next id overflows it, so the last one is added here.
    // An empty table gives empty text.
    return line.empty() ? text : text + line + "\n";
}

// Made from the endpoint table, so it names every id the server answers.
std::string usage() {
    return std::string(kUsageHead) + idLines(m3::ServerEndpoints()) +
           "The room events are the medal race (event 26, new_medal_game), the one-hour PK (45,\n"
           "one_hour_game), the speed race (40, speedrace), the endless-mode race (46, endless_mode)\n"
           "and the team collection (34, new_collection); each keeps a player in the room whose id\n"
           "it gave, and a room id it did not give is refused.\n" +
           kUsageTail;
}

// Decides only whether serve prints its warning; the host is served either way. The bracketed form
// is the IPv6 address as a URL writes it.
bool servesEveryInterface(const std::string& host) {
    return host == "0.0.0.0" || host == "::" || host == "[::]";
}

// Counted in bytes, not characters, so text outside ASCII reaches it sooner; exactly 1024 still
// passes.
constexpr std::size_t kMaxArgumentBytes = 1024;

// Returns the exit code, so a caller can report and leave in one statement.
int fail(const std::string& message) {
    std::cerr << "m3server: " << message << '\n';
    return 2;
}

// Options of the form --name VALUE; none when one is unknown, repeated or has no value.
std::optional<std::map<std::string, std::string>> readOptions(int argc, char** argv, int first,
                                                              std::initializer_list<std::string_view> known,
                                                              std::string& problem) {
    std::map<std::string, std::string> options;
    // Steps by pairs from the first option: index 1 when serving, 2 after a command word. A value
    // is taken as it stands, even one that looks like an option: "--port --data x" stores "--data"
    // as the port, then stops at "x" as unknown.
    for (int i = first; i < argc; i += 2) {
        const std::string_view name = argv[i];
        bool isKnown = false;
        for (std::string_view k : known) isKnown = isKnown || k == name;
        if (!isKnown) {
            problem = "unknown argument (see --help)";
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            problem = std::string(name) + " needs a value";
            return std::nullopt;
        }
        // emplace keeps the first value and reports false for a name already present; plain
        // assignment would let the last one win silently.
        if (!options.emplace(std::string(name), argv[i + 1]).second) {
            problem = std::string(name) + " given twice";
            return std::nullopt;
        }
    }
    return options;
}

bool isPlainText(std::string_view text) {
    if (text.empty() || text.size() > kMaxArgumentBytes) return false;
    // The bytes must be read as unsigned: where char is signed, UTF-8 bytes from 0x80 up would be
    // negative, fall below 0x20 and be refused as control characters.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

std::optional<int> readPort(const std::string& text) {
    // Five digits give at most 99999, so the sum below cannot overflow an int. Leading zeros count
    // towards the five: "00080" is 80, "000080" is refused.
    if (text.empty() || text.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + (c - '0');
    }
    // Five digits can still be too large: "65535" passes, "65536" does not.
    return port <= 65535 ? std::optional<int>(port) : std::nullopt;
}

int award(int argc, char** argv) {
    std::string problem;
    const auto options = readOptions(argc, argv, 2, {"--data", "--user", "--award", "--from"}, problem);
    if (!options) return fail(problem);
    // Must come before the at() calls below, which throw on a name that is not in the map.
    for (const char* required : {"--data", "--user", "--award", "--from"})
        if (!options->count(required)) return fail(std::string(required) + " is missing");
    for (const char* text : {"--user", "--award", "--from"})
        if (!isPlainText(options->at(text))) return fail(std::string(text) + " must be one line of text");
    const fs::path dir = options->at("--data");
    if (!fs::is_directory(dir)) return fail(dir.string() + ": not a folder");
    auto store = m3::PlayerStore::Open(dir / "server.db", false);
    if (!store) return fail(store.error());
    // Whole seconds since the epoch, taken from this machine's clock and not from a running
    // server.
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    auto id =
        store.value()->QueueAward(options->at("--user"), options->at("--award"), options->at("--from"), now);
    if (!id) return fail(id.error());
    std::cout << id.value() << '\n';
    return 0;
}

int serve(int argc, char** argv) {
    std::string problem;
    const auto options = readOptions(argc, argv, 1, {"--port", "--data", "--host"}, problem);
    if (!options) return fail(problem);
    if (!options->count("--port")) return fail("--port is missing");
    if (!options->count("--data")) return fail("--data is missing");
    const auto port = readPort(options->at("--port"));
    if (!port) return fail("--port must be a number from 0 to 65535");
    // The default is the loopback address, so other machines can connect only when --host asks for
    // it.
    const std::string host = options->count("--host") ? options->at("--host") : "127.0.0.1";
    if (!m3::IsServerHostName(host)) return fail("--host must be an address or a host name");
    if (servesEveryInterface(host))
        std::cerr << "m3server: warning: --host " << host
                  << " serves every network interface: anyone who reaches this machine can log in by "
                     "a device id\n";

    // Every thread the server starts inherits this mask, so the signals reach sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A blocked signal stays pending, so one that arrives during start-up ends the run at sigwait
    // instead of killing the process halfway through.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up mid-answer is not a reason to stop

    m3::GameServerOptions serverOptions;
    serverOptions.DataDir = options->at("--data");
    serverOptions.Host = host;
    serverOptions.RecordRequests = false;
    // Request threads log at once: one line at a time.
    static std::mutex logMutex;
    // The mutex is static, so the lambda needs no capture for it and it outlives this function,
    // however late a thread logs.
    serverOptions.Log = [](const std::string& line) {
        std::lock_guard lock(logMutex);
        std::cerr << line << '\n';
    };
    auto server = m3::GameServer::Open(serverOptions);
    if (!server) return fail(server.error());
    auto started = server.value()->Start(*port);
    if (!started) return fail(started.error());
    // Printed only once Start has succeeded, so a script that waits for this line can connect.
    // std::endl matters: stdout into a pipe is buffered, and without the flush the line could stay
    // there for the whole run.
    std::cout << "m3server: router=" << server.value()->RouterUrl()
              << " ca=" << (fs::path(options->at("--data")) / "cert.pem").string() << std::endl;

    int caught = 0;
    // The main thread sleeps here while the server's threads work. The mask stays in place
    // afterwards, so a second SIGINT does not cut Stop short.
    sigwait(&stopSignals, &caught);
    server.value()->Stop();
    std::cerr << "m3server: stopped by " << (caught == SIGINT ? "SIGINT" : "SIGTERM") << '\n';
    return 0;
}

int socialToken(int argc, char** argv) {
    std::string problem;
    const auto options = readOptions(argc, argv, 2, {"--data", "--kind", "--id"}, problem);
    if (!options) return fail(problem);
    for (const char* required : {"--data", "--kind", "--id"})
        if (!options->count(required)) return fail(std::string(required) + " is missing");
    const std::string& kind = options->at("--kind");
    // Compared exactly, so "Facebook" is refused.
    if (kind != "facebook" && kind != "apple") return fail("--kind must be facebook or apple");
    // Tighter than the 1024 bytes isPlainText allows; this limit is in bytes too.
    if (!isPlainText(options->at("--id")) || options->at("--id").size() > 256)
        return fail("--id must be one line of at most 256 characters");
    const fs::path dir = options->at("--data");
    if (!fs::is_directory(dir)) return fail(dir.string() + ": not a folder");
    auto key = m3::SocialCredential::KeyOf(dir);
    if (!key) return fail(key.error());
    std::cout << m3::SocialCredential::Sign(key.value(), kind, options->at("--id")) << '\n';
    return 0;
}

int receipt(int argc, char** argv) {
    std::string problem;
    // --test takes no value: taken out before the pairs are read.
    std::vector<char*> args;
    bool test = false;
    for (int i = 0; i < argc; ++i) {
        // Starting at 2 leaves the program name and the command word in place, so the pairs still
        // begin at index 2. The flag is recognised anywhere after them, even where a value is
        // expected: "--order --test" sets the flag and leaves --order without its value.
        if (i >= 2 && std::strcmp(argv[i], "--test") == 0) {
            if (test) return fail("--test given twice");
            test = true;
            continue;
        }
        args.push_back(argv[i]);
    }
    // The vector has no closing null pointer as argv does; readOptions goes by the count alone.
    // The strings still belong to argv.
    const auto options = readOptions(static_cast<int>(args.size()), args.data(), 2,
                                     {"--data", "--product", "--order"}, problem);
    if (!options) return fail(problem);
    for (const char* required : {"--data", "--product"})
        if (!options->count(required)) return fail(std::string(required) + " is missing");
    const fs::path dir = options->at("--data");
    if (!fs::is_directory(dir)) return fail(dir.string() + ": not a folder");
    // A missing --order and an empty one are treated alike: both get a fresh id.
    std::string order = options->count("--order") ? options->at("--order") : std::string();
    if (order.empty()) {
        order = "order-" + m3::ServiceStore::NewId();
        // A bare prefix means NewId returned nothing. Without this check each such run would sign
        // a receipt for the same order id, "order-".
        if (order == "order-") return fail("no random bytes for an order id");
    }
    const auto made = m3::MakeStoreReceipt(dir, options->at("--product"), order, test, problem);
    // The string that carried option problems is reused for the reason MakeStoreReceipt gives.
    if (!made) return fail(problem);
    std::cout << *made << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Help is recognised only as the first argument; after a command word it is read as one of
    // that command's options. Testing argc first keeps strcmp away from a null argv[1].
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << usage();
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "award") == 0) return award(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "mail") == 0) return m3::RunMailCommand(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "cdkey") == 0) return m3::RunCDKeyCommand(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "social-token") == 0) return socialToken(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "receipt") == 0) return receipt(argc, argv);
    // A misspelt command also lands here and fails as an unknown argument, since serve reads its
    // options from index 1. With no arguments at all the answer is "--port is missing".
    return serve(argc, argv);
}
