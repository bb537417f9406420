#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace m3 {

// ConfigDictionary: one config table's rows by row id, enumerated in file order. Built once in
// one pass (Add); afterwards read-only, so row addresses stay valid for the dictionary's life.
template <class Row>
class ConfigDictionary {
public:
    using Key = typename Row::Key;

    const Row* Find(const Key& id) const {  // null when there is no row of that id
        const auto it = index_.find(id);
        return it == index_.end() ? nullptr : &rows_[it->second];
    }
    bool ContainsKey(const Key& id) const { return index_.contains(id); }
    std::size_t Count() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }

    auto begin() const { return rows_.begin(); }  // rows in file order
    auto end() const { return rows_.end(); }

    // Adds the row unless its id is already there: the first row of an id wins.
    bool Add(Row row) {
        const auto [it, added] = index_.try_emplace(row.RowId(), rows_.size());
        if (added) rows_.push_back(std::move(row));
        return added;
    }
    void Reserve(std::size_t count) {
        rows_.reserve(count);
        index_.reserve(count);
    }

private:
    std::vector<Row> rows_;
    std::unordered_map<Key, std::size_t> index_;
};

}  // namespace m3
