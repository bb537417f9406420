#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace m3 {
class BattleManager;
class GameDirector;
}  // namespace m3

namespace m3battle {

// ViewCheck: whether the screen shows the engine's board. At a settled swap wait every piece and
// element the engine holds must have one registered, active view standing on its cell point (a
// kind drawn off its cell keeps the offset it was drawn with), showing the engine's kind and
// level (an egg also its freeze), and no view may stand for an object the engine no longer holds.
// A stand-in view is a fault as well. The cost is one pass over the board and one over the
// registry.
class ViewCheck {
public:
    static constexpr float kTolerance = 0.02f;
    static constexpr std::size_t kMaxFaults = 400;  // kept in full; the rest only counted

    // Adds a line "frame F cell C,R: what" for every fault found now.
    void check(std::int64_t frame, const m3::BattleManager& manager, m3::GameDirector& director);
    const std::vector<std::string>& faults() const { return faults_; }
    std::size_t faultCount() const { return count_; }
    std::size_t checks() const { return checks_; }

private:
    struct Offset {
        float x = 0.0f;
        float y = 0.0f;
    };
    void fault(std::int64_t frame, std::int32_t column, std::int32_t row, const std::string& what);
    std::map<std::uint64_t, Offset> offsets_;  // of the views drawn off their cell, by object id
    std::vector<std::string> faults_;
    std::size_t count_ = 0;
    std::size_t checks_ = 0;
};

// How many registered views, shown or hidden, stand for no piece or element on the engine's board.
std::size_t viewsOfGoneObjects(const m3::BattleManager& manager, m3::GameDirector& director);

// The cells the registered views stand on (each the nearest cell point), as "id=C,R" items in
// registry order, of the views new or moved since the last call with the same record; empty when
// none changed.
std::string changedViewCells(const m3::BattleManager& manager, m3::GameDirector& director,
                             std::map<std::uint64_t, std::pair<std::int32_t, std::int32_t>>& last);

}  // namespace m3battle
