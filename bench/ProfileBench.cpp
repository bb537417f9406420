// One keystroke of the name editor: the field's change (two cleanings of the typed text) and the
// save's check against a 10,000-word forbidden list, on a 16-unit name of letters and CJK
// characters with an emoji in it.

#include "pages/profile/NameRules.h"
#include "team/state/DirtyWordsFilter.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace m3 {
namespace profile_bench {

constexpr int kWords = 10000;

const team::DirtyWordsFilter& words() {
    static const team::DirtyWordsFilter filter = [] {
        std::mt19937 random(7);
        std::string list;
        for (int i = 0; i < kWords; ++i) {
            std::string word;
            for (int k = 0; k < 6; ++k) word += static_cast<char>('a' + random() % 26);
            list += word + "\n";
        }
        team::DirtyWordsFilter built;
        built.AddList(list);
        built.Build();
        return built;
    }();
    return filter;
}

void BM_NameKeystroke(benchmark::State& state) {
    const team::DirtyWordsFilter& filter = words();
    const std::string typed =
        "Ab\xF0\x9F\x98\x80"
        "cd张小明ef";
    std::string accepted = "Abcd张小明e";
    for (auto _ : state) {
        name_rules::Typed t = name_rules::OnTyped(typed, accepted);
        const std::string again = t.fieldText ? *t.fieldText : typed;
        name_rules::Typed second = name_rules::OnTyped(again, t.accepted);
        benchmark::DoNotOptimize(second.accepted);
        benchmark::DoNotOptimize(name_rules::Judge(name_rules::Clean(second.accepted), &filter));
    }
}
BENCHMARK(BM_NameKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace profile_bench
}  // namespace m3
