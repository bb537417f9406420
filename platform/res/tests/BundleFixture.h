#pragma once

// A headless platform with an asset system and a temporary folder, and helpers that write small
// bundles into it.

#include "platform/HeadlessRunner.h"
#include "platform/res/AssetSystem.h"
#include "platform/res/ZipWriter.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace m3::plat::test {

// A 2 x 3 PNG's first 24 bytes (signature and IHDR), enough for the size reader.
inline std::string tinyPng(int width = 2, int height = 3) {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (int v : {width, height}) {
        png += static_cast<char>((v >> 24) & 0xff);
        png += static_cast<char>((v >> 16) & 0xff);
        png += static_cast<char>((v >> 8) & 0xff);
        png += static_cast<char>(v & 0xff);
    }
    return png + std::string("\x08\x06\0\0\0", 5);
}

inline std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class BundleFixture : public ::testing::Test {
protected:
    struct File {
        std::string path;
        std::string bytes;
        std::string kind;  // empty: in the archive but not listed as an asset
    };

    std::filesystem::path folder() const { return temp.path(); }

    // Writes name (a bundle named so) with bundle.json listing the files that have a kind.
    std::filesystem::path writeBundle(const std::string& name, const std::vector<File>& files,
                                      const std::vector<std::string>& scenes = {},
                                      const std::vector<std::string>& deps = {}) {
        BundleDescription d{name, scenes, deps, {}};
        ZipWriter zip;
        for (const File& f : files) {
            if (!f.kind.empty())
                d.assets.push_back({f.path, assetNameOf(f.path), *assetKindFromName(f.kind)});
            zip.add(f.path, f.bytes);
        }
        zip.add("bundle.json", bundleJsonText(d));
        const std::filesystem::path file = folder() / name;
        EXPECT_TRUE(zip.write(file).ok());
        return file;
    }
    // An archive with exactly these entries (bundle.json included when the test wants one).
    std::filesystem::path writeRaw(const std::string& name,
                                   const std::vector<std::pair<std::string, std::string>>& entries) {
        ZipWriter zip;
        for (const auto& [path, bytes] : entries) zip.add(path, bytes);
        const std::filesystem::path file = folder() / name;
        EXPECT_TRUE(zip.write(file).ok());
        return file;
    }

    void frames(int n) { runner.advance(n); }
    Platform& platform() { return runner.platform(); }

    TempFolder temp;
    HeadlessRunner runner;
    AssetSystem assets{runner.platform()};
};

}  // namespace m3::plat::test
