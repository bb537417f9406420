// The forbidden-word filter over a list of 100,000 generated words, 1,000 of them sharing a
// 60-unit prefix, on texts repeating that prefix (a plain trie walk from every start goes 60 deep
// there): the search, the masking and the build of the list.

#include "team/state/DirtyWordsFilter.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace m3::team {
namespace dirty_words_bench {

constexpr int kWords = 100000;
constexpr int kSharing = 1000;
constexpr std::size_t kPrefix = 60;

std::string randomWord(std::mt19937& random, const char* letters, std::size_t count, std::size_t length) {
    std::string word;
    for (std::size_t i = 0; i < length; ++i) word += letters[random() % count];
    return word;
}

struct Words {
    std::string prefix;
    std::string list;

    Words() {
        std::mt19937 random(11);
        // The shared prefix and its words' endings use letters the other words never hold, and no
        // ending repeats the prefix's start, so a text repeating the prefix holds no word.
        const char* tail = "uvwxyz0123456789";
        prefix = randomWord(random, tail, 16, kPrefix);
        for (int i = 0; i < kSharing; ++i) {
            std::string ending = randomWord(random, tail, 16, 3);
            if (ending == prefix.substr(0, 3)) ending[0] = ending[0] == 'u' ? 'v' : 'u';
            list += prefix + ending + "\n";
        }
        for (int i = kSharing; i < kWords; ++i)
            list += randomWord(random, "abcdefghijklmnopqrst", 20, 4 + random() % 9) + "\n";
    }
};

const Words& words() {
    static const Words w;
    return w;
}

const DirtyWordsFilter& filter() {
    static const DirtyWordsFilter f = [] {
        DirtyWordsFilter built;
        built.AddList(words().list);
        built.Build();
        return built;
    }();
    return f;
}

std::string textOf(std::size_t units) {
    std::string text;
    while (text.size() < units) text += words().prefix;
    text.resize(units);
    return text;
}

void BM_DirtyWordsIsForbidden(benchmark::State& state) {
    const DirtyWordsFilter& f = filter();
    const std::string text = textOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const bool forbidden = f.IsForbidden(text);
        if (forbidden) state.SkipWithError("the text holds a listed word");
        benchmark::DoNotOptimize(forbidden);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DirtyWordsIsForbidden)->Arg(1024)->Arg(102400)->Arg(1048576)->Unit(benchmark::kMillisecond);

void BM_DirtyWordsFilter(benchmark::State& state) {
    const DirtyWordsFilter& f = filter();
    const std::string text = textOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string masked = f.Filter(text);
        benchmark::DoNotOptimize(masked);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DirtyWordsFilter)->Arg(1024)->Arg(102400)->Arg(1048576)->Unit(benchmark::kMillisecond);

void BM_DirtyWordsBuild(benchmark::State& state) {
    const std::string& list = words().list;
    for (auto _ : state) {
        DirtyWordsFilter built;
        built.AddList(list);
        built.Build();
        benchmark::DoNotOptimize(built.WordCount());
    }
}
BENCHMARK(BM_DirtyWordsBuild)->Unit(benchmark::kMillisecond);

}  // namespace dirty_words_bench
}  // namespace m3::team
