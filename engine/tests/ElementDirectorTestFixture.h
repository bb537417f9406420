#pragma once

#include "engine/blocks/MatchInfoDef.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MsgDispatch.h"
#include "engine/director/GameDirector.h"
#include "engine/match/MatchControl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace m3 {

// A director with a level loaded from JSON text, for the element controls that need the whole
// turn around them: the match control's hits, mission credits and the director's settle point.
// Every message posted is counted by kind; a test that wants the fields registers its own
// receiver.
class ElementDirectorFixture : public testing::Test, public MsgDispatchDelegate {
public:
    ElementDirectorFixture() { context_.msgDispatch().registMsgReceive(*this); }
    ~ElementDirectorFixture() override { context_.msgDispatch().removeMsgReceive(*this); }

    void receiveMsg(MsgDispatchType msgType, const MsgBase& /*msgData*/) override {
        posted.push_back(msgType);
    }

    GameDirector& director() { return GameDirector::getInstance(); }
    MatchDataPool& pool() { return director().getMatchDataPool(); }
    MatchConfig& config() { return context_.config(); }

    // A 9 by 9 level: elements holds the cell lists of the "element" key (row 0 first, the
    // rows not given are plain), mission the "mission" pairs.
    static std::string level(const std::vector<std::string>& elementRows, const std::string& mission,
                             const std::string& extra = "") {
        std::string rows;
        for (std::size_t i = 0; i < 9; ++i) {
            if (i > 0) rows += ",\n";
            rows += i < elementRows.size() ? elementRows[i] : "[[],[],[],[],[],[],[],[],[]]";
        }
        return R"({"eVersion": 4, "column": 9, "row": 9, "colorEnable": [1, 1, 1, 1, 1, 0, 0],)" + extra +
               R"("element": [)" + rows + R"(], "mission": [)" + mission +
               R"(], "missionLimit": [0, 30, 1000, 3000, 6000]})";
    }

    void load(const std::string& text) {
        const Result<> loaded = director().loadLevelData(text);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        posted.clear();
    }

    // The item of the kind at a cell (any layer); null when none.
    ItemBase* itemAt(std::int32_t column, std::int32_t row, MyElement kind) {
        const MatchItem* stack = pool().getItemsAtColumnRow(column, row);
        return stack != nullptr ? stack->getFixedTypeItem(kind) : nullptr;
    }
    // One hit through the match control, as a neighbouring match or an effect would give it.
    void hit(ItemBase* item, MatchTypeEnum type = MatchTypeEnum::MatchType_Normal) {
        ASSERT_NE(item, nullptr);
        director().getMatchControl()->itemIntoMatchStart(*item, MatchInfoDef(type));
    }
    // Runs the control's frames until its recover windows and timers have passed (the match
    // control's timers too).
    void frames(BaseControl& control, std::int32_t count, float dTime = 0.05f) {
        for (std::int32_t i = 0; i < count; ++i) {
            director().getMatchControl()->update(dTime);
            control.update(dTime);
        }
    }
    std::int32_t count(MsgDispatchType type) const {
        std::int32_t n = 0;
        for (const MsgDispatchType t : posted) n += t == type ? 1 : 0;
        return n;
    }
    std::int32_t progress(MissionTypeEnum kind) {
        const std::int32_t* value = pool().missionProgressList.tryGet(kind);
        return value != nullptr ? *value : 0;
    }

    EngineContext context_;
    EngineContext::Scope scope_{context_};
    std::vector<MsgDispatchType> posted;
};

}  // namespace m3
