// The general award page with twelve awards: from the request to open it to its first frame.

#include "pages/rewards/Page_AwardGeneral.h"
#include "pages/rewards/tests/AwardPagesFixture.h"

#include <benchmark/benchmark.h>

namespace m3 {
namespace {

// The empty TestBody makes the test fixture a concrete class that can be created outside a test,
// and the using lines open its helpers to the benchmark.
class AwardStage : public testkit::AwardPagesFixture {
public:
    void TestBody() override {}
    using AwardPagesFixture::frames;
    using AwardPagesFixture::play;
    using AwardPagesFixture::waitClosed;
    using AwardPagesFixture::windows;
};

void BM_AwardGeneralOpen12(benchmark::State& state) {
    AwardStage stage;
    GeneralAwardData data;
    data.ShowType = EGeneralAwardShowType::AppearInPlace;
    data.Title = "common_claim";
    // Awards alternate, with the amount rising by one: Gold 1, Prop_1 2, Gold 3, up to Prop_1 12.
    for (int i = 0; i < 12; ++i)
        data.Awards.emplace_back(i % 2 ? "Prop_1" : "Gold", static_cast<float>(i + 1));
    for (auto _ : state) {
        stage.windows->ShowWindow("Page_AwardGeneral", {data});
        stage.frames(1, 1.0 / 60.0);
        benchmark::DoNotOptimize(stage.windows->ExistWindow("Page_AwardGeneral"));
        // Closing is left out of the time but must finish, so that the next iteration opens the
        // page anew.
        state.PauseTiming();
        stage.play(0.5, 0.05);
        stage.windows->ReturnBack(1);
        stage.waitClosed("Page_AwardGeneral");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AwardGeneralOpen12)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace m3
