#pragma once

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemEgg.h"
#include "engine/items/ItemIceCrusher.h"
#include "engine/items/ItemLamp.h"
#include "engine/items/ItemMushroom.h"
#include "engine/match/MatchControl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace m3 {

// A level built from a drawing, played by a real director on its own engine context with the
// bundled configuration. The drawing is given top row first, one character per cell:
//   A-F  a piece of that colour set by the level   .  a random piece
//   -    a tile the level leaves empty              #  a hole
//   b    a bomb piece (colour A)
// elements adds element groups to cells ({code, level, options...}); extra is more JSON members
// (without braces, each followed by a comma) such as "\"eggNum\": 2,".
struct ElementLevel {
    std::vector<std::string> rows;
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::int32_t>> elements;  // (column, row)
    std::string mission = "[1, 500]";
    std::int32_t steps = 30;
    std::string extra;
    bool spawners = false;  // spawners on every cell of the top row
    std::string colorEnable = "[1, 1, 1, 1, 1, 0, 0]";

    std::string text() const {
        const auto height = static_cast<std::int32_t>(rows.size());
        const auto width = static_cast<std::int32_t>(rows.front().size());
        std::string color = "[";
        std::string element = "[";
        for (std::int32_t r = 0; r < height; ++r) {
            const std::string& line = rows[static_cast<std::size_t>(height - 1 - r)];
            color += r == 0 ? "[" : ",[";
            element += r == 0 ? "[" : ",[";
            for (std::int32_t c = 0; c < width; ++c) {
                const char ch = line[static_cast<std::size_t>(c)];
                std::int32_t type = 0;
                std::int32_t effect = 0;
                if (ch >= 'A' && ch <= 'F') {
                    type = ch - 'A' + 1;
                } else if (ch == 'b') {
                    type = 1;
                    effect = 4;
                }
                color += (c == 0 ? "" : ",") + std::to_string(type) + "," + std::to_string(effect);
                std::vector<std::int32_t> groups;
                if (ch == '#') {
                    groups = {2, 1};
                } else if (ch == '-') {
                    groups = {3, 1};
                }
                if (spawners && r == height - 1 && ch != '#') {
                    groups.insert(groups.end(), {1, 1});
                }
                if (auto it = elements.find({c, r}); it != elements.end()) {
                    groups.insert(groups.end(), it->second.begin(), it->second.end());
                }
                element += c == 0 ? "[" : ",[";
                for (std::size_t i = 0; i < groups.size(); ++i) {
                    element += (i == 0 ? "" : ",") + std::to_string(groups[i]);
                }
                element += "]";
            }
            color += "]";
            element += "]";
        }
        color += "]";
        element += "]";
        return "{\"eVersion\": 4, \"column\": " + std::to_string(width) +
               ", \"row\": " + std::to_string(height) + ", \"colorEnable\": " + colorEnable + ", " + extra +
               " \"color\": " + color + ", \"element\": " + element + ", \"mission\": " + mission +
               ", \"missionLimit\": [0, " + std::to_string(steps) + ", 100000, 200000, 300000]}";
    }
};

// One posted message: its kind and the board objects it names, in field order (lists flattened).
// The objects may be gone later: compare their addresses, read what they were from kinds.
struct PostedMessage {
    MsgDispatchType kind;
    std::vector<const BlockBase*> objects;
    std::vector<MyElement> kinds;                             // each object's element kind when it was posted
    MatchTypeEnum matchType = MatchTypeEnum::MatchType_None;  // of an item hit
};

class ElementLevelFixture : public testing::Test, public MsgDispatchDelegate {
protected:
    using GS = GameState;
    using MT = MsgDispatchType;
    static constexpr float kFrame = 1.0f / 60.0f;

    ElementLevelFixture() {
        const std::string config = std::string(M3_SOURCE_DIR) + "/assets/engine/MatchThreeConfig.yaml";
        EXPECT_TRUE(context_.config().Cof_SetConfigData(config).ok());
        context_.msgDispatch().registMsgReceive(*this);
    }
    ~ElementLevelFixture() override { context_.msgDispatch().removeMsgReceive(*this); }

    void receiveMsg(MsgDispatchType kind, const MsgBase& msg) override {
        PostedMessage posted{kind, {}, {}};
        auto add = [&posted](const BlockBase* object) {
            posted.objects.push_back(object);
            posted.kinds.push_back(object != nullptr ? object->ElementType() : MyElement::Ele_None);
        };
        auto addAll = [&add](const auto* list) {
            if (list != nullptr) {
                for (const auto* object : *list) {
                    add(object);
                }
            }
        };
        switch (kind) {
            case MT::Msg_ItemMatch: {
                const auto& m = static_cast<const MsgItemMatch&>(msg);
                add(m.matchItem);
                posted.matchType = m.matchType;
                break;
            }
            case MT::Msg_ItemEggBrood: {
                const auto& m = static_cast<const MsgItemEggBrood&>(msg);
                add(m.itemEgg);
                addAll(m.replaceList);
                break;
            }
            case MT::Msg_MarshmallowSpread: {
                const auto& m = static_cast<const MsgMarshmallowSpread&>(msg);
                add(m.sourceItem);
                add(m.newMarshmallow);
                break;
            }
            case MT::Msg_MarshmallowGrow: add(static_cast<const MsgMarshmallowGrow&>(msg).marshmallow); break;
            case MT::Msg_LampAutoUpgrade:
                addAll(static_cast<const MsgLampAutoUpgrade&>(msg).itemLampUpgradeList);
                break;
            case MT::Msg_MushroomWholeMatch:
                addAll(static_cast<const MsgMushroomWholeMatch&>(msg).itemMushroomList);
                break;
            case MT::Msg_IceCrusherWork:
                add(static_cast<const MsgIceCrusherWork&>(msg).itemIceCrusher);
                break;
            default: break;
        }
        posted_.push_back(std::move(posted));
    }

    GameDirector& director() { return GameDirector::getInstance(); }
    MatchDataPool& pool() { return director().getMatchDataPool(); }
    MatchControl& match() { return *director().getMatchControl(); }

    void load(const ElementLevel& level) {
        const Result<> loaded = director().loadLevelData(level.text());
        ASSERT_TRUE(loaded.ok()) << loaded.error();
    }
    // Loads and plays the starting board to the first swap wait; the messages so far are dropped.
    void start(const ElementLevel& level) {
        load(level);
        director().gameStart();
        ASSERT_GT(tickUntil(GS::GameState_WaitSwap), 0);
        posted_.clear();
    }
    int tickUntil(GS state, int maxFrames = 3000, float dTime = kFrame) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            director().matchGameLoop(dTime);
            if (director().MatchState() == state) {
                return frame;
            }
        }
        return -1;
    }
    // One turn without a swap: a step (or none), then frames until the next swap wait.
    void playTurn(bool consumeStep = true) {
        if (consumeStep) {
            director().consumeStep();
        }
        director().setMatchState(GS::GameState_Matching);
        ASSERT_GT(tickUntil(GS::GameState_WaitSwap), 0);
    }

    // A hit on an item as the match resolution gives it.
    void hit(ItemBase& item, MatchTypeEnum type = MatchTypeEnum::MatchType_Normal,
             MatchWayEnum way = MatchWayEnum::MatchWay_Normal) {
        match().itemIntoMatchStart(item, MatchInfoDef(type, way));
    }
    // The item of a layer of a cell (bottom, pieces or top).
    ItemBase* layer(std::int32_t c, std::int32_t r, OrderTypeEnum order) {
        const MatchItem* stack = pool().getItemsAtColumnRow(c, r);
        if (stack == nullptr) {
            return nullptr;
        }
        switch (order) {
            case OrderTypeEnum::OrderType_Bottom: return stack->getBottomOrderItem();
            case OrderTypeEnum::OrderType_Pieces: return stack->getPiecesOrderItem();
            case OrderTypeEnum::OrderType_Top: return stack->getTopOrderItem();
            default: return nullptr;
        }
    }
    template <class T>
    T* itemAt(std::int32_t c, std::int32_t r, OrderTypeEnum order = OrderTypeEnum::OrderType_Pieces) {
        return dynamic_cast<T*>(layer(c, r, order));
    }
    std::int32_t registered(MyElement kind) { return pool().getElementCount(kind); }
    std::int32_t progress(MissionTypeEnum kind) {
        const std::int32_t* value = pool().missionProgressList.tryGet(kind);
        return value != nullptr ? *value : 0;
    }
    std::int32_t target(MissionTypeEnum kind) {
        const std::int32_t* value = pool().missionTargetList.tryGet(kind);
        return value != nullptr ? *value : 0;
    }

    // The posted messages of a kind, in order.
    std::vector<PostedMessage> posted(MT kind) const {
        std::vector<PostedMessage> found;
        for (const PostedMessage& m : posted_) {
            if (m.kind == kind) {
                found.push_back(m);
            }
        }
        return found;
    }

    EngineContext context_;
    EngineContext::Scope scope_{context_};
    std::vector<PostedMessage> posted_;
};

}  // namespace m3
