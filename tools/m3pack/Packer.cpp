#include "tools/m3pack/Packer.h"

#include "core/files/FileHelper.h"

#include "platform/HeadlessRunner.h"
#include "platform/res/Asset.h"
#include "platform/res/AssetSystem.h"
#include "platform/res/Bundle.h"
#include "platform/res/BundleManifest.h"
#include "platform/res/ZipArchive.h"
#include "platform/res/ZipWriter.h"
#include "platform/scene/Node.h"
#include "platform/storage/FileReader.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"

#include <nlohmann/json.hpp>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <fnmatch.h>
#include <map>
#include <set>
#include <system_error>

namespace m3::pack {

namespace {

using plat::makeError;
using plat::Result;
using json = nlohmann::json;

constexpr std::string_view kManifestBundle = "AssetBundles";
constexpr std::string_view kManifestAsset = "AssetBundleManifest";
constexpr std::string_view kIndexBundle = "asset2abmap.ab";
constexpr std::string_view kIndexAsset = "asset2abmap";
constexpr const char* kStamp = "m3pack.stamp";

struct BundleSpec {
    std::string name;
    std::vector<std::string> files;   // globs
    std::vector<std::string> scenes;  // scene files
    std::vector<std::string> deps;
};

struct Config {
    std::string version = "1.0.0";
    std::string instances;
    std::string sprites;
    std::vector<std::string> builtin;
    std::vector<BundleSpec> bundles;
};

Result<std::vector<std::string>> texts(const YAML::Node& node, const std::string& what) {
    std::vector<std::string> out;
    if (!node) return out;
    if (!node.IsSequence()) return makeError(what + " must be a list");
    for (const YAML::Node& n : node) {
        if (!n.IsScalar()) return makeError(what + " must be a list of texts");
        out.push_back(n.as<std::string>());
    }
    return out;
}

Result<Config> readConfig(const std::filesystem::path& file) {
    const std::string origin = file.string();
    Result<std::string> text = plat::FileReader::read(file);
    if (!text) return makeError(text.error());
    try {
        const YAML::Node root = YAML::Load(text.value());
        if (!root.IsMap() || !root["format"] || root["format"].as<int>() != 1) {
            return makeError(origin + ": \"format: 1\" is needed");
        }
        Config c;
        if (root["version"]) c.version = root["version"].as<std::string>();
        if (root["templates"] && root["templates"]["instances"])
            c.instances = root["templates"]["instances"].as<std::string>();
        if (root["sprites"]) c.sprites = root["sprites"].as<std::string>();
        Result<std::vector<std::string>> builtin = texts(root["builtin"], "builtin");
        if (!builtin) return makeError(origin + ": " + builtin.error());
        c.builtin = std::move(builtin).value();
        const YAML::Node bundles = root["bundles"];
        if (!bundles || !bundles.IsSequence()) return makeError(origin + ": \"bundles\" must be a list");
        for (const YAML::Node& b : bundles) {
            if (!b.IsMap() || !b["name"] || !b["name"].IsScalar())
                return makeError(origin + ": a bundle needs a \"name\"");
            BundleSpec spec;
            spec.name = b["name"].as<std::string>();
            for (auto [field, key] :
                 {std::pair{&spec.files, "files"}, {&spec.scenes, "scenes"}, {&spec.deps, "deps"}}) {
                Result<std::vector<std::string>> list = texts(b[key], spec.name + "." + key);
                if (!list) return makeError(origin + ": " + list.error());
                *field = std::move(list).value();
            }
            c.bundles.push_back(std::move(spec));
        }
        return c;
    } catch (const YAML::Exception& e) {
        return makeError(origin + ": " + e.what());
    }
}

// Every regular file under root, as sorted relative paths; links and other kinds are refused.
Result<std::vector<std::string>> listFiles(const std::filesystem::path& root) {
    std::vector<std::string> files;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(root, ec), end;
    if (ec) return makeError(root.string() + ": cannot list (" + ec.message() + ")");
    for (; it != end; it.increment(ec)) {
        if (ec) return makeError(root.string() + ": cannot list (" + ec.message() + ")");
        const auto status = it->symlink_status(ec);
        if (std::filesystem::is_directory(status)) continue;
        const std::string rel = std::filesystem::relative(it->path(), root, ec).generic_string();
        if (!std::filesystem::is_regular_file(status))
            return makeError(it->path().string() + ": not a regular file");
        files.push_back(rel);
    }
    std::sort(files.begin(), files.end());
    return files;
}

Result<std::vector<std::string>> expand(const std::vector<std::string>& globs,
                                        const std::vector<std::string>& files, const std::string& owner) {
    std::vector<std::string> out;
    for (const std::string& glob : globs) {
        bool any = false;
        for (const std::string& f : files) {
            if (::fnmatch(glob.c_str(), f.c_str(), FNM_PATHNAME) != 0) continue;
            any = true;
            if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
        }
        if (!any) return makeError(owner + ": '" + glob + "' matches no file");
    }
    return out;
}

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// A border file beside a sprite in the same list rides with it instead of being an asset.
bool isBorderOf(const std::string& file, const std::vector<std::string>& list) {
    if (!endsWith(file, ".border.json")) return false;
    const std::string png = file.substr(0, file.size() - std::string_view(".border.json").size()) + ".png";
    return std::find(list.begin(), list.end(), png) != list.end();
}

class Packer {
public:
    Packer(std::filesystem::path assets, std::filesystem::path out)
        : assets_(std::move(assets)), out_(std::move(out)) {
        runner_.platform().log().setCapture(true);
    }

    Result<PackSummary> run(const Config& c) {
        if (plat::Paths::isInside(assets_, out_) || out_ == assets_) {
            return makeError(out_.string() + ": the output cannot lie inside the assets folder");
        }
        Result<std::vector<std::string>> files = listFiles(assets_);
        if (!files) return makeError(files.error());
        if (!c.sprites.empty()) runner_.platform().ui().setSpriteFolder(assets_ / c.sprites);
        instances_ = c.instances.empty() ? assets_ : assets_ / c.instances;

        std::set<std::string> bundleNames;
        std::map<std::string, std::string> owner;      // file → bundle
        std::map<std::string, std::string> assetName;  // asset name → file
        std::vector<plat::BundleDescription> descriptions;
        std::vector<std::vector<std::string>> contents;
        plat::BundleManifest manifest;
        for (const BundleSpec& b : c.bundles) {
            if (!plat::ZipArchive::isPlainName(b.name) || b.name == kManifestBundle ||
                b.name == kIndexBundle) {
                return makeError("bundle name '" + b.name +
                                 "' refused (a plain file name, not a reserved one)");
            }
            if (!bundleNames.insert(b.name).second)
                return makeError("bundle '" + b.name + "' is named twice");
            Result<std::vector<std::string>> listed = expand(b.files, files.value(), b.name);
            if (!listed) return makeError(listed.error());
            Result<std::vector<std::string>> scenes = expand(b.scenes, files.value(), b.name);
            if (!scenes) return makeError(scenes.error());
            std::vector<std::string> all = listed.value();
            all.insert(all.end(), scenes.value().begin(), scenes.value().end());
            plat::BundleDescription d{b.name, {}, b.deps, {}};
            for (const std::string& f : all) {
                if (const auto [it, fresh] = owner.emplace(f, b.name); !fresh) {
                    return makeError(f + ": packed in both '" + it->second + "' and '" + b.name + "'");
                }
                if (isBorderOf(f, all)) continue;
                const bool scene =
                    std::find(scenes.value().begin(), scenes.value().end(), f) != scenes.value().end();
                const plat::AssetKind kind = plat::assetKindOfFile(f);
                if (scene != (kind == plat::AssetKind::SceneAsset)) {
                    return makeError(f + ": scene files (*.scene.json) go under \"scenes\", and only they");
                }
                const std::string name = plat::assetNameOf(f);
                if (const auto [it, fresh] = assetName.emplace(name, f); !fresh) {
                    return makeError(f + ": asset name '" + name + "' is taken by " + it->second);
                }
                if (scene) d.scenes.push_back(name);
                d.assets.push_back({f, name, kind});
            }
            manifest.add(b.name, b.deps);
            descriptions.push_back(std::move(d));
            contents.push_back(std::move(all));
        }
        if (Result<> linked = manifest.finish(); !linked) return makeError("bundles.yaml: " + linked.error());

        Result<std::vector<std::string>> builtin = expand(c.builtin, files.value(), "builtin");
        if (!builtin) return makeError(builtin.error());

        // Controllers, skeletons and clips a template names are found among the files packed.
        runner_.platform().ui().templates().setDataResolver(
            [this, names = assetName](std::string_view name,
                                      plat::TemplateDataKind kind) -> std::optional<Result<std::string>> {
                static constexpr plat::AssetKind kKinds[] = {plat::AssetKind::AnimatorController,
                                                             plat::AssetKind::SkeletonData,
                                                             plat::AssetKind::AudioClip};
                const auto it = names.find(std::string(name));
                if (it == names.end() ||
                    plat::assetKindOfFile(it->second) != kKinds[static_cast<std::size_t>(kind)])
                    return std::nullopt;
                Result<std::string> bytes = plat::FileReader::read(assets_ / it->second);
                if (!bytes) return Result<std::string>(makeError(bytes.error()));
                return Result<std::string>(std::move(bytes).value());
            });
        // Check every template and scene before anything is written.
        for (const plat::BundleDescription& d : descriptions) {
            for (const plat::BundleAssetEntry& e : d.assets) {
                if (Result<> ok = validate(e); !ok) return makeError(ok.error());
            }
        }

        // Only an earlier output (marked by its stamp) or an empty folder is replaced: a mistyped
        // --out must not wipe a folder of other files.
        std::error_code ec;
        if (std::filesystem::exists(out_, ec) && !std::filesystem::is_empty(out_, ec) &&
            !std::filesystem::is_regular_file(out_ / kStamp, ec)) {
            return makeError(out_.string() + ": not empty and not an m3pack output; refusing to replace it");
        }
        std::filesystem::remove_all(out_, ec);
        for (const char* sub : {"AssetBundles", "dlc", "Resources"}) {
            std::filesystem::create_directories(out_ / sub, ec);
        }
        if (ec) return makeError(out_.string() + ": cannot create (" + ec.message() + ")");
        if (Result<> r = plat::Files::writeAtomic(out_ / kStamp, "m3pack output\n"); !r)
            return makeError(r.error());

        PackSummary summary;
        json list = json::array();
        json index = json::array();
        json resources = json::object();
        json builtinIndex = json::array();
        for (std::size_t i = 0; i < descriptions.size(); ++i) {
            const plat::BundleDescription& d = descriptions[i];
            const bool dlc = d.name.rfind("dlc_", 0) == 0;
            plat::ZipWriter zip;
            for (const std::string& f : contents[i]) {
                Result<std::string> bytes = plat::FileReader::read(assets_ / f);
                if (!bytes) return makeError(bytes.error());
                zip.add(f, bytes.value());
                if (Result<> copied = copyBuiltin(f, bytes.value()); !copied)
                    return makeError(copied.error());
            }
            zip.add("bundle.json", plat::bundleJsonText(d));
            for (const plat::BundleAssetEntry& e : d.assets) {
                index.push_back({{"AbName", d.name}, {"AssetPath", e.path}});
                resources[e.name] = withoutEnding(e.path);
                builtinIndex.push_back(builtinEntry(e.path, e.kind));
            }
            summary.assets += d.assets.size();
            Result<json> written = write(zip, (dlc ? out_ / "dlc" : out_ / "AssetBundles") / d.name, d.name);
            if (!written) return makeError(written.error());
            if (!dlc) list.push_back(written.value());
            summary.bundles.push_back(d.name);
        }
        for (const std::string& f : builtin.value()) {
            if (owner.count(f)) return makeError(f + ": both built in and in bundle '" + owner[f] + "'");
            Result<std::string> bytes = plat::FileReader::read(assets_ / f);
            if (!bytes) return makeError(bytes.error());
            if (Result<> copied = copyBuiltin(f, bytes.value()); !copied) return makeError(copied.error());
            const std::string name = plat::assetNameOf(f);
            if (const auto [it, fresh] = assetName.emplace(name, f); !fresh) {
                return makeError(f + ": asset name '" + name + "' is taken by " + it->second);
            }
            resources[name] = withoutEnding(f);
            builtinIndex.push_back(builtinEntry(f, plat::assetKindOfFile(f)));
        }

        plat::ZipWriter manifestZip;
        const plat::BundleDescription manifestDesc{
            std::string(kManifestBundle),
            {},
            {},
            {{std::string(kManifestAsset), std::string(kManifestAsset), plat::AssetKind::Manifest}}};
        manifestZip.add(std::string(kManifestAsset), manifest.toJson());
        manifestZip.add("bundle.json", plat::bundleJsonText(manifestDesc));
        const plat::BundleDescription indexDesc{
            std::string(kIndexBundle),
            {},
            {},
            {{std::string(kIndexAsset), std::string(kIndexAsset), plat::AssetKind::TextAsset}}};
        plat::ZipWriter indexZip;
        indexZip.add(std::string(kIndexAsset), index.dump(1));
        indexZip.add("bundle.json", plat::bundleJsonText(indexDesc));
        for (auto& [zip, name] : {std::pair{&manifestZip, kManifestBundle}, {&indexZip, kIndexBundle}}) {
            Result<json> written = write(*zip, out_ / "AssetBundles" / std::string(name), std::string(name));
            if (!written) return makeError(written.error());
            list.push_back(written.value());
            summary.bundles.emplace_back(name);
        }

        const json abconfig = {{"ResVersion", c.version}, {"BundleInfoList", list}};
        for (const auto& [file, text] :
             {std::pair{"ABconfig.json", abconfig.dump(1)}, {"resorcesmap.json", resources.dump(1)}}) {
            if (Result<> r = copyBuiltin(file, text); !r) return makeError(r.error());
            builtinIndex.push_back(builtinEntry(file, plat::AssetKind::TextAsset));
        }
        const json doc = {{"format", 1}, {"assets", builtinIndex}};
        if (Result<> r = plat::Files::writeAtomic(out_ / "Resources" / "builtin.index.json", doc.dump(1)); !r)
            return makeError(r.error());
        return summary;
    }

private:
    static std::string withoutEnding(const std::string& path) {
        const std::size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        return folder + plat::assetNameOf(path);
    }
    static json builtinEntry(const std::string& file, plat::AssetKind kind) {
        return {
            {"path", withoutEnding(file)}, {"file", file}, {"kind", std::string(plat::assetKindName(kind))}};
    }

    Result<> copyBuiltin(const std::string& rel, const std::string& bytes) {
        const std::filesystem::path target = out_ / "Resources" / rel;
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        if (Result<> r = plat::Files::writeAtomic(target, bytes); !r) return makeError(r.error());
        return {};
    }

    Result<json> write(const plat::ZipWriter& zip, const std::filesystem::path& file,
                       const std::string& name) {
        if (Result<> r = zip.write(file); !r) return makeError(r.error());
        Result<std::string> md5 = FileHelper::GetMD5HashFromFilePath(file.string());
        if (!md5) return makeError(md5.error());
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        if (ec) return makeError(file.string() + ": " + ec.message());
        return json{{"bundleName", name}, {"md5", md5.value()}, {"size", size}};
    }

    Result<> validate(const plat::BundleAssetEntry& e) {
        if (e.kind != plat::AssetKind::Template && e.kind != plat::AssetKind::SceneAsset) return {};
        Result<std::string> bytes = plat::FileReader::read(assets_ / e.path);
        if (!bytes) return makeError(bytes.error());
        plat::Platform& p = runner_.platform();
        if (e.kind == plat::AssetKind::Template) {
            Result<plat::Node*> built =
                p.ui().templates().loadText(bytes.value(), instances_, nullptr, e.path);
            if (!built) return makeError(built.error());
            built.value()->destroy();
        } else {
            plat::AssetSystem system(p, {{}, instances_, 1});
            Result<plat::AssetPtr> scene = system.decode(e.name, e.kind, bytes.value(), e.path);
            if (!scene) return makeError(scene.error());
            for (const std::string& root : static_cast<plat::SceneAsset&>(*scene.value()).roots()) {
                Result<plat::Node*> built = p.ui().templates().loadText(root, instances_, nullptr, e.path);
                if (!built) return makeError(built.error());
                built.value()->destroy();
            }
        }
        runner_.advance(1);
        return {};
    }

    std::filesystem::path assets_;
    std::filesystem::path out_;
    std::filesystem::path instances_;
    plat::HeadlessRunner runner_;
};

}  // namespace

Result<PackSummary> pack(const std::filesystem::path& assets, const std::filesystem::path& config,
                         const std::filesystem::path& out) {
    Result<Config> c = readConfig(config);
    if (!c) return makeError(c.error());
    Packer packer(assets, out);
    return packer.run(c.value());
}

}  // namespace m3::pack
