// How the element controls plug into the director's turn: their place in the control list, the
// kinds that create them, the level-load and exit hooks, the settle check and the element
// functions with their waits.
#include "engine/blocks/MyElement.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/BaseControl.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/director/GameDirector.h"
#include "engine/elements/BearBottomIceControl.h"
#include "engine/elements/BearInHoneyControl.h"
#include "engine/elements/BlackCandyControl.h"
#include "engine/elements/CatControl.h"
#include "engine/elements/ChocolateControl.h"
#include "engine/elements/CollectionCreatorControl.h"
#include "engine/elements/CupHolderControl.h"
#include "engine/elements/DogFoodControl.h"
#include "engine/elements/DrillControl.h"
#include "engine/elements/EggControl.h"
#include "engine/elements/IceCrusherControl.h"
#include "engine/elements/ItemControl.h"
#include "engine/elements/ItemCurtainControl.h"
#include "engine/elements/JellyBombControl.h"
#include "engine/elements/JellyCakeControl.h"
#include "engine/elements/LampControl.h"
#include "engine/elements/MailBoxControl.h"
#include "engine/elements/MarshmallowControl.h"
#include "engine/elements/MushroomControl.h"
#include "engine/level/MissionControl.h"
#include "engine/tests/ElementLevelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

namespace m3 {
namespace element_framework_test {

// The dynamic type of a control (through a reference: typeid of a call's result would be evaluated).
std::type_index typeOf(const BaseControl& control) {
    return typeid(control);
}

constexpr float kFrame = 1.0f / 60.0f;
using GS = GameState;
using MT = MsgDispatchType;
using E = MyElement;

std::string readLevel(const std::string& name) {
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/assets/levels/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The element controls in the order a level load appends them, and the kinds each serves.
struct ElementControlRow {
    std::type_index type;
    std::vector<E> kinds;
};
const std::vector<ElementControlRow>& elementControlTable() {
    static const std::vector<ElementControlRow> table = {
        {typeid(JellyBombControl), {E::Ele_JellyBomb}},
        {typeid(JellyCakeControl), {E::Ele_JellyCake}},
        {typeid(BearBottomIceControl), {E::Ele_BearBottomIce}},
        {typeid(ChocolateControl), {E::Ele_Chocolate, E::Ele_WhiteChoc}},
        {typeid(MushroomControl), {E::Ele_Mushroom}},
        {typeid(LampControl), {E::Ele_Lamp}},
        {typeid(MarshmallowControl), {E::Ele_Marshmallow_Lump, E::Ele_Marshmallow_Net}},
        {typeid(BlackCandyControl), {E::Ele_BlackCandy}},
        {typeid(EggControl), {E::Ele_Egg}},
        {typeid(BearInHoneyControl), {E::Ele_BearInHoney, E::Ele_Honey}},
        {typeid(CatControl), {E::Ele_CatNest, E::Ele_Cat}},
        {typeid(MailBoxControl), {E::Ele_MailBox}},
        {typeid(DogFoodControl), {E::Ele_DogFood}},
        {typeid(ItemCurtainControl), {E::Ele_Curtain}},
        {typeid(CollectionCreatorControl), {E::Ele_CollectionCreator}},
        {typeid(DrillControl), {E::Ele_Drill}},
        {typeid(CupHolderControl), {E::Ele_CupHolder}},
        {typeid(IceCrusherControl), {E::Ele_IceCrusher}},
    };
    return table;
}
constexpr std::size_t kAlwaysPresentControls = 13;  // TaskControl ... MissionControl

// Counts the messages of each kind posted while it is registered.
class MessageCounter : public MsgDispatchDelegate {
public:
    void receiveMsg(MsgDispatchType msgType, const MsgBase& /*msgData*/) override {
        kinds.push_back(msgType);
    }
    int count(MT type) const {
        int n = 0;
        for (const MT kind : kinds) {
            n += kind == type ? 1 : 0;
        }
        return n;
    }
    std::vector<MT> kinds;
};

// A control that records its hooks (into a list that outlives it) and answers as told.
class ProbeControl : public BaseControl {
public:
    using Record = std::function<void(const char*)>;
    explicit ProbeControl(Record record) : record_(std::move(record)) {}
    ~ProbeControl() override { record_("destroyed"); }

    void initData() override { record_("initData"); }
    void deleteData() override { record_("deleteData"); }
    void readyBeforeInitChessBoard() override { record_("readyBefore"); }
    void readyAfterInitChessBoard() override { record_("readyAfter"); }
    bool handleComplete() override { return complete; }
    bool afterHandleComplete() override { return after; }

    bool complete = true;
    bool after = false;

private:
    Record record_;
};

// What the stand-in element checks answer, and the order they are asked in.
struct ElementScript {
    std::map<std::string, int> acts;  // how many more times each check answers true
    std::vector<std::string> asked;

    bool ask(const char* name) {
        asked.emplace_back(name);
        auto it = acts.find(name);
        if (it == acts.end() || it->second <= 0) {
            return false;
        }
        --it->second;
        return true;
    }
};

// Stand-ins for the controls behind the element functions: every other hook stays the real one.
class ScriptedItemControl : public ItemControl {
public:
    ScriptedItemControl(MatchDataPool& level, ElementScript& script) : ItemControl(level), script_(script) {}
    bool checkTransBoard() override { return script_.ask("transBoard"); }
    bool checkFlyJump() override { return script_.ask("flyJump"); }
    bool checkFlyBreakDown() override { return script_.ask("flyBreakDown"); }

private:
    ElementScript& script_;
};
class ScriptedBearBottomIceControl : public BearBottomIceControl {
public:
    ScriptedBearBottomIceControl(MatchDataPool& level, ElementScript& script)
        : BearBottomIceControl(level), script_(script) {}
    bool checkBearBottomIceCollect() override { return script_.ask("bearIce"); }
    // Only the settle pass asks here; the per-frame check of the immediate option is the bear's own.
    void update(float /*dTime*/) override {}

private:
    ElementScript& script_;
};
class ScriptedJellyCakeControl : public JellyCakeControl {
public:
    ScriptedJellyCakeControl(MatchDataPool& level, ElementScript& script)
        : JellyCakeControl(level), script_(script) {}
    bool checkJellyCakeTrigger() override { return script_.ask("jellyCake"); }

private:
    ElementScript& script_;
};
class ScriptedJellyBombControl : public JellyBombControl {
public:
    ScriptedJellyBombControl(MatchDataPool& level, ElementScript& script)
        : JellyBombControl(level), script_(script) {}
    bool checkJellyBombTrigger() override { return script_.ask("jellyBomb"); }

private:
    ElementScript& script_;
};
class ScriptedEggControl : public EggControl {
public:
    ScriptedEggControl(MatchDataPool& level, ElementScript& script) : EggControl(level), script_(script) {}
    bool checkEggBrood() override { return script_.ask("egg"); }

private:
    ElementScript& script_;
};

class ElementFrameworkTest : public testing::Test {
protected:
    ElementFrameworkTest() {
        const std::string config = std::string(M3_SOURCE_DIR) + "/assets/engine/MatchThreeConfig.yaml";
        EXPECT_TRUE(context_.config().Cof_SetConfigData(config).ok());
        context_.msgDispatch().registMsgReceive(log_);
    }
    ~ElementFrameworkTest() override { context_.msgDispatch().removeMsgReceive(log_); }

    GameDirector& director() { return GameDirector::getInstance(); }
    MatchDataPool& pool() { return director().getMatchDataPool(); }

    void load(const std::string& text) {
        const Result<> loaded = director().loadLevelData(text);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
    }
    int tickUntilState(GS state, int maxFrames = 3000, float dTime = kFrame) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            director().matchGameLoop(dTime);
            if (director().MatchState() == state) {
                return frame;
            }
        }
        return -1;
    }
    void startToFirstWait(const std::string& text) {
        load(text);
        director().gameStart();
        ASSERT_GT(tickUntilState(GS::GameState_WaitSwap), 0);
        log_.kinds.clear();
    }
    // Puts the scripted stand-ins in the places of the director's own controls.
    void standIn(ElementScript& script) {
        MatchDataPool& level = pool();
        ASSERT_TRUE(director().replaceControl(std::make_unique<ScriptedItemControl>(level, script)));
        ASSERT_TRUE(director().replaceControl(std::make_unique<ScriptedBearBottomIceControl>(level, script)));
        ASSERT_TRUE(director().replaceControl(std::make_unique<ScriptedJellyCakeControl>(level, script)));
        ASSERT_TRUE(director().replaceControl(std::make_unique<ScriptedJellyBombControl>(level, script)));
        ASSERT_TRUE(director().replaceControl(std::make_unique<ScriptedEggControl>(level, script)));
    }
    // The settle passes of one turn: a step (or none), then frames of 0.1 s until the next swap wait.
    void playTurn(bool consumeStep) {
        if (consumeStep) {
            director().consumeStep();
        }
        director().setMatchState(GS::GameState_Matching);
        ASSERT_GT(tickUntilState(GS::GameState_WaitSwap, 100, 0.1f), 0);
    }
    std::vector<std::type_index> listTypes() {
        std::vector<std::type_index> types;
        for (const auto& control : director().getControlerList()) {
            types.emplace_back(typeOf(*control));
        }
        return types;
    }

    EngineContext context_;
    EngineContext::Scope scope_{context_};
    MessageCounter log_;
};

// A three-colour board with two chameleon pieces (colour A at (4, 4), colour B at (1, 6)).
constexpr const char* kChameleonLevel = R"({
  "eVersion": 4, "column": 9, "row": 9,
  "colorEnable": [1, 1, 1, 0, 0, 0, 0],
  "color": [
    [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0], [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
    [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0], [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
    [0,0,0,0,0,0,0,0,1,6,0,0,0,0,0,0,0,0], [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
    [0,0,2,6,0,0,0,0,0,0,0,0,0,0,0,0,0,0], [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
    [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
  ],
  "element": [
    [[],[],[],[],[],[],[],[],[]], [[],[],[],[],[],[],[],[],[]], [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]], [[],[],[],[],[],[],[],[],[]], [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]], [[],[],[],[],[],[],[],[],[]],
    [[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1]]
  ],
  "mission": [1, 500],
  "missionLimit": [0, 30, 100000, 200000, 300000]
})";

// ---- The control list ----

TEST_F(ElementFrameworkTest, EveryLevelGetsTheEighteenElementControlsBehindMissionControlInTableOrder) {
    const char* const levels[] = {
        "plain_3colors.json",
        "elem_ice.json",
        "elem_snow.json",
        "elem_passive_ceramic_tile.json",
        "elem_passive_wood_box.json",
        "elem_passive_hard_stone.json",
        "elem_passive_colour_stone.json",
        "elem_passive_white_choc.json",
        "elem_passive_popping_candy.json",
        "elem_passive_magic_stone.json",
        "elem_passive_ice_brick.json",
        "elem_passive_butter.json",
        "elem_passive_vine.json",
        "elem_passive_ice_box.json",
        "elem_passive_double_box.json",
        "elem_passive_jam.json",
        "elem_passive_collection_hole.json",
        "elements_assorted.json",
    };
    for (const char* level : levels) {
        SCOPED_TRACE(level);
        director().exitGame();  // a fresh director for every level
        startToFirstWait(readLevel(level));

        const std::vector<std::type_index> types = listTypes();
        ASSERT_EQ(types.size(), kAlwaysPresentControls + elementControlTable().size());
        EXPECT_EQ(types[kAlwaysPresentControls - 1], std::type_index(typeid(MissionControl)));
        for (std::size_t i = 0; i < elementControlTable().size(); ++i) {
            EXPECT_EQ(types[kAlwaysPresentControls + i], elementControlTable()[i].type) << "place " << i + 1;
        }
        // The director's fields are the list's own controls.
        const auto& list = director().getControlerList();
        EXPECT_EQ(director().getJellyBombControl(), list[kAlwaysPresentControls + 0].get());
        EXPECT_EQ(director().getJellyCakeControl(), list[kAlwaysPresentControls + 1].get());
        EXPECT_EQ(director().getMailBoxControl(), list[kAlwaysPresentControls + 11].get());
        EXPECT_EQ(director().getDogFoodControl(), list[kAlwaysPresentControls + 12].get());
        EXPECT_EQ(director().getDrillControl(), list[kAlwaysPresentControls + 15].get());
    }
}

TEST_F(ElementFrameworkTest, CreatingAControlByKindServesExactlyTheTableKindsAndOnlyOnce) {
    std::vector<std::int32_t> codes = {static_cast<std::int32_t>(E::Ele_None)};
    for (std::int32_t code = static_cast<std::int32_t>(E::Ele_Curtain);
         code <= static_cast<std::int32_t>(E::Ele_JadeRock); ++code) {
        codes.push_back(code);
    }
    for (const std::int32_t code : codes) {
        SCOPED_TRACE(code);
        const E kind = static_cast<E>(code);
        const ElementControlRow* served = nullptr;
        for (const ElementControlRow& row : elementControlTable()) {
            for (const E k : row.kinds) {
                served = k == kind ? &row : served;
            }
        }
        director().exitGame();
        ASSERT_EQ(listTypes().size(), kAlwaysPresentControls);

        director().createControlWithElement(kind);
        std::vector<std::type_index> types = listTypes();
        if (served == nullptr) {
            EXPECT_EQ(types.size(), kAlwaysPresentControls);
            continue;
        }
        ASSERT_EQ(types.size(), kAlwaysPresentControls + 1);
        EXPECT_EQ(types.back(), served->type);
        // Every kind of the same control finds it made: nothing more is appended.
        for (const E again : served->kinds) {
            director().createControlWithElement(again);
        }
        EXPECT_EQ(listTypes().size(), kAlwaysPresentControls + 1);
    }
}

// ---- Level load and exit ----

TEST_F(ElementFrameworkTest, LevelLoadRunsEachHookOnEveryControlInItsPlaceAndExitDeletesThem) {
    load(readLevel("plain_3colors.json"));  // the element controls exist from here on
    struct Seen {
        std::string hook;
        std::size_t listSize;
        std::int32_t remainStep;
        bool registryHasTheIce;
        bool boardHasPieces;
    };
    std::vector<Seen> seen;
    auto probe = std::make_unique<ProbeControl>([&](const char* hook) {
        if (std::string(hook) == "destroyed") {
            seen.push_back({hook, 0, 0, false, false});
            return;
        }
        const std::vector<BlockRef<BlockBase>>* ice = pool().getElementList(E::Ele_Ice);
        seen.push_back({hook, director().getControlerList().size(), pool().RemainStep,
                        ice != nullptr && !ice->empty(), pool().getPiecesWithPos(4, 4) != nullptr});
    });
    director().appendControl(std::move(probe));
    const std::size_t listSize = kAlwaysPresentControls + elementControlTable().size() + 1;

    load(readLevel("elem_ice.json"));
    ASSERT_EQ(seen.size(), 3u);
    // initData: the level is read and the element controls are all there, the steps not yet set.
    EXPECT_EQ(seen[0].hook, "initData");
    EXPECT_EQ(seen[0].listSize, listSize);  // the second level adds no control
    EXPECT_TRUE(seen[0].registryHasTheIce);
    EXPECT_EQ(seen[0].remainStep, 0);
    // readyBeforeInitChessBoard: after the game-start step, before the starting pieces.
    EXPECT_EQ(seen[1].hook, "readyBefore");
    EXPECT_EQ(seen[1].remainStep, 30);
    EXPECT_FALSE(seen[1].boardHasPieces);
    // readyAfterInitChessBoard: the starting board stands.
    EXPECT_EQ(seen[2].hook, "readyAfter");
    EXPECT_TRUE(seen[2].boardHasPieces);

    seen.clear();
    director().exitGame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].hook, "deleteData");
    EXPECT_EQ(seen[0].listSize, listSize);  // still in the list while it lets go of its data
    EXPECT_EQ(seen[1].hook, "destroyed");
}

// ---- The settle check and the element functions ----

// The chameleon change is the element function that acts on a plain board: it needs a step
// consumed in the turn, runs once per turn and waits Cof_Time_PiecesChangeColor (0 when that
// is not positive) before the board is resolved again.
TEST_F(ElementFrameworkTest, ChameleonChangeActsOncePerTurnAfterAStepAndWaitsItsTime) {
    struct Case {
        const char* name;
        bool stepConsumed;
        float changeColorTime;
        bool changes;
        float wait;
    };
    const Case cases[] = {
        {"a step consumed", true, 0.25f, true, 0.25f},
        {"a step consumed, non-positive time", true, -0.5f, true, 0.0f},
        {"no step in the turn", false, 0.25f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().exitGame();
        context_.config().Cof_Time_PiecesChangeColor = c.changeColorTime;
        startToFirstWait(kChameleonLevel);
        // Two turns in a row: the once-per-turn flag is cleared when a turn completes.
        for (int turn = 0; turn < 2; ++turn) {
            SCOPED_TRACE(turn);
            log_.kinds.clear();
            if (c.stepConsumed) {
                director().consumeStep();
            }
            director().setMatchState(GS::GameState_Matching);
            director().matchGameLoop(kFrame);
            EXPECT_EQ(log_.count(MT::Msg_ChameleonEffect), c.changes ? 1 : 0);
            if (!c.changes) {
                EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap);  // the turn ended at once
                continue;
            }
            ASSERT_EQ(director().MatchState(), GS::GameState_DelayToNext);
            EXPECT_FLOAT_EQ(director().getStateKeepTime(), c.wait);
            EXPECT_FALSE(log_.count(MT::Msg_EncourageMatchCombo));  // the turn is not over

            // Frames of 0.1 s: the pause ends on the frame that brings its time to 0 or below, and
            // the frame after it resolves the board again; the change does not come back.
            const int frames = tickUntilState(GS::GameState_WaitSwap, 100, 0.1f);
            EXPECT_EQ(frames, (c.wait > 0.0f ? 3 : 1) + 1);
            EXPECT_EQ(log_.count(MT::Msg_ChameleonEffect), 1);
            EXPECT_EQ(log_.count(MT::Msg_EncourageMatchCombo), 1);
        }
    }
}

TEST_F(ElementFrameworkTest, ABusyOrRestartingControlKeepsTheElementFunctionsFromRunning) {
    struct Case {
        const char* name;
        bool complete;
        bool after;
    };
    const Case cases[] = {
        {"handleComplete false", false, false},
        {"afterHandleComplete true", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().exitGame();
        startToFirstWait(kChameleonLevel);
        auto owned = std::make_unique<ProbeControl>([](const char*) {});
        ProbeControl& probe = *owned;
        director().appendControl(std::move(owned));

        director().consumeStep();
        director().setMatchState(GS::GameState_Matching);
        probe.complete = c.complete;
        probe.after = c.after;
        for (int frame = 0; frame < 3; ++frame) {
            director().matchGameLoop(kFrame);
        }
        EXPECT_EQ(log_.count(MT::Msg_ChameleonEffect), 0);
        EXPECT_EQ(director().MatchState(), GS::GameState_Matching);

        // Once the control is at rest again the element functions run on that same frame.
        probe.complete = true;
        probe.after = false;
        director().matchGameLoop(kFrame);
        EXPECT_EQ(log_.count(MT::Msg_ChameleonEffect), 1);
        EXPECT_EQ(director().MatchState(), GS::GameState_DelayToNext);
    }
}

// ---- The element functions ----

using Names = std::vector<std::string>;
const Names kAllChecks = {"bearIce", "jellyCake", "jellyBomb",   "transBoard",
                          "flyJump", "egg",       "flyBreakDown"};

// At a settle point the element functions are tried in order and the first that acts ends the
// pass. The bear-ice and jelly checks keep the turn running with no pause; the conveyor, the fly
// jump, the egg and the fly break-down pause for their own wait. After that the board is settled
// again and the pass starts over from the top, without the once-per-turn functions that ran.
TEST_F(ElementFrameworkTest, ElementFunctionsAreTriedInOrderAndTheFirstThatActsEndsThePass) {
    struct Case {
        const char* acting;
        Names firstPass;
        GS stateAfter;
        float wait;      // of the pause, when the pass ended in one
        Names nextPass;  // the pass that ends the turn, when the first did not
    };
    const Names bothOnceRan = {"bearIce", "jellyCake", "jellyBomb", "egg", "flyBreakDown"};
    const Case cases[] = {
        {"bearIce", {"bearIce"}, GS::GameState_Matching, 0.0f, kAllChecks},
        {"jellyCake", {"bearIce", "jellyCake"}, GS::GameState_Matching, 0.0f, kAllChecks},
        {"jellyBomb", {"bearIce", "jellyCake", "jellyBomb"}, GS::GameState_Matching, 0.0f, kAllChecks},
        {"transBoard",
         {"bearIce", "jellyCake", "jellyBomb", "transBoard"},
         GS::GameState_DelayToNext,
         0.8f,
         {"bearIce", "jellyCake", "jellyBomb", "flyJump", "egg", "flyBreakDown"}},
        {"flyJump",
         {"bearIce", "jellyCake", "jellyBomb", "transBoard", "flyJump"},
         GS::GameState_DelayToNext,
         0.25f,
         bothOnceRan},
        {"egg",
         {"bearIce", "jellyCake", "jellyBomb", "transBoard", "flyJump", "egg"},
         GS::GameState_DelayToNext,
         0.5f,
         bothOnceRan},
        {"flyBreakDown", kAllChecks, GS::GameState_DelayToNext, 0.36f, bothOnceRan},
        {"nothing", kAllChecks, GS::GameState_WaitSwap, 0.0f, {}},
    };
    MatchConfig& config = context_.config();
    config.Cof_IceBearCollectImmediately = false;
    config.Cof_JellyBombTriggerImmediately = false;
    config.Cof_EggBroodImmediately = false;
    config.Cof_TransBoardWaitTime = 0.8f;
    config.Cof_FlyJumpWaitTime = 0.25f;
    config.Cof_EggBroodWaitTime = 0.5f;
    config.Cof_Time_FlyBreakDown = 0.36f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.acting);
        director().exitGame();
        startToFirstWait(readLevel("plain_3colors.json"));
        ElementScript script;
        script.acts[c.acting] = 1;
        standIn(script);

        director().consumeStep();
        director().setMatchState(GS::GameState_Matching);
        director().matchGameLoop(kFrame);
        EXPECT_EQ(script.asked, c.firstPass);
        ASSERT_EQ(director().MatchState(), c.stateAfter);
        if (c.stateAfter == GS::GameState_WaitSwap) {
            continue;
        }
        if (c.stateAfter == GS::GameState_DelayToNext) {
            EXPECT_FLOAT_EQ(director().getStateKeepTime(), c.wait);
        }
        EXPECT_FALSE(log_.count(MT::Msg_EncourageMatchCombo));  // the turn is not over

        script.asked.clear();
        ASSERT_GT(tickUntilState(GS::GameState_WaitSwap, 100, 0.1f), 0);
        EXPECT_EQ(script.asked, c.nextPass);
        EXPECT_EQ(log_.count(MT::Msg_EncourageMatchCombo), 1);
    }
}

// Each "immediately" option takes its check out of the settle pass: it is not asked even though
// it would act.
TEST_F(ElementFrameworkTest, AnImmediateOptionTakesItsCheckOutOfTheSettlePass) {
    struct Case {
        const char* name;
        bool bearIce;
        bool jelly;
        bool egg;
        Names skipped;
    };
    const Case cases[] = {
        {"bear ice collected at once", true, false, false, {"bearIce"}},
        {"jellies triggered at once", false, true, false, {"jellyCake", "jellyBomb"}},
        {"eggs brood at once", false, false, true, {"egg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().exitGame();
        context_.config().Cof_IceBearCollectImmediately = c.bearIce;
        context_.config().Cof_JellyBombTriggerImmediately = c.jelly;
        context_.config().Cof_EggBroodImmediately = c.egg;
        startToFirstWait(readLevel("plain_3colors.json"));
        ElementScript script;
        Names expected;
        for (const std::string& name : kAllChecks) {
            if (std::find(c.skipped.begin(), c.skipped.end(), name) == c.skipped.end()) {
                expected.push_back(name);
            } else {
                script.acts[name] = 1;
            }
        }
        standIn(script);

        director().consumeStep();
        director().setMatchState(GS::GameState_Matching);
        director().matchGameLoop(kFrame);
        EXPECT_EQ(script.asked, expected);
        EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap);
    }
}

// The conveyor and the fly jump need a step consumed in the turn and run at most once per turn,
// however often the board settles; the other checks are asked at every settle point.
TEST_F(ElementFrameworkTest, ConveyorAndFlyJumpNeedAStepAndRunOncePerTurn) {
    context_.config().Cof_IceBearCollectImmediately = false;
    startToFirstWait(readLevel("plain_3colors.json"));
    ElementScript script;
    script.acts = {{"transBoard", 10}, {"flyJump", 10}};
    standIn(script);
    const auto asked = [&script](const char* name) {
        return std::count(script.asked.begin(), script.asked.end(), name);
    };

    // With a step: the conveyor acts and pauses, then the fly jump, then a third pass ends the turn.
    struct Turn {
        bool step;
        long onceEach;
        long passes;
    };
    const Turn turns[] = {{false, 0, 1}, {true, 1, 3}, {true, 1, 3}, {false, 0, 1}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.step ? "a step" : "no step");
        script.asked.clear();
        playTurn(turn.step);
        EXPECT_EQ(asked("transBoard"), turn.onceEach);
        EXPECT_EQ(asked("flyJump"), turn.onceEach);
        EXPECT_EQ(asked("bearIce"), turn.passes);
        EXPECT_EQ(asked("flyBreakDown"), 1);
    }
}

// The fly break-down shares one pause with the colour change: the longer of the two waits.
TEST_F(ElementFrameworkTest, FlyBreakDownAndColourChangeShareThePauseOfTheLongerWait) {
    struct Case {
        const char* name;
        float changeColorTime;
        bool breakDown;
        float wait;
    };
    const Case cases[] = {
        {"break-down longer", 0.25f, true, 0.36f},
        {"colour change longer", 0.5f, true, 0.5f},
        {"colour change time not positive", -1.0f, true, 0.36f},
        {"colour change alone", 0.25f, false, 0.25f},
    };
    context_.config().Cof_Time_FlyBreakDown = 0.36f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().exitGame();
        context_.config().Cof_Time_PiecesChangeColor = c.changeColorTime;
        startToFirstWait(kChameleonLevel);
        ElementScript script;
        script.acts["flyBreakDown"] = c.breakDown ? 1 : 0;
        standIn(script);

        director().consumeStep();
        director().setMatchState(GS::GameState_Matching);
        director().matchGameLoop(kFrame);
        EXPECT_EQ(log_.count(MT::Msg_ChameleonEffect), 1);
        ASSERT_EQ(director().MatchState(), GS::GameState_DelayToNext);
        EXPECT_FLOAT_EQ(director().getStateKeepTime(), c.wait);
        ASSERT_FALSE(script.asked.empty());
        EXPECT_EQ(script.asked.back(), "flyBreakDown");
    }
}

TEST_F(ElementFrameworkTest, ReplacingAControlKeepsItsPlaceInTheList) {
    startToFirstWait(readLevel("plain_3colors.json"));
    const std::vector<std::type_index> before = listTypes();
    const auto& list = director().getControlerList();
    const auto eggAt = std::find_if(list.begin(), list.end(), [this](const auto& control) {
        return control.get() == static_cast<BaseControl*>(director().getEggControl());
    });
    ASSERT_NE(eggAt, list.end());
    const auto index = eggAt - list.begin();

    ElementScript script;
    standIn(script);
    std::vector<std::type_index> after = listTypes();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[static_cast<std::size_t>(index)], std::type_index(typeid(ScriptedEggControl)));
    EXPECT_EQ(list[static_cast<std::size_t>(index)].get(),
              static_cast<BaseControl*>(director().getEggControl()));
    EXPECT_FALSE(director().replaceControl(std::unique_ptr<EggControl>()));
}

// A receiver of a message the drop model posts during its update puts a new item control in
// place of the old one, which comes later in the same pass: the pass runs the new one.
TEST_F(ElementFrameworkTest, AControlReplacedDuringTheFramePassIsTheOneThatRuns) {
    class CountingItemControl : public ItemControl {
    public:
        CountingItemControl(MatchDataPool& level, int& updates) : ItemControl(level), updates_(updates) {}
        void update(float dTime) override {
            ++updates_;
            ItemControl::update(dTime);
        }
        bool isUpdateIdle() const override { return false; }  // counts every frame: never sleeps

    private:
        int& updates_;
    };
    class ReplaceOnDrop : public MsgDispatchDelegate {
    public:
        ReplaceOnDrop(GameDirector& director, int& updates) : director_(director), updates_(updates) {}
        void receiveMsg(MsgDispatchType msgType, const MsgBase& /*msgData*/) override {
            if (msgType != MT::Msg_PiecesDrop || replaced) return;
            replaced = director_.replaceControl(
                std::make_unique<CountingItemControl>(director_.getMatchDataPool(), updates_));
        }
        bool replaced = false;

    private:
        GameDirector& director_;
        int& updates_;
    };

    startToFirstWait(readLevel("plain_3colors.json"));
    int updates = 0;
    ReplaceOnDrop receiver(director(), updates);
    context_.msgDispatch().registMsgReceive(receiver);
    bool swapped = false;
    for (const MatchSwap& swap : director().getAllSwapEnableData()) {
        const Pieces* a = swap.PiecesA.get();
        const Pieces* b = swap.PiecesB.get();
        if (a != nullptr && b != nullptr && !swap.clickMatch &&
            director().trySwapPieces(a->Column, a->Row, b->Column, b->Row)) {
            swapped = true;
            break;
        }
    }
    ASSERT_TRUE(swapped);
    int updatesInThatFrame = -1;  // the new control's updates in the frame that put it in place
    bool turnStarted = false;
    for (int frame = 0; frame < 3000; ++frame) {
        director().matchGameLoop(kFrame);
        if (receiver.replaced && updatesInThatFrame < 0) updatesInThatFrame = updates;
        turnStarted = turnStarted || director().MatchState() != GS::GameState_WaitSwap;
        if (turnStarted && director().MatchState() == GS::GameState_WaitSwap) break;
    }
    context_.msgDispatch().removeMsgReceive(receiver);
    ASSERT_TRUE(receiver.replaced);
    EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap);
    EXPECT_EQ(updatesInThatFrame, 1);
    EXPECT_GT(updates, 1);
}

// ---- The element functions on the board ----

// The elements behind the element functions, each on the one board below when a case holds it.
enum Held : unsigned {
    kBear = 1u << 0,     // level 1 upright at (0, 7) under two iced cells
    kCake = 1u << 1,     // left-top part at (3, 4)
    kBomb = 1u << 2,     // left-top part at (6, 4)
    kBelt = 1u << 3,     // a square of four boards in the bottom-left corner
    kJumper = 1u << 4,   // a level-1 fly at (4, 1)
    kEgg = 1u << 5,      // at (7, 0), hatching one chick
    kBreaker = 1u << 6,  // a level-2 fly at (6, 2)
};
constexpr unsigned kEverything = kBear | kCake | kBomb | kBelt | kJumper | kEgg | kBreaker;

// Colour B is left out so the single chick never completes a line, and the belt's corner makes no
// line however far it has turned. A dot is a jelly's or the egg's cell (a random piece without it).
ElementLevel elementFunctionsLevel(unsigned held) {
    ElementLevel level;
    level.rows = {
        "AEAAECAD", "AEEACDED", "EDACDCEE", "EEA..D..", "DCE..A..", "CDAADECE", "EACAEAED", "DADCAED.",
    };
    level.colorEnable = "[1, 0, 1, 1, 1, 0, 0]";
    level.spawners = true;
    level.extra = "\"eggNum\": 1,";
    const auto place = [&](unsigned flag, std::int32_t c, std::int32_t r, std::vector<std::int32_t> groups) {
        if ((held & flag) != 0u) {
            level.elements[{c, r}] = std::move(groups);
        }
    };
    place(kBear, 0, 7, {14, 1, 28, 1, 1});
    place(kBear, 0, 6, {14, 1});
    place(kCake, 3, 4, {33, 2});
    place(kBomb, 6, 4, {54, 8});
    place(kBelt, 0, 0, {30, 1, 1, 0});
    place(kBelt, 1, 0, {30, 1, 1, 1});
    place(kBelt, 1, 1, {30, 1, 0, 1});
    place(kBelt, 0, 1, {30, 1, 0, 0});
    place(kJumper, 4, 1, {24, 1});
    place(kEgg, 7, 0, {25, 1});
    place(kBreaker, 6, 2, {24, 2});
    return level;
}

class ElementFunctionsOnTheBoardTest : public ElementLevelFixture {
protected:
    ElementFunctionsOnTheBoardTest() {
        MatchConfig& config = context_.config();
        config.Cof_IceBearCollectImmediately = false;
        config.Cof_JellyBombTriggerImmediately = false;
        config.Cof_EggBroodImmediately = false;
        // Waits apart from each other, so a pause taken from the wrong setting shows.
        config.Cof_TransBoardWaitTime = 0.8f;
        config.Cof_FlyJumpWaitTime = 0.25f;
        config.Cof_EggBroodWaitTime = 0.5f;
        config.Cof_Time_FlyBreakDown = 0.36f;
    }

    // Readies what the level holds through the hits a turn would give: the bear's ice melts, the
    // jellies and the egg take a 999 hit, the big fly a plain one.
    void makeReady(unsigned held) {
        const auto item = [this](std::int32_t c, std::int32_t r, MyElement kind) {
            const MatchItem* stack = pool().getItemsAtColumnRow(c, r);
            ItemBase* found = stack != nullptr ? stack->getFixedTypeItem(kind) : nullptr;
            EXPECT_NE(found, nullptr) << static_cast<int>(kind) << " at " << c << ", " << r;
            return found;
        };
        std::vector<std::pair<ItemBase*, MatchTypeEnum>> hits;
        if ((held & kBear) != 0u) {
            hits.emplace_back(item(0, 7, E::Ele_Ice), MatchTypeEnum::MatchType_Normal);
            hits.emplace_back(item(0, 6, E::Ele_Ice), MatchTypeEnum::MatchType_Normal);
        }
        if ((held & kCake) != 0u) {
            for (const auto& [c, r] : {std::pair{3, 4}, {4, 4}, {4, 3}, {3, 3}}) {
                hits.emplace_back(item(c, r, E::Ele_JellyCake), MatchTypeEnum::MatchType_StepToEffect);
            }
        }
        if ((held & kBomb) != 0u) {
            hits.emplace_back(item(7, 3, E::Ele_JellyBomb), MatchTypeEnum::MatchType_StepToEffect);
        }
        if ((held & kEgg) != 0u) {
            hits.emplace_back(item(7, 0, E::Ele_Egg), MatchTypeEnum::MatchType_StepToEffect);
        }
        if ((held & kBreaker) != 0u) {
            hits.emplace_back(item(6, 2, E::Ele_Fly), MatchTypeEnum::MatchType_Normal);
        }
        for (const auto& [target, type] : hits) {
            if (target != nullptr) {
                hit(*target, type);
            }
        }
    }

    // An element function that acted, seen by its message: the state it left the director in and
    // the time into the turn.
    struct Act {
        std::string function;
        int frame;
        GS state;
        float keepTime;
        float at;
    };
    static const char* functionOf(const PostedMessage& m) {
        switch (m.kind) {
            case MT::Msg_ItemMatch:
                return !m.kinds.empty() && m.kinds[0] == E::Ele_BearBottomIce ? "bearIce" : nullptr;
            case MT::Msg_JellyCakeBombStart: return "jellyCake";
            case MT::Msg_JellyBombBombStart: return "jellyBomb";
            case MT::Msg_ItemTransBoard: return "transBoard";
            case MT::Msg_ItemFlyJump: return "flyJump";
            case MT::Msg_ItemEggBrood: return "egg";
            case MT::Msg_ItemFlyBreakDown: return "flyBreakDown";
            default: return nullptr;
        }
    }
    // One turn (after a step or a forced swap) in frames of kFrame, to the next swap wait.
    std::vector<Act> playLoggedTurn(bool consumeStep) {
        if (consumeStep) {
            director().consumeStep();
        }
        director().setMatchState(GS::GameState_Matching);
        std::vector<Act> acts;
        float clock = 0.0f;
        for (int frame = 1; frame <= 6000; ++frame) {
            const std::size_t before = posted_.size();
            director().matchGameLoop(kFrame);
            clock += kFrame;
            for (std::size_t i = before; i < posted_.size(); ++i) {
                const char* function = functionOf(posted_[i]);
                if (function != nullptr &&
                    (acts.empty() || acts.back().frame != frame || acts.back().function != function)) {
                    acts.push_back(
                        {function, frame, director().MatchState(), director().getStateKeepTime(), clock});
                }
            }
            if (director().MatchState() == GS::GameState_WaitSwap) {
                return acts;
            }
        }
        ADD_FAILURE() << "the turn did not end";
        return acts;
    }
};

// One settle point finds several elements ready: the first function in the order that acts ends
// the pass. The bear and the jellies leave the turn running at once; the belt, the fly jump, the
// egg and the fly break-down pause for their own wait, and nothing acts during it. The belt and
// the jump run once a turn: the pass after them does not run them again though they could act.
TEST_F(ElementFunctionsOnTheBoardTest, ReadyElementsActOneAPassInTheFunctionOrderWithTheirOwnWaits) {
    struct Step {
        const char* function;
        float pause;  // kNoPause: the turn runs on in the matching state
    };
    constexpr float kNoPause = -1.0f;
    const Step bear{"bearIce", kNoPause};
    const Step cake{"jellyCake", kNoPause};
    const Step bomb{"jellyBomb", kNoPause};
    const Step belt{"transBoard", 0.8f};
    const Step jump{"flyJump", 0.25f};
    const Step egg{"egg", 0.5f};
    const Step breakDown{"flyBreakDown", 0.36f};
    struct Case {
        const char* name;
        unsigned held;
        bool step;
        std::vector<Step> turn;
        std::vector<Step> nextTurn;  // a turn after a step with nothing readied
    };
    const Case cases[] = {
        // The jelly blasts take the level-1 fly, so none is left to jump; the egg and the marked
        // fly refuse their hits. The flies the break-down leaves jump in the next turn.
        {"every element ready", kEverything, true, {bear, cake, bomb, belt, egg, breakDown}, {belt, jump}},
        {"no bear or jellies",
         kBelt | kJumper | kEgg | kBreaker,
         true,
         {belt, jump, egg, breakDown},
         {belt, jump}},
        {"no belt", kJumper | kEgg | kBreaker, true, {jump, egg, breakDown}, {jump}},
        {"a forced swap's turn", kBelt | kJumper | kEgg | kBreaker, false, {egg, breakDown}, {belt, jump}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().exitGame();
        start(elementFunctionsLevel(c.held));
        makeReady(c.held);

        const std::vector<Step>* expected = &c.turn;
        for (int turn = 0; turn < 2; ++turn, expected = &c.nextTurn) {
            SCOPED_TRACE(turn == 0 ? "the turn" : "the next turn");
            posted_.clear();
            const std::vector<Act> acts = playLoggedTurn(turn == 0 ? c.step : true);
            std::vector<std::string> order;
            for (const Act& act : acts) {
                order.push_back(act.function);
            }
            std::vector<std::string> expectedOrder;
            for (const Step& step : *expected) {
                expectedOrder.emplace_back(step.function);
            }
            ASSERT_EQ(order, expectedOrder);
            EXPECT_EQ(posted(MT::Msg_EncourageMatchCombo).size(), 1u);
            for (std::size_t i = 0; i < acts.size(); ++i) {
                const Act& act = acts[i];
                const float pause = (*expected)[i].pause;
                SCOPED_TRACE(act.function);
                if (i > 0) {
                    EXPECT_GT(act.frame, acts[i - 1].frame) << "two functions acted in one pass";
                }
                if (pause == kNoPause) {
                    EXPECT_EQ(act.state, GS::GameState_Matching);
                    continue;
                }
                ASSERT_EQ(act.state, GS::GameState_DelayToNext);
                EXPECT_FLOAT_EQ(act.keepTime, pause);
                if (i + 1 < acts.size()) {
                    EXPECT_GE(acts[i + 1].at - act.at, pause - 0.5f * kFrame);
                }
            }
            // One belt run moves its four boards' contents.
            const auto runs = std::count(order.begin(), order.end(), "transBoard");
            EXPECT_EQ(posted(MT::Msg_ItemTransBoard).size(), static_cast<std::size_t>(4 * runs));
        }
    }
}

}  // namespace element_framework_test
}  // namespace m3
