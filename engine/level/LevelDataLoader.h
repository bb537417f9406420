#pragma once

#include "engine/blocks/MyElement.h"
#include "engine/board/OrderedMap.h"
#include "engine/core/RecordMission.h"
#include "engine/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace m3 {

class LevelJsonNode;
class MatchDataPool;

// LevelDataLoader: reads a level file (a JSON text) into the board model: size, colours, preset
// pieces, elements, transmitters and curtains, missions, limits, star scores and the spawn
// rules. Elements are made only through the board model's element factory.
//
// Level files also arrive by download, so a load is all or nothing: the text is read into a
// staging board model, checked (every cell and footprint on the board, sizes 1..32, at least
// three colours, move lines without a feeder cycle ...) and only then committed into the bound
// board model. A bad file gets an error naming the key and the fault, and loads nothing.
class LevelDataLoader {
public:
    using ElementCountMap = OrderedMap<MyElement, std::int32_t>;
    using MissionCountMap = OrderedMap<MissionTypeEnum, std::int32_t>;

    static constexpr std::int32_t kMaxBoardSide = 32;  // "column" and "row" lie in 1..32
    // Limits far above any real level, so that the work of a load and of play stays bounded
    // and no sum of values read from the file can overflow. A file past one is refused.
    static constexpr std::size_t kMaxElementGroupsPerCell = 16;
    static constexpr std::size_t kMaxTransmitters = 256;
    static constexpr std::size_t kMaxCurtains = 256;
    static constexpr std::size_t kMaxMissions = 64;
    static constexpr std::size_t kMaxFocusPoints = 64;  // sections of an oversize board
    static constexpr std::size_t kMaxColorProbabilityRows = 64;
    static constexpr std::size_t kMaxFixedDropLength = 1024;  // (colour, effect) pairs per spawner
    // Each target, count, weight and gap lies in -kMaxFileValue..kMaxFileValue.
    static constexpr std::int32_t kMaxFileValue = 1'000'000;

    // Binds the loader to the live board model it fills (not owned).
    explicit LevelDataLoader(MatchDataPool& level);

    // ==== [SECTION] Loading ====

    // Reads a whole level file and, when it is valid, replaces the bound board model's contents
    // with it (its CenterPos is kept). On error the board model and the engine context's board
    // fields are untouched. An empty text or a bare null is an error.
    Result<> loadLevelFromDataString(std::string_view dataString);

    // The two halves of loadLevelFromDataString. stage reads and checks the level into a new
    // staging board model (nothing live changes; the context's object id counter advances);
    // commit makes a staged level the bound board model's contents and the context's board size.
    Result<std::unique_ptr<MatchDataPool>> stageLevelFromDataString(std::string_view dataString);
    void commitStagedLevel(std::unique_ptr<MatchDataPool> staged);  // null does nothing

    // ==== [SECTION] Previews (read-only: the board model is not touched) ====

    // Adds to the map the element kinds the file uses, with counts. Requires "eVersion".
    // On error the map is left as it was.
    Result<> loadElementTypeWithData(std::string_view dataString, ElementCountMap& elementTypeList) const;
    // The same for a file that may lack "eVersion" (read as version 0, as a load reads it);
    // version gets the file's format version.
    Result<> loadElementTypeAndVersionWithData(std::string_view dataString, ElementCountMap& elementTypeList,
                                               std::int32_t& version) const;
    // Adds to the map the file's mission targets as they stand at the start of play (clear-all
    // targets counted, jam already on the board deducted). Requires "eVersion" and "mission".
    // On error the map is left as it was.
    Result<> loadMissionWithData(std::string_view dataString, MissionCountMap& missionList) const;

    // ==== [SECTION] Helpers of the file format ====

    // Adds 1 per element code of an "element" array (rows of cells of groups). Throws
    // LevelDataError on a malformed array.
    static void loadElementCountOnChessBoardWithData(const LevelJsonNode& elementNode,
                                                     ElementCountMap& counts, std::int32_t dataVersion);
    // How many option values follow [code, level] in an "element" group of that file version.
    static std::int32_t getElementOptionPropertyCount(std::int32_t code, std::int32_t dataVersion);
    static void AddElementDic(ElementCountMap& elementTypeList, MyElement code);  // +1, created at 1

    // The format version of the last file read ("eVersion"; 0 when the file has none).
    std::int32_t dataVersion = 0;

private:
    MatchDataPool& _level;
};

}  // namespace m3
