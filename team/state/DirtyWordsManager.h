#pragma once

// DirtyWordsManager: the game's one forbidden-word filter. The start-up pipeline awaits AsyncInit,
// which loads the "DirtyWords" list and builds the filter on a worker; a missing or unreadable
// list ends the load after its error line with an empty filter. Queries on the main thread.

#include "team/state/DirtyWordsFilter.h"

#include "core/app/IAsyncInitHandler.h"
#include "core/app/SingletonBehaviour.h"

#include "platform/loop/Task.h"

#include <memory>
#include <string>
#include <string_view>

namespace m3::team {

class DirtyWordsManager : public SingletonBehaviour<DirtyWordsManager>, public IAsyncInitHandler {
public:
    static constexpr const char* DEFAULT_REPLACEMENT = "*";
    static constexpr const char* DIRTY_WORDS_DATA_PATH = "DirtyWords";

    plat::Task AsyncInit() override;
    // One word more, built at once; the list itself comes through AsyncInit.
    void AddWord(std::string_view lineTxt);
    bool IsLoaded() const { return loaded_; }
    const DirtyWordsFilter& Words() const { return *filter_; }

    bool IsForbidden(std::string_view text) const { return filter_->IsForbidden(text); }
    std::string Filter(std::string_view text) const { return filter_->Filter(text); }
    static bool IsSymbol(char16_t unit) { return DirtyWordsFilter::IsSymbol(unit); }
    static std::string ClearEmojiAndLine(std::string_view snick) {
        return DirtyWordsFilter::ClearEmojiAndLine(snick);
    }
    static bool IsEmojiAndLine(std::string_view snick) { return DirtyWordsFilter::IsEmojiAndLine(snick); }
    static std::string ClearRareWordR(std::string_view content) {
        return DirtyWordsFilter::ClearRareWordR(content);
    }
    static bool IsRareWord(std::string_view content) { return DirtyWordsFilter::IsRareWord(content); }
    static std::string GetShowName(std::string_view name) { return DirtyWordsFilter::GetShowName(name); }

private:
    // Replaced whole once the worker has built the list, so a query never sees half a list.
    std::shared_ptr<const DirtyWordsFilter> filter_ = std::make_shared<const DirtyWordsFilter>();
    bool loaded_ = false;
};

}  // namespace m3::team
