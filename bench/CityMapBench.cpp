// The city map: one frame while the map scrolls through a long chapter, and a chapter change
// once every picture and button it needs exists.

#include "bench/CountingAllocator.h"

#include "pages/city/tests/CityMapFixture.h"

#include "platform/ui/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace m3 {
namespace {

// One chapter of 400 levels (ten a picture) beside a second one of 20, the player past level 200.
class MapStage : public testkit::CityMapFixture {
public:
    MapStage() {
        putTable("ConfigGlobal_TableData", R"j({"TableName":"ConfigGlobal_TableData","Datas":[
            {"Id":"MaxLevelId","Value":"420"},{"Id":"InitHead","Value":"h_1"}]})j");
        putTable("ConfigChapter_TableData", R"j({"TableName":"ConfigChapter_TableData","Datas":[
            {"Id":1,"ChapterDetailId":"chapter_1","StartLevel":1,"EndLevel":400,"MaxLevelPerPic":10},
            {"Id":2,"ChapterDetailId":"chapter_2","StartLevel":401,"EndLevel":420,"MaxLevelPerPic":10}]})j");
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
        ChapterHelper::Reset();
        std::string error;
        ChapterHelper::SetMapInfos(*SceneLoader::DecodeMapLevelPos(shipped("shell/MapLevelPos.json"), error));
        user->GetUserData().MaxPassLevelId = 200;
    }
    void TestBody() override {}
    using CityMapFixture::frames;
    using CityMapFixture::map;
    using CityMapFixture::platform;
};

void BM_CityMapScrollFrame(benchmark::State& state) {
    MapStage stage;
    stage.map().LoadLevelInfo(200);
    stage.map().RefreshAllHeads();
    plat::RectTransform* content = stage.map().Content()->getComponent<plat::RectTransform>();
    const float height = content->sizeDelta().y * stage.map().MapScale();
    float y = -960.0f;
    float step = -37.0f;
    std::vector<plat::Node*> hits;  // the frame's raycast reuses it
    int turns = 0;
    const auto scrollOnce = [&] {
        y += step;
        if (y < 960.0f - height || y > -960.0f) {
            step = -step;
            y += 2.0f * step;
            ++turns;
        }
        content->setAnchoredPosition({0.0f, y});
        stage.frames(1, 1.0 / 60.0);
        stage.platform().ui().eventSystem().raycastAll({540.0f, 960.0f}, hits);
        benchmark::DoNotOptimize(hits.size());
        benchmark::DoNotOptimize(stage.platform().ui().drawList()->size());
    };
    // Warm: once up the whole chapter and back, so every view has been shown and every pool and
    // cache filled.
    while (turns < 2) scrollOnce();
    std::int64_t frames = 0;
    const std::int64_t before = CountingAllocator::allocations();
    for (auto _ : state) {
        scrollOnce();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(CountingAllocator::allocations() - before) /
                                     static_cast<double>(frames ? frames : 1);
    state.counters["buttons"] = static_cast<double>(stage.map().LevelButtons().size());
}
BENCHMARK(BM_CityMapScrollFrame)->Unit(benchmark::kMillisecond);

void BM_CityChapterSwitch(benchmark::State& state) {
    MapStage stage;
    stage.map().LoadLevelInfo(200);
    const std::size_t pictures = stage.map().PooledPictures();
    // Warm: both chapters shown once, so every overlay exists.
    stage.map().ChangeToChapter(2);
    stage.map().Tick(CityMap::kMaskTime);
    stage.map().ChangeToChapter(1);
    stage.map().Tick(CityMap::kMaskTime);
    const std::size_t overlays = stage.map().OverlaysMade();
    bool second = false;
    for (auto _ : state) {
        // The switch itself, past the mask's wait: the layout of the other chapter.
        stage.map().ChangeToChapter(second ? 1 : 2);
        stage.map().Tick(CityMap::kMaskTime);
        second = !second;
    }
    state.counters["pictures made"] = static_cast<double>(stage.map().PooledPictures() - pictures);
    state.counters["overlays made"] = static_cast<double>(stage.map().OverlaysMade() - overlays);
}
BENCHMARK(BM_CityChapterSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace m3
