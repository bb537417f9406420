/*
 * Serves resources by path from a folder on disk, using a JSON index that gives each path its file
 * and kind. The index text goes first through a strict quick reader and, if that declines, through
 * the full JSON parser; both feed the same entry checks. Stores that read identical index text
 * share one immutable index, while each keeps its own map of loaded assets. A load looks up the
 * index, then the kept assets, and only then reads and decodes the file. An asynchronous request
 * runs that same load once its frame is due.
 */
#include "platform/res/BuiltinStore.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/res/AssetSystem.h"
#include "platform/res/ZipArchive.h"
#include "platform/storage/FileReader.h"
#include "platform/storage/Paths.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace m3::plat {

// index_ starts as an empty map rather than null, so lookups work even when there is no root or
// the read fails. An empty root is a valid setup and logs nothing; a failed index is logged and
// construction still completes.
BuiltinStore::BuiltinStore(AssetSystem& system, std::filesystem::path root)
    : system_(system), root_(std::move(root)), index_(std::make_shared<const Index>()) {
    if (root_.empty()) return;
    if (Result<> r = reloadIndex(); !r) system_.platform().log().error("built-in store: " + r.error());
}

Result<> BuiltinStore::reloadIndex() {
    // Both are reset before anything can fail, so every early return leaves an empty store. This
    // also gives up this store's share of the old index: if no other store holds it, rereading the
    // same text parses it again.
    index_ = std::make_shared<const Index>();
    loaded_.clear();
    Result<std::filesystem::path> file = Paths::resolveInside(root_, "builtin.index.json");
    if (!file) return makeError(file.error());
    Result<std::string> text = FileReader::read(file.value(), nullptr, root_);
    if (!text) return makeError(text.error());
    Result<std::shared_ptr<const Index>> index = indexOf(text.value(), file.value().string());
    if (!index) return makeError(index.error());
    index_ = std::move(index).value();
    return {};
}

Result<std::shared_ptr<const BuiltinStore::Index>> BuiltinStore::indexOf(const std::string& text,
                                                                         const std::string& origin) {
    // The last index read, by its whole text (a file rewritten in place may keep its size and
    // time), held while a store holds it.
    static std::mutex lock;
    // These two change together under the lock. The weak pointer lets the index die with its last
    // store; lock() then gives null and the text is parsed again even though it still matches.
    static std::string lastText;
    static std::weak_ptr<const Index> last;
    {
        const std::lock_guard<std::mutex> held(lock);
        if (std::shared_ptr<const Index> index = last.lock(); index && lastText == text) return index;
    }
    // Parsing runs outside the lock, so two threads with the same new text may both parse it. Each
    // gets a complete index and the later one is remembered. A failed parse leaves the remembered
    // pair as it was.
    Result<std::shared_ptr<const Index>> parsed = parseIndex(text, origin);
    if (!parsed) return parsed;
    const std::lock_guard<std::mutex> held(lock);
    lastText = text;
    last = parsed.value();
    return parsed;
}

namespace {

// Views into the text given to the reader, valid only while that text lives; parseIndex copies
// them into strings.
struct PlainEntry {
    std::string_view path;
    std::string_view file;
    std::string_view kind;
};

// The index as the packer writes it, read without a JSON tree (a start reads some 2,000 entries):
// texts without escapes or non-ASCII bytes, the format number 1, entries of texts only. Anything
// else, well-formed or not, gives nullopt and the full JSON reader decides, so both agree.
class PlainIndexReader {
public:
    explicit PlainIndexReader(std::string_view text) : t_(text) {}

    // "format" and "assets" must each appear exactly once, in either order; std::exchange returns
    // the earlier flag, so a repeat stops the read. Other keys pass only with plain text values.
    // An empty list is a valid result, distinct from nullopt.
    std::optional<std::vector<PlainEntry>> read() {
        std::vector<PlainEntry> entries;
        bool format = false;
        bool assets = false;
        const bool read = object([&](std::string_view key) {
            if (key == "format") return !std::exchange(format, true) && one();
            if (key == "assets") return !std::exchange(assets, true) && list(entries);
            return text().has_value();
        });
        space();
        if (!read || at_ != t_.size() || !format || !assets) return std::nullopt;
        return entries;
    }

private:
    void space() {
        while (at_ < t_.size() && (t_[at_] == ' ' || t_[at_] == '\n' || t_[at_] == '\r' || t_[at_] == '\t'))
            ++at_;
    }
    bool take(char c) {
        space();
        if (at_ == t_.size() || t_[at_] != c) return false;
        ++at_;
        return true;
    }
    std::optional<std::string_view> text() {
        if (!take('"')) return std::nullopt;
        const std::size_t from = at_;
        for (; at_ < t_.size(); ++at_) {
            const auto c = static_cast<unsigned char>(t_[at_]);
            // The view leaves out both quotes and at_ ends past the closing one: for "ab" starting
            // at 0, from is 1, the quote is at 3, the length is 2 and at_ becomes 4.
            if (c == '"') return t_.substr(from, at_++ - from);
            // An escape would have to be decoded, which a view into the source cannot hold. The
            // unsigned cast above matters: with a signed char, bytes from 0x80 up would be
            // negative and the last test would never match.
            if (c == '\\' || c < 0x20 || c >= 0x80) return std::nullopt;
        }
        return std::nullopt;
    }
    // The character after the 1 must not continue the number, so 10 and 1.0 are both declined
    // here. The JSON parser then refuses 10 but accepts 1.0, since it compares by numeric value.
    bool one() {
        if (!take('1')) return false;
        return at_ == t_.size() || std::string_view("0123456789.eE").find(t_[at_]) == std::string_view::npos;
    }
    // `{ "key": value, ... }`, each value read by member(key).
    template <class F>
    bool object(F&& member) {
        // member must consume exactly one value, leaving at_ before the comma or brace. A trailing
        // comma fails, because another key has to follow it.
        if (!take('{')) return false;
        if (take('}')) return true;
        do {
            const std::optional<std::string_view> key = text();
            if (!key || !take(':') || !member(*key)) return false;
        } while (take(','));
        return take('}');
    }
    bool list(std::vector<PlainEntry>& entries) {
        if (!take('[')) return false;
        if (take(']')) return true;
        do {
            // Tested before each entry is read, so a list of exactly the maximum passes and one
            // more entry hands the text to the JSON parser, which reports the limit.
            if (entries.size() == BuiltinStore::kMaxIndexEntries) return false;
            PlainEntry e;
            bool path = false;
            bool file = false;
            bool kind = false;
            const auto field = [this](std::string_view& into, bool& seen) {
                if (std::exchange(seen, true)) return false;  // twice: the JSON reader's rule
                const std::optional<std::string_view> value = text();
                if (value) into = *value;
                return value.has_value();
            };
            const bool read = object([&](std::string_view key) {
                if (key == "path") return field(e.path, path);
                if (key == "file") return field(e.file, file);
                if (key == "kind") return field(e.kind, kind);
                return text().has_value();
            });
            if (!read || !path || !file || !kind) return false;
            entries.push_back(e);
        } while (take(','));
        return take(']');
    }

    std::string_view t_;
    std::size_t at_ = 0;
};

}  // namespace

Result<std::shared_ptr<const BuiltinStore::Index>> BuiltinStore::parseIndex(const std::string& text,
                                                                            const std::string& origin) {
    auto index = std::make_shared<Index>();
    // Both readers add entries through this one function, so an index gets the same checks and
    // messages whichever way it was read. The first bad entry fails the whole index.
    const auto addEntry = [&origin](Index& into, std::string path, std::string file,
                                    std::string_view kindName) -> Result<> {
        const std::optional<AssetKind> kind = assetKindFromName(kindName);
        if (!ZipArchive::isSafeRelativePath(path) || !ZipArchive::isSafeRelativePath(file)) {
            return makeError(origin + ": entry '" + path.substr(0, 80) + "' is not a plain relative path");
        }
        if (!kind) return makeError(origin + ": entry '" + path + "' has no known kind");
        // Copied because path is moved into emplace and may be empty afterwards, even when the
        // insertion is refused; the error still needs the name.
        const std::string listed = path;
        if (!into.emplace(std::move(path), Entry{std::move(file), *kind}).second)
            return makeError(origin + ": '" + listed + "' is listed twice");
        return {};
    };
    if (const std::optional<std::vector<PlainEntry>> plain = PlainIndexReader(text).read()) {
        for (const PlainEntry& e : *plain) {
            if (Result<> added = addEntry(*index, std::string(e.path), std::string(e.file), e.kind); !added)
                return makeError(added.error());
        }
        return std::shared_ptr<const Index>(std::move(index));
    }
    // With exceptions turned off, malformed text yields a discarded value instead of a throw. The
    // tests run in this order because indexing a const object by a missing key is undefined.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("format") || doc["format"] != 1) {
        return makeError(origin + ": not a JSON object with \"format\": 1");
    }
    const auto assets = doc.find("assets");
    if (assets == doc.end() || !assets->is_array() || assets->size() > kMaxIndexEntries) {
        return makeError(origin + ": \"assets\" must be a list of at most 65536 entries");
    }
    for (const nlohmann::json& a : *assets) {
        const bool shaped = a.is_object() && a.contains("path") && a["path"].is_string() &&
                            a.contains("file") && a["file"].is_string() && a.contains("kind") &&
                            a["kind"].is_string();
        if (!shaped) return makeError(origin + ": an entry needs \"path\", \"file\" and \"kind\" texts");
        if (Result<> added = addEntry(*index, a["path"].get<std::string>(), a["file"].get<std::string>(),
                                      a["kind"].get<std::string>());
            !added)
            return makeError(added.error());
    }
    return std::shared_ptr<const Index>(std::move(index));
}

Result<AssetPtr> BuiltinStore::load(std::string_view path, std::optional<AssetKind> wanted) {
    const auto it = index_->find(path);
    if (it == index_->end())
        return makeError("built-in store: no resource '" + std::string(path.substr(0, 80)) + "'");
    const AssetKind kind = it->second.kind;
    // Checked before the kept assets, so an asset that is already loaded is refused too when the
    // caller asks for another kind.
    if (wanted && *wanted != kind) {
        return makeError("built-in store: '" + it->first + "' is a " + std::string(assetKindName(kind)) +
                         ", not a " + std::string(assetKindName(*wanted)));
    }
    // A kept asset that has since been destroyed counts as a miss and is decoded anew from its
    // file.
    if (const auto hit = loaded_.find(path); hit != loaded_.end() && !hit->second->isDestroyed())
        return hit->second;
    Result<std::filesystem::path> file = Paths::resolveInside(root_, it->second.file);
    if (!file) return makeError(file.error());
    Result<std::string> bytes = FileReader::read(file.value(), nullptr, root_);
    if (!bytes) return makeError(bytes.error());
    std::string border;
    const std::string* borderPtr = nullptr;
    // A sprite may have a border file beside it: icon.png goes with icon.border.json. If that file
    // cannot be read, borderPtr stays null and the sprite is decoded without a border.
    if (kind == AssetKind::Sprite) {
        std::filesystem::path borderFile = file.value();
        borderFile.replace_extension(".border.json");
        if (Result<std::string> b = FileReader::read(borderFile, nullptr, root_)) {
            border = std::move(b).value();
            borderPtr = &border;
        }
    }
    Result<AssetPtr> asset = system_.decode(assetNameOf(it->first), kind, std::move(bytes).value(),
                                            file.value().string(), borderPtr);
    // Assignment replaces a destroyed asset left under this path, which emplace would not do.
    // Failures are not kept, so the next call tries again.
    if (asset) loaded_[it->first] = asset.value();
    return asset;
}

// Nothing is looked up yet: an unknown path or a wrong kind shows up in the request's error(). The
// path is copied, but the store is held by reference and must outlive the request's run.
std::shared_ptr<BuiltinRequest> BuiltinStore::loadAsync(std::string_view path,
                                                        std::optional<AssetKind> kind) {
    return std::make_shared<BuiltinRequest>(*this, system_.platform().time(), system_.asyncFrames(),
                                            std::string(path), kind);
}

// The index entry stays, so a later load decodes a second, separate asset while earlier holders
// keep the first.
void BuiltinStore::unload(std::string_view path) {
    if (const auto it = loaded_.find(path); it != loaded_.end()) loaded_.erase(it);
}

// The base class calls this at most once, so a finished request has either its asset or its error
// set.
void BuiltinRequest::run() {
    Result<AssetPtr> asset = store_.load(path_, kind_);
    if (asset) {
        asset_ = std::move(asset).value();
    } else {
        error_ = asset.error();
    }
}

}  // namespace m3::plat
