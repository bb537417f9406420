#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace m3 {

// SortedMap: a map over a sorted array, walked in key order like std::map. For the small
// per-frame tables that are filled and cleared every frame: clearing keeps the storage, so
// steady play does not allocate.
template <class K, class V>
class SortedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    V& operator[](const K& key) {  // a default value is inserted when the key is missing
        auto it = lowerBound(key);
        if (it == entries_.end() || it->first != key) {
            it = entries_.emplace(it, key, V{});
        }
        return it->second;
    }
    iterator find(const K& key) {
        auto it = lowerBound(key);
        return (it != entries_.end() && it->first == key) ? it : entries_.end();
    }
    const_iterator find(const K& key) const {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                   [](const value_type& e, const K& k) { return e.first < k; });
        return (it != entries_.end() && it->first == key) ? it : entries_.end();
    }
    std::size_t count(const K& key) const { return find(key) != end() ? 1 : 0; }

    void clear() { entries_.clear(); }
    void reserve(std::size_t n) { entries_.reserve(n); }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    iterator lowerBound(const K& key) {
        return std::lower_bound(entries_.begin(), entries_.end(), key,
                                [](const value_type& e, const K& k) { return e.first < k; });
    }

    std::vector<value_type> entries_;
};

}  // namespace m3
