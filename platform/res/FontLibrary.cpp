/*
 * Maps family names to chains of face names, and face names to font bytes. The constructor fills
 * the family table from the built-in store if it has one, and loadFamilies() can replace it later.
 * A caller asks chain() for the names and then face() for each one's bytes; face() keeps the
 * outcome in faces_ and leaves the actual search to find(). Without any table loaded, every chain
 * is empty, but face() still works by name.
 */
#include "platform/res/FontLibrary.h"

#include "platform/res/Asset.h"
#include "platform/res/BuiltinStore.h"
#include "platform/storage/FileReader.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace m3::plat {

namespace {

// A face is named, never pathed: no separators, no dots leading out, nothing unprintable.
bool plainName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (const char c : name) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fail the control
        // character test; the cast lets them through.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '/' || c == '\\' || u == 0x7F) return false;
    }
    return true;
}

// Checks one chain: 1 to kMaxChain names, each passing plainName(), so a name taken from the table
// is not turned down later by find() for its form. The order is kept, as it is the order of
// preference.
Result<std::vector<std::string>> faceList(const nlohmann::json& j, const std::string& what) {
    if (!j.is_array() || j.empty()) return makeError(what + " is not a list of faces");
    if (j.size() > FontLibrary::kMaxChain) return makeError(what + " has too many faces");
    std::vector<std::string> out;
    for (const auto& f : j) {
        if (!f.is_string() || !plainName(f.get<std::string>()))
            return makeError(what + " holds a bad face name");
        out.push_back(f.get<std::string>());
    }
    return out;
}

}  // namespace

FontLibrary::FontLibrary(BuiltinStore* store, std::filesystem::path folder,
                         std::function<void(const std::string&)> warn)
    : store_(store), folder_(std::move(folder)), warn_(std::move(warn)) {
    // A store that holds the families table hands it over.
    if (!store_ || !store_->contains("fonts/families")) return;
    // The table must stay in scope while its text is parsed, since the pointer below only looks
    // into the asset.
    Result<AssetPtr> table = store_->load("fonts/families");
    const auto* text = table ? dynamic_cast<const TextAsset*>(table.value().get()) : nullptr;
    // Starts as the reason for having no text: a failed load gives its own error, an asset of
    // another type gives "not a text". Parsing then replaces it, with an empty string on success.
    std::string problem = table ? "not a text" : table.error();
    if (text) {
        Result<> loaded = loadFamilies(text->text());
        problem = loaded ? "" : loaded.error();
    }
    if (!problem.empty() && warn_) warn_("built-in font families: " + problem);
}

Result<> FontLibrary::loadFamilies(std::string_view text) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        return makeError(std::string("font families: ") + e.what());
    }
    if (!root.is_object() || root.value("format", 0) != 1)
        return makeError("font families: format 1 is needed");
    if (!root.contains("default")) return makeError("font families: missing \"default\"");
    Result<std::vector<std::string>> fallback = faceList(root["default"], "font families: \"default\"");
    if (!fallback) return makeError(fallback.error());
    // The new table is built in locals and moved into the members only after the last check, so an
    // error on the way out leaves the current chains as they were.
    std::map<std::string, std::vector<std::string>, std::less<>> families;
    if (root.contains("families")) {
        const auto& list = root["families"];
        if (!list.is_array()) return makeError("font families: \"families\" is not a list");
        if (list.size() > kMaxFamilies) return makeError("font families: too many families");
        for (const auto& f : list) {
            if (!f.is_object() || !f.contains("name") || !f["name"].is_string() || !f.contains("faces"))
                return makeError("font families: a family needs a \"name\" and \"faces\"");
            const std::string name = f["name"].get<std::string>();
            Result<std::vector<std::string>> faces = faceList(f["faces"], "font family '" + name + "'");
            if (!faces) return makeError(faces.error());
            if (!families.emplace(name, std::move(faces).value()).second)
                return makeError("font families: '" + name + "' is given twice");
        }
    }
    default_ = std::move(fallback).value();
    families_ = std::move(families);
    return {};
}

Result<> FontLibrary::loadFamiliesFile(const std::filesystem::path& file) {
    Result<std::string> text = FileReader::read(file);
    if (!text) return makeError(text.error());
    if (text.value().size() > kMaxTableBytes)
        return makeError(file.string() + ": too large for a font table");
    Result<> r = loadFamilies(text.value());
    if (!r) return makeError(file.string() + ": " + r.error());
    return {};
}

// The list returned belongs to the current table, so don't hold the reference across a
// loadFamilies() call, which replaces both members.
const std::vector<std::string>& FontLibrary::chain(std::string_view family) const {
    if (const auto it = families_.find(family); it != families_.end()) return it->second;
    return default_;
}

std::shared_ptr<const std::string> FontLibrary::face(std::string_view name) {
    // A stored null counts as a hit too. That keeps a missing face from being searched for and
    // warned about again, and also means a font file added later is not noticed by this object.
    if (const auto it = faces_.find(name); it != faces_.end()) return it->second;
    const std::string key(name);
    Result<std::shared_ptr<const std::string>> found = find(key);
    if (!found && warn_) warn_("font face '" + key.substr(0, 128) + "': " + found.error());
    auto& slot = faces_[key];
    slot = found ? found.value() : nullptr;
    return slot;
}

Result<std::shared_ptr<const std::string>> FontLibrary::find(const std::string& name) {
    // This comes first because the name goes into both a store key and a file path below.
    if (!plainName(name)) return makeError("not a plain face name");
    // Gathers why the store failed, so that the final error names both places, such as "the
    // built-in store's entry holds no bytes; not in fonts". A store failure does not end the
    // search; the folder is still tried.
    std::string why;
    if (store_ && store_->contains("fonts/" + name)) {
        Result<AssetPtr> asset = store_->load("fonts/" + name, AssetKind::Font);
        if (asset) {
            if (const auto* bytes = dynamic_cast<const TextAsset*>(asset.value().get())) {
                // The asset stays alive as long as its bytes are in use.
                return std::shared_ptr<const std::string>(asset.value(), &bytes->bytes());
            }
            why = "the built-in store's entry holds no bytes; ";
        } else {
            why = asset.error() + "; ";
        }
    }
    if (!folder_.empty()) {
        for (const char* ending : {".ttf", ".otf"}) {
            // The ending is appended, not swapped in, so a face called "a.b" is looked for as
            // "a.b.ttf" and then "a.b.otf".
            const std::filesystem::path file = folder_ / (name + ending);
            ReadFault fault{};
            Result<std::string> bytes = FileReader::read(file, &fault, folder_);
            if (bytes) {
                if (bytes.value().size() > kMaxFaceBytes)
                    return makeError(file.string() + ": too large for a font");
                return std::make_shared<const std::string>(std::move(bytes).value());
            }
            // Only a missing file moves on to the next ending. A .ttf that exists but cannot be
            // read is reported, not hidden behind an .otf of the same name.
            if (fault != ReadFault::Missing) return makeError(bytes.error());
        }
        why += "not in " + folder_.string();
    } else if (why.empty()) {
        why = "no built-in entry and no font folder";
    }
    return makeError(why);
}

}  // namespace m3::plat
