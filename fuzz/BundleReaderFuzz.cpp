// Fuzz target of the bundle reader: any bytes either open as a bundle, whose every listed asset
// then loads or is refused with an error, or are refused whole; never a crash, a hang or a
// sanitizer report.

#include "platform/HeadlessRunner.h"
#include "platform/res/AssetSystem.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static m3::plat::HeadlessRunner runner;
    static m3::plat::AssetSystem assets(runner.platform());
    runner.platform().log().clear();
    m3::plat::Result<m3::plat::BundlePtr> bundle =
        assets.openBundleBytes(std::string(reinterpret_cast<const char*>(data), size), "fuzz.ab");
    if (bundle) {
        for (const m3::plat::BundleAssetEntry& entry : bundle.value()->description().assets) {
            (void)bundle.value()->loadAsset(entry.path);
        }
        for (const std::string& scene : bundle.value()->description().scenes)
            (void)assets.scenes().load(scene);
        bundle.value()->unload(true);
    }
    runner.advance(1);  // frees the destroyed template trees and builds a loaded scene
    return 0;
}
