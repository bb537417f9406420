// The city page: one frame's own work (the action queue's step and the side bars' fit) with 30
// actions queued, and the page's opening: template, set-ups, loads and its first frame.

#include "pages/city/tests/CityPageFixture.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace m3 {
namespace {

class CityStage : public testkit::CityPageFixture {
public:
    explicit CityStage(bool open) : CityPageFixture(open) { user->GetUserData().MaxPassLevelId = 45; }
    void TestBody() override {}
    using CityPageFixture::city;
    using CityPageFixture::frames;
    using CityPageFixture::openCity;
    using CityPageFixture::windows;
};

// Thirty ids of the shipped table, none the bar's own move.
std::vector<ECityActionId> thirtyIds() {
    std::vector<ECityActionId> ids;
    for (std::int32_t id = 1; ids.size() < 30; ++id) {
        const auto e = static_cast<ECityActionId>(id);
        if (e == ECityActionId::ChangeCollectActivityBtnBar) continue;
        if (ConfigUtil::ConfigCityActionData().Find(std::string(NameOf(e)))) ids.push_back(e);
    }
    return ids;
}

void BM_CityPageFrame(benchmark::State& state) {
    CityStage stage(true);
    Page_City& city = *stage.city;
    city.OnSceneLoadComplete();
    stage.frames(2, 0.05);
    // Each action completes as it starts and queues itself again: every step sorts all 30 and picks.
    std::function<void(CityActionData&)> handler;
    handler = [&city, &handler](CityActionData& a) {
        const ECityActionId id = a.CityActionId;
        city.CompleteCityAction(a);
        city.AddCityAction(CityActionData(id, ECityActionType::OpenWindow, handler));
    };
    for (ECityActionId id : thirtyIds())
        city.AddCityAction(CityActionData(id, ECityActionType::OpenWindow, handler));
    std::int64_t steps = 0;
    for (auto _ : state) {
        city.UpdateCityAction();
        city.UpdateBtnsScale();
        ++steps;
    }
    state.counters["queued"] = static_cast<double>(city.Queue()->Count());
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_CityPageFrame)->Unit(benchmark::kMicrosecond);

void BM_CityPageOpen(benchmark::State& state) {
    CityStage stage(false);
    for (auto _ : state) {
        stage.openCity();
        stage.frames(1, 1.0 / 60.0);
        state.PauseTiming();
        stage.windows->ReturnBack(std::string("Page_TestBase"));
        for (int i = 0; i < 20 && stage.windows->ExistWindow("Page_City"); ++i) stage.frames(1, 0.05);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CityPageOpen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace m3
