#pragma once

// IndexedOrderedMap: the object type of the game's JSON. Members keep their insertion order (as
// nlohmann's ordered_map keeps them), and a hash index over the member names makes finding or
// adding a member cost the same at any object size: the plain ordered map compares the name with
// every member, so reading an object of n members cost n * n / 2 comparisons (minutes for a
// 200,000-member archive). Small objects are scanned, as before, and carry no index.
//
// Only what nlohmann's basic_json calls is offered; the vector's own growing and shrinking calls
// are hidden, since they would pass the index by.

#include <nlohmann/ordered_map.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace m3 {

template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class IndexedOrderedMap : public nlohmann::ordered_map<Key, T, IgnoredLess, Allocator> {
    using Base = nlohmann::ordered_map<Key, T, IgnoredLess, Allocator>;

public:
    using typename Base::const_iterator;
    using typename Base::Container;
    using typename Base::iterator;
    using typename Base::key_compare;
    using typename Base::key_type;
    using typename Base::mapped_type;
    using typename Base::size_type;
    using typename Base::value_type;

    // A name type the index can hash: anything that views as text.
    template <class K>
    static constexpr bool kLookupKey =
        std::is_convertible_v<const K&, std::string_view> && !std::is_same_v<std::decay_t<K>, key_type>;

    IndexedOrderedMap() noexcept(noexcept(Base())) = default;
    explicit IndexedOrderedMap(const Allocator& alloc) : Base(alloc) {}
    template <class It>
    IndexedOrderedMap(It first, It last, const Allocator& alloc = Allocator()) : Base(first, last, alloc) {
        rebuild();
    }
    IndexedOrderedMap(std::initializer_list<value_type> init, const Allocator& alloc = Allocator())
        : Base(init, alloc) {
        rebuild();
    }
    IndexedOrderedMap(const IndexedOrderedMap&) = default;
    IndexedOrderedMap(IndexedOrderedMap&& other) noexcept
        : Base(std::move(other)), slots_(std::move(other.slots_)) {
        other.Container::clear();
        other.slots_.clear();
    }
    IndexedOrderedMap& operator=(const IndexedOrderedMap& other) {
        if (this != &other) {
            // pair<const Key, T> cannot be assigned: the members are copied anew.
            Container::clear();
            Container::insert(this->end(), other.begin(), other.end());
            slots_ = other.slots_;
        }
        return *this;
    }
    IndexedOrderedMap& operator=(IndexedOrderedMap&& other) noexcept {
        if (this != &other) {
            Container::swap(other);
            slots_.swap(other.slots_);
            other.clear();
        }
        return *this;
    }

    // ---- Finding ----
    iterator find(const key_type& key) { return this->begin() + static_cast<std::ptrdiff_t>(position(key)); }
    const_iterator find(const key_type& key) const {
        return this->begin() + static_cast<std::ptrdiff_t>(position(key));
    }
    template <class K, std::enable_if_t<kLookupKey<K>, int> = 0>
    iterator find(K&& key) {
        return this->begin() + static_cast<std::ptrdiff_t>(position(std::string_view(key)));
    }
    template <class K, std::enable_if_t<kLookupKey<K>, int> = 0>
    const_iterator find(K&& key) const {
        return this->begin() + static_cast<std::ptrdiff_t>(position(std::string_view(key)));
    }
    size_type count(const key_type& key) const { return position(key) != this->size() ? 1 : 0; }
    template <class K, std::enable_if_t<kLookupKey<K>, int> = 0>
    size_type count(K&& key) const {
        return position(std::string_view(key)) != this->size() ? 1 : 0;
    }

    T& at(const key_type& key) { return checked(position(key))->second; }
    const T& at(const key_type& key) const { return checked(position(key))->second; }
    template <class K, std::enable_if_t<kLookupKey<K>, int> = 0>
    T& at(K&& key) {
        return checked(position(std::string_view(key)))->second;
    }
    template <class K, std::enable_if_t<kLookupKey<K>, int> = 0>
    const T& at(K&& key) const {
        return checked(position(std::string_view(key)))->second;
    }

    // ---- Adding: a name already there keeps its place and its value ----
    std::pair<iterator, bool> emplace(const key_type& key, T&& value) {
        return add(key, [&] { Container::emplace_back(key, std::forward<T>(value)); });
    }
    template <class K, std::enable_if_t<kLookupKey<K>, int> = 0>
    std::pair<iterator, bool> emplace(K&& key, T&& value) {
        const std::string_view name(key);
        return add(name, [&] { Container::emplace_back(std::forward<K>(key), std::forward<T>(value)); });
    }
    T& operator[](const key_type& key) { return emplace(key, T{}).first->second; }
    template <class K, std::enable_if_t<kLookupKey<K>, int> = 0>
    T& operator[](K&& key) {
        return emplace(std::forward<K>(key), T{}).first->second;
    }
    const T& operator[](const key_type& key) const { return at(key); }
    template <class K, std::enable_if_t<kLookupKey<K>, int> = 0>
    const T& operator[](K&& key) const {
        return at(std::forward<K>(key));
    }
    std::pair<iterator, bool> insert(value_type&& member) {
        return add(member.first, [&] { Container::push_back(std::move(member)); });
    }
    std::pair<iterator, bool> insert(const value_type& member) {
        return add(member.first, [&] { Container::push_back(member); });
    }
    template <class InputIt>
    void insert(InputIt first, InputIt last) {
        for (; first != last; ++first) insert(*first);
    }

    // ---- Removing: the later members move up, so the index is drawn again ----
    size_type erase(const key_type& key) {
        const size_type removed = Base::erase(key);
        if (removed) rebuild();
        return removed;
    }
    template <class K, std::enable_if_t<kLookupKey<K>, int> = 0>
    size_type erase(K&& key) {
        const size_type at = position(std::string_view(key));
        if (at == this->size()) return 0;
        erase(this->begin() + static_cast<std::ptrdiff_t>(at));
        return 1;
    }
    iterator erase(iterator pos) { return erase(pos, std::next(pos)); }
    iterator erase(iterator first, iterator last) {
        const auto offset = first - this->begin();
        Base::erase(first, last);
        rebuild();
        return this->begin() + offset;
    }
    void clear() noexcept {
        Container::clear();
        slots_.clear();
    }

    // The vector's own ways to add or remove members would pass the index by.
    void push_back(const value_type&) = delete;
    void pop_back() = delete;
    template <class... Args>
    void emplace_back(Args&&...) = delete;
    void resize(size_type) = delete;

private:
    static constexpr size_type kIndexFrom = 16;  // members; smaller objects are scanned
    static constexpr std::uint32_t kEmpty = 0;   // a slot holds a member's position + 1

    static std::size_t hashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }
    std::string_view nameAt(size_type position) const {
        return std::string_view(Container::operator[](position).first);
    }

    // The member's position, or size() when there is none of that name.
    size_type position(std::string_view name) const {
        if (slots_.empty()) {
            for (size_type i = 0; i < this->size(); ++i) {
                if (nameAt(i) == name) return i;
            }
            return this->size();
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hashOf(name) & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t entry = slots_[slot];
            if (entry == kEmpty) return this->size();
            if (nameAt(entry - 1) == name) return entry - 1;
        }
    }

    iterator checked(size_type at) {
        if (at == this->size()) throw std::out_of_range("key not found");
        return this->begin() + static_cast<std::ptrdiff_t>(at);
    }
    const_iterator checked(size_type at) const {
        if (at == this->size()) throw std::out_of_range("key not found");
        return this->begin() + static_cast<std::ptrdiff_t>(at);
    }

    template <class Append>
    std::pair<iterator, bool> add(std::string_view name, Append append) {
        const size_type at = position(name);
        if (at != this->size()) return {this->begin() + static_cast<std::ptrdiff_t>(at), false};
        append();
        if (!slots_.empty() && (this->size() * 2 <= slots_.size())) {
            place(this->size() - 1);
        } else if (this->size() >= kIndexFrom) {
            rebuild();
        }
        return {std::prev(this->end()), true};
    }

    void place(size_type position) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hashOf(nameAt(position)) & mask;
        while (slots_[slot] != kEmpty) slot = (slot + 1) & mask;
        slots_[slot] = static_cast<std::uint32_t>(position + 1);
    }

    // A table at most half full: drawn at two to four times the members, so that appending redraws
    // it only when the object has doubled.
    void rebuild() {
        slots_.clear();
        if (this->size() < kIndexFrom || this->size() >= std::numeric_limits<std::uint32_t>::max() / 4)
            return;
        std::size_t capacity = 32;
        while (capacity < this->size() * 2) capacity *= 2;
        slots_.assign(capacity, kEmpty);
        for (size_type i = 0; i < this->size(); ++i) place(i);
    }

    std::vector<std::uint32_t> slots_;
};

}  // namespace m3
