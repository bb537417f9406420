#pragma once

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

namespace m3 {

// OrderedMap: a small map that walks its entries in insertion order, as the board model's
// tables are walked (missions, spawn rules, the element registry). Replacing the value of a
// key keeps its place. Lookups are linear: these tables hold a few dozen keys at most.
template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    // The value of key; a default value is appended first when the key is missing.
    V& operator[](const K& key) {
        if (V* value = tryGet(key)) {
            return *value;
        }
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }

    V* tryGet(const K& key) {  // null when missing
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const value_type& e) { return e.first == key; });
        return it == entries_.end() ? nullptr : &it->second;
    }
    const V* tryGet(const K& key) const {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const value_type& e) { return e.first == key; });
        return it == entries_.end() ? nullptr : &it->second;
    }
    bool contains(const K& key) const { return tryGet(key) != nullptr; }

    // The value of a key that must be present (test with contains first).
    V& at(const K& key) {
        V* value = tryGet(key);
        assert(value && "OrderedMap::at: the key is missing; test contains() first");
        return *value;
    }
    const V& at(const K& key) const {
        const V* value = tryGet(key);
        assert(value && "OrderedMap::at: the key is missing; test contains() first");
        return *value;
    }

    // Removes the key, keeping the order of the others; false when it was missing.
    bool erase(const K& key) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const value_type& e) { return e.first == key; });
        if (it == entries_.end()) {
            return false;
        }
        entries_.erase(it);
        return true;
    }

    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    std::vector<value_type> entries_;
};

}  // namespace m3
