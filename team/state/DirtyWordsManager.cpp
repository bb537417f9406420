/*
 * Holds the current word filter and replaces it whole rather than changing it, so whoever still
 * has the old pointer keeps a consistent list. AsyncInit loads the list asset, builds a new
 * filter, on a Loom worker thread when there is a Loom, and swaps it in only if the build
 * finished.
 */
#include "team/state/DirtyWordsManager.h"

#include "resources/ResourceManager.h"

#include "core/app/Loom.h"
#include "core/log/LogUtil.h"
#include "core/log/StopwatchHelper.h"

#include "platform/res/Asset.h"

namespace m3::team {

namespace {
constexpr const char* kWatch = "DirtyWordsManager--AsyncInit";
}

void DirtyWordsManager::AddWord(std::string_view lineTxt) {
    // The copy brings the earlier pending words along, so Build makes one automaton of them all;
    // each call therefore costs a full rebuild.
    auto next = std::make_shared<DirtyWordsFilter>(*filter_);
    next->AddWord(lineTxt);
    next->Build();
    filter_ = std::move(next);
}

plat::Task DirtyWordsManager::AsyncInit() {
    StopwatchHelper::StartStopwatch(kWatch);
    loaded_ = false;
    auto asset = std::make_shared<plat::AssetPtr>();
    // Named first: a capturing lambda written inside a co_await is destroyed twice by g++ 12.
    ResourceManager* resources = ResourceManager::instance();
    AssetCallback arrived = [asset](plat::AssetPtr a) { *asset = std::move(a); };
    if (resources) co_await resources->ILoadAssetAsync(DIRTY_WORDS_DATA_PATH, arrived);
    const auto* text = dynamic_cast<const plat::TextAsset*>(asset->get());
    if (!text) {
        LogUtil::LogError("DirtyWordsManager--AsyncInit,textAsset is null!");
    } else if (text->bytes().empty()) {
        LogUtil::LogError("DirtyWordsManager--AsyncInit,bytes is null!");
    } else {
        // The build works on shared state and its own copy of the bytes, so it does not touch the
        // asset.
        auto built = std::make_shared<DirtyWordsFilter>();
        auto words = std::make_shared<std::size_t>(0);
        auto done = std::make_shared<bool>(false);
        auto build = [built, words, done, bytes = std::make_shared<std::string>(text->bytes())] {
            *words = built->AddList(*bytes);
            built->Build();
            *done = true;
        };
        if (Loom* loom = Loom::Instance())
            co_await loom->RunWorkThreadThenMainThread(build);
        else
            build();
        // A build that failed on the worker (logged there) leaves the empty list.
        if (*done) filter_ = built;
        LogUtil::Log("DirtyWordsManager: " + std::to_string(*done ? *words : 0) + " words");
    }
    // Set after a failed load too, in which case filter_ stays as it was.
    loaded_ = true;
    co_await plat::nextFrame();
    StopwatchHelper::StopStopwatch(kWatch);
}

}  // namespace m3::team
