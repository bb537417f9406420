// The medal standings over a 1,000-member room scrolled a step a frame: the rows the list recycles
// rebound, the floating own row checked against its slot each frame.

#include "bench/CountingAllocator.h"

#include "pages/events/Page_MedalActivityRank.h"
#include "pages/events/tests/EventPagesFixture.h"

#include "ui/framework/WindowHandler.h"

#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace m3 {
namespace {

class RankingStage : public testkit::EventPagesFixture {
public:
    // The base takes the page names in a list. The rest of the constructor runs in a fixed order:
    // room data first, then the window, then the message, then the frames that let the page
    // settle.
    RankingStage() : EventPagesFixture({"Page_MedalActivityRank"}) {
        openCity();
        auto record = std::make_shared<Activity_Medal>();
        record->cycling = 1;
        Proto_MedalActivityResp reply;
        reply.id = "room_1";
        reply.final_award = 1;
        for (int i = 0; i < 1000; ++i) {
            NewMedalActivityPlayerData m;
            m.rank = i + 1;
            m.name = "player " + std::to_string(i + 1);
            // Scores fall as ranks rise, from 5000 at rank 1 to 4001 at rank 1,000, so the two
            // orders agree.
            m.score = 5000 - i;
            // The own row is index 700, rank 701, far enough down that the scroll starts well away
            // from it.
            m.is_self = i == 700;
            if (i % 4 == 0) {
                m.team_id = "t";
                m.team = "Night Owls";
                // Only multiples of 4 get here, so the badge is 1, 5 or 9.
                m.badge = i % 12 + 1;
            }
            reply.member_list.push_back(m);
        }
        record->new_medal_room_data = reply;
        http->MedalActivityInfo = record;
        ui::WindowHandler* windows = ui::WindowHandler::Current();
        windows->ShowWindow(events::Page_MedalActivityRank::kPageName);
        // Waits at most 20 frames of 0.05 s, one second of stage time; if the window never
        // appears, page may stay null and the benchmark has to test it.
        for (int i = 0; i < 20 && !windows->ExistWindow(events::Page_MedalActivityRank::kPageName); ++i)
            frames(1, 0.05);
        ui::UIWindow* w = windows->GetWindow(events::Page_MedalActivityRank::kPageName);
        page = w ? dynamic_cast<events::Page_MedalActivityRank*>(w->TargetUIBase.get()) : nullptr;
        MessageDispatcher::SendMessage(events::Page_MedalActivityRank::kRoomMessage);
        frames(40, 0.05);  // past the entry animation
        LogUtil::SetLogLevelQuiet(E_LogLevel::Error);
    }
    ~RankingStage() override { MessageDispatcher::Reset(); }
    void TestBody() override {}
    using EventPagesFixture::frames;
    events::Page_MedalActivityRank* page = nullptr;
};

void BM_RankingPageScroll(benchmark::State& state) {
    RankingStage stage;
    auto* list = stage.page ? stage.page->GetStandings().GetList() : nullptr;
    if (!list || list->ItemDatas().size() != 1000) {
        state.SkipWithError("the medal standings did not open with 1,000 members");
        return;
    }
    int at = 0;
    auto step = [&] {
        // Wraps from 999 to 0, so one step in 1,000 jumps back over the whole list.
        at = (at + 1) % 1000;
        list->ToTargetPos(at, false, 0.0f, {});
        stage.frames(1, 1.0 / 60);
    };
    for (int i = 0; i < 200; ++i) step();  // warm: every view made and bound
    // Read after the warm-up, so building the stage and the first binds stay out of the count. The
    // first timed step goes to index 201 and the 500th reaches the own row.
    const std::int64_t before = CountingAllocator::allocations();
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(stage.page->GetStandings().FloatRow());
    }
    const std::int64_t allocations = CountingAllocator::allocations() - before;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RankingPageScroll)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace m3
