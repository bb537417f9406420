// The gold store's rebuild with 40 entries on its second page: what every catalogue or offer
// message costs (entries collected and ordered, the list laid out, the shown rows refilled).

#include "bench/CountingAllocator.h"

#include "pages/store/tests/GoldStoreFixture.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace m3 {
namespace {

std::vector<nlohmann::json> fortyEntries() {
    std::vector<nlohmann::json> products;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "entry_" + std::to_string(i);
        products.push_back(testkit::storeProduct(name, "id." + name, 0.99 + i, 7.0 + i, "in_shop",
                                                 i % 2 ? "Gold=100" : "Gold=500+Prop_1=1+InfiniteEnergy=1"));
    }
    return products;
}

class GoldStoreStage : public testkit::StoreFixture {
public:
    GoldStoreStage() : StoreFixture(fortyEntries()) {
        openTables();
        putTable("ConfigItem_TableData", testkit::kStoreItems);
        std::vector<std::string> order;
        for (int i = 0; i < 40; ++i) {
            const std::string name = "entry_" + std::to_string(i);
            order.push_back(name);
            (i % 2 ? front.sorting.coin : front.sorting.gift).push_back(name);
        }
        front.sorting.shop_list["purchase_more_0.99"] = order;
        front.totalPaid = 1.0;
        store = open<Page_GoldStore>("Page_GoldStore", {ELevelType::Normal, 2});
        for (int i = 0; i < 40 && !store; ++i) {
            frames(1, 0.05);
            store = page<Page_GoldStore>("Page_GoldStore");
        }
        frames(10, 0.05);
    }
    void TestBody() override {}
    Page_GoldStore* store = nullptr;
};

void BM_GoldStoreReload(benchmark::State& state) {
    GoldStoreStage stage;
    if (!stage.store || stage.store->Entries().size() != 40) {
        state.SkipWithError("the gold store did not open with 40 entries");
        return;
    }
    for (int i = 0; i < 3; ++i) stage.store->ReloadGoldStoreData();  // warm
    const std::int64_t before = CountingAllocator::allocations();
    for (auto _ : state) {
        stage.store->ReloadGoldStoreData();
        benchmark::DoNotOptimize(stage.store->Entries().data());
    }
    const std::int64_t allocations = CountingAllocator::allocations() - before;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GoldStoreReload)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace m3
