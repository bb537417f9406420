/*
 * Reads animator controllers from JSON and looks their states up by name. loadFile reads a
 * size-limited file and passes its text to fromJson, which checks the data as it builds the object
 * and hands it out as const. Its states no longer move after that, so a pointer from state() holds
 * as long as the controller does.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/anim/AnimJson.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unordered_set>

namespace m3::plat {

Result<std::string> readAnimationDataFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return makeError(path.string() + ": not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Tested first, so an oversized file is refused before its content is read.
    if (ec || size > maxBytes) return makeError(path.string() + ": missing or too large");
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that failed to open has its fail bit set without end of file, so it is an error here
    // and not an empty text.
    if (!in.good() && !in.eof()) return makeError(path.string() + ": cannot be read");
    return text;
}

Result<std::shared_ptr<const AnimatorController>> AnimatorController::fromJson(std::string_view text) {
    using namespace animjson;
    return parse<std::shared_ptr<const AnimatorController>>(
        text, "animator controller", [](const nlohmann::json& root) {
            auto c = std::make_shared<AnimatorController>();
            std::unordered_set<std::string> seen;  // keeps the duplicate check linear
            c->name_ = animjson::text(member(root, "name"), "name");
            c->default_ = animjson::text(member(root, "default"), "default");
            for (const auto& s : array(member(root, "states"), "states", kMaxStates)) {
                AnimatorStateData state;
                state.name = animjson::text(member(s, "name"), "name");
                state.length = number(member(s, "length"), "length");
                if (state.length < 0.0f) throw DataError("state '" + state.name + "' has a negative length");
                state.loop = flagOr(s, "loop", false);
                if (s.contains("events")) {
                    for (const auto& e : array(s.at("events"), "events", kMaxEvents)) {
                        const float t = number(member(e, "t"), "t");
                        // Both ends count as inside: an event at the full length is valid, and a
                        // zero-length state can only have events at 0.
                        if (t < 0.0f || t > state.length) {
                            throw DataError("an event of state '" + state.name + "' lies outside the clip");
                        }
                        state.events.push_back({t, animjson::text(member(e, "fn"), "fn")});
                    }
                }
                // Firing follows list order, so events at equal times keep the order of the data.
                std::stable_sort(state.events.begin(), state.events.end(),
                                 [](const auto& a, const auto& b) { return a.time < b.time; });
                // The first state of a name wins. A later one is dropped without an error, though
                // its fields were still checked above.
                if (seen.insert(state.name).second) c->states_.push_back(std::move(state));
            }
            // Lets Animator enter defaultState() without checking that it exists; an empty state
            // list fails here too.
            if (!c->state(c->default_))
                throw DataError("the default state '" + c->default_ + "' is not a state");
            return std::shared_ptr<const AnimatorController>(std::move(c));
        });
}

Result<std::shared_ptr<const AnimatorController>> AnimatorController::loadFile(
    const std::filesystem::path& path) {
    Result<std::string> text = readAnimationDataFile(path, kMaxFileBytes);
    if (!text) return makeError(text.error());
    auto read = fromJson(text.value());
    // fromJson does not know the file, so the path is added; errors from reading already carry it.
    if (!read) return makeError(path.string() + ": " + read.error());
    return read;
}

const AnimatorStateData* AnimatorController::state(std::string_view name) const {
    for (const auto& s : states_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

std::vector<AnimationClipInfo> AnimatorController::clips() const {
    std::vector<AnimationClipInfo> out;
    out.reserve(states_.size());
    for (const auto& s : states_) out.push_back({s.name, s.length});
    return out;
}

}  // namespace m3::plat
