// m3sim: the headless runner of the match-3 engine.
//   m3sim play LEVEL.json [options]               plays the level to its game over (LevelRunner)
//   m3sim check LEVEL.json [--config FILE.yaml]   loads a level once, as play does (its first
//                                                 board built), and prints what it holds
//   m3sim config FILE.yaml                        reads an engine configuration and prints a summary
// Exit codes: 0 done, 1 no game over within --max-frames, 2 bad input (one line on stderr naming
// the file and what is wrong).

#include "tools/m3sim/LevelReport.h"
#include "tools/m3sim/LevelRunner.h"

#include "engine/blocks/MyElement.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/PiecesType.h"
#include "engine/core/RecordMission.h"
#include "engine/director/GameDirector.h"
#include "engine/items/DropElementTypeEnum.h"
#include "engine/items/ItemPiecesCreate.h"
#include "engine/level/LevelDataLoader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kExitDone = m3sim::LevelRunner::kExitDone;
constexpr int kExitBadInput = m3sim::LevelRunner::kExitBadInput;

constexpr const char* kCheckUsage =
    "m3sim check LEVEL.json [--config FILE.yaml]\n"
    "           load a level (with the bundled engine configuration unless --config names\n"
    "           another), build its first board as play does, and print its board, elements,\n"
    "           missions, limits and star scores; warnings on stderr (exit 0) name values\n"
    "           nothing will use: unknown element codes, mission kinds nothing credits,\n"
    "           targets of 0 or below, star scores out of order, missions for something no\n"
    "           cell or spawner of the level can produce or for more than it can ever produce,\n"
    "           a first board that some seeds cannot build, times that cannot reach a game over\n";

constexpr const char* kConfigUsage =
    "m3sim config FILE.yaml\n"
    "           read an engine configuration and print a summary\n";

// After the play command's own lines (LevelRunner::kPlayUsage).
constexpr const char* kUsage =
    "       m3sim check LEVEL.json [--config FILE.yaml]\n"
    "           load a level (with the bundled engine configuration unless --config names\n"
    "           another), build its first board as play does, and print its board, elements,\n"
    "           missions, limits and star scores; warnings on stderr (exit 0) name values\n"
    "           nothing will use: unknown element codes, mission kinds nothing credits,\n"
    "           targets of 0 or below, star scores out of order, missions for something no\n"
    "           cell or spawner of the level can produce or for more than it can ever produce,\n"
    "           a first board that some seeds cannot build, times that cannot reach a game over\n"
    "       m3sim config FILE.yaml\n"
    "           read an engine configuration and print a summary\n"
    "       m3sim --help, m3sim COMMAND --help\n"
    "exit codes: 0 done, 1 no game over within --max-frames (play), 2 bad input (one line on\n"
    "stderr naming the file and the fault)\n";

// The error goes out as one line, whatever the file name or the text held.
int fail(int exitCode, std::string message) {
    for (char& c : message) {
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    std::fprintf(stderr, "m3sim: %s\n", message.c_str());
    return exitCode;
}

int badInput(std::string message) {
    return fail(kExitBadInput, std::move(message));
}

std::string pairsText(const std::vector<int>& offsets) {
    std::string out;
    for (size_t i = 0; i + 1 < offsets.size(); i += 2) {
        if (!out.empty()) out += ' ';
        out += '(' + std::to_string(offsets[i]) + ',' + std::to_string(offsets[i + 1]) + ')';
    }
    return out.empty() ? "none" : out;
}

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string listText(const std::vector<int>& values) {
    std::string out;
    for (int v : values) out += (out.empty() ? "" : ", ") + std::to_string(v);
    return '[' + out + ']';
}

void printSummary(const std::string& path, const m3::MatchConfig& c) {
    std::printf("engine configuration %s\n", path.c_str());
    std::printf("  game model          %d (section \"%s\")\n", c.gameModel(), c.optionSectionName());
    std::printf("  drop model          %d (%s)\n", c.Cof_DropModel,
                c.Cof_DropModel == 1 ? "gravity" : "directional");
    std::printf("  drop speeds         start %g, up %g, max %g\n", c.Cof_VerticalDropSpeedStart,
                c.Cof_VerticalDropSpeedUp, c.Cof_VerticalDropMaxSpeed);
    if (c.Cof_DropModel == 1) {
        std::printf("  slant drop          speed %g, gap %g; transmitter start %g\n", c.Cof_SlantDropSpeed,
                    c.Cof_SlantDropGapWithNeighbor, c.Cof_TransDropSpeedStart);
    }
    std::printf("  board window        %d x %d cells, tile %g x %g\n", c.Cof_ColumnNum, c.Cof_RowNum,
                c.Cof_TileWidth, c.Cof_TileHeight);
    std::printf("  swap in matching    %s\n", c.Cof_SwapInMatching == 2 ? "yes" : "no");
    std::printf("  swap / back / force %g / %g / %g s\n", c.Cof_SwapPiecesTime, c.Cof_SwapBackPiecesTime,
                c.Cof_ForceSwapTime);
    std::printf("  match / combine     %g / %g s\n", c.Cof_PiecesMatchNeedTime, c.Cof_PiecesCombineTime);
    std::printf("  shuffle wait        %g s (booster %g s)\n", c.Cof_ShuffleWaitTime,
                c.Cof_UseItemShuffleWaitTime);
    std::printf("  mission default     %g s\n", c.Cof_CompleteMissionDefault);
    std::printf("  settings            %d scalar settings and 5 lists\n",
                m3::MatchConfig::scalarSettingCount);
    std::printf("  ExcludePiecesType   %s\n", listText(c.Cof_ExcludePiecesType).c_str());
    std::printf("  bomb range          %zu cells: %s\n", c.Cof_Match_Bomb_Range.size() / 2,
                pairsText(c.Cof_Match_Bomb_Range).c_str());
    std::printf("  bomb with bomb      %zu cells: %s\n", c.Cof_Match_BombWithBomb_Range.size() / 2,
                pairsText(c.Cof_Match_BombWithBomb_Range).c_str());
    std::string delays;
    for (const auto& [mission, seconds] : c.Cof_CompleteMissionDelayTimeInfo) {
        delays += (delays.empty() ? "" : ", ") + std::to_string(mission) + ": " + number(seconds) + " s";
    }
    std::printf("  mission delays      %s\n", delays.empty() ? "none" : delays.c_str());
    std::string weights;
    for (const auto& [effect, weight] : c.Cof_StepToEffectWeight) {
        weights += (weights.empty() ? "" : ", ") + std::to_string(effect) + " -> " + std::to_string(weight);
    }
    std::printf("  step effect weights %s (1 fish, 2 vertical, 3 horizontal, 4 bomb)\n", weights.c_str());
}

int runConfig(const std::string& path) {
    m3::EngineContext context;
    const m3::Result<> read = m3sim::LevelRunner::loadConfig(context.config(), path);
    if (!read) return badInput(read.error());
    printSummary(path, context.config());
    return kExitDone;
}

void warn(const std::string& path, const std::string& what) {
    std::string line = "m3sim: warning: " + path + ": " + what;
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

using m3::MissionTypeEnum;
using m3::MyElement;
using m3::PiecesType;
using Drop = m3::DropElementTypeEnum;

// What can put on the board the things a mission kind counts: element codes (on the board, or
// placed later at random or out of gift pieces), a piece type (a colour the level enables, or
// pieces on the first board), a dice piece, and a kind spawners may drop. Kinds met by play
// itself (special pieces, swaps) have no row.
struct MissionSource {
    MissionTypeEnum mission;
    std::array<MyElement, 3> elements;
    PiecesType piece = PiecesType::PiecesType_None;
    Drop drop = Drop::DropElementType_None;
    bool dice = false;
};

constexpr MyElement kNo = MyElement::Ele_None;
constexpr PiecesType kNoPiece = PiecesType::PiecesType_None;
constexpr Drop kNoDrop = Drop::DropElementType_None;

constexpr MissionSource kMissionSources[] = {
    {MissionTypeEnum::Mission_ColorA, {kNo, kNo, kNo}, PiecesType::PiecesType_A},
    {MissionTypeEnum::Mission_ColorB, {kNo, kNo, kNo}, PiecesType::PiecesType_B},
    {MissionTypeEnum::Mission_ColorC, {kNo, kNo, kNo}, PiecesType::PiecesType_C},
    {MissionTypeEnum::Mission_ColorD, {kNo, kNo, kNo}, PiecesType::PiecesType_D},
    {MissionTypeEnum::Mission_ColorE, {kNo, kNo, kNo}, PiecesType::PiecesType_E},
    {MissionTypeEnum::Mission_ColorF, {kNo, kNo, kNo}, PiecesType::PiecesType_F},
    {MissionTypeEnum::Mission_CollectA,
     {MyElement::Ele_CollectionCreator, MyElement::Ele_CollectionCreatePos, kNo},
     PiecesType::PiecesType_CollectA,
     Drop::DropElementType_Collect},
    {MissionTypeEnum::Mission_CollectB,
     {MyElement::Ele_CollectionCreator, MyElement::Ele_CollectionCreatePos, kNo},
     PiecesType::PiecesType_CollectB,
     Drop::DropElementType_Collect},
    {MissionTypeEnum::Mission_Ice, {MyElement::Ele_Ice, kNo, kNo}},
    {MissionTypeEnum::Mission_Snow, {MyElement::Ele_Snow, kNo, kNo}},
    {MissionTypeEnum::Mission_Chocolate,
     {MyElement::Ele_Chocolate, MyElement::Ele_WhiteChoc, MyElement::Ele_ChocMachine}},
    {MissionTypeEnum::Mission_SecondLevelFly, {MyElement::Ele_Fly, kNo, kNo}},
    {MissionTypeEnum::Mission_FirstLevelFly, {MyElement::Ele_Fly, kNo, kNo}},
    {MissionTypeEnum::Mission_ColourStone, {MyElement::Ele_ColourStone, kNo, kNo}},
    {MissionTypeEnum::Mission_BearBottomIce,
     {MyElement::Ele_BearBottomIce, MyElement::Ele_RandomBearPos, kNo}},
    {MissionTypeEnum::Mission_Jam, {MyElement::Ele_Jam, kNo, kNo}},
    {MissionTypeEnum::Mission_Marshmallow, {MyElement::Ele_Marshmallow_Lump, kNo, kNo}},
    {MissionTypeEnum::Mission_PoppingCandy, {MyElement::Ele_PoppingCandy, kNo, kNo}},
    {MissionTypeEnum::Mission_BearInHoney, {MyElement::Ele_BearInHoney, kNo, kNo}},
    {MissionTypeEnum::Mission_HardStone, {MyElement::Ele_HardStone, kNo, kNo}},
    {MissionTypeEnum::Mission_Liquorice,
     {MyElement::Ele_Liquorice, kNo, kNo},
     PiecesType::PiecesType_Liquorice,
     Drop::DropElementType_Liquorice},
    {MissionTypeEnum::Mission_Walnut,
     {MyElement::Ele_Waltnut, kNo, kNo},
     PiecesType::PiecesType_Walnut,
     Drop::DropElementType_Walnut},
    {MissionTypeEnum::Mission_Lamp, {MyElement::Ele_Lamp, kNo, kNo}},
    {MissionTypeEnum::Mission_FruitDish, {MyElement::Ele_FruitDish, kNo, kNo}},
    {MissionTypeEnum::Mission_Balloon, {MyElement::Ele_Balloon, kNo, kNo}, PiecesType::PiecesType_Balloon},
    {MissionTypeEnum::Mission_Cat, {MyElement::Ele_Cat, MyElement::Ele_CatNest, kNo}},
    {MissionTypeEnum::Mission_Mail, {MyElement::Ele_MailBox, kNo, kNo}},
    {MissionTypeEnum::Mission_Pearl, {MyElement::Ele_Shell, kNo, kNo}, PiecesType::PiecesType_Shell},
    {MissionTypeEnum::Mission_SafeBox, {MyElement::Ele_SafeBox, kNo, kNo}},
    {MissionTypeEnum::Mission_Potion, {MyElement::Ele_Potion, kNo, kNo}},
    {MissionTypeEnum::Mission_Coin,
     {MyElement::Ele_Coin, kNo, kNo},
     PiecesType::PiecesType_Coin,
     Drop::DropElementType_Coin},
    {MissionTypeEnum::Mission_WoodBox, {MyElement::Ele_WoodBox, kNo, kNo}},
    {MissionTypeEnum::Mission_Cup, {MyElement::Ele_CupHolder, kNo, kNo}},
    {MissionTypeEnum::Mission_Bowling, {MyElement::Ele_Bowling, kNo, kNo}},
    {MissionTypeEnum::Mission_Butter, {MyElement::Ele_Butter, kNo, kNo}},
    {MissionTypeEnum::Mission_CeramicTile, {MyElement::Ele_CeramicTile, kNo, kNo}},
    {MissionTypeEnum::Mission_DogFood, {MyElement::Ele_DogFood, kNo, kNo}},
    {MissionTypeEnum::Mission_Dice, {MyElement::Ele_Dice, kNo, kNo}, kNoPiece, kNoDrop, true},
    {MissionTypeEnum::Mission_IceCrusher, {MyElement::Ele_IceCrusher, kNo, kNo}},
    {MissionTypeEnum::Mission_JadeRock, {MyElement::Ele_JadeRock, kNo, kNo}, PiecesType::PiecesType_JadeRock},
};

// The element preview sets these from the missions themselves, so only the board tells.
bool previewCountsFromMissions(MyElement code) {
    return code == MyElement::Ele_CollectA || code == MyElement::Ele_CollectB ||
           code == MyElement::Ele_BearBottomIce || code == MyElement::Ele_BearInHoney ||
           code == MyElement::Ele_Coin;
}

// What the level can put on the board, gathered once: one pass over each list of the file.
struct LevelProducers {
    std::set<MyElement> elements;  // on the board or placed later at random
    std::set<PiecesType> pieces;   // enabled or weighted colours, pieces on the first board
    bool dice = false;
    std::set<Drop> drops;                            // kinds some spawner may drop
    std::set<MyElement> madeInPlay;                  // what gift pieces open into
    std::map<PiecesType, std::int64_t> pieceCounts;  // pieces on the first board, by type
    std::set<PiecesType> drawn;                      // colours the spawners and refills draw
    bool doubleBox = false;                          // a cell that credits its piece twice

    LevelProducers(const m3::LevelDataLoader::ElementCountMap& fileCounts, const m3::MatchDataPool& pool) {
        for (const auto& [code, count] : fileCounts) {
            if (count > 0 && !previewCountsFromMissions(code)) elements.insert(code);
        }
        for (const auto& [code, list] : pool.recordElementMap) {
            if (!list.empty()) elements.insert(code);
        }
        for (const auto& gift : pool.giftRandomDataList) {
            elements.insert(gift.type);
            madeInPlay.insert(gift.type);
        }
        for (const auto& section : pool.multiCBRandomElementConfigList) {
            for (const auto& random : section) elements.insert(random.type);
        }
        if (!pool.randomBearDataList.empty()) elements.insert(MyElement::Ele_BearBottomIce);

        const auto& order = pool.NormalPiecesTypeOrder;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const bool* enabled = pool.normalPiecesTypeEnable.tryGet(order[i]);
            if (enabled != nullptr && *enabled) drawn.insert(order[i]);
            // Weighted colour rows draw their colours whether or not the level enables them.
            for (const std::vector<std::int32_t>& row : pool.colorProbabilityList) {
                if (row.size() > i + 1 && row[i + 1] > 0) drawn.insert(order[i]);
            }
            // A fixed spawn sequence names colours by their place in the order, from 1.
            for (const auto& [spawner, sequence] : pool.fixedDropOutDataList) {
                for (const auto& [colour, effect] : sequence) {
                    if (colour == static_cast<std::int32_t>(i) + 1) drawn.insert(order[i]);
                }
            }
        }
        pieces = drawn;
        for (std::int32_t column = 0; column < m3::MatchDataPool::kMaxBoardSide; ++column) {
            for (std::int32_t row = 0; row < m3::MatchDataPool::kMaxBoardSide; ++row) {
                if (const m3::MatchItem* stack = pool.getItemsAtColumnRow(column, row)) {
                    doubleBox = doubleBox || stack->isHaveFixedItem(MyElement::Ele_DoubleBox);
                }
                if (const m3::Pieces* piece = pool.getPiecesWithPos(column, row)) {
                    pieces.insert(piece->PiecesType);
                    ++pieceCounts[piece->PiecesType];
                    dice = dice || piece->EffectType() == m3::PiecesEffectType::PiecesEffect_Dice;
                }
            }
        }
        for (const auto& effect : pool.recordAddEffectList) {
            dice = dice || effect.effectType == m3::PiecesEffectType::PiecesEffect_Dice;
        }

        if (const auto* spawners = pool.getElementList(MyElement::Ele_PiecesCreate)) {
            for (const auto& ref : *spawners) {
                const auto* spawner = dynamic_cast<const m3::ItemPiecesCreate*>(ref.get());
                if (spawner == nullptr) continue;
                for (const Drop drop : m3::TotalDropAvailableList) {
                    if (spawner->checkDropAvailable(drop)) drops.insert(drop);
                }
            }
        }
    }

    bool canMeet(const MissionSource& source) const {
        for (const MyElement code : source.elements) {
            if (code != kNo && elements.contains(code)) return true;
        }
        return (source.piece != kNoPiece && pieces.contains(source.piece)) || (source.dice && dice) ||
               (source.drop != kNoDrop && drops.contains(source.drop));
    }
};

// The most a level can ever credit to a kind whose count the file fixes: pieces that no
// spawner, gift or element makes more of, cats in their nests, bears under honey, bears and
// ice on the board. Nothing (no bound) for a kind something keeps producing or that this
// table does not cover. what says what was counted.
struct FixedSupply {
    std::int64_t most = 0;
    std::string what;
};

// Piece kinds: the pieces on the first board, unless spawners, refills or gifts make more.
struct PieceSupply {
    MissionTypeEnum mission;
    PiecesType piece;
    MyElement own;                    // the element code of such a piece (a gift may open into it)
    std::array<MyElement, 2> makers;  // elements on the board that make such pieces in play
    Drop drop;
    const char* name;
};

constexpr PieceSupply kPieceSupplies[] = {
    {MissionTypeEnum::Mission_Liquorice,
     PiecesType::PiecesType_Liquorice,
     MyElement::Ele_Liquorice,
     {kNo, kNo},
     Drop::DropElementType_Liquorice,
     "liquorice pieces"},
    {MissionTypeEnum::Mission_Walnut,
     PiecesType::PiecesType_Walnut,
     MyElement::Ele_Waltnut,
     {kNo, kNo},
     Drop::DropElementType_Walnut,
     "walnuts"},
    {MissionTypeEnum::Mission_Pearl,
     PiecesType::PiecesType_Shell,
     MyElement::Ele_Shell,
     {kNo, kNo},
     kNoDrop,
     "shells"},
    {MissionTypeEnum::Mission_Coin,
     PiecesType::PiecesType_Coin,
     MyElement::Ele_Coin,
     {kNo, kNo},
     Drop::DropElementType_Coin,
     "coins"},
    {MissionTypeEnum::Mission_JadeRock,
     PiecesType::PiecesType_JadeRock,
     MyElement::Ele_JadeRock,
     {kNo, kNo},
     kNoDrop,
     "jade rocks"},
    {MissionTypeEnum::Mission_CollectA,
     PiecesType::PiecesType_CollectA,
     MyElement::Ele_CollectA,
     {MyElement::Ele_CollectionCreator, MyElement::Ele_CollectionCreatePos},
     Drop::DropElementType_Collect,
     "collectables A"},
    {MissionTypeEnum::Mission_CollectB,
     PiecesType::PiecesType_CollectB,
     MyElement::Ele_CollectB,
     {MyElement::Ele_CollectionCreator, MyElement::Ele_CollectionCreatePos},
     Drop::DropElementType_Collect,
     "collectables B"},
    {MissionTypeEnum::Mission_Balloon,
     PiecesType::PiecesType_Balloon,
     MyElement::Ele_Balloon,
     {kNo, kNo},
     kNoDrop,
     "balloons"},
};

// Elements whose count the load fixes (random placements included), each credited once.
struct ElementSupply {
    MissionTypeEnum mission;
    MyElement element;
    const char* name;
};

constexpr ElementSupply kElementSupplies[] = {
    {MissionTypeEnum::Mission_Cat, MyElement::Ele_Cat, "cats"},
    {MissionTypeEnum::Mission_BearBottomIce, MyElement::Ele_BearBottomIce, "bears under ice"},
    {MissionTypeEnum::Mission_Ice, MyElement::Ele_Ice, "ice cells"},
};

std::int64_t countBearsUnderHoney(const m3::MatchDataPool& pool) {
    std::int64_t covered = 0;
    if (const auto* bears = pool.getElementList(MyElement::Ele_BearInHoney)) {
        for (const auto& ref : *bears) {
            const auto* bear = dynamic_cast<const m3::ItemBase*>(ref.get());
            if (bear == nullptr) continue;
            const m3::MatchItem* stack = pool.getItemsAtColumnRow(bear->Column, bear->Row);
            if (stack != nullptr && stack->isHaveFixedItem(MyElement::Ele_Honey)) ++covered;
        }
    }
    return covered;
}

std::optional<FixedSupply> fixedSupply(MissionTypeEnum kind, const LevelProducers& producers,
                                       const m3::MatchDataPool& pool) {
    // A double box credits a piece twice.
    const std::int64_t factor = producers.doubleBox ? 2 : 1;
    for (const PieceSupply& supply : kPieceSupplies) {
        if (supply.mission != kind) continue;
        if (producers.drawn.contains(supply.piece)) return std::nullopt;
        if (supply.drop != kNoDrop && producers.drops.contains(supply.drop)) return std::nullopt;
        if (producers.madeInPlay.contains(supply.own)) return std::nullopt;
        for (const MyElement maker : supply.makers) {
            if (maker != kNo && (producers.elements.contains(maker) || producers.madeInPlay.contains(maker)))
                return std::nullopt;
        }
        const auto found = producers.pieceCounts.find(supply.piece);
        const std::int64_t count = found == producers.pieceCounts.end() ? 0 : found->second;
        return FixedSupply{count * factor, std::to_string(count) + " " + supply.name +
                                               " on the board, and no spawner, colour or gift makes more"};
    }
    for (const ElementSupply& supply : kElementSupplies) {
        if (supply.mission != kind) continue;
        if (producers.madeInPlay.contains(supply.element)) return std::nullopt;
        const std::int64_t count = pool.getElementCount(supply.element);
        return FixedSupply{count, std::to_string(count) + " " + supply.name + " on the board"};
    }
    if (kind == MissionTypeEnum::Mission_BearInHoney) {
        if (producers.madeInPlay.contains(MyElement::Ele_BearInHoney)) return std::nullopt;
        const std::int64_t covered = countBearsUnderHoney(pool);
        return FixedSupply{covered, std::to_string(covered) + " of " +
                                        std::to_string(pool.getElementCount(MyElement::Ele_BearInHoney)) +
                                        " bears in honey stand under honey"};
    }
    return std::nullopt;
}

const MissionSource* missionSource(MissionTypeEnum kind) {
    for (const MissionSource& source : kMissionSources) {
        if (source.mission == kind) return &source;
    }
    return nullptr;
}

// Values the loader passes on unchanged but nothing in the engine will use.
void warnUnused(const std::string& path, const m3::LevelDataLoader::ElementCountMap& used,
                const m3::MatchDataPool& pool) {
    // The loader drops element codes it does not know; the file's own list still has them.
    for (const auto& [kind, count] : used) {
        if (m3::myElementName(kind) == nullptr) {
            warn(path, "element code " + std::to_string(static_cast<std::int32_t>(kind)) + " (" +
                           std::to_string(count) + " cells) is not a known element; it is left out");
        }
    }
    const LevelProducers producers(used, pool);
    for (const auto& [kind, target] : pool.missionTargetList) {
        const std::string code = std::to_string(static_cast<std::int32_t>(kind));
        const char* name = m3::missionTypeName(kind);
        if (name == nullptr) {
            warn(path, "mission kind " + code + " is not one the engine credits");
        } else if (kind == MissionTypeEnum::Mission_None) {
            // The mission control never credits it, so the level can never be won on missions.
            warn(path, "mission kind " + code + " (" + name + ") is one nothing credits");
        } else if (const MissionSource* source = missionSource(kind);
                   source != nullptr && !producers.canMeet(*source)) {
            warn(path, "mission " + code + " (" + name +
                           ") collects something no cell or spawner of the level can produce");
        } else if (const std::optional<FixedSupply> supply = fixedSupply(kind, producers, pool);
                   supply && supply->most < target) {
            warn(path, "mission " + code + " (" + name + ") has the target " + std::to_string(target) +
                           " but the level can produce at most " + std::to_string(supply->most) + ": " +
                           supply->what);
        }
        if (target <= 0)
            warn(path, "mission " + code + " has the target " + std::to_string(target) + ", never counted");
    }
    if (pool.OneStarScore > pool.TwoStarScore || pool.TwoStarScore > pool.ThreeStarScore) {
        warn(path, "star scores " + std::to_string(pool.OneStarScore) + " / " +
                       std::to_string(pool.TwoStarScore) + " / " + std::to_string(pool.ThreeStarScore) +
                       " are not in rising order");
    }
}

// Seeds the check builds the first board with, besides the engine's own: a board that some
// seeds cannot fill is a level that fails to start for some players.
constexpr std::uint64_t kFirstBoardSeeds = 8;

// What play runs by default (--max-frames frames of --dt): a level whose turns need longer than
// this cannot reach a game over there.
const m3sim::PlayOptions kPlayDefaults;
const double kPlaySeconds = static_cast<double>(kPlayDefaults.maxFrames) * kPlayDefaults.dTime;

void warnSeedDependentBoard(const std::string& path, const std::string& text, const m3::MatchConfig& config) {
    std::string failed;
    std::size_t failures = 0;
    std::string why;
    for (std::uint64_t seed = 1; seed <= kFirstBoardSeeds; ++seed) {
        // A fresh engine per seed, as a player's game starts; its engine warnings were printed
        // for the first load already.
        m3::EngineContext trial;
        const m3::EngineContext::Scope scope(trial);
        trial.config() = config;
        trial.setWarningSink([](std::string_view) {});
        m3::GameDirector& director = m3::GameDirector::getInstance();
        director.getMatchDataPool().setChessBoardSeed(seed);
        const m3::Result<> built = director.loadLevelData(text);
        director.exitGame();
        if (built) continue;
        ++failures;
        failed += (failed.empty() ? "" : ", ") + std::to_string(seed);
        if (why.empty()) why = built.error();
    }
    if (failures > 0) {
        warn(path, "the first board depends on the seed: it cannot be built for " + std::to_string(failures) +
                       " of seeds 1.." + std::to_string(kFirstBoardSeeds) + " (" + failed + "): " + why);
    }
}

// Each move spends at least the swap and the match of its pieces: a step level needs its steps
// of that, a time level at least its clock.
void warnUnreachableGameOver(const std::string& path, const m3::MatchConfig& config,
                             const m3::MatchDataPool& pool) {
    const double turn =
        static_cast<double>(config.Cof_SwapPiecesTime) + static_cast<double>(config.Cof_PiecesMatchNeedTime);
    double least = 0.0;
    std::string how;
    if (pool.MissionLimitType == m3::MissionLimitTypeEnum::MissionLimit_Step) {
        least = turn * pool.StepLimit;
        how = std::to_string(pool.StepLimit) + " steps of at least " + number(static_cast<float>(turn)) +
              " s (swap " + number(config.Cof_SwapPiecesTime) + " s, match " +
              number(config.Cof_PiecesMatchNeedTime) + " s)";
    } else if (pool.MissionLimitType == m3::MissionLimitTypeEnum::MissionLimit_Time) {
        least = std::max(turn, static_cast<double>(pool.TimeLimit));
        how = "a clock of " + std::to_string(pool.TimeLimit) + " s and turns of at least " +
              number(static_cast<float>(turn)) + " s";
    } else {
        return;
    }
    if (least > kPlaySeconds) {
        warn(path, "the engine configuration's times cannot reach a game over: " + how + " take " +
                       number(static_cast<float>(least)) + " s, more than play's default " +
                       number(static_cast<float>(kPlaySeconds)) + " s (" +
                       std::to_string(kPlayDefaults.maxFrames) + " frames at " +
                       number(1.0f / kPlayDefaults.dTime) + " a second)");
    }
}

int runCheck(const std::string& levelPath, const std::string& configPath) {
    m3::EngineContext context;
    const m3::EngineContext::Scope scope(context);
    const m3::Result<> configured = m3sim::LevelRunner::loadConfig(context.config(), configPath);
    if (!configured) return badInput(configured.error());

    const m3::Result<std::string> read = m3sim::LevelRunner::readInput(levelPath);
    if (!read) return badInput(read.error());
    const std::string& text = read.value();

    // The level is loaded once, as play loads it: the file, the game start and the first board.
    m3::GameDirector& director = m3::GameDirector::getInstance();
    const m3::Result<> playable = director.loadLevelData(text);
    if (!playable) {
        director.exitGame();
        return badInput(levelPath + ": " + playable.error());
    }
    // The file's own list of element codes (the load drops codes it does not know) and its version.
    m3::LevelDataLoader::ElementCountMap used;
    std::int32_t version = 0;
    const m3::LevelDataLoader preview(director.getMatchDataPool());
    if (!preview.loadElementTypeAndVersionWithData(text, used, version)) used = {};
    const m3::MatchDataPool& pool = director.getMatchDataPool();
    const std::string report = m3sim::LevelReport::render(levelPath, pool, version);
    warnUnused(levelPath, used, pool);
    warnUnreachableGameOver(levelPath, context.config(), pool);
    director.exitGame();

    warnSeedDependentBoard(levelPath, text, context.config());
    std::fputs(report.c_str(), stdout);
    return kExitDone;
}

int printHelp(const char* usage) {
    std::fputs("usage: ", stdout);
    std::fputs(usage, stdout);
    return kExitDone;
}

// A wrong command line is bad input too: one line, with a pointer to the usage.
int usageError(const std::string& message) {
    return badInput(message + " (m3sim --help shows the usage)");
}

int runPlay(const std::vector<std::string>& args) {
    const m3::Result<m3sim::PlayOptions> options = m3sim::LevelRunner::parsePlayArguments(args);
    if (!options) return usageError(options.error());
    std::ofstream trace;
    m3sim::LevelRunner::TraceOpener openTrace;
    if (!options.value().tracePath.empty()) {
        // Opening the trace truncates it: it must not be one of the files the run reads.
        for (const std::string* input : {&options.value().levelPath, &options.value().configPath}) {
            std::error_code error;
            if (std::filesystem::equivalent(options.value().tracePath, *input, error)) {
                return badInput(options.value().tracePath + ": is the input file " + *input +
                                ", the trace would overwrite it");
            }
        }
        // Opened only once the level has loaded: a run that cannot start keeps an old trace.
        openTrace = [&]() -> m3::Result<std::ostream*> {
            trace.open(options.value().tracePath, std::ios::binary | std::ios::trunc);
            if (!trace) return m3::makeError(options.value().tracePath + ": cannot write the trace");
            return &trace;
        };
    }
    const m3sim::PlayOutcome outcome = m3sim::LevelRunner::play(options.value(), openTrace);
    if (trace.is_open()) {
        trace.close();
        if (!trace) return badInput(options.value().tracePath + ": cannot write the trace");
    }
    if (outcome.exitCode != kExitDone) return fail(outcome.exitCode, outcome.error);
    std::printf("%s\n", outcome.report.c_str());
    return kExitDone;
}

int runCommand(const std::vector<std::string>& args) {
    if (args.empty()) return usageError("no command");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs("usage: ", stdout);
        std::fputs(m3sim::LevelRunner::kPlayUsage, stdout);
        std::fputs(kUsage, stdout);
        std::fputs("\n", stdout);
        std::fputs(m3sim::LevelReport::kTokenHelp, stdout);
        return kExitDone;
    }
    const bool wantsHelp = args.size() >= 2 && (args[1] == "--help" || args[1] == "-h");
    if (command == "play") {
        if (wantsHelp) return printHelp(m3sim::LevelRunner::kPlayUsage);
        return runPlay(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    if (command == "config") {
        if (wantsHelp) return printHelp(kConfigUsage);
        if (args.size() != 2) return usageError("config takes one file");
        return runConfig(args[1]);
    }
    if (command == "check") {
        if (wantsHelp) {
            printHelp(kCheckUsage);
            std::fputs("\n", stdout);
            std::fputs(m3sim::LevelReport::kTokenHelp, stdout);
            return kExitDone;
        }
        std::optional<std::string> level;
        std::string config = m3sim::LevelRunner::bundledConfigPath();
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--config") {
                if (i + 1 >= args.size()) return usageError("--config needs a file");
                config = args[++i];
            } else if (!level && (args[i].empty() || args[i][0] != '-')) {
                level = args[i];
            } else {
                return usageError("check: unexpected argument \"" + args[i] + "\"");
            }
        }
        if (!level) return usageError("check needs a level file");
        return runCheck(*level, config);
    }
    return usageError("unknown command \"" + command + "\"");
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = kExitBadInput;
    // Whatever escapes (out of memory included) ends the run as bad input with one line.
    try {
        exitCode = runCommand(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        return badInput("out of memory");
    } catch (const std::exception& e) {
        return badInput(std::string("internal error: ") + e.what());
    } catch (...) {
        return badInput("internal error: an unknown exception");
    }
    // Output that never reached stdout (a full disk, say) is no success.
    if (exitCode == kExitDone && (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)) {
        return badInput("stdout: cannot write the output");
    }
    return exitCode;
}
