/*
 * Times a looping list of 10,000 entries, once with whole frames and once with the scroll step
 * alone. ListScene builds the canvas, the scroll rect and the list; RowList creates row views on
 * demand and counts them, and RowView puts an entry's name on its label. Both benchmarks drive the
 * list through SetContentPosition. Comparing the view count before and after the loop shows
 * whether scrolling had to create more.
 */
#include "bench/CountingAllocator.h"

#include "ui/framework/LoopListBase.h"
#include "ui/framework/MyScrollRect.h"

#include "core/log/LogUtil.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace {

using plat::Node;
using plat::RectTransform;
using plat::Vec2;

struct Entry {
    std::string name;
};
using EntryPtr = std::shared_ptr<Entry>;

// A row: a background image and a label showing its entry's name.
class RowView : public plat::Cloneable<RowView, LoopItemBase<EntryPtr>> {
public:
    plat::Text* label = nullptr;
    void OnInitData(const EntryPtr& data) override {
        // A null entry leaves the label with the text it had before.
        if (label && data) label->setText(data->name);
    }
};

class RowList : public plat::Cloneable<RowList, LoopListBase<EntryPtr, RowView>> {
public:
    // Counts the views created; it is never lowered, so a difference between two readings is the
    // number made in between.
    int made = 0;

protected:
    // The scene's nodes own the view, and the returned pointer only refers to it. The label is set
    // before returning so that the first binding finds it.
    RowView* CreateItem(Node& parent) override {
        ++made;
        Node& row = parent.createChild("Row");
        row.addComponent<RectTransform>();
        row.addComponent<plat::Image>();
        Node& text = row.createChild("Txt_Name");
        RectTransform& rt = text.addComponent<RectTransform>();
        rt.setSizeDelta({500, 40});
        RowView& view = row.addComponent<RowView>();
        view.label = &text.addComponent<plat::Text>();
        return &view;
    }
};

// A 10,000-row list in a 600 x 1600 window (rows 100 high, spacing 4) on a 1080 x 1920 canvas.
struct ListScene {
    ListScene() {
        // The level is global to the process, so the destructor resets it.
        LogUtil::SetLogLevelQuiet(E_LogLevel::Error);  // no pool notices in the output
        plat::Platform& p = runner.platform();
        Node& root = p.scenes().activeScene().createRoot("RootCanvas");
        root.addComponent<RectTransform>();
        root.addComponent<plat::Canvas>();
        root.addComponent<plat::GraphicRaycaster>();
        Node& view = root.createChild("Scrr_List");
        view.addComponent<RectTransform>().setSizeDelta({600, 1600});
        view.addComponent<plat::Image>();
        scroll = &view.addComponent<MyScrollRect>();
        scroll->horizontal = false;
        // Without inertia the content does not drift on between the positions the bench sets.
        scroll->inertia = false;
        Node& content = view.createChild("Content");
        RectTransform& c = content.addComponent<RectTransform>();
        c.setAnchorMin({0.5f, 1.0f});
        c.setAnchorMax({0.5f, 1.0f});
        scroll->setContent(&c);
        list = &view.addComponent<RowList>();
        std::vector<EntryPtr> entries;
        for (int i = 0; i < 10000; ++i)
            entries.push_back(std::make_shared<Entry>(Entry{"Player " + std::to_string(i)}));
        // Rows step by 100 + 4 = 104 units, so the 1600-unit window spans a little over 15 of
        // them.
        list->InitLoopList(&entries, {600, 100}, 4.0f, {});
        runner.advance(1);
    }

    ~ListScene() { LogUtil::Reset(); }

    // Owns the scene that the two pointers below refer into.
    plat::HeadlessRunner runner;
    MyScrollRect* scroll = nullptr;
    RowList* list = nullptr;
};

// One frame of the list scrolling 23 units a frame from top to bottom and round again: the
// scroll step (views rebound as rows enter), then the frame (layout, meshes, the draw list).
void BM_LoopListScrollFrame(benchmark::State& state) {
    ListScene ui;
    // The furthest scroll position is the content height less the window's 1600.
    const float end = ui.scroll->content()->rect().height - 1600.0f;
    float y = 0.0f;
    // Read after the scene's first frame, so the views made to fill the window are not counted as
    // made while scrolling.
    const int views = ui.list->made;
    const std::int64_t before = CountingAllocator::allocations();
    for (auto _ : state) {
        // A step of 23 against a row pitch of 104 brings in a new row about every four or five
        // frames. The jump back to 0 changes the whole window at once.
        y = y + 23.0f > end ? 0.0f : y + 23.0f;
        ui.scroll->SetContentPosition({0.0f, y});
        ui.runner.advance(1);
    }
    const std::int64_t allocations = CountingAllocator::allocations() - before;
    state.counters["views"] = static_cast<double>(ui.list->made);
    state.counters["views_made_while_scrolling"] = static_cast<double>(ui.list->made - views);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoopListScrollFrame)->Unit(benchmark::kMicrosecond);

// The list's own step only, at the bottom of the list (the longest scan).
void BM_LoopListRefreshAtTheEnd(benchmark::State& state) {
    ListScene ui;
    const float end = ui.scroll->content()->rect().height - 1600.0f;
    float y = end;
    for (auto _ : state) {
        // The position sweeps the last 400 units one at a time, crossing three or four rows, then
        // starts again. Near a million a float still resolves a sixteenth, so the step of 1 is not
        // lost.
        y = y > end - 1.0f ? end - 400.0f : y + 1.0f;
        ui.scroll->SetContentPosition({0.0f, y});
    }
    benchmark::DoNotOptimize(ui.list->ActiveItemCount());
}
BENCHMARK(BM_LoopListRefreshAtTheEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace m3
