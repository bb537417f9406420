/*
 * Turns the command line into a GameOptions value in one pass from left to right. It starts from a
 * copy of the defaults, so an option that is not given keeps its default, and the first bad
 * argument ends the pass with one message. The caller has to look at the outcome before it uses
 * the options.
 */
#include "app/GameOptions.h"

#include <charconv>
#include <set>

namespace m3::app {

namespace {

// Takes the whole text or nothing: "12x" stops before the end and " 12" does not start with a
// digit, so both fail, as does a number too large for T. The signs are refused up front because
// from_chars would accept a minus for a signed type.
template <class T>
bool readNumber(const std::string& text, T& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The options of such a result are freshly made, not the ones read so far; only the error is meant
// to be used.
ParsedArgs bad(std::string error) {
    ParsedArgs parsed;
    parsed.outcome = ParsedArgs::Outcome::Bad;
    parsed.error = std::move(error);
    return parsed;
}

}  // namespace

const char* gameUsage() {
    return "usage: match3 [--headless] [--data DIR] [--shipped DIR] [--router URL] [--ca-file PEM]\n"
           "              [--seed N] [--fixed-step] [--frames N] [--screenshot FILE] [--sdk-keys FILE]\n"
           "  plays the game: in a 1080x1920 window scaled to fit the screen, or headless\n"
           "  --headless    no window: frames on the virtual clock (1/60 s each)\n"
           "  --data        the player's folder (created when missing)\n"
           "  --shipped     m3pack's output (default: the build's packed folder)\n"
           "  --router      the router's address; turns the network on (a changed address wipes\n"
           "                the player's data, so use it with a fresh --data folder)\n"
           "  --ca-file     the certificates TLS trusts (default: the system's)\n"
           "  --seed        the seed of the engine's general draws\n"
           "  --fixed-step  every frame is 1/60 s of game time\n"
           "  --frames      quit after N frames\n"
           "  --screenshot  write the last frame as PNG (also headless)\n"
           "  --sdk-keys    the vendor keys file (default: sdk-keys.json in the data folder, if any)\n"
           "exit codes: 0 the game ended, 1 it could not run or write its picture,\n"
           "            2 bad arguments or no display without --headless\n";
}

ParsedArgs parseGameArgs(const std::vector<std::string>& args, const GameOptions& defaults) {
    ParsedArgs parsed;
    parsed.options = defaults;
    GameOptions& o = parsed.options;
    std::set<std::string> seen;
    static const std::set<std::string> kFlags = {"--headless", "--fixed-step"};
    // A name listed here takes the next argument as its value and needs a branch in the chain
    // below. Without that branch the option would be accepted and its value dropped.
    static const std::set<std::string> kValued = {"--data", "--shipped", "--router",     "--ca-file",
                                                  "--seed", "--frames",  "--screenshot", "--sdk-keys"};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Help ends the pass at once, so what follows is not looked at; a bad argument before it
        // has already been reported instead.
        if (name == "--help" || name == "-h") {
            parsed.outcome = ParsedArgs::Outcome::Help;
            return parsed;
        }
        const bool flag = kFlags.count(name) != 0;
        if (!flag && kValued.count(name) == 0) return bad("unexpected argument \"" + name + "\"");
        // The set's insert tells whether the name is new, so "--seed 1 --seed 2" is refused rather
        // than letting the last one win.
        if (!seen.insert(name).second) return bad(name + " given twice");
        if (name == "--headless") {
            o.headless = true;
            continue;
        }
        if (name == "--fixed-step") {
            o.fixedStep = true;
            continue;
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) return bad(name + " needs a value");
        // Stepping i here keeps the loop from reading the value as an option. The value is taken
        // whatever it begins with, even two dashes.
        const std::string& value = args[++i];
        if (name == "--data") {
            o.data = value;
        } else if (name == "--shipped") {
            o.shipped = value;
        } else if (name == "--router") {
            // Searching backwards from position 0 can match only at the start, so this is a test
            // for the prefix. It minds the case: a scheme in capitals is refused.
            if (value.rfind("https://", 0) != 0 && value.rfind("http://", 0) != 0)
                return bad("--router must be an http or https address");
            o.router = value;
        } else if (name == "--ca-file") {
            o.caFile = value;
        } else if (name == "--seed") {
            std::uint64_t seed = 0;
            if (!readNumber(value, seed)) return bad("--seed must be a whole number");
            o.seed = seed;
        } else if (name == "--frames") {
            std::int64_t frames = 0;
            // Zero is refused because the run tests its limit after a frame and so could not stop
            // before the first; running without a limit means leaving the option out.
            if (!readNumber(value, frames) || frames < 1)
                return bad("--frames must be a whole number above 0");
            o.frames = frames;
        } else if (name == "--screenshot") {
            o.screenshot = value;
        } else if (name == "--sdk-keys") {
            o.sdkKeys = value;
        }
    }
    return parsed;
}

}  // namespace m3::app
