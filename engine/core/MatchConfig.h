#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3 {

// MatchConfig: the engine-wide settings, read once from the engine configuration (YAML) before
// the first level. One instance lives in each engine context; every setting starts at its
// initial value and a read replaces them all at once or not at all.
class MatchConfig {
public:
    // ---- Scalar settings, declared from one list ----
#define M3_SETTING(name, type, initial, key) type name = initial;
#define M3_OPTION M3_SETTING
#define M3_ROOT M3_SETTING
#define M3_DROP M3_SETTING
#define M3_DROP_MODEL_A M3_SETTING
#include "engine/core/MatchConfig.def"
#undef M3_SETTING
#undef M3_OPTION
#undef M3_ROOT
#undef M3_DROP
#undef M3_DROP_MODEL_A

    // ---- Containers (empty until a read fills them) ----
    std::vector<int> Cof_ExcludePiecesType;                   // piece types left out when all colours are on
    std::map<int, float> Cof_CompleteMissionDelayTimeInfo;    // mission type -> seconds to wait after credit
    std::vector<std::pair<int, int>> Cof_StepToEffectWeight;  // effect type -> weight, in insertion order
    std::vector<int> Cof_Match_Bomb_Range;                    // (column, row) offset pairs of a bomb blast
    std::vector<int> Cof_Match_BombWithBomb_Range;            // (column, row) offset pairs of bomb with bomb

    // ---- Reading ----
    // Reads the whole text into a staging copy and commits it only when every key is valid;
    // on failure the settings stay as they were and the error names the key. Besides the
    // required keys, the read refuses values the engine does not build: "Option_BombMatchHandleType"
    // and "Option_BombWithBombHandleType" other than 1, "Option_VerticalMatchUnlock" and
    // "Option_BombPropMatchHandleType" other than 0 or 1, a blast range with an odd count of
    // numbers, an "ExcludePiecesType" that leaves out every colour, and a key given twice in one
    // mapping. A value that does not read as its type (a word, a fraction where an integer is
    // asked, "nan", a number beyond its type) is refused with the key, the line and the text.
    Result<> Cof_SetConfigData(std::istream& input);
    Result<> Cof_SetConfigData(const std::string& path);  // the same; the error also names the file

    // Sets one step-to-effect weight (adding the entry when missing) until the next read.
    void Cof_SetEffectCreateRatio(int effectType, int weight);

    // Culture-independent scalar rules; the read refuses what they cannot read, these give
    // 0, 0.0 or false for it. A blast offset reaches at most across the largest board the engine builds
    // (MatchDataPool::kMaxBoardSide); anything farther can hit no cell.
    static constexpr int kMaxRangeOffset = 64;
    static constexpr std::uintmax_t kMaxConfigBytes = 16u * 1024 * 1024;  // the path reader's size cap

    static int intParse(std::string_view text);
    static bool boolParse(std::string_view text);
    static float floatParse(std::string_view text);

    // ---- What the last successful read chose ----
    int gameModel() const {
        return gameModel_;
    }                                       // its "Option_GameModel"; 0 before any read
    const char* optionSectionName() const;  // "Option_Model_A" for game model 1, else "Option_Model_B"

    // Number of scalar settings in the list (the five containers come on top).
    static constexpr int scalarSettingCount = 0
#define M3_SETTING(name, type, initial, key) +1
#define M3_OPTION M3_SETTING
#define M3_ROOT M3_SETTING
#define M3_DROP M3_SETTING
#define M3_DROP_MODEL_A M3_SETTING
#include "engine/core/MatchConfig.def"
#undef M3_SETTING
#undef M3_OPTION
#undef M3_ROOT
#undef M3_DROP
#undef M3_DROP_MODEL_A
        ;

private:
    int gameModel_ = 0;
};

}  // namespace m3
