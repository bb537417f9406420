/*
 * Drives battle controls through the real message dispatcher and checks which hooks run and in
 * what order. Recording controls append one line per hook call to a log owned by the fixture, so a
 * single comparison covers both the calls and their order across several controls. Messages come
 * either from the fixture's post helper or from a real director playing a level. A counting
 * singleton covers creation, release and re-creation in the same way, through counters that
 * outlive its instances.
 */
#include "battle/BattleControlBase.h"

#include "battle/BattleMsgControlBase.h"
#include "battle/BattleSingletonControlBase.h"

#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace m3 {
namespace battle_control_base_test {

using Log = std::vector<std::string>;

// The expected logs spell kinds as numbers, such as 29 for Msg_ScoreUpdate, so renumbering the
// enum means updating those strings.
std::string kindText(MsgDispatchType type) {
    return std::to_string(static_cast<int>(type));
}

// Records every hook it reaches, in order, into a log it shares with its siblings.
class RecordingMsgControl : public BattleMsgControlBase {
public:
    // The log is held by reference and must outlive the control. The tests keep controls as locals
    // and the log in the fixture, which gives that order.
    RecordingMsgControl(MsgDispatchType served, std::string name, Log& log)
        : served_(served), name_(std::move(name)), log_(log) {}
    MsgDispatchType MsgType() const override { return served_; }

protected:
    void HandleMsg(const MsgBase& msgData) override {
        log_.push_back(name_ + " handle " + kindText(msgData.MsgType));
    }
    void OnReceiveOtherMsg(MsgDispatchType msgType, const MsgBase&) override {
        log_.push_back(name_ + " other " + kindText(msgType));
    }
    void OnReadyToDrawElement() override { log_.push_back(name_ + " ready"); }
    void OnGameStart() override { log_.push_back(name_ + " start"); }
    void OnGameOver() override { log_.push_back(name_ + " over"); }
    void OnGameRestart() override { log_.push_back(name_ + " restart"); }
    void OnRelease() override {
        // Off the bus already: this post must not come back here.
        MsgDispatch::getInstance().postMsg(MsgDispatchType::Msg_AllComplete,
                                           MsgBase(MsgDispatchType::Msg_AllComplete));
        // Written after the post above, so whatever other controls log for that post comes before
        // this entry.
        log_.push_back(name_ + " release");
    }

private:
    MsgDispatchType served_;
    std::string name_;
    Log& log_;
};

class CountingSingleton : public BattleSingletonControlBase<CountingSingleton> {
public:
    // Static, so the count runs on across instances and tests; compare serials with each other,
    // not with fixed numbers.
    inline static int made = 0;
    inline static std::vector<std::string> releases;
    int serial = 0;
    int received = 0;

protected:
    // Records whether the instance pointer still names this object when the hook runs, which shows
    // if the base clears it before or after the call.
    void DoRelease() override {
        releases.push_back("release " + std::to_string(serial) +
                           (getInstance() == this ? " while instance" : " after instance"));
    }
    void OnReceiveMsg(MsgDispatchType, const MsgBase&) override { ++received; }

private:
    // The constructor is private, so the base template needs friendship to build the instance.
    friend class BattleSingletonControlBase<CountingSingleton>;
    CountingSingleton() : serial(++made) {}
};

// A file that cannot be opened gives an empty string and no error here, so callers have to check
// what they make of the text.
std::string readText(const std::string& relative) {
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Test locals die first, then TearDown ends the game while the scope is still in place, and only
// then do the members go, in reverse order. The context is therefore declared before the scope
// that refers to it.
class BattleControlBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context_.config().Cof_SetConfigData(std::string(M3_SOURCE_DIR) +
                                                        "/assets/engine/MatchThreeConfig.yaml"));
    }
    void TearDown() override { GameDirector::getInstance().exitGame(); }

    // The kind is given twice because HandleMsg logs the one inside the message and
    // OnReceiveOtherMsg the one passed beside it.
    void post(MsgDispatchType type) { MsgDispatch::getInstance().postMsg(type, MsgBase(type)); }

    EngineContext context_;
    EngineContext::Scope scope_{context_};
    Log log_;
};

TEST_F(BattleControlBaseTest, OwnKindReachesHandleMsgThenOnReceiveOtherMsgOtherKindsOnlyTheLatter) {
    struct Case {
        MsgDispatchType posted;
        Log expected;
    };
    const Case cases[] = {
        {MsgDispatchType::Msg_ScoreUpdate, {"a handle 29", "a other 29"}},
        {MsgDispatchType::Msg_GameStateChange, {"a other 82"}},
        {MsgDispatchType::Msg_MatchSystem_Start, {"a other 0"}},
    };
    RecordingMsgControl control(MsgDispatchType::Msg_ScoreUpdate, "a", log_);
    for (const Case& c : cases) {
        SCOPED_TRACE(kindText(c.posted));
        // The same control serves every case, so entries of the previous one must go first.
        log_.clear();
        post(c.posted);
        EXPECT_EQ(log_, c.expected);
    }
}

TEST_F(BattleControlBaseTest, TheRealDirectorsMessagesReachEveryControlInCreationOrder) {
    RecordingMsgControl first(MsgDispatchType::Msg_GameStateChange, "first", log_);
    RecordingMsgControl second(MsgDispatchType::Msg_ScoreUpdate, "second", log_);
    GameDirector& director = GameDirector::getInstance();
    ASSERT_TRUE(director.loadLevelData(readText("assets/levels/plain_4colors.json")));
    director.gameStart();
    // Stops at the first wait for a swap, or after 600 steps of 0.016, 9.6 in all, so a board that
    // never settles fails the assertion below instead of hanging.
    for (int frame = 0; frame < 600 && director.MatchState() != GameState::GameState_WaitSwap; ++frame)
        director.matchGameLoop(0.016f);
    ASSERT_EQ(director.MatchState(), GameState::GameState_WaitSwap);

    ASSERT_FALSE(log_.empty());
    int stateChanges = 0;
    for (std::size_t i = 0; i < log_.size();) {
        // Each post: first's entries (its handle first for its own kind), then second's one.
        if (log_[i] == "first handle 82") {
            ++stateChanges;
            // Guards the two reads below; an incomplete group at the end of the log fails here
            // rather than reading past it.
            ASSERT_LT(i + 2, log_.size());
            EXPECT_EQ(log_[i + 1], "first other 82");
            EXPECT_EQ(log_[i + 2], "second other 82");
            i += 3;
        } else {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            ASSERT_EQ(log_[i].rfind("first other ", 0), 0U) << log_[i];
            ASSERT_LT(i + 1, log_.size());
            EXPECT_EQ(log_[i + 1].substr(0, 7), "second ") << log_[i + 1];
            // A post of second's own kind fills three entries, for example "first other 29",
            // "second handle 29", "second other 29"; any other kind fills two. A wrong step would
            // start the next round in the middle of a group.
            i += log_[i + 1].find(" handle ") != std::string::npos ? 3 : 2;
        }
    }
    EXPECT_GE(stateChanges, 1);
}

TEST_F(BattleControlBaseTest, RegisteringTwiceDeliversEachMessageOnce) {
    RecordingMsgControl control(MsgDispatchType::Msg_ScoreUpdate, "a", log_);
    // Construction has already registered the control, so a bus that kept duplicates would log "a
    // other 84" twice.
    MsgDispatch::getInstance().registMsgReceive(control);
    post(MsgDispatchType::Msg_GameOver);
    EXPECT_EQ(log_, (Log{"a other 84"}));
}

TEST_F(BattleControlBaseTest, LifeCycleCallsReachTheirHooksAndReleaseLeavesTheBusFirst) {
    RecordingMsgControl control(MsgDispatchType::Msg_ScoreUpdate, "a", log_);
    RecordingMsgControl watcher(MsgDispatchType::Msg_AllComplete, "w", log_);
    control.ReadyToDrawElement();
    control.GameStart();
    control.GameOver();
    control.GameRestart();
    EXPECT_TRUE(control.isRegistered());
    control.Release();
    EXPECT_FALSE(control.isRegistered());
    post(MsgDispatchType::Msg_ScoreUpdate);
    // The first four entries come from direct calls, which the watcher never sees. Release then
    // posts kind 83, heard by the watcher alone, before "a release" is logged, and the final post
    // of 29 also finds only the watcher.
    EXPECT_EQ(log_, (Log{"a ready", "a start", "a over", "a restart", "w handle 83", "w other 83",
                         "a release", "w other 29"}));
}

TEST_F(BattleControlBaseTest, AControlDestroyedWithoutReleaseLeavesTheBus) {
    // Held by pointer so that it can be destroyed in mid-test, while a control registered after it
    // stays on the bus.
    auto gone = std::make_unique<RecordingMsgControl>(MsgDispatchType::Msg_ScoreUpdate, "gone", log_);
    RecordingMsgControl kept(MsgDispatchType::Msg_ScoreUpdate, "kept", log_);
    gone.reset();
    post(MsgDispatchType::Msg_ScoreUpdate);
    EXPECT_EQ(log_, (Log{"kept handle 29", "kept other 29"}));
}

TEST_F(BattleControlBaseTest, TheLimitListLetsThroughTheBracketsAndTheListedKindsOnly) {
    RecordingMsgControl control(MsgDispatchType::Msg_ScoreUpdate, "a", log_);
    GameDirector::getInstance().setMsgDispatchLimit({MsgDispatchType::Msg_ScoreUpdate});
    for (MsgDispatchType type : {MsgDispatchType::Msg_MatchSystem_Start, MsgDispatchType::Msg_ScoreUpdate,
                                 MsgDispatchType::Msg_GameStateChange, MsgDispatchType::Msg_MatchSystem_End})
        post(type);
    // Of the four posts only kind 82 is missing: 0 and 101 are the brackets and 29 is listed.
    EXPECT_EQ(log_, (Log{"a other 0", "a handle 29", "a other 29", "a other 101"}));
}

TEST_F(BattleControlBaseTest, CreateInstanceIsTheSameUntilReleaseThenANewOne) {
    CountingSingleton::releases.clear();
    CountingSingleton& first = CountingSingleton::CreateInstance();
    EXPECT_EQ(&CountingSingleton::CreateInstance(), &first);
    EXPECT_EQ(CountingSingleton::getInstance(), &first);
    // Copied now because the reference must not be read once the instance has been released.
    const int firstSerial = first.serial;

    first.Release();
    EXPECT_EQ(CountingSingleton::getInstance(), nullptr);
    EXPECT_EQ(CountingSingleton::releases,
              (std::vector<std::string>{"release " + std::to_string(firstSerial) + " while instance"}));

    CountingSingleton& second = CountingSingleton::CreateInstance();
    // Compares serials rather than addresses, since a new object may be given the address of the
    // old one.
    EXPECT_EQ(second.serial, firstSerial + 1);
    EXPECT_EQ(CountingSingleton::getInstance(), &second);
    post(MsgDispatchType::Msg_ScoreUpdate);
    EXPECT_EQ(second.received, 1);  // the released one is off the bus (ASan: and freed unharmed)
    second.Release();
}

}  // namespace battle_control_base_test
}  // namespace m3
