/*
 * Runs the level director frame by frame on asset levels and small hand-written ones, and checks
 * the states it passes through, the messages it posts and the numbers it leaves in the data pool.
 * Each fixture test owns an engine context, and a scope makes GameDirector::getInstance() find
 * that context's director while a log receives its messages. The usual path is load, gameStart,
 * ticks of matchGameLoop up to the first swap wait, an emptied log, then one change and its
 * effects. Tests write to the pool directly to reach a case without playing up to it, and append
 * probe controls to see which hooks run. A final test outside the fixture plays a level twice and
 * compares the two message traces.
 */
#include "engine/director/GameDirector.h"

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchSwap.h"
#include "engine/board/TaskControl.h"
#include "engine/core/BaseControl.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/ObjectCache.h"
#include "engine/director/OverSizeChessboardControl.h"
#include "engine/director/PiecesOperateControl.h"
#include "engine/director/TileControl.h"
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
#include "engine/elements/GiftPiecesControl.h"
#include "engine/elements/IceCrusherControl.h"
#include "engine/elements/ItemControl.h"
#include "engine/elements/ItemCurtainControl.h"
#include "engine/elements/ItemFenceControl.h"
#include "engine/elements/JellyBombControl.h"
#include "engine/elements/JellyCakeControl.h"
#include "engine/elements/LampControl.h"
#include "engine/elements/MagicBoxControl.h"
#include "engine/elements/MailBoxControl.h"
#include "engine/elements/MarshmallowControl.h"
#include "engine/elements/MushroomControl.h"
#include "engine/elements/RocketShellControl.h"
#include "engine/hints/MoveLineTipsControl.h"
#include "engine/level/CollectPiecesControl.h"
#include "engine/level/MissionControl.h"
#include "engine/match/MatchControl.h"
#include "engine/refill/DropControl.h"
#include "engine/refill/DropControlV2.h"
#include "engine/skills/SkillManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

namespace m3 {
namespace game_director_test {

// The dynamic type of a control (through a reference: typeid of a call's result would be evaluated).
std::type_index typeOf(const BaseControl& control) {
    // BaseControl has virtual functions, so typeid on the reference yields the derived class, for
    // example DropControl for a DropControl held as a BaseControl. The type_index wrapper makes
    // the result copyable and comparable, so whole control lists can be compared as vectors.
    return typeid(control);
}

// Not exact in binary, so times summed from it drift slightly. That is fine for tests that wait
// for an event; the test that counts frames exactly uses 1/64 instead.
constexpr float kFrame = 1.0f / 60.0f;
using GS = GameState;
using MT = MsgDispatchType;

// A file that cannot be opened gives an empty string and no error here. The mistake shows up one
// step later, because loadLevelData refuses empty text.
std::string readAsset(const std::string& relative) {
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A 9 by 9 level of three colours without mission targets: won once the score reaches the
// one-star score (here 0, so at the first rest).
constexpr const char* kNoTargetLevel = R"({
  "eVersion": 4, "column": 9, "row": 9,
  "colorEnable": [1, 1, 1, 0, 0, 0, 0],
  "element": [
    [[],[],[],[],[],[],[],[],[]], [[],[],[],[],[],[],[],[],[]], [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]], [[],[],[],[],[],[],[],[],[]], [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]], [[],[],[],[],[],[],[],[],[]],
    [[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1]]
  ],
  "missionLimit": [0, 12, 0, 3000, 6000]
})";

// One posted message, with the fields the tests look at.
struct Posted {
    // Fields that receiveMsg does not fill for a kind keep these defaults, so a test may rely only
    // on the fields its kind sets. A value of 0 in a Msg_Shuffle entry, for instance, means
    // nothing.
    MT type = MT::Msg_MatchSystem_Start;
    GS from = GS::GameState_None;  // Msg_GameStateChange
    GS to = GS::GameState_None;
    std::int32_t value = 0;       // combo, score, remaining steps
    std::size_t count = 0;        // list sizes
    // Kept for comparing identity only. The record itself goes back to the object cache after the
    // post and may be handed out again, so this pointer must not be followed later.
    const void* first = nullptr;  // first mission record
    bool flag = false;            // Msg_Shuffle useItem
    MsgGameOver over;             // Msg_GameOver
};

// Copies what the tests compare out of each message while it is being delivered. Score, mission
// and statistic messages point to lists that the director empties at the end of the frame, so
// keeping the message itself would leave nothing to look at afterwards.
class MessageLog : public MsgDispatchDelegate {
public:
    // The static_casts rely on the message kind naming the concrete message struct; a new case
    // must pair the two correctly, as no run-time check would catch a mismatch. Kinds without a
    // case are logged too, with their type alone, so that kinds(), of() and has() see every
    // message delivered.
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        Posted p;
        p.type = msgType;
        switch (msgType) {
            case MT::Msg_GameStateChange: {
                const auto& m = static_cast<const MsgGameStateChange&>(msgData);
                p.from = m.lastState;
                p.to = m.nowState;
                break;
            }
            case MT::Msg_EncourageMatchCombo:
                p.value = static_cast<const MsgEncourageMatchCombo&>(msgData).maxBonus;
                break;
            case MT::Msg_GameOver: p.over = static_cast<const MsgGameOver&>(msgData); break;
            case MT::Msg_ScoreUpdate: {
                const auto& m = static_cast<const MsgScoreUpdate&>(msgData);
                p.value = m.currentScore;
                p.count = m.recordList->size();
                break;
            }
            case MT::Msg_MissionUpdate: {
                const auto& m = static_cast<const MsgMissionUpdate&>(msgData);
                // A null list counts as 0 records. The order of the next two lines matters, since
                // the first element is read only when the count is above 0.
                p.count = m.recordList != nullptr ? m.recordList->size() : 0;
                p.first = p.count > 0 ? (*m.recordList)[0].get() : nullptr;
                break;
            }
            case MT::Msg_StatisticUpdate:
                p.count = static_cast<const MsgStatisticUpdate&>(msgData).statisticList->size();
                break;
            case MT::Msg_StepConsume: p.value = static_cast<const MsgStepConsume&>(msgData).remainStep; break;
            case MT::Msg_Shuffle: p.flag = static_cast<const MsgShuffle&>(msgData).useItem; break;
            default: break;
        }
        posted.push_back(p);
    }

    // Keeps posting order and repeats, so a test can compare a whole sequence in one expectation
    // and an extra, missing or misplaced message fails it.
    std::vector<MT> kinds() const {
        std::vector<MT> out;
        for (const Posted& p : posted) {
            out.push_back(p.type);
        }
        return out;
    }
    // The pointers lead into the posted vector. They are valid only until the next message is
    // logged or clear() is called, so callers ask again after each tick instead of keeping the
    // result across frames.
    std::vector<const Posted*> of(MT type) const {
        std::vector<const Posted*> out;
        for (const Posted& p : posted) {
            if (p.type == type) {
                out.push_back(&p);
            }
        }
        return out;
    }
    // The states entered, in order.
    std::vector<GS> states() const {
        // Takes the target of each change only. The state held when the log was last cleared is
        // not in the list: a turn resolved after startToFirstWait reads Matching, WaitSwap,
        // although the board was in WaitSwap before it.
        std::vector<GS> out;
        for (const Posted* p : of(MT::Msg_GameStateChange)) {
            out.push_back(p->to);
        }
        return out;
    }
    bool has(MT type) const { return !of(type).empty(); }
    void clear() { posted.clear(); }

    std::vector<Posted> posted;
};

// A control that reports its hooks and answers as told.
class ProbeControl : public BaseControl {
public:
    // Keeps a reference to the caller's list, not a copy, so several probes can write into one
    // list and show their order relative to each other. The list must be alive whenever the
    // director may still call the probe.
    ProbeControl(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}

    // Counts instead of writing to the call list, so a spent step does not disturb tests that
    // compare the exact sequence of update, complete and after calls.
    void happenConsumeStep() override { ++consumed; }
    void update(float /*dTime*/) override {
        calls_.push_back(name_ + ".update");
        // Runs inside the director's update pass. A test uses it to do things that count as
        // happening within the frame, such as waking another control or making score records. An
        // empty function is skipped.
        if (onUpdate) onUpdate();
    }
    // False means the control is still busy and keeps the board resolving. The answer stays as set
    // until the test changes it, so one probe with complete = false holds the director in the
    // matching state for as many frames as wanted.
    bool handleComplete() override {
        calls_.push_back(name_ + ".complete");
        return complete;
    }
    // True means the control has set the board going again after everything had come to rest,
    // which puts off the end of the turn by at least this frame.
    bool afterHandleComplete() override {
        calls_.push_back(name_ + ".after");
        return after;
    }
    // Tells the director whether handleComplete may be asked out of list order. The default here
    // is HasEffects, which makes the director keep to list order from this probe on.
    CompleteTest completeTest() const override { return test; }

    bool complete = true;
    bool after = false;
    CompleteTest test = CompleteTest::HasEffects;
    int consumed = 0;
    std::function<void()> onUpdate;

private:
    std::string name_;
    std::vector<std::string>& calls_;
};

// Gives each test a fresh context, and with it a fresh director, configuration, object cache and
// message dispatcher, so nothing one test writes to the config or the pool reaches another.
class GameDirectorTest : public testing::Test {
protected:
    // The configuration is read and the log registered before any test asks for a director, so the
    // log also hears what is posted while a level is loaded or started.
    GameDirectorTest() {
        EXPECT_TRUE(context_.config().Cof_SetConfigData(readAssetPath()).ok());
        context_.msgDispatch().registMsgReceive(log_);
    }
    // The body of a destructor runs before the members are destroyed, so the log is taken off the
    // dispatcher while both still exist and the dispatcher is not left with a reference to a dead
    // receiver.
    ~GameDirectorTest() override { context_.msgDispatch().removeMsgReceive(log_); }

    // Returns the path of the configuration file and not its contents, unlike readAsset:
    // Cof_SetConfigData is given the path.
    static std::string readAssetPath() {
        return std::string(M3_SOURCE_DIR) + "/assets/engine/MatchThreeConfig.yaml";
    }

    // Looked up on every call on purpose. After exitGame the context has forgotten its director
    // and the next call yields a new one, so a test that wants to go on talking to the old one has
    // to hold its own reference.
    GameDirector& director() { return GameDirector::getInstance(); }
    // Goes through the current director, so after exitGame this is the pool of the successor.
    // Values written here are the live level data that the next frame works with.
    MatchDataPool& pool() { return director().getMatchDataPool(); }

    // ASSERT needs a void function and returns from this helper only. The failure is recorded with
    // the loader's error text, but the calling test goes on to its next line.
    void load(const std::string& text) {
        const Result<> loaded = director().loadLevelData(text);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
    }
    void loadAsset(const char* name) { load(readAsset(std::string("assets/levels/") + name)); }

    // Ticks until the predicate holds (checked after each frame); the frames ticked, or -1.
    int tickUntil(const std::function<bool()>& done, int maxFrames = 2000, float dTime = kFrame) {
        // Counting starts at 1 and the predicate is first tested after a tick, so a condition that
        // already holds still costs one frame and gives 1. The result is therefore never 0, and
        // callers test for > 0 to tell success from the -1 of a used-up limit. The default 2000
        // frames are about 33 seconds of play at 60 frames a second.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            director().matchGameLoop(dTime);
            if (done()) {
                return frame;
            }
        }
        return -1;
    }
    // Sees only the state in which a frame ends. A state that is entered and left within one call
    // of matchGameLoop goes unnoticed here; states() of the log shows those too.
    int tickUntilState(GS state, int maxFrames = 2000) {
        return tickUntil([&] { return director().MatchState() == state; }, maxFrames);
    }
    // Loads, starts and resolves the starting board up to the first swap wait; the log is
    // emptied afterwards.
    void startToFirstWait(const std::string& text) {
        load(text);
        director().gameStart();
        ASSERT_GT(tickUntilState(GS::GameState_WaitSwap), 0);
        log_.clear();
    }
    void meetEveryTarget() {
        // Writes progress equal to each target straight into the pool, without collecting
        // anything. The director learns of it at its next goal check. With an empty target list
        // this changes nothing, and the goal then depends on the score.
        for (const auto& [kind, target] : pool().missionTargetList) {
            pool().missionProgressList[kind] = target;
        }
    }
    // Some matching swap of the current board (not a double tap).
    MatchSwap matchingSwap() {
        // Entries marked clickMatch are double taps and not exchanges of two pieces, so they are
        // skipped. The callers use it at a swap wait, where a swap is to be expected: the director
        // shuffles a board without swaps before it waits again.
        for (const MatchSwap& swap : director().getAllSwapEnableData()) {
            if (!swap.clickMatch && swap.PiecesA && swap.PiecesB) {
                return swap;
            }
        }
        ADD_FAILURE() << "the board has no matching swap";
        return MatchSwap();
    }
    // Two side neighbours of different colours whose exchange is not a possible swap.
    bool findNonMatchingSwap(CoordinateInt& a, CoordinateInt& b) {
        // A listed swap may name the two cells in either order, so both are compared. Only the
        // positions count; which piece is PiecesA says nothing about direction.
        const auto listed = [&](CoordinateInt p, CoordinateInt q) {
            for (const MatchSwap& swap : director().getAllSwapEnableData()) {
                if (swap.clickMatch || !swap.PiecesA || !swap.PiecesB) {
                    continue;
                }
                const CoordinateInt sa{swap.PiecesA->Column, swap.PiecesA->Row};
                const CoordinateInt sb{swap.PiecesB->Column, swap.PiecesB->Row};
                if ((sa == p && sb == q) || (sa == q && sb == p)) {
                    return true;
                }
            }
            return false;
        };
        // Looks at horizontal neighbours only, row by row on a 9 by 9 board; column + 1 < 9 keeps
        // the right-hand cell on it. Pairs with an empty cell are passed over, as are pairs of one
        // colour, whose exchange would leave the board looking the same. The outputs a and b are
        // written only when the result is true.
        for (int row = 0; row < 9; ++row) {
            for (int column = 0; column + 1 < 9; ++column) {
                const Pieces* p = director().piecesAtColumnRow(column, row);
                const Pieces* q = director().piecesAtColumnRow(column + 1, row);
                if (p == nullptr || q == nullptr || p->PiecesType == q->PiecesType) {
                    continue;
                }
                if (!listed({column, row}, {column + 1, row})) {
                    a = {column, row};
                    b = {column + 1, row};
                    return true;
                }
            }
        }
        return false;
    }

    // The order of these members matters. The context is built first because the scope refers to
    // it, and since members are destroyed in reverse, the scope ends before its context goes away.
    EngineContext context_;
    EngineContext::Scope scope_{context_};
    MessageLog log_;
};

// ---- Construction, controls and loading ----

TEST_F(GameDirectorTest, ControlListRunsInFixedOrderWithElementControlsAppendedInTableOrder) {
    // The order is part of the contract, because controls are updated and asked in list order.
    // Other tests lean on it as well: the drop control sits at index 5, and the task control comes
    // before the item control.
    const std::vector<std::type_index> base = {
        typeid(TaskControl),     typeid(TileControl),          typeid(PiecesOperateControl),
        typeid(MatchControl),    typeid(ItemFenceControl),     typeid(DropControlV2),
        typeid(ItemControl),     typeid(CollectPiecesControl), typeid(GiftPiecesControl),
        typeid(MagicBoxControl), typeid(RocketShellControl),   typeid(SkillManager),
        typeid(MissionControl),
    };
    // Loading a plain level already adds this whole group behind the 13 fixed controls, giving 31.
    // Their order comes from the director's table and not from where things lie on the board.
    const std::vector<std::type_index> elements = {
        typeid(JellyBombControl),   typeid(JellyCakeControl),   typeid(BearBottomIceControl),
        typeid(ChocolateControl),   typeid(MushroomControl),    typeid(LampControl),
        typeid(MarshmallowControl), typeid(BlackCandyControl),  typeid(EggControl),
        typeid(BearInHoneyControl), typeid(CatControl),         typeid(MailBoxControl),
        typeid(DogFoodControl),     typeid(ItemCurtainControl), typeid(CollectionCreatorControl),
        typeid(DrillControl),       typeid(CupHolderControl),   typeid(IceCrusherControl),
    };
    // Reads the list anew on each call, since every load may add to it.
    const auto listTypes = [&] {
        std::vector<std::type_index> types;
        for (const auto& control : director().getControlerList()) {
            types.emplace_back(typeOf(*control));
        }
        return types;
    };
    EXPECT_EQ(listTypes(), base);  // before any level: the fixed list only

    std::vector<std::type_index> expected = base;
    expected.insert(expected.end(), elements.begin(), elements.end());
    loadAsset("plain_3colors.json");
    EXPECT_EQ(listTypes(), expected);
    loadAsset("plain_4colors.json");  // a second level keeps each control once
    EXPECT_EQ(listTypes(), expected);

    // A level with focus points gets the oversize-board control last.
    loadAsset("oversize_focus.json");
    // The expected list has carried over from the first load, so it now holds 13 + 18 + 1 = 32
    // entries. Besides the new last entry, this proves that three loads in a row have not doubled
    // or moved any earlier control.
    expected.emplace_back(typeid(OverSizeChessboardControl));
    EXPECT_EQ(listTypes(), expected);
    EXPECT_NE(director().getOverSizeChessboardControl(), nullptr);
}

// The setting is changed before the director is first asked for, because the fixed list with its
// drop control is there before any level is loaded. Index 5 is the place DropControlV2 holds by
// default, and the size check keeps the access within the list.
TEST_F(GameDirectorTest, GravityDropModelTakesTheDropSlotWhenConfigured) {
    context_.config().Cof_DropModel = 1;
    const auto& list = director().getControlerList();
    ASSERT_GE(list.size(), 6u);
    EXPECT_EQ(typeOf(*list[5]), std::type_index(typeid(DropControl)));
}

TEST_F(GameDirectorTest, MushroomControlFollowsMushroomsNotBlackCandies) {
    // T is deduced from the type of the pointer argument, which is null and is not used otherwise.
    // The dynamic_cast also counts classes derived from T.
    const auto count = [&]<class T>(T*) {
        int n = 0;
        for (const auto& control : director().getControlerList()) {
            n += dynamic_cast<T*>(control.get()) != nullptr ? 1 : 0;
        }
        return n;
    };
    // No level is loaded here. The map is filled by hand: operator[] on a missing kind adds the
    // key with an empty value, and the presence of the key alone makes
    // createControlWithExistedElement add the control for it.
    pool().recordElementMap.clear();
    pool().recordElementMap[MyElement::Ele_BlackCandy];
    director().createControlWithExistedElement();
    EXPECT_EQ(count(static_cast<MushroomControl*>(nullptr)), 0);
    EXPECT_EQ(count(static_cast<BlackCandyControl*>(nullptr)), 1);

    // The second call finds both kinds but adds only the control that is still lacking. It goes to
    // the back, behind the black candy control, although the table has mushrooms first: the table
    // order holds within one call, and controls already in the list are not moved.
    pool().recordElementMap[MyElement::Ele_Mushroom];
    director().createControlWithExistedElement();
    EXPECT_EQ(count(static_cast<MushroomControl*>(nullptr)), 1);
    EXPECT_EQ(count(static_cast<BlackCandyControl*>(nullptr)), 1);  // never a second one
    EXPECT_EQ(typeOf(*director().getControlerList().back()), std::type_index(typeid(MushroomControl)));
}

TEST_F(GameDirectorTest, FailedLoadLeavesTheDirectorUnloaded) {
    // Three different ways to fail: no text at all, text that is not JSON, and well-formed JSON
    // whose board has no columns.
    const char* const badLevels[] = {
        "",
        "{ not json",
        R"({"eVersion": 4, "column": 0, "row": 9})",
    };
    for (const char* text : badLevels) {
        SCOPED_TRACE(text);
        // A good level is loaded before each bad one, so the test shows that a failed load also
        // takes away the level that was there, and does not merely decline to add a new one.
        loadAsset("plain_3colors.json");
        ASSERT_TRUE(director().isLevelLoaded());
        const Result<> loaded = director().loadLevelData(text);
        EXPECT_FALSE(loaded.ok());
        // Asks for the error text only when the load has failed, since a successful result holds
        // none. An unexpected success yields true and fails the expectation as well.
        EXPECT_FALSE(loaded.ok() ? true : loaded.error().empty());
        EXPECT_FALSE(director().isLevelLoaded());
        log_.clear();
        director().gameStart();
        director().matchGameLoop(kFrame);
        EXPECT_EQ(director().MatchState(), GS::GameState_None);
        EXPECT_TRUE(log_.posted.empty());
    }
}

TEST_F(GameDirectorTest, DirectorIsPerContextAndExitGameForgetsIt) {
    GameDirector& first = director();
    EXPECT_EQ(&first, &director());
    {
        // The inner scope makes the other context current until the block ends; then the outer one
        // is current again, which the line after the block checks.
        EngineContext other;
        EngineContext::Scope otherScope(other);
        EXPECT_NE(&GameDirector::getInstance(), &first);
    }
    EXPECT_EQ(&first, &director());

    loadAsset("plain_3colors.json");
    director().setMsgDispatchLimit({MT::Msg_GameOver});
    director().exitGame();
    // The old reference is used again further down, so a forgotten director has to remain a valid
    // object even though the context no longer hands it out. The new one must be a different
    // object, which is why the addresses are compared.
    GameDirector& second = director();
    EXPECT_NE(&second, &first);
    EXPECT_EQ(second.MatchState(), GS::GameState_None);
    EXPECT_FALSE(second.isLevelLoaded());
    EXPECT_EQ(second.piecesAtColumnRow(0, 0), nullptr);  // a fresh, empty board

    // The receivers stay registered and the limit list is gone: every kind passes again.
    log_.clear();
    load(readAsset("assets/levels/plain_3colors.json"));
    second.gameStart();
    EXPECT_TRUE(log_.has(MT::Msg_GameStateChange));

    // The forgotten director cannot end its successor's level.
    first.exitGame();
    EXPECT_EQ(&director(), &second);
    EXPECT_TRUE(second.isLevelLoaded());
    first.matchGameLoop(kFrame);
    EXPECT_EQ(first.MatchState(), GS::GameState_None);
}

// The battle screen may still hold the director it played with: once that level has been left,
// every query and input on it answers none, false or 0 instead of reaching the released board.
TEST_F(GameDirectorTest, ForgottenDirectorAnswersNoneToEveryQueryAndInput) {
    // Each neutral function makes one call and returns true when the answer is the empty one,
    // whatever its type: false, null, an empty list or 0. This lets one loop check answers of many
    // types.
    struct Case {
        const char* name;
        std::function<bool(GameDirector&)> neutral;
    };
    const Case cases[] = {
        {"trySwapPieces", [](GameDirector& d) { return !d.trySwapPieces(0, 0, 1, 0); }},
        {"tryClickEffectPiecesMatch", [](GameDirector& d) { return !d.tryClickEffectPiecesMatch(0, 0); }},
        {"isCurrrentSwapPiecesEnable", [](GameDirector& d) { return !d.isCurrrentSwapPiecesEnable(); }},
        {"isCurrentSwapHandling", [](GameDirector& d) { return !d.isCurrentSwapHandling(); }},
        {"getAllSwapEnableData", [](GameDirector& d) { return d.getAllSwapEnableData().empty(); }},
        {"isValidColumnRow", [](GameDirector& d) { return !d.isValidColumnRow(0, 0); }},
        {"tilesExistAtColumnRow", [](GameDirector& d) { return !d.tilesExistAtColumnRow(0, 0); }},
        {"piecesAtColumnRow", [](GameDirector& d) { return d.piecesAtColumnRow(0, 0) == nullptr; }},
        {"itemsAtColumnRow", [](GameDirector& d) { return d.itemsAtColumnRow(0, 0) == nullptr; }},
        {"getPiecesWithID", [](GameDirector& d) { return d.getPiecesWithID(1) == nullptr; }},
        {"getCurChessboardTileCount", [](GameDirector& d) { return d.getCurChessboardTileCount() == 0; }},
        {"getMissionLimitType",
         [](GameDirector& d) { return d.getMissionLimitType() == MissionLimitTypeEnum::MissionLimit_None; }},
        {"getRemainStep", [](GameDirector& d) { return d.getRemainStep() == 0; }},
        {"getStepLimit", [](GameDirector& d) { return d.getStepLimit() == 0; }},
        {"getMoveStep", [](GameDirector& d) { return d.getMoveStep() == 0; }},
        {"getRemainTime", [](GameDirector& d) { return d.getRemainTime() == 0.0f; }},
        {"getTimeLimit", [](GameDirector& d) { return d.getTimeLimit() == 0; }},
        {"getCurrentScore", [](GameDirector& d) { return d.getCurrentScore() == 0; }},
        {"getOneStarScore", [](GameDirector& d) { return d.getOneStarScore() == 0; }},
        {"getTwoStarScore", [](GameDirector& d) { return d.getTwoStarScore() == 0; }},
        {"getThreeStarScore", [](GameDirector& d) { return d.getThreeStarScore() == 0; }},
        {"getMissionTarget", [](GameDirector& d) { return d.getMissionTarget().empty(); }},
        {"getMissionProgress", [](GameDirector& d) { return d.getMissionProgress().empty(); }},
        {"checkAllMissionComplete", [](GameDirector& d) { return !d.checkAllMissionComplete(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fetched anew in each round, because the previous round's director has been forgotten.
        // The reference is kept so that the query goes to the old director and not to its
        // successor.
        GameDirector& played = director();
        startToFirstWait(readAsset("assets/levels/plain_3colors.json"));
        // Shows that the level was really in play before the exit. Without this, a level that had
        // failed to start would give the same neutral answers and the case would pass for the
        // wrong reason.
        ASSERT_TRUE(played.isCurrrentSwapPiecesEnable());
        played.exitGame();
        log_.clear();
        EXPECT_TRUE(c.neutral(played));
        EXPECT_TRUE(log_.posted.empty());
        EXPECT_EQ(played.MatchState(), GS::GameState_None);
        EXPECT_NE(&director(), &played);
    }
}

// The battle screen may leave the level from inside any message: the exit waits for the call
// that posted it (an input call or a frame) to return, so nothing runs on freed controls.
TEST_F(GameDirectorTest, AReceiverMayEndTheLevelFromInsideAnyPost) {
    class ExitOnFirst : public MsgDispatchDelegate {
    public:
        explicit ExitOnFirst(MT kind) : kind_(kind) {}
        void receiveMsg(MsgDispatchType msgType, const MsgBase& /*msgData*/) override {
            // The mark is set before exitGame is called, so a message of the same kind posted from
            // within the exit would not start a second round of it.
            if (!fired && msgType == kind_) {
                fired = true;
                GameDirector::getInstance().exitGame();
                // Asked twice in one post: still one exit.
                GameDirector::getInstance().exitGame();
            }
        }
        bool fired = false;

    private:
        MT kind_;
    };
    // These kinds come from different places: the start of the level, the swap input, the
    // resolving frames and the final frame. Each needs the exit put off until its own outer call
    // has returned.
    const MT kinds[] = {MT::Msg_GameStateChange, MT::Msg_SwapPieces,  MT::Msg_NormalMatchChain,
                        MT::Msg_PiecesDrop,      MT::Msg_ScoreUpdate, MT::Msg_GameOver};
    for (const MT kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        director().exitGame();
        ExitOnFirst exitOn(kind);
        context_.msgDispatch().registMsgReceive(exitOn);
        GameDirector& playing = director();
        load(readAsset("assets/levels/plain_4colors.json"));
        // With a single step the level ends soon after the first swap, so the loop below also
        // reaches Msg_GameOver within its 3000 frames.
        pool().RemainStep = 1;  // one turn, then the game is over
        playing.gameStart();
        for (int frame = 0; frame < 3000 && !exitOn.fired; ++frame) {
            if (playing.MatchState() == GS::GameState_WaitSwap) {
                const MatchSwap swap = matchingSwap();
                playing.trySwapPieces(swap.PiecesA->Column, swap.PiecesA->Row, swap.PiecesB->Column,
                                      swap.PiecesB->Row);
                // The exit may have taken place inside the swap input itself. Leaving the loop at
                // once keeps another frame from running, so the checks below see the effect of
                // that input call alone.
                if (exitOn.fired) {
                    break;
                }
            }
            playing.matchGameLoop(kFrame);
        }
        context_.msgDispatch().removeMsgReceive(exitOn);
        ASSERT_TRUE(exitOn.fired);
        // Asks the context directly, because GameDirector::getInstance() would create a new
        // director when none is left.
        EXPECT_NE(context_.director(), &playing);  // forgotten once the call returned
        EXPECT_FALSE(playing.isLevelLoaded());
        EXPECT_EQ(playing.MatchState(), GS::GameState_None);
        playing.matchGameLoop(kFrame);  // does nothing
        EXPECT_FALSE(director().isLevelLoaded());
    }
}

// ---- The state machine's messages ----

TEST_F(GameDirectorTest, GameStartResolvesTheStartingBoardBeforeTheFirstSwapWait) {
    load(readAsset("assets/levels/plain_3colors.json"));
    EXPECT_EQ(director().MatchState(), GS::GameState_None);
    log_.clear();
    director().gameStart();
    ASSERT_GT(tickUntilState(GS::GameState_WaitSwap), 0);

    // Leaves out every kind except the three that mark a turn, so the expectation does not depend
    // on what else the starting board posts. The order it fixes is: into Matching, the combo, into
    // WaitSwap, and only then the next turn.
    const std::vector<MT> turnKinds = [&] {
        std::vector<MT> out;
        for (MT kind : log_.kinds()) {
            if (kind == MT::Msg_GameStateChange || kind == MT::Msg_EncourageMatchCombo ||
                kind == MT::Msg_IntoNextTurn) {
                out.push_back(kind);
            }
        }
        return out;
    }();
    EXPECT_EQ(turnKinds, (std::vector<MT>{MT::Msg_GameStateChange, MT::Msg_EncourageMatchCombo,
                                          MT::Msg_GameStateChange, MT::Msg_IntoNextTurn}));
    EXPECT_EQ(log_.states(), (std::vector<GS>{GS::GameState_Matching, GS::GameState_WaitSwap}));
    ASSERT_EQ(log_.of(MT::Msg_EncourageMatchCombo).size(), 1u);
    EXPECT_EQ(log_.of(MT::Msg_EncourageMatchCombo)[0]->value, 0);  // nothing matched
    EXPECT_EQ(director().getMoveStep(), 0);
}

// Play starts only on a loaded level that is not running: a second call would restart the turn
// under a swap in flight, or drop the result of a level that has just ended.
TEST_F(GameDirectorTest, GameStartIsIgnoredWithoutALevelAndWhileTheLevelRuns) {
    director().gameStart();  // nothing loaded
    director().matchGameLoop(kFrame);
    EXPECT_EQ(director().MatchState(), GS::GameState_None);
    EXPECT_TRUE(log_.posted.empty());

    startToFirstWait(readAsset("assets/levels/plain_3colors.json"));
    director().gameStart();
    EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap);
    const MatchSwap swap = matchingSwap();
    ASSERT_TRUE(swap.PiecesA && swap.PiecesB);
    ASSERT_TRUE(director().trySwapPieces(swap.PiecesA->Column, swap.PiecesA->Row, swap.PiecesB->Column,
                                         swap.PiecesB->Row));
    // The swap is under way but the state is still WaitSwap, as a swap is carried out within the
    // wait. The start must therefore be refused although nothing is matching yet. The wait for
    // Msg_StepConsume then shows that the swap went on to its match.
    director().gameStart();
    EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap) << "the swap is still under way";
    EXPECT_FALSE(log_.has(MT::Msg_GameStateChange));
    ASSERT_GT(tickUntil([&] { return log_.has(MT::Msg_StepConsume); }), 0);
    director().exitGame();

    load(kNoTargetLevel);
    director().gameStart();
    ASSERT_GT(tickUntilState(GS::GameState_GameOver, 5000), 0);
    log_.clear();
    // Called in the gap between entering GameOver and the frame that posts the result. A start
    // accepted here would replace the state and the result would be lost.
    director().gameStart();
    director().matchGameLoop(kFrame);
    EXPECT_TRUE(log_.has(MT::Msg_GameOver)) << "the result is still posted";
    EXPECT_EQ(director().MatchState(), GS::GameState_None);
}

TEST_F(GameDirectorTest, WritingTheCurrentStatePostsNothing) {
    startToFirstWait(readAsset("assets/levels/plain_3colors.json"));
    director().setMatchState(GS::GameState_WaitSwap);
    EXPECT_TRUE(log_.posted.empty());

    // Exactly one message, although the setter was called twice: the first call wrote the state
    // that was already there.
    director().setMatchState(GS::GameState_Matching);
    ASSERT_EQ(log_.posted.size(), 1u);
    EXPECT_EQ(log_.posted[0].from, GS::GameState_WaitSwap);
    EXPECT_EQ(log_.posted[0].to, GS::GameState_Matching);

    // A pause that is entered while pausing changes only the countdown.
    director().intoDelayToNextState(GS::GameState_Matching, 1.0f, nullptr);
    // The second call finds the director already in DelayToNext, so no state change is posted, but
    // its 2 seconds replace the 1 second of the first call. The Matching entry in the list below
    // comes from the setMatchState above.
    director().intoDelayToNextState(GS::GameState_Matching, 2.0f, nullptr);
    EXPECT_EQ(log_.states(), (std::vector<GS>{GS::GameState_Matching, GS::GameState_DelayToNext}));
    EXPECT_FLOAT_EQ(director().getStateKeepTime(), 2.0f);
}

TEST_F(GameDirectorTest, NoneStateIgnoresTheFrameLoopEntirely) {
    loadAsset("time_limit.json");
    TaskControl& tasks = *director().getTaskControl();
    // The level is loaded but not started, so the state is None. A task of 0.1 seconds, a score
    // record and a running clock are set up as witnesses: 30 frames of 0.5 seconds are 15 seconds,
    // enough to change all three if a frame did anything.
    tasks.addTaskChangeState(0.1f, 1, 1, ChessBoardStateEnum::ChessBoardState_ForbidFill, false);
    pool().scoreRecordList.push_back(RecordScore{});
    const float time = director().getRemainTime();
    log_.clear();
    for (int frame = 0; frame < 30; ++frame) {
        director().matchGameLoop(0.5f);
    }
    EXPECT_TRUE(log_.posted.empty());
    EXPECT_FLOAT_EQ(director().getRemainTime(), time);
    EXPECT_EQ(pool().scoreRecordList.size(), 1u);  // not emptied either
    ASSERT_EQ(tasks.getChangeStateTaskList().size(), 1u);
    EXPECT_FLOAT_EQ(tasks.getChangeStateTaskList()[0].delay, 0.1f);
}

// A pass of the flow tips started at the swap wait steps with the frames until it has shown the
// longest line; then the frames show none.
TEST_F(GameDirectorTest, FlowTipsStepWithTheFramesOfTheWaitUntilThePassEnds) {
    startToFirstWait(readAsset("assets/levels/holes_and_roads.json"));
    const MoveLineTipsControl& tips = *director().getMoveLineTipsControl();
    ASSERT_TRUE(director().isMoveWithMultiDirection());
    director().startMoveLineTips();
    ASSERT_EQ(tips.getMoveLineTipsStatus(), MoveLineTipsStatus::MoveLineTipsStatus_Running);
    const float gap = context_.config().Cof_MoveLineTipsGapTime;
    const int frames = tickUntil(
        [&] { return tips.getMoveLineTipsStatus() != MoveLineTipsStatus::MoveLineTipsStatus_Running; });
    ASSERT_GT(frames, 0);
    // A line of n tiles needs n - 1 gaps from its first tile to its last, so the longest line sets
    // the shortest time a pass can take; 5 tiles need at least 4 gaps. It is a lower bound only,
    // as each gap may run on to the end of a frame.
    EXPECT_GE(static_cast<float>(frames) * kFrame,
              gap * static_cast<float>(tips.getMaxTileCountInMoveLine() - 1));
    EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap);
    const std::size_t shown = log_.of(MT::Msg_MoveLineTipsInfo).size();
    EXPECT_GT(shown, 0u);
    // About 1.7 seconds more of the same wait. An unchanged message count shows that the pass
    // ended for good and did not start over.
    for (int frame = 0; frame < 100; ++frame) {
        director().matchGameLoop(kFrame);
    }
    EXPECT_EQ(log_.of(MT::Msg_MoveLineTipsInfo).size(), shown);
}

TEST_F(GameDirectorTest, SettleCheckStopsAtTheFirstBusyControlAndAsksEveryControlAfterRest) {
    // Starts from a board at rest, so the director's own controls have nothing left to do and the
    // two probes alone decide whether a turn ends.
    startToFirstWait(readAsset("assets/levels/plain_3colors.json"));
    std::vector<std::string> calls;
    auto probeA = std::make_unique<ProbeControl>("A", calls);
    auto probeB = std::make_unique<ProbeControl>("B", calls);
    ProbeControl& a = *probeA;
    ProbeControl& b = *probeB;
    director().appendControl(std::move(probeA));
    director().appendControl(std::move(probeB));
    director().setMatchState(GS::GameState_Matching);

    struct Frame {
        const char* name;
        bool aComplete, bComplete, aAfter, bAfter;
        std::vector<std::string> calls;
        bool turnEnds;
    };
    // The rows run one after another on the same board, so each row but the last has to leave the
    // state at Matching for the next to make sense. They trace the frame's three rounds: update
    // for all, complete in order up to the first refusal, and after for all, but only when no
    // control refused. One true answer from after is enough to keep the turn open.
    const Frame frames[] = {
        {"A busy: B is not asked", false, true, false, false, {"A.update", "B.update", "A.complete"}, false},
        {"B busy", true, false, false, false, {"A.update", "B.update", "A.complete", "B.complete"}, false},
        {"A restarts the board: B is still asked",
         true,
         true,
         true,
         false,
         {"A.update", "B.update", "A.complete", "B.complete", "A.after", "B.after"},
         false},
        {"B restarts the board",
         true,
         true,
         false,
         true,
         {"A.update", "B.update", "A.complete", "B.complete", "A.after", "B.after"},
         false},
        {"all at rest: the turn ends",
         true,
         true,
         false,
         false,
         {"A.update", "B.update", "A.complete", "B.complete", "A.after", "B.after"},
         true},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        a.complete = f.aComplete;
        b.complete = f.bComplete;
        a.after = f.aAfter;
        b.after = f.bAfter;
        calls.clear();
        log_.clear();
        director().matchGameLoop(kFrame);
        EXPECT_EQ(calls, f.calls);
        EXPECT_EQ(log_.has(MT::Msg_EncourageMatchCombo), f.turnEnds);
        EXPECT_EQ(director().MatchState(), f.turnEnds ? GS::GameState_WaitSwap : GS::GameState_Matching);
    }
    // The log is cleared at the start of each row, so this is the last frame alone: the combo is
    // posted while still matching, then the state changes, then the next turn is announced.
    EXPECT_EQ(log_.kinds(),
              (std::vector<MT>{MT::Msg_EncourageMatchCombo, MT::Msg_GameStateChange, MT::Msg_IntoNextTurn}));
}

// Only the read-only controls at the head of the list may be asked out of order: read-only
// ones behind a control with effects are asked in list order, and only while all before them
// are at rest.
TEST_F(GameDirectorTest, SettleCheckAsksControlsBehindOneWithEffectsInListOrder) {
    using CT = BaseControl::CompleteTest;
    startToFirstWait(readAsset("assets/levels/plain_3colors.json"));
    std::vector<std::string> calls;
    ProbeControl* probes[3] = {};
    // The first probe has effects, which ends the read-only head before the other two. The costly
    // probe comes before the cheap one on purpose: an order by cost would ask C before B, and the
    // second row would show it.
    const CT tests[3] = {CT::HasEffects, CT::ReadOnlyCostly, CT::ReadOnly};
    const char* names[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        auto probe = std::make_unique<ProbeControl>(names[i], calls);
        probe->test = tests[i];
        probes[i] = probe.get();
        director().appendControl(std::move(probe));
    }
    director().setMatchState(GS::GameState_Matching);

    struct Frame {
        const char* name;
        bool complete[3];
        std::vector<std::string> asked;
    };
    // Each row has one busy probe, so the turn does not end in any of them and the three frames
    // can share one board. The list of asked controls stops right after the busy one.
    const Frame frames[] = {
        {"A busy: no control behind it is asked", {false, true, true}, {"A.complete"}},
        {"B busy: C, cheap, is not asked before it", {true, false, true}, {"A.complete", "B.complete"}},
        {"C busy", {true, true, false}, {"A.complete", "B.complete", "C.complete"}},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        for (int i = 0; i < 3; ++i) probes[i]->complete = f.complete[i];
        calls.clear();
        director().matchGameLoop(kFrame);
        std::vector<std::string> asked;
        for (const std::string& call : calls) {
            if (call.ends_with(".complete")) asked.push_back(call);
        }
        EXPECT_EQ(asked, f.asked);
        EXPECT_EQ(director().MatchState(), GS::GameState_Matching);
    }
}

// A control that sleeps after each update, until something wakes it.
class SleeperControl : public ProbeControl {
public:
    SleeperControl(MatchDataPool& level, std::vector<std::string>& calls)
        : ProbeControl("S", calls), level_(level) {}
    void update(float dTime) override {
        ProbeControl::update(dTime);
        // The probe's update comes first, so the run is written down and onUpdate is served before
        // the control goes to sleep.
        sleepIfIdle(level_.elementsRecorded());
    }
    // Reports itself idle at all times, so each update may end in sleep without the test having to
    // arrange anything on the board.
    bool isUpdateIdle() const override { return true; }

private:
    MatchDataPool& level_;
};

// The matching pass visits the awake controls only; a control woken by an earlier one's update
// runs in that same pass, and every control runs once.
TEST_F(GameDirectorTest, AControlWokenDuringThePassRunsInThatPassAndEveryControlOnce) {
    startToFirstWait(readAsset("assets/levels/plain_3colors.json"));
    std::vector<std::string> calls;
    auto probeA = std::make_unique<ProbeControl>("A", calls);
    auto sleeper = std::make_unique<SleeperControl>(pool(), calls);
    auto probeB = std::make_unique<ProbeControl>("B", calls);
    ProbeControl& a = *probeA;
    SleeperControl& s = *sleeper;
    a.complete = false;  // keeps the board resolving
    // The order A, S, B matters: A's update comes before S's turn in the pass, so waking S from
    // there must still let it run in the same frame, between A and B.
    director().appendControl(std::move(probeA));
    director().appendControl(std::move(sleeper));
    director().appendControl(std::move(probeB));
    director().setMatchState(GS::GameState_Matching);

    // Drops the complete entries. A is busy throughout and would add A.complete to every frame,
    // which is of no interest here.
    const auto updates = [&] {
        std::vector<std::string> seen;
        for (const std::string& call : calls) {
            if (call.ends_with(".update")) seen.push_back(call);
        }
        return seen;
    };
    struct Frame {
        const char* name;
        bool aWakes;
        std::vector<std::string> updates;
    };
    // In the first row S runs because a new control is awake, and it then sleeps through rows two
    // and three. In row four A wakes it and it runs once, in its own place. Row five shows that
    // being woken lasts for a single update only.
    const Frame frames[] = {
        {"a new control runs, then sleeps", false, {"A.update", "S.update", "B.update"}},
        {"asleep: skipped", false, {"A.update", "B.update"}},
        {"still asleep", false, {"A.update", "B.update"}},
        {"woken by A", true, {"A.update", "S.update", "B.update"}},
        {"asleep again", false, {"A.update", "B.update"}},
        {"woken again", true, {"A.update", "S.update", "B.update"}},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        // Set in every row, to nullptr where A is not to wake anything; otherwise the function of
        // an earlier row would go on waking S.
        a.onUpdate = f.aWakes ? std::function<void()>([&] { s.wake(); }) : nullptr;
        calls.clear();
        director().matchGameLoop(kFrame);
        EXPECT_EQ(updates(), f.updates);
    }
}

// The item control's place is at the end of the read-only head when its stand-in answers
// read-only: the head's last refuser is asked first, and its coming to rest ends nothing while
// another head control (here the task control) is still busy.
TEST_F(GameDirectorTest, SettleCheckHeadIsNotAtRestWhileAnyOfItIsBusyWhoeverRefusedLast) {
    using CT = BaseControl::CompleteTest;
    // Derives from ItemControl so that replaceControl can put it in the item control's place,
    // inside the director's fixed list. An appended control would land behind controls with
    // effects and could not belong to the read-only head.
    class HeadProbe : public ItemControl {
    public:
        using ItemControl::ItemControl;
        bool handleComplete() override { return complete; }
        CompleteTest completeTest() const override { return test; }
        // True only while the probe is really busy, so the quick answer and handleComplete cannot
        // contradict each other. In the third case atOnce is false and the refusal comes out
        // through handleComplete alone.
        bool refusesCompleteAtOnce() override { return atOnce && !complete; }

        bool complete = true;
        bool atOnce = false;  // a costly one tells its refusal at once
        CT test = CT::ReadOnly;
    };
    struct Case {
        const char* name;
        CT test;
        bool atOnce;
    };
    const Case cases[] = {
        {"cheap", CT::ReadOnly, false},
        {"costly, refusing at once", CT::ReadOnlyCostly, true},
        {"costly, its refusal not told at once", CT::ReadOnlyCostly, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startToFirstWait(readAsset("assets/levels/plain_3colors.json"));
        auto owned = std::make_unique<HeadProbe>(pool());
        HeadProbe& probe = *owned;
        probe.test = c.test;
        probe.atOnce = c.atOnce;
        ASSERT_TRUE(director().replaceControl(std::move(owned)));
        director().setMatchState(GS::GameState_Matching);

        probe.complete = false;
        // The first frame makes the probe the last control to refuse; the frames after it start
        // their questions with the probe, which is the situation the test is about.
        for (int frame = 0; frame < 3; ++frame) {
            director().matchGameLoop(kFrame);
            EXPECT_EQ(director().MatchState(), GS::GameState_Matching);
        }
        // The probe refused last; now it is at rest, the task control busy for a while.
        probe.complete = true;
        TaskControl& tasks = *director().getTaskControl();
        // Two delayed tasks on one cell, with opposite flags. At 60 frames a second their 0.2
        // seconds keep the task control busy for about 12 frames, long enough for the single frame
        // that follows.
        tasks.addTaskChangeState(0.2f, 1, 1, ChessBoardStateEnum::ChessBoardState_ForbidFill, false);
        tasks.addTaskChangeState(0.2f, 1, 1, ChessBoardStateEnum::ChessBoardState_ForbidFill, true);
        director().matchGameLoop(kFrame);
        EXPECT_EQ(director().MatchState(), GS::GameState_Matching);
        ASSERT_FALSE(tasks.getChangeStateTaskList().empty());
        // The task control refused last; then the probe is busy again.
        probe.complete = false;
        ASSERT_GT(tickUntil([&] { return tasks.getChangeStateTaskList().empty(); }, 60), 0);
        for (int frame = 0; frame < 3; ++frame) {
            director().matchGameLoop(kFrame);
            EXPECT_EQ(director().MatchState(), GS::GameState_Matching);
        }
        // Only now are both at rest, so the turn may end. Without this last step the test would
        // also pass for a director that never leaves Matching.
        probe.complete = true;
        EXPECT_GT(tickUntilState(GS::GameState_WaitSwap, 600), 0);
        // The next round gets a new director with an ordinary item control to replace.
        director().exitGame();
    }
}

TEST_F(GameDirectorTest, TurnEndEncouragesTheComboUnlessASkillStruck) {
    struct Case {
        const char* name;
        bool skillStruck;
        bool encouraged;
    };
    const Case cases[] = {{"no skill", false, true}, {"a skill struck", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startToFirstWait(readAsset("assets/levels/plain_3colors.json"));
        // Written before the turn is resolved, because the end of the turn is what reads the mark.
        // The same turn end clears it, so the following turn starts without it.
        pool().SkillStrikedThisRound = c.skillStruck;
        director().setMatchState(GS::GameState_Matching);
        ASSERT_GT(tickUntilState(GS::GameState_WaitSwap), 0);
        EXPECT_EQ(log_.has(MT::Msg_EncourageMatchCombo), c.encouraged);
        EXPECT_TRUE(log_.has(MT::Msg_IntoNextTurn));
        EXPECT_FALSE(pool().SkillStrikedThisRound);
    }
}

// ---- Steps ----

TEST_F(GameDirectorTest, StrikeMatchSpendsAStepUnlessForcedAndTellsEveryControl) {
    struct Case {
        const char* name;
        bool force;
        int stepsSpent;
    };
    const Case cases[] = {{"swap or double tap", false, 1}, {"forced swap", true, 0}};
    std::vector<std::string> calls;  // outlives the probes, which stay in the director's list
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startToFirstWait(readAsset("assets/levels/plain_3colors.json"));
        auto probe = std::make_unique<ProbeControl>("P", calls);
        ProbeControl& p = *probe;
        director().appendControl(std::move(probe));
        // Read after the start and before the strike, so the test does not depend on how many
        // steps the level grants.
        const int remain = director().getRemainStep();

        // Calls the strike directly, without a swap on the board, so only the counting of steps is
        // at work. Unforced, the steps made go from 0 to 1, the remaining steps drop by one, the
        // probe is told once and one message is posted; forced, none of this happens.
        director().operatePiecesStrikeMatch(c.force);
        EXPECT_EQ(director().MatchState(), GS::GameState_Matching);
        EXPECT_EQ(director().getMoveStep(), c.stepsSpent);
        EXPECT_EQ(director().getRemainStep(), remain - c.stepsSpent);
        EXPECT_EQ(p.consumed, c.stepsSpent);
        EXPECT_EQ(director().isHaveConsumeStepThisTurn(), c.stepsSpent == 1);
        EXPECT_EQ(log_.of(MT::Msg_StepConsume).size(), static_cast<std::size_t>(c.stepsSpent));

        // In the matching state (swaps allowed while matching) the state stays.
        log_.clear();
        // Forced, so that the second strike spends nothing and the only thing left to observe is
        // that no state change is posted.
        director().operatePiecesStrikeMatch(true);
        EXPECT_FALSE(log_.has(MT::Msg_GameStateChange));

        ASSERT_GT(tickUntilState(GS::GameState_WaitSwap), 0);
        EXPECT_FALSE(director().isHaveConsumeStepThisTurn());  // cleared with the turn
    }
}

TEST_F(GameDirectorTest, TurnEndingWithoutStepsOrWithAnImpossibleGoalIsAGameOverOnTheNextFrame) {
    struct Case {
        const char* name;
        bool noStepsLeft;
        bool impossibleChocolate;
        bool impossible;
    };
    const Case cases[] = {
        {"steps used up: a continue is allowed", true, false, false},
        {"chocolate to clear and none left", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startToFirstWait(readAsset("assets/levels/plain_3colors.json"));
        if (c.noStepsLeft) {
            pool().RemainStep = 0;
        }
        if (c.impossibleChocolate) {
            // Asks for 3 chocolates on a board that has none, so the goal cannot be reached
            // however many steps remain. This makes the loss final, whereas used-up steps leave a
            // continue open.
            pool().missionTargetList[MissionTypeEnum::Mission_Chocolate] = 3;
        }
        director().setMatchState(GS::GameState_Matching);
        ASSERT_GT(tickUntilState(GS::GameState_GameOver), 0);
        EXPECT_FALSE(log_.has(MT::Msg_GameOver));  // posted on the next frame
        EXPECT_FALSE(log_.has(MT::Msg_IntoNextTurn));
        EXPECT_EQ(director().isMissionImpossible(), c.impossible);
        EXPECT_EQ(director().checkHaveRebornCondition(), !c.impossible);

        log_.clear();
        // Entering GameOver and posting the result happen in different frames. This one posts the
        // result first and only then falls back to None, after which further frames do nothing.
        director().matchGameLoop(kFrame);
        ASSERT_EQ(log_.kinds(), (std::vector<MT>{MT::Msg_GameOver, MT::Msg_GameStateChange}));
        EXPECT_FALSE(log_.posted[0].over.victory);
        EXPECT_EQ(log_.posted[0].over.getStar, 0);
        EXPECT_EQ(log_.posted[1].from, GS::GameState_GameOver);
        EXPECT_EQ(log_.posted[1].to, GS::GameState_None);

        log_.clear();
        director().matchGameLoop(kFrame);
        EXPECT_TRUE(log_.posted.empty());
    }
}

// ---- No swap left ----

// Rows alternate between the colours A, B, C and D, E, F (each repeated along the row): no line
// is ready and no swap or square can make one.
void paintBoardWithoutSwaps(GameDirector& director) {
    for (int column = 0; column < 9; ++column) {
        for (int row = 0; row < 9; ++row) {
            Pieces* piece = director.piecesAtColumnRow(column, row);
            ASSERT_NE(piece, nullptr);
            // Even rows read 1 2 3 1 2 3 1 2 3 and odd rows 4 5 6 4 5 6 4 5 6. Equal colours in a
            // column are two rows apart with a cell of the other group between them, and a
            // sideways swap can only bring in a colour of that same other group. The highest value
            // is 1 + 2 + 3 = 6, so the level needs six colours.
            piece->PiecesType = static_cast<PiecesType>(1 + column % 3 + 3 * (row % 2));
        }
    }
}

TEST_F(GameDirectorTest, TurnLeavingNoSwapShufflesAndResolvesBeforeTheNextSwapWait) {
    startToFirstWait(readAsset("assets/levels/plain_6colors.json"));
    paintBoardWithoutSwaps(director());
    ASSERT_FALSE(director().checkExistCouldSwaps());
    director().setMatchState(GS::GameState_Matching);
    // Cleared after the state was set by hand, so the list below begins with what the director did
    // itself: a pause for the shuffle, another resolving of the shuffled board, then the wait.
    log_.clear();
    ASSERT_GT(tickUntilState(GS::GameState_WaitSwap), 0);

    ASSERT_EQ(log_.of(MT::Msg_Shuffle).size(), 1u);
    EXPECT_FALSE(log_.of(MT::Msg_Shuffle)[0]->flag);  // not the shuffle booster
    EXPECT_EQ(log_.states(),
              (std::vector<GS>{GS::GameState_DelayToNext, GS::GameState_Matching, GS::GameState_WaitSwap}));
    EXPECT_EQ(log_.of(MT::Msg_EncourageMatchCombo).size(), 1u);  // one turn end, after the shuffle
    EXPECT_TRUE(director().checkExistCouldSwaps());
    EXPECT_FALSE(director().isMissionImpossible());
}

TEST_F(GameDirectorTest, TurnLeavingNoSwapAndNoShuffleEndsTheLevelAsImpossible) {
    startToFirstWait(readAsset("assets/levels/plain_6colors.json"));
    paintBoardWithoutSwaps(director());
    for (int column = 0; column < 9; ++column) {
        for (int row = 0; row < 9; ++row) {
            // Locks every piece against moving, so the shuffle the director would otherwise fall
            // back on has nothing to work with. The level then ends at once, without a combo
            // message or a continue.
            director().piecesAtColumnRow(column, row)->increaseSwapLock();  // nothing can be shuffled
        }
    }
    director().setMatchState(GS::GameState_Matching);
    log_.clear();
    ASSERT_GT(tickUntilState(GS::GameState_GameOver), 0);
    EXPECT_FALSE(log_.has(MT::Msg_Shuffle));
    EXPECT_FALSE(log_.has(MT::Msg_EncourageMatchCombo));
    EXPECT_TRUE(director().isMissionImpossible());
    EXPECT_FALSE(director().checkHaveRebornCondition());
}

// ---- Stars and the result ----

TEST_F(GameDirectorTest, GameOverReportsStarsAndRaisesAWonScoreToOneStar) {
    // plain_3colors: stars at 1000, 3000 and 6000.
    struct Case {
        const char* name;
        bool goalMet;
        int score;
        int stars;
        int finalScore;
        int notGetOneStarScore;
    };
    // The one-star score is a floor for a win only: 400 becomes 1000, and the 400 actually reached
    // is reported separately. A win with 0 points also reports 0 there, the same as a win that
    // needed no raising. A star is earned at its exact score, as 2999 and 3000 show.
    const Case cases[] = {
        {"won below one star: raised", true, 400, 1, 1000, 400},
        {"won with no score", true, 0, 1, 1000, 0},
        {"won at one star", true, 1000, 1, 1000, 0},
        {"won just under two stars", true, 2999, 1, 2999, 0},
        {"won at two stars", true, 3000, 2, 3000, 0},
        {"won at three stars", true, 6000, 3, 6000, 0},
        {"won above three stars", true, 9000, 3, 9000, 0},
        {"lost with a high score", false, 9000, 0, 9000, 0},
        {"lost below one star: not raised", false, 400, 0, 400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startToFirstWait(readAsset("assets/levels/plain_3colors.json"));
        pool().CurrentScore = c.score;
        if (c.goalMet) {
            meetEveryTarget();
        }
        // More than a check of the setup: the call also makes the director remember a met goal,
        // which the result is then based on.
        EXPECT_EQ(director().checkAllMissionComplete(), c.goalMet);
        // An arbitrary number to recognise again. It must come through in the result of a win and
        // be replaced by 0 in that of a loss.
        pool().RemainStepCompleteMission = 7;
        // Enters the final state directly, skipping the turn end and the bonus phase, so the score
        // in the result is the one written above and nothing has been added to it.
        director().setMatchState(GS::GameState_GameOver);
        director().matchGameLoop(kFrame);
        const auto over = log_.of(MT::Msg_GameOver);
        ASSERT_EQ(over.size(), 1u);
        EXPECT_EQ(over[0]->over.victory, c.goalMet);
        EXPECT_EQ(over[0]->over.getStar, c.stars);
        EXPECT_EQ(over[0]->over.finalScore, c.finalScore);
        EXPECT_EQ(over[0]->over.notGetOneStarScore, c.notGetOneStarScore);
        EXPECT_EQ(over[0]->over.remainStepCompleteMission, c.goalMet ? 7 : 0);
        EXPECT_EQ(director().getCurrentScore(), c.finalScore);
        EXPECT_EQ(director().MatchState(), GS::GameState_None);
    }
}

TEST_F(GameDirectorTest, GoalLatchesOnceMet) {
    startToFirstWait(readAsset("assets/levels/plain_3colors.json"));
    EXPECT_FALSE(director().checkAllMissionComplete());
    meetEveryTarget();
    EXPECT_TRUE(director().checkAllMissionComplete());
    pool().missionProgressList.clear();  // progress cannot be lost, but the latch would not notice
    EXPECT_TRUE(director().checkAllMissionComplete());
    // Reads the remembered result, which agrees with the check above even though the progress list
    // is now empty.
    EXPECT_TRUE(director().isAllMissionHadComplete());
}

TEST_F(GameDirectorTest, MatchingFrameLatchesTheGoalOnlyWhenEveryTargetIsMetInAnyListOrder) {
    using MK = MissionTypeEnum;
    using Entries = std::vector<std::pair<MK, std::int32_t>>;
    struct Case {
        const char* name;
        Entries targets;   // in the target list's order
        Entries progress;  // in the progress list's order
        bool coinLevel;
        std::int32_t score;  // one star at 1000
        bool met;
    };
    const Entries two = {{MK::Mission_ColorA, 10}, {MK::Mission_ColorB, 3}};
    // Progress has to be matched to targets by kind and not by position. With targets of 10 and 3,
    // a list that reads ColorB 3, ColorA 9 has a met entry in front and still is not complete, and
    // a target missing from the progress list counts as not met. Without targets the score
    // decides, at 1000 but not at 999. On a coin level the spent steps decide, whatever the
    // progress.
    const Case cases[] = {
        {"nothing collected", two, {{MK::Mission_ColorA, 0}, {MK::Mission_ColorB, 0}}, false, 0, false},
        {"only the first met", two, {{MK::Mission_ColorA, 10}, {MK::Mission_ColorB, 2}}, false, 0, false},
        {"only the second met", two, {{MK::Mission_ColorA, 9}, {MK::Mission_ColorB, 3}}, false, 0, false},
        {"both met", two, {{MK::Mission_ColorA, 10}, {MK::Mission_ColorB, 3}}, false, 0, true},
        {"both met, second listed first",
         two,
         {{MK::Mission_ColorB, 3}, {MK::Mission_ColorA, 10}},
         false,
         0,
         true},
        {"second listed first and met",
         two,
         {{MK::Mission_ColorB, 3}, {MK::Mission_ColorA, 9}},
         false,
         0,
         false},
        {"first not listed", two, {{MK::Mission_ColorB, 3}}, false, 0, false},
        {"no targets, one star's score", {}, {}, false, 1000, true},
        {"no targets, under one star", {}, {}, false, 999, false},
        {"coin level, steps spent", two, {{MK::Mission_ColorA, 0}}, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startToFirstWait(readAsset("assets/levels/plain_3colors.json"));
        // The lists that came with the level are emptied first, so that the entries stand in
        // exactly the order the case gives.
        pool().missionTargetList.clear();
        pool().missionProgressList.clear();
        for (const auto& [kind, value] : c.targets) {
            pool().missionTargetList[kind] = value;
        }
        for (const auto& [kind, value] : c.progress) {
            pool().missionProgressList[kind] = value;
        }
        pool().CoinLevel = c.coinLevel;
        if (c.coinLevel) {
            pool().RemainStep = 0;
        }
        pool().CurrentScore = c.score;
        director().setMatchState(GS::GameState_Matching);
        director().matchGameLoop(kFrame);
        // Asks for the remembered result and does not call checkAllMissionComplete, which would do
        // the check itself and hide whether the matching frame had done it.
        EXPECT_EQ(director().isAllMissionHadComplete(), c.met);
    }
}

TEST_F(GameDirectorTest, StepLevelWonWithStepsLeftRunsTheBonusPhaseThenEnds) {
    // No targets and a one-star score of 0: the goal is met at the first rest.
    load(kNoTargetLevel);
    log_.clear();
    director().gameStart();
    ASSERT_GT(tickUntil([&] { return log_.has(MT::Msg_GameOver); }), 0);

    // The second Matching resolves what the converted steps set off, and only then is the game
    // over. The None at the end belongs to the same frame as Msg_GameOver, so it is already in the
    // log when the wait returns.
    EXPECT_EQ(log_.states(),
              (std::vector<GS>{GS::GameState_Matching, GS::GameState_DelayToNext, GS::GameState_AllComplete,
                               GS::GameState_ClearingStep, GS::GameState_Matching, GS::GameState_GameOver,
                               GS::GameState_None}));
    EXPECT_TRUE(log_.has(MT::Msg_AllComplete));
    EXPECT_FALSE(log_.has(MT::Msg_IntoNextTurn));
    const Posted& over = *log_.of(MT::Msg_GameOver)[0];
    EXPECT_TRUE(over.over.victory);
    EXPECT_EQ(over.over.getStar, 3);  // each of the 12 converted steps scores 2500
    EXPECT_EQ(over.over.useStep, 0);
    EXPECT_EQ(over.over.remainStepCompleteMission, 12);  // every step was left
    EXPECT_EQ(director().getSectionForShowTime(), 2);
    EXPECT_EQ(director().getRemainStep(), 0);  // converted in the bonus phase
}

// One step left: it is converted one gap into the phase, and since no step remains the gap is
// not started again: the phase ends as soon as the converted piece has flown (at once when the
// flight takes no time).
TEST_F(GameDirectorTest, BonusPhaseWithOneStepLeftConvertsItAfterOneGapAndEndsWhenItHasFlown) {
    constexpr float kExactFrame = 1.0f / 64.0f;  // exact in binary, so the frame counts are too
    // Counts by subtraction, the way a countdown runs, so a started frame counts in full: 0.05
    // seconds are 3.2 frames of 1/64 and give 4, while 0 seconds give 0.
    const auto framesOf = [&](float seconds) {
        int frames = 0;
        for (float left = seconds; left > 0.0f; left -= kExactFrame) ++frames;
        return frames;
    };
    std::string oneStep = kNoTargetLevel;
    const std::string limits = "[0, 12, 0, 3000, 6000]";
    // Only the second number differs, 1 step in place of 12. The text searched for has to match
    // the level constant exactly, so a change there must be made here too.
    oneStep.replace(oneStep.find(limits), limits.size(), "[0, 1, 0, 3000, 6000]");
    for (const float flyTime : {0.05f, 0.0f}) {
        SCOPED_TRACE(testing::Message() << "fly time " << flyTime);
        context_.config().Cof_StepToEffectFlyTime = flyTime;
        // The flight has to be shorter than the gap for the test to tell anything: if the gap were
        // started again after the last step, the phase would outlast the flight and the frame
        // count below would be too high.
        ASSERT_LT(flyTime, context_.config().Cof_StepToEffectGapTime);
        load(oneStep);
        log_.clear();
        director().gameStart();
        int clearingFrame = -1;
        int conversionFrame = -1;
        int matchingFrame = -1;
        // Ticks by hand because it needs the state before and after each frame, to note the frame
        // in which the bonus phase is entered.
        for (int frame = 1; frame <= 5000 && !log_.has(MT::Msg_GameOver); ++frame) {
            const GS before = director().MatchState();
            director().matchGameLoop(kExactFrame);
            const GS after = director().MatchState();
            if (after == GS::GameState_ClearingStep && before != after) clearingFrame = frame;
            if (conversionFrame < 0 && log_.has(MT::Msg_StepToEffect)) conversionFrame = frame;
            // Matching is also the state the level starts in, so this one counts only after the
            // bonus phase has been entered. When the flight takes no time, the conversion and this
            // change fall in the same frame and their difference is 0.
            if (clearingFrame > 0 && matchingFrame < 0 && after == GS::GameState_Matching)
                matchingFrame = frame;
        }
        ASSERT_TRUE(log_.has(MT::Msg_GameOver));
        ASSERT_GT(clearingFrame, 0);
        ASSERT_GT(conversionFrame, 0);
        ASSERT_GT(matchingFrame, 0);
        EXPECT_EQ(log_.of(MT::Msg_StepToEffect).size(), 1u);
        EXPECT_EQ(conversionFrame - clearingFrame, framesOf(context_.config().Cof_StepToEffectGapTime));
        EXPECT_EQ(matchingFrame - conversionFrame, framesOf(flyTime));
        EXPECT_EQ(log_.states(),
                  (std::vector<GS>{GS::GameState_Matching, GS::GameState_DelayToNext,
                                   GS::GameState_AllComplete, GS::GameState_ClearingStep,
                                   GS::GameState_Matching, GS::GameState_GameOver, GS::GameState_None}));
        const Posted& over = *log_.of(MT::Msg_GameOver)[0];
        EXPECT_TRUE(over.over.victory);
        EXPECT_EQ(over.over.remainStepCompleteMission, 1);
        EXPECT_EQ(director().getRemainStep(), 0);
        EXPECT_EQ(director().getSectionForShowTime(), 2);
        director().exitGame();
    }
}

// ---- Time limit ----

class GameDirectorTimeTest : public GameDirectorTest {
protected:
    // Each of these tests begins at the first swap wait of a level limited by time, with an empty
    // log. SetUp runs after the fixture's constructor, so the configuration is already in place.
    void SetUp() override { startToFirstWait(readAsset("assets/levels/time_limit.json")); }
};

TEST_F(GameDirectorTimeTest, TimeRunsInEveryRunningStateButNone) {
    ASSERT_EQ(director().getMissionLimitType(), MissionLimitTypeEnum::MissionLimit_Time);
    const float start = director().getRemainTime();
    director().matchGameLoop(1.0f);  // waiting for a swap
    EXPECT_FLOAT_EQ(director().getRemainTime(), start - 1.0f);

    // The 5 second pause is longer than the 3 seconds ticked after it, so the director is still
    // pausing in both of the following frames.
    director().intoDelayToNextState(GS::GameState_Matching, 5.0f, nullptr);
    director().matchGameLoop(1.0f);  // pausing
    EXPECT_FLOAT_EQ(director().getRemainTime(), start - 2.0f);

    // Half a second is left and the frame takes 2 seconds; the clock stops at 0 and does not go to
    // -1.5.
    pool().RemainTime = 0.5f;
    director().matchGameLoop(2.0f);  // never below 0
    EXPECT_FLOAT_EQ(director().getRemainTime(), 0.0f);
}

TEST_F(GameDirectorTimeTest, TimeUpWhileWaitingEndsTheGame) {
    pool().RemainTime = 0.05f;
    // One frame longer than the time left ends the wait in that same frame. The loss is not an
    // impossible goal, so a continue remains open.
    director().matchGameLoop(0.1f);
    EXPECT_EQ(director().MatchState(), GS::GameState_GameOver);
    EXPECT_FALSE(director().isMissionImpossible());
    director().matchGameLoop(kFrame);
    ASSERT_EQ(log_.of(MT::Msg_GameOver).size(), 1u);
    EXPECT_FALSE(log_.of(MT::Msg_GameOver)[0]->over.victory);
}

TEST_F(GameDirectorTimeTest, TimeUpDuringASwapWaitsUntilTheSwapIsOver) {
    CoordinateInt a, b;
    ASSERT_TRUE(findNonMatchingSwap(a, b));
    // A swap that makes no line is chosen because it stays within the swap wait for its whole
    // length, there and back, and starts no turn that would delay the end for another reason.
    ASSERT_TRUE(director().trySwapPieces(a.column, a.row, b.column, b.row));
    pool().RemainTime = 0.05f;
    director().matchGameLoop(0.1f);
    EXPECT_EQ(director().getRemainTime(), 0.0f);
    EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap);  // the swap is still going back
    ASSERT_GT(tickUntilState(GS::GameState_GameOver, 200), 0);
    EXPECT_FALSE(director().isCurrentSwapHandling());
}

TEST_F(GameDirectorTimeTest, MatchingSwapEndingAfterTimeUpStillResolvesItsTurn) {
    const MatchSwap swap = matchingSwap();
    ASSERT_TRUE(director().trySwapPieces(swap.PiecesA->Column, swap.PiecesA->Row, swap.PiecesB->Column,
                                         swap.PiecesB->Row));
    // Less than one frame of 1/60 second, so the time is up at the first tick, long before the
    // swap's movement has finished.
    pool().RemainTime = 0.01f;
    ASSERT_GT(tickUntil([&] { return log_.has(MT::Msg_GameOver); }, 600), 0);
    EXPECT_EQ(director().getMoveStep(), 1);
    // The swap's turn ran to its end before the game was over.
    EXPECT_EQ(log_.states().front(), GS::GameState_Matching);
    ASSERT_TRUE(log_.has(MT::Msg_EncourageMatchCombo));
    EXPECT_GE(log_.of(MT::Msg_EncourageMatchCombo)[0]->value, 1);
}

TEST_F(GameDirectorTimeTest, TurnEndingWithNoTimeLeftEndsTheGame) {
    director().setMatchState(GS::GameState_Matching);
    // The time runs out in the first frame while the board is resolving. The turn end then leads
    // to GameOver where it would otherwise announce the next turn.
    pool().RemainTime = 0.01f;
    ASSERT_GT(tickUntilState(GS::GameState_GameOver, 200), 0);
    EXPECT_FALSE(log_.has(MT::Msg_IntoNextTurn));
    EXPECT_TRUE(director().checkHaveRebornCondition());
}

TEST_F(GameDirectorTimeTest, TimeLevelWonSkipsTheBonusPhase) {
    meetEveryTarget();
    director().setMatchState(GS::GameState_Matching);
    log_.clear();
    ASSERT_GT(tickUntil([&] { return log_.has(MT::Msg_GameOver); }), 0);
    // Compared with the won step level, ClearingStep and the second Matching are missing: there
    // are no steps to convert, so the game is over right after AllComplete.
    EXPECT_EQ(log_.states(), (std::vector<GS>{GS::GameState_DelayToNext, GS::GameState_AllComplete,
                                              GS::GameState_GameOver, GS::GameState_None}));
    EXPECT_TRUE(log_.of(MT::Msg_GameOver)[0]->over.victory);
}

// ---- Frame records ----

TEST_F(GameDirectorTest, FrameRecordsArePostedOnceAndEmptiedAtTheEndOfTheFrame) {
    startToFirstWait(readAsset("assets/levels/plain_3colors.json"));
    std::vector<std::string> calls;
    auto probe = std::make_unique<ProbeControl>("P", calls);
    ProbeControl& p = *probe;
    director().appendControl(std::move(probe));
    RecordMission* credited = nullptr;
    p.complete = false;  // keeps the board resolving
    // Runs during the update pass, so these records belong to the frame and have to be posted. The
    // value-initialised enum is just some valid key; which statistic it names does not matter to
    // the test.
    p.onUpdate = [&] {
        pool().CurrentScore += 30;
        pool().scoreRecordList.push_back(RecordScore{});
        auto record = context_.objectCache().recordMissionSpawn();
        credited = record.get();
        pool().missionRecordList.push_back(std::move(record));
        pool().statisticList[StatisticTypeEnum{}] += 1;
    };

    // Records made between frames are dropped unposted.
    pool().scoreRecordList.push_back(RecordScore{});
    pool().missionRecordList.push_back(context_.objectCache().recordMissionSpawn());
    director().setMatchState(GS::GameState_Matching);
    log_.clear();
    director().matchGameLoop(kFrame);

    // The three messages come in this fixed order and nothing else is posted, because the busy
    // probe keeps the turn from ending.
    ASSERT_EQ(log_.kinds(),
              (std::vector<MT>{MT::Msg_ScoreUpdate, MT::Msg_MissionUpdate, MT::Msg_StatisticUpdate}));
    EXPECT_EQ(log_.posted[0].value, pool().CurrentScore);
    EXPECT_EQ(log_.posted[0].count, 1u);
    EXPECT_EQ(log_.posted[1].count, 1u);
    EXPECT_EQ(log_.posted[1].first, credited);
    EXPECT_EQ(log_.posted[2].count, 1u);
    EXPECT_TRUE(pool().scoreRecordList.empty());
    EXPECT_TRUE(pool().missionRecordList.empty());
    EXPECT_TRUE(pool().statisticList.empty());

    // The posted mission records go back to the cache and are reused.
    p.onUpdate = nullptr;
    log_.clear();
    director().matchGameLoop(kFrame);
    EXPECT_TRUE(log_.posted.empty());
    std::vector<const RecordMission*> reused;
    // The dropped record may have gone back to the cache before the posted one. Each round returns
    // what it took, so two rounds come upon the posted record whether the cache hands out the
    // latest or the earliest returned one first.
    for (int i = 0; i < 2; ++i) {
        auto record = context_.objectCache().recordMissionSpawn();
        reused.push_back(record.get());
        context_.objectCache().recordMissionDeSpawn(std::move(record));
    }
    EXPECT_TRUE(reused[0] == credited || reused[1] == credited);
}

// The frame loop tests the three lists for records made between frames: each kind alone is
// dropped unposted.
TEST_F(GameDirectorTest, EachKindOfRecordMadeBetweenFramesIsDroppedUnposted) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a score record", [this] { pool().scoreRecordList.push_back(RecordScore{}); }},
        {"a mission record",
         [this] { pool().missionRecordList.push_back(context_.objectCache().recordMissionSpawn()); }},
        {"a statistic", [this] { pool().statisticList[StatisticTypeEnum{}] += 1; }},
    };
    // Started once for all cases. Each case has to leave the three lists empty, which the end of
    // the loop checks, or the next one would not be testing its own kind alone.
    startToFirstWait(readAsset("assets/levels/plain_3colors.json"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        log_.clear();
        director().matchGameLoop(kFrame);
        EXPECT_FALSE(log_.has(MT::Msg_ScoreUpdate));
        EXPECT_FALSE(log_.has(MT::Msg_MissionUpdate));
        EXPECT_FALSE(log_.has(MT::Msg_StatisticUpdate));
        EXPECT_TRUE(pool().scoreRecordList.empty());
        EXPECT_TRUE(pool().missionRecordList.empty());
        EXPECT_TRUE(pool().statisticList.empty());
    }
}

// ---- Swaps (the swap input and the match control) ----

TEST_F(GameDirectorTest, MatchingSwapSpendsOneStepAndASwapBackNone) {
    startToFirstWait(readAsset("assets/levels/plain_4colors.json"));
    const int remain = director().getRemainStep();

    CoordinateInt a, b;
    ASSERT_TRUE(findNonMatchingSwap(a, b));
    ASSERT_TRUE(director().trySwapPieces(a.column, a.row, b.column, b.row));
    ASSERT_EQ(tickUntil([&] { return !director().isCurrentSwapHandling(); }, 200) > 0, true);
    EXPECT_EQ(director().getMoveStep(), 0);
    EXPECT_EQ(director().getRemainStep(), remain);
    EXPECT_FALSE(log_.has(MT::Msg_GameStateChange));  // never left the swap wait
    // One message for the exchange and one for the way back.
    EXPECT_EQ(log_.of(MT::Msg_SwapPieces).size(), 2u);

    // The refused swap left the director in the same swap wait, so the matching swap can follow
    // without a new start. The log is emptied to keep the two apart.
    log_.clear();
    const MatchSwap swap = matchingSwap();
    ASSERT_TRUE(director().trySwapPieces(swap.PiecesA->Column, swap.PiecesA->Row, swap.PiecesB->Column,
                                         swap.PiecesB->Row));
    ASSERT_GT(tickUntil([&] { return log_.has(MT::Msg_IntoNextTurn); }), 0);
    EXPECT_EQ(director().getMoveStep(), 1);
    EXPECT_EQ(director().getRemainStep(), remain - 1);
    EXPECT_EQ(log_.of(MT::Msg_StepConsume).size(), 1u);
    const auto combo = log_.of(MT::Msg_EncourageMatchCombo);
    ASSERT_EQ(combo.size(), 1u);
    EXPECT_GE(combo[0]->value, 1);  // at least the swap's own chain
}

TEST_F(GameDirectorTest, ForcedSwapStartsATurnWithoutSpendingAStep) {
    startToFirstWait(readAsset("assets/levels/plain_4colors.json"));
    CoordinateInt a, b;
    ASSERT_TRUE(findNonMatchingSwap(a, b));
    const Pieces* movedA = director().piecesAtColumnRow(a.column, a.row);
    // Goes to the operate control directly to pass the extra argument that forces the swap. The
    // pair is one that makes no line, so it is the force and not a match that starts the turn.
    ASSERT_TRUE(director().getPiecesOperateControl()->trySwapPieces(a.column, a.row, b.column, b.row, true));
    ASSERT_GT(tickUntil([&] { return log_.has(MT::Msg_IntoNextTurn); }), 0);
    EXPECT_EQ(log_.states().front(), GS::GameState_Matching);
    EXPECT_EQ(director().getMoveStep(), 0);
    EXPECT_FALSE(log_.has(MT::Msg_StepConsume));
    // Compares the piece object itself and not its colour, so a new piece of the same colour in
    // that cell would not pass.
    EXPECT_EQ(director().piecesAtColumnRow(b.column, b.row), movedA);  // stays exchanged
}

// ---- Determinism ----

std::string playTrace(int swaps) {
    // Each play has its own context, so no cached object, random state or setting can carry over
    // from the first play to the second and blur the comparison.
    EngineContext context;
    EngineContext::Scope scope(context);
    EXPECT_TRUE(context.config()
                    .Cof_SetConfigData(std::string(M3_SOURCE_DIR) + "/assets/engine/MatchThreeConfig.yaml")
                    .ok());
    // Writes each message as the number of its kind, followed for state changes and score updates
    // by a colon and the value, and then a space. Two plays are the same when these texts are,
    // including the order of the messages.
    struct Trace : MsgDispatchDelegate {
        void receiveMsg(MsgDispatchType type, const MsgBase& msg) override {
            text += std::to_string(static_cast<int>(type));
            if (type == MT::Msg_GameStateChange) {
                text += ":" + std::to_string(
                                  static_cast<int>(static_cast<const MsgGameStateChange&>(msg).nowState));
            }
            if (type == MT::Msg_ScoreUpdate) {
                text += ":" + std::to_string(static_cast<const MsgScoreUpdate&>(msg).currentScore);
            }
            text += " ";
        }
        std::string text;
    } trace;
    context.msgDispatch().registMsgReceive(trace);
    GameDirector& director = GameDirector::getInstance();
    EXPECT_TRUE(director.loadLevelData(readAsset("assets/levels/plain_5colors.json")).ok());
    director.gameStart();
    // Ends as soon as the wanted number of swaps has been accepted, or after 3000 frames. Refused
    // swaps are not counted, and the turn of the last accepted swap is not played out. Taking the
    // first entry of the swap list each time makes the input depend on the board alone.
    for (int frame = 0, done = 0; frame < 3000 && done < swaps; ++frame) {
        director.matchGameLoop(kFrame);
        if (director.MatchState() == GS::GameState_WaitSwap && !director.getAllSwapEnableData().empty()) {
            const MatchSwap& swap = director.getAllSwapEnableData().front();
            if (swap.PiecesA && swap.PiecesB &&
                director.trySwapPieces(swap.PiecesA->Column, swap.PiecesA->Row, swap.PiecesB->Column,
                                       swap.PiecesB->Row)) {
                ++done;
            }
        }
    }
    // The receiver is a local object, so it is taken off the dispatcher before it goes out of
    // scope; the context, declared earlier, outlives it.
    context.msgDispatch().removeMsgReceive(trace);
    return trace.text;
}

TEST(GameDirectorDeterminismTest, SameLevelSeedFramesAndInputsGiveTheSameMessages) {
    const std::string first = playTrace(4);
    // Two empty traces would be equal as well, so the first one is checked for content before the
    // comparison can mean anything.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(playTrace(4), first);
}

}  // namespace game_director_test
}  // namespace m3
