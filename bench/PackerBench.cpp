// m3pack over a tree of 20,000 small files in 20 bundles, as run.sh packs before every run: the
// first pack (outside the timing) writes the output, each timed one finds it unchanged. Files
// reach the disk with one sync per bundle, so a pack costs what it reads and writes.

#include "tools/m3pack/Packer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kBundles = 20;
constexpr int kFilesPerBundle = 1000;

struct Tree {
    fs::path root;
    Tree() {
        root = fs::temp_directory_path() / ("m3pack-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        std::string yaml = "format: 1\nbundles:\n";
        for (int b = 0; b < kBundles; ++b) {
            const fs::path folder = root / "assets" / "data" / ("b" + std::to_string(b));
            fs::create_directories(folder);
            for (int i = 0; i < kFilesPerBundle; ++i) {
                const std::string name = "f" + std::to_string(b) + "_" + std::to_string(i) + ".json";
                std::ofstream(folder / name) << "{\"value\": " << i << "}\n";
            }
            yaml += "  - {name: b" + std::to_string(b) + ".ab, files: [data/b" + std::to_string(b) +
                    "/*.json]}\n";
        }
        std::ofstream(root / "assets" / "bundles.yaml") << yaml;
        firstPack = m3::pack::pack(root / "assets", root / "assets" / "bundles.yaml", root / "out").ok();
    }
    bool firstPack = false;
    ~Tree() { fs::remove_all(root); }
};

void BM_RepackTwentyThousandUnchangedFiles(benchmark::State& state) {
    static const Tree tree;
    if (!tree.firstPack) state.SkipWithError("the first pack failed");
    for (auto _ : state) {
        auto packed =
            m3::pack::pack(tree.root / "assets", tree.root / "assets" / "bundles.yaml", tree.root / "out");
        if (!packed) {
            state.SkipWithError(packed.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(packed.value().assets);
    }
    state.SetItemsProcessed(state.iterations() * kBundles * kFilesPerBundle);
}
BENCHMARK(BM_RepackTwentyThousandUnchangedFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
