// The gold store's rebuild with 40 entries on its second page: what every catalogue or offer
// message costs (entries collected and ordered, the list laid out, the shown rows refilled); and
// the entries of a very long shop.

#include "bench/CountingAllocator.h"

#include "pages/store/GoldStoreEntries.h"
#include "pages/store/tests/GoldStoreFixture.h"
#include "pages/store/tests/TestShopFront.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace m3 {
namespace {

std::vector<nlohmann::json> fortyEntries() {
    std::vector<nlohmann::json> products;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "entry_" + std::to_string(i);
        nlohmann::json product =
            testkit::storeProduct(name, "id." + name, 0.99 + i, 7.0 + i, "in_shop",
                                  i % 2 ? "Gold=100" : "Gold=500+Prop_1=1+InfiniteEnergy=1");
        product["logo"] = "shop_jinbi_0" + std::to_string(1 + i % 4);  // the shipped piles
        products.push_back(std::move(product));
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

// The entries alone for a shop of n items with an order list and a free-gift rule as long: the cost
// grows with n log n, never with n squared.
void BM_GoldStoreEntries(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    testkit::TestShopFront front;
    for (int i = 0; i < n; ++i) {
        ShopInfo info;
        info.name = "entry_" + std::to_string(i);
        info.identifier = "id." + info.name;
        info.type = "in_shop";
        front.shopInfos.push_back(info);
        (i % 2 ? front.sorting.coin : front.sorting.gift).push_back(info.name);
        front.sorting.shop_list["purchase_more_0.99"].push_back(info.name);
        front.sorting.free_gift_disable_after.push_back("absent_" + std::to_string(i));
    }
    front.sorting.shop_list["purchase_more_0.99"].push_back("free_gift");
    front.totalPaid = 1.0;
    GoldStoreEntries::Scratch scratch;
    std::vector<ShopItemData> entries;
    for (auto _ : state) {
        GoldStoreEntries::GetShopItemData(front, 2, entries, scratch);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_GoldStoreEntries)->Arg(500)->Arg(5000)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace m3
