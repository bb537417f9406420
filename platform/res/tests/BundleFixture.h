#pragma once

// A headless platform with an asset system and a temporary folder, and helpers that write small
// bundles into it.

#include "platform/HeadlessRunner.h"
#include "platform/res/AssetSystem.h"
#include "platform/res/ZipWriter.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace m3::plat::test {

// A whole PNG of width x height pixels in one colour, which decodes as any image file does.
inline std::string tinyPng(int width = 2, int height = 3) {
    auto be32 = [](std::string& out, uint32_t v) {
        for (int shift : {24, 16, 8, 0}) out += static_cast<char>((v >> shift) & 0xff);
    };
    auto chunk = [&](std::string& out, const char* type, const std::string& body) {
        be32(out, static_cast<uint32_t>(body.size()));
        const std::string typed = std::string(type, 4) + body;
        out += typed;
        be32(out, static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(typed.data()),
                                              static_cast<uInt>(typed.size()))));
    };
    std::string header;
    be32(header, static_cast<uint32_t>(width));
    be32(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x06\0\0\0", 5);  // 8 bits, RGBA
    std::string rows;
    for (int y = 0; y < height; ++y) {
        rows += '\0';  // no filter
        for (int x = 0; x < width; ++x) rows += std::string("\x20\x40\x80\xff", 4);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()));
    packed.resize(packedSize);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

// Ways a PNG can be damaged past its header, with what the decoder says about each.
struct DamagedPng {
    const char* what;
    std::string bytes;
    const char* says;
};
inline std::vector<DamagedPng> damagedPngs() {
    const std::string good = tinyPng(4, 6);
    std::string badCrc = good;
    badCrc[29] = static_cast<char>(badCrc[29] ^ 0x01);  // the header chunk's checksum
    std::string badData = good;
    badData[41] = static_cast<char>(badData[41] ^ 0x55);  // inside the image data
    return {
        {"header only", good.substr(0, 33), "truncated"},
        {"cut in the image data", good.substr(0, good.size() - 16), "truncated"},
        {"no end chunk", good.substr(0, good.size() - 12), "no IEND"},
        {"bad checksum", badCrc, "bad checksum in chunk IHDR"},
        {"image data damaged", badData, "chunk IDAT"},
    };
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
