#pragma once

#include <cstdint>

namespace m3 {

// MatchUUIDCreator: hands out the 64-bit ids of board objects, matches, timed effects and
// elimination rounds. One counter serves a whole level: the director clears it before each
// level file is read, so the first objects built from the file get ids 1, 2, 3 ...
// 0 is never handed out and stands for "no id" wherever an id is stored.
// There is no process-wide instance: the engine context (or the board model) owns one and
// passes it to whatever creates objects.
class MatchUUIDCreator {
public:
    std::uint64_t getUUID() { return currentUUID_++; }          // the next id; then advances
    void clearUUID() { currentUUID_ = 1; }                      // call at every level load
    std::uint64_t currentUUID() const { return currentUUID_; }  // the id getUUID will return next

private:
    std::uint64_t currentUUID_ = 1;
};

}  // namespace m3
