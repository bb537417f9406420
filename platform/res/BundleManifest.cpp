/*
 * Turns manifest text into an ordered list of bundles and the closure of their dependencies.
 * parse() checks the shape of the JSON, hands each entry to add() and leaves the checks on names
 * and links to finish(), which also fills the closures. A packer takes the same road by calling
 * add() and then finish() itself. order_ keeps the listed order while entries_ answers lookups,
 * and both must hold the same names.
 */
#include "platform/res/BundleManifest.h"

#include "platform/res/ZipArchive.h"

#include <nlohmann/json.hpp>

#include <set>
#include <utility>

namespace m3::plat {

namespace {

// Working out the closures visits at most this many links in all; a hostile manifest with
// thousands of densely linked bundles stops here with an error instead of taking minutes.
constexpr std::size_t kMaxClosureSteps = 1'000'000;
constexpr std::size_t kMaxDirectDeps = 1024;

// The lookups return references, so an unknown bundle needs an empty list that outlives the call.
const std::vector<std::string> kNone;

}  // namespace

Result<BundleManifest> BundleManifest::parse(std::string_view text, const std::string& origin) {
    // With exceptions off, malformed text comes back as a discarded value, which the next test
    // catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return makeError(origin + ": the manifest is not a JSON object");
    if (!doc.contains("format") || doc["format"] != 1)
        return makeError(origin + ": the manifest's \"format\" must be 1");
    const auto bundles = doc.find("bundles");
    if (bundles == doc.end() || !bundles->is_array())
        return makeError(origin + ": the manifest has no \"bundles\" list");
    if (bundles->size() > kMaxBundles)
        return makeError(origin + ": the manifest lists more than 4096 bundles");
    BundleManifest manifest;
    for (const nlohmann::json& b : *bundles) {
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) {
            return makeError(origin + ": a manifest entry needs a \"name\"");
        }
        std::vector<std::string> deps;
        if (const auto d = b.find("deps"); d != b.end()) {
            if (!d->is_array() || d->size() > kMaxDirectDeps) {
                return makeError(origin + ": \"deps\" of '" + b["name"].get<std::string>() +
                                 "' must be a list of at most 1024 names");
            }
            for (const nlohmann::json& n : *d) {
                if (!n.is_string()) return makeError(origin + ": a dependency name must be text");
                deps.push_back(n.get<std::string>());
            }
        }
        manifest.add(b["name"].get<std::string>(), std::move(deps));
    }
    if (Result<> done = manifest.finish(); !done) return makeError(origin + ": " + done.error());
    return manifest;
}

std::string BundleManifest::toJson() const {
    // Only the direct links are written; parse() works the closures out again.
    nlohmann::json bundles = nlohmann::json::array();
    for (const std::string& name : order_) {
        bundles.push_back({{"name", name}, {"deps", entries_.at(name).direct}});
    }
    return nlohmann::json{{"format", 1}, {"bundles", bundles}}.dump(1);
}

void BundleManifest::add(std::string name, std::vector<std::string> deps) {
    // The name is copied here before the next line moves it away. A repeated name leaves two items
    // in order_ but one in entries_, which is how finish() notices it.
    order_.push_back(name);
    Entry& e = entries_[std::move(name)];
    e.direct = std::move(deps);
}

Result<> BundleManifest::finish() {
    if (entries_.size() != order_.size()) return makeError("the manifest lists a bundle twice");
    for (const std::string& name : order_) {
        if (!ZipArchive::isPlainName(name))
            return makeError("bundle name '" + name.substr(0, 80) + "' is not a plain file name");
        std::set<std::string_view> seen;
        // Each link must lead to a listed bundle, because the walk below uses at(), which throws
        // for an unknown key.
        for (const std::string& dep : entries_.at(name).direct) {
            if (!entries_.count(dep))
                return makeError("'" + name + "' depends on '" + dep.substr(0, 80) +
                                 "', which the manifest does not list");
            if (!seen.insert(dep).second) return makeError("'" + name + "' lists '" + dep + "' twice");
        }
    }
    std::size_t steps = 0;
    for (const std::string& name : order_) {
        Entry& entry = entries_.at(name);
        // A second finish() after more add() calls starts from an empty closure, not the old one.
        entry.all.clear();
        std::set<std::string_view> seen{name};
        std::vector<const std::string*> queue;
        for (const std::string& d : entry.direct) queue.push_back(&d);
        // Walks by index because push_back may move the queue's storage; the strings it points at
        // stay put in the direct lists. With a -> b and b -> c, a, the walk for a takes b, then c,
        // and skips a because seen starts with it, giving b, c.
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const std::string& dep = *queue[i];
            if (!seen.insert(dep).second) continue;
            entry.all.push_back(dep);
            const std::vector<std::string>& next = entries_.at(dep).direct;
            // The count runs on across all bundles, adding the links of each bundle reached.
            steps += next.size();
            if (steps > kMaxClosureSteps) return makeError("the dependencies are too many to work out");
            for (const std::string& n : next) queue.push_back(&n);
        }
    }
    return {};
}

const std::vector<std::string>& BundleManifest::directDependencies(std::string_view bundle) const {
    const auto it = entries_.find(bundle);
    return it == entries_.end() ? kNone : it->second.direct;
}

const std::vector<std::string>& BundleManifest::allDependencies(std::string_view bundle) const {
    const auto it = entries_.find(bundle);
    return it == entries_.end() ? kNone : it->second.all;
}

}  // namespace m3::plat
