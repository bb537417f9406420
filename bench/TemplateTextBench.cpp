// A 16 MB template of 50,000 texts, each raising its cap to a billion units: loaded, laid out and
// drawn at 1080x1920 on a headless platform by our software rasterizer. The template's text budget
// bounds what is laid out; the peak resident size of the process is reported beside the time.

#include "platform/HeadlessRunner.h"
#include "platform/Platform.h"
#include "platform/scene/Node.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <string>
#include <sys/resource.h>

namespace m3::bench {
namespace {

using namespace m3::plat;

std::string sixteenMegabyteTemplate() {
    constexpr int kTexts = 50000;
    const std::string words(208, 'w');  // 16 MB in all
    std::string json = R"({"format":1,"root":{"name":"Page_Huge","children":[)";
    json.reserve(16u << 20);
    for (int i = 0; i < kTexts; ++i) {
        json += (i ? "," : "") + std::string(R"({"name":"T)") + std::to_string(i) +
                R"(","rect":{"sizeDelta":[1000,40]},"components":[{"type":"Text","text":")" + words +
                R"(","fontSize":24,"maxLength":1000000000}]})";
    }
    return json + "]}}";
}

void BM_SixteenMegabyteTemplateLoadAndDraw(benchmark::State& state) {
    const std::string text = sixteenMegabyteTemplate();
    for (auto _ : state) {
        HeadlessRunner runner;
        Platform& platform = runner.platform();
        platform.log().setEcho(false);
        const std::shared_ptr<SdlFonts> fonts = layOutWithSdlFonts(platform);
        Node& canvas = platform.scenes().activeScene().createRoot("RootCanvas");
        canvas.addComponent<RectTransform>();
        canvas.addComponent<Canvas>();
        Result<Node*> loaded = platform.ui().templates().loadText(text, {}, &canvas, "Page_Huge");
        if (!loaded) {
            state.SkipWithError(loaded.error().c_str());
            return;
        }
        runner.advance(2);
        Result<std::shared_ptr<SDL_Surface>> shot = screenshot(platform, *fonts);
        benchmark::DoNotOptimize(shot);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["templateMB"] = static_cast<double>(text.size()) / (1 << 20);
    state.counters["peakRssMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

BENCHMARK(BM_SixteenMegabyteTemplateLoadAndDraw)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace m3::bench
