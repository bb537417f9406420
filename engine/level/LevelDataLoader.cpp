/*
 * Turns the JSON text of a level into a filled MatchDataPool, or into counts of elements and
 * missions for a preview. A load parses the text, runs one ordered pass over its keys into a
 * separate staging pool, validates that pool and moves it over the live one, so a failed load
 * leaves the live level as it was. Readers report a bad entry through the fail call of its JSON
 * node, which ends the pass; guarded turns that error into a Result at the entry point. The
 * previews walk the same data without building a board, and they write the caller's map back only
 * on success. Both paths share one table of option counts, which keeps them in step when they
 * split an element list into groups.
 */
#include "engine/level/LevelDataLoader.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/PiecesType.h"
#include "engine/items/DropElementTypeEnum.h"
#include "engine/items/ItemCurtain.h"
#include "engine/items/ItemTransBoard.h"
#include "engine/items/ItemTransmit.h"
#include "engine/level/LevelJsonReader.h"
#include "engine/level/MissionControl.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace m3 {

namespace {

using json = nlohmann::json;

// Bounds the "colorEnable" list, the weights of a probability row and the 1-based colours of
// "fixedDrop". The balloon is the last entry, so previewElements finds it at index kColorCount -
// 1.
constexpr std::int32_t kColorCount = 7;     // A-F and the balloon
constexpr std::int32_t kMinColorCount = 3;  // fewer leaves the board without matches to make

// Takes 64-bit values so that a curtain corner computed in 64 bits can be printed without
// narrowing.
std::string loaderCellText(std::int64_t column, std::int64_t row) {
    return "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

// A target, count, weight or gap of the file; bounded so that sums of them cannot overflow.
std::int32_t fileValue(const LevelJsonNode& where, std::int32_t value, std::string_view what) {
    constexpr std::int32_t limit = LevelDataLoader::kMaxFileValue;
    // The range is symmetric and includes both ends, so negative values pass. The value comes back
    // unchanged, which lets a caller check and store it in one expression.
    if (value < -limit || value > limit) {
        where.fail(std::string(what) + " " + std::to_string(value) + " is outside the limit -" +
                   std::to_string(limit) + ".." + std::to_string(limit));
    }
    return value;
}

// A list of the file may hold at most limit entries.
void requireAtMost(const LevelJsonNode& where, std::size_t count, std::size_t limit, std::string_view what) {
    // A count equal to the limit still passes; the first one beyond it fails.
    if (count > limit) {
        where.fail(std::to_string(count) + " " + std::string(what) + "; the limit is " +
                   std::to_string(limit));
    }
}

// Decides how the second number of a "color" group reads: for these types it is a level, for the
// others an effect. levelledPiecesElement lists the same five types for the previews, so a new
// levelled type has to go into both.
bool isLevelledPiecesType(std::int32_t type) {
    switch (static_cast<PiecesType>(type)) {
        case PiecesType::PiecesType_Liquorice:
        case PiecesType::PiecesType_Walnut:
        case PiecesType::PiecesType_Shell:
        case PiecesType::PiecesType_Coin:
        case PiecesType::PiecesType_JadeRock: return true;
        default: return false;
    }
}

// Runs a read and turns what it throws into the Result of the entry.
template <class Read>
Result<> guarded(Read&& read) {
    // Just these two kinds of exception become a Result. Anything else, such as std::bad_alloc,
    // passes through to the caller of the loader.
    try {
        read();
        return {};
    } catch (const LevelDataError& error) {
        return makeError(error.message);
    } catch (const json::exception& error) {
        // Not expected: every access is checked first. Still a bad file, not a crash.
        return makeError(std::string("unreadable level: ") + error.what());
    }
}

// The (kind, target) pairs of "mission": a bounded number, each target within the value limit.
std::vector<std::int32_t> missionPairs(const LevelJsonNode& node) {
    std::vector<std::int32_t> v = node.asIntGroups(2, "(kind, target) pairs");
    requireAtMost(node, v.size() / 2, LevelDataLoader::kMaxMissions, "missions");
    // Targets sit at the odd indexes of the flat list: in [3, 20, 5, 999] the loop checks 20 and
    // 999. Callers then walk the list two entries at a time.
    for (std::size_t i = 1; i < v.size(); i += 2) fileValue(node, v[i], "target");
    return v;
}

// ---- The level reading: one pass over the keys, into a staging board model ----

class LevelReading {
public:
    // Keeps references to the pool and the root node, so both must outlive this object.
    // stageLevelFromDataString holds all three in one scope.
    LevelReading(MatchDataPool& pool, const LevelJsonNode& root) : pool_(pool), root_(root) {}

    // Stays 0 when the file has no "eVersion", which selects the oldest branch wherever the
    // version is compared. The loader takes it over as dataVersion after a successful load.
    std::int32_t version = 0;

    // The keys in the order of the format: "eVersion" governs how later keys read, the board
    // is sized before anything is placed, and pieces come before the elements that hold them.
    void readAll() {
        // A key that is absent leaves its part of the pool as the staging pool started out.
        // "colorEnable" is the exception: checkColorCount rejects a level without it at the end of
        // the pass.
        if (auto node = root_.find("eVersion")) version = node->asInt();
        readSize();
        if (auto node = root_.find("colorEnable")) readColorEnable(*node);
        if (auto node = root_.find("color")) readColor(*node);
        if (auto node = root_.find("colorProbability")) readColorProbability(*node);
        if (auto node = root_.find("fishFixedTarget")) readFishFixedTarget(*node);
        // Needs the version read above, because the key names of the spawn rules differ between
        // formats.
        readSpawnRules();
        if (auto node = root_.find("chameleon")) readChameleon(*node);
        if (auto node = root_.find("eggNum")) pool_.EggCreateNum = fileValue(*node, node->asInt(), "count");
        if (auto node = root_.find("element")) readElements(*node);
        // Waits for the whole element grid, since a conveyor may point to a cell that is read
        // after it.
        warnOpenConveyors();
        // Comes after "element" because that is where holes are made; when "color" is read the
        // final set of tiles is not known yet.
        checkSetPiecesOnTiles();
        if (auto node = root_.find("transmit")) readTransmit(*node);
        if (auto node = root_.find("curtain")) readCurtains(*node);
        if (auto node = root_.find("mission")) readMissions(*node);
        if (auto node = root_.find("focus")) readFocus(*node);
        if (auto node = root_.find("randomElement")) readRandomElement(*node);
        if (auto node = root_.find("collectExpect")) readCollectExpect(*node);
        if (auto node = root_.find("randomBear")) readRandomBear(*node);
        if (auto node = root_.find("giftRandomEle")) readGiftRandom(*node);
        if (auto node = root_.find("multiCBRandomEle")) readMultiCBRandom(*node);
        if (auto node = root_.find("magicboxPriority")) readMagicboxPriority(*node);
        if (auto node = root_.find("magicboxMatchNum")) pool_.MagicboxMatchNum = node->asInt();
        if (auto node = root_.find("fenceMatchEnable")) readSwitch(*node, pool_.FenceMatchEnable);
        if (auto node = root_.find("fenceBreakMatch")) readSwitch(*node, pool_.FenceBreakMatch);
        if (auto node = root_.find("misMaxPrio"))
            pool_.MissionMaxPriority = static_cast<MissionTypeEnum>(node->asInt());
        if (auto node = root_.find("fixedDrop")) readFixedDrop(*node);
        if (auto node = root_.find("dropEffect")) readDropEffect(*node);
        if (auto node = root_.find("missionLimit")) readMissionLimit(*node);
        if (auto node = root_.find("skillStartCollectedPieces"))
            pool_.skillStartCollectedPieces = node->asInt();
        if (auto node = root_.find("skillFixedPos")) readSkillFixedPos(*node);
        // The last two steps use results of the pass: the number of enabled colours, and the
        // missions together with the collectable pieces remembered while "color" was read.
        checkColorCount();
        countCollectables();
    }

private:
    // Asks the pool on each call. Before readSize this is the size the staging pool starts with,
    // afterwards it is the size of the level, so cell checks make sense only after readSize.
    std::int32_t columns() const { return pool_.boardGlobals().TotalNumColumns; }
    std::int32_t rows() const { return pool_.boardGlobals().TotalNumRows; }
    std::string boardText() const {
        return std::to_string(columns()) + " x " + std::to_string(rows()) + " board";
    }

    // A cell read from the file must lie on the board.
    void requireCell(const LevelJsonNode& where, std::int64_t column, std::int64_t row,
                     std::string_view what) const {
        // The arguments are 64-bit so that a computed position can be compared before it is
        // narrowed; readCurtains passes sums that might not fit 32 bits.
        if (column < 0 || row < 0 || column >= columns() || row >= rows()) {
            where.fail(std::string(what) + " " + loaderCellText(column, row) + " is outside the " +
                       boardText());
        }
    }
    // An encoded cell (row + column x rows) must name a board cell.
    void requireEncodedCell(const LevelJsonNode& where, std::int64_t encoded, std::string_view what) const {
        // On a board of 9 columns and 8 rows, column 2 and row 3 encode as 3 + 2 x 8 = 19, and the
        // valid numbers are 0..71. The factor is the number of rows, not of columns, so the same
        // number names another cell on a board of another height.
        if (encoded < 0 || encoded >= static_cast<std::int64_t>(columns()) * rows()) {
            where.fail(std::string(what) + " " + std::to_string(encoded) + " is not a cell of the " +
                       boardText() + " (0.." + std::to_string(columns() * rows() - 1) + ")");
        }
    }
    // The dereference relies on fail not returning: it is reached only when the conversion gave a
    // value. effectOf works the same way for effects.
    PiecesType piecesTypeOf(const LevelJsonNode& where, std::int32_t value) const {
        const auto type = toPiecesType(value);
        if (!type) where.fail("piece type " + std::to_string(value) + " is not 0..15");
        return *type;
    }
    PiecesEffectType effectOf(const LevelJsonNode& where, std::int32_t value) const {
        const auto effect = toPiecesEffectType(value);
        if (!effect) where.fail("effect type " + std::to_string(value) + " is not 0..8");
        return *effect;
    }

    void readSize() {
        // Starting from the pool's present size lets a file give one side only, or neither.
        // Whatever results still goes through setBoardSize.
        std::int32_t width = columns();
        std::int32_t height = rows();
        if (auto node = root_.find("column"))
            width = node->asIntIn(1, LevelDataLoader::kMaxBoardSide, "board width");
        if (auto node = root_.find("row"))
            height = node->asIntIn(1, LevelDataLoader::kMaxBoardSide, "board height");
        // A refusal is reported on the root, since width and height come from two separate keys.
        const Result<> sized = pool_.setBoardSize(width, height);
        if (!sized) root_.fail(sized.error());
    }

    // Entry i stands for the colour at position i of NormalPiecesTypeOrder, and 1 is the one value
    // that enables it. The list [1, 1, 0, 1] gives S_TotalColor 3. The size check comes first
    // because the loop uses i as an index into that order.
    void readColorEnable(const LevelJsonNode& node) {
        const std::vector<std::int32_t> values = node.asIntList();
        if (values.size() > static_cast<std::size_t>(kColorCount)) {
            node.fail(std::to_string(values.size()) + " entries; there are " + std::to_string(kColorCount) +
                      " colours");
        }
        std::int32_t enabled = 0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const bool on = values[i] == 1;
            pool_.normalPiecesTypeEnable[pool_.NormalPiecesTypeOrder[i]] = on;
            enabled += on ? 1 : 0;
        }
        pool_.boardGlobals().S_TotalColor = enabled;
        colorEnableRead_ = true;
    }

    // Separates two failures: the key is missing, or it is there with too few colours. The second
    // can name the "colorEnable" node because colorEnableRead_ has already shown that the key
    // exists. Two enabled colours fail, three pass.
    void checkColorCount() const {
        if (!colorEnableRead_) {
            root_.fail("missing key \"colorEnable\": a level needs at least " +
                       std::to_string(kMinColorCount) + " colours");
        }
        const std::int32_t enabled = pool_.boardGlobals().S_TotalColor;
        if (enabled < kMinColorCount) {
            root_.at("colorEnable")
                .fail(std::to_string(enabled) + " colours enabled; a level needs at least " +
                      std::to_string(kMinColorCount));
        }
    }

    // Each row is one flat list of groups of different length: two numbers for a piece, three for
    // one with the dice effect. A row with two plain groups and one dice group holds 2 + 2 + 3 = 7
    // numbers and fills columns 0 to 2. Rows and cells that the file leaves out are not touched.
    void readColor(const LevelJsonNode& node) {
        const std::size_t rowCount = node.size();
        if (rowCount > static_cast<std::size_t>(rows())) {
            node.fail(std::to_string(rowCount) + " rows on the " + boardText());
        }
        for (std::size_t r = 0; r < rowCount; ++r) {
            const LevelJsonNode rowNode = node[r];
            const std::vector<std::int32_t> values = rowNode.asIntList();
            const auto row = static_cast<std::int32_t>(r);
            std::int32_t column = 0;
            // The column advances in the loop header, so the continue statements below still move
            // on to the next cell. The index i advances in the body instead, by the length of the
            // group just read.
            for (std::size_t i = 0; i < values.size(); ++column) {
                if (column >= columns()) {
                    rowNode.fail("more than " + std::to_string(columns()) + " cells on the " + boardText());
                }
                // Guards the read of values[i + 1]. In a row of 5 numbers the third group starts
                // at 4, and 4 + 2 > 5 reports it as cut short.
                if (i + 2 > values.size())
                    rowNode.fail("cell " + std::to_string(column) + ": group cut short");
                const std::int32_t typeValue = values[i];
                const std::int32_t second = values[i + 1];
                i += 2;
                const PiecesType type = piecesTypeOf(rowNode, typeValue);
                if (isLevelledPiecesType(typeValue)) {
                    // The second number is the level here and must not go through effectOf. Levels
                    // below 2, zero and negatives included, are created as level 1.
                    pool_.createPiecesAtColumnRow(column, row, type, PiecesEffectType::PiecesEffect_None,
                                                  second < 2 ? 1 : second);
                    pool_.recordWellSetPiecesPosList.emplace_back(column, row);
                    continue;
                }
                // From here on the second number is an effect, and one outside the known range
                // ends the read.
                const PiecesEffectType effect = effectOf(rowNode, second);
                std::int32_t level = 0;
                // The dice level is a third number. It has to be consumed here even if the piece
                // has a colour, or the following groups would start one number too early.
                if (effect == PiecesEffectType::PiecesEffect_Dice) {
                    if (i >= values.size()) {
                        rowNode.fail("cell " + std::to_string(column) + ": dice group without its level");
                    }
                    level = values[i++];
                }
                if (type == PiecesType::PiecesType_None) {
                    // With neither colour nor effect the cell is not recorded as set, so
                    // checkSetPiecesOnTiles accepts a hole there. This is how a "color" row can
                    // skip over a hole and still keep its columns aligned.
                    if (!readEffectWithoutColor(column, row, effect, level)) continue;
                } else {
                    pool_.createPiecesAtColumnRow(column, row, type, effect, level);
                    if (MatchDataPool::getCollectMissionTypeOfPiecesType(type) !=
                        MissionTypeEnum::Mission_None) {
                        placedCollectables_.push_back(type);
                    }
                }
                pool_.recordWellSetPiecesPosList.emplace_back(column, row);
            }
        }
    }

    // "element" can make a hole of a cell "color" has set; the hole keeps what was placed
    // there, and a piece on a hole would still be swapped, tapped and matched.
    void checkSetPiecesOnTiles() const {
        for (const CoordinateInt& at : pool_.recordWellSetPiecesPosList) {
            if (!pool_.isExistTileAtColumnRow(at.column, at.row)) {
                // The row of the piece also indexes the "color" list, because readColor took the
                // row number from the position in that list. The error therefore points at the row
                // that placed the piece.
                root_.at("color")[static_cast<std::size_t>(at.row)].fail(
                    "the piece at " + loaderCellText(at.column, at.row) + " stands on a hole");
            }
        }
    }

    // A special piece whose colour is not given; false when the cell is left to the generator.
    bool readEffectWithoutColor(std::int32_t column, std::int32_t row, PiecesEffectType effect,
                                std::int32_t level) {
        // A true result tells readColor to record the cell as set, whether the piece was created
        // at once or only queued in recordAddEffectList.
        switch (effect) {
            case PiecesEffectType::PiecesEffect_None: return false;
            case PiecesEffectType::PiecesEffect_Fish:
            case PiecesEffectType::PiecesEffect_Vertical:
            case PiecesEffectType::PiecesEffect_Horizontal:
            case PiecesEffectType::PiecesEffect_Bomb:
                // With the setting at 2 the piece is created now, without a colour. With any other
                // value just the cell and the effect are queued, and no piece is created here.
                if (pool_.config().Cof_EffectWithColor == 2) {
                    pool_.createPiecesAtColumnRow(column, row, PiecesType::PiecesType_None, effect, 0);
                } else {
                    pool_.recordAddEffectList.emplace_back(column, row, effect, 0);
                }
                return true;
            case PiecesEffectType::PiecesEffect_Color:
                // The colour effect does not depend on Cof_EffectWithColor: its piece is created
                // without a colour under every setting.
                pool_.createPiecesAtColumnRow(column, row, PiecesType::PiecesType_None, effect, 0);
                return true;
            default:
                pool_.recordAddEffectList.emplace_back(
                    column, row, effect, effect == PiecesEffectType::PiecesEffect_Dice ? level : 0);
                return true;
        }
    }

    void readColorProbability(const LevelJsonNode& node) {
        // A row is [first move, weight, weight, ...], one weight per colour at most, so 1 + 7 = 8
        // values is the longest row. An empty row is refused because the sort below reads its
        // first value.
        const std::size_t n = node.size();
        requireAtMost(node, n, LevelDataLoader::kMaxColorProbabilityRows, "rows");
        for (std::size_t i = 0; i < n; ++i) {
            const LevelJsonNode entry = node[i];
            std::vector<std::int32_t> values = entry.asIntList();
            if (values.empty()) entry.fail("a row needs its first move");
            if (values.size() > static_cast<std::size_t>(kColorCount) + 1) {
                entry.fail(std::to_string(values.size()) +
                           " values; a row holds its first move and at most " + std::to_string(kColorCount) +
                           " weights");
            }
            // Starts at 1 because index 0 is the move from which the row applies, not a weight.
            for (std::size_t k = 1; k < values.size(); ++k) fileValue(entry, values[k], "weight");
            pool_.colorProbabilityList.push_back(std::move(values));
        }
        auto& list = pool_.colorProbabilityList;
        if (list.size() >= 2) {
            // Puts the latest first move in front: rows starting at moves 0, 20 and 10 end up as
            // 20, 10, 0. Rows with the same first move keep their file order, which is why the
            // sort is a stable one.
            std::stable_sort(list.begin(), list.end(),
                             [](const auto& a, const auto& b) { return a[0] > b[0]; });
        }
    }

    void readFishFixedTarget(const LevelJsonNode& node) {
        const std::size_t n = node.size();
        for (std::size_t i = 0; i < n; ++i) {
            const LevelJsonNode entry = node[i];
            // Numbers after the second are ignored. Both are encoded cells: with 8 rows, [19, 4]
            // leads from column 2, row 3 to column 0, row 4.
            if (entry.size() < 2) entry.fail("needs [fish cell, target cell]");
            const std::int32_t fish = entry[0].asInt();
            const std::int32_t target = entry[1].asInt();
            requireEncodedCell(entry, fish, "fish cell");
            requireEncodedCell(entry, target, "target cell");
            pool_.fishFixedTargetConfigList.emplace_back(fish, target);
        }
    }

    // ---- Spawn rules of dropped obstacles ----

    std::optional<std::int32_t> optionalInt(std::string_view key) const {
        // An empty result means the key is absent, which is different from a value of 0:
        // readNewRule makes no rule without a count, but does make one for a count of 0.
        if (auto node = root_.find(key)) return fileValue(*node, node->asInt(), "value");
        return std::nullopt;
    }

    // Stores one rule per type; a second call for the same type replaces the first.
    void setRule(DropElementTypeEnum type, ElementDropControlData rule) {
        pool_.elementDropControlInfoMap[type] = std::move(rule);
    }

    // Older files: each level's minimum count doubles as its weight.
    void readOldCountRule(DropElementTypeEnum type, std::initializer_list<std::string_view> keys) {
        // The position of a key gives its level, even when an earlier key is absent. With
        // "walnutMinNum_1" = 4 and "walnutMinNum_3" = 6 the rule gets the count 4 + 6 = 10 and the
        // weights (1, 4) and (3, 6). Both gaps are 0, as this format has no keys for them.
        std::int32_t sum = 0;
        std::vector<std::pair<std::int32_t, std::int32_t>> weights;
        std::int32_t level = 0;
        for (std::string_view key : keys) {
            ++level;
            if (auto value = optionalInt(key)) {
                sum += *value;
                weights.emplace_back(level, *value);
            }
        }
        // Without any of the keys no rule is stored at all, rather than one with a count of 0.
        if (weights.empty()) return;
        ElementDropControlData rule(type, sum, 0, 0);
        rule.defaultExitData.levelProbability = std::move(weights);
        setRule(type, std::move(rule));
    }

    // The count key decides whether the rule exists; without it the gap and weight keys are not
    // even read. Missing gaps count as 0.
    void readNewRule(DropElementTypeEnum type, std::string_view countKey, std::string_view minGapKey,
                     std::string_view maxGapKey, std::initializer_list<std::string_view> weightKeys,
                     bool fixedWeight) {
        const auto count = optionalInt(countKey);
        if (!count) return;
        ElementDropControlData rule(type, *count, optionalInt(minGapKey).value_or(0),
                                    optionalInt(maxGapKey).value_or(0));
        // Used for types without weight keys: level 1 is the single entry, so its weight of 100
        // makes it the only choice.
        if (fixedWeight) {
            rule.defaultExitData.levelProbability.emplace_back(1, 100);
        }
        // The level counts on over absent keys, and a weight of 0 or less leaves its level out of
        // the list. With "walPro_1" = 0, "walPro_2" = 30 and "walPro_3" = 70 the list is (2, 30),
        // (3, 70).
        std::int32_t level = 0;
        for (std::string_view key : weightKeys) {
            ++level;
            const std::int32_t weight = optionalInt(key).value_or(0);
            if (weight > 0) rule.defaultExitData.levelProbability.emplace_back(level, weight);
        }
        setRule(type, std::move(rule));
    }

    void readSpawnRules() {
        using D = DropElementTypeEnum;
        // The two formats never mix: below version 3 just the old keys are read, from version 3 on
        // just the new ones. A key of the other format in the file has no effect.
        if (version < 3) {
            if (auto m = optionalInt("PO_MinNum")) {
                ElementDropControlData rule(D::DropElementType_Liquorice, *m, 0, 0);
                rule.defaultExitData.levelProbability.emplace_back(1, *m);
                setRule(D::DropElementType_Liquorice, std::move(rule));
            }
            readOldCountRule(D::DropElementType_Walnut,
                             {"walnutMinNum_1", "walnutMinNum_2", "walnutMinNum_3"});
            readOldCountRule(D::DropElementType_IceBox, {"iceBoxMinNum_1", "iceBoxMinNum_2"});
            return;
        }
        readNewRule(D::DropElementType_Liquorice, "liqMinCount", "liqMinGap", "liqMaxGap", {}, true);
        readNewRule(D::DropElementType_Walnut, "walMinCount", "walMinGap", "walMaxGap",
                    {"walPro_1", "walPro_2", "walPro_3"}, false);
        readNewRule(D::DropElementType_IceBox, "iBoxMinCount", "iBoxMinGap", "iBoxMaxGap",
                    {"iBoxPro_1", "iBoxPro_2"}, false);
        // Coins have a rule in the newer format only; the older branch returns before this point.
        readNewRule(D::DropElementType_Coin, "coinMinCount", "coinMinGap", "coinMaxGap", {}, true);
    }

    void readChameleon(const LevelJsonNode& node) {
        if (node.size() < 2) node.fail("needs [step, number]");
        pool_.ChameleonStep = fileValue(node, node[0].asInt(), "step");
        pool_.ChameleonNum = fileValue(node, node[1].asInt(), "count");
    }

    // ---- Elements ----

    void readElements(const LevelJsonNode& node) {
        // The outer list holds rows, each row holds cells, and each cell is its own list of
        // element groups. Both levels may be shorter than the board, and what is left out gets no
        // element from here.
        const std::size_t rowCount = node.size();
        if (rowCount > static_cast<std::size_t>(rows())) {
            node.fail(std::to_string(rowCount) + " rows on the " + boardText());
        }
        for (std::size_t r = 0; r < rowCount; ++r) {
            const LevelJsonNode rowNode = node[r];
            const std::size_t cellCount = rowNode.size();
            if (cellCount > static_cast<std::size_t>(columns())) {
                rowNode.fail(std::to_string(cellCount) + " cells on the " + boardText());
            }
            for (std::size_t c = 0; c < cellCount; ++c) {
                readElementCell(rowNode[c], static_cast<std::int32_t>(c), static_cast<std::int32_t>(r));
            }
        }
    }

    // A group is a code, a level and as many options as the code takes in this version. The vine
    // takes 2 numbers in a version 3 file and 3 in a version 4 file, so a wrong count would read
    // an option as the next code. Groups are created in file order, which lets each one be checked
    // against those before it.
    void readElementCell(const LevelJsonNode& cell, std::int32_t column, std::int32_t row) {
        const std::vector<std::int32_t> values = cell.asIntList();
        std::size_t groups = 0;
        for (std::size_t i = 0; i < values.size();) {
            if (i + 2 > values.size())
                cell.fail("element " + std::to_string(values[i]) + " without its level");
            // Counts the group before the check, so the last permitted group passes and the next
            // one fails.
            requireAtMost(cell, ++groups, LevelDataLoader::kMaxElementGroupsPerCell,
                          "element groups in the cell " + loaderCellText(column, row));
            const std::int32_t code = values[i];
            std::int32_t level = values[i + 1];
            i += 2;
            std::array<std::int32_t, 4> options{0, 0, 0, 0};
            // At most 4, the size of the options array; the loop below indexes the array with no
            // check of its own. Options missing at the end of the cell stay 0 instead of failing
            // the level.
            const std::int32_t optionCount = LevelDataLoader::getElementOptionPropertyCount(code, version);
            for (std::int32_t k = 0; k < optionCount && i < values.size(); ++k)
                options[static_cast<std::size_t>(k)] = values[i++];

            // Files below version 2 get this fixed level whatever number they hold. It has to
            // happen before createElement, which uses the level for placement.
            if (version < 2 && code == static_cast<std::int32_t>(MyElement::Ele_PiecesCreate)) level = 15;
            const auto type = static_cast<MyElement>(code);
            // One group makes two elements here: the net goes in first with level 1, then the lump
            // itself is created below with its level 2. Both get the same options.
            if (type == MyElement::Ele_Marshmallow_Lump && level == 2) {
                createElement(cell, column, row, MyElement::Ele_Marshmallow_Net, 1, options);
            }
            createElement(cell, column, row, type, level, options);
        }
    }

    // Works in a fixed order: bound the level, ask the pool whether the element may stand here,
    // note what the covered cells hold, create it, then compare. The options are passed by
    // position, and their meaning depends on the type.
    void createElement(const LevelJsonNode& cell, std::int32_t column, std::int32_t row, MyElement type,
                       std::int32_t level, const std::array<std::int32_t, 4>& o) {
        // Comes before checkElementPlacement and getElementFootprint, which both take the level,
        // so an extreme one never reaches them. A level equal to kMaxBoardSide passes here and is
        // left to the placement check.
        if ((type == MyElement::Ele_BearBottomIce || type == MyElement::Ele_IceCrusher) &&
            level > LevelDataLoader::kMaxBoardSide) {
            // Their size grows with the level; this one would reach past any board.
            cell.fail("element " + std::to_string(static_cast<std::int32_t>(type)) + " at " +
                      loaderCellText(column, row) + ": level " + std::to_string(level) +
                      " reaches outside the " + boardText());
        }
        const Result<> placeable = pool_.checkElementPlacement(column, row, type, level, o[0]);
        if (!placeable) cell.fail(placeable.error());
        // Options 0 and 1 are the column and row of the target. Here the target only has to lie on
        // the board; whether a conveyor stands there is looked at in warnOpenConveyors, once all
        // elements are in place.
        if (type == MyElement::Ele_TransBoard) {
            // A conveyor part names the cell it moves to.
            requireCell(cell, o[0], o[1], "conveyor at " + loaderCellText(column, row) + ": its target");
        }
        // What already stands in a layer of the cells the element covers: a second element in
        // the same layer would push it out of its cell and leave it registered but off the board.
        std::vector<CoordinateInt> cells = pool_.getElementFootprint(column, row, type, level, o[0]);
        // An empty footprint is taken as the element's own cell, so the check below still covers
        // at least that one.
        if (cells.empty()) cells.emplace_back(column, row);
        // Pairs each cell with an item found in it. An item that covers several cells is noted
        // once for each, so losing its place in a single one of them is noticed.
        std::vector<std::pair<CoordinateInt, const ItemBase*>> before;
        for (const CoordinateInt& at : cells) {
            if (const MatchItem* stack = pool_.getItemsAtColumnRow(at.column, at.row)) {
                for (const ItemBase* item :
                     {stack->getBottomOrderItem(), stack->getPiecesOrderItem(), stack->getTopOrderItem()}) {
                    if (item != nullptr) before.emplace_back(at, item);
                }
            }
        }
        pool_.createElementAtColumnRow(column, row, type, level, o[0], o[1], o[2], o[3]);
        // Each noted item must still be in one of the three layers of its cell; which layer does
        // not matter. The comparison is by address, so a new element of the same kind does not
        // hide the loss of the old one.
        for (const auto& [at, item] : before) {
            const MatchItem* stack = pool_.getItemsAtColumnRow(at.column, at.row);
            if (stack->getBottomOrderItem() != item && stack->getPiecesOrderItem() != item &&
                stack->getTopOrderItem() != item) {
                // The new element is already placed at this point. Nothing is undone, because the
                // staging pool that holds it is dropped when the read fails.
                cell.fail("element " + std::to_string(static_cast<std::int32_t>(type)) + " at " +
                          loaderCellText(column, row) + " covers " + loaderCellText(at.column, at.row) +
                          ", where element " +
                          std::to_string(static_cast<std::int32_t>(item->ElementType())) +
                          " already holds its layer");
            }
        }
    }

    // A conveyor whose target holds no conveyor leaves its belt open; play runs such a chain
    // from that board back to its head, so the level still plays: say so, load it anyway.
    void warnOpenConveyors() const {
        // A null list means that the level has no conveyors, so there is nothing to warn about.
        const auto* boards = pool_.getElementList(MyElement::Ele_TransBoard);
        if (boards == nullptr) return;
        for (const BlockRef<BlockBase>& ref : *boards) {
            const auto* board = static_cast<const ItemTransBoard*>(ref.get());
            if (board == nullptr) continue;
            const MatchItem* target = pool_.getItemsAtColumnRow(board->TransColumn, board->TransRow);
            // The target counts as part of the belt if a conveyor stands in its stack; which cell
            // that conveyor moves to is not followed here.
            if (target != nullptr && target->getFixedTypeItem(MyElement::Ele_TransBoard) != nullptr) continue;
            pool_.context().warn("conveyor at " + loaderCellText(board->Column, board->Row) +
                                 ": no conveyor at its target " +
                                 loaderCellText(board->TransColumn, board->TransRow) +
                                 "; the belt is open and runs as a chain back to its head");
        }
    }

    // An entry is [entrance column, entrance row, exit column, exit row] with an optional fifth
    // number. Each one gives two items that know each other's cell.
    void readTransmit(const LevelJsonNode& node) {
        const std::size_t n = node.size();
        requireAtMost(node, n, LevelDataLoader::kMaxTransmitters, "transmitter pairs");
        for (std::size_t k = 0; k < n; ++k) {
            const LevelJsonNode entry = node[k];
            const std::vector<std::int32_t> v = entry.asIntList();
            if (v.size() < 4) continue;  // not a pair
            // Without a fifth number the pair is shown; with one, only 1 shows it. So [1, 5, 4, 0]
            // is visible and [1, 5, 4, 0, 0] is hidden.
            const bool show = v.size() < 5 || v[4] == 1;
            requireTransmitEnd(entry, v[0], v[1], "entrance");
            requireTransmitEnd(entry, v[2], v[3], "exit");
            MatchUUIDCreator& ids = pool_.uuidCreator();
            // The two ends get the same cells in opposite order. For [2, 7, 5, 0] the entrance
            // stands at (2, 7) and names (5, 0), while the exit stands at (5, 0) and names (2, 7).
            auto in = std::make_unique<ItemTransmit>(ids, v[0], v[1], v[2], v[3],
                                                     ItemTransmitTypeEnum::TransmitType_In);
            auto out = std::make_unique<ItemTransmit>(ids, v[2], v[3], v[0], v[1],
                                                      ItemTransmitTypeEnum::TransmitType_Out);
            in->IsShowOnChessboard = show;
            out->IsShowOnChessboard = show;
            // The pool takes ownership of both items. The returned pointers are used just to
            // register them by type, which the sort below depends on.
            ItemTransmit* entrance = pool_.addNewItemAtColumnRow(std::move(in), v[0], v[1]);
            ItemTransmit* exit = pool_.addNewItemAtColumnRow(std::move(out), v[2], v[3]);
            pool_.recordElement(*entrance);
            pool_.recordElement(*exit);
        }
        // Runs after all pairs are placed, so the order of the exits follows the board and not the
        // file: by row, then by column. Exits at (3, 1), (0, 2) and (1, 1) end up as (1, 1), (3,
        // 1), (0, 2).
        if (auto* exits = pool_.recordElementMap.tryGet(MyElement::Ele_Transmit_Out)) {
            std::stable_sort(exits->begin(), exits->end(), [](const auto& a, const auto& b) {
                const BlockBase* x = a.get();
                const BlockBase* y = b.get();
                return x->Row != y->Row ? x->Row < y->Row : x->Column < y->Column;
            });
        }
    }

    // The board check comes first, so the pool is asked about a tile only for a cell that lies on
    // the board.
    void requireTransmitEnd(const LevelJsonNode& entry, std::int32_t column, std::int32_t row,
                            std::string_view what) const {
        requireCell(entry, column, row, std::string("transmitter ") + std::string(what));
        if (!pool_.isExistTileAtColumnRow(column, row)) {
            entry.fail("transmitter " + std::string(what) + " " + loaderCellText(column, row) +
                       " is on a hole");
        }
    }

    // All six keys are required here, unlike the optional keys of the root. Every check runs
    // before the curtain is created.
    void readCurtains(const LevelJsonNode& node) {
        const std::size_t n = node.size();
        requireAtMost(node, n, LevelDataLoader::kMaxCurtains, "curtains");
        for (std::size_t k = 0; k < n; ++k) {
            const LevelJsonNode entry = node[k];
            const std::int32_t x = entry.at("x").asInt();
            const std::int32_t y = entry.at("y").asInt();
            const std::int32_t w = entry.at("w").asInt();
            const std::int32_t h = entry.at("h").asInt();
            // The node is kept so that an unknown piece type is reported at "t" itself and not at
            // the whole curtain.
            const LevelJsonNode typeNode = entry.at("t");
            const PiecesType t = piecesTypeOf(typeNode, typeNode.asInt());
            const std::int32_t c = entry.at("c").asInt();
            // An empty size has to be refused before the corner check: with w = 0 the computed
            // corner would lie left of the curtain's own cell and could still be on the board.
            if (w < 1 || h < 1)
                entry.fail("curtain size " + std::to_string(w) + " x " + std::to_string(h) + " is empty");
            // It hangs right and down from its cell; both far corners must be on the board.
            requireCell(entry, x, y, "curtain cell");
            // Row numbers fall going down, so the height is subtracted. For x = 2, y = 5, w = 3, h
            // = 2 the far corner is column 2 + 3 - 1 = 4 and row 5 - 2 + 1 = 4. The sums are made
            // in 64 bits because w and h come unbounded from the file.
            requireCell(entry, static_cast<std::int64_t>(x) + w - 1, static_cast<std::int64_t>(y) - h + 1,
                        "curtain corner");
            auto curtain = std::make_unique<ItemCurtain>(pool_.uuidCreator(), x, y, w, h, t, c);
            ItemCurtain* placed = pool_.addNewItemAtColumnRow(std::move(curtain), x, y);
            pool_.recordElement(*placed);
        }
    }

    // ---- Missions and the lists of the rest of the file ----

    void readMissions(const LevelJsonNode& node) {
        const std::vector<std::int32_t> v = missionPairs(node);
        for (std::size_t i = 0; i < v.size(); i += 2) {
            const auto kind = static_cast<MissionTypeEnum>(v[i]);
            const std::int32_t target = v[i + 1];
            // A kind given twice keeps its last target and starts again with a progress of 0.
            pool_.missionTargetList[kind] = target;
            pool_.missionProgressList[kind] = 0;
            // The collect and coin flags are only ever switched on, so one pair is enough. The two
            // remove-all flags follow the last pair of their kind; a target of 999 is still stored
            // as the target as well.
            switch (kind) {
                case MissionTypeEnum::Mission_CollectA:
                case MissionTypeEnum::Mission_CollectB: pool_.IsCollectMission = true; break;
                // A later pair of the kind replaces the target, and with it what a 999 meant.
                case MissionTypeEnum::Mission_Chocolate: pool_.NeedRemoveAllChocolate = target == 999; break;
                case MissionTypeEnum::Mission_Marshmallow:
                    pool_.NeedRemoveAllMarshmallow = target == 999;
                    break;
                case MissionTypeEnum::Mission_Coin: pool_.CoinLevel = true; break;
                default: break;
            }
        }
    }

    void readFocus(const LevelJsonNode& node) {
        const std::vector<std::int32_t> v = node.asIntGroups(2, "(column, row) pairs");
        // Zone queries walk the earlier sections, so their number stays small.
        requireAtMost(node, v.size() / 2, LevelDataLoader::kMaxFocusPoints, "focus points");
        for (std::size_t i = 0; i < v.size(); i += 2) {
            requireCell(node, v[i], v[i + 1], "focus point");
            pool_.addFocusPointInOverSizeChessboard(v[i], v[i + 1]);
        }
    }

    void readRandomElement(const LevelJsonNode& node) {
        const std::vector<std::int32_t> v = node.asIntGroups(2, "(code, count) pairs");
        for (std::size_t i = 0; i < v.size(); i += 2) {
            // Left unset on purpose: each case sets it, and the default branch leaves for the next
            // pair, since continue acts on the loop and not on the switch. The line after the
            // switch therefore sees a set value.
            PiecesEffectType effect;
            switch (static_cast<MyElement>(v[i])) {
                case MyElement::Ele_Horizontal: effect = PiecesEffectType::PiecesEffect_Horizontal; break;
                case MyElement::Ele_Vectical: effect = PiecesEffectType::PiecesEffect_Vertical; break;
                case MyElement::Ele_Bomb: effect = PiecesEffectType::PiecesEffect_Bomb; break;
                case MyElement::Ele_Color: effect = PiecesEffectType::PiecesEffect_Color; break;
                default: continue;  // only these four codes place effects at random
            }
            pool_.randomAddEffectList.emplace_back(effect, fileValue(node, v[i + 1], "count"));
        }
    }

    void readCollectExpect(const LevelJsonNode& node) {
        const std::vector<std::int32_t> v = node.asIntList();
        // The keys of the map start at 1: [5, 8] is stored as 1 -> 5 and 2 -> 8.
        for (std::size_t k = 0; k < v.size(); ++k) {
            pool_.collectExpectList[static_cast<std::int32_t>(k) + 1] = fileValue(node, v[k], "count");
        }
        // "collectMin" belongs to this list: it is required once "collectExpect" is present, and
        // not read at all without it.
        const LevelJsonNode minNode = root_.at("collectMin");
        pool_.CollectMinNum = fileValue(minNode, minNode.asInt(), "count");
    }

    void readRandomBear(const LevelJsonNode& node) {
        const std::vector<std::int32_t> v = node.asIntGroups(2, "(count, rotate) pairs");
        // Pair k is for bears of level k, which cover k by 2k cells: past the board side none fits.
        requireAtMost(node, v.size() / 2, static_cast<std::size_t>(LevelDataLoader::kMaxBoardSide),
                      "bear levels");
        for (std::size_t i = 0; i < v.size(); i += 2)
            pool_.randomBearDataList.emplace_back(fileValue(node, v[i], "count"), v[i + 1]);
    }

    void readGiftRandom(const LevelJsonNode& node) {
        const std::vector<std::int32_t> v = node.asIntGroups(3, "(code, level, probability) triples");
        const bool fishAllowed = pool_.config().Cof_MatchSquare == 2;  // square matches make fish
        for (std::size_t i = 0; i < v.size(); i += 3) {
            const auto code = static_cast<MyElement>(v[i]);
            // A fish entry is dropped without an error, so the same file loads under either
            // setting. The other triples keep their file order.
            if (code == MyElement::Ele_Fish && !fishAllowed) continue;
            pool_.giftRandomDataList.emplace_back(code, v[i + 1], fileValue(node, v[i + 2], "probability"));
        }
    }

    void readMultiCBRandom(const LevelJsonNode& node) {
        const std::size_t n = node.size();
        for (std::size_t s = 0; s < n; ++s) {
            const LevelJsonNode section = node[s];
            std::vector<MultiCBRandomEle> list;
            const std::size_t m = section.size();
            for (std::size_t k = 0; k < m; ++k) {
                const LevelJsonNode entry = section[k];
                // Needs at least three numbers and ignores further ones. The check comes before
                // the reads below, which use the indexes 0 to 2.
                if (entry.size() < 3) entry.fail("needs [code, level, count]");
                const std::int32_t count = fileValue(entry, entry[2].asInt(), "count");
                const auto code = static_cast<MyElement>(entry[0].asInt());
                const std::int32_t level = entry[1].asInt();
                if (code == MyElement::Ele_BearBottomIce && level > LevelDataLoader::kMaxBoardSide) {
                    // A bear covers level by 2 x level cells.
                    entry.fail("bear level " + std::to_string(level) + " reaches outside the " + boardText());
                }
                // Entries with a count of 0 are left out, but the section itself is stored even if
                // it ends up empty. Later sections thus keep their position in the list.
                if (count != 0) list.emplace_back(code, level, count);
            }
            pool_.multiCBRandomElementConfigList.push_back(std::move(list));
        }
    }

    void readMagicboxPriority(const LevelJsonNode& node) {
        const std::vector<std::int32_t> v = node.asIntGroups(2, "(code, priority) pairs");
        auto& list = pool_.magicboxMatchPriorityList;
        for (std::size_t i = 0; i < v.size(); i += 2)
            list.emplace_back(static_cast<MyElement>(v[i]), v[i + 1]);
        // Lowest priority number first. Codes with equal numbers keep their file order: priorities
        // 3, 1, 1 put the second and third entry in front, in that order, and the first one last.
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    }

    // 1 turns the switch on, 2 off; any other value keeps the configured default.
    static void readSwitch(const LevelJsonNode& node, bool& value) {
        const std::int32_t v = node.asInt();
        if (v == 1) value = true;
        if (v == 2) value = false;
    }

    // A key of "fixedDrop" or "dropEffect": the encoded cell of a spawner, in decimal.
    std::int32_t spawnerKey(const LevelJsonNode& node, const std::string& key) const {
        // The whole key must be a number that fits. "12x" stops before the end, a number too large
        // for 32 bits gives an error, and a leading plus sign or blank is not accepted. A minus
        // sign does parse, and the cell check then refuses the negative value; "-0" gives 0.
        std::int32_t value = 0;
        const char* first = key.data();
        const char* last = key.data() + key.size();
        const auto [end, error] = std::from_chars(first, last, value);
        if (key.empty() || error != std::errc() || end != last) {
            node.fail("key " + LevelJsonNode::quoted(key) + " is not a decimal cell number");
        }
        requireEncodedCell(node, value, "spawner cell");
        return value;
    }

    void readFixedDrop(const LevelJsonNode& node) {
        pool_.fixedDropOutDataList.clear();
        // Compares cells and not key texts, because two different keys such as "7" and "07" can
        // name the same spawner.
        std::set<std::int32_t> seen;
        for (const auto& [key, value] : node.members()) {
            const std::int32_t cell = spawnerKey(node, key);
            if (!seen.insert(cell).second)
                node.fail("spawner cell " + std::to_string(cell) + " is given twice");
            const std::vector<std::int32_t> v = value.asIntGroups(2, "(colour, effect) pairs");
            requireAtMost(value, v.size() / 2, LevelDataLoader::kMaxFixedDropLength, "fixed drops");
            std::deque<std::pair<std::int32_t, PiecesEffectType>> sequence;
            for (std::size_t i = 0; i < v.size(); i += 2) {
                // Colours are 1-based in this list, so 0 is refused and 7 is the highest. They are
                // stored as read, without shifting to an index.
                if (v[i] < 1 || v[i] > kColorCount) {
                    value.fail("colour " + std::to_string(v[i]) + " is not 1.." +
                               std::to_string(kColorCount));
                }
                sequence.emplace_back(v[i], effectOf(value, v[i + 1]));
            }
            pool_.fixedDropOutDataList[cell] = std::move(sequence);
        }
    }

    void readDropEffect(const LevelJsonNode& node) {
        // Builds a single booster rule for the level; each spawner's numbers go into its own entry
        // of fixedExitData.
        ElementDropControlData rule(DropElementTypeEnum::DropElementType_Booster);
        for (const auto& [key, value] : node.members()) {
            const std::int32_t cell = spawnerKey(node, key);
            const std::vector<std::int32_t> v = value.asIntList();
            // The key has been checked by now, so a wrong spawner cell fails the level even if its
            // rule is incomplete. Numbers after the eighth are ignored.
            if (v.size() < 8) continue;  // incomplete rules are skipped
            for (std::size_t k = 0; k < 8; ++k) fileValue(value, v[k], "value");
            ElementDropExitData exit;
            // The first number of each pair is an effect here, where the obstacle rules hold a
            // level. For [10, 10, 5, 0, 0, 2, 6, 3] the horizontal and vertical weights are 10 and
            // the bomb weight is 5, with gaps 2 and 6 and a maximum number of 3.
            exit.levelProbability = {
                {static_cast<std::int32_t>(PiecesEffectType::PiecesEffect_Horizontal), v[0]},
                {static_cast<std::int32_t>(PiecesEffectType::PiecesEffect_Vertical), v[1]},
                {static_cast<std::int32_t>(PiecesEffectType::PiecesEffect_Bomb), v[2]},
                {static_cast<std::int32_t>(PiecesEffectType::PiecesEffect_Color), v[3]},
                {static_cast<std::int32_t>(PiecesEffectType::PiecesEffect_Fish), v[4]},
            };
            exit.minCreateGap = v[5];
            exit.maxCreateGap = v[6];
            exit.maxCreateNum = v[7];
            rule.fixedExitData[cell] = std::move(exit);
        }
        setRule(DropElementTypeEnum::DropElementType_Booster, std::move(rule));
    }

    void readMissionLimit(const LevelJsonNode& node) {
        if (node.size() < 5) node.fail("needs [time, steps, one star, two stars, three stars]");
        pool_.TimeLimit = fileValue(node, node[0].asInt(), "time limit");
        pool_.StepLimit = fileValue(node, node[1].asInt(), "step limit");
        pool_.OneStarScore = node[2].asInt();
        pool_.TwoStarScore = node[3].asInt();
        pool_.ThreeStarScore = node[4].asInt();
    }

    void readSkillFixedPos(const LevelJsonNode& node) {
        const std::vector<std::int32_t> v = node.asIntGroups(2, "(column, row) pairs");
        for (std::size_t i = 0; i < v.size(); i += 2) {
            requireCell(node, v[i], v[i + 1], "skill cell");
            pool_.skillLaunchAtFixedPos.emplace_back(v[i], v[i + 1]);
        }
    }

    // The collectables of "color" count once the missions are known ("mission" comes later):
    // only those of a collect mission the level targets are on the collect count.
    void countCollectables() {
        // The list has one entry per placed piece, so the call is made once for every piece and
        // not once per type.
        for (const PiecesType type : placedCollectables_)
            MissionControl::increaseCollectCurrentNum(pool_, type);
    }

    MatchDataPool& pool_;
    const LevelJsonNode& root_;
    std::vector<PiecesType> placedCollectables_;  // the collectables "color" placed
    // Tells a missing "colorEnable" from a list that enables nothing; both would otherwise look
    // like too few colours.
    bool colorEnableRead_ = false;
};

// ---- The previews ----

// The element a levelled piece stands for, or none.
std::optional<MyElement> levelledPiecesElement(std::int32_t type) {
    // Must name the same types as isLevelledPiecesType. If the two differed, the preview would
    // read a level as an effect, or the other way round, and count something else than the load
    // creates.
    switch (static_cast<PiecesType>(type)) {
        case PiecesType::PiecesType_Liquorice: return MyElement::Ele_Liquorice;
        case PiecesType::PiecesType_Walnut: return MyElement::Ele_Waltnut;
        case PiecesType::PiecesType_Shell: return MyElement::Ele_Shell;
        case PiecesType::PiecesType_Coin: return MyElement::Ele_Coin;
        case PiecesType::PiecesType_JadeRock: return MyElement::Ele_JadeRock;
        default: return std::nullopt;
    }
}

// Splits the rows into groups just as readColor does, but without a board: sizes, piece types and
// effects are not checked, and an unknown number simply matches no branch. A group adds one to at
// most one element.
void previewColor(const LevelJsonNode& node, LevelDataLoader::ElementCountMap& counts) {
    const std::size_t rowCount = node.size();
    for (std::size_t r = 0; r < rowCount; ++r) {
        const LevelJsonNode rowNode = node[r];
        const std::vector<std::int32_t> values = rowNode.asIntList();
        for (std::size_t i = 0; i < values.size();) {
            if (i + 2 > values.size()) rowNode.fail("group cut short");
            const std::int32_t type = values[i];
            const std::int32_t second = values[i + 1];
            i += 2;
            if (const auto element = levelledPiecesElement(type)) {
                LevelDataLoader::AddElementDic(counts, *element);
                continue;
            }
            const auto effect = static_cast<PiecesEffectType>(second);
            // The third number is skipped before the group is classified, because a dice group may
            // still be counted as something else below.
            if (effect == PiecesEffectType::PiecesEffect_Dice) {
                if (i >= values.size()) rowNode.fail("dice group without its level");
                ++i;
            }
            // The order of the branches decides for groups that match twice: a balloon with a gift
            // effect counts as a gift, and a balloon with a dice effect as a balloon.
            if (effect == PiecesEffectType::PiecesEffect_Chameleon) {
                LevelDataLoader::AddElementDic(counts, MyElement::Ele_Chameleon);
            } else if (effect == PiecesEffectType::PiecesEffect_Gift) {
                LevelDataLoader::AddElementDic(counts, MyElement::Ele_Gift);
            } else if (static_cast<PiecesType>(type) == PiecesType::PiecesType_Balloon) {
                LevelDataLoader::AddElementDic(counts, MyElement::Ele_Balloon);
            } else if (effect == PiecesEffectType::PiecesEffect_Dice) {
                LevelDataLoader::AddElementDic(counts, MyElement::Ele_Dice);
            }
        }
    }
}

// The steps build on each other through counts, so their order matters: the balloon and chocolate
// steps look at what was counted before them, and the missions overwrite earlier counts. The map
// may already hold entries of the caller, and these take part too.
void previewElements(const LevelJsonNode& root, std::int32_t version,
                     LevelDataLoader::ElementCountMap& counts) {
    // 1. The colour data: obstacle and special pieces.
    if (auto node = root.find("color")) previewColor(*node, counts);
    // 2. Balloons enabled as a colour count once.
    if (auto node = root.find("colorEnable")) {
        const std::vector<std::int32_t> enable = node->asIntList();
        // The list has to reach its seventh entry before the balloon can be looked up. Balloons
        // already counted as pieces keep their number.
        if (enable.size() >= static_cast<std::size_t>(kColorCount) && enable[kColorCount - 1] == 1 &&
            !counts.contains(MyElement::Ele_Balloon)) {
            counts[MyElement::Ele_Balloon] = 1;
        }
    }
    // 3. Every element group.
    if (auto node = root.find("element"))
        LevelDataLoader::loadElementCountOnChessBoardWithData(*node, counts, version);
    // 4. Transmitters and curtains, once for the whole list.
    if (auto node = root.find("transmit"); node && node->size() > 0) {
        LevelDataLoader::AddElementDic(counts, MyElement::Ele_Transmit_In);
        LevelDataLoader::AddElementDic(counts, MyElement::Ele_Transmit_Out);
    }
    if (auto node = root.find("curtain"); node && node->size() > 0) {
        LevelDataLoader::AddElementDic(counts, MyElement::Ele_Curtain);
    }
    // 5. Spawn rules of the file's format.
    const auto counted = [&](std::initializer_list<std::string_view> keys, MyElement element) {
        for (std::string_view key : keys) {
            if (root.has(key)) {
                LevelDataLoader::AddElementDic(counts, element);
                return;
            }
        }
    };
    if (version < 3) {
        counted({"PO_MinNum"}, MyElement::Ele_Liquorice);
        counted({"walnutMinNum_1", "walnutMinNum_2", "walnutMinNum_3"}, MyElement::Ele_Waltnut);
        counted({"iceBoxMinNum_1", "iceBoxMinNum_2"}, MyElement::Ele_IceBox);
    } else {
        counted({"liqMinCount"}, MyElement::Ele_Liquorice);
        counted({"walMinCount"}, MyElement::Ele_Waltnut);
        counted({"iBoxMinCount"}, MyElement::Ele_IceBox);
    }
    // 6. Chameleons, random bears and gift contents.
    counted({"chameleon"}, MyElement::Ele_Chameleon);
    counted({"randomBear"}, MyElement::Ele_BearBottomIce);
    if (auto node = root.find("giftRandomEle")) {
        const std::vector<std::int32_t> v = node->asIntGroups(3, "(code, level, probability) triples");
        for (std::size_t i = 0; i < v.size(); i += 3)
            LevelDataLoader::AddElementDic(counts, static_cast<MyElement>(v[i]));
    }
    // 7. Missions that name elements.
    if (auto node = root.find("mission")) {
        // Four of these kinds set the count to the mission target in place of what was counted
        // before: bears counted once for "randomBear" with a target of 6 end up as 6. The coin
        // mission adds one instead.
        const std::vector<std::int32_t> v = node->asIntGroups(2, "(kind, target) pairs");
        for (std::size_t i = 0; i < v.size(); i += 2) {
            switch (static_cast<MissionTypeEnum>(v[i])) {
                case MissionTypeEnum::Mission_CollectA: counts[MyElement::Ele_CollectA] = v[i + 1]; break;
                case MissionTypeEnum::Mission_CollectB: counts[MyElement::Ele_CollectB] = v[i + 1]; break;
                case MissionTypeEnum::Mission_BearBottomIce:
                    counts[MyElement::Ele_BearBottomIce] = v[i + 1];
                    break;
                case MissionTypeEnum::Mission_BearInHoney:
                    counts[MyElement::Ele_BearInHoney] = v[i + 1];
                    break;
                case MissionTypeEnum::Mission_Coin:
                    LevelDataLoader::AddElementDic(counts, MyElement::Ele_Coin);
                    break;
                default: break;
            }
        }
    }
    // 8. A chocolate machine brings chocolate.
    if (counts.contains(MyElement::Ele_ChocMachine) && !counts.contains(MyElement::Ele_Chocolate)) {
        counts[MyElement::Ele_Chocolate] = 1;
    }
}

std::int32_t saturated(std::int64_t value) {
    // Expects a sum made in 64 bits and clamps it, so 2147483647 + 5 gives 2147483647 instead of
    // wrapping to a negative number.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Looks the element up without adding it to the map; an element that was not counted gives 0.
std::int32_t countOf(const LevelDataLoader::ElementCountMap& counts, MyElement element) {
    const std::int32_t* value = counts.tryGet(element);
    return value == nullptr ? 0 : *value;
}

void previewMissions(const LevelJsonNode& root, LevelDataLoader::MissionCountMap& missions) {
    // The version is required here because the length of the element groups depends on it.
    const std::int32_t version = root.at("eVersion").asInt();
    // A fresh map filled from "element" alone, so neither the caller's numbers nor the pieces of
    // "color" affect the corrections below.
    LevelDataLoader::ElementCountMap counts;
    if (auto node = root.find("element"))
        LevelDataLoader::loadElementCountOnChessBoardWithData(*node, counts, version);
    const std::vector<std::int32_t> v = missionPairs(root.at("mission"));
    for (std::size_t i = 0; i < v.size(); i += 2) {
        const auto kind = static_cast<MissionTypeEnum>(v[i]);
        const std::int32_t target = v[i + 1];
        // The caller's map may already hold any value: the sums saturate instead of overflowing.
        std::int32_t& entry = missions[kind];
        // Adds to what the map holds, so several pairs of a kind, or several levels, sum up. For
        // jam, what is on the board is then taken off: a sum of 40 with 12 jam elements leaves 28.
        entry = saturated(std::int64_t{entry} + target);
        if (kind == MissionTypeEnum::Mission_Chocolate && target == 999) {
            // A target of 999 stands for all of it, so the sum is replaced and not increased: 12
            // chocolate and 3 white chocolate elements give 15, whatever the entry held before.
            // Marshmallow below works the same way with its lumps.
            entry = saturated(std::int64_t{countOf(counts, MyElement::Ele_Chocolate)} +
                              countOf(counts, MyElement::Ele_WhiteChoc));
        } else if (kind == MissionTypeEnum::Mission_Marshmallow && target == 999) {
            entry = countOf(counts, MyElement::Ele_Marshmallow_Lump);
        } else if (kind == MissionTypeEnum::Mission_Jam) {
            // Jam already on the board is done.
            entry = saturated(std::int64_t{entry} - countOf(counts, MyElement::Ele_Jam));
        }
    }
}

}  // namespace

// ---- LevelDataLoader ----

LevelDataLoader::LevelDataLoader(MatchDataPool& level) : _level(level) {}

// Reads the live level only for its context and CenterPos and does not change it. A caller can
// therefore stage a level now and pass it to commitStagedLevel later, or drop it.
Result<std::unique_ptr<MatchDataPool>> LevelDataLoader::stageLevelFromDataString(
    std::string_view dataString) {
    Result<json> parsed = LevelJsonReader::parse(dataString);
    if (!parsed) return makeError(parsed.error());
    const LevelJsonNode root(parsed.value(), "");

    std::unique_ptr<MatchDataPool> staged = MatchDataPool::createStaging(_level.context());
    // The commit replaces the whole live pool, so a value that is not in the file has to be
    // carried over here or it would be lost.
    staged->CenterPos = _level.CenterPos;  // given by the battle screen before the load
    LevelReading reading(*staged, root);
    const Result<> read = guarded([&] { reading.readAll(); });
    if (!read) return makeError(read.error());
    // Checks the finished pool as a whole, after the checks that the readers made entry by entry.
    const Result<> playable = staged->validateLevel();
    if (!playable) return makeError(playable.error());
    // Set after every check has passed, so a failed load keeps the version of the previous one.
    dataVersion = reading.version;
    return staged;
}

void LevelDataLoader::commitStagedLevel(std::unique_ptr<MatchDataPool> staged) {
    // A null pointer is ignored and the live level stays as it is.
    if (!staged) return;
    // Must run before the move, while the staged pool still holds its contents. The move then
    // assigns into the existing pool object, so references to that object stay valid, while its
    // contents are those of the new level.
    staged->commitStaging();
    _level = std::move(*staged);
}

Result<> LevelDataLoader::loadLevelFromDataString(std::string_view dataString) {
    Result<std::unique_ptr<MatchDataPool>> staged = stageLevelFromDataString(dataString);
    if (!staged) return makeError(staged.error());
    commitStagedLevel(std::move(staged).value());
    return {};
}

Result<> LevelDataLoader::loadElementTypeWithData(std::string_view dataString,
                                                  ElementCountMap& elementTypeList) const {
    Result<json> parsed = LevelJsonReader::parse(dataString);
    if (!parsed) return makeError(parsed.error());
    const LevelJsonNode root(parsed.value(), "");
    // Starts from the caller's counts, so calls for several levels add up in one map. Working on
    // the copy keeps a failure halfway from leaving the caller with partial counts.
    ElementCountMap counts = elementTypeList;
    // The version is read inside the guarded call, so a file without "eVersion" comes back as an
    // error Result.
    const Result<> read = guarded([&] { previewElements(root, root.at("eVersion").asInt(), counts); });
    if (!read) return read;
    elementTypeList = std::move(counts);
    return {};
}

Result<> LevelDataLoader::loadElementTypeAndVersionWithData(std::string_view dataString,
                                                            ElementCountMap& elementTypeList,
                                                            std::int32_t& version) const {
    Result<json> parsed = LevelJsonReader::parse(dataString);
    if (!parsed) return makeError(parsed.error());
    const LevelJsonNode root(parsed.value(), "");
    ElementCountMap counts = elementTypeList;
    // Unlike loadElementTypeWithData, a missing "eVersion" is accepted here and counts as version
    // 0. The caller's version is written only after the preview has succeeded.
    std::int32_t read = 0;
    const Result<> previewed = guarded([&] {
        if (const std::optional<LevelJsonNode> node = root.find("eVersion")) read = node->asInt();
        previewElements(root, read, counts);
    });
    if (!previewed) return previewed;
    elementTypeList = std::move(counts);
    version = read;
    return {};
}

Result<> LevelDataLoader::loadMissionWithData(std::string_view dataString,
                                              MissionCountMap& missionList) const {
    Result<json> parsed = LevelJsonReader::parse(dataString);
    if (!parsed) return makeError(parsed.error());
    const LevelJsonNode root(parsed.value(), "");
    MissionCountMap missions = missionList;
    const Result<> read = guarded([&] { previewMissions(root, missions); });
    if (!read) return read;
    missionList = std::move(missions);
    return {};
}

void LevelDataLoader::loadElementCountOnChessBoardWithData(const LevelJsonNode& elementNode,
                                                           ElementCountMap& counts,
                                                           std::int32_t dataVersion) {
    // Applies no limits to rows or cells, since no board is known here. A malformed cell is
    // reported by throwing, so callers should run this inside guarded, as both previews do.
    const std::size_t rowCount = elementNode.size();
    for (std::size_t r = 0; r < rowCount; ++r) {
        const LevelJsonNode rowNode = elementNode[r];
        const std::size_t cellCount = rowNode.size();
        for (std::size_t c = 0; c < cellCount; ++c) {
            const LevelJsonNode cell = rowNode[c];
            const std::vector<std::int32_t> values = cell.asIntList();
            for (std::size_t i = 0; i < values.size();) {
                if (i + 2 > values.size())
                    cell.fail("element " + std::to_string(values[i]) + " without its level");
                AddElementDic(counts, static_cast<MyElement>(values[i]));
                // Steps over code, level and options: 2 + 4 = 6 numbers for a drill. If options
                // are missing at the end of a cell the index runs past the list and the loop ends,
                // which matches how readElementCell tolerates them.
                i += 2 + static_cast<std::size_t>(getElementOptionPropertyCount(values[i], dataVersion));
            }
        }
    }
}

// The loader and the previews both split element lists by this table, so a wrong count shifts
// every later group of a cell in both. The result must not exceed 4, because readElementCell
// stores the options in an array of that size. Codes not listed have no options.
std::int32_t LevelDataLoader::getElementOptionPropertyCount(std::int32_t code, std::int32_t dataVersion) {
    switch (static_cast<MyElement>(code)) {
        case MyElement::Ele_ColourStone:
        case MyElement::Ele_BearBottomIce:
        case MyElement::Ele_MagicStone:
        case MyElement::Ele_RocketShell:
        case MyElement::Ele_RoadLine:
        case MyElement::Ele_Fence:
        case MyElement::Ele_CatNest:
        case MyElement::Ele_CupHolder:
        case MyElement::Ele_IceCrusher: return 1;
        case MyElement::Ele_Vine: return dataVersion > 3 ? 1 : 0;  // the vine's direction came with version 4
        case MyElement::Ele_TransBoard: return 2;
        case MyElement::Ele_Potion:
        case MyElement::Ele_Drill: return 4;
        default: return 0;
    }
}

void LevelDataLoader::AddElementDic(ElementCountMap& elementTypeList, MyElement code) {
    ++elementTypeList[code];  // a new entry starts at 0, so it is created at 1
}

}  // namespace m3
