/*
 * Builds the ground the element tests stand on: it enters a level, finds the engine's items and
 * their views, and plays the engine's part by hand. A test sets an item's state, hands the
 * matching message to the kind's control through post or match, lets frames run, then reads what
 * was recorded. Three recorders keep what comes out: ElementWatch the views' reports,
 * RecordingPort the calls to the engine, MissionBus the mission messages. enterLevel comes first,
 * since the lookups and targetIcon work on the running battle.
 */
#pragma once

// The stage the element view tests share: a level with elements placed, a watch on what the
// views report, a port that records instead of telling the engine, and the bus messages sent.

#include "battle/tests/PieceKindStage.h"
#include "battle/views/elements/ElementEnginePort.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemMultiLink.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

namespace m3::test {

// Zero-based cell, then the element's code and level: {2, 2, 42, 1} puts code 42 at level 1 on
// column 2, row 2. elementLevel visits 0 to 8 only, so an entry outside that range is dropped
// without a word.
struct Placed {
    int column;
    int row;
    int code;
    int level;
};

// A 9 x 9 level of five colours with the elements placed ([row][column] of the level text).
inline std::string elementLevel(const std::vector<Placed>& placed, const std::string& missions = "[1, 40]") {
    nlohmann::json element = nlohmann::json::array();
    for (int row = 0; row < 9; ++row) {
        nlohmann::json line = nlohmann::json::array();
        for (int column = 0; column < 9; ++column) {
            // A cell is a flat list of code and level pairs: [] when empty, [42, 1] for one
            // element, four numbers for two, in the order they stand in placed.
            nlohmann::json cell = nlohmann::json::array();
            for (const Placed& p : placed)
                if (p.column == column && p.row == row) {
                    cell.push_back(p.code);  // a second one on a cell stacks over the first
                    cell.push_back(p.level);
                }
            line.push_back(cell);
        }
        element.push_back(line);
    }
    // missions is pasted in as it stands, so it must already be valid JSON text.
    return std::string(
               R"({"eVersion": 4, "column": 9, "row": 9, "colorEnable": [1, 1, 1, 1, 1, 0, 0], "element": )") +
           element.dump() + R"(, "mission": )" + missions + R"(, "missionLimit": [0, 30, 1000, 3000, 6000]})";
}

// Records what the views report beside what the stage watches.
struct ElementWatch : ViewWatch {
    // The views are copied into one string, name first, then a space and the fields; flightsOf and
    // the tests' searches for a field rely on that form.
    void OnFlight(std::string_view what, std::string_view fields) override {
        flights.push_back(std::string(what) + " " + std::string(fields));
    }
    void OnElement(std::string_view kind, std::string_view fields) override {
        elements.push_back(std::string(kind) + " " + std::string(fields));
    }
    // Compares whole names, so a longer name that merely starts the same is not counted.
    int countAnimations(const std::string& name) const {
        return static_cast<int>(std::count(animations.begin(), animations.end(), name));
    }
    int countSounds(const std::string& name) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }
    std::vector<std::string> flights, elements;
};

// Records the curtain and drill calls instead of telling the engine.
struct RecordingPort : ElementEnginePort {
    // Ids are kept in call order and repeats are kept too, so the size of the list shows whether
    // the engine was told more than once.
    void completeCurtainDestroy(std::uint64_t curtainId) override { calls.push_back(curtainId); }
    void drillStartStrike(std::uint64_t drillId) override { drills.push_back(drillId); }
    std::vector<std::uint64_t> calls, drills;
};

class ElementScriptTest : public PieceKindStage {
protected:
    // Tests install a port that lives in their own body; taking it out here keeps the next test
    // from calling a dead object.
    ~ElementScriptTest() override { ElementEnginePort::Install(nullptr); }

    BattleManager& enterLevel(const std::string& file) {
        BattleManager& battle = enterKinds(readLevelFile(file));
        // The watch goes in once the level is up, so ewatch holds nothing from the building of the
        // level.
        BattleManager::SetServices({nullptr, nullptr, nullptr, &ewatch});
        return battle;
    }
    enum class Walk { ColumnsFirst, RowsFirst };
    // The kind's items on the 9 x 9 board; realOnly leaves out the parts of a multi-cell item
    // other than its real one.
    std::vector<ItemBase*> itemsOf(ItemTypeEnum kind, bool realOnly = false, Walk walk = Walk::ColumnsFirst) {
        std::vector<ItemBase*> found;
        GameDirector& director = GameDirector::getInstance();
        for (int outer = 0; outer < 9; ++outer)
            for (int inner = 0; inner < 9; ++inner) {
                // ColumnsFirst goes down column 0 before column 1, RowsFirst along row 0 before
                // row 1. The walk decides which item front() gives a test.
                const int column = walk == Walk::ColumnsFirst ? outer : inner;
                const int row = walk == Walk::ColumnsFirst ? inner : outer;
                if (MatchItem* items = director.itemsAtColumnRow(column, row))
                    for (ItemBase* item : items->getWholeItems()) {
                        if (item == nullptr || item->ItemType != kind) continue;
                        // The cast gives null for a kind that is no multi-cell item, so such items
                        // pass with realOnly set. Without realOnly a multi-cell item appears once
                        // for each cell that holds a part of it.
                        const auto* part = dynamic_cast<const ItemMultiLink*>(item);
                        if (realOnly && part != nullptr && !part->isReality()) continue;
                        found.push_back(item);
                    }
            }
        return found;
    }
    template <class V, class B>
    V* viewOf(const B* block) {
        return block != nullptr ? BattleManager::getInstance()->GetElementObject<V>(block->ObjUUID())
                                : nullptr;
    }
    // Goes straight to the kind's control, not over the bus. A failed ASSERT leaves only this
    // function; the calling test runs on with the failure recorded.
    void post(ItemTypeEnum kind, MsgDispatchType type, const MsgBase& msg) {
        auto* control =
            dynamic_cast<BattleControlBase*>(BattleManager::getInstance()->GetElementControl(kind));
        ASSERT_NE(control, nullptr);
        control->receiveMsg(type, msg);
    }
    // Only tells the control of the hit; the item's level stays as it is. Set the new level before
    // the call, as the engine's state is what the view reads.
    void match(ItemBase* item, MatchTypeEnum kind = MatchTypeEnum::MatchType_Normal) {
        MsgItemMatch msg;
        msg.matchItem = item;
        msg.matchType = kind;
        post(item->ItemType, MsgDispatchType::Msg_ItemMatch, msg);
    }
    // Gives flights of this mission a place to go. It writes into the current battle's data, so
    // call it after enterLevel.
    void targetIcon(MissionTypeEnum mission) {
        plat::Node& icon = platform().scenes().activeScene().createRoot("Target");
        icon.transform().setPosition({0.0f, 8.0f, 0.0f});
        BattleManager::getInstance()->CurrentBattleUIData.MissionDic[mission] = plat::Ref<plat::Node>(icon);
    }
    std::vector<std::string> flightsOf(const std::string& prefix) const {
        std::vector<std::string> out;
        // rfind from position 0 can match only at the start of the line, which makes it a prefix
        // test.
        for (const std::string& line : ewatch.flights)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    ElementWatch ewatch;
};

// The bus messages the views send, as text ("NAME m<mission> <count>").
struct MissionBus {
    std::vector<std::string> events;
    void listen(std::string_view name) {
        const std::string key(name);
        // The handler holds this, so the bus must stay where it is and the listeners must go
        // before it does.
        MessageDispatcher::AddListener(name, MessageHandler::Keyed(this, key, [this, key](const IMessage& m) {
                                           std::string line = key;
                                           // The pointer form of any_cast gives null on another
                                           // type, so values that are neither missions nor 32-bit
                                           // integers are left out of the line. Mission 24 with a
                                           // count of 1 becomes the name followed by " m24 1".
                                           if (const auto* t = std::any_cast<MissionTypeEnum>(&m.Data))
                                               line += " m" + std::to_string(static_cast<int>(*t));
                                           for (const std::any& d : m.Datas) {
                                               if (const auto* i = std::any_cast<std::int32_t>(&d))
                                                   line += " " + std::to_string(*i);
                                               if (const auto* t = std::any_cast<MissionTypeEnum>(&d))
                                                   line += " m" + std::to_string(static_cast<int>(*t));
                                           }
                                           events.push_back(line);
                                       }));
    }
    // Counts by prefix: the bare update name also takes the NO_FLY lines, while the name followed
    // by " m24" does not.
    int count(std::string_view prefix) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [prefix](const std::string& e) {
            return e.rfind(prefix, 0) == 0;
        }));
    }
};

class ElementBusTest : public ElementScriptTest {
protected:
    // Runs before the bus member is destroyed, so no listener is left pointing at it.
    ~ElementBusTest() override { MessageDispatcher::Reset(); }
    void listenAll() {
        for (auto name :
             {DispatcherName::BATTLE_SINGLE_MISSION_UPDATE,
              DispatcherName::BATTLE_SINGLE_MISSION_UPDATE_NO_FLY, DispatcherName::BATTLE_SINGLE_MISSION_ADD})
            bus.listen(name);
    }
    MissionBus bus;
};

}  // namespace m3::test
