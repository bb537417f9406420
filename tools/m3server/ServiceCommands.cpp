/*
 * Prepares rows of the player services from the command line, a mail for one player or a gift
 * code. Both commands take the same path: the arguments are split into options and switches, each
 * value is checked as text, and then the two stores over the same server.db are opened and a
 * single row is added. The checks run before any store is opened, so a mistyped argument leaves
 * the database untouched. Helpers hand back a problem text or an empty result, and the commands
 * turn it into one line on stderr and an exit code.
 */
#include "tools/m3server/ServiceCommands.h"

#include "tools/m3server/PlayerStore.h"
#include "tools/m3server/ServiceStore.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace m3 {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxArgumentBytes = 1024;
// The same bound as the cdkey handler in ServiceEndpoints.cpp, which answers a longer code as
// unknown. Raising it here alone would let codes be stored that no player can redeem.
constexpr std::size_t kMaxCodeBytes = 64;

constexpr const char* kMailUsage =
    "usage: m3server mail --data DIR --user ID --award TEXT [--life] [--from NAME]\n"
    "Adds a mail for the player ID of DIR/server.db carrying TEXT (items \"id=count\" joined by\n"
    "\"+\"); --life makes it a life sent by the team member NAME. Prints the mail's id.\n";
constexpr const char* kCDKeyUsage =
    "usage: m3server cdkey --data DIR --code CODE --award TEXT [--level N]\n"
    "Adds (or replaces) a gift code of DIR/server.db that gives TEXT once to each player whose\n"
    "highest passed level is at least N (0 unless given). Prints \"m3server: cdkey added\".\n";

int fail(const std::string& message, int code = 2) {
    std::cerr << "m3server: " << message << '\n';
    return code;
}

// Accepts 1 to 1024 bytes without ASCII control characters, so a value cannot hold a line break.
// Bytes from 0x80 up pass, which lets UTF-8 names through.
bool isPlainText(std::string_view text) {
    if (text.empty() || text.size() > kMaxArgumentBytes) return false;
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// Items "id=count" joined by "+": ids of letters, digits and "_", counts plain decimals.
bool isAwardText(std::string_view text) {
    if (!isPlainText(text)) return false;
    std::size_t start = 0;
    // The comparison is <= so that a trailing "+" is caught: for "Gold=20+" the second round
    // starts at the end of the text, finds an empty item without "=" and refuses it.
    while (start <= text.size()) {
        const std::size_t plus = text.find('+', start);
        const std::string_view item =
            text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
        const std::size_t eq = item.find('=');
        // Refuses an item with no id ("=5"), no "=" at all, or nothing after it ("Gold="). Only
        // the first "=" splits the item; a second one falls into the count and fails the digit
        // test below.
        if (eq == 0 || eq == std::string_view::npos || eq + 1 >= item.size()) return false;
        for (char c : item.substr(0, eq))
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        bool dot = false;
        for (char c : item.substr(eq + 1)) {
            // One dot is let through per count, so "Energy=0.5" passes while "Energy=0.5.1" and
            // "Energy=-1" do not.
            if (c == '.' && !dot) {
                dot = true;
            } else if (c < '0' || c > '9') {
                return false;
            }
        }
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    return true;
}

struct Arguments {
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
    bool help = false;
};

// --name VALUE options and bare --flag switches; none when one is unknown, repeated or has no value.
std::optional<Arguments> readArguments(int argc, char** argv, const std::set<std::string>& valued,
                                       const std::set<std::string>& switches, std::string& problem) {
    Arguments args;
    // Starts at 2 because argv[0] is the program and argv[1] the command's name.
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            // Reading goes on after --help, so an unknown or repeated argument beside it still
            // fails instead of printing the usage.
            args.help = true;
            continue;
        }
        if (switches.count(name)) {
            if (!args.flags.insert(name).second) {
                problem = name + " given twice";
                return std::nullopt;
            }
            continue;
        }
        if (!valued.count(name)) {
            problem = "unknown argument (see --help)";
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            problem = name + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it looks like, so in "--from --life"
        // the text "--life" becomes the name. emplace keeps the first value of a repeated option
        // and reports the second, which ends the command.
        if (!args.values.emplace(name, argv[++i]).second) {
            problem = name + " given twice";
            return std::nullopt;
        }
    }
    return args;
}

struct Stores {
    std::unique_ptr<PlayerStore> players;
    std::unique_ptr<ServiceStore> services;
};

std::optional<Stores> openStores(const fs::path& dir, std::string& problem) {
    std::error_code ec;
    // symlink_status does not follow links, so a link to a folder is refused as well. When the
    // path cannot be read the status is not a directory either, which is why ec needs no test of
    // its own.
    if (!fs::is_directory(fs::symlink_status(dir, ec))) {
        problem = dir.string() + ": not a folder";
        return std::nullopt;
    }
    // The player store is opened first, and a failure returns before the service store touches the
    // same file.
    auto players = PlayerStore::Open(dir / "server.db", false);
    if (!players) {
        problem = players.error();
        return std::nullopt;
    }
    auto services = ServiceStore::Open(dir / "server.db", true);
    if (!services) {
        problem = services.error();
        return std::nullopt;
    }
    return Stores{std::move(players).value(), std::move(services).value()};
}

std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int RunMailCommand(int argc, char** argv) {
    std::string problem;
    const auto args =
        readArguments(argc, argv, {"--data", "--user", "--award", "--from"}, {"--life"}, problem);
    if (!args) return fail(problem);
    // Help is answered before the required options are tested, so it works without them.
    if (args->help) {
        std::cout << kMailUsage;
        return 0;
    }
    for (const char* required : {"--data", "--user", "--award"})
        if (!args->values.count(required)) return fail(std::string(required) + " is missing");
    const std::string& user = args->values.at("--user");
    const std::string& award = args->values.at("--award");
    const std::string from = args->values.count("--from") ? args->values.at("--from") : "";
    if (!isPlainText(user)) return fail("--user must be one line of text");
    if (!isAwardText(award)) return fail("--award must be items \"id=count\" joined by \"+\"");
    if (!from.empty() && !isPlainText(from)) return fail("--from must be one line of text");
    const bool life = args->flags.count("--life") > 0;
    // An empty --from counts as not given. A life may go out without a sender, but an award mail
    // with one is refused.
    if (!life && !from.empty()) return fail("--from names the sender of a --life mail");
    auto stores = openStores(args->values.at("--data"), problem);
    if (!stores) return fail(problem);
    auto account = stores->players->FindUser(user);
    if (!account) return fail(account.error());
    // FindUser has two kinds of miss: a store fault above gives code 2, while a working store
    // without this player gives 1, which a script can tell apart.
    if (!account.value()) return fail("no such player", 1);
    StoredMail mail;
    // Type and Title must agree: 1 with "life", 0 with "award". get_email passes both to the
    // client as they are stored.
    mail.Type = life ? 1 : 0;
    mail.Title = life ? "life" : "award";
    mail.Awards = award;
    mail.FromName = from;
    mail.CreatedAt = nowSeconds();
    auto id = stores->services->AddMail(user, mail);
    if (!id) return fail(id.error());
    std::cout << id.value() << '\n';
    return 0;
}

int RunCDKeyCommand(int argc, char** argv) {
    std::string problem;
    const auto args = readArguments(argc, argv, {"--data", "--code", "--award", "--level"}, {}, problem);
    if (!args) return fail(problem);
    if (args->help) {
        std::cout << kCDKeyUsage;
        return 0;
    }
    for (const char* required : {"--data", "--code", "--award"})
        if (!args->values.count(required)) return fail(std::string(required) + " is missing");
    const std::string& code = args->values.at("--code");
    // isPlainText allows spaces, so they are tested separately. The server trims what a player
    // types, so a code stored with a space at either end could never match.
    if (code.size() > kMaxCodeBytes || !isPlainText(code) || code.find(' ') != std::string::npos)
        return fail("--code must be at most 64 characters without spaces");
    if (!isAwardText(args->values.at("--award")))
        return fail("--award must be items \"id=count\" joined by \"+\"");
    std::int32_t level = 0;
    if (args->values.count("--level")) {
        const std::string& text = args->values.at("--level");
        // At most six digits reach stoi, so it can neither throw nor overflow: "000120" gives 120,
        // while "-1" and "1000000" are refused.
        if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
            return fail("--level must be a number from 0 to 999999");
        level = std::stoi(text);
    }
    auto stores = openStores(args->values.at("--data"), problem);
    if (!stores) return fail(problem);
    if (auto added = stores->services->AddCDKey(code, args->values.at("--award"), level); !added)
        return fail(added.error());
    std::cout << "m3server: cdkey added\n";
    return 0;
}

}  // namespace m3
