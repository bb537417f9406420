#include "bench/CountingAllocator.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace m3 {
namespace {

using plat::Node;
using plat::RectTransform;
using plat::Vec2;

// A headless UI of about `nodes` objects: a screen canvas of pages (an override-sorting canvas
// each, a canvas group, a rect mask), each page a column of rows (image, icon, label). Four levels
// deep whatever the size, so the time per node shows the frame's own cost.
struct UiScene {
    explicit UiScene(int nodes) {
        plat::Platform& p = runner.platform();
        Node& root = p.scenes().activeScene().createRoot("RootCanvas");
        root.addComponent<RectTransform>();
        root.addComponent<plat::Canvas>();
        root.addComponent<plat::CanvasScaler>().setReferenceResolution({1080, 1920});
        root.addComponent<plat::GraphicRaycaster>();
        int made = 1;
        for (int page = 0; made < nodes; ++page) {
            Node& pg = box(root, "Page" + std::to_string(page), {0, 0}, {1000, 1800});
            pg.addComponent<plat::Image>();
            plat::Canvas& c = pg.addComponent<plat::Canvas>();
            c.setOverrideSorting(true);
            c.setSortingOrder(900 + 100 * page);
            pg.addComponent<plat::GraphicRaycaster>();
            pg.addComponent<plat::RectMask2D>();
            ++made;
            for (int row = 0; row < 100 && made < nodes; ++row) {
                Node& r = box(pg, "Row", {0, 850.0f - 18.0f * static_cast<float>(row)}, {900, 16});
                r.addComponent<plat::Image>();
                Node& icon = box(r, "Icon", {-430, 0}, {16, 16});
                icon.addComponent<plat::Image>();
                Node& label = box(r, "Label", {20, 0}, {800, 16});
                label.addComponent<plat::Text>().setText("Row " + std::to_string(row));
                made += 3;
                if (!moving) moving = r.getComponent<RectTransform>();
            }
        }
        runner.advance(1);
    }

    static Node& box(Node& parent, const std::string& name, Vec2 position, Vec2 size) {
        Node& n = parent.createChild(name);
        RectTransform& rt = n.addComponent<RectTransform>();
        rt.setAnchoredPosition(position);
        rt.setSizeDelta(size);
        return n;
    }

    plat::HeadlessRunner runner;
    RectTransform* moving = nullptr;
};

// One frame on the runner, its allocations added to `allocations`.
void frame(plat::HeadlessRunner& runner, std::int64_t& allocations) {
    const std::int64_t before = CountingAllocator::allocations();
    runner.advance(1);
    allocations += CountingAllocator::allocations() - before;
}

// What each UI frame benchmark reports: the time per node and the frames' own allocations (not
// the raycast's list of hits).
void report(benchmark::State& state, int nodes, std::int64_t allocations) {
    state.counters["per_node"] =
        benchmark::Counter(static_cast<double>(nodes),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// One frame (event system, layout, canvas phase with the draw list and meshes) after one row
// moved, then a raycast and the list the render phase reads: the cost of a frame where little
// changed. Reported per node.
void BM_UiFrame(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    UiScene ui(nodes);
    plat::UiSystem& system = ui.runner.platform().ui();
    float x = 0.0f;
    std::size_t hits = 0;
    std::int64_t allocations = 0;
    for (auto _ : state) {
        x = x > 100.0f ? 0.0f : x + 1.0f;
        ui.moving->setAnchoredPosition({x, 850.0f});
        frame(ui.runner, allocations);
        hits += system.eventSystem().raycastAll({540.0f, 960.0f}).size();
        benchmark::DoNotOptimize(system.drawList()->size());
    }
    benchmark::DoNotOptimize(hits);
    state.counters["nodes"] = static_cast<double>(nodes);
    report(state, nodes, allocations);
}
BENCHMARK(BM_UiFrame)->ArgName("nodes")->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// The same frame with nothing changed: the placements and the draw list are kept.
void BM_UiFrameIdle(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    UiScene ui(nodes);
    plat::UiSystem& system = ui.runner.platform().ui();
    std::size_t hits = 0;
    std::int64_t allocations = 0;
    for (auto _ : state) {
        frame(ui.runner, allocations);
        hits += system.eventSystem().raycastAll({540.0f, 960.0f}).size();
        benchmark::DoNotOptimize(system.drawList()->size());
    }
    benchmark::DoNotOptimize(hits);
    report(state, nodes, allocations);
}
BENCHMARK(BM_UiFrameIdle)->ArgName("nodes")->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// A frame after one row was hidden or shown again (its active flag toggled): what is listed
// changes, so the draw list is rebuilt. Reported per node; the rebuild should cost the same per
// node at any size.
void BM_UiFrameToggleActive(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    UiScene ui(nodes);
    plat::UiSystem& system = ui.runner.platform().ui();
    Node& row = ui.moving->node();
    std::size_t hits = 0;
    std::int64_t allocations = 0;
    for (auto _ : state) {
        row.setActive(!row.activeSelf());
        frame(ui.runner, allocations);
        hits += system.eventSystem().raycastAll({540.0f, 960.0f}).size();
        benchmark::DoNotOptimize(system.drawList()->size());
    }
    benchmark::DoNotOptimize(hits);
    report(state, nodes, allocations);
}
BENCHMARK(BM_UiFrameToggleActive)
    ->ArgName("nodes")
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);

// A 2,000-node page: a scrolling list (viewport with a rect mask, content laid out by a vertical
// group, 300 items of image, icon and two labels) whose content moves every frame, beside a
// text-heavy panel of 800 labels.
void BM_UiFrameScrollingListAndTextPage(benchmark::State& state) {
    plat::HeadlessRunner runner;
    plat::Platform& p = runner.platform();
    Node& root = p.scenes().activeScene().createRoot("RootCanvas");
    root.addComponent<RectTransform>();
    root.addComponent<plat::Canvas>();
    root.addComponent<plat::GraphicRaycaster>();
    Node& list = UiScene::box(root, "List", {-270, 0}, {500, 1800});
    plat::ScrollRect& scroll = list.addComponent<plat::ScrollRect>();
    Node& viewport = UiScene::box(list, "Viewport", {0, 0}, {500, 1800});
    viewport.addComponent<plat::RectMask2D>();
    viewport.addComponent<plat::Image>();
    Node& content = UiScene::box(viewport, "Content", {0, 0}, {500, 0});
    RectTransform& contentRect = *content.getComponent<RectTransform>();
    contentRect.setAnchorMin({0, 1});
    contentRect.setAnchorMax({1, 1});
    contentRect.setPivot({0.5f, 1});
    contentRect.setSizeDelta({0, 300 * 60});
    auto& column = content.addComponent<plat::VerticalLayoutGroup>();
    column.childControlHeight = false;
    column.spacing = 4.0f;
    scroll.setContent(&contentRect);
    scroll.setViewport(viewport.getComponent<RectTransform>());
    scroll.horizontal = false;
    int made = 5;
    for (int i = 0; i < 300; ++i) {
        Node& item = UiScene::box(content, "Item", {0, 0}, {480, 56});
        item.addComponent<plat::Image>();
        UiScene::box(item, "Icon", {-200, 0}, {48, 48}).addComponent<plat::Image>();
        UiScene::box(item, "Name", {20, 10}, {300, 24})
            .addComponent<plat::Text>()
            .setText("Item " + std::to_string(i));
        UiScene::box(item, "Count", {20, -14}, {300, 24})
            .addComponent<plat::Text>()
            .setText("x" + std::to_string(i));
        made += 4;
    }
    Node& page = UiScene::box(root, "TextPage", {270, 0}, {520, 1800});
    page.addComponent<plat::Image>();
    for (int i = 0; made < 2000; ++i, ++made) {
        UiScene::box(page, "Line", {0, 890.0f - 2.2f * static_cast<float>(i)}, {500, 20})
            .addComponent<plat::Text>()
            .setText("A line of text on the page, number " + std::to_string(i));
    }
    runner.advance(1);
    float t = 0.0f;
    std::size_t hits = 0;
    std::int64_t allocations = 0;
    for (auto _ : state) {
        t = t >= 1.0f ? 0.0f : t + 0.01f;
        scroll.setNormalizedPosition({0.0f, t});
        frame(runner, allocations);
        hits += p.ui().eventSystem().raycastAll({300.0f, 900.0f}).size();
        benchmark::DoNotOptimize(p.ui().drawList()->size());
    }
    benchmark::DoNotOptimize(hits);
    state.counters["nodes"] = static_cast<double>(made);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UiFrameScrollingListAndTextPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace m3
