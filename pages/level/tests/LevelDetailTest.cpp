/*
 * Drives the level start screen through its own handlers over a live battle page, then checks what
 * reached the recording services, the player's item counts and the stored battle marks.
 * setUpPlayer comes before a page is opened: it opens the battle once per test and loads a new
 * player record on each call. openNew and openRetry fill the page data and pass it to openDetail,
 * which waits for the window. Cases in a loop share one fixture, so they clear the recorded lines
 * and go back to the battle page between passes.
 */
#include "battle/BattleManager.h"
#include "pages/level/Page_LevelDetail.h"
#include "pages/level/tests/LevelAdvertsKit.h"
#include "pages/level/tests/LevelStage.h"

#include "data/ConfigTables.h"
#include "data/EnergyDataManager.h"
#include "data/TableFacts.h"
#include "data/UserData.h"
#include "data/tests/PlayerTestKit.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"

#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {
namespace level_detail_test {

// The lives manager's stored record, in memory.
class MemoryEnergyStore final : public EnergyRecordStore {
public:
    // The map compares plain strings, so the view is copied into a string for the lookup. A
    // missing key gives nullopt, while a stored empty string still counts as a value. The second
    // branch names the optional type because nullopt and a string have no common type.
    std::optional<std::string> Get(std::string_view key) const override {
        auto it = values.find(std::string(key));
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void Set(std::string_view key, const std::string& value) override { values[std::string(key)] = value; }
    // Erasing a key that is not stored does nothing.
    void Delete(std::string_view key) override { values.erase(std::string(key)); }
    std::map<std::string, std::string> values;
};

// The level start screen over a running battle of level 12, the player's highest level, with
// lives, the real item table, the recording level services and the recording adverts.
class LevelDetailTest : public test::LevelStage {
protected:
    static constexpr std::int32_t kLevel = 12;

    // Prepares the tables before a battle or page is opened. Level 12 borrows the level data of
    // level 1 but has a score row of its own.
    LevelDetailTest() {
        levels["Level_12"] = levels["Level_1"];
        levelRow(R"j({"Id":1,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000},
                     {"Id":12,"Score_star1":1000,"Score_star2":3000,"Score_star3":6000})j");
        // This value of 2 is the gift size behind the "Prop_fly" counts of 2 expected in the tests
        // below.
        putTable("ConfigGlobal_TableData", R"j({"TableName":"ConfigGlobal_TableData","Datas":[
                 {"Id":"PropUnlockGiveCount","Value":"2"}]})j");
        MessageDispatcher::AddListener(
            DispatcherName::RESTART_GAME,
            MessageHandler::Delegate::bindUnowned(this, "restarts", [this](const IMessage& m) {
                // The pointer form of any_cast gives null for a payload of another type, so such a
                // message is skipped instead of throwing. The data is copied because the message
                // belongs to its sender.
                if (const auto* d = std::any_cast<EnterBattleData>(&m.Data)) restarts.push_back(*d);
            }));
    }

    // The battle of level 12 and the player: lives, boosters, the highest level 12.
    void setUpPlayer(std::int32_t lives, const std::map<std::string, std::int32_t>& props) {
        // Opening the battle is done once per test. Later calls from a case loop skip this block
        // and just replace the player record, so the battle page and the installed services stay
        // the same.
        if (!battlePage) {
            battlePage = openBattle({kLevel, ELevelType::Normal, {}, 0});
            ASSERT_NE(battlePage, nullptr);
            user->SetPlayerServices(players);
            user->InstallEnergy(energy, UserDataManager::EnergyParameters{5, 100});
            facts = std::make_unique<TableFacts>();
            frames(60);
            closeToBattle();  // the level-start banner
        }
        // Unlimited booster times live in the fake services, not in the record, so loading a
        // record would leave them in place. A test that wants such a time must therefore set it
        // after this call.
        players->itemTime.clear();
        UserData record;
        record.Energy = lives;
        // The record holds the last level passed, here 11, which makes 12 the highest level open
        // to the player.
        record.MaxPassLevelId = kLevel - 1;
        // A count of 0 still creates an entry, as with "Prop_3" in the start test. An id left out
        // of the map has no entry in the record.
        for (const auto& [id, count] : props) {
            Prop p;
            p.Id = id;
            p.Count = count;
            record.PropData.Props[id] = p;
        }
        user->LoadUserData(record, false);
    }

    // Shows the page, waits for it and returns it, or returns null after recording a failure.
    // Callers check the result with ASSERT_NE, which ends the test before the pointer is used.
    Page_LevelDetail* openDetail(LevelDetailData data) {
        windows->ShowWindow("Page_LevelDetail", {std::any(data)});
        // The window must exist and loading must be over; either condition alone could let the
        // test go on too early.
        runUntil([&] { return windows->ExistWindow("Page_LevelDetail") && !windows->IsLoadingWindow(); }, 60);
        frames(60);  // the entry animations
        ui::UIWindow* w = windows->GetWindow("Page_LevelDetail");
        // The cast also gives null when the window holds a page of another type, so that case is
        // reported as a failed opening too.
        auto* page = w ? dynamic_cast<Page_LevelDetail*>(w->TargetUIBase.get()) : nullptr;
        if (!page) {
            std::string lines;
            // Starts at most 20 lines from the end. The size is unsigned, so the check keeps a
            // short log from wrapping round: 5 lines start at 0, and 50 lines start at 30.
            for (std::size_t i = logged_.size() > 20 ? logged_.size() - 20 : 0; i < logged_.size(); ++i)
                lines += logged_[i] + "\n";
            // Loads the page's templates again one by one, so that a template that fails to load
            // is named in the failure message with its error. Those that load add nothing.
            for (const char* name : test::kLevelDetailTemplates) {
                auto loaded = platform().ui().templates().load(std::filesystem::path(M3_SOURCE_DIR) /
                                                                   "assets/ui/templates" /
                                                                   (std::string(name) + ".tmpl.json"),
                                                               nullptr);
                if (!loaded) lines += std::string(name) + ": " + loaded.error() + "\n";
            }
            ADD_FAILURE() << "the level start screen did not open; the log ends:\n" << lines;
        }
        return page;
    }
    // Fields not set here keep the defaults of LevelDetailData. The preselected ids stand for
    // boosters already chosen when the page opens.
    Page_LevelDetail* openNew(std::int32_t level = kLevel, std::vector<std::string> preselected = {}) {
        LevelDetailData data;
        data.LevelId = level;
        data.InitSelectedProps = std::move(preselected);
        return openDetail(data);
    }
    // Differs from openNew in the retry mark and the name of the opener, which decides the
    // interstitial.
    Page_LevelDetail* openRetry(const std::string& fromPage) {
        LevelDetailData data;
        data.LevelId = kLevel;
        data.IsRetry = true;
        data.FromPage = fromPage;
        return openDetail(data);
    }
    // Searches the widgets the page shows now, and gives null when none has this id. That also
    // happens when a slot shows the unlimited form: with "InfiniteProp_1" in place, "Prop_1" is
    // not found.
    static Sol_Prop_LevelDetail* widget(Page_LevelDetail& page, const std::string& id) {
        for (Sol_Prop_LevelDetail* w : page.LevelProps())
            if (w->PropId == id) return w;
        return nullptr;
    }
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test. The head "UpdateTask" finds "UpdateTask UserProp_PreLevel 2", and the order of the
    // calls is kept.
    std::vector<std::string> callsStarting(const std::string& head) const {
        std::vector<std::string> out;
        for (const std::string& c : services_.flow.calls)
            if (c.rfind(head, 0) == 0) out.push_back(c);
        return out;
    }
    std::int32_t count(const std::string& id) const { return user->GetItemCount(id); }

    Page_Battle* battlePage = nullptr;
    std::shared_ptr<test::FakePlayerServices> players = std::make_shared<test::FakePlayerServices>();
    // The callback returns the same number on each call, so results do not depend on when or how
    // long the test runs.
    EnergyDataManager energy{[] { return std::int64_t{1'700'000'000}; },
                             std::make_shared<MemoryEnergyStore>()};
    std::unique_ptr<TableFacts> facts;
    std::vector<EnterBattleData> restarts;
    testkit::RecordingLevelAdverts adverts;
    // Declared after adverts because it refers to it. Members are destroyed in reverse order, so
    // the scope ends while the recorder is still alive.
    testkit::ScopedLevelAdverts advertsScope{adverts};
};

// "Prop_1" owned, "Prop_3" bought through the store (a cancelled purchase changes nothing): start
// pressed twice hands over once, deducts each once, and lists the boosters in slot order, then the
// advert's booster, then "Prop_8".
TEST_F(LevelDetailTest, StartDeductsTheChosenBoostersOnceAndListsThemInSlotOrder) {
    // The two flags become answers of the recording flow; props is the exact list expected in the
    // battle data, order included.
    struct Case {
        const char* name;
        bool advert;
        bool vip;
        std::vector<std::string> props;
    };
    const Case cases[] = {
        {"plain", false, false, {"Prop_3", "Prop_1"}},
        {"advert and vip", true, true, {"Prop_3", "Prop_1", "Prop_fly", "Prop_8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorders live for the whole test, and the checks below compare complete lists.
        // Lines left from the first case would make the second one fail.
        services_.flow.calls.clear();
        services_.flow.battles.clear();
        services_.store.calls.clear();
        setUpPlayer(3, {{"Prop_1", 2}, {"Prop_3", 0}});
        services_.flow.preLevelAds = c.advert;
        services_.flow.vipBonusStep = c.vip;
        // The stored entry count is removed so that one start gives exactly 1 in both passes.
        MemoryHelper::DeleteEnterBattleTimes();
        MemoryHelper::DeleteBattleEnergyFlag();
        Page_LevelDetail* page = openNew();
        ASSERT_NE(page, nullptr);
        Sol_Prop_LevelDetail* prop3 = widget(*page, "Prop_3");
        Sol_Prop_LevelDetail* prop1 = widget(*page, "Prop_1");
        ASSERT_TRUE(prop3 && prop1);

        prop3->ManuallyClick();  // none held: the store, no selection
        EXPECT_EQ(services_.store.calls, std::vector<std::string>{"OpenPropStore Prop_3 0"});
        EXPECT_FALSE(prop3->Selected);
        frames(5);  // cancelled: no message comes back
        EXPECT_FALSE(prop3->Selected);
        // Plays the store's part in two steps: the item is added first, then the message is sent.
        // The page thus finds one "Prop_3" held when it reacts by selecting it.
        user->ChangePropCount("Prop_3", 1.0f, 0, false);
        ConfigPropStore row;
        row.PropID = "Prop_3";
        MessageDispatcher::SendMessage(nullptr, DispatcherName::BUY_PROP_COMPLETE, std::any(row));
        EXPECT_TRUE(prop3->Selected);
        prop1->ManuallyClick();
        EXPECT_TRUE(prop1->Selected);

        // Two presses in a row must act as one. In the plain case the first already starts the
        // battle; in the advert case it opens the advert page and no battle is recorded yet.
        page->OnStartGameBtnClick();
        page->OnStartGameBtnClick();
        if (c.advert) {
            EXPECT_EQ(callsStarting("OpenLevelPreAds"),
                      std::vector<std::string>{"OpenLevelPreAds 12 [Prop_3,Prop_1]"});
            EXPECT_TRUE(services_.flow.battles.empty());
            // The advert's answer is sent twice as well. One battle must come of it, with
            // "Prop_fly" added after the chosen boosters.
            MessageDispatcher::SendMessage(nullptr, DispatcherName::PREBATTLE_ADS_2_BATTLE,
                                           std::any(std::string("Prop_fly")));
            MessageDispatcher::SendMessage(nullptr, DispatcherName::PREBATTLE_ADS_2_BATTLE,
                                           std::any(std::string("Prop_fly")));
        }
        // A further press after the hand-over must add no second battle and no second deduction.
        page->OnStartGameBtnClick();
        ASSERT_EQ(services_.flow.battles.size(), 1U);
        EXPECT_EQ(services_.flow.battles[0].PreLevelProps, c.props);
        EXPECT_EQ(services_.flow.battles[0].LevelId, kLevel);
        // "Prop_1" started at 2 and loses one, leaving 1. "Prop_3" went from 0 to 1 with the
        // purchase and back to 0 at the start.
        EXPECT_EQ(count("Prop_1"), 1);
        EXPECT_EQ(count("Prop_3"), 0);
        EXPECT_EQ(count("Prop_fly"), 2);  // the unlock gift of level 12; the advert's booster is not deducted
        // The task count is 2 in both cases: it covers the two chosen boosters and leaves out
        // "Prop_fly" and "Prop_8".
        EXPECT_EQ(callsStarting("UpdateTask"), std::vector<std::string>{"UpdateTask UserProp_PreLevel 2"});
        // The numbers after the id are what remains and what was used, so the remainder is read
        // after the deduction: 1 - 1 = 0 for "Prop_3" and 2 - 1 = 1 for "Prop_1".
        EXPECT_EQ(callsStarting("RecordLevelUseProp"),
                  (std::vector<std::string>{"RecordLevelUseProp 12 Prop_3 0 1",
                                            "RecordLevelUseProp 12 Prop_1 1 1"}));
        EXPECT_EQ(MemoryHelper::GetEnterBattleTimes(), 1);
        EXPECT_TRUE(MemoryHelper::GetBattleEnergyFlag());
        EXPECT_TRUE(MemoryHelper::HasEnterGameFlag());
        // Goes back to the battle page, so the next case opens a new start screen instead of
        // meeting the one already handed over.
        windows->ReturnBack(std::string("Page_Battle"), {}, true, true, nullptr);
        frames(10);
    }
}

// An active unlimited booster is passed whether selected or not, never deducted, and counted.
TEST_F(LevelDetailTest, AnActiveUnlimitedBoosterIsPassedNotDeductedButCounted) {
    setUpPlayer(3, {{"Prop_1", 2}});
    // Set after setUpPlayer, which clears these times, and before the page opens, so its slot is
    // filled with the unlimited booster.
    players->itemTime["InfiniteProp_1"] = 3600;
    Page_LevelDetail* page = openNew();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(widget(*page, "InfiniteProp_1"), nullptr);
    // The unlimited booster takes the slot of the normal one, so "Prop_1" has no widget although
    // two are held.
    EXPECT_EQ(widget(*page, "Prop_1"), nullptr);
    page->OnStartGameBtnClick();
    ASSERT_EQ(services_.flow.battles.size(), 1U);
    EXPECT_EQ(services_.flow.battles[0].PreLevelProps, std::vector<std::string>{"InfiniteProp_1"});
    EXPECT_EQ(count("Prop_1"), 2);
    // The use counts as 1 for the task, yet no RecordLevelUseProp line follows, because nothing
    // was taken from the player's stock.
    EXPECT_EQ(callsStarting("UpdateTask"), std::vector<std::string>{"UpdateTask UserProp_PreLevel 1"});
    EXPECT_TRUE(callsStarting("RecordLevelUseProp").empty());
}

// No lives opens the energy store and changes nothing; unlimited lives start without the mark.
TEST_F(LevelDetailTest, LivesDecideBetweenTheEnergyStoreAndTheStart) {
    // A store text means that start must be refused with exactly that line. The mark is the
    // expected energy flag after the press.
    struct Case {
        const char* name;
        std::int32_t lives;
        bool infinite;
        bool retry;
        const char* store;  // null: the level starts
        bool mark;
    };
    const Case cases[] = {
        {"no lives", 0, false, false, "OpenEnergyStore new", false},
        {"no lives, a retry", 0, false, true, "OpenEnergyStore retry", false},
        {"unlimited lives", 0, true, false, nullptr, false},
        {"lives", 2, false, false, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services_.flow.battles.clear();
        services_.store.calls.clear();
        restarts.clear();
        setUpPlayer(c.lives, {});
        // The record has 0 lives here, so the start can succeed through the unlimited time alone.
        if (c.infinite) user->SetInfiniteEnergyLeftTime(600);
        MemoryHelper::DeleteEnterBattleTimes();
        MemoryHelper::DeleteBattleEnergyFlag();
        Page_LevelDetail* page = c.retry ? openRetry("") : openNew();
        ASSERT_NE(page, nullptr);
        page->OnStartGameBtnClick();
        frames(10);
        // A refusal leaves no trace besides the store call: no battle, no entry counted, and the
        // page not marked as handed over.
        if (c.store) {
            EXPECT_EQ(services_.store.calls, std::vector<std::string>{c.store});
            EXPECT_TRUE(services_.flow.battles.empty());
            EXPECT_EQ(MemoryHelper::GetEnterBattleTimes(), 0);
            EXPECT_FALSE(page->IsHandedOver());
        } else {
            EXPECT_TRUE(services_.store.calls.empty());
            EXPECT_EQ(services_.flow.battles.size(), 1U);
        }
        // The flag is expected just for the player with 2 lives. The unlimited start leaves it
        // unset, as do both refusals.
        EXPECT_EQ(MemoryHelper::GetBattleEnergyFlag(), c.mark);
        // Ends the unlimited time so that it cannot reach the next case, where 2 ordinary lives
        // must set the flag.
        user->StopInfiniteEnergy();
        // The start screen may have closed or may still be open, depending on the case, so the
        // return is made when it is there.
        if (windows->ExistWindow("Page_LevelDetail"))
            windows->ReturnBack(std::string("Page_Battle"), {}, true, true, nullptr);
        frames(10);
    }
}

// A missing content pack closes the page for the tips page and records nothing.
TEST_F(LevelDetailTest, AMissingContentPackOpensTheTipsPageInstead) {
    setUpPlayer(3, {{"Prop_1", 1}});
    services_.flow.packMissing = true;
    MemoryHelper::DeleteEnterBattleTimes();
    Page_LevelDetail* page = openNew();
    ASSERT_NE(page, nullptr);
    page->OnStartGameBtnClick();
    frames(30);
    // The tips page is a recorded line, not a real window. The match is on the whole line, so it
    // also shows that the page was opened without arguments.
    EXPECT_TRUE(services_.flow.called("OpenPage Page_DlcTips"));
    EXPECT_FALSE(windows->ExistWindow("Page_LevelDetail"));
    EXPECT_TRUE(services_.flow.battles.empty());
    EXPECT_EQ(MemoryHelper::GetEnterBattleTimes(), 0);
    EXPECT_EQ(count("Prop_1"), 1);
}

// A retry restarts the running battle with "RESTART_GAME" and reports no task; the interstitial
// follows the page that asked for the retry.
TEST_F(LevelDetailTest, ARetryRestartsTheBattleAndPicksItsInterstitialByTheOpener) {
    // The journal is the complete advert record expected for one opener; an empty list means that
    // no advert may appear.
    struct Case {
        const char* from;
        std::vector<std::string> journal;
    };
    const Case cases[] = {
        {"Page_BattleResurgence", {"interstitial 20"}},
        {"Page_GiveUpConfirm", {"interstitial 21"}},
        {"", {}},
        {"Page_ContinuousFailure", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        adverts.journal.clear();
        // Both interstitials are listed again for each case, so the opener's name is what decides
        // between 20, 21 and none.
        adverts.interstitials = {{20, true}, {21, true}};
        restarts.clear();
        services_.flow.calls.clear();
        setUpPlayer(3, {{"Prop_1", 2}});
        Page_LevelDetail* page = openRetry(c.from);
        ASSERT_NE(page, nullptr);
        // Checked before start is pressed: the interstitial belongs to the opening of the retry
        // page, not to the restart.
        EXPECT_EQ(adverts.journal, c.journal);
        widget(*page, "Prop_1")->ManuallyClick();
        page->OnStartGameBtnClick();
        page->OnStartGameBtnClick();
        frames(30);
        // Two presses give one message. The listener added in the constructor collected it, so a
        // second restart would show up here.
        ASSERT_EQ(restarts.size(), 1U);
        EXPECT_EQ(restarts[0].PreLevelProps, std::vector<std::string>{"Prop_1"});
        EXPECT_FALSE(windows->ExistWindow("Page_LevelDetail"));
        // A retry reuses the running battle through the message, so no scene change into a battle
        // is recorded.
        EXPECT_TRUE(services_.flow.battles.empty());
        EXPECT_TRUE(callsStarting("UpdateTask").empty());
        // The booster is still paid for on a retry, and once despite the two presses: 2 - 1 = 1.
        EXPECT_EQ(count("Prop_1"), 1);
    }
}

// Closing: from the city back to it; on a retry the battle is quit and the city loaded. The back
// key closes the same way.
TEST_F(LevelDetailTest, CloseReturnsToTheCityOrLeavesTheBattleOnARetry) {
    setUpPlayer(3, {});
    Page_LevelDetail* page = openNew();
    ASSERT_NE(page, nullptr);
    page->HandleSystemBack();
    // Stops the test when nothing was recorded, since calling back() on an empty vector is
    // undefined.
    ASSERT_FALSE(services_.flow.calls.empty());
    EXPECT_EQ(services_.flow.calls.back(), "ReturnToCity");
    // The recorded ReturnToCity changes no window, so the test itself goes back to the battle
    // before opening the retry page.
    windows->ReturnBack(std::string("Page_Battle"), {}, true, true, nullptr);
    frames(10);

    MemoryHelper::SetEnterBattleFlag();
    page = openRetry("");
    ASSERT_NE(page, nullptr);
    page->OnCloseBtnClick();
    ASSERT_FALSE(services_.flow.calls.empty());
    // The recorder cuts the loading time to three characters, which is why 1.5 appears without
    // trailing zeros.
    EXPECT_EQ(services_.flow.calls.back(), "ChangeScene2City 1.5");
    EXPECT_FALSE(MemoryHelper::HasEnterGameFlag());
    // The scene change is just recorded, so the log line is the evidence that the battle manager
    // really quit the game.
    EXPECT_TRUE(logged("QuitGame--BattleManager"));
}

// The first opening of a booster's unlock level gives the configured gift once.
TEST_F(LevelDetailTest, TheFirstUnlockGiftIsGivenOnceOverTwoOpenings) {
    setUpPlayer(3, {});
    Page_LevelDetail* page = openNew();  // level 12 unlocks "Prop_fly"
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(count("Prop_fly"), 2);
    // The widget shows 2 as well, so the gift has reached the row and not just the player's stock.
    EXPECT_EQ(widget(*page, "Prop_fly")->Count, 2);
    EXPECT_EQ(count("Prop_1"), 0);
    windows->ReturnBack(std::string("Page_Battle"), {}, true, true, nullptr);
    frames(10);
    // No record is loaded between the two openings. Loading one would start a new player, who gets
    // the gift again, as the second case of the start test shows.
    page = openNew();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(count("Prop_fly"), 2);
}

// A level without its row or data shows its number and no targets; start is refused; close works.
TEST_F(LevelDetailTest, ALevelWithoutDataRefusesToStartAndStillCloses) {
    setUpPlayer(3, {{"Prop_1", 1}});
    MemoryHelper::DeleteEnterBattleTimes();
    MemoryHelper::DeleteBattleEnergyFlag();
    // No table row or level data was set up for this number, yet the page must still open.
    Page_LevelDetail* page = openNew(4321);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->HasLevelData());
    plat::Node* list = page->Tran_TargetList.get();
    ASSERT_NE(list, nullptr);
    // The target nodes stay in the list and are switched off, so the check is on their active
    // state and not on the child count.
    for (std::size_t i = 0; i < list->childCount(); ++i) EXPECT_FALSE(list->child(i).activeSelf());
    page->OnStartGameBtnClick();
    EXPECT_TRUE(services_.flow.battles.empty());
    // The refused press must leave both stored values as they were after the deletion above.
    EXPECT_EQ(MemoryHelper::GetEnterBattleTimes(), 0);
    EXPECT_FALSE(MemoryHelper::GetBattleEnergyFlag());
    EXPECT_TRUE(logged("关卡数据缺失"));
    page->OnCloseBtnClick();
    ASSERT_FALSE(services_.flow.calls.empty());
    EXPECT_EQ(services_.flow.calls.back(), "ReturnToCity");
}

// A refill that leaves a kept selection unselectable clears it, so the booster is not deducted.
TEST_F(LevelDetailTest, ARefillIntoABoosterNotHeldClearsItsSelection) {
    setUpPlayer(3, {{"Prop_1", 1}});
    Page_LevelDetail* page = openNew(kLevel, {"Prop_1"});
    ASSERT_NE(page, nullptr);
    Sol_Prop_LevelDetail* prop1 = widget(*page, "Prop_1");
    ASSERT_TRUE(prop1 && prop1->Selected);
    // Takes the booster from the player without telling the page, so the selection is out of date
    // until the next message makes the page refill its row.
    user->ChangePropCount("Prop_1", -1.0f, 0, false);
    MessageDispatcher::SendMessage(DispatcherName::BUY_GOLD_COMPLETE);
    EXPECT_FALSE(prop1->Selected);
    page->OnStartGameBtnClick();
    ASSERT_EQ(services_.flow.battles.size(), 1U);
    EXPECT_TRUE(services_.flow.battles[0].PreLevelProps.empty());
    // The count stays at 0; a stale selection would have tried to deduct one more.
    EXPECT_EQ(count("Prop_1"), 0);
}

// The booster order of the row, and the guide lookup by slot.
TEST_F(LevelDetailTest, BoostersStandInSlotOrderAndTheGuideFindsTheirSlots) {
    setUpPlayer(3, {{"Prop_1", 1}, {"Prop_3", 1}, {"Prop_fly", 1}});
    // Added after setUpPlayer because that call empties these times. The third slot then opens
    // with the unlimited form.
    players->itemTime["InfiniteProp_fly"] = 100;
    Page_LevelDetail* page = openNew();
    ASSERT_NE(page, nullptr);
    std::vector<std::string> ids;
    for (Sol_Prop_LevelDetail* w : page->LevelProps()) ids.push_back(w->PropId);
    // The order comes from the slots: sorting by id would put "Prop_1" before "Prop_3".
    EXPECT_EQ(ids, (std::vector<std::string>{"Prop_3", "Prop_1", "InfiniteProp_fly"}));
    EXPECT_EQ(page->DoGetGameObject("Prop", "Prop_1"), page->Tran_Prop_1.get());
    // The lookup goes by the normal id and still finds the slot while the unlimited form is shown
    // in it.
    EXPECT_EQ(page->DoGetGameObject("Prop", "Prop_fly"), page->Tran_Prop_2.get());
    // The id alone is not enough: under another tag the lookup gives null.
    EXPECT_EQ(page->DoGetGameObject("Target", "Prop_1"), nullptr);
    // The unlimited booster expires: its slot shows the normal booster again.
    players->itemTime.erase("InfiniteProp_fly");
    // The time was erased before this message, so the page finds no unlimited time left when it
    // fills the slot again.
    MessageDispatcher::SendMessage(nullptr, DispatcherName::INFINITE_PROP_TIME_END,
                                   std::any(std::string("InfiniteProp_fly")));
    EXPECT_EQ(page->LevelProps()[2]->PropId, "Prop_fly");
}

}  // namespace level_detail_test
}  // namespace m3
