#include "platform/res/BuiltinStore.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/res/AssetSystem.h"
#include "platform/res/ZipArchive.h"
#include "platform/storage/FileReader.h"
#include "platform/storage/Paths.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <utility>

namespace m3::plat {

BuiltinStore::BuiltinStore(AssetSystem& system, std::filesystem::path root)
    : system_(system), root_(std::move(root)), index_(std::make_shared<const Index>()) {
    if (root_.empty()) return;
    if (Result<> r = reloadIndex(); !r) system_.platform().log().error("built-in store: " + r.error());
}

Result<> BuiltinStore::reloadIndex() {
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
    static std::string lastText;
    static std::weak_ptr<const Index> last;
    {
        const std::lock_guard<std::mutex> held(lock);
        if (std::shared_ptr<const Index> index = last.lock(); index && lastText == text) return index;
    }
    Result<std::shared_ptr<const Index>> parsed = parseIndex(text, origin);
    if (!parsed) return parsed;
    const std::lock_guard<std::mutex> held(lock);
    lastText = text;
    last = parsed.value();
    return parsed;
}

Result<std::shared_ptr<const BuiltinStore::Index>> BuiltinStore::parseIndex(const std::string& text,
                                                                            const std::string& origin) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("format") || doc["format"] != 1) {
        return makeError(origin + ": not a JSON object with \"format\": 1");
    }
    const auto assets = doc.find("assets");
    if (assets == doc.end() || !assets->is_array() || assets->size() > kMaxIndexEntries) {
        return makeError(origin + ": \"assets\" must be a list of at most 65536 entries");
    }
    auto index = std::make_shared<Index>();
    for (const nlohmann::json& a : *assets) {
        const bool shaped = a.is_object() && a.contains("path") && a["path"].is_string() &&
                            a.contains("file") && a["file"].is_string() && a.contains("kind") &&
                            a["kind"].is_string();
        if (!shaped) return makeError(origin + ": an entry needs \"path\", \"file\" and \"kind\" texts");
        const std::string path = a["path"].get<std::string>();
        const std::string fileName = a["file"].get<std::string>();
        const std::optional<AssetKind> kind = assetKindFromName(a["kind"].get<std::string>());
        if (!ZipArchive::isSafeRelativePath(path) || !ZipArchive::isSafeRelativePath(fileName)) {
            return makeError(origin + ": entry '" + path.substr(0, 80) + "' is not a plain relative path");
        }
        if (!kind) return makeError(origin + ": entry '" + path + "' has no known kind");
        if (!index->emplace(path, Entry{fileName, *kind}).second)
            return makeError(origin + ": '" + path + "' is listed twice");
    }
    return std::shared_ptr<const Index>(std::move(index));
}

Result<AssetPtr> BuiltinStore::load(std::string_view path, std::optional<AssetKind> wanted) {
    const auto it = index_->find(path);
    if (it == index_->end())
        return makeError("built-in store: no resource '" + std::string(path.substr(0, 80)) + "'");
    const AssetKind kind = it->second.kind;
    if (wanted && *wanted != kind) {
        return makeError("built-in store: '" + it->first + "' is a " + std::string(assetKindName(kind)) +
                         ", not a " + std::string(assetKindName(*wanted)));
    }
    if (const auto hit = loaded_.find(path); hit != loaded_.end() && !hit->second->isDestroyed())
        return hit->second;
    Result<std::filesystem::path> file = Paths::resolveInside(root_, it->second.file);
    if (!file) return makeError(file.error());
    Result<std::string> bytes = FileReader::read(file.value(), nullptr, root_);
    if (!bytes) return makeError(bytes.error());
    std::string border;
    const std::string* borderPtr = nullptr;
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
    if (asset) loaded_[it->first] = asset.value();
    return asset;
}

std::shared_ptr<BuiltinRequest> BuiltinStore::loadAsync(std::string_view path,
                                                        std::optional<AssetKind> kind) {
    return std::make_shared<BuiltinRequest>(*this, system_.platform().time(), system_.asyncFrames(),
                                            std::string(path), kind);
}

void BuiltinStore::unload(std::string_view path) {
    if (const auto it = loaded_.find(path); it != loaded_.end()) loaded_.erase(it);
}

void BuiltinRequest::run() {
    Result<AssetPtr> asset = store_.load(path_, kind_);
    if (asset) {
        asset_ = std::move(asset).value();
    } else {
        error_ = asset.error();
    }
}

}  // namespace m3::plat
