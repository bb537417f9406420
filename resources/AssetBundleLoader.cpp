/*
 * Keeps a record for each asset bundle and for the assets in it, and uses them to open bundles,
 * load assets and release them. Start-up merges the shipped and downloaded lists into
 * _cachedABDic, reads the asset index and the manifest out of two of those bundles, then links the
 * records into a dependency graph. A load goes from an asset's record to its bundle, opens the
 * bundle's Children first and then asks the bundle for the asset. The synchronous and the
 * frame-by-frame paths share the same records and LoadState, so one can take over from the other.
 */
#include "resources/AssetBundleLoader.h"

#include "core/app/Loom.h"
#include "core/files/FileHelper.h"
#include "core/files/PathTool.h"
#include "core/files/PathUtil.h"
#include "core/log/LogUtil.h"
#include "core/log/StopwatchHelper.h"

#include "platform/Platform.h"
#include "platform/res/ZipArchive.h"
#include "platform/storage/FileReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <system_error>
#include <utility>

namespace m3 {

namespace {

// The bundle and the asset in it that hold the asset index. They are fixed here because the index
// has to be found before any lookup by index can work.
const std::string kIndexBundle = "asset2abmap.ab";
const std::string kIndexAsset = "asset2abmap";

// A bundle list's text into its entries; a damaged list gives nothing and says why.
std::optional<std::vector<SingleBundleInfo>> parseList(const std::string& text, const std::string& origin) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the test below
    // rejects together with a missing or non-array BundleInfoList.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    const auto list = doc.is_object() ? doc.find("BundleInfoList") : doc.end();
    if (doc.is_discarded() || !doc.is_object() || list == doc.end() || !list->is_array()) {
        LogUtil::LogError("LoadCachedABDic: " + origin + " is not a bundle list");
        return std::nullopt;
    }
    std::vector<SingleBundleInfo> entries;
    for (const nlohmann::json& e : *list) {
        const bool shaped = e.is_object() && e.contains("bundleName") && e["bundleName"].is_string() &&
                            e.contains("md5") && e["md5"].is_string() && e.contains("size") &&
                            e["size"].is_number_unsigned();
        // One malformed entry rejects the whole list, so a caller does not work from half of it. A
        // size of -1 or 12.5 fails the unsigned test, while an empty array is valid and yields an
        // empty list.
        if (!shaped) {
            LogUtil::LogError("LoadCachedABDic: " + origin + ": an entry needs bundleName, md5 and size");
            return std::nullopt;
        }
        entries.push_back({e["bundleName"].get<std::string>(), e["md5"].get<std::string>(),
                           e["size"].get<std::uint64_t>()});
    }
    return entries;
}

// Returns the first entry of that name, or null. The pointer goes into the list passed in, so it
// is good only while that list lives unchanged.
const SingleBundleInfo* findByName(const std::vector<SingleBundleInfo>& list, const std::string& name) {
    for (const SingleBundleInfo& e : list) {
        if (e.bundleName == name) return &e;
    }
    return nullptr;
}

}  // namespace

// ---- Records ----

std::string SingleBundleInfo::ToString() const {
    // With logging off the text is empty and no string is built, so nothing but log messages may
    // depend on it.
    if (!LogUtil::CanShowLog()) return {};
    return "bundleName = " + bundleName + ",md5 = " + md5 + ",size = " + std::to_string(size);
}

std::string LoadBundleInfo::ToString() const {
    return LogUtil::CanShowLog() ? ABName + ",LoadUrl = " + LoadPath : std::string();
}

// Links both directions, parent to child and child to parent, and adds each link once, so
// analysing the same dependency again leaves no duplicates in either list.
void CachedABInfo::AddChild(CachedABInfo* child) {
    if (std::find(Children.begin(), Children.end(), child) == Children.end()) Children.push_back(child);
    if (std::find(child->Parents.begin(), child->Parents.end(), this) == child->Parents.end())
        child->Parents.push_back(this);
}

// Goes on only when the base release agrees; a false from it leaves the bundle and its assets
// untouched. The asset records stay in AssetDic with their state reset to None, so pointers to
// them from the asset lookup remain valid and a later request loads the asset afresh.
bool CachedABInfo::Release() {
    if (!CachedAssetInfo::Release()) return false;
    for (auto& [name, asset] : AssetDic) {
        if (asset->AssetObject) asset->AssetObject->destroy();
        asset->AssetObject.reset();
        asset->LoadState = ECachedAssetLoadState::None;
    }
    if (AB) {
        // Holders of assets keep them: only the bundle's own hold and its archive go.
        AB->unload(true);
    } else {
        LogUtil::LogError("AB释放错误," + Name + "已经是null!");
    }
    AB.reset();
    return true;
}

std::string CachedABInfo::ToString() const {
    if (!LogUtil::CanShowLog()) return {};
    return baseText() + "LoadInfo = " + (LoadInfo ? LoadInfo->ToString() : std::string()) + " \n";
}

// ---- Initialisation ----

plat::Task AssetBundleLoader::OnInit() {
    // The order of the steps matters. The bundle records must exist before the index and manifest
    // can be loaded from them, and the manifest must be loaded before dependencies can be linked.
    // It follows that the index and manifest bundles are opened while the records have no Children
    // yet.
    StopwatchHelper::StartStopwatch("AssetBundleLoader--OnInit");
    if (LogUtil::CanShowLog()) LogUtil::Log("AssetBundleLoader--init!");
    StopwatchHelper::StartStopwatch("AssetBundleLoader--LoadCachedABDic");
    LoadCachedABDic();
    StopwatchHelper::StopStopwatch("AssetBundleLoader--LoadCachedABDic");
    StopwatchHelper::StartStopwatch("AssetBundleLoader--GenerateAsset2ABDic");
    plat::Task index = GenerateAsset2ABDic();
    co_await std::move(index);
    StopwatchHelper::StopStopwatch("AssetBundleLoader--GenerateAsset2ABDic");
    // Stays null when the index step ended early without a manifest. The two steps below then log
    // the error and return, which leaves the records without dependency links.
    const plat::BundleManifest* manifest = _manifest ? &_manifest->manifest() : nullptr;
    StopwatchHelper::StartStopwatch("AssetBundleLoader--LoadDependenceTree");
    LoadDependenceTree(manifest);
    StopwatchHelper::StopStopwatch("AssetBundleLoader--LoadDependenceTree");
    StopwatchHelper::StartStopwatch("AssetBundleLoader--GenBeDependDic");
    GenBeDependDic(manifest);
    StopwatchHelper::StopStopwatch("AssetBundleLoader--GenBeDependDic");
    if (LogUtil::CanShowLog()) LogUtil::Log("AssetBundleLoader--init complete!");
    StopwatchHelper::StopStopwatch("AssetBundleLoader--OnInit");
}

// Reads the shipped list from the built-in assets and, outside a development host, the downloaded
// list from the persistent folder. A failure in either is logged and does not stop the merge: an
// unreadable shipped list counts as empty, an unreadable downloaded one as absent.
void AssetBundleLoader::LoadCachedABDic() {
    if (LogUtil::CanShowLog()) LogUtil::Log("AssetBundleLoader--LoadCachedABDic!!");
    std::vector<SingleBundleInfo> shipped;
    if (!assets_) {
        LogUtil::LogError("AssetBundleLoader: no asset system");
    } else if (plat::Result<plat::AssetPtr> list = assets_->builtin().load("ABconfig")) {
        const auto* text = dynamic_cast<const plat::TextAsset*>(list.value().get());
        if (auto parsed = text ? parseList(text->text(), "ABconfig") : std::nullopt)
            shipped = std::move(*parsed);
    } else {
        LogUtil::LogError("LoadCachedABDic: " + list.error());
    }
    std::optional<std::vector<SingleBundleInfo>> downloaded;
    if (!developmentHost_ && PathTool::IsInitialized()) {
        const std::string file = PathTool::ABConfigPath_Persistent();
        std::error_code ec;
        // A missing file is the normal case before any download and is not logged. The error_code
        // overload keeps a file system error from throwing; it then counts as not existing.
        if (std::filesystem::exists(file, ec)) {
            plat::Result<std::string> text = plat::FileReader::read(file);
            if (text && text.value().empty()) {
                // A list cut to nothing names no download: the shipped bundles serve.
                LogUtil::LogError("LoadCachedABDic失败，Persistent下的ABConfig加载出来是空值!");
            } else if (!text) {
                LogUtil::LogError("LoadCachedABDic: " + text.error());
            } else {
                downloaded = parseList(text.value(), file);
            }
        }
    }
    // Null and an empty list are different arguments, yet both end with the shipped bundles in
    // use: null skips the comparison, and an empty list gives no shipped entry a twin.
    SetCachedABDic(shipped, downloaded ? &*downloaded : nullptr);
}

// Rebuilds _cachedABDic from nothing, choosing a folder for each bundle name. Asset records live
// inside the bundle records, so this belongs before GenerateAsset2ABDic, which hands out plain
// pointers to them.
void AssetBundleLoader::SetCachedABDic(const std::vector<SingleBundleInfo>& shipped,
                                       const std::vector<SingleBundleInfo>* downloaded) {
    if (LogUtil::CanShowLog()) LogUtil::Log("AssetBundleLoader--SetCachedABDic");
    _cachedABDic.clear();
    if (!PathTool::IsInitialized()) {
        LogUtil::LogError("SetCachedABDic: the game's folders are not set");
        return;
    }
    auto add = [this](const SingleBundleInfo& e, const std::string& folder) {
        // A name from a list is a plain file name only; anything else would name another file.
        if (!plat::ZipArchive::isPlainName(e.bundleName)) {
            LogUtil::LogError("SetCachedABDic: bundle name '" + LogUtil::ShortText(e.bundleName, 80) +
                              "' refused");
            return;
        }
        // The second check after the plain-name test: the joined path must also resolve inside the
        // chosen folder, or the entry is dropped and the others go on.
        plat::Result<std::string> path = PathUtil::ResolveInside(folder, e.bundleName);
        if (!path) {
            LogUtil::LogError("SetCachedABDic: " + path.error());
            return;
        }
        AddCachedABDic(e.bundleName, path.value(), e.size, e.md5);
    };
    const std::string shippedFolder = PathTool::AssetBundlePath();
    if (downloaded) {
        const std::string downloadFolder = PathTool::DownloadAssetBundlePath_Save();
        for (const SingleBundleInfo& e : *downloaded) {
            const SingleBundleInfo* twin = findByName(shipped, e.bundleName);
            // A bundle comes from the download folder only if it is new or differs from the
            // shipped one. Say shipped holds a and b, and downloaded holds the same a, a changed b
            // and a new c: this loop adds b and c.
            if (!twin || !twin->Equals(e)) add(e, downloadFolder);
        }
        for (const SingleBundleInfo& e : shipped) {
            const SingleBundleInfo* twin = findByName(*downloaded, e.bundleName);
            // The counterpart of the loop above: it adds shipped bundles that the download does
            // not mention or lists unchanged. In the same example a is added from the shipped
            // folder, and b is skipped because its downloaded twin differs.
            if (!twin || twin->Equals(e)) add(e, shippedFolder);
        }
    } else {
        for (const SingleBundleInfo& e : shipped) add(e, shippedFolder);
    }
    if (LogUtil::CanShowLog())
        LogUtil::Log("SetCachedABDic,_cachedABDic.Count = " + std::to_string(_cachedABDic.size()));
}

// Creates the record or updates the one already there. An existing record keeps its address, its
// assets and its links, so pointers held elsewhere stay valid when a bundle gets a new path.
CachedABInfo* AssetBundleLoader::AddCachedABDic(const std::string& name, const std::string& path,
                                                std::uint64_t size, const std::string& md5) {
    std::shared_ptr<CachedABInfo>& slot = _cachedABDic[name];
    if (!slot) slot = std::make_shared<CachedABInfo>();
    CachedABInfo& record = *slot;
    if (!record.LoadInfo) record.LoadInfo.emplace();
    // A new path or a new hash means another file, so the earlier verification no longer counts
    // and checkedFile must run its tests again. This has to be compared before the fields below
    // are overwritten.
    if (record.LoadInfo->LoadPath != path || record.Md5 != md5) record.Checked = false;
    record.LoadInfo->ABName = name;
    record.LoadInfo->LoadPath = path;
    record.Name = name;
    record.Size = size;
    record.Md5 = md5;
    record.CostAssetLoadingCount = 1;
    return &record;
}

// Registers a content-pack bundle or gives an existing record its path. Both the name and the path
// must pass their test; on a refusal the error is logged and the record is left as it was.
void AssetBundleLoader::SetAssetLoadPath(const std::string& name, const std::string& path) {
    // Content-pack bundles only ever open from inside the content-pack folder.
    if (!plat::ZipArchive::isPlainName(name)) {
        LogUtil::LogError("SetAssetLoadPath: bundle name '" + LogUtil::ShortText(name, 80) + "' refused");
        return;
    }
    if (!PathTool::IsInitialized() || !PathUtil::IsInside(PathTool::DlcRootDirPath(), path)) {
        LogUtil::LogError("SetAssetLoadPath: '" + LogUtil::ShortText(path, 200) +
                          "' is not inside the content-pack folder");
        return;
    }
    AddCachedABDic(name, path, 0);
}

// Registers an asset by hand for a bundle whose content is needed before the index is read. The
// name doubles as the path given to the bundle. An unknown bundle is logged by GetCachedABInfo and
// nothing is added.
void AssetBundleLoader::addFixedAsset(const std::string& bundle, std::string_view name) {
    CachedABInfo* ab = GetCachedABInfo(bundle);
    if (!ab) return;
    auto asset = std::make_unique<CachedABAssetInfo>();
    asset->Name = std::string(name);
    asset->AssetPath = std::string(name);
    asset->ABInfo = ab;
    // The lookup keeps a plain pointer while the bundle's AssetDic takes ownership on the next
    // line. The asset record therefore lives as long as its entry in the bundle record.
    _asset2AssetInfoDic[asset->Name] = asset.get();
    ab->AssetDic[asset->Name] = std::move(asset);
}

plat::Task AssetBundleLoader::GenerateAsset2ABDic() {
    if (LogUtil::CanShowLog()) LogUtil::Log("AssetBundleLoader--GenerateAsset2ABDic");
    const std::string manifestBundle(ASSETBUNDLEMANIFEST_AB_NAME);
    StopwatchHelper::StartStopwatch("AssetBundleLoader--GenerateAsset2ABDic--assetMapAssetInfo");
    addFixedAsset(manifestBundle, ASSETBUNDLEMANIFEST_NAME);
    addFixedAsset(kIndexBundle, kIndexAsset);
    StopwatchHelper::StopStopwatch("AssetBundleLoader--GenerateAsset2ABDic--assetMapAssetInfo");
    // The lookups below use operator[], which would create a null entry for an asset that
    // addFixedAsset could not register. Both bundles must therefore be listed before going on.
    if (!_cachedABDic.count(manifestBundle) || !_cachedABDic.count(kIndexBundle)) co_return;

    plat::AssetPtr indexAsset;
    // The callbacks write into locals of this coroutine. That works because each load is awaited
    // before the function continues, so the frame outlives the call.
    AssetCallback takeIndex = [&indexAsset](plat::AssetPtr a) { indexAsset = std::move(a); };
    plat::Task loadIndex = ILoadAssetAsync(_asset2AssetInfoDic[kIndexAsset], takeIndex, {}, false, {});
    co_await std::move(loadIndex);
    // Points into indexAsset, which stays in this frame and keeps the text alive until it is
    // parsed after the second load.
    const auto* index = dynamic_cast<const plat::TextAsset*>(indexAsset.get());
    if (!index) {
        LogUtil::LogError("GenerateAsset2ABDic 失败! asset2abmap文件不存在,请先生成AssetBundle!");
        co_return;
    }
    StopwatchHelper::StartStopwatch("AssetBundleLoader--GenerateAsset2ABDic--manifestAssetInfo");
    plat::AssetPtr manifestAsset;
    AssetCallback takeManifest = [&manifestAsset](plat::AssetPtr a) { manifestAsset = std::move(a); };
    plat::Task loadManifest = ILoadAssetAsync(_asset2AssetInfoDic[std::string(ASSETBUNDLEMANIFEST_NAME)],
                                              takeManifest, {}, false, {});
    co_await std::move(loadManifest);
    StopwatchHelper::StopStopwatch("AssetBundleLoader--GenerateAsset2ABDic--manifestAssetInfo");
    _manifest = std::dynamic_pointer_cast<plat::ManifestAsset>(manifestAsset);
    if (!_manifest) {
        LogUtil::LogError("GenerateAsset2ABDic 失败! AssetBundles文件不存在,请先生成AssetBundle!");
        co_return;
    }
    StopwatchHelper::StartStopwatch("AssetBundleLoader--GenerateAsset2ABDic--Deserialize");
    const nlohmann::json doc = nlohmann::json::parse(index->text(), nullptr, false);
    StopwatchHelper::StopStopwatch("AssetBundleLoader--GenerateAsset2ABDic--Deserialize");
    // The index is a bare JSON array, unlike the bundle list, which wraps its array in an object.
    // Anything else ends the step with only the two fixed assets registered.
    if (doc.is_discarded() || !doc.is_array()) {
        LogUtil::LogError("GenerateAsset2ABDic 失败! asset2abmap is not a list");
        co_return;
    }
    for (const nlohmann::json& entry : doc) {
        if (!entry.is_object() || !entry.contains("AbName") || !entry["AbName"].is_string() ||
            !entry.contains("AssetPath") || !entry["AssetPath"].is_string()) {
            LogUtil::LogError("GenerateAsset2ABDic 错误! an entry needs AbName and AssetPath");
            continue;
        }
        const std::string bundle = entry["AbName"].get<std::string>();
        const std::string path = entry["AssetPath"].get<std::string>();
        CachedABInfo* ab = GetCachedABInfo(bundle);
        if (!ab) {
            // Content-pack bundles may appear in the index before their path is known. They get a
            // record with an empty path, which checkedFile refuses until SetAssetLoadPath supplies
            // one, for instance for "dlc_map". Other unknown bundles lose their entry.
            if (bundle.rfind("dlc_", 0) == 0 && plat::ZipArchive::isPlainName(bundle)) {
                ab = AddCachedABDic(bundle, {}, 0);
            } else {
                LogUtil::LogError("GenerateAsset2ABDic 错误! " + bundle + "不存在!");
                continue;
            }
        }
        const std::string name = plat::assetNameOf(path);
        // Within one bundle the first asset of a name stays. The index bundle is exempt from the
        // message because its own asset was already registered by addFixedAsset, so meeting it
        // again here is expected.
        if (ab->AssetDic.count(name)) {
            if (bundle != kIndexBundle) {
                LogUtil::LogError("GenerateAsset2ABDic error,AB:" + bundle + " has duplicated asset:" + name);
            }
            continue;
        }
        auto asset = std::make_unique<CachedABAssetInfo>();
        asset->Name = name;
        asset->ABInfo = ab;
        asset->AssetPath = path;
        CachedABAssetInfo* raw = asset.get();
        ab->AssetDic[name] = std::move(asset);
        // Names are shared across bundles in the lookup, and the first one wins. If bundles a and
        // b both hold "icon", each keeps its own record, but a request by name reaches the one
        // listed first.
        if (_asset2AssetInfoDic.count(name)) {
            LogUtil::LogError("GenerateAsset2ABDic error,Duplicated asset:" + name);
        } else {
            _asset2AssetInfoDic[name] = raw;
        }
    }
    if (LogUtil::CanShowLog()) {
        LogUtil::Log("AssetBundleLoader--GenerateAsset2ABDic,_asset2AssetInfoDic.Count:" +
                     std::to_string(_asset2AssetInfoDic.size()));
    }
}

void AssetBundleLoader::LoadDependenceTree(const plat::BundleManifest* manifest) {
    if (LogUtil::CanShowLog()) LogUtil::Log("AssetBundleLoader--LoadDependenceTree");
    if (!manifest) {
        LogUtil::LogError("AssetBundleLoader--LoadDependenceTree error,manifest is null!");
        return;
    }
    // Goes through all bundles the manifest names. Those already reached as a dependency of an
    // earlier one return at once through IsAnalysis.
    for (const std::string& name : manifest->allBundles()) AnalysisAB(*manifest, name);
}

// Links a bundle and everything reachable from it through direct dependencies. Returns null when
// the name has no record; an unknown dependency further down is logged and skipped while the rest
// is still linked.
CachedABInfo* AssetBundleLoader::AnalysisAB(const plat::BundleManifest& manifest, const std::string& name) {
    const auto it = _cachedABDic.find(name);
    if (it == _cachedABDic.end()) {
        LogUtil::LogError("AssetBundleLoader--AnalysisAB error,_cachedABDic do not exist ab:" + name + "!");
        return nullptr;
    }
    CachedABInfo* record = it->second.get();
    if (record->IsAnalysis) return record;
    // A worklist instead of recursion: a hostile manifest may chain thousands of bundles. Marking
    // before descending makes cycles end.
    record->IsAnalysis = true;
    std::vector<CachedABInfo*> work{record};
    while (!work.empty()) {
        CachedABInfo* current = work.back();
        work.pop_back();
        for (const std::string& dep : manifest.directDependencies(current->Name)) {
            const auto child = _cachedABDic.find(dep);
            if (child == _cachedABDic.end()) {
                LogUtil::LogError("AssetBundleLoader--AnalysisAB error,_cachedABDic do not exist ab:" + dep +
                                  "!");
                continue;
            }
            if (!child->second->IsAnalysis) {
                child->second->IsAnalysis = true;
                work.push_back(child->second.get());
            }
            // The link is made even when the child was marked before, so no edge is lost. With a
            // needing b and b needing a, a is walked first and queues b; b then finds a marked,
            // does not queue it again, but still records it as a child.
            current->AddChild(child->second.get());
        }
    }
    return record;
}

void AssetBundleLoader::GenBeDependDic(const plat::BundleManifest* manifest) {
    if (LogUtil::CanShowLog()) LogUtil::Log("AssetBundleLoader--GenBeDependDic");
    if (!manifest) {
        LogUtil::LogError("AssetBundleLoader--GenBeDependDic error,_assetBundleManifest is null!");
        return;
    }
    for (const std::string& bundle : manifest->allBundles()) {
        // Turns the manifest round: for a bundle "ui" whose dependencies are "font" and "atlas",
        // "ui" is entered under both names. ReleaseAssetImmediately reads this to find who relies
        // on a bundle. The sets drop repeated entries.
        for (const std::string& dep : manifest->allDependencies(bundle)) _beDependDic[dep].insert(bundle);
    }
    if (LogUtil::CanShowLog()) LogUtil::Log("GenBeDependDic完毕!!!");
}

// Null means that no dependents are recorded for the name. The set belongs to the loader and must
// not be kept across a rebuild of the table.
const std::set<std::string>* AssetBundleLoader::BeDependedBy(const std::string& name) const {
    const auto it = _beDependDic.find(name);
    return it == _beDependDic.end() ? nullptr : &it->second;
}

// ---- Lookups ----

CachedABInfo* AssetBundleLoader::GetCachedABInfo(const std::string& name) {
    const auto it = _cachedABDic.find(name);
    if (it == _cachedABDic.end()) {
        LogUtil::LogError("AssetBundleLoader--GetCachedABInfo error，“" + name + "”不存在");
        return nullptr;
    }
    return it->second.get();
}

CachedAssetInfo* AssetBundleLoader::GetCachedAssetInfo(const std::string& name) {
    const auto it = _asset2AssetInfoDic.find(name);
    if (it == _asset2AssetInfoDic.end()) {
        LogUtil::LogError("AssetBundleLoader--GetCachedAssetInfo error,assetName:" + name +
                          " is not exist in asset2abmap!");
        return nullptr;
    }
    return it->second;
}

// ---- Opening ----

plat::Result<std::filesystem::path> AssetBundleLoader::checkedFile(CachedABInfo& record) {
    if (!record.LoadInfo || record.LoadInfo->LoadPath.empty()) {
        return plat::makeError("bundle " + record.Name + " has no load path");
    }
    const std::filesystem::path file = record.LoadInfo->LoadPath;
    // A record with no hash is opened without comparing size or content. One that has passed is
    // not hashed again until AddCachedABDic changes its path or hash.
    if (record.Checked || record.Md5.empty()) return file;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return plat::makeError(file.string() + ": " + ec.message());
    // The size is compared first because it needs no reading of the file, whereas the hash does. A
    // file of 2000 bytes listed with 2048 is refused here.
    if (size != record.Size) {
        return plat::makeError(file.string() + ": " + std::to_string(size) + " bytes, the list says " +
                               std::to_string(record.Size));
    }
    plat::Result<std::string> md5 = FileHelper::GetMD5HashFromFilePath(file.string());
    if (!md5) return plat::makeError(md5.error());
    // The hashes are compared as text, so letter case counts. Checked is set only after both tests
    // pass; a failed file is tested anew on the next call.
    if (md5.value() != record.Md5)
        return plat::makeError(file.string() + ": MD5 " + md5.value() + ", the list says " + record.Md5);
    record.Checked = true;
    return file;
}

// Opens a bundle and its dependencies before returning, in post-order. If a needs b and c, and b
// needs c, the stack grows a, b, c; c opens first, then b, and a finds c already Loaded before it
// opens itself. The result is read from the record's LoadState and AB, as the function returns
// nothing.
void AssetBundleLoader::LoadSingleAB(CachedABInfo* record, const std::string&, bool, const plat::Object*) {
    // Dependencies open first, each once; an explicit stack, as chains can be long, and a set
    // of the bundles on the way, so a dependency cycle ends.
    std::set<CachedABInfo*> opening;
    // One bundle on the way and the index of its next child to visit, which takes the place of a
    // recursive call's position.
    struct Step {
        CachedABInfo* record;
        std::size_t next = 0;
    };
    std::vector<Step> stack;
    auto enter = [&](CachedABInfo& r) {
        // A bundle that failed before is not tried again here. It is simply not pushed, so a
        // failed dependency does not keep its parent from being opened.
        if (r.LoadState == ECachedAssetLoadState::LoadFailed) {
            LogUtil::LogError("AssetBundleLoader--LoadSingleAB error,AB " + r.Name + "加载失败");
            return;
        }
        if (r.Request) {
            // A synchronous open takes over: the pending one completes now and its bundle is closed.
            r.IsAsycLoadAborted = true;
            r.Request->completeNow();
            if (const plat::BundlePtr& pending = r.Request->bundle()) pending->unload(true);
        }
        // A bundle marked Loading passes this test and is opened now. The coroutine that set the
        // mark notices the Loaded state when it resumes and leaves the record's bundle alone.
        if (r.LoadState == ECachedAssetLoadState::Loaded || !opening.insert(&r).second) return;
        stack.push_back({&r});
    };
    enter(*record);
    while (!stack.empty()) {
        Step& top = stack.back();
        if (top.next < top.record->Children.size()) {
            CachedABInfo* child = top.record->Children[top.next++];
            enter(*child);  // may grow the stack: top is not used after this
            continue;
        }
        CachedABInfo* done = top.record;
        stack.pop_back();
        openSync(*done);
    }
}

void AssetBundleLoader::openSync(CachedABInfo& record) {
    plat::Result<std::filesystem::path> file = checkedFile(record);
    // A failed check is turned into a failed open carrying the same error, so one branch below
    // handles both and logs the reason.
    plat::Result<plat::BundlePtr> bundle = file
                                               ? assets_->openBundle(file.value())
                                               : plat::Result<plat::BundlePtr>(plat::makeError(file.error()));
    if (bundle) {
        record.AB = std::move(bundle).value();
        SetLoadState(record, ECachedAssetLoadState::Loaded);
    } else {
        SetLoadState(record, ECachedAssetLoadState::LoadFailed);
        std::string info;
        {
            std::lock_guard lock(RecordLock());  // a worker may be pruning its references
            info = record.ToString();
        }
        LogUtil::LogError("AssetBundleLoader--LoadSingleAB error,ab is null!!!,info = " + info + " " +
                          bundle.error());
    }
}

// Opens a bundle over several frames. Each way out calls onComplete, on failure too, since a
// waiting parent counts these calls; the outcome must be read from LoadState. The group,
// permanence and reference are not applied to this record, only handed on to the dependency loads.
plat::Task AssetBundleLoader::ILoadABAsync(CachedABInfo* record, std::string group, bool permanent,
                                           plat::Ref<plat::Object> reference,
                                           std::function<void()> onComplete, bool) {
    if (record->LoadState == ECachedAssetLoadState::LoadFailed) {
        LogUtil::LogError("AssetBundleLoader--ILoadABAsync error，ab:" + record->Name + "加载失败");
        if (onComplete) onComplete();
        co_return;
    }
    while (record->LoadState == ECachedAssetLoadState::Loading) co_await plat::nextFrame();
    if (record->LoadState == ECachedAssetLoadState::Loaded) {
        if (onComplete) onComplete();
        co_return;
    }
    // Marked before the dependencies start, so a second request during that time waits at the loop
    // above and does not open the bundle twice.
    SetLoadState(*record, ECachedAssetLoadState::Loading);
    if (!record->Children.empty()) {
        // The flag is shared with the callback because the dependency load runs as a task of its
        // own. That task calls back on a timeout as well, so this wait also ends when a child
        // hangs.
        auto done = std::make_shared<bool>(false);
        (void)startTask(
            ILoadDependenceABAsync(record, group, permanent, reference, [done] { *done = true; }));
        while (!*done) co_await plat::nextFrame();
    }
    // While the dependencies were loading, a synchronous request may have opened this bundle
    // through LoadSingleAB. No Request existed yet for it to abort, so the state itself has to be
    // checked again.
    if (record->LoadState == ECachedAssetLoadState::Loaded) {
        if (onComplete) onComplete();
        co_return;
    }
    plat::Result<std::filesystem::path> file = checkedFile(*record);
    if (!file) {
        SetLoadState(*record, ECachedAssetLoadState::LoadFailed);
        LogUtil::LogError("AssetBundleLoader--ILoadABAsync error,abName:" + record->Name + " " +
                          file.error());
        if (onComplete) onComplete();
        co_return;
    }
    std::shared_ptr<plat::BundleRequest> request = assets_->openBundleAsync(file.value());
    // Published on the record so that LoadSingleAB can find the pending open and take it over. The
    // local pointer keeps the request alive for the checks below after the record lets go of it.
    record->Request = request;
    while (!request->isDone()) co_await plat::nextFrame();
    record->Request.reset();
    // The synchronous path took over and closed this request's bundle, so its result must not be
    // stored. The flag is cleared here so the next asynchronous open does not read it as its own.
    if (record->IsAsycLoadAborted) {
        record->IsAsycLoadAborted = false;
        if (record->LoadState != ECachedAssetLoadState::Loaded) co_await plat::nextFrame();
    } else if (record->LoadState != ECachedAssetLoadState::Loaded) {
        if (request->bundle()) {
            record->AB = request->bundle();
            SetLoadState(*record, ECachedAssetLoadState::Loaded);
        } else {
            // No bundle from a finished open is a failure, as for the synchronous open.
            SetLoadState(*record, ECachedAssetLoadState::LoadFailed);
            LogUtil::LogError("AssetBundleLoader--ILoadABAsync error,abName:" + record->Name + " " +
                              request->error());
        }
    }
    if (onComplete) onComplete();
}

// Starts the loads of all direct children side by side and waits until each has reported or the
// time is up. Deeper levels follow by themselves, as ILoadABAsync calls this function again for a
// child's own children.
plat::Task AssetBundleLoader::ILoadDependenceABAsync(CachedABInfo* record, std::string group, bool permanent,
                                                     plat::Ref<plat::Object> reference,
                                                     std::function<void()> onComplete) {
    const std::size_t total = record->Children.size();
    if (total == 0) co_return;
    // Shared, because a child can still report after the timeout has ended this coroutine, and its
    // callback then needs a counter that exists.
    auto count = std::make_shared<std::size_t>(0);
    for (CachedABInfo* child : record->Children) {
        // A failed child counts as finished, just like a loaded one. With three children, one
        // loaded, one failed and one idle, the count starts at 2 and only the last is waited for.
        if (child->LoadState == ECachedAssetLoadState::Loaded ||
            child->LoadState == ECachedAssetLoadState::LoadFailed) {
            ++*count;
        } else {
            (void)startTask(ILoadABAsync(child, group, permanent, reference, [count] { ++*count; }));
        }
    }
    if (*count < total) {
        double clock = 0.0;
        while (true) {
            co_await plat::nextFrame();
            clock += platform().time().deltaTime();
            // The limit is measured in summed frame time. After it the parent goes on to open
            // without the missing child. It also ends a cycle, where a waits for b while b waits
            // for a, which is still marked Loading.
            if (clock >= kDependencyTimeout) {
                LogUtil::LogError("AB依赖加载超时(错误情况),abName:" + record->Name);
                break;
            }
            if (*count >= total) break;
        }
    }
    if (onComplete) onComplete();
}

// ---- Asset loads ----

plat::Task AssetBundleLoader::ILoadAssetAsync(CachedAssetInfo* base, AssetCallback callback,
                                              std::string group, bool permanent,
                                              plat::Ref<plat::Object> reference) {
    // A null record and one that is not a bundle asset both fail the cast and end with a null
    // answer.
    auto* asset = dynamic_cast<CachedABAssetInfo*>(base);
    CachedABInfo* bundle = asset ? asset->ABInfo : nullptr;
    if (!bundle) {
        callback(nullptr);
        co_return;
    }
    while (bundle->LoadState == ECachedAssetLoadState::Loading) co_await plat::nextFrame();
    if (bundle->LoadState != ECachedAssetLoadState::Loaded) {
        plat::Task open = ILoadABAsync(bundle, group, permanent, reference);
        co_await std::move(open);
    }
    if (bundle->AB && bundle->LoadState == ECachedAssetLoadState::Loaded) {
        // Scene bundles are opened but not asked for an asset; the caller gets null although the
        // bundle is now open, and no error is logged.
        if (bundle->AB->isSceneBundle()) {
            if (LogUtil::CanShowLog())
                LogUtil::Log("AssetBundleLoader--LoadAssetAsync," + asset->Name + " is scene,ignore!");
            callback(nullptr);
            co_return;
        }
        while (asset->LoadState == ECachedAssetLoadState::Loading) co_await plat::nextFrame();
        // The bundle is tested again because frames may have passed in the wait above, during
        // which it could have been released or the asset loaded by the other request.
        if (asset->LoadState != ECachedAssetLoadState::Loaded && bundle->AB) {
            SetLoadState(*asset, ECachedAssetLoadState::Loading);
            std::shared_ptr<plat::AssetRequest> request = bundle->AB->loadAssetAsync(asset->AssetPath);
            while (!request->isDone()) co_await plat::nextFrame();
            // A synchronous load may have filled the record in the meantime. Its object is then
            // kept and this request's result is dropped, so all callers share one object.
            if (asset->LoadState != ECachedAssetLoadState::Loaded) {
                if (request->asset()) {
                    asset->AssetObject = request->asset();
                    SetLoadState(*asset, ECachedAssetLoadState::Loaded);
                } else {
                    SetLoadState(*asset,
                                 ECachedAssetLoadState::LoadFailed);  // tried again by the next request
                }
            }
        }
    }
    if (!asset->AssetObject) {
        LogUtil::LogError("AssetBundleLoader--LoadAssetAsync failed,abName:" + bundle->Name +
                          ",AssetName:" + asset->Name);
    }
    callback(asset->AssetObject);
}

// Returns the asset within the call, opening its bundle and dependencies if necessary. A loaded
// asset is answered from the record without touching the bundle. Null means failure, with the
// reason left in LoadError.
plat::AssetPtr AssetBundleLoader::DoLoadAsset(CachedAssetInfo& base, const std::string& group, bool permanent,
                                              const plat::Object* reference) {
    auto* asset = dynamic_cast<CachedABAssetInfo*>(&base);
    if (!asset || !asset->ABInfo) return nullptr;
    if (asset->LoadState == ECachedAssetLoadState::Loaded && asset->AssetObject) return asset->AssetObject;
    CachedABInfo* bundle = asset->ABInfo;
    if (bundle->LoadState != ECachedAssetLoadState::Loaded) LoadSingleAB(bundle, group, permanent, reference);
    // LoadSingleAB reports nothing itself, so the presence of AB shows whether the bundle opened.
    // If not, a "not open" error takes the same way as a failed asset load.
    plat::Result<plat::AssetPtr> loaded = bundle->AB
                                              ? bundle->AB->loadAsset(asset->AssetPath)
                                              : plat::Result<plat::AssetPtr>(plat::makeError("not open"));
    if (loaded) {
        asset->AssetObject = loaded.value();
        asset->LoadError.clear();
        SetLoadState(*asset, ECachedAssetLoadState::Loaded);
    } else {
        // LoadState is left as it was and not set to LoadFailed, so the next call tries the asset
        // again.
        asset->LoadError = loaded.error();
        LogUtil::LogError("AssetBundleLoader--DoLoadAsset error,ab:" + bundle->Name +
                          " load asset:" + asset->Name + " failed!");
    }
    if (!asset->AssetObject)
        LogUtil::LogError("AssetBundleLoader--DoLoadAsset error,Load asset:" + asset->Name + " failed!");
    return asset->AssetObject;
}

// ---- Requests into records ----

void AssetBundleLoader::ChangeAssetInfo(CachedAssetInfo* record, const std::string& group, bool permanent,
                                        const plat::Object* reference, int depth) {
    // A bundle without dependencies (most sprites' and templates') needs no walk to remember.
    CachedABInfo* target = dynamic_cast<CachedABInfo*>(record);
    if (auto* asset = target ? nullptr : dynamic_cast<CachedABAssetInfo*>(record)) target = asset->ABInfo;
    // The shortcut must give the same result as the walk: a bundle with no Children gets one
    // update, and the depth test keeps a request at the limit on the path that logs it.
    if (target && target->Children.empty() && depth + 1 < kLoopDepth) {
        applyRequest(*target, group, permanent, reference);
        return;
    }
    std::set<std::pair<const CachedABInfo*, int>> seen;
    changeInfo(record, group, permanent, reference, depth, seen);
}

// Applies a request to the bundle behind the record and to all it depends on, children before
// parents. For an asset the update lands on its bundle, not on the asset's own record.
void AssetBundleLoader::changeInfo(CachedAssetInfo* record, const std::string& group, bool permanent,
                                   const plat::Object* reference, int depth,
                                   std::set<std::pair<const CachedABInfo*, int>>& seen) {
    if (!record) {
        LogUtil::LogError("AssetBundleLoader--ChangeAssetInfo error,info is null!");
        return;
    }
    CachedABInfo* target = dynamic_cast<CachedABInfo*>(record);
    if (!target) {
        if (auto* asset = dynamic_cast<CachedABAssetInfo*>(record)) target = asset->ABInfo;
    }
    if (!target) {
        LogUtil::LogError("AssetBundleLoader--ChangeAssetInfo error," + record->Name + "不是AB资源!");
        return;
    }
    // A bundle reached again at the same depth gets the same update: walking it once keeps a
    // densely linked manifest from taking exponential time.
    if (!seen.insert({target, depth}).second) return;
    // Ends dependency cycles: a needing b needing a has a new depth at each step, so the seen set
    // does not stop it but this limit does. The bundle at the limit gets no update, while those
    // above it still do.
    if (depth + 1 >= kLoopDepth) {
        LogUtil::LogError("AssetBundleLoader--ChangeAssetInfo error,loop reference," + record->Name + "=>" +
                          std::to_string(depth + 1));
        return;
    }
    for (CachedABInfo* child : target->Children)
        changeInfo(child, group, permanent, reference, depth + 1, seen);
    // One update per depth, not per bundle. If a needs b and c, and both need d, d is met twice at
    // the same depth and updated once; were d also a direct child of a, it would get a second
    // update for that depth.
    applyRequest(*target, group, permanent, reference);
}

// ---- Release ----

void AssetBundleLoader::ReleaseAssetImmediately(CachedAssetInfo* record) {
    // Bundles that rely on this one and are already waiting for release go first, so they are not
    // left open without their dependency. Dependents that are not on the waiting list are still in
    // use and are left alone.
    if (const std::set<std::string>* dependents = BeDependedBy(record->Name)) {
        for (const std::string& name : *dependents) {
            const auto& waiting = WillReleaseAssets();
            const auto it = std::find_if(waiting.begin(), waiting.end(),
                                         [&](CachedAssetInfo* r) { return r->Name == name; });
            if (it == waiting.end()) continue;
            // The pointer is copied out because removing the entry ends the iterator's validity.
            // The waiting list is also fetched and searched anew for each name, as the previous
            // round may have shortened it.
            CachedAssetInfo* dependent = *it;
            {
                std::lock_guard lock(RecordLock());
                dependent->Release();
            }
            removeFromReleaseList(dependent);
        }
    }
    BaseResourceLoader::ReleaseAssetImmediately(record);
}

// ---- Selections ----

void AssetBundleLoader::GetCachedAssetInfoListWithCondition(RecordCondition condition,
                                                            RecordListCallback callback) {
    // Shared pointers, not plain ones: the table may change while the worker runs, and the copies
    // keep the records alive. The delivery step holds the snapshot too, because the result
    // contains plain pointers.
    std::vector<std::shared_ptr<CachedABInfo>> snapshot;
    snapshot.reserve(_cachedABDic.size());
    for (const auto& [name, record] : _cachedABDic) snapshot.push_back(record);
    auto found = std::make_shared<std::vector<CachedAssetInfo*>>();
    auto work = [snapshot, condition, found, lock = SharedRecordLock()] {
        for (const std::shared_ptr<CachedABInfo>& r : snapshot) {
            // The lock is taken for one record at a time, so the main thread can get in between
            // two records and need not wait for the whole selection. The shared handle keeps the
            // mutex itself alive for the worker.
            std::lock_guard guard(*lock);
            if (condition && condition(*r)) found->push_back(r.get());
        }
    };
    auto deliver = [found, callback, snapshot] {
        // No match is delivered as null, not as an empty list. The list belongs to this request,
        // so a receiver that wants it later must copy it.
        if (callback) callback(found->empty() ? nullptr : found.get());
    };
    if (Loom* loom = Loom::Instance()) {
        loom->RunWorkThreadThenMainThread(*this, std::move(work), std::move(deliver));
        return;
    }
    // No dispatcher (no game running): the same selection, answered at once.
    work();
    deliver();
}

void AssetBundleLoader::GetCachedAssetNameListWithCondition(NameCondition condition,
                                                            NameListCallback callback) {
    // The names are copied before the worker starts, so it touches neither the lookup table nor a
    // record and needs no lock. Null for no match holds here as well.
    std::vector<std::string> names;
    for (const auto& [name, record] : _asset2AssetInfoDic) names.push_back(name);
    auto found = std::make_shared<std::vector<std::string>>();
    auto work = [names = std::move(names), condition, found] {
        for (const std::string& n : names) {
            if (condition && condition(n)) found->push_back(n);
        }
    };
    auto deliver = [found, callback] {
        if (callback) callback(found->empty() ? nullptr : found.get());
    };
    if (Loom* loom = Loom::Instance()) {
        loom->RunWorkThreadThenMainThread(*this, std::move(work), std::move(deliver));
        return;
    }
    work();
    deliver();
}

// The direct form for callers that need the names now: it runs the condition on the calling thread
// over the live table, so the condition must not change that table. No match, or no condition,
// gives an empty list.
std::vector<std::string> AssetBundleLoader::GetCachedAssetNameListWithCondition(
    const NameCondition& condition) {
    std::vector<std::string> names;
    if (!condition) return names;
    for (const auto& [name, record] : _asset2AssetInfoDic) {
        if (condition(name)) names.push_back(name);
    }
    return names;
}

}  // namespace m3
