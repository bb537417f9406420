#pragma once

#include "engine/blocks/BlockRef.h"
#include "engine/blocks/Pieces.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace m3 {

// PiecesIdIndex: the board's pieces by object id. Ids grow as pieces are made, so a new piece
// goes at the end of a sorted array and a lookup is a binary search; a removal leaves a gap that
// is closed once gaps are half the array. Steady play then reuses the array's storage.
class PiecesIdIndex {
public:
    void set(std::uint64_t id, Pieces* pieces) {  // replaces the entry of id
        if (entries_.empty() || entries_.back().id < id) {
            entries_.push_back({id, PiecesRef(pieces), true});
            return;
        }
        auto it = lowerBound(id);
        if (it != entries_.end() && it->id == id) {
            if (!it->live) {
                --gaps_;
            }
            it->pieces = PiecesRef(pieces);
            it->live = true;
            return;
        }
        entries_.insert(it, {id, PiecesRef(pieces), true});  // an id made out of order: rare
    }
    void erase(std::uint64_t id) {
        auto it = lowerBound(id);
        if (it == entries_.end() || it->id != id || !it->live) {
            return;
        }
        it->pieces.reset();
        it->live = false;
        if (++gaps_ * 2 > entries_.size()) {
            compact();
        }
    }
    Pieces* get(std::uint64_t id) const {
        auto it = lowerBound(id);
        return (it != entries_.end() && it->id == id) ? it->pieces.get() : nullptr;
    }
    bool empty() const { return entries_.size() == gaps_; }
    void clear() {
        entries_.clear();
        gaps_ = 0;
    }
    // Gaps are closed at half the array, so with at most n/2 pieces live at once the array
    // never grows past n.
    void reserve(std::size_t n) { entries_.reserve(n); }

private:
    struct Entry {
        std::uint64_t id;
        PiecesRef pieces;
        bool live;  // false once removed
    };
    std::vector<Entry>::iterator lowerBound(std::uint64_t id) {
        return std::lower_bound(entries_.begin(), entries_.end(), id,
                                [](const Entry& e, std::uint64_t key) { return e.id < key; });
    }
    std::vector<Entry>::const_iterator lowerBound(std::uint64_t id) const {
        return std::lower_bound(entries_.begin(), entries_.end(), id,
                                [](const Entry& e, std::uint64_t key) { return e.id < key; });
    }
    void compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.live; });
        gaps_ = 0;
    }

    std::vector<Entry> entries_;
    std::size_t gaps_ = 0;  // removed entries still in the array
};

}  // namespace m3
