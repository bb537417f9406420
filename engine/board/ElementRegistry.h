#pragma once

#include "engine/blocks/BlockBase.h"
#include "engine/blocks/BlockRef.h"
#include "engine/blocks/MyElement.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

namespace m3 {

// ElementRegistry: the board's element lists by kind, walked in the order the kinds were added.
// Every cell of every frame asks it for a kind, so a kind finds its list through a table
// instead of a search.
class ElementRegistry {
public:
    using List = std::vector<BlockRef<BlockBase>>;
    using value_type = std::pair<MyElement, List>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    // The list of kind; an empty one is added first when the kind is missing.
    List& operator[](MyElement kind) {
        if (List* list = tryGet(kind)) {
            return *list;
        }
        entries_.emplace_back(kind, List{});
        const std::size_t position = entries_.size() - 1;
        if (const auto code = tableIndex(kind); code >= 0) {
            table_[static_cast<std::size_t>(code)] = static_cast<std::int32_t>(position);
        } else {
            ++outsideTable_;
        }
        return entries_.back().second;
    }
    List* tryGet(MyElement kind) {  // null when missing
        return const_cast<List*>(std::as_const(*this).tryGet(kind));
    }
    const List* tryGet(MyElement kind) const {
        if (const auto code = tableIndex(kind); code >= 0) {
            const std::int32_t position = table_[static_cast<std::size_t>(code)];
            return position >= 0 ? &entries_[static_cast<std::size_t>(position)].second : nullptr;
        }
        // A plain piece asks for Ele_None at every deletion: with no kind outside the table
        // listed, none can match.
        if (outsideTable_ == 0) {
            assert(std::none_of(entries_.begin(), entries_.end(),
                                [kind](const value_type& entry) { return entry.first == kind; }));
            return nullptr;
        }
        for (const auto& [entryKind, list] : entries_) {  // codes outside the table: a few at most
            if (entryKind == kind) {
                return &list;
            }
        }
        return nullptr;
    }
    bool contains(MyElement kind) const { return tryGet(kind) != nullptr; }

    void clear() {
        entries_.clear();
        table_.fill(-1);
        outsideTable_ = 0;
    }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    static constexpr std::int32_t kLowestCode = -32;  // the marker kinds have small negative codes
    static constexpr std::int32_t kTableSize = 160;
    static std::int32_t tableIndex(MyElement kind) {
        const std::int64_t code = static_cast<std::int64_t>(kind) - kLowestCode;  // any int from a file
        return (code >= 0 && code < kTableSize) ? static_cast<std::int32_t>(code) : -1;
    }

    std::vector<value_type> entries_;
    std::array<std::int32_t, kTableSize> table_ = filledTable();
    std::size_t outsideTable_ = 0;  // entries whose kind has no table slot

    static constexpr std::array<std::int32_t, kTableSize> filledTable() {
        std::array<std::int32_t, kTableSize> table{};
        table.fill(-1);
        return table;
    }
};

}  // namespace m3
