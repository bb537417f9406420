/*
 * Answers the lookups that battle views share: level ids become parsed level data, piece and item
 * kinds become target types and sprite names, cells become positions, particle types become
 * sorting orders, and configuration strings become cells, ranges and fish paths. Level data comes
 * from an installed text source, is parsed by the GameDirector and then cached; the chocolate
 * target icon draws on the same cache. The text source must therefore be set before the first
 * uncached level is asked for. State lives in function-local statics without locks, so all calls
 * belong on one thread. Bad input is mostly logged and answered with null, an empty value or a
 * fallback.
 */
#include "battle/BattleHelper.h"

#include "battle/BattleManager.h"
#include "battle/BattleObjectType.h"

#include "core/log/LogUtil.h"

#include "engine/blocks/BlockBase.h"
#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDefine.h"
#include "engine/director/GameDirector.h"
#include "engine/level/MissionControl.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <utility>

namespace m3 {
namespace {

// The one shared record behind the static methods. Clearing the level cache leaves the other
// fields as they are, including the text source and the sprite choice.
struct HelperState {
    BattleHelper::LevelTextSource levelTextSource;
    std::string levelRuntimeError;  // why the last ask for a level's data gave none
    // Callers hold pointers to the values. A std::map keeps its elements in place when others are
    // added, which a vector or a rehashing flat map would not do.
    std::map<std::string, LevelRuntimeData, std::less<>>
        levelRuntimeCache;  // by level key, never emptied in play
    bool useNewPieces = false;
};

// Built at first use, so it does not depend on the order in which static objects of other files
// are initialised.
HelperState& state() {
    static HelperState helper;
    return helper;
}

// Used for the coloured target icons. The piece sprites append the same suffix in place instead,
// to reuse the caller's string.
std::string withNew(std::string name) {
    if (state().useNewPieces) name += "_new";
    return name;
}

// Gives the number of an enum value for range checks, letter arithmetic and log lines.
std::int32_t code(auto value) {
    return static_cast<std::int32_t>(value);
}

// Accepts a text only if the whole of it is one decimal integer that fits 32 bits. "12" and "-3"
// are read; "", " 12", "+5", "12x" and "3000000000" give none.
std::optional<std::int32_t> parseDecimal(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character it cannot use, so comparing next with end is
    // what refuses "12x".
    if (text.empty() || error != std::errc() || next != end) return std::nullopt;
    return value;
}

// The particle types with a layer of their own, as runs of consecutive keys, in key order.
struct LayerRun {
    // Both ends belong to the run; a single type has first equal to last.
    std::int32_t first;
    std::int32_t last;
    std::int32_t layer;
};
// The runs ascend and do not overlap, and GetOrderInLayer takes the first that fits, so a new row
// must keep it that way or it would be hidden by an earlier one. Type 7 lies in {6, 8} and gives
// -253; type 3 lies in no run and gets kNoOwnLayer.
constexpr LayerRun kParticleLayers[] = {
    {2, 2, -214},      // Effect_Bomb_Small
    {4, 4, -215},      // Effect_Bomb_With_H_O_V
    {5, 5, -264},      // Effect_Chocolate_Black
    {6, 8, -253},      // Effect_Colorstone_A .. Effect_Colorstone_A_2
    {9, 11, -255},     // Effect_Colorstone_B .. Effect_Colorstone_B_2
    {12, 14, -252},    // Effect_Colorstone_C .. Effect_Colorstone_C_2
    {15, 17, -256},    // Effect_Colorstone_D .. Effect_Colorstone_D_2
    {18, 20, -257},    // Effect_Colorstone_E .. Effect_Colorstone_E_2
    {21, 23, -254},    // Effect_Colorstone_F .. Effect_Colorstone_F_2
    {24, 29, -251},    // Effect_Giftbox_A .. Effect_Giftbox_F
    {30, 35, -249},    // Effect_Icebrick_01 .. Effect_Icebrick_06
    {36, 37, -248},    // Effect_Icecake01 .. Effect_Icecake02
    {38, 42, -241},    // Effect_Snow_1 .. Effect_Snow_5
    {43, 44, -265},    // Effect_Chocolate_White_1 .. Effect_Chocolate_White_2
    {45, 46, -227},    // Effect_Liquorice_1 .. Effect_Liquorice_2_3
    {47, 52, -275},    // Effect_Piece_A .. Effect_Piece_F
    {53, 53, -274},    // Effect_Piece_Color
    {55, 55, -216},    // Effect_Line
    {58, 58, -224},    // Effect_Piece_Merge
    {59, 59, -202},    // Effect_Hammer
    {60, 60, -229},    // Effect_Vine
    {62, 62, -228},    // Effect_ChameleonUpdate
    {63, 64, -250},    // Effect_PoppingCandy .. Effect_PoppingCandy_Out
    {65, 65, -260},    // Effect_Skill_UpdatePiece
    {66, 66, -225},    // Effect_JellyCakeBomb
    {67, 68, -206},    // Effect_Color_Start .. Effect_Color_Start_New
    {71, 71, -205},    // Effect_Color_Point_Start
    {72, 72, -204},    // Effect_Color_Point_Final
    {73, 74, -208},    // Effect_ColorWithColor_Bomb .. Effect_ColorWithColor_Bomb_New
    {75, 75, -473},    // Effect_Move_NoticeFrame
    {76, 76, -259},    // Effect_PropThrow
    {79, 79, -201},    // Effect_EffectPieceSwap
    {80, 80, -200},    // Effect_InvalidSwap
    {81, 81, -223},    // Effect_Balloon_Boom
    {82, 82, -279},    // Effect_Fish
    {83, 83, -222},    // Effect_Fish_With_Fish
    {84, 84, -220},    // Effect_Fish_Target_Hit
    {85, 85, -219},    // Effect_Fish_Trail
    {87, 87, -267},    // Effect_Fence
    {88, 88, -268},    // Effect_Honey
    {89, 89, -246},    // Effect_BlackCandy
    {90, 90, -231},    // Effect_IceBox
    {91, 93, -230},    // Effect_HardStone_5 .. Effect_HardStone_1
    {94, 94, -484},    // Effect_SwapNotice_Down
    {95, 95, -281},    // Effect_SwapNotice_Up
    {96, 96, -282},    // Effect_SwapNotice_Single_Up
    {97, 97, -483},    // Effect_SwapNotice_Single_Down
    {98, 98, -272},    // Effect_Walnut
    {99, 99, -271},    // Effect_CatNest
    {101, 101, -270},  // Effect_Lamp
    {102, 103, -240},  // Effect_Shell_3_2 .. Effect_Shell_Match
    {104, 108, -239},  // Effect_SafeBox_5_4 .. Effect_SafeBox_1_0
    {109, 119, -233},  // Effect_Curtain_Score .. Effect_Curtain_Clear_Chain_9
    {120, 125, -237},  // Effect_Potion_A .. Effect_Potion_F
    {126, 126, -238},  // Effect_Potion_Break
    {127, 127, -246},  // Effect_BlackCandy_Match
    {131, 131, -245},  // Effect_Cup_Holder_Bg
    {132, 132, -244},  // Effect_Cup_Holder
    {133, 133, -236},  // Effect_Bowling_Box
    {134, 134, -235},  // Effect_Bowling_Door
    {135, 135, -243},  // Effect_DogFood
    {136, 136, -242},  // Effect_Butter
    {137, 138, -247},  // Effect_CeramicTile_01 .. Effect_CeramicTile_02
    {139, 140, -234},  // Effect_IceCrusher_Break .. Effect_IceCrusher_Out
};
// Lower than every layer in the table, whose lowest is -484, so a type without an entry sorts
// beneath those that have one.
constexpr std::int32_t kNoOwnLayer = -500;

// Both coordinates must match exactly, so an offset counts as a direction only when it equals that
// direction's constant.
bool same(CoordinateInt a, CoordinateInt b) {
    return a.column == b.column && a.row == b.row;
}

}  // namespace

// ---- Levels ----

std::string BattleHelper::GetLevelIdStr(std::int32_t levelId) {
    return "Level_" + std::to_string(levelId);
}

// Meaningful right after a null or empty answer: a cache hit returns without touching the text.
// The reference follows later loads, so copy the string to keep it.
const std::string& BattleHelper::LevelRuntimeError() {
    return state().levelRuntimeError;
}

// Levels already cached go on being served from the old source's text; call ClearLevelRuntimeCache
// as well if they should be read again.
void BattleHelper::SetLevelTextSource(LevelTextSource source) {
    state().levelTextSource = std::move(source);
}

// Looks in the cache, then asks the text source and parses the answer. Level 12 is looked up and
// requested as "Level_12". Null means there was no text or the engine refused it, with the reason
// in LevelRuntimeError. The pointer is borrowed from the cache and holds until
// ClearLevelRuntimeCache.
const LevelRuntimeData* BattleHelper::GetLevelRuntimeData(std::int32_t levelId) {
    const std::string key = GetLevelIdStr(levelId);
    auto& cache = state().levelRuntimeCache;
    if (auto found = cache.find(key); found != cache.end()) return &found->second;
    LogUtil::Log("GetLevelRuntimeData,Sync load levelJsonStr!");
    std::optional<std::string> text;
    // Calling an empty std::function throws, so an unset source is treated like one that has no
    // text for the level.
    if (state().levelTextSource) text = state().levelTextSource(key);
    if (!text) {
        LogUtil::LogError("GetLevelRuntimeData failed,Preload Level " + std::to_string(levelId) + " first!");
        state().levelRuntimeError = "no level text";
        return nullptr;
    }
    std::optional<LevelRuntimeData> data = GetLevelRuntimeData(*text);
    // A failure is not cached, so the next request asks the source again and can succeed once the
    // text is there.
    if (!data) return nullptr;
    // Points into the map's own element, not at the local data, which has just been moved from.
    return &cache.insert_or_assign(key, std::move(*data)).first->second;
}

// Parses a text without looking at or filling the cache. The element scan must succeed; the target
// scan may fail and then merely leaves MissionDatas empty.
std::optional<LevelRuntimeData> BattleHelper::GetLevelRuntimeData(std::string_view levelText) {
    const GameDirector& director = GameDirector::getInstance();
    LevelRuntimeData data;
    // The view is borrowed for the call, so the text is copied into the result.
    data.LevelJsonStr = std::string(levelText);
    const Result<> elements = director.loadElementTypeWithData(levelText, data.ElementDatas);
    if (!elements) {
        LogUtil::LogError("GetLevelRuntimeData: " + elements.error());
        state().levelRuntimeError = elements.error();
        return std::nullopt;
    }
    // From here on the level counts as loaded; a failed target scan below only warns and does not
    // set the error again.
    state().levelRuntimeError.clear();
    // A level the target scan cannot read (one without a "mission" entry) still plays: no targets.
    Result<GameDirector::MissionCountMap> missions = director.loadMissionWithData(levelText);
    if (missions)
        data.MissionDatas = std::move(missions.value());
    else
        LogUtil::LogWarning("GetLevelRuntimeData: " + missions.error());
    // The two flags are worked out once here so that GetMissionSpriteName can choose the chocolate
    // icon without scanning the elements.
    data.ExistBlackChocolate = data.ElementDatas.contains(MyElement::Ele_Chocolate);
    data.ExistWhiteChocolate = data.ElementDatas.contains(MyElement::Ele_WhiteChoc);
    return data;
}

// Every pointer GetLevelRuntimeData handed out earlier dangles after this, so call it only when no
// view still holds one.
void BattleHelper::ClearLevelRuntimeCache() {
    state().levelRuntimeCache.clear();
}

// ---- Targets and sprites ----

MissionTypeEnum BattleHelper::GetPiecesMissionType(ItemTypeEnum itemType) {
    return GetPiecesMissionType(PiecesType::PiecesType_None, PiecesEffectType::PiecesEffect_None, itemType);
}

// Tries the piece type, then the effect, then the item, and the first that has a target wins. A
// jade rock with the bomb effect skips the piece table and gives Mission_EffectBomb; with no
// effect and no item it gives Mission_None.
MissionTypeEnum BattleHelper::GetPiecesMissionType(PiecesType piecesType, PiecesEffectType effectType,
                                                   ItemTypeEnum itemType) {
    using M = MissionTypeEnum;
    // The engine's piece table, less the pieces the battle gives no target of their own (the jade
    // rock: its effect or nothing).
    static constexpr PiecesType kNotFlown[] = {PiecesType::PiecesType_JadeRock};
    if (std::find(std::begin(kNotFlown), std::end(kNotFlown), piecesType) == std::end(kNotFlown)) {
        const M byPiece = MissionControl::getMissionTypeWithPiecesType(piecesType);
        if (byPiece != M::Mission_None) return byPiece;
    }
    // Both line directions count towards one target. An effect without a case here falls through
    // to the item.
    switch (effectType) {
        case PiecesEffectType::PiecesEffect_Vertical:
        case PiecesEffectType::PiecesEffect_Horizontal: return M::Mission_EffectHorVer;
        case PiecesEffectType::PiecesEffect_Bomb: return M::Mission_EffectBomb;
        case PiecesEffectType::PiecesEffect_Color: return M::Mission_EffectColor;
        case PiecesEffectType::PiecesEffect_Dice: return M::Mission_Dice;
        default: break;
    }
    using I = ItemTypeEnum;
    // Several items can feed one target: dark and white chocolate share Mission_Chocolate, and the
    // two marshmallow items share Mission_Marshmallow.
    switch (itemType) {
        case I::ItemType_IceCake: return M::Mission_Ice;
        case I::ItemType_Snow: return M::Mission_Snow;
        case I::ItemType_Chocolate:
        case I::ItemType_WhiteChoc: return M::Mission_Chocolate;
        case I::ItemType_ColourStone: return M::Mission_ColourStone;
        case I::ItemType_BearBottomIce: return M::Mission_BearBottomIce;
        case I::ItemType_Jam: return M::Mission_Jam;
        case I::ItemType_Marshmallow_Lump:
        case I::ItemType_Marshmallow_Net: return M::Mission_Marshmallow;
        case I::ItemType_PoppingCandy: return M::Mission_PoppingCandy;
        case I::ItemType_BearInHoney: return M::Mission_BearInHoney;
        case I::ItemType_HardStone: return M::Mission_HardStone;
        case I::ItemType_Lamp: return M::Mission_Lamp;
        case I::ItemType_FruitDish: return M::Mission_FruitDish;
        case I::ItemType_Cat: return M::Mission_Cat;
        case I::ItemType_MailBox: return M::Mission_Mail;
        case I::ItemType_SafeBox: return M::Mission_SafeBox;
        case I::ItemType_Potion: return M::Mission_Potion;
        case I::ItemType_CupHolder: return M::Mission_Cup;
        case I::ItemType_Bowling: return M::Mission_Bowling;
        case I::ItemType_Butter: return M::Mission_Butter;
        case I::ItemType_CeramicTile: return M::Mission_CeramicTile;
        case I::ItemType_DogFood: return M::Mission_DogFood;
        case I::ItemType_IceCrusher: return M::Mission_IceCrusher;
        default: return M::Mission_None;
    }
}

// The level id matters for the chocolate target only, as its icon depends on which kinds of
// chocolate the level holds. An unknown target logs an error and gives an empty string, so callers
// must be ready for that.
std::string BattleHelper::GetMissionSpriteName(MissionTypeEnum missionType, std::int32_t levelId) {
    using M = MissionTypeEnum;
    std::string name;
    const std::int32_t kind = code(missionType);
    // Relies on ColorA to ColorF being consecutive. A kind two past ColorA gives 'A' + 2 = 'C',
    // thus "target_icon_qizi_C", or "target_icon_qizi_C_new" with the new pieces.
    if (kind >= code(M::Mission_ColorA) && kind <= code(M::Mission_ColorF)) {
        name = withNew(std::string("target_icon_qizi_") +
                       static_cast<char>('A' + kind - code(M::Mission_ColorA)));
    } else if (missionType == M::Mission_Chocolate) {
        // May load and parse the level on the spot if it is not cached yet. If that fails, both
        // flags are false, the name stays empty and the error below is logged.
        const LevelRuntimeData* level = GetLevelRuntimeData(levelId);
        const bool black = level != nullptr && level->ExistBlackChocolate;
        const bool white = level != nullptr && level->ExistWhiteChocolate;
        name = black && white ? "target_icon_chocolate"
               : black        ? "target_icon_chocolate_dark"
               : white        ? "target_icon_chocolate_white"
                              : "";
    } else {
        // Built on first use and shared by later calls. A target type left out of it ends with an
        // empty name.
        static const std::map<M, const char*> kIcons = {
            {M::Mission_CollectA, "target_icon_collectA"},
            {M::Mission_CollectB, "target_icon_collectB"},
            {M::Mission_Ice, "target_icon_ice_cube"},
            {M::Mission_Snow, "target_icon_snow"},
            {M::Mission_ColourStone, "target_icon_color_stone"},
            {M::Mission_BearBottomIce, "target_icon_bear_bottom_ice"},
            {M::Mission_Jam, "target_icon_jam"},
            {M::Mission_Marshmallow, "target_icon_marshmallow"},
            {M::Mission_PoppingCandy, "target_PoppingCandy"},
            {M::Mission_BearInHoney, "target_icon_bear_in_honey"},
            {M::Mission_HardStone, "target_icon_hard_stone"},
            {M::Mission_Liquorice, "target_icon_liquorice"},
            {M::Mission_Walnut, "target_icon_walnut"},
            {M::Mission_Lamp, "target_icon_lamp"},
            {M::Mission_FruitDish, "target_icon_fruit_dish"},
            {M::Mission_Balloon, "target_icon_bubble"},
            {M::Mission_Cat, "target_icon_cat"},
            {M::Mission_Mail, "target_icon_bread"},
            {M::Mission_Pearl, "target_ssh"},
            {M::Mission_SafeBox, "target_SafeBox"},
            {M::Mission_Potion, "target_potion"},
            {M::Mission_WoodBox, "target_icon_wood_box"},
            {M::Mission_Cup, "target_icon_cup_holder"},
            {M::Mission_Bowling, "target_icon_bowling_1"},
            {M::Mission_Butter, "target_icon_butter"},
            {M::Mission_CeramicTile, "target_icon_ceramictile"},
            {M::Mission_DogFood, "target_icon_bee"},
            {M::Mission_Dice, "target_icon_dice"},
            {M::Mission_IceCrusher, "target_icon_icicle"},
        };
        if (auto found = kIcons.find(missionType); found != kIcons.end()) name = found->second;
    }
    if (name.empty()) LogUtil::LogError("目标类型" + std::to_string(kind) + "没有对应图片！");
    return name;
}

// Returns a new string for convenience; code that asks often can use the overload below and keep
// one string.
std::string BattleHelper::GetPiecesSpriteName(PiecesType piecesType, PiecesEffectType effectType,
                                              ItemTypeEnum itemType, std::int32_t level) {
    std::string name;
    GetPiecesSpriteName(name, piecesType, effectType, itemType, level);
    return name;
}

// Fills name in three stages, each tried only while name is still empty: piece type, effect, item.
// A coloured piece that carries the bomb effect is therefore named by its colour, and
// "Effect_Bomb" comes up only when the piece type gave nothing. On failure name is left empty and
// an error is logged.
void BattleHelper::GetPiecesSpriteName(std::string& name, PiecesType piecesType, PiecesEffectType effectType,
                                       ItemTypeEnum itemType, std::int32_t level) {
    using P = PiecesType;
    using E = PiecesEffectType;
    using I = ItemTypeEnum;
    const std::int32_t piece = code(piecesType);
    // Built in place: the caller's string keeps its storage from one name to the next.
    name.clear();
    // Sixteen characters hold any 32-bit integer, the longest being "-2147483648" with eleven. The
    // view lv points into this buffer, so it must not leave the method.
    char digits[16];
    const auto [digitsEnd, digitsError] = std::to_chars(digits, digits + sizeof digits, level);
    const std::string_view lv(digits,
                              digitsError == std::errc() ? static_cast<std::size_t>(digitsEnd - digits) : 0);
    // The letter is found by distance from PiecesType_A, which needs A to F to be consecutive in
    // the enum.
    if (piece >= code(P::PiecesType_A) && piece <= code(P::PiecesType_F)) {
        const char colour = static_cast<char>('A' + piece - code(P::PiecesType_A));
        // The order of these tests decides: the colour stone item beats the effect, and dice, gift
        // and chameleon beat the plain piece. Other effects do not change a coloured piece's name.
        if (itemType == I::ItemType_ColourStone) {
            name.append("Item_ColourStone_").push_back(colour);
        } else if (effectType == E::PiecesEffect_Dice) {
            name.append("Item_dice_").push_back(colour);
            name.append("_01");
        } else if (effectType == E::PiecesEffect_Gift) {
            name.append("Effect_Gift_").push_back(colour);
        } else if (effectType == E::PiecesEffect_Chameleon) {
            name.append("Effect_Chameleon_").push_back(colour);
        } else {
            name.append("Pieces_").push_back(colour);
            // Of the coloured names in this branch only the plain piece has a "_new" form; the
            // stone, dice, gift and chameleon names ignore the setting.
            if (state().useNewPieces) name.append("_new");
        }
    } else if (piecesType == P::PiecesType_CollectA) {
        name.assign("Pieces_CollectA");
    } else if (piecesType == P::PiecesType_CollectB) {
        name.assign("Pieces_CollectB");
    } else if (piecesType == P::PiecesType_Liquorice) {
        name.assign("Pieces_Liquorice");
    } else if (piecesType == P::PiecesType_Walnut) {
        name.assign("Pieces_Walnut_").append(lv);
    } else if (piecesType == P::PiecesType_Balloon) {
        name.assign("Item_balloon");
    } else if (piecesType == P::PiecesType_Shell) {
        name.assign("Pieces_ssh");
    }
    // Reached with an empty name when the piece type has no sprite of its own, such as
    // PiecesType_None passed by the item overloads.
    if (name.empty()) {
        switch (effectType) {
            case E::PiecesEffect_Fish: name.assign("Effect_Fish1A"); break;
            case E::PiecesEffect_Vertical: name.assign("Effect_Vertical"); break;
            case E::PiecesEffect_Horizontal: name.assign("Effect_Horizontal"); break;
            case E::PiecesEffect_Bomb: name.assign("Effect_Bomb"); break;
            case E::PiecesEffect_Color:
                name.assign("Effect_Color");
                if (state().useNewPieces) name.append("_new");
                break;
            default: break;
        }
    }
    if (name.empty()) {
        // Items whose look depends on their level append it: an ice cake at level 3 gives
        // "Item_IceCake_3". The others have one sprite and ignore the level.
        switch (itemType) {
            case I::ItemType_IceCake: name.assign("Item_IceCake_").append(lv); break;
            case I::ItemType_Snow: name.assign("Item_Snow_").append(lv); break;
            case I::ItemType_Vine: name.assign("Item_Vine_").append(lv); break;
            case I::ItemType_IceBrick: name.assign("Item_IceBrick_").append(lv); break;
            case I::ItemType_Honey: name.assign("Item_Honey_").append(lv); break;
            case I::ItemType_BlackCandy: name.assign("Item_BlackCandy_").append(lv); break;
            case I::ItemType_IceBox: name.assign("Item_IceBox_").append(lv); break;
            case I::ItemType_CeramicTile: name.assign("Item_CeramicTile_").append(lv); break;
            case I::ItemType_Chocolate: name.assign("Item_Chocolate"); break;
            case I::ItemType_ChocMachine: name.assign("Item_ChocMachine"); break;
            case I::ItemType_BearBottomIce: name.assign("Item_BearBottomIce"); break;
            case I::ItemType_Jam: name.assign("Item_Jam"); break;
            case I::ItemType_BearInHoney: name.assign("Item_BearInHoney"); break;
            case I::ItemType_Lamp: name.assign("Item_Lamp"); break;
            case I::ItemType_WhiteChoc:
                // Only level 2 has a name here; any other level leaves name empty and ends in the
                // error below.
                if (level == 2) name.assign("Item_Chocolate_floor_w_16");
                break;
            default: break;
        }
    }
    if (name.empty()) {
        // The four numbers are piece type, effect, item type and level, in that order.
        LogUtil::LogError("获取棋子图片失败，" + std::to_string(piece) + "," +
                          std::to_string(code(effectType)) + "," + std::to_string(code(itemType)) + "," +
                          std::to_string(level));
    }
}

std::string BattleHelper::GetPiecesSpriteName(PiecesType piecesType, std::int32_t level) {
    return GetPiecesSpriteName(piecesType, PiecesEffectType::PiecesEffect_None, ItemTypeEnum::ItemType_None,
                               level);
}

std::string BattleHelper::GetPiecesSpriteName(ItemTypeEnum itemType, std::int32_t level) {
    return GetPiecesSpriteName(PiecesType::PiecesType_None, PiecesEffectType::PiecesEffect_None, itemType,
                               level);
}

// Null gives an empty string without a log line, so an empty cell can be passed directly. The
// effect comes from the piece itself, while the item type is passed as none.
std::string BattleHelper::GetPiecesSpriteName(const Pieces* pieces) {
    if (pieces == nullptr) return {};
    return GetPiecesSpriteName(pieces->PiecesType.get(), pieces->EffectType(), ItemTypeEnum::ItemType_None,
                               pieces->ItemLevel());
}

std::string BattleHelper::GetPiecesSpriteName(const ItemBase* item) {
    if (item == nullptr) return {};
    return GetPiecesSpriteName(PiecesType::PiecesType_None, PiecesEffectType::PiecesEffect_None,
                               item->ItemType, item->ItemLevel());
}

// Picks the overload by the block's own type tag. Should the tag and the real class disagree,
// dynamic_cast gives null and the result is an empty string. Blocks of other types also give an
// empty string, without an error.
std::string BattleHelper::GetPiecesSpriteName(const BlockBase* block) {
    if (block == nullptr) return {};
    switch (block->BlockType) {
        case BlockTypeEnum::Block_Pieces: return GetPiecesSpriteName(dynamic_cast<const Pieces*>(block));
        case BlockTypeEnum::Block_Item: return GetPiecesSpriteName(dynamic_cast<const ItemBase*>(block));
        default: return {};
    }
}

// The list is indexed by distance from PiecesType_A, so its order must follow the enum: two past A
// picks "icon_qz_p". The range check keeps the index within the six entries; other pieces log an
// error and give an empty string.
std::string BattleHelper::GetBattleSkillIcon(PiecesType piecesType) {
    static constexpr std::array<const char*, 6> kIcons = {"icon_qz_r", "icon_qz_w", "icon_qz_p",
                                                          "icon_qz_b", "icon_qz_g", "icon_qz_o"};
    const std::int32_t piece = code(piecesType);
    if (piece >= code(PiecesType::PiecesType_A) && piece <= code(PiecesType::PiecesType_F))
        return kIcons[static_cast<std::size_t>(piece - code(PiecesType::PiecesType_A))];
    LogUtil::LogError("获取关卡技能Icon失败,piecesType = " + std::to_string(piece));
    return {};
}

// Affects names built from now on: the coloured target icons, the plain coloured pieces and the
// colour effect. Sprites already chosen by a view stay until it asks again.
void BattleHelper::SetUseNewPieces(bool useNewPieces) {
    state().useNewPieces = useNewPieces;
}

bool BattleHelper::UseNewPieces() {
    return state().useNewPieces;
}

// ---- Cells, stars, sorting ----

bool BattleHelper::IsTop(CoordinateInt offset) {
    // The direction tests compare with the engine's own constants, so which way rows grow is
    // decided in MatchDefine and not repeated here.
    return same(offset, MatchDefine::CoorDirection_Top);
}
bool BattleHelper::IsTopLeft(CoordinateInt offset) {
    return same(offset, MatchDefine::CoorDirection_TopLeft);
}
bool BattleHelper::IsTopRight(CoordinateInt offset) {
    return same(offset, MatchDefine::CoorDirection_TopRight);
}
bool BattleHelper::IsDown(CoordinateInt offset) {
    return same(offset, MatchDefine::CoorDirection_Bottom);
}
bool BattleHelper::IsDownLeft(CoordinateInt offset) {
    return same(offset, MatchDefine::CoorDirection_BottomLeft);
}
bool BattleHelper::IsDownRight(CoordinateInt offset) {
    return same(offset, MatchDefine::CoorDirection_BottomRight);
}
bool BattleHelper::IsLeft(CoordinateInt offset) {
    return same(offset, MatchDefine::CoorDirection_Left);
}
bool BattleHelper::IsRight(CoordinateInt offset) {
    return same(offset, MatchDefine::CoorDirection_Right);
}

// Checks from the highest threshold down, and reaching a threshold is enough. With 1000, 2000 and
// 3000, a score of 2000 gives 2 and 999 gives 0. The thresholds are taken to ascend; if all are 0,
// a score of 0 already gives 3.
std::int32_t BattleHelper::GetStar(std::int32_t score, std::int32_t oneStar, std::int32_t twoStar,
                                   std::int32_t threeStar) {
    if (score >= threeStar) return 3;
    if (score >= twoStar) return 2;
    if (score >= oneStar) return 1;
    return 0;
}

// The engine places the cell, so views and engine agree on the board's layout; z is passed through
// unchanged for the caller's depth.
plat::Vec3 BattleHelper::GetPos(std::int32_t column, std::int32_t row, float z) {
    const MatchVec2 point = GameDirector::getInstance().pointForColumnRow(column, row);
    return {point.X(), point.Y(), z};
}

// A null block is logged and gives the origin with z 0, not the z that was passed in.
plat::Vec3 BattleHelper::GetPos(const BlockBase* block, float z) {
    if (block == nullptr) {
        LogUtil::LogError("GetPos error,block is null!");
        return {0.0f, 0.0f, 0.0f};
    }
    return GetPos(block->Column, block->Row, z);
}

// Types tied to the battle UI are answered first, relative to its sorting order; the rest come
// from the fixed table. With a UI order of 100, Effect_Step_To_Board gives 102,
// Effect_BearBottomIce 111 and Effect_Mail_Trail 101.
std::int32_t BattleHelper::GetOrderInLayer(std::int32_t particleType) {
    const BattleManager* battle = BattleManager::getInstance();
    // Without a battle the base is 0, so Effect_Step_To_Board still gives 2, while the other two
    // UI types drop to kNoOwnLayer.
    const std::int32_t ui = battle != nullptr ? battle->CurrentBattleUIData.SortingOrder : 0;
    switch (particleType) {
        case toBattleObjectType(EBattleParticleType::Effect_Step_To_Board): return ui + 2;
        case toBattleObjectType(EBattleParticleType::Effect_BearBottomIce):
            return battle != nullptr ? ui + 11 : kNoOwnLayer;
        case toBattleObjectType(EBattleParticleType::Effect_Mail_Trail):
            return battle != nullptr ? ui + 1 : kNoOwnLayer;
        default: break;
    }
    for (const LayerRun& run : kParticleLayers) {
        if (particleType >= run.first && particleType <= run.last) return run.layer;
    }
    return kNoOwnLayer;
}

// Spreading the orders by 20 leaves room for parts between neighbours: 3 and 4 become 60 and 80.
// Without multiplication the order comes back unchanged.
std::int32_t BattleHelper::GetFormatSortingOrder(std::int32_t sortingOrder, bool multiplication) {
    return multiplication ? sortingOrder * 20 : sortingOrder;
}

// ---- Level configuration texts ----

std::vector<CoordinateInt> BattleHelper::ParseFishExceptPos(std::string_view text) {
    // Reads cells separated by plus signs: "(1,2)+(3,4)" gives column 1 row 2, then column 3 row
    // 4. Order and duplicates are kept. A bad entry is logged and skipped without losing the
    // others, and an empty text gives an empty list.
    std::vector<CoordinateInt> cells;
    while (!text.empty()) {
        const std::size_t plus = text.find('+');
        const std::string_view item = text.substr(0, plus);
        // Always shortens the text, so the loop ends. After a closing plus, as in "(1,2)+",
        // nothing is left and no empty entry is reported; a doubled plus in the middle does
        // produce one, which is skipped.
        text = plus == std::string_view::npos ? std::string_view() : text.substr(plus + 1);
        std::string bare;
        // Brackets are dropped wherever they stand, so "1,2" reads the same as "(1,2)". Spaces
        // stay, and parseDecimal then refuses an entry like "(1, 2)".
        for (char c : item)
            if (c != '(' && c != ')') bare += c;
        // Splits at the first comma, so a third number ends up in the row's text: "1,2,3" leaves
        // "2,3", which is refused.
        const std::size_t comma = bare.find(',');
        const std::optional<std::int32_t> column =
            comma == std::string::npos ? std::nullopt : parseDecimal(std::string_view(bare).substr(0, comma));
        const std::optional<std::int32_t> row = comma == std::string::npos
                                                    ? std::nullopt
                                                    : parseDecimal(std::string_view(bare).substr(comma + 1));
        if (!column || !row) {
            LogUtil::LogError("FishExceptPos: skipped \"" + LogUtil::ShortText(item, 40) +
                              "\", not a column and a row");
            continue;
        }
        cells.emplace_back(*column, *row);
    }
    return cells;
}

// Both texts must be whole integers; if either is not, there is no range at all rather than half
// of one. The two bounds are returned as read, without being compared.
std::optional<BattleHelper::GoldStageRange> BattleHelper::ParseGoldStageRange(std::string_view startText,
                                                                              std::string_view endText) {
    const std::optional<std::int32_t> start = parseDecimal(startText);
    const std::optional<std::int32_t> end = parseDecimal(endText);
    if (!start || !end) {
        LogUtil::LogError("GoldStage3Start/End: not integers, no gold-stage range");
        return std::nullopt;
    }
    return GoldStageRange{*start, *end};
}

}  // namespace m3

namespace m3 {
namespace {

// Kept apart from HelperState and likewise built at first use. The reader and both writers below
// go through this one table.
std::map<std::int32_t, FishBezierData>& fishPaths() {
    static std::map<std::int32_t, FishBezierData> table;  // main thread, like the level cache
    return table;
}

}  // namespace

// A reference to the live table, not a copy: loading or setting paths changes what it shows, and
// pointers to single entries do not survive that.
const std::map<std::int32_t, FishBezierData>& BattleHelper::FishBezierDatas() {
    return fishPaths();
}

// Replaces the whole table with the records of the text; nothing is merged with what was there
// before.
void BattleHelper::LoadFishBezierDatas(std::string_view text) {
    Result<std::vector<FishBezierData>> records = FishBezierFile::Parse(text, "FishBezierConfig");
    if (!records) {
        LogUtil::LogError(records.error());
        // A refused text leaves no paths at all, so the fish do not go on with those of an earlier
        // configuration.
        fishPaths().clear();
        return;
    }
    fishPaths() = FishBezierFile::Table(records.value());
}

// Takes a ready table in place of a parsed text. It is passed by value and moved in, so a caller
// can hand over its own without a copy.
void BattleHelper::SetFishBezierDatas(std::map<std::int32_t, FishBezierData> table) {
    fishPaths() = std::move(table);
}

}  // namespace m3
