/*
 * Plays whole battles through the controller without a screen and checks its life cycle: creating
 * the controls, loading a level, start, pause, rebirth, skipping the end, restart and quit. The
 * fixture feeds level texts from a map and gives the controller recording services, which write to
 * the same journal as the listeners on the message bus, so one list shows the order of both. Tests
 * enter a battle, start and run it, and then tick it by hand; the last one lets the application's
 * frames do the ticking. The controller, the director and the bus are shared by all tests, so
 * TearDown has to undo each of them.
 */
#include "battle/BattleManager.h"

#include "battle/BattleEventHooks.h"
#include "battle/BattleHelper.h"
#include "battle/BattlePages.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattleRecords.h"
#include "battle/BattleSingletonControlBase.h"
#include "battle/MsgSwapTipsInfoControl.h"
#include "battle/tests/RecordingServices.h"
#include "battle/views/BattleElementControlBase.h"
#include "battle/views/PiecesMatchControl.h"
#include "battle/views/elements/ElementGiftControl.h"

#include "core/app/AudioClipSource.h"
#include "core/app/AudioHandler.h"
#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/tests/AppTestKit.h"

#include "platform/audio/Audio.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchSwap.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace m3 {
namespace battle_manager_test {

using Log = std::vector<std::string>;

// A missing file gives an empty string and no error here; the failure appears when the level is
// entered.
std::string readLevel(const std::string& name) {
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/assets/levels/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using RecordingServices = test::RecordingServices;

// A control that counts the engine messages it gets, for the table of a test.
class CountingControl : public BattleControlBase {
public:
    // Constructing a control is enough for it to receive messages, and Release ends that; the quit
    // test relies on both.
    int received = 0;

protected:
    void OnReceiveMsg(MsgDispatchType, const MsgBase&) override { ++received; }
};

class BattleManagerTest : public ::testing::Test {
protected:
    // If the configuration cannot be read, the assertion ends SetUp and GoogleTest skips the test
    // body, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(context_.config().Cof_SetConfigData(std::string(M3_SOURCE_DIR) +
                                                        "/assets/engine/MatchThreeConfig.yaml"));
        LogUtil::SetWriter([this](LogSeverity, std::string_view text) { logged_.emplace_back(text); });
        levels_ = {{"Level_1", readLevel("plain_4colors.json")},
                   {"Level_2", readLevel("mission_colors.json")}};
        BattleHelper::ClearLevelRuntimeCache();
        // The map is searched when a level is asked for, so a test may add or replace a level
        // after SetUp, as long as it does so before entering it.
        BattleHelper::SetLevelTextSource([this](std::string_view key) -> std::optional<std::string> {
            auto found = levels_.find(std::string(key));
            if (found == levels_.end()) return std::nullopt;
            return found->second;
        });
        // One recorder stands in for all three services, so their calls land in one list in the
        // order they were made.
        BattleManager::SetServices({&services_, &services_, &services_});
        for (std::string_view name : {"BATTLE_STEP_UPDATE", "BATTLE_STEP_ADD", "BATTLE_REBORN",
                                      "MISSION_COMPLETE", "BATTLE_GAME_OVER"}) {
            // Each listener is bound to this fixture and its event name without being owned by it.
            // The captured view points at a string literal and so stays valid.
            MessageDispatcher::AddListener(name, MessageHandler::Delegate::bindUnowned(
                                                     this, std::string(name), [this, name](const IMessage&) {
                                                         journal_.push_back("bus " + std::string(name));
                                                     }));
        }
    }
    // The battle is quit first, while the services, the listeners and the text source it may use
    // are still there. After that everything that points into this fixture is taken back, because
    // the fixture is destroyed next. A test that has already quit leaves no instance and the first
    // step is skipped.
    void TearDown() override {
        if (BattleManager* manager = BattleManager::getInstance()) manager->QuitGame();
        MessageDispatcher::Reset();
        BattleManager::SetServices({});
        BattleHelper::SetLevelTextSource({});
        BattleHelper::ClearLevelRuntimeCache();
        GameDirector::getInstance().exitGame();
        LogUtil::Reset();
    }

    // A battle of the level, loaded; the callback's result is checked.
    BattleManager& enter(std::int32_t levelId) {
        // The callback writes to a local by reference, so it has to run before InitData returns.
        // The check on the flag makes sure that it did, and a level that fails to load fails the
        // test with the engine's reason.
        BattleManager& manager = BattleManager::CreateInstance();
        bool called = false;
        manager.InitData(EnterBattleData{levelId, ELevelType::Normal, {}, 0}, [&](const Result<>& loaded) {
            called = true;
            EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? std::string() : loaded.error());
        });
        EXPECT_TRUE(called);
        return manager;
    }
    // Frames until the engine waits for a swap (or the budget ends).
    void runToSwapWait(BattleManager& manager, int frames = 2000) {
        // The default budget of 2000 frames at 16 ms is 32 seconds of game time. Running out of it
        // is not reported here, so the caller must check the state it needs.
        for (int i = 0;
             i < frames && GameDirector::getInstance().MatchState() != GameState::GameState_WaitSwap; ++i)
            manager.OnUpdate(0.016f);
    }
    bool loggedContaining(std::string_view part) const {
        for (const std::string& line : logged_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    EngineContext context_;
    EngineContext::Scope scope_{context_};
    std::map<std::string, std::string> levels_;
    // The services below keep writing to this journal and are given it when they are built, so it
    // has to be declared before them.
    Log journal_;
    RecordingServices services_{journal_};
    Log logged_;
};

// The order of the controls is fixed, and the test checks it by position: the manager comes first,
// then come blocks of element and message controls, and the swap tips control is last. Adding a
// control means updating the numbers here.
TEST_F(BattleManagerTest, ControlsAreMadeInTheFixedOrderWithUniqueElementKinds) {
    BattleManager& manager = enter(1);
    const std::vector<IBattleControl*>& controls = manager.GetBattleControlList();
    ASSERT_EQ(controls.size(), 73U);  // with the nine per-level sprite kinds and the skills' views
    EXPECT_EQ(controls.front(), &manager);
    EXPECT_EQ(controls[3], PiecesMatchControl::getInstance());
    EXPECT_EQ(controls.back(), MsgSwapTipsInfoControl::getInstance());
    EXPECT_EQ(manager.GetElementControlCount(), 50U);
    EXPECT_NE(dynamic_cast<ElementGiftControl*>(manager.GetElementControl(ItemTypeEnum::ItemType_None)),
              nullptr);
    // A set drops duplicates, so an equal size proves that no control is listed twice.
    std::set<IBattleControl*> distinct(controls.begin(), controls.end());
    EXPECT_EQ(distinct.size(), 73U);
    // Element controls sit at 5..54, message controls at 55..71, each serving its own kind.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(i);
        const bool element = dynamic_cast<IBattleElementControl*>(controls[i]) != nullptr;
        const bool message = dynamic_cast<IBattleMsgControl*>(controls[i]) != nullptr;
        // The positions in the comment above count from one. As indexes the elements are 4 to 53,
        // which are the 50 counted above, and the message controls are 54 to 70, which are 17.
        EXPECT_EQ(element, i >= 4 && i < 54);
        EXPECT_EQ(message, i >= 54 && i < 71);
    }
    // Two samples pin single places inside the message block, so swapping two message controls
    // would be noticed although the block keeps its size.
    EXPECT_EQ(dynamic_cast<IBattleMsgControl*>(controls[58])->MsgType(), MsgDispatchType::Msg_GameOver);
    EXPECT_EQ(dynamic_cast<IBattleMsgControl*>(controls[70])->MsgType(), MsgDispatchType::Msg_SwapPieces);
}

// The table can be passed in, which lets the test put a failing factory between two good ones. The
// failure is logged with the name from the table, and the control after it is still made.
TEST_F(BattleManagerTest, AClassThatCannotBeMadeIsLoggedAndSkipped) {
    BattleManager& manager = BattleManager::CreateInstance();
    CountingControl* counted = nullptr;
    const std::vector<BattleControlFactory> table = {
        {"BattleManager",
         [] {
             // A factory returns the control and, separately, its owner. The manager already
             // exists as the instance, so its entry hands over no ownership.
             return BattleControlMade{&BattleManager::CreateInstance(), nullptr};
         }},
        {"Broken", [] { return BattleControlMade{}; }},
        {"Counting",
         [&counted] {
             // Braces evaluate their items from left to right, so the raw pointer is read before
             // the unique pointer is moved away. It stays valid because moving changes the owner,
             // not the object.
             auto control = std::make_unique<CountingControl>();
             counted = control.get();
             return BattleControlMade{control.get(), std::move(control)};
         }},
    };
    manager.InitData(EnterBattleData{1, ELevelType::Normal, {}, 0}, {}, table);
    // The failed entry leaves no gap, so the counting control is at index 1 and not 2.
    ASSERT_EQ(manager.GetBattleControlList().size(), 2U);
    EXPECT_EQ(manager.GetBattleControlList()[1], counted);
    EXPECT_TRUE(loggedContaining("错误的类型:Broken"));
}

// The text is looked up before anything else is built: with no text for level 99 the callback gets
// an error naming the key, the list of controls stays empty and the engine has no level.
TEST_F(BattleManagerTest, ALevelWithoutTextCallsBackWithAnErrorAndLoadsNothing) {
    BattleManager& manager = BattleManager::CreateInstance();
    std::optional<std::string> error;
    manager.InitData(EnterBattleData{99, ELevelType::Normal, {}, 0}, [&](const Result<>& loaded) {
        if (!loaded) error = loaded.error();
    });
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("Level_99"), std::string::npos);
    EXPECT_TRUE(manager.GetBattleControlList().empty());
    EXPECT_FALSE(GameDirector::getInstance().isLevelLoaded());
}

// A level the engine plays without "eVersion" (read as version 0) is played here too; a text the
// engine cannot read is refused with the engine's reason.
TEST_F(BattleManagerTest, ALevelWithoutAVersionPlaysAndAnUnreadableOneIsRefusedWithItsReason) {
    // The source reads the map at the time of the call, so levels added here are found.
    levels_["Level_3"] = readLevel("version_0_old_spawn_keys.json");
    levels_["Level_4"] = "{ not json";
    {
        BattleManager& manager = enter(3);
        EXPECT_TRUE(GameDirector::getInstance().isLevelLoaded());
        // The first battle is quit before the second is created, so the refused level is tested on
        // a fresh controller.
        manager.QuitGame();
    }
    BattleManager& manager = BattleManager::CreateInstance();
    std::optional<std::string> error;
    manager.InitData(EnterBattleData{4, ELevelType::Normal, {}, 0}, [&](const Result<>& loaded) {
        if (!loaded) error = loaded.error();
    });
    ASSERT_TRUE(error.has_value());
    // The error has a fixed lead-in followed by the engine's own reason. The length check below
    // makes sure that something does follow it, without fixing the engine's wording.
    const std::size_t reason = error->find("engine reads: ");
    ASSERT_NE(reason, std::string::npos) << *error;
    EXPECT_GT(error->size(), reason + std::string_view("engine reads: ").size()) << *error;
}

// Pausing works from any status of this table except LevelStart, which stays as it is. The status
// before the pause is not remembered: a battle paused while waiting for rebirth would resume as
// Running.
TEST_F(BattleManagerTest, PauseAndResumeFollowTheStatusTable) {
    using S = EBattleStatus;
    struct Case {
        S from;
        bool pause;  // else resume
        S expected;
    };
    const Case cases[] = {
        {S::BattleStatus_LevelStart, true, S::BattleStatus_LevelStart},
        {S::BattleStatus_LevelStart, false, S::BattleStatus_LevelStart},
        {S::BattleStatus_Running, true, S::BattleStatus_Pause},
        {S::BattleStatus_Running, false, S::BattleStatus_Running},
        {S::BattleStatus_Pause, true, S::BattleStatus_Pause},
        {S::BattleStatus_Pause, false, S::BattleStatus_Running},
        {S::BattleStatus_WaitForReborn, true, S::BattleStatus_Pause},
        {S::BattleStatus_GameOver, false, S::BattleStatus_Running},
        {S::BattleStatus_None, true, S::BattleStatus_Pause},
    };
    BattleManager& manager = enter(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.from)) + (c.pause ? " pause" : " resume"));
        // The status is set directly, so the rows do not depend on each other and can share one
        // battle.
        manager.SetBattleStatus(c.from);
        if (c.pause)
            manager.PauseGame();
        else
            manager.ResumeGame();
        EXPECT_EQ(manager.BattleStatus, c.expected);
    }
}

// Entering a battle loads it but leaves its status at None; StartGame moves it to LevelStart and
// StartGameAfterLevelStart to Running. The engine is ticked by OnUpdate while the status is
// Running and stands still in the four statuses tried below.
TEST_F(BattleManagerTest, StartGameRunsTheHooksAndTheEngineTicksOnlyWhileRunning) {
    BattleManager& manager = enter(1);
    EXPECT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_None);
    manager.StartGame();
    EXPECT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_LevelStart);
    EXPECT_TRUE(manager.IsTouchEnabled());
    // The services are told of entering the level before they are told of the start.
    EXPECT_EQ(journal_, (Log{"into 1 scoring=1 x1", "start 1"}));
    EXPECT_EQ(manager.RemainStep, GameDirector::getInstance().getRemainStep());

    for (EBattleStatus held :
         {EBattleStatus::BattleStatus_LevelStart, EBattleStatus::BattleStatus_Pause,
          EBattleStatus::BattleStatus_WaitForReborn, EBattleStatus::BattleStatus_GameOver}) {
        SCOPED_TRACE(static_cast<int>(held));
        manager.SetBattleStatus(held);
        // 300 frames would move a running engine on; the state must still be Matching after them,
        // in each of the held statuses.
        runToSwapWait(manager, 300);
        EXPECT_EQ(GameDirector::getInstance().MatchState(), GameState::GameState_Matching);
    }
    bool called = false;
    // The callback runs before the call returns, and the battle is Running from then on.
    manager.StartGameAfterLevelStart([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_Running);
    runToSwapWait(manager);
    EXPECT_EQ(GameDirector::getInstance().MatchState(), GameState::GameState_WaitSwap);
}

// Steps and their two bus events are sent when steps are given; with none, the rebirth event goes
// out alone. The record is written last, with the level, the id that was passed in and the steps,
// as in "reborn 1 81 +3".
TEST_F(BattleManagerTest, RebornSendsItsBusEventsAndCountsOnlyTheFlagsGiven) {
    struct Case {
        std::int32_t addStep;
        bool gold;
        bool ads;
        Log bus;
        int goldCount;
        int adsCount;
    };
    const Case cases[] = {
        {0, false, true, {"bus BATTLE_REBORN", "reborn 1 82 +0"}, 0, 1},
        {3,
         true,
         false,
         {"bus BATTLE_STEP_UPDATE", "bus BATTLE_STEP_ADD", "bus BATTLE_REBORN", "reborn 1 81 +3"},
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.addStep);
        // Each row gets its own battle, because the rebirth counts belong to a battle and would
        // add up over the rows.
        BattleManager& manager = enter(1);
        manager.StartGame();
        manager.SetBattleStatus(EBattleStatus::BattleStatus_WaitForReborn);
        // Drops the lines of entering and starting, so the comparison covers the rebirth alone.
        journal_.clear();
        manager.Reborn(c.gold ? 81 : 82, c.addStep, c.gold, c.ads);
        EXPECT_EQ(journal_, c.bus);
        EXPECT_EQ(manager.GoldRebornCount, c.goldCount);
        EXPECT_EQ(manager.AdsRebornCount, c.adsCount);
        EXPECT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_Running);
        manager.QuitGame();
    }
}

// Skipping the end of a battle runs the engine in a loop inside one call. It is refused while
// targets are open, and the loop has a cap so that a board which never reaches its end cannot hang
// the game.
TEST_F(BattleManagerTest, SkipBalanceIsRefusedWhileTheTargetsAreOpenAndStopsAtTheLoopCap) {
    BattleManager& manager = enter(1);
    manager.StartGame();
    manager.RunGame();
    runToSwapWait(manager);
    manager.SetIsSkipBalance();
    EXPECT_FALSE(manager.IsSkipBattleEndAnimation);
    EXPECT_TRUE(loggedContaining("SetIsSkipBalance refused"));
    EXPECT_EQ(manager.LastSkipBalanceLoops(), 0);

    // Marked met while the engine still waits for a swap: the loop gives up at the cap.
    manager.IsMissionComplete = true;
    // The flag is set by hand, so the engine has no reason to finish and goes on waiting for a
    // swap. All loops are used up and the battle stays Running without a game over.
    manager.SetIsSkipBalance();
    EXPECT_TRUE(manager.IsSkipBattleEndAnimation);
    EXPECT_EQ(manager.LastSkipBalanceLoops(), BattleManager::kSkipBalanceMaxLoops);
    EXPECT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_Running);
    manager.SetIsSkipBalance();  // a second press does nothing
    EXPECT_EQ(manager.LastSkipBalanceLoops(), BattleManager::kSkipBalanceMaxLoops);
}

// Plays a level to its real end and then skips the rest. Unlike the test before, the engine itself
// knows the targets are met, so the loop must stop at the game over, below the cap.
TEST_F(BattleManagerTest,
       SkipBalanceAfterTheTargetsEndsInTheEnginesGameOverWithOnlyMatchAndGameOverMessages) {
    BattleManager& manager = enter(2);
    manager.StartGame();
    manager.RunGame();
    GameDirector& director = GameDirector::getInstance();
    // m3sim's first-move player: the first possible swap of two pieces whenever the engine awaits one.
    for (int frame = 0; frame < 20000 && !director.isAllMissionHadComplete(); ++frame) {
        manager.OnUpdate(0.016f);
        // A swap is tried when the engine waits for one, allows it and is not still working on the
        // last; in other frames the loop just ticks on.
        if (director.MatchState() != GameState::GameState_WaitSwap ||
            !director.isCurrrentSwapPiecesEnable() || director.isCurrentSwapHandling())
            continue;
        // The coordinates are copied out first, so nothing of the engine's swap list is used once
        // a swap has been tried. Entries that work by a click, or lack one of their pieces, are
        // left out.
        std::vector<std::array<std::int32_t, 4>> moves;
        for (const MatchSwap& swap : director.getAllSwapEnableData()) {
            const Pieces* a = swap.PiecesA.get();
            const Pieces* b = swap.PiecesB.get();
            if (a != nullptr && b != nullptr && !swap.clickMatch)
                moves.push_back({a->Column, a->Row, b->Column, b->Row});
        }
        bool taken = false;
        for (std::size_t k = 0; k < moves.size() && !taken; ++k)
            taken = director.trySwapPieces(moves[k][0], moves[k][1], moves[k][2], moves[k][3]);
    }
    // Without met targets the rest would test the refusal instead, so the test stops here if the
    // frame budget was too small.
    ASSERT_TRUE(director.isAllMissionHadComplete());
    manager.OnMissonComplete();
    EXPECT_FALSE(manager.IsTouchEnabled());
    EXPECT_EQ(journal_.back(), "bus MISSION_COMPLETE");
    // The battle page is returned before the event goes out, so a listener to the event finds the
    // page already closed.
    EXPECT_EQ(journal_[journal_.size() - 2], "return Page_Battle");

    std::set<int> kinds;
    // A plain receiver on the engine's bus that notes each kind of message once.
    struct Kinds : MsgDispatchDelegate {
        std::set<int>& seen;
        explicit Kinds(std::set<int>& s) : seen(s) {}
        void receiveMsg(MsgDispatchType type, const MsgBase&) override {
            seen.insert(static_cast<int>(type));
        }
    } kindsSeen(kinds);
    // Registered just around the skip, so the messages of normal play are not counted, and removed
    // again because the receiver lives on the stack.
    MsgDispatch::getInstance().registMsgReceive(kindsSeen);
    manager.SetIsSkipBalance();
    MsgDispatch::getInstance().removeMsgReceive(kindsSeen);
    EXPECT_EQ(director.MatchState(), GameState::GameState_GameOver);
    EXPECT_LT(manager.LastSkipBalanceLoops(), BattleManager::kSkipBalanceMaxLoops);
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        // The kinds are compared as numbers of the enum, so renumbering MsgDispatchType would fail
        // here too.
        EXPECT_TRUE(kind == 6 || kind == 84);
    }
}

// Clips of any name, one second long, loaded at once.
class AnyClips final : public AudioClipSource {
public:
    // Calling back at once makes a clip usable in the same call, so the test needs no frames for
    // loading.
    void LoadAssetAsync(const std::string&, plat::Object*, std::function<void()> done) override { done(); }
    std::shared_ptr<const plat::AudioClip> LoadAsset(const std::string& name, plat::Object*) override {
        return std::make_shared<plat::AudioClip>(name, 1.0);
    }
};

// Effect sounds and music are told apart by the audio type, so the test first makes sure that the
// music is filed as Bg. The skip must stop the one and leave the other.
TEST_F(BattleManagerTest, SkipBalanceStopsThePlayingEffectSoundsAndKeepsTheMusic) {
    test::AppTestKit kit;
    GameManager& game = kit.startGame();
    AudioHandler& audio = *game.Audio();
    // The source has to be set before the first sound is played, since the clips come from it.
    audio.SetClipSource(std::make_shared<AnyClips>());
    BattleManager& manager = enter(1);
    manager.StartGame();
    manager.RunGame();
    ASSERT_TRUE(audio.PlayAudio("sfx_drop", 0, false, 1, 0, 0.1f, 0, false));
    ASSERT_TRUE(audio.PlayAudio("bgm_battle", 0, true, 1, 0, 0.1f, 0, false));
    ASSERT_EQ(audio.GetAudioType("bgm_battle"), EAudioType::Bg);
    auto playing = [&audio](std::string_view name) {
        // An entry of the list may be null, hence the check before the name is read.
        for (const AudioHandler::Player& player : audio.GetPlayingAudio())
            if (player && player->AudioName == name) return true;
        return false;
    };
    // Without this the later check would also pass if the sound had never started.
    ASSERT_TRUE(playing("sfx_drop"));
    // Marking the targets as met is what lets the skip through; it would be refused otherwise.
    manager.IsMissionComplete = true;
    manager.SetIsSkipBalance();
    EXPECT_FALSE(playing("sfx_drop"));
    EXPECT_TRUE(playing("bgm_battle"));
}

// Ending the battle sends one event and makes no service call, which the comparison of the whole
// journal shows.
TEST_F(BattleManagerTest, GameOverReachesEveryControlThenTheBus) {
    BattleManager& manager = enter(1);
    manager.StartGame();
    journal_.clear();
    manager.SetBattleStatus(EBattleStatus::BattleStatus_GameOver);
    manager.BattleGameOver();
    EXPECT_EQ(journal_, (Log{"bus BATTLE_GAME_OVER"}));
}

// A restart reuses the controls: same objects, same order, still registered for the engine's
// messages. The battle goes back to the status it had right after loading, so it has to be started
// and run again.
TEST_F(BattleManagerTest, RestartKeepsTheControlsAndReloadsTheLevel) {
    BattleManager& manager = enter(1);
    manager.StartGame();
    manager.RunGame();
    runToSwapWait(manager);
    // A copy, not a reference, because comparing the manager's list with itself would prove
    // nothing.
    const std::vector<IBattleControl*> before = manager.GetBattleControlList();
    IBattleElementControl* gift = manager.GetElementControl(ItemTypeEnum::ItemType_None);
    manager.RestartGame();
    EXPECT_EQ(manager.GetBattleControlList(), before);
    EXPECT_EQ(manager.GetElementControl(ItemTypeEnum::ItemType_None), gift);
    EXPECT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_None);
    EXPECT_TRUE(GameDirector::getInstance().isLevelLoaded());
    EXPECT_EQ(GameDirector::getInstance().MatchState(), GameState::GameState_None);
    for (IBattleControl* control : before)
        EXPECT_TRUE(dynamic_cast<BattleControlBase*>(control)->isRegistered());
    // Playing on to the next swap shows that the reloaded level really runs with the old controls.
    manager.StartGame();
    manager.RunGame();
    runToSwapWait(manager);
    EXPECT_EQ(GameDirector::getInstance().MatchState(), GameState::GameState_WaitSwap);
}

TEST_F(BattleManagerTest, QuitGameLeavesNoReceiverAndNoInstance) {
    BattleManager& manager = enter(1);
    manager.StartGame();
    // Copied before the quit, so the controls can still be walked when the manager's own list may
    // be empty.
    const std::vector<IBattleControl*> controls = manager.GetBattleControlList();
    EXPECT_TRUE(BattleManager::IsInBattle());
    manager.QuitGame();
    EXPECT_FALSE(BattleManager::IsInBattle());
    // The controls' own instance pointers must be cleared as well; a stale one would lead code
    // outside the battle to a control that no longer belongs to one.
    EXPECT_EQ(PiecesMatchControl::getInstance(), nullptr);
    EXPECT_EQ(MsgSwapTipsInfoControl::getInstance(), nullptr);
    for (IBattleControl* control : controls)
        EXPECT_FALSE(dynamic_cast<BattleControlBase*>(control)->isRegistered());
    EXPECT_FALSE(GameDirector::getInstance().isLevelLoaded());

    // A second quit leaves the bus alone: a receiver registered since keeps its messages.
    CountingControl later;
    manager.QuitGame();
    MsgDispatch::getInstance().postMsg(MsgDispatchType::Msg_AllComplete,
                                       MsgBase(MsgDispatchType::Msg_AllComplete));
    // Exactly one message: the control is still registered, and it is registered once.
    EXPECT_EQ(later.received, 1);
    later.Release();

    // The next battle is a new one.
    BattleManager& next = enter(1);
    EXPECT_EQ(next.GetBattleControlList().size(), 73U);
    EXPECT_EQ(next.GetBattleControlList().front(), &next);
}

// Every element control is handed its battle's context when the controls are loaded; leaving
// the battle empties that context, so a control or view kept past it finds no battle and no pools.
TEST_F(BattleManagerTest, ElementControlsGetTheirBattlesContextWhichEmptiesWhenTheBattleIsLeft) {
    BattleManager& manager = enter(1);
    // The test holds its own share of the context, which outlives the battle; that is how a view
    // that is kept too long is imitated.
    const BattleViewContextPtr context = manager.ViewContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->battle, &manager);
    ASSERT_NE(BattlePoolManager::getInstance(), nullptr);
    EXPECT_EQ(context->pools, BattlePoolManager::getInstance());
    std::size_t handed = 0;
    for (IBattleControl* control : manager.GetBattleControlList()) {
        if (auto* element = dynamic_cast<BattleElementControlBase*>(control)) {
            // Compares addresses, because the controls must share the one context. A copy would
            // keep its pointers when the battle empties the original.
            EXPECT_EQ(&element->ViewContext(), context.get()) << typeid(*element).name();
            ++handed;
        }
    }
    // Makes sure that the loop met all element controls and did not pass by finding none.
    EXPECT_EQ(handed, manager.GetElementControlCount());
    manager.QuitGame();
    EXPECT_EQ(context->battle, nullptr);
    EXPECT_EQ(context->pools, nullptr);

    BattleManager& next = enter(1);
    // The old context is still held here, so its address cannot have been reused and a different
    // pointer means a new object.
    EXPECT_NE(next.ViewContext(), context);
    EXPECT_EQ(next.ViewContext()->battle, &next);
}

// In a running game the battle ticks from the application object's frame: the engine moves with
// the frames while Running, and once the battle is left its frame callback is gone with it (a
// callback left behind would run on the freed controller in the frames after).
TEST_F(BattleManagerTest, InAGameTheBattleTicksEachFrameAndLeavesNoFrameCallback) {
    test::AppTestKit kit;
    GameManager& game = kit.startGame();
    BattleManager& manager = enter(1);
    manager.StartGame();
    GameDirector& director = GameDirector::getInstance();
    // The battle is in LevelStart, so these 20 frames must leave the engine where it is.
    kit.runner.advance(20);
    EXPECT_NE(director.MatchState(), GameState::GameState_WaitSwap);  // not Running: no tick
    // From here on the frames of the runner move the engine; the test never calls OnUpdate itself.
    manager.RunGame();
    for (int i = 0; i < 600 && director.MatchState() != GameState::GameState_WaitSwap; ++i)
        kit.runner.advance(1);
    EXPECT_EQ(director.MatchState(), GameState::GameState_WaitSwap);
    // The address is taken before the quit and serves below as a mere key; nothing is read through
    // it.
    const void* identity = &manager;
    manager.QuitGame();
    kit.runner.advance(5);
    // A callback is found by its owner's address and its name, so the empty body given here does
    // not matter. False means that there was nothing left to remove.
    EXPECT_FALSE(
        game.RemoveHandleUpdate(plat::Delegate<>::bindUnowned(identity, "BattleManager.OnUpdate", [] {})));
}

}  // namespace battle_manager_test
}  // namespace m3
