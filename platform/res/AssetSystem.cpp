#include "platform/res/AssetSystem.h"

#include "platform/base/Services.h"
#include "platform/res/ZipArchive.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TemplateJson.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/UiSystem.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace m3::plat {

namespace {

using json = nlohmann::json;

constexpr std::size_t kMaxSceneRoots = 4096;

std::optional<std::pair<int, int>> pngSizeOf(std::string_view bytes) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24) return std::nullopt;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    for (int i = 0; i < 8; ++i) {
        if (b[i] != kSignature[i]) return std::nullopt;
    }
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    auto be = [&](int at) {
        return (static_cast<uint32_t>(b[at]) << 24) | (static_cast<uint32_t>(b[at + 1]) << 16) |
               (static_cast<uint32_t>(b[at + 2]) << 8) | static_cast<uint32_t>(b[at + 3]);
    };
    const uint32_t w = be(16);
    const uint32_t h = be(20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return std::nullopt;
    return std::make_pair(static_cast<int>(w), static_cast<int>(h));
}

SpriteBorder borderOf(const std::string& text) {
    const json j = json::parse(text, nullptr, false);
    auto num = [&](const char* key) {
        const auto it = j.is_object() ? j.find(key) : j.end();
        if (it == j.end() || !it->is_number()) return 0.0f;
        const double v = it->get<double>();
        return v >= 0.0 && v <= 16384.0 ? static_cast<float>(v) : 0.0f;
    };
    return {num("left"), num("bottom"), num("right"), num("top")};
}

}  // namespace

AssetSystem::AssetSystem(Services& platform, AssetSystemOptions options)
    : platform_(platform),
      options_(std::move(options)),
      builtin_(std::make_unique<BuiltinStore>(*this, options_.builtinRoot)),
      scenes_(std::make_unique<SceneLoader>(*this)) {
    setAsyncFrames(options_.asyncFrames);
}

AssetSystem::~AssetSystem() = default;

Result<BundlePtr> AssetSystem::openBundle(const std::filesystem::path& file) {
    return finishOpen(ZipArchive::openFile(file), file.string());
}

Result<BundlePtr> AssetSystem::openBundleBytes(std::string bytes, std::string origin) {
    const std::string name = origin;
    return finishOpen(ZipArchive::openBytes(std::move(bytes), std::move(origin)), name);
}

std::shared_ptr<BundleRequest> AssetSystem::openBundleAsync(const std::filesystem::path& file) {
    return std::make_shared<BundleRequest>(*this, file);
}

Result<BundlePtr> AssetSystem::finishOpen(Result<std::unique_ptr<ZipArchive>> archive,
                                          const std::string& origin) {
    if (!archive) return makeError(archive.error());
    const ZipEntry* entry = archive.value()->find("bundle.json");
    if (!entry) return makeError(origin + ": no bundle.json in the archive");
    if (entry->size > Bundle::kMaxBundleJsonBytes)
        return makeError(origin + ": bundle.json is larger than 4 MiB");
    Result<std::string> text = archive.value()->read("bundle.json");
    if (!text) return makeError(text.error());
    Result<BundleDescription> description = parseBundleJson(text.value(), origin, archive.value().get());
    if (!description) return makeError(description.error());
    BundlePtr bundle(new Bundle(*this, std::move(archive).value(), std::move(description).value(), origin));
    if (bundle->isSceneBundle()) scenes_->addBundle(bundle);
    return bundle;
}

Result<AssetPtr> AssetSystem::decode(const std::string& name, AssetKind kind, std::string bytes,
                                     const std::string& origin, const std::string* border) {
    switch (kind) {
        case AssetKind::Template: {
            Node& holder = platform_.scenes().createTemplate("asset:" + name);
            Result<Node*> root =
                platform_.ui().templates().loadText(bytes, options_.templateFolder, &holder, origin);
            if (!root) {
                holder.destroy();
                return makeError(root.error());
            }
            return AssetPtr(std::make_shared<TemplateAsset>(name, holder, *root.value()));
        }
        case AssetKind::SceneAsset: {
            // Each root is copied and written out below, both recursive: deep text stops here.
            if (Result<> nesting = tj::nestingWithin(bytes, TemplateLoader::kMaxJsonDepth); !nesting)
                return makeError(origin + ": " + nesting.error());
            const json doc = json::parse(bytes, nullptr, false);
            if (doc.is_discarded() || !doc.is_object() || !doc.contains("format") || doc["format"] != 1) {
                return makeError(origin + ": a scene must be a JSON object with \"format\": 1");
            }
            const auto roots = doc.find("roots");
            if (roots == doc.end() || !roots->is_array() || roots->size() > kMaxSceneRoots) {
                return makeError(origin + ": a scene needs a \"roots\" list of at most 4096 nodes");
            }
            std::vector<std::string> texts;
            for (const json& r : *roots) {
                if (!r.is_object()) return makeError(origin + ": a scene root must be an object");
                texts.push_back(json{{"format", 1}, {"root", r}}.dump());
            }
            return AssetPtr(std::make_shared<SceneAsset>(name, std::move(texts)));
        }
        case AssetKind::Sprite: {
            const auto size = pngSizeOf(bytes);
            if (!size) return makeError(origin + ": not a PNG image of 1 to 16384 pixels a side");
            // Decoded as a file is: a damaged image is this asset's error, not a blank at draw time.
            if (Result<> whole = checkPng(bytes); !whole) return makeError(origin + ": " + whole.error());
            auto sprite = std::make_shared<Sprite>();
            sprite->name = name;
            sprite->textureWidth = size->first;
            sprite->textureHeight = size->second;
            sprite->rect = {0.0f, 0.0f, static_cast<float>(size->first), static_cast<float>(size->second)};
            if (border) sprite->border = borderOf(*border);
            sprite->textureBytes = std::make_shared<const std::string>(bytes);
            return AssetPtr(std::make_shared<SpriteAsset>(name, std::move(sprite), std::move(bytes)));
        }
        case AssetKind::Manifest: {
            Result<BundleManifest> manifest = BundleManifest::parse(bytes, origin);
            if (!manifest) return makeError(manifest.error());
            return AssetPtr(std::make_shared<ManifestAsset>(name, std::move(manifest).value()));
        }
        case AssetKind::DataAsset: {
            const json doc = json::parse(bytes, nullptr, false);
            if (doc.is_discarded() || !doc.is_object())
                return makeError(origin + ": a data asset must be a JSON object");
            return AssetPtr(std::make_shared<TextAsset>(name, kind, std::move(bytes)));
        }
        default: return AssetPtr(std::make_shared<TextAsset>(name, kind, std::move(bytes)));
    }
}

}  // namespace m3::plat
