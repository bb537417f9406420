#pragma once

#include "battle/LevelRuntimeData.h"
#include "battle/effects/FishBezierData.h"

#include "platform/base/Math.h"

#include "engine/blocks/ItemTypeEnum.h"
#include "engine/core/CoordinateInt.h"
#include "engine/core/PiecesType.h"
#include "engine/core/RecordMission.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

class BlockBase;
class ItemBase;
class Pieces;

// BattleHelper: the static helpers the battle presentation shares: the level runtime cache, the
// target-kind and sprite-name tables, direction tests, stars and sorting orders. Main thread.
// Parsing a level text runs the engine's scans, so an engine context must be installed.
class BattleHelper {
public:
    // ---- Levels ----
    static std::string GetLevelIdStr(std::int32_t levelId);  // "Level_12"
    // Where a level's text comes from, by its level key; none when it cannot be had.
    using LevelTextSource = std::function<std::optional<std::string>(std::string_view levelKey)>;
    static void SetLevelTextSource(LevelTextSource source);  // empty: no level text at all
    // The cached data of the level, loaded, parsed and cached on the first ask; none (logged,
    // nothing cached) when the text cannot be had or the engine refuses it.
    static const LevelRuntimeData* GetLevelRuntimeData(std::int32_t levelId);
    // A new record for a text, not cached; none (logged) when the engine's element scan refuses it.
    // Targets the target scan cannot read are logged and left empty.
    static std::optional<LevelRuntimeData> GetLevelRuntimeData(std::string_view levelText);
    // Why the last ask above gave none; empty after one that gave a record.
    static const std::string& LevelRuntimeError();
    static void ClearLevelRuntimeCache();  // tests

    // ---- Targets and sprites ----
    static MissionTypeEnum GetPiecesMissionType(ItemTypeEnum itemType);
    static MissionTypeEnum GetPiecesMissionType(PiecesType piecesType, PiecesEffectType effectType,
                                                ItemTypeEnum itemType);
    // The chocolate icon follows the level's chocolate kinds (its runtime data).
    static std::string GetMissionSpriteName(MissionTypeEnum missionType, std::int32_t levelId);
    static std::string GetShadeName(PiecesType, PiecesEffectType, ItemTypeEnum, std::int32_t) { return {}; }
    static std::string GetPiecesSpriteName(PiecesType piecesType, PiecesEffectType effectType,
                                           ItemTypeEnum itemType, std::int32_t level);
    // The same name written into `name` (its storage kept).
    static void GetPiecesSpriteName(std::string& name, PiecesType piecesType, PiecesEffectType effectType,
                                    ItemTypeEnum itemType, std::int32_t level);
    // The short forms pass the kinds they lack as none. The engine-object forms read the kinds and
    // the level from the object (a piece has no item kind, an item no piece or effect kind) and
    // give "" for none; the block form goes by the block's type (piece or item, else "").
    static std::string GetPiecesSpriteName(PiecesType piecesType, std::int32_t level);
    static std::string GetPiecesSpriteName(ItemTypeEnum itemType, std::int32_t level);
    static std::string GetPiecesSpriteName(const Pieces* pieces);
    static std::string GetPiecesSpriteName(const ItemBase* item);
    static std::string GetPiecesSpriteName(const BlockBase* block);
    static std::string GetBattleSkillIcon(PiecesType piecesType);
    // The new piece art adds "_new" to the plain colour pieces, their icons and the colour bomb.
    static void SetUseNewPieces(bool useNewPieces);
    static bool UseNewPieces();

    // ---- Cells, stars, sorting ----
    static bool IsTop(CoordinateInt offset);
    static bool IsTopLeft(CoordinateInt offset);
    static bool IsTopRight(CoordinateInt offset);
    static bool IsDown(CoordinateInt offset);
    static bool IsDownLeft(CoordinateInt offset);
    static bool IsDownRight(CoordinateInt offset);
    static bool IsLeft(CoordinateInt offset);
    static bool IsRight(CoordinateInt offset);
    // 0..3 for a score against the three star scores.
    static std::int32_t GetStar(std::int32_t score, std::int32_t oneStar, std::int32_t twoStar,
                                std::int32_t threeStar);
    // The board point of a cell (the engine's cell mapping) at depth z; a missing block is logged
    // and gives the origin.
    static plat::Vec3 GetPos(std::int32_t column, std::int32_t row, float z);
    static plat::Vec3 GetPos(const BlockBase* block, float z);
    // The own layer of a particle type (a layer value; the caller formats it). A few types sit
    // above the battle screen's canvas order; every type without a layer of its own gets -500.
    static std::int32_t GetOrderInLayer(std::int32_t particleType);
    static std::int32_t GetFormatSortingOrder(std::int32_t sortingOrder, bool multiplication);  // 20 x layer

    // ---- Fish paths ----
    // The fish path table by offset key (FishBezierFile::Key), filled when the battle's assets load.
    static const std::map<std::int32_t, FishBezierData>& FishBezierDatas();
    // Fills the table from the path file's text; a text that cannot be read leaves it empty
    // (logged), so every fish flies on computed points.
    static void LoadFishBezierDatas(std::string_view text);
    static void SetFishBezierDatas(std::map<std::int32_t, FishBezierData> table);

    // ---- Level configuration texts ----
    // "(1,2)+(3,4)": the cells never to be a fish target. An item that is not two decimal
    // integers is logged and skipped; an empty text gives none.
    static std::vector<CoordinateInt> ParseFishExceptPos(std::string_view text);
    // The gold-stage range of the global settings: end -1 is open. A text that is not a decimal
    // integer means no range.
    struct GoldStageRange {
        std::int32_t start = 0;
        std::int32_t end = -1;
        bool contains(std::int32_t levelId) const {
            return levelId >= start && (end == -1 || levelId <= end);
        }
    };
    static std::optional<GoldStageRange> ParseGoldStageRange(std::string_view startText,
                                                             std::string_view endText);
};

}  // namespace m3
