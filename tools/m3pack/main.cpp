// m3pack: packs the assets into resource bundles, the bundle list and the built-in store.
//   m3pack [--assets DIR] [--config FILE] [--key-dir DIR] --out DIR
// Exit codes: 0 done, 2 a fault (one line on stderr naming the file and what is wrong).

#include "tools/m3pack/Packer.h"

#include "core/log/LogUtil.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    std::string assets = "assets";
    std::string config;
    std::string out;
    std::string keyDir;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            std::printf(
                "usage: m3pack [--assets DIR] [--config FILE] [--key-dir DIR] --out DIR\n"
                "  packs DIR (default assets) as FILE (default DIR/bundles.yaml) says into OUT\n"
                "  --key-dir: ships the folder's PublicKey.xml as the built-in \"PublicKey\"\n"
                "exit codes: 0 done, 2 a fault\n");
            return 0;
        }
        if (i + 1 < argc &&
            (arg == "--assets" || arg == "--config" || arg == "--out" || arg == "--key-dir")) {
            (arg == "--assets"   ? assets
             : arg == "--config" ? config
             : arg == "--out"    ? out
                                 : keyDir) = argv[++i];
            continue;
        }
        std::fprintf(stderr, "m3pack: unknown argument '%s' (see --help)\n", argv[i]);
        return 2;
    }
    if (out.empty()) {
        std::fprintf(stderr, "m3pack: --out DIR is needed\n");
        return 2;
    }
    if (config.empty()) config = assets + "/bundles.yaml";
    // The game's own log lines (templates checked by loading them) would come between the one
    // line a script reads.
    m3::LogUtil::SetWriter([](m3::LogSeverity, std::string_view) {});
    try {
        const m3::plat::Result<m3::pack::PackSummary> packed = m3::pack::pack(assets, config, out, keyDir);
        if (!packed) {
            std::string line = packed.error();
            for (char& c : line) {
                if (static_cast<unsigned char>(c) < 0x20) c = ' ';
            }
            std::fprintf(stderr, "m3pack: %s\n", line.c_str());
            return 2;
        }
        for (std::string line : packed.value().warnings) {
            for (char& c : line) {
                if (static_cast<unsigned char>(c) < 0x20) c = ' ';
            }
            std::fprintf(stderr, "m3pack: warning: %s\n", line.c_str());
        }
        std::printf("m3pack: %zu bundles, %zu assets into %s\n", packed.value().bundles.size(),
                    packed.value().assets, out.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "m3pack: %s\n", e.what());
        return 2;
    }
}
