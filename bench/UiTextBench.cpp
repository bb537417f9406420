// Layout of hostile texts: 10 MB strings wrapped and unwrapped, a 1 MB best-fit string and 50,000
// small texts, each laid out from a fresh string and then once more unchanged.

#include "platform/HeadlessRunner.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace m3::bench {
namespace {

using namespace m3::plat;

// Appends whole pieces until the length reaches bytes, so the result may run over but never cuts a
// multi-byte character. "abcdefgh " has 9 bytes, so 10,485,760 requested bytes become 1,165,085
// pieces, or 10,485,765 bytes. The piece must not be empty, or the loop would never end.
std::string repeated(std::string_view piece, std::size_t bytes) {
    std::string s;
    // The extra piece covers that overrun, so the appends need no second allocation.
    s.reserve(bytes + piece.size());
    while (s.size() < bytes) s += piece;
    return s;
}

struct Page {
    HeadlessRunner runner;
    Node* root = nullptr;
    Page() {
        root = &runner.platform().scenes().activeScene().createRoot("RootCanvas");
        root->addComponent<RectTransform>();
        root->addComponent<Canvas>();
        runner.platform().log().setEcho(false);
    }
    Text& text(Vec2 size) {
        Node& n = root->createChild("T");
        n.addComponent<RectTransform>().setSizeDelta(size);
        return n.addComponent<Text>();
    }
};

void layOutHuge(benchmark::State& state, std::string_view piece, std::size_t bytes, bool wrap, bool bestFit) {
    Page page;
    Text& t = page.text({600, 400});
    t.setHorizontalOverflow(wrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow);
    t.setResizeTextForBestFit(bestFit);
    t.setResizeTextSizes(1, 300);
    // Two strings in turn, so every round lays out afresh.
    const std::string strings[2] = {repeated(piece, bytes), "x" + repeated(piece, bytes)};
    std::size_t round = 0;
    for (auto _ : state) {
        t.setText(strings[round++ % 2]);
        t.rebuildMesh();
        benchmark::DoNotOptimize(t.mesh().currentVertCount());
    }
    // Read after the timed loop, so both counters describe the last round's string. A quad has
    // four vertices: 400 vertices count as 100.
    state.counters["quads"] = static_cast<double>(t.mesh().currentVertCount() / 4);
    state.counters["bytesHeld"] = static_cast<double>(t.bytesHeld());
}

void BM_Text10MbUnwrapped(benchmark::State& state) {
    layOutHuge(state, "abcdefgh ", 10u << 20, false, false);
}
void BM_Text10MbMixedWrapped(benchmark::State& state) {
    // In UTF-8 one piece is 14 bytes: three ASCII characters, two of three bytes, one of four and
    // a line break. The text thus has 748,983 forced line breaks besides the wrapping.
    layOutHuge(state, "ab 中文\xF0\x9F\x98\x80\n", 10u << 20, true, false);
}
void BM_Text1MbBestFit(benchmark::State& state) {
    layOutHuge(state, "fit me 适合 ", 1u << 20, true, true);
}

void BM_FiftyThousandTexts(benchmark::State& state) {
    Page page;
    std::vector<Text*> texts;
    Node* group = nullptr;
    for (int i = 0; i < 50000; ++i) {
        // Starts a new parent at every 200th text, 250 in all. The first pass has i = 0, so group
        // is set before it is used.
        if (i % 200 == 0) group = &page.root->createChild("G");
        Node& n = group->createChild("T");
        n.addComponent<RectTransform>().setSizeDelta({200, 40});
        // Bare pointers to components on page's nodes; page is declared first and so outlives the
        // vector.
        texts.push_back(&n.addComponent<Text>());
    }
    int round = 0;
    for (auto _ : state) {
        // The changing number gives every text a string different from its last one, so the first
        // pass below cannot reuse a layout.
        ++round;
        for (Text* t : texts) {
            t->setText("item " + std::to_string(round));
            t->rebuildMesh();
        }
        for (Text* t : texts) t->rebuildMesh();  // unchanged: the kept layout
    }
}

BENCHMARK(BM_Text10MbUnwrapped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text10MbMixedWrapped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text1MbBestFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiftyThousandTexts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace m3::bench
