#pragma once

// A hot-fix set as the development server serves it: the bundles in its data folder's hot-fix
// folder, their list and the list's signature by a test key.

#include "tools/m3server/ServerEndpoints.h"

#include "launcher/BundleList.h"
#include "launcher/ListSignature.h"
#include "launcher/tests/LauncherTestKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace m3::test {

struct HotfixBundle {
    std::string name;
    std::string bytes;
};

// Writes the set at this version into serverDataDir's hot-fix folder; answers its list.
inline launcher::ABConfig PublishHotfixSet(const std::filesystem::path& serverDataDir,
                                           const std::string& privateKeyXml, int version,
                                           const std::vector<HotfixBundle>& bundles) {
    const std::filesystem::path hotfix = serverDataDir / std::string(kHotfixFolder);
    std::filesystem::create_directories(hotfix);
    launcher::ABConfig list;
    list.ResVersion = version;
    for (const HotfixBundle& bundle : bundles) {
        list.BundleInfoList.push_back(
            {bundle.name, launcher::test::md5Of(bundle.bytes), bundle.bytes.size()});
        std::ofstream(hotfix / bundle.name, std::ios::binary) << bundle.bytes;
    }
    const std::string text = list.ToJson();
    const auto signature = launcher::ListSignature::Sign(
        privateKeyXml, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    EXPECT_TRUE(signature.ok());
    std::ofstream(hotfix / "ABconfig.json", std::ios::binary) << text;
    if (signature.ok())
        std::ofstream(hotfix / "ABconfig.json.sig", std::ios::binary)
            << std::string(signature.value().begin(), signature.value().end());
    return list;
}

}  // namespace m3::test
