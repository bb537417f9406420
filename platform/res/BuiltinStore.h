#pragma once

// BuiltinStore: the resources shipped inside the game, by path without extension, through the
// store's builtin.index.json: {"format": 1, "assets": [{"path": "config/gameconfig",
// "file": "config/gameconfig.json", "kind": "TextAsset"}]}. Files are read through the checked
// path helper from the store's folder; a damaged index loads an empty store and says why.
// Loaded assets are kept and handed out again. loadAsync finishes in a later frame.

#include "platform/base/Result.h"
#include "platform/res/Asset.h"
#include "platform/res/AsyncOperation.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace m3::plat {

class AssetSystem;
class BuiltinRequest;

class BuiltinStore {
public:
    static constexpr std::size_t kMaxIndexEntries = 65536;

    BuiltinStore(AssetSystem& system, std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    Result<> reloadIndex();  // reads builtin.index.json again (empty store on error)
    bool contains(std::string_view path) const { return index_->count(path) != 0; }
    std::size_t size() const { return index_->size(); }

    // kind, when given, must match what the index records for path.
    Result<AssetPtr> load(std::string_view path, std::optional<AssetKind> kind = std::nullopt);
    std::shared_ptr<BuiltinRequest> loadAsync(std::string_view path,
                                              std::optional<AssetKind> kind = std::nullopt);
    void unload(std::string_view path);  // drops the store's hold

private:
    struct Entry {
        std::string file;
        AssetKind kind;
    };
    using Index = std::map<std::string, Entry, std::less<>>;
    // Read from the text, or the one a store made from the same text and still holds: the
    // game's asset systems share one index.
    static Result<std::shared_ptr<const Index>> indexOf(const std::string& text, const std::string& origin);
    static Result<std::shared_ptr<const Index>> parseIndex(const std::string& text,
                                                           const std::string& origin);

    AssetSystem& system_;
    std::filesystem::path root_;
    std::shared_ptr<const Index> index_;
    std::map<std::string, AssetPtr, std::less<>> loaded_;
};

class BuiltinRequest final : public AsyncOperation {
public:
    BuiltinRequest(BuiltinStore& store, const Time& time, int frames, std::string path,
                   std::optional<AssetKind> kind)
        : AsyncOperation(time, frames), store_(store), path_(std::move(path)), kind_(kind) {}
    const AssetPtr& asset() const { return asset_; }
    const std::string& error() const { return error_; }

protected:
    void run() override;

private:
    BuiltinStore& store_;
    std::string path_;
    std::optional<AssetKind> kind_;
    AssetPtr asset_;
    std::string error_;
};

}  // namespace m3::plat
