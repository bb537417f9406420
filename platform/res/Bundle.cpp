/*
 * Reads and writes bundle descriptions and serves assets out of an open zip archive.
 * parseBundleJson checks a description as a whole, and the Bundle constructor then indexes its
 * entries by path and by name. Loading tries the kept assets first, then reads the archive and has
 * the asset system decode the bytes. The archive pointer doubles as the open flag: unload clears
 * it, and loads fail from then on. The two request classes put off the same open and load calls
 * until their frame is due.
 */
#include "platform/res/Bundle.h"

#include "platform/base/Services.h"
#include "platform/res/AssetSystem.h"
#include "platform/res/ZipArchive.h"

#include <nlohmann/json.hpp>

#include <set>
#include <utility>

namespace m3::plat {

namespace {

using json = nlohmann::json;

// Applies to each of the three lists separately. The error messages spell the number out, so they
// must change with it.
constexpr std::size_t kMaxListed = 8192;

// Makes text from a bundle fit for an error message: at most 80 bytes, with control characters
// replaced, so "a", newline, "b" becomes "a?b". Without the cast, a signed char would turn
// non-ASCII bytes into question marks as well.
std::string shown(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, 80)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return out;
}

// A missing key gives an empty list, which makes "scenes" and "deps" optional. The names keep
// their order in the file; the set serves only to find repeats.
Result<std::vector<std::string>> plainNames(const json& doc, const char* key, const std::string& origin) {
    std::vector<std::string> names;
    const auto it = doc.find(key);
    if (it == doc.end()) return names;
    if (!it->is_array() || it->size() > kMaxListed) {
        return makeError(origin + ": \"" + key + "\" must be a list of at most 8192 names");
    }
    std::set<std::string, std::less<>> seen;
    for (const json& n : *it) {
        if (!n.is_string() || !ZipArchive::isPlainName(n.get<std::string>())) {
            return makeError(origin + ": \"" + key + "\" holds '" +
                             shown(n.is_string() ? n.get<std::string>() : n.dump()) + "', not a plain name");
        }
        if (!seen.insert(n.get<std::string>()).second) {
            return makeError(origin + ": \"" + key + "\" names '" + n.get<std::string>() + "' twice");
        }
        names.push_back(n.get<std::string>());
    }
    return names;
}

}  // namespace

// Stops at the first fault and returns its message, never a partly filled description. Without an
// archive, only the test that each asset is present is skipped.
Result<BundleDescription> parseBundleJson(std::string_view text, const std::string& origin,
                                          const ZipArchive* archive) {
    const std::string where = origin + ": bundle.json";
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return makeError(where + " is not a JSON object");
    BundleDescription d;
    const auto name = doc.find("name");
    if (name == doc.end() || !name->is_string() || !ZipArchive::isPlainName(name->get<std::string>())) {
        return makeError(where + ": \"name\" must be a plain file name");
    }
    d.name = name->get<std::string>();
    Result<std::vector<std::string>> scenes = plainNames(doc, "scenes", where);
    if (!scenes) return makeError(scenes.error());
    Result<std::vector<std::string>> deps = plainNames(doc, "deps", where);
    if (!deps) return makeError(deps.error());
    d.scenes = std::move(scenes).value();
    d.deps = std::move(deps).value();
    const auto assets = doc.find("assets");
    if (assets == doc.end() || !assets->is_array() || assets->size() > kMaxListed) {
        return makeError(where + ": \"assets\" must be a list of at most 8192 entries");
    }
    std::set<std::string, std::less<>> paths;
    for (const json& a : *assets) {
        if (!a.is_object()) return makeError(where + ": an asset entry must be an object");
        const auto path = a.find("path");
        const auto asset = a.find("name");
        const auto kind = a.find("kind");
        if (path == a.end() || !path->is_string() ||
            !ZipArchive::isSafeRelativePath(path->get<std::string>())) {
            return makeError(where + ": an asset's \"path\" must be a plain relative path");
        }
        const std::string p = path->get<std::string>();
        if (p == "bundle.json") return makeError(where + ": bundle.json cannot be an asset");
        // The name must be the one derived from the path, so it carries no information of its own.
        // Only paths are unique: files of the same name in two folders share an asset name.
        if (asset == a.end() || !asset->is_string() || asset->get<std::string>() != assetNameOf(p)) {
            return makeError(where + ": asset '" + shown(p) + "' must be named '" + shown(assetNameOf(p)) +
                             "'");
        }
        // A missing kind, one that is not text and an unknown one all end as nullopt and give the
        // same error.
        const std::optional<AssetKind> k =
            kind != a.end() && kind->is_string() ? assetKindFromName(kind->get<std::string>()) : std::nullopt;
        if (!k) return makeError(where + ": asset '" + shown(p) + "' has no known \"kind\"");
        if (!paths.insert(p).second) return makeError(where + ": asset '" + shown(p) + "' is listed twice");
        if (archive && !archive->find(p))
            return makeError(where + ": asset '" + shown(p) + "' is not in the archive");
        d.assets.push_back({p, asset->get<std::string>(), *k});
    }
    // Runs after all assets are read, since a scene may be backed by an entry anywhere in the
    // list. An asset of another kind with the scene's name does not count.
    std::set<std::string, std::less<>> sceneAssets;
    for (const BundleAssetEntry& e : d.assets) {
        if (e.kind == AssetKind::SceneAsset) sceneAssets.insert(e.name);
    }
    for (const std::string& scene : d.scenes) {
        if (!sceneAssets.count(scene)) return makeError(where + ": scene '" + scene + "' has no scene asset");
    }
    return d;
}

// Writes the form parseBundleJson reads, but checks nothing itself: a bad description fails only
// when it is parsed. Keys come out in alphabetical order, as the JSON library sorts them, so equal
// descriptions give equal text.
std::string bundleJsonText(const BundleDescription& d) {
    json assets = json::array();
    for (const BundleAssetEntry& e : d.assets) {
        assets.push_back({{"path", e.path}, {"name", e.name}, {"kind", std::string(assetKindName(e.kind))}});
    }
    return json{{"name", d.name}, {"scenes", d.scenes}, {"deps", d.deps}, {"assets", assets}}.dump(1);
}

// The maps store positions in description_.assets, so that list must not be reordered or shortened
// while the bundle lives.
Bundle::Bundle(AssetSystem& system, std::unique_ptr<ZipArchive> archive, BundleDescription description,
               std::string origin)
    : system_(system),
      archive_(std::move(archive)),
      description_(std::move(description)),
      origin_(std::move(origin)) {
    for (std::size_t i = 0; i < description_.assets.size(); ++i) {
        byPath_.emplace(description_.assets[i].path, i);
        byName_.emplace(description_.assets[i].name, i);  // the first of a name wins
    }
}

// Defined here, where ZipArchive is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
Bundle::~Bundle() = default;

// The pointer refers into description_, so it lasts as long as the bundle and still works after
// unload.
const BundleAssetEntry* Bundle::findAsset(std::string_view path) const {
    const auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : &description_.assets[it->second];
}

const BundleAssetEntry* Bundle::findAssetByName(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &description_.assets[it->second];
}

Result<AssetPtr> Bundle::loadAsset(std::string_view path) {
    if (!archive_) return makeError(origin_ + ": the bundle is closed");
    if (const auto it = loaded_.find(path); it != loaded_.end()) return it->second;
    const BundleAssetEntry* entry = findAsset(path);
    if (!entry) return makeError(origin_ + ": no asset '" + shown(path) + "'");
    Result<std::string> bytes = archive_->read(entry->path);
    if (!bytes) return makeError(bytes.error());
    std::string border;
    const std::string* borderPtr = nullptr;
    // Swaps the last four characters for the border suffix: "ui/icon.png" has 11, keeps 7 and
    // gives "ui/icon.border.json". The length test keeps the unsigned subtraction from wrapping on
    // very short paths.
    if (entry->kind == AssetKind::Sprite && entry->path.size() > 4) {
        const std::string borderPath = entry->path.substr(0, entry->path.size() - 4) + ".border.json";
        // The archive is asked directly, so the border file need not be listed in bundle.json.
        // Having none is fine, but one that is there and cannot be read fails the whole load.
        if (archive_->find(borderPath)) {
            Result<std::string> b = archive_->read(borderPath);
            if (!b) return makeError(b.error());
            border = std::move(b).value();
            borderPtr = &border;
        }
    }
    Result<AssetPtr> asset = system_.decode(entry->name, entry->kind, std::move(bytes).value(),
                                            origin_ + ":" + entry->path, borderPtr);
    if (!asset) return asset;
    loaded_.emplace(entry->path, asset.value());
    return asset;
}

// The request gets a weak pointer, so a pending load does not keep the bundle alive.
std::shared_ptr<AssetRequest> Bundle::loadAssetAsync(std::string_view path) {
    return std::make_shared<AssetRequest>(system_.platform().time(), system_.asyncFrames(), weak_from_this(),
                                          std::string(path));
}

void Bundle::unload(bool unloadAllLoadedObjects) {
    // The map is emptied before any asset is destroyed, so the loop walks a local copy that calls
    // back into this bundle cannot change. The local map drops the bundle's holds on return, in
    // both modes.
    std::map<std::string, AssetPtr, std::less<>> loaded = std::exchange(loaded_, {});
    if (unloadAllLoadedObjects) {
        for (auto& [path, asset] : loaded) asset->destroy();
    }
    archive_.reset();
}

void Bundle::destroy(const AssetPtr& asset) {
    if (!asset) return;
    // Searches by identity, as the map is keyed by path. Dropping the entry makes the next
    // loadAsset decode a fresh asset instead of returning the destroyed one. An asset this bundle
    // does not hold is still destroyed.
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it) {
        if (it->second == asset) {
            loaded_.erase(it);
            break;
        }
    }
    asset->destroy();
}

// The due frame is fixed here: created in frame 10 with asyncFrames at 3, the request is due in
// frame 13, even if the setting changes meanwhile.
BundleRequest::BundleRequest(AssetSystem& system, std::filesystem::path file)
    : AsyncOperation(system.platform().time(), system.asyncFrames()),
      system_(system),
      file_(std::move(file)) {}

// The whole open happens inside the isDone() or completeNow() call that triggers it, so that call
// takes as long as a direct open.
void BundleRequest::run() {
    Result<BundlePtr> opened = system_.openBundle(file_);
    if (opened) {
        bundle_ = std::move(opened).value();
    } else {
        error_ = opened.error();
    }
}

AssetRequest::AssetRequest(const Time& time, int frames, std::weak_ptr<Bundle> bundle, std::string path)
    : AsyncOperation(time, frames), bundle_(std::move(bundle)), path_(std::move(path)) {}

void AssetRequest::run() {
    // The locked pointer keeps the bundle alive through the load. A bundle that still exists but
    // was unloaded gets past this test and fails in loadAsset with its own message.
    const BundlePtr bundle = bundle_.lock();
    if (!bundle) {
        error_ = "'" + path_ + "': the bundle is gone";
        return;
    }
    Result<AssetPtr> asset = bundle->loadAsset(path_);
    if (asset) {
        asset_ = std::move(asset).value();
    } else {
        error_ = asset.error();
    }
}

}  // namespace m3::plat
