// What a level skill does to the board is shown: after it fires, every piece and element the
// engine holds has its own view on its cell, at its level, kind and freeze, nothing the engine let
// go keeps one, and the in-level target counters move as the engine's target progress moved.

#include "battle/BattleEventHooks.h"
#include "battle/BattleHelper.h"
#include "battle/tests/ElementStage.h"
#include "battle/views/BattleElementControlBase.h"
#include "battle/views/NeutralPieceView.h"
#include "battle/views/elements/ElementEgg.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include "platform/scene/Node.h"

#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemEgg.h"
#include "engine/skills/SkillManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace m3::test {
namespace skill_views_test {

// The skill joins the level as a tool declares it: once the level is in the engine, before its
// views are planned.
struct SkillHooks : BattleEventHooks {
    SkillTypeEnum kind = SkillTypeEnum::SkillType_None;
    std::int32_t first = 0;   // the step count, or the collected colour
    std::int32_t second = 0;  // the count it places or changes, or the pieces it collects
    std::vector<std::string> texts;
    std::int32_t HighestUnlockedLevel() const override { return 1; }
    void IntoBattle(const EnterBattleData&, bool, std::int32_t) override {}
    void OnFirstWin(const EnterBattleData&, std::int32_t, bool) override {}
    Result<> LevelInEngine(GameDirector& director) override {
        if (static_cast<int>(kind) >= 100)
            return director.increaseSkill(kind, static_cast<PiecesType>(first), second, texts);
        return director.increaseSkill(kind, first, second, texts);
    }
};

struct SkillCase {
    const char* name;
    const char* level;  // a shipped level of assets/levels/, or none for the placed elements
    SkillTypeEnum kind;
    std::int32_t first;
    std::int32_t second;
    std::vector<std::string> texts;
    std::vector<Placed> placed = {};
    // Turns' undo passes after the skill, the screen checked after each; the board is back as it
    // was after the last (a frozen egg thaws).
    int restores = 0;
};

void PrintTo(const SkillCase& c, std::ostream* out) {
    *out << c.name;
}

// Each kind that shows something, on the shipped level written for it.
const SkillCase kCases[] = {
    {"Vine", "skill_vine.json", SkillTypeEnum::SkillType_Create_Vine, 1, 3, {}},
    {"Snow", "skill_snow.json", SkillTypeEnum::SkillType_Upgrade_Snow, 1, 3, {"2"}},
    {"IceBrick", "skill_ice_brick.json", SkillTypeEnum::SkillType_Upgrade_IceBrick, 1, 3, {"1"}},
    {"Chocolate", "skill_chocolate.json", SkillTypeEnum::SkillType_Create_Chocolate, 1, 4, {}},
    {"ColourStone", "skill_colour_stone.json", SkillTypeEnum::SkillType_Create_ColourStone, 1, 3, {}},
    // The shipped mushrooms start unripe; the skill ripens none of them.
    {"Mushroom",
     nullptr,
     SkillTypeEnum::SkillType_Upgrade_Mushroom,
     1,
     3,
     {},
     {{2, 2, 52, 1}, {6, 5, 52, 1}}},
    {"HardStone", "skill_hard_stone.json", SkillTypeEnum::SkillType_Upgrade_HardStone, 1, 4, {}},
    {"Honey", "skill_honey.json", SkillTypeEnum::SkillType_Upgrade_Honey, 1, 4, {"7"}},
    {"Steal", "skill_steal.json", SkillTypeEnum::SkillType_Steal_Pieces, 1, 3, {}},
    {"Lamp", "skill_lamp.json", SkillTypeEnum::SkillType_Upgrade_Lamp, 1, 3, {}},
    {"Jam", "skill_jam.json", SkillTypeEnum::SkillType_WipeOff_Jam, 1, 0, {}},
    // Frozen for two more turns: still frozen after the first undo pass, thawed after the second.
    {"FreezeEgg", "skill_egg.json", SkillTypeEnum::SkillType_Freeze_Egg, 1, 3, {"1"}, {}, 2},
    {"SwapCollection", "skill_swap_collection.json", SkillTypeEnum::SkillType_Swap_Collection, 1, 2, {"2"}},
    {"Lines", "skill_create_effects.json", SkillTypeEnum::SkillType_Create_HorVerEffect, 1, 1, {}},
    {"Bombs", "skill_create_effects.json", SkillTypeEnum::SkillType_Create_BombEffect, 2, 1, {}},
    {"ColourBombs", "skill_create_effects.json", SkillTypeEnum::SkillType_Create_ColorEffect, 3, 1, {}},
    {"BombLines", "skill_create_effects.json", SkillTypeEnum::SkillType_Create_BombLineEffect, 4, 1, {}},
    {"Fish", "skill_create_effects.json", SkillTypeEnum::SkillType_Create_FishEffect, 5, 1, {}},
};

// What the engine holds, by object id: kind, level or effect, match state or freeze, cell.
using Board = std::map<std::uint64_t, std::tuple<int, int, int, int, int>>;

class SkillViewsTest : public PieceKindStage, public testing::WithParamInterface<SkillCase> {
protected:
    Board board() {
        Board held;
        GameDirector& director = GameDirector::getInstance();
        const BoardGlobals& globals = director.getMatchDataPool().boardGlobals();
        for (int column = 0; column < globals.TotalNumColumns; ++column)
            for (int row = 0; row < globals.TotalNumRows; ++row) {
                if (const Pieces* piece = director.piecesAtColumnRow(column, row))
                    held[piece->ObjUUID()] = {-static_cast<int>(piece->PiecesType.get()),
                                              static_cast<int>(piece->EffectType()),
                                              static_cast<int>(piece->MatchState.get()), column, row};
                if (const MatchItem* items = director.itemsAtColumnRow(column, row))
                    for (const ItemBase* item : items->getWholeItems())
                        if (item != nullptr) {
                            const auto* egg = dynamic_cast<const ItemEgg*>(item);
                            held[item->ObjUUID()] = {static_cast<int>(item->ItemType), item->ItemLevel(),
                                                     egg != nullptr ? egg->FreezeRound : 0, item->Column,
                                                     item->Row};
                        }
            }
        return held;
    }

    // Every fault of the screen against the engine's board, one line each.
    std::vector<std::string> faults(const BattleManager& battle) {
        std::vector<std::string> found;
        GameDirector& director = GameDirector::getInstance();
        const plat::Node* root = battle.ElementRootObject.get();
        auto standsOn = [&](const BattlePieceBase& view, int column, int row) {
            const plat::Vec3 local = BattleHelper::GetPos(column, row, 0.0f);
            const plat::Vec3 point = root != nullptr ? root->transform().transformPoint(local) : local;
            const plat::Vec3 at = view.node().transform().position();
            return std::fabs(at.x - point.x) <= 0.02f && std::fabs(at.y - point.y) <= 0.02f;
        };
        std::set<std::uint64_t> held;
        const BoardGlobals& globals = director.getMatchDataPool().boardGlobals();
        for (int column = 0; column < globals.TotalNumColumns; ++column)
            for (int row = 0; row < globals.TotalNumRows; ++row) {
                const std::string cell = " at " + std::to_string(column) + "," + std::to_string(row);
                if (const Pieces* piece = director.piecesAtColumnRow(column, row)) {
                    const BattlePieceBase* view = battle.GetElementObject(piece->ObjUUID());
                    // A stolen piece waits for the engine's next update without its view.
                    if (piece->MatchState == MatchState::MatchState_MatchOver) {
                        if (view != nullptr) found.push_back("a stolen piece keeps its view" + cell);
                        continue;
                    }
                    held.insert(piece->ObjUUID());
                    if (view == nullptr || !view->node().activeInHierarchy())
                        found.push_back("a piece has no view" + cell);
                    else if (const BattleObjectType kind = BattleManager::PieceViewType(*piece);
                             kind != 0 && pools().SpawnedType(*view) != kind)
                        found.push_back("a piece shows another kind" + cell);
                    else if (!standsOn(*view, column, row))
                        found.push_back("a piece's view stands off its cell" + cell);
                }
                const MatchItem* items = director.itemsAtColumnRow(column, row);
                if (items == nullptr) continue;
                for (const ItemBase* item : items->getWholeItems()) {
                    if (item == nullptr || item->ItemType == ItemTypeEnum::ItemType_PiecesCreate) continue;
                    held.insert(item->ObjUUID());
                    const auto* control = dynamic_cast<const BattleElementControlBase*>(
                        battle.GetElementControl(item->ItemType));
                    if (item->ItemLevel() < 1 || (control != nullptr && control->HasNoView(*item))) continue;
                    const std::string what =
                        "item " + std::to_string(static_cast<int>(item->ItemType)) + cell;
                    const BattlePieceBase* view = battle.GetElementObject(item->ObjUUID());
                    if (view == nullptr || !view->node().activeInHierarchy())
                        found.push_back(what + " has no view");
                    else if (dynamic_cast<const NeutralPieceView*>(view) != nullptr)
                        found.push_back(what + " is drawn by a stand-in");
                    else if (view->GetRecordCurrentLevel() != item->ItemLevel())
                        found.push_back(what + " is shown at level " +
                                        std::to_string(view->GetRecordCurrentLevel()) + ", not " +
                                        std::to_string(item->ItemLevel()));
                    else if (item->ItemType != ItemTypeEnum::ItemType_Fence && !standsOn(*view, column, row))
                        found.push_back(what + "'s view stands off its cell");
                    else if (const std::string freeze = ElementEgg::FreezeFault(*item, *view);
                             !freeze.empty())
                        found.push_back(what + " " + freeze);
                }
            }
        for (const std::uint64_t id : battle.ElementObjectIds()) {
            const BattlePieceBase* view = battle.GetElementObject(id);
            if (!held.contains(id) && view != nullptr && view->node().activeInHierarchy())
                found.push_back("a view stands for id " + std::to_string(id) + ", which the engine let go");
        }
        return found;
    }

    // What the engine still needs of each target (its target less its progress), by mission kind.
    static std::map<int, std::int32_t> stillNeeded() {
        std::map<int, std::int32_t> out;
        const MatchDataPool& pool = GameDirector::getInstance().getMatchDataPool();
        for (const auto& [kind, target] : pool.missionTargetList) {
            const std::int32_t* made = pool.missionProgressList.tryGet(kind);
            out[static_cast<int>(kind)] = target - (made != nullptr ? *made : 0);
        }
        return out;
    }

    // How far the bus moved each in-level target counter down (a count still needed fewer), by
    // mission kind, read from the lines "NAME m<kind> [count]".
    std::map<int, std::int32_t> countedDown() const {
        std::map<int, std::int32_t> out;
        for (const std::string& line : bus.events) {
            std::istringstream words(line);
            std::string name;
            std::string kind;
            std::int32_t count = 1;
            words >> name >> kind >> count;
            const int mission = std::stoi(kind.substr(1));
            if (name == DispatcherName::BATTLE_SINGLE_MISSION_ADD)
                out[mission] -= 1;
            else if (name == DispatcherName::BATTLE_SINGLE_MISSION_UPDATE_NO_FLY)
                out[mission] += 1;
            else
                out[mission] += count;
        }
        std::erase_if(out, [](const auto& entry) { return entry.second == 0; });
        return out;
    }

    ~SkillViewsTest() override { MessageDispatcher::Reset(); }

    SkillHooks hooks;
    MissionBus bus;
};

TEST_P(SkillViewsTest, TheBoardAfterTheSkillIsTheOneOnScreen) {
    const SkillCase& c = GetParam();
    hooks.kind = c.kind;
    hooks.first = c.first;
    hooks.second = c.second;
    hooks.texts = c.texts;
    BattleManager::SetServices({nullptr, &hooks, nullptr, &watch});
    BattleManager& battle = enterKinds(c.level != nullptr ? readLevelFile(c.level) : elementLevel(c.placed));
    ASSERT_TRUE(faults(battle).empty());
    SkillManager* skills = GameDirector::getInstance().getSkillManager();
    ASSERT_NE(skills, nullptr);
    ASSERT_EQ(skills->getSkillHandlerList().size(), 1u);

    for (auto name :
         {DispatcherName::BATTLE_SINGLE_MISSION_UPDATE, DispatcherName::BATTLE_SINGLE_MISSION_UPDATE_NO_FLY,
          DispatcherName::BATTLE_SINGLE_MISSION_ADD})
        bus.listen(name);
    const Board before = board();
    const std::map<int, std::int32_t> neededBefore = stillNeeded();
    if (static_cast<int>(c.kind) >= 100)
        skills->setCollectProgress(c.second);
    else
        skills->happenConsumeStep();
    float wait = 0.0f;
    ASSERT_TRUE(skills->skillHandle(wait));
    EXPECT_NE(board(), before) << "the skill changed nothing on its own level";
    frames(90);  // the spreads and the swaps' travel end

    for (const std::string& fault : faults(battle)) ADD_FAILURE() << fault;
    std::map<int, std::int32_t> moved;
    for (const auto& [kind, needed] : stillNeeded())
        if (const std::int32_t by = neededBefore.at(kind) - needed; by != 0) moved[kind] = by;
    EXPECT_EQ(countedDown(), moved) << "the target counters do not follow the engine's targets";

    for (int pass = 1; pass <= c.restores; ++pass) {
        SCOPED_TRACE("after undo pass " + std::to_string(pass));
        EXPECT_TRUE(skills->skillRestore(wait));
        frames(10);
        for (const std::string& fault : faults(battle)) ADD_FAILURE() << fault;
    }
    if (c.restores > 0) {
        EXPECT_EQ(board(), before) << "the skill's effect did not end";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SkillViewsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SkillCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace skill_views_test
}  // namespace m3::test
