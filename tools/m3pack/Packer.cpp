/*
 * Turns an assets folder and a YAML list of bundles into zip bundles, loose copies under Resources
 * and JSON indexes. pack reads the config and hands it to Packer::run, which lists the tree,
 * expands the globs, links the dependencies and loads templates and scenes headlessly before it
 * touches the output. During that check the sprite resolver answers from the files the current
 * bundle can reach. While writing, each output path is noted in keep_, so the closing sweep can
 * remove leftovers, and written_ tells whether a disk sync is due. The first error ends the run.
 */
#include "tools/m3pack/Packer.h"

#include "battle/BattleTypes.h"
#include "pages/level/LevelPageTypes.h"
#include "pages/rewards/RewardWidgetTypes.h"

#include "ui/effects/EffectLoader.h"
#include "ui/framework/InputAndListTypes.h"
#include "ui/framework/WindowTypes.h"
#include "ui/overlays/OverlayTypes.h"
#include "ui/text/TextTypes.h"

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
#include "platform/storage/Paths.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiSystem.h"

#include <nlohmann/json.hpp>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <fnmatch.h>
#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <unordered_set>

namespace m3::pack {

namespace {

using plat::makeError;
using plat::Result;
using json = nlohmann::json;

// The two bundle names here are reserved: run writes these bundles itself after the configured
// ones and refuses a configured bundle that uses either name.
constexpr std::string_view kManifestBundle = "AssetBundles";
constexpr std::string_view kManifestAsset = "AssetBundleManifest";
constexpr std::string_view kIndexBundle = "asset2abmap.ab";
constexpr std::string_view kIndexAsset = "asset2abmap";
// Its presence in a folder that is not empty is what allows run to replace the contents.
constexpr const char* kStamp = "m3pack.stamp";

// One entry under "bundles". Both files and scenes go through expand, so scenes may hold globs
// too; deps holds names of other bundles in the same list, in any order.
struct BundleSpec {
    std::string name;
    std::vector<std::string> files;   // globs
    std::vector<std::string> scenes;  // scene files
    std::vector<std::string> deps;
};

struct Config {
    std::int32_t version = 0;      // the bundle list's ResVersion
    std::filesystem::path keyDir;  // where the shipped public key comes from; empty: none shipped
    std::string instances;
    std::string sprites;
    std::vector<std::string> moreSprites;  // further sprite folders, after the first
    std::vector<std::string> builtin;
    std::vector<BundleSpec> bundles;
};

// Reads an optional list of texts. A missing key gives an empty list, while a single text or a
// nested list is an error that starts with `what`.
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
        // A format that is not a number makes as<int> throw, which the catch below turns into an
        // error with the file's name.
        if (!root.IsMap() || !root["format"] || root["format"].as<int>() != 1) {
            return makeError(origin + ": \"format: 1\" is needed");
        }
        Config c;
        if (root["version"]) {
            const std::string text = root["version"].IsScalar() ? root["version"].as<std::string>() : "";
            std::int32_t value = 0;
            // from_chars stops at the first character that does not fit, so the end pointer is
            // compared too: "12a" parses as 12 but stops early and is refused. A value such as
            // 2147483648 sets ec because it exceeds 32 bits.
            const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size())
                return makeError(origin +
                                 ": \"version\" must be a 32-bit integer (the bundle list's ResVersion)");
            c.version = value;
        }
        if (root["templates"] && root["templates"]["instances"])
            c.instances = root["templates"]["instances"].as<std::string>();
        // The list [a, b, c] gives sprites = a and moreSprites = b, c. An empty list leaves both
        // empty, as if the key were absent, and a plain text sets just the first folder.
        if (root["sprites"] && root["sprites"].IsSequence()) {
            // A list: the first folder, then the others, looked in in order.
            Result<std::vector<std::string>> folders = texts(root["sprites"], "sprites");
            if (!folders) return makeError(origin + ": " + folders.error());
            if (!folders.value().empty()) {
                c.sprites = folders.value().front();
                c.moreSprites.assign(folders.value().begin() + 1, folders.value().end());
            }
        } else if (root["sprites"]) {
            c.sprites = root["sprites"].as<std::string>();
        }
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
            // The three lists share one rule, so each is read through a pointer to its member, and
            // an error names it as in "hud.deps must be a list".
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
        // Covers syntax errors and also the as<> conversions above, which throw when a value has
        // the wrong shape.
        return makeError(origin + ": " + e.what());
    }
}

// What the assets folder holds, as sorted relative paths.
struct Tree {
    // Both lists are relative to the assets root and use forward slashes, the form that the globs,
    // the owner map and the zip entries share.
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

// A name with a line break or another control character, shown with it escaped.
std::string shownName(const std::string& path) {
    std::string out;
    for (const char ch : path) {
        // Plain char may be signed, and then the bytes of a UTF-8 letter would be negative and
        // pass for control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            // A line break is 0x0a: the high half gives '0' and the low half 'a', so it is shown
            // as \x0a.
            out += "\\x";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

// Must test the same range as shownName, so that a name refused here has its offending byte
// escaped in the message.
bool hasControl(const std::string& name) {
    return std::any_of(name.begin(), name.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7f;
    });
}

// Every regular file and folder under root; links, other kinds and names with a line break or
// another control character are refused.
Result<Tree> listFiles(const std::filesystem::path& root) {
    Tree tree;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(root, ec), end;
    if (ec) return makeError(root.string() + ": cannot list (" + ec.message() + ")");
    for (; it != end; it.increment(ec)) {
        if (ec) return makeError(root.string() + ": cannot list (" + ec.message() + ")");
        // Looks at the entry itself without following links, so a link to a file or folder is
        // neither a folder nor a regular file and is refused below.
        const auto status = it->symlink_status(ec);
        const std::string rel = std::filesystem::relative(it->path(), root, ec).generic_string();
        if (hasControl(rel))
            return makeError(shownName(it->path().string()) +
                             ": a name with a line break or another control character is refused");
        if (std::filesystem::is_directory(status)) {
            tree.folders.push_back(rel);
            continue;
        }
        if (!std::filesystem::is_regular_file(status))
            return makeError(it->path().string() + ": not a regular file");
        tree.files.push_back(rel);
    }
    // Directory order differs between machines and runs. Sorting makes expand, and with it the
    // order of zip entries, repeatable, which the comparison with an earlier output depends on.
    std::sort(tree.files.begin(), tree.files.end());
    std::sort(tree.folders.begin(), tree.folders.end());
    return tree;
}

// The files the globs match, in glob then path order, each once. A folder a glob matches is
// noted in `warnings`: folders are not packed, only the files a glob names.
Result<std::vector<std::string>> expand(const std::vector<std::string>& globs, const Tree& tree,
                                        const std::string& owner, std::vector<std::string>& warnings) {
    std::vector<std::string> out;
    std::unordered_set<std::string> taken;
    for (const std::string& glob : globs) {
        bool any = false;
        for (const std::string& f : tree.files) {
            if (::fnmatch(glob.c_str(), f.c_str(), FNM_PATHNAME) != 0) continue;
            // Set before the duplicate test, so a glob whose files were all taken by earlier globs
            // still counts as matching.
            any = true;
            if (taken.insert(f).second) out.push_back(f);
        }
        for (const std::string& folder : tree.folders) {
            if (::fnmatch(glob.c_str(), folder.c_str(), FNM_PATHNAME) != 0) continue;
            warnings.push_back(owner + ": '" + glob + "' matches the folder '" + folder +
                               "', which is skipped (its files need a glob such as '" + folder + "/*')");
        }
        // Folders do not count as a match, so a glob that hits only folders fails here. This
        // catches a misspelt path that would otherwise pack nothing.
        if (!any) return makeError(owner + ": '" + glob + "' matches no file");
    }
    return out;
}

// A path of bundles whose dependencies come back to where they start, or empty when none do.
std::vector<std::string> dependencyCycle(const std::vector<BundleSpec>& bundles) {
    std::map<std::string, const BundleSpec*> byName;
    // emplace keeps the first of two bundles with one name; the duplicate itself is reported later
    // by run.
    for (const BundleSpec& b : bundles) byName.emplace(b.name, &b);
    // Open means the bundle is on the current path, so meeting it again closes a cycle. Done means
    // all its dependencies were followed without finding one, so it need not be walked again.
    enum class Mark : std::uint8_t { None, Open, Done };
    std::map<std::string, Mark> marks;
    for (const BundleSpec& start : bundles) {
        if (marks[start.name] != Mark::None) continue;
        // Depth first without recursion: each frame is a bundle and the next dependency to visit.
        std::vector<std::pair<const BundleSpec*, std::size_t>> stack{{&start, 0}};
        marks[start.name] = Mark::Open;
        while (!stack.empty()) {
            // These refer into the stack, and emplace_back below may move its storage. That is why
            // next is advanced before the push and neither name is used after it; dep stays valid
            // because it lives in the BundleSpec.
            auto& [bundle, next] = stack.back();
            if (next == bundle->deps.size()) {
                marks[bundle->name] = Mark::Done;
                stack.pop_back();
                continue;
            }
            const std::string& dep = bundle->deps[next++];
            const auto found = byName.find(dep);
            if (found == byName.end()) continue;  // an unknown name is the manifest's error
            Mark& mark = marks[dep];
            // For A -> B -> C -> B the stack holds A, B, C when B turns up again. Copying from B's
            // frame onward and adding B once more gives B, C, B and leaves out A, which only leads
            // into the cycle. A bundle that depends on itself gives its name twice.
            if (mark == Mark::Open) {
                std::vector<std::string> cycle;
                auto from = std::find_if(stack.begin(), stack.end(),
                                         [&dep](const auto& frame) { return frame.first->name == dep; });
                for (; from != stack.end(); ++from) cycle.push_back(from->first->name);
                cycle.push_back(dep);
                return cycle;
            }
            if (mark == Mark::None) {
                mark = Mark::Open;
                stack.emplace_back(found->second, 0);
            }
        }
    }
    return {};
}

// A copy into the fresh output: written whole under a temporary name, then renamed, so a kill
// never leaves a part under the real name. It reaches the disk with the bundle's one sync.
Result<> writeFresh(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path temporary = path.string() + ".m3pack-part";
    // O_TRUNC reuses a part left by a killed run, and O_NOFOLLOW makes the open fail if the
    // temporary name is a link, so the bytes cannot land in the link's target.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return makeError(path.string() + ": cannot create (" + std::strerror(errno) + ")");
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered, so the loop goes on from done until all are
        // out. A call interrupted by a signal is simply repeated.
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // Saved first, because close and unlink may overwrite errno before the message is
            // built.
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            return makeError(path.string() + ": cannot write (" + std::strerror(error) + ")");
        }
        done += static_cast<std::size_t>(wrote);
    }
    // close can still report a failed write, so the rename runs only after it succeeds. A rename
    // within one folder replaces the old file in a single step.
    if (::close(fd) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return makeError(path.string() + ": cannot write (" + std::strerror(error) + ")");
    }
    return {};
}

// Everything written so far under folder reaches the disk.
Result<> syncAll(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return makeError(folder.string() + ": cannot open (" + std::strerror(errno) + ")");
    // syncfs flushes the whole file system that holds the folder, so one call covers the many
    // files written since the last one.
    const int synced = ::syncfs(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0)
        return makeError(folder.string() + ": cannot flush to disk (" + std::strerror(error) + ")");
    return {};
}

bool endsWith(std::string_view s, std::string_view end) {
    // The size test has to come first: the subtraction is unsigned and would wrap round for a text
    // shorter than its ending.
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// A border file beside a sprite in the same list rides with it instead of being an asset.
bool isBorderOf(const std::string& file, const std::unordered_set<std::string>& list) {
    if (!endsWith(file, ".border.json")) return false;
    // For "ui/box.border.json" this looks for "ui/box.png". Without that sprite in the list the
    // border file is treated as an ordinary asset.
    const std::string png = file.substr(0, file.size() - std::string_view(".border.json").size()) + ".png";
    return list.count(png) != 0;
}

// Holds the state of one pack. run adds to keep_ and moreSprites_ without clearing them first, so
// an object serves a single run.
class Packer {
public:
    Packer(std::filesystem::path assets, std::filesystem::path out)
        : assets_(std::move(assets)), out_(std::move(out)) {
        runner_.platform().log().setCapture(true);
        // Templates name the game's components too (effects, battle views), not only the platform's.
        registerTemplateTypes(runner_.platform());
    }

    Result<PackSummary> run(const Config& c) {
        // Packed files inside the assets folder would be listed as inputs by the next run.
        if (plat::Paths::isInside(assets_, out_) || out_ == assets_) {
            return makeError(out_.string() + ": the output cannot lie inside the assets folder");
        }
        Result<Tree> files = listFiles(assets_);
        if (!files) return makeError(files.error());
        // An empty text means the setting was not given and is allowed here; in the further sprite
        // folders below an empty entry is an error.
        for (const auto& [key, folder] :
             {std::pair{"sprites", &c.sprites}, {"templates.instances", &c.instances}}) {
            if (!folder->empty() && !isFolderInside(*folder))
                return makeError("bundles.yaml: " + std::string(key) + " '" + *folder +
                                 "' is not a folder inside the assets folder");
        }
        for (const std::string& folder : c.moreSprites) {
            if (folder.empty() || !isFolderInside(folder))
                return makeError("bundles.yaml: sprites '" + folder +
                                 "' is not a folder inside the assets folder");
            // Normalising and then appending an empty part leaves exactly one slash at the end:
            // both "ui/icons" and "ui//icons/" become "ui/icons/". reachableSprite can then join
            // folder and name as plain text.
            moreSprites_.push_back((std::filesystem::path(folder).lexically_normal() / "").generic_string());
        }
        sprites_ = c.sprites.empty()
                       ? std::string()
                       : (std::filesystem::path(c.sprites).lexically_normal() / "").generic_string();
        // Naming the assets folder itself as "." gives "./", but listed paths have no such prefix,
        // so it must be empty for the lookup in reachable_ to match.
        if (sprites_ == "./") sprites_.clear();
        // An empty sprites_ can mean either the assets root or no sprites at all; this flag tells
        // the two apart.
        spritesSet_ = !c.sprites.empty();
        instances_ = c.instances.empty() ? assets_ : assets_ / c.instances;
        // Templates find sprites only among the files packed where they can reach them.
        runner_.platform().ui().setSpriteResolver(
            [this](std::string_view name) -> plat::Result<std::shared_ptr<const plat::Sprite>> {
                return reachableSprite(name);
            });
        // Runs before the manifest is linked so that the message can spell out the whole path, as
        // in "a -> b -> a".
        if (const std::vector<std::string> cycle = dependencyCycle(c.bundles); !cycle.empty()) {
            std::string path;
            for (const std::string& name : cycle) path += (path.empty() ? "" : " -> ") + name;
            return makeError("bundles.yaml: the dependencies come back round: " + path);
        }
        PackSummary summary;

        std::set<std::string> bundleNames;
        // Claims made while going through the bundles: a file may belong to one bundle only, and
        // an asset name must be unique over all bundles and the built-in files, because
        // resorcesmap.json is keyed by that name.
        std::map<std::string, std::string> owner;      // file → bundle
        std::map<std::string, std::string> assetName;  // asset name → file
        std::vector<plat::BundleDescription> descriptions;
        std::vector<std::vector<std::string>> contents;
        plat::BundleManifest manifest;
        for (const BundleSpec& b : c.bundles) {
            // The name becomes a file name in the output folder, so one with a path in it could
            // place the zip elsewhere.
            if (!plat::ZipArchive::isPlainName(b.name) || b.name == kManifestBundle ||
                b.name == kIndexBundle) {
                return makeError("bundle name '" + b.name +
                                 "' refused (a plain file name, not a reserved one)");
            }
            if (!bundleNames.insert(b.name).second)
                return makeError("bundle '" + b.name + "' is named twice");
            Result<std::vector<std::string>> listed =
                expand(b.files, files.value(), b.name, summary.warnings);
            if (!listed) return makeError(listed.error());
            Result<std::vector<std::string>> scenes =
                expand(b.scenes, files.value(), b.name, summary.warnings);
            if (!scenes) return makeError(scenes.error());
            std::vector<std::string> all = listed.value();
            // Scenes follow the other files, and this order is also the order of the zip entries.
            // A file matched under both lists appears twice and is refused below when its second
            // entry finds an owner.
            all.insert(all.end(), scenes.value().begin(), scenes.value().end());
            const std::unordered_set<std::string> inBundle(all.begin(), all.end());
            const std::unordered_set<std::string> sceneFiles(scenes.value().begin(), scenes.value().end());
            plat::BundleDescription d{b.name, {}, b.deps, {}};
            for (const std::string& f : all) {
                // The claim comes before the border test, so a border file too can be in one
                // bundle only.
                if (const auto [it, fresh] = owner.emplace(f, b.name); !fresh) {
                    return makeError(f + ": packed in both '" + it->second + "' and '" + b.name + "'");
                }
                // The border file gets no asset entry or name of its own but stays in `all`, so it
                // is still zipped and copied.
                if (isBorderOf(f, inBundle)) continue;
                const bool scene = sceneFiles.count(f) != 0;
                const plat::AssetKind kind = plat::assetKindOfFile(f);
                // Wrong either way round: a scene file under "files", or another kind of file
                // under "scenes".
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
            // Dependencies may name bundles further down the list, so names are resolved only by
            // finish, after the last one was added.
            manifest.add(b.name, b.deps);
            descriptions.push_back(std::move(d));
            // contents and descriptions grow together, and later loops rely on index i meaning the
            // same bundle in both.
            contents.push_back(std::move(all));
        }
        if (Result<> linked = manifest.finish(); !linked) return makeError("bundles.yaml: " + linked.error());

        Result<std::vector<std::string>> builtin =
            expand(c.builtin, files.value(), "builtin", summary.warnings);
        if (!builtin) return makeError(builtin.error());

        // Controllers, skeletons and clips a template names are found among the files packed.
        runner_.platform().ui().templates().setDataResolver(
            [this, names = assetName](std::string_view name,
                                      plat::TemplateDataKind kind) -> std::optional<Result<std::string>> {
                // Indexed by the value of the TemplateDataKind, so the order here must follow that
                // enum.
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
        // Check every template and scene before anything is written, each against the files of
        // its own bundle, the bundles it depends on and the built-in store.
        for (std::size_t i = 0; i < descriptions.size(); ++i) {
            const plat::BundleDescription& d = descriptions[i];
            // Rebuilt for each bundle, otherwise a sprite of an earlier bundle would seem
            // reachable from one that does not depend on it.
            reachable_.clear();
            reachable_.insert(builtin.value().begin(), builtin.value().end());
            reachable_.insert(contents[i].begin(), contents[i].end());
            for (const std::string& dep : manifest.allDependencies(d.name)) {
                const auto at =
                    std::find_if(descriptions.begin(), descriptions.end(),
                                 [&dep](const plat::BundleDescription& other) { return other.name == dep; });
                if (at != descriptions.end()) {
                    // The position in descriptions serves as the index into contents, which gives
                    // the files the dependency holds.
                    const auto& held = contents[static_cast<std::size_t>(at - descriptions.begin())];
                    reachable_.insert(held.begin(), held.end());
                }
            }
            for (const plat::BundleAssetEntry& e : d.assets) {
                if (Result<> ok = validate(e, d.name); !ok) return makeError(ok.error());
            }
        }

        // Only an earlier output (marked by its stamp) or an empty folder is replaced: a mistyped
        // --out must not wipe a folder of other files.
        std::error_code ec;
        // A missing output folder passes and is created below. One that has files but no stamp is
        // refused before anything in it changes.
        if (std::filesystem::exists(out_, ec) && !std::filesystem::is_empty(out_, ec) &&
            !std::filesystem::is_regular_file(out_ / kStamp, ec)) {
            return makeError(out_.string() + ": not empty and not an m3pack output; refusing to replace it");
        }
        // An earlier output is updated in place: files that come out the same are left alone
        // and what no longer belongs is removed at the end, so a second pack rewrites only what
        // changed (removing files already on disk costs as much as writing them).
        for (const char* sub : {"AssetBundles", "dlc", "Resources"}) {
            if (Result<> made = makeFolder(out_ / sub); !made) return makeError(made.error());
        }
        // Written before any bundle, so a run that stops halfway leaves a folder that the next run
        // accepts and updates.
        if (Result<> r = writeOutput(out_ / kStamp, "m3pack output\n"); !r) return makeError(r.error());

        json list = json::array();
        json index = json::array();
        json resources = json::object();
        json builtinIndex = json::array();
        for (std::size_t i = 0; i < descriptions.size(); ++i) {
            const plat::BundleDescription& d = descriptions[i];
            // A name that starts with "dlc_" sends the bundle to the dlc folder and keeps it out
            // of BundleInfoList. The manifest, the asset index, the built-in index and the summary
            // still include it.
            const bool dlc = d.name.rfind("dlc_", 0) == 0;
            plat::ZipWriter zip;
            for (const std::string& f : contents[i]) {
                Result<std::string> bytes = plat::FileReader::read(assets_ / f);
                if (!bytes) return makeError(bytes.error());
                zip.add(f, bytes.value());
                // Each packed file is also copied loose under Resources, border files included, so
                // the same assets exist in both forms.
                if (Result<> copied = copyBuiltin(f, bytes.value()); !copied)
                    return makeError(copied.error());
            }
            zip.add("bundle.json", plat::bundleJsonText(d));
            for (const plat::BundleAssetEntry& e : d.assets) {
                index.push_back({{"AbName", d.name}, {"AssetPath", e.path}});
                // The resource map and the built-in index both use the path without its ending;
                // the asset index keeps the full path beside the bundle name.
                resources[e.name] = withoutEnding(e.path);
                builtinIndex.push_back(builtinEntry(e.path, e.kind));
            }
            summary.assets += d.assets.size();
            Result<json> written = write(zip, (dlc ? out_ / "dlc" : out_ / "AssetBundles") / d.name, d.name);
            if (!written) return makeError(written.error());
            // Syncing after each bundle spreads the flushing over the run, and a bundle that came
            // out unchanged costs no sync.
            if (Result<> synced = syncIfWritten(); !synced) return makeError(synced.error());
            if (!dlc) list.push_back(written.value());
            summary.bundles.push_back(d.name);
        }
        for (const std::string& f : builtin.value()) {
            // Built-in files are copied loose but go into no zip, so a file also owned by a bundle
            // would be listed twice in the built-in index.
            if (owner.count(f)) return makeError(f + ": both built in and in bundle '" + owner[f] + "'");
            Result<std::string> bytes = plat::FileReader::read(assets_ / f);
            if (!bytes) return makeError(bytes.error());
            if (Result<> copied = copyBuiltin(f, bytes.value()); !copied) return makeError(copied.error());
            const std::string name = plat::assetNameOf(f);
            if (const auto [it, fresh] = assetName.emplace(name, f); !fresh) {
                return makeError(f + ": asset name '" + name + "' is taken by " + it->second);
            }
            // Built-in files enter the resource map and the built-in index but not the asset
            // index, which maps to bundles.
            resources[name] = withoutEnding(f);
            builtinIndex.push_back(builtinEntry(f, plat::assetKindOfFile(f)));
        }
        if (Result<> synced = syncIfWritten(); !synced) return makeError(synced.error());

        // These two bundles are made last because the asset index is complete only after the loop
        // over the bundles. They join BundleInfoList but are not described in the manifest.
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

        // Compact, ResVersion first: the launcher's list format.
        nlohmann::ordered_json abconfig;
        // ordered_json keeps keys as they are inserted, whereas plain json sorts them by name and
        // would put BundleInfoList before ResVersion.
        abconfig["ResVersion"] = c.version;
        abconfig["BundleInfoList"] = nlohmann::ordered_json::array();
        for (const json& entry : list) {
            nlohmann::ordered_json item;
            item["bundleName"] = entry.at("bundleName");
            item["md5"] = entry.at("md5");
            item["size"] = entry.at("size");
            abconfig["BundleInfoList"].push_back(std::move(item));
        }
        if (!c.keyDir.empty()) {
            Result<std::string> key = plat::FileReader::read(c.keyDir / "PublicKey.xml");
            if (!key) return makeError(key.error());
            // Only a public key ships: a file holding private parts is refused.
            if (key.value().size() > 64 * 1024 || key.value().find("<Modulus>") == std::string::npos ||
                key.value().find("<D>") != std::string::npos || key.value().find("<P>") != std::string::npos)
                return makeError((c.keyDir / "PublicKey.xml").string() + ": not a public RSAKeyValue key");
            // Handled like any other loose text: copied under Resources, kept from the sweep and
            // listed in the index.
            if (Result<> r = copyBuiltin("PublicKey.xml", key.value()); !r) return makeError(r.error());
            builtinIndex.push_back(builtinEntry("PublicKey.xml", plat::AssetKind::TextAsset));
        }
        for (const auto& [file, text] :
             {std::pair{"ABconfig.json", abconfig.dump()}, {"resorcesmap.json", resources.dump(1)}}) {
            if (Result<> r = copyBuiltin(file, text); !r) return makeError(r.error());
            builtinIndex.push_back(builtinEntry(file, plat::AssetKind::TextAsset));
        }
        // Built after the last builtinEntry was added. The index does not list itself.
        const json doc = {{"format", 1}, {"assets", builtinIndex}};
        if (Result<> r = writeOutput(out_ / "Resources" / "builtin.index.json", doc.dump(1)); !r)
            return makeError(r.error());
        // Has to follow the last file written, since a path not yet in keep_ would be taken for a
        // leftover and removed.
        if (Result<> swept = sweep(); !swept) return makeError(swept.error());
        // A sweep that removed files also sets written_, so deletions are flushed even when no
        // file was written.
        if (Result<> synced = syncIfWritten(); !synced) return makeError(synced.error());
        return summary;
    }

private:
    // Puts the asset name back behind its folder: with the asset name "box", "ui/box.png" becomes
    // "ui/box". A path without a slash gives just the name.
    static std::string withoutEnding(const std::string& path) {
        const std::size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        return folder + plat::assetNameOf(path);
    }
    static json builtinEntry(const std::string& file, plat::AssetKind kind) {
        return {
            {"path", withoutEnding(file)}, {"file", file}, {"kind", std::string(plat::assetKindName(kind))}};
    }

    // rel may contain folders of its own, which are created first because writeOutput expects the
    // parent to exist.
    Result<> copyBuiltin(const std::string& rel, const std::string& bytes) {
        const std::filesystem::path target = out_ / "Resources" / rel;
        if (Result<> made = makeFolder(target.parent_path()); !made) return makeError(made.error());
        return writeOutput(target, bytes);
    }

    // A folder of the output; something else in its place from an earlier output goes first.
    Result<> makeFolder(const std::filesystem::path& folder) {
        std::error_code ec;
        // A link to a folder does not count as one here, so output is not written through a link
        // left in the tree.
        if (std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec))) return {};
        // Climbs from the wanted folder towards out_ and removes the nearest thing that is not a
        // folder. If Resources/ui was a file and Resources/ui/icons is now needed, the file goes
        // and create_directories can make both levels.
        for (std::filesystem::path at = folder; at != out_ && !at.empty(); at = at.parent_path()) {
            const auto status = std::filesystem::symlink_status(at, ec);
            if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
                std::filesystem::remove(at, ec);
                break;
            }
        }
        std::filesystem::create_directories(folder, ec);
        if (ec) return makeError(folder.string() + ": cannot create (" + ec.message() + ")");
        return {};
    }

    // Whether a regular file at path holds exactly these bytes.
    static bool holds(const std::filesystem::path& path, std::string_view bytes) {
        std::error_code ec;
        const auto status = std::filesystem::symlink_status(path, ec);
        if (!std::filesystem::is_regular_file(status) ||
            std::filesystem::file_size(path, ec) != bytes.size() || ec)
            return false;
        Result<std::string> held = plat::FileReader::read(path);
        return held && held.value() == bytes;
    }

    // One file of the output, kept as it is when it already holds these bytes.
    Result<> writeOutput(const std::filesystem::path& path, std::string_view bytes) {
        // Noted even when the file is left alone below, or the sweep would delete an unchanged
        // file. The normalised spelling must match the one sweep looks up.
        keep_.insert(path.lexically_normal().string());
        if (holds(path, bytes)) return {};
        std::error_code ec;
        // A rename cannot put a file over a folder, so a folder or other entry at this path is
        // cleared first.
        const auto status = std::filesystem::symlink_status(path, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
            std::filesystem::remove_all(path, ec);
        // Set before the attempt, so the next syncIfWritten flushes whatever was written.
        written_ = true;
        return writeFresh(path, bytes);
    }

    // Removes what an earlier output held that this one does not.
    Result<> sweep() {
        // Paths are collected first and removed afterwards, because deleting entries during the
        // walk could disturb the iterator. Temporary files left by a killed run are not in keep_
        // and go as well.
        std::vector<std::filesystem::path> files;
        std::vector<std::filesystem::path> folders;
        std::error_code ec;
        std::filesystem::recursive_directory_iterator it(out_, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            const auto status = it->symlink_status(ec);
            if (std::filesystem::is_directory(status)) {
                if (it.depth() > 0) folders.push_back(it->path());  // the three top folders stay
            } else if (!keep_.count(it->path().lexically_normal().string())) {
                files.push_back(it->path());
            }
        }
        if (ec) return makeError(out_.string() + ": cannot list (" + ec.message() + ")");
        for (const std::filesystem::path& file : files) {
            std::filesystem::remove(file, ec);
            if (ec) return makeError(file.string() + ": cannot remove (" + ec.message() + ")");
        }
        // Deepest first, so a folder emptied by the removal of its own folders goes too.
        std::sort(folders.begin(), folders.end(), std::greater<>());
        for (const std::filesystem::path& folder : folders) {
            // Only empty folders go. One that still holds a kept file stays, together with the
            // folders above it.
            if (std::filesystem::is_empty(folder, ec)) std::filesystem::remove(folder, ec);
        }
        written_ = written_ || !files.empty();
        return {};
    }

    // Clears the flag before syncing, so a later call without new writes returns at once.
    Result<> syncIfWritten() {
        if (!written_) return {};
        written_ = false;
        return syncAll(out_);
    }

    // A folder named in bundles.yaml, relative to the assets folder and inside it.
    bool isFolderInside(const std::string& folder) const {
        const std::filesystem::path relative(folder);
        if (relative.is_absolute()) return false;
        const std::filesystem::path full = assets_ / relative;
        std::error_code ec;
        if (!std::filesystem::is_directory(full, ec)) return false;
        // The second test lets the assets folder itself be named, for instance as ".", and
        // compares the actual folders instead of their spelling.
        return plat::Paths::isInside(assets_, full) || std::filesystem::equivalent(assets_, full, ec);
    }

    // The sprite "<sprites>/<name>.png" when the template being checked can reach that file.
    std::shared_ptr<const plat::Sprite> reachableSprite(std::string_view name) {
        // Tries the folders in order and stops at the first where the file is reachable or at
        // least on disk. With folders "a/" and "b/" and the name "x", a file a/x.png that exists
        // but is not packed ends the search there, and b/x.png is not tried. The last candidate
        // leaves the loop untested and is judged by the check below.
        if (!spritesSet_) return nullptr;
        std::string file = sprites_ + std::string(name) + ".png";
        for (const std::string& folder : moreSprites_) {
            if (reachable_.count(file) || std::filesystem::is_regular_file(assets_ / file)) break;
            file = folder + std::string(name) + ".png";
        }
        if (!reachable_.count(file)) {
            // The file exists but this bundle cannot reach it. The name is kept so that validate
            // can add this cause to the load error.
            if (std::filesystem::is_regular_file(assets_ / file)) missed_ = std::string(name);
            return nullptr;
        }
        // Looked up only after the reach test, so a sprite loaded for one bundle is not handed to
        // another that cannot reach it.
        if (const auto it = loaded_.find(file); it != loaded_.end()) return it->second;
        std::shared_ptr<const plat::Sprite> sprite = plat::Sprite::fromPng(assets_ / file);
        // A failed load is not cached and is tried again at the next request.
        if (sprite) loaded_.emplace(file, sprite);
        return sprite;
    }

    Result<json> write(const plat::ZipWriter& zip, const std::filesystem::path& file,
                       const std::string& name) {
        // Written aside and compared: the same entries give the same bytes, and an unchanged
        // bundle is left as it is.
        const std::filesystem::path fresh = file.string() + ".m3pack-zip";
        // The zip goes to disk beside its target and is read back, because the comparison needs
        // the finished bytes.
        if (Result<> r = zip.write(fresh); !r) return makeError(r.error());
        Result<std::string> bytes = plat::FileReader::read(fresh);
        if (!bytes) return makeError(bytes.error());
        // As in writeOutput, the path is noted whether or not the bundle changed.
        keep_.insert(file.lexically_normal().string());
        std::error_code ec;
        if (holds(file, bytes.value())) {
            std::filesystem::remove(fresh, ec);
        } else {
            const auto status = std::filesystem::symlink_status(file, ec);
            if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
                std::filesystem::remove_all(file, ec);
            // The target appears complete or not at all, since the rename replaces it in one step.
            std::filesystem::rename(fresh, file, ec);
            if (ec) return makeError(file.string() + ": cannot write (" + ec.message() + ")");
            written_ = true;
        }
        // Hashed from the file under its final name, after the rename or the decision to keep the
        // old one. The size comes from the new bytes, which are equal to the file's in both cases.
        Result<std::string> md5 = FileHelper::GetMD5HashFromFilePath(file.string());
        if (!md5) return makeError(md5.error());
        return json{{"bundleName", name}, {"md5", md5.value()}, {"size", bytes.value().size()}};
    }

    // Only templates and scenes are loaded here; other kinds pass without being opened.
    Result<> validate(const plat::BundleAssetEntry& e, const std::string& bundle) {
        if (e.kind != plat::AssetKind::Template && e.kind != plat::AssetKind::SceneAsset) return {};
        // Without this a sprite missed in an earlier asset would be blamed for an unrelated
        // failure in this one.
        missed_.clear();
        Result<> checked = load(e);
        if (!checked && !missed_.empty()) {
            return makeError(checked.error() + " (sprite '" + missed_ +
                             "' is in the sprites folder but not packed in '" + bundle +
                             "', the bundles it depends on or the built-in store)");
        }
        return checked;
    }

    // Builds the asset for real in the headless platform, so a bad component or reference shows up
    // as a load error. The built nodes are destroyed again, since only success or failure matters.
    Result<> load(const plat::BundleAssetEntry& e) {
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
            // A scene decodes into several template texts, one for each root, and they are loaded
            // like a template on its own. The first root that fails ends the check.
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
    // Already joined with assets_, unlike the sprite folders, which stay relative so that they can
    // be looked up in reachable_.
    std::filesystem::path instances_;
    std::string sprites_;  // relative, ending in '/', or empty for the assets folder itself
    bool spritesSet_ = false;
    std::vector<std::string> moreSprites_;       // relative, each ending in '/'
    std::unordered_set<std::string> reachable_;  // files the template being checked can reach
    // Sprites by file path, shared by the checks of all bundles, so a sprite used in many
    // templates is decoded once.
    std::map<std::string, std::shared_ptr<const plat::Sprite>> loaded_;
    // Set by reachableSprite while a template loads and read by validate right after; empty when
    // no sprite was out of reach.
    std::string missed_;
    std::unordered_set<std::string> keep_;  // files of this output
    bool written_ = false;                  // since the last sync
    // Declared last and therefore destroyed first, while the members that its sprite resolver uses
    // through `this` still exist.
    plat::HeadlessRunner runner_;
};

}  // namespace

// Has to run before a template that names these components is loaded; the Packer constructor calls
// it for its own platform.
void registerTemplateTypes(plat::Platform& platform) {
    plat::TypeRegistry& types = platform.types();
    registerBattleTypes(types);
    RegisterEffectTemplateTypes(platform.ui());
    ui::registerWindowTypes(types);
    registerInputAndListTypes(types);
    ui::registerTextTypes(types);
    ui::registerOverlayTypes(types);
    registerLevelPageTypes(types);
    registerRewardWidgetTypes(types);
}

Result<PackSummary> pack(const std::filesystem::path& assets, const std::filesystem::path& config,
                         const std::filesystem::path& out, const std::filesystem::path& keyDir) {
    Result<Config> c = readConfig(config);
    if (!c) return makeError(c.error());
    // The key folder comes from the caller and not from the YAML file. When it is empty, run packs
    // without a public key.
    c.value().keyDir = keyDir;
    Packer packer(assets, out);
    return packer.run(c.value());
}

}  // namespace m3::pack
