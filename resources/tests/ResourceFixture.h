#pragma once

// A headless game with a persistent and a shipped folder, the resource manager on top, and
// helpers that write what the packer ships: bundles, the manifest and index bundles, the bundle
// list and the built-in store. Logs are captured.

#include "resources/AssetBundleLoader.h"
#include "resources/ResourceManager.h"

#include "core/app/AppPlatform.h"
#include "core/app/Loom.h"
#include "core/files/FileHelper.h"
#include "core/files/PathTool.h"
#include "core/log/LogUtil.h"
#include "core/log/StopwatchHelper.h"
#include "core/tests/LogCapture.h"
#include "core/tests/TempFolder.h"

#include "platform/HeadlessRunner.h"
#include "platform/res/Bundle.h"
#include "platform/res/BundleManifest.h"
#include "platform/res/ZipWriter.h"
#include "platform/res/tests/BundleFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace m3::test {

// A PNG's first 29 bytes (signature and IHDR): enough for a size reader, not for a decoder.
inline std::string pngHeaderOnly(int width = 2, int height = 3) {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (int v : {width, height}) {
        for (int shift : {24, 16, 8, 0}) png += static_cast<char>((v >> shift) & 0xff);
    }
    return png + std::string("\x08\x06\0\0\0", 5);
}

// The same bundle-kit helpers the platform's asset tests use.
using plat::test::readAll;
using plat::test::tinyPng;

inline std::string templateText(const std::string& name) {
    return R"({"format": 1, "root": {"name": ")" + name +
           R"(", "rect": {"sizeDelta": [10, 10]}, "children": [{"name": "Child"}]}})";
}

class ResourceFixture : public ::testing::Test {
protected:
    struct File {
        std::string path;
        std::string bytes;
    };
    struct BundleSpec {
        std::string name;
        std::vector<File> files = {};
        std::vector<std::string> deps = {};
        std::vector<std::string> scenes = {};
        bool listed = true;  // in the shipped bundle list
    };

    ResourceFixture() : runner(options()) {
        PathTool::Init(data.path().string(), shipped.path().string()).value();
        StopwatchHelper::Reset();
    }
    ~ResourceFixture() override {
        PathTool::Reset();
        StopwatchHelper::Reset();
    }

    plat::Platform& platform() { return runner.platform(); }
    // Each frame starts once the worker items handed in so far have ended, so their answers
    // arrive in the next frame whatever the machine's load.
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) {
            if (Loom* loom = Loom::Instance()) {
                while (loom->RunningCount() > 0) std::this_thread::yield();
            }
            runner.advance(1, dt);
        }
    }
    // Game seconds in quarter-second frames (exact sums, so the loader's second counter is too).
    void seconds(int s) { frames(s * 4, 0.25); }

    // ---- What the packer would ship ----
    void bundle(BundleSpec spec) { bundles_.push_back(std::move(spec)); }
    void builtin(const std::string& path, const std::string& file, const std::string& kind,
                 const std::string& bytes) {
        shipped.put("Resources/" + file, bytes);
        builtinIndex_.push_back({{"path", path}, {"file", file}, {"kind", kind}});
    }
    std::filesystem::path bundlePath(const std::string& name) const {
        return shipped.path() / "AssetBundles" / name;
    }

    static std::string kindOf(const std::string& path) {
        return std::string(plat::assetKindName(plat::assetKindOfFile(path)));
    }

    // Writes every bundle, the manifest and index bundles, ABconfig and the built-in index.
    void ship(const std::vector<nlohmann::json>& extraIndex = {}) {
        plat::BundleManifest manifest;
        nlohmann::json index = nlohmann::json::array();
        nlohmann::json list = nlohmann::json::array();
        for (const BundleSpec& b : bundles_) {
            plat::BundleDescription d{b.name, b.scenes, b.deps, {}};
            plat::ZipWriter zip;
            for (const File& f : b.files) {
                zip.add(f.path, f.bytes);
                d.assets.push_back({f.path, plat::assetNameOf(f.path), plat::assetKindOfFile(f.path)});
                index.push_back({{"AbName", b.name}, {"AssetPath", f.path}});
            }
            zip.add("bundle.json", plat::bundleJsonText(d));
            const std::filesystem::path file = bundlePath(b.name);
            std::filesystem::create_directories(file.parent_path());
            EXPECT_TRUE(zip.write(file).ok());
            manifest.add(b.name, b.deps);
            if (b.listed) list.push_back(entryOf(b.name));
        }
        for (const nlohmann::json& e : extraIndex) index.push_back(e);
        EXPECT_TRUE(manifest.finish().ok());
        writeFixed("AssetBundles", "AssetBundleManifest", "Manifest", manifest.toJson());
        list.push_back(entryOf("AssetBundles"));
        writeFixed("asset2abmap.ab", "asset2abmap", "TextAsset", index.dump());
        list.push_back(entryOf("asset2abmap.ab"));
        shippedList = {{"ResVersion", "1"}, {"BundleInfoList", list}};
        builtin("ABconfig", "ABconfig.json", "TextAsset", shippedList.dump());
        shipped.put("Resources/builtin.index.json",
                    nlohmann::json{{"format", 1}, {"assets", builtinIndex_}}.dump());
    }
    nlohmann::json entryOf(const std::string& name) const {
        const std::filesystem::path file = bundlePath(name);
        return {{"bundleName", name},
                {"md5", FileHelper::GetMD5HashFromFilePath(file.string()).value()},
                {"size", std::filesystem::file_size(file)}};
    }

    // The resource manager with the chosen loader, initialised; over `assets` when given, else
    // over an asset system of its own.
    ResourceManager& startManager(bool developmentHost = false,
                                  std::shared_ptr<plat::AssetSystem> assets = nullptr) {
        ResourceManager* manager = ResourceManager::instance();
        EXPECT_NE(manager, nullptr);
        manager->SetAssetSystemOptions({shipped.path() / "Resources", {}, 1});
        if (assets) manager->SetAssetSystem(std::move(assets));
        manager->SetDevelopmentHost(developmentHost);
        if (developmentHost) manager->SetResourceLoadType(EResourceLoadType::Resources);
        plat::TaskHandle init = manager->startTask(manager->Init());
        for (int i = 0; i < 20 && init.isRunning(); ++i) frames(1);
        EXPECT_FALSE(init.isRunning());
        return *manager;
    }
    AssetBundleLoader& bundleLoader(ResourceManager& manager) {
        return *dynamic_cast<AssetBundleLoader*>(manager.Loader());
    }
    // Runs frames until done() or the limit; true when done.
    template <class F>
    bool runUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

private:
    void writeFixed(const std::string& bundle, const std::string& asset, const std::string& kind,
                    const std::string& text) {
        plat::BundleDescription d{bundle, {}, {}, {{asset, asset, *plat::assetKindFromName(kind)}}};
        plat::ZipWriter zip;
        zip.add(asset, text);
        zip.add("bundle.json", plat::bundleJsonText(d));
        std::filesystem::create_directories(bundlePath(bundle).parent_path());
        EXPECT_TRUE(zip.write(bundlePath(bundle)).ok());
    }
    plat::PlatformOptions options() const {
        plat::PlatformOptions o = plat::HeadlessRunner::testOptions();
        o.persistentDataPath = data.path();
        o.streamingAssetsPath = shipped.path();
        return o;
    }

public:
    // Set before a fixture is made in a process a test started, to play over that test's data
    // folder (kept at the end) instead of a fresh one.
    static inline std::filesystem::path adoptedDataFolder;

protected:
    TempFolder data = adoptedDataFolder.empty() ? TempFolder() : TempFolder(adoptedDataFolder);
    TempFolder shipped;
    LogCapture logs;
    nlohmann::json shippedList;

private:
    std::vector<BundleSpec> bundles_;
    std::vector<nlohmann::json> builtinIndex_;

protected:
    plat::HeadlessRunner runner;
    AppPlatform::Scope playing{runner.platform()};
};

}  // namespace m3::test
