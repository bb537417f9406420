/*
 * Drives the static accessors of MemoryHelper and checks the result from two sides: through the
 * matching getter, and directly in the stores beneath it, the preferences for settings and the
 * credential file for secrets. The fixture tests share one running headless game, whose
 * preferences, activity records, captured log, server name and clock a test can set or read
 * without going through the helper. State stays in the store from step to step, so the order of
 * calls inside a test is part of what it checks, and table loops call deleteAll where one row
 * would disturb the next. An activity record has to be in place before a cycle mark is set,
 * because without one nothing is written. Two tests do without the fixture: one restarts the game
 * on the same folder, the other runs with no game at all.
 */
#include "core/storage/MemoryHelper.h"

#include "core/storage/ProtectedStore.h"
#include "core/tests/StoreTestKit.h"

#include "platform/storage/Credentials.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <thread>
#include <variant>

namespace m3 {
namespace memory_helper_test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using MH = MemoryHelper;

// Adds a second view of the protected store to the shared fixture. Asking MH for a secret could be
// answered from memory, so tests that care about the file use onDisk instead.
class MemoryHelperTest : public test::StoreTest {
protected:
    // The protected entries as a fresh reader of the credential file finds them.
    std::optional<std::string> onDisk(std::string_view key) {
        plat::Log quiet(false, false);
        plat::Credentials reader(quiet, data.path() / "credentials.json");
        // A failed load must not look like a missing entry. With this text, a check that expects
        // nullopt fails when the file cannot be read, instead of passing by accident.
        if (!reader.load().ok()) return "unreadable";
        return reader.secureGet(key);
    }
};

// ---- Encodings ----

TEST_F(MemoryHelperTest, ValuesAreStoredInTheirDocumentedForm) {
    // Cycle 7 has to be recorded before the table runs: a cycle mark that is on is stored as the
    // current cycle number, so the "cycle mark on" row expects 7.
    records[EActivityType::Medal] = {7, false};
    using Stored = std::variant<std::string, int32_t, float>;
    const struct {
        const char* what;
        std::function<void()> write;
        const char* key;
        // The alternative held here also picks the preference getter used below, so a row fixes
        // the stored kind as well as the value. That is why the time stamps and the double are
        // listed as text.
        Stored stored;
    } cases[] = {
        {"true", [] { MH::SetBgMusicState(true); }, "BgMusicState", std::string("True")},
        {"false", [] { MH::SetVibratorState(false); }, "VibratorState", std::string("False")},
        {"integer", [] { MH::SetEnterGameTimes(12); }, "EnterGameTimes", int32_t{12}},
        {"float", [] { MH::SetTimeScale(1.5f); }, "myTimeScale", 1.5f},
        {"negative time stamp", [] { MH::SetGameTimeStamp(-5); }, "GameTimeStamp", std::string("-5")},
        {"large time stamp", [] { MH::SetTaskEndTime(int64_t{1} << 40); }, "TaskEndTime",
         std::string("1099511627776")},
        {"double", [] { MH::SetAdRevenueCache("Total_Ads_Revenue_001", 0.1); }, "Total_Ads_Revenue_001",
         std::string("0.1")},
        {"enumeration", [] { MH::SetLanguageType(ELanguageType::Zh_cn); }, "LanguageType",
         std::string("Zh_cn")},
        {"social type", [] { MH::BindFB("12345678"); }, "SocialType", std::string("facebook")},
        {"list",
         [] {
             // List entries are joined with '|' in the order they were added, with no separator at
             // either end.
             MH::AddSyncAwardId("a1");
             MH::AddSyncAwardId("b2");
             MH::AddSyncAwardId("c3");
         },
         "AwardIdList", std::string("a1|b2|c3")},
        {"integer map",
         [] {
             // Each call adds one to the count of its number: 2 is counted twice and 1 once. The
             // pairs keep the order of first use, hence "2=2&1=1" and not sorted by key.
             MH::SetSkipTimesInfo(2);
             MH::SetSkipTimesInfo(2);
             MH::SetSkipTimesInfo(1);
         },
         "SkipTimesInfo", std::string("2=2&1=1")},
        {"float map",
         [] {
             MH::SetAudioConfig("click", 0.5f);
             MH::SetAudioConfig("pop", 0.25f);
         },
         "AudioConfig", std::string("click=0.5&pop=0.25")},
        {"cycle mark on", [] { MH::SetMedalRedDot(true); }, "MedalRedDot", int32_t{7}},
        {"cycle mark off", [] { MH::SetMedalRedDot(false); }, "MedalRedDot", int32_t{-1}},
        {"gold item", [] { MH::SetGoldItemBuyCount("gold1", 3); }, "GoldStoreItemInfo",
         std::string("gold1_3")},
        {"claimed rewards",
         [] {
             // The first number is the cycle, followed by the rewards marked true. Reward 2 is
             // false and leaves no trace in the text, so 7 with 1 and 4 gives "7_1_4".
             MH::SavetBalloonDogClaimAwardDic(7, {{1, true}, {2, false}, {4, true}});
         },
         "BalloonDogClaimAwardDic", std::string("7_1_4")},
        {"composite key", [] { MH::SetActivityOpenState(EActivityType::BattlePass, false); },
         "BattlePass_OpenState", std::string("False")},
        {"room key", [] { MH::SetPetRoomDownloadVersion("room3", "1.2"); }, "room3_v", std::string("1.2")},
        {"presence flag", [] { MH::SetEnterBattleFlag(); }, "EnterBattleFlag", int32_t{1}},
    };
    // The store is not cleared between rows. This works because rows use keys of their own, except
    // the two MedalRedDot rows, where the second has to overwrite 7 with -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        // This also shows that switching a mark off writes -1 and does not delete the key.
        ASSERT_TRUE(prefs().hasKey(c.key));
        if (const auto* text = std::get_if<std::string>(&c.stored)) {
            // The fallbacks here and below, "?" and -99, match no expected value in the table, so
            // a key stored as another kind shows up as a mismatch.
            EXPECT_EQ(prefs().getString(c.key, "?"), *text);
        }
        if (const auto* n = std::get_if<int32_t>(&c.stored)) {
            EXPECT_EQ(prefs().getInt(c.key, -99), *n);
        }
        if (const auto* f = std::get_if<float>(&c.stored)) {
            EXPECT_EQ(prefs().getFloat(c.key, -99.0f), *f);
        }
    }
}

// Covers how stored text becomes a bool: there is no trimming, no change of case and no reading of
// numbers, so "True " with a trailing space is false.
TEST_F(MemoryHelperTest, OnlyTheExactTextTrueReadsTrue) {
    const struct {
        const char* stored;
        bool expected;
    } cases[] = {{"True", true}, {"true", false}, {"TRUE", false},
                 {"1", false},   {"", false},     {"True ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Written around the helper, because its bool setter stores "True" or "False" and could
        // not produce the other spellings.
        prefs().setString("BgMusicState", c.stored);
        EXPECT_EQ(MH::GetBgMusicState(), c.expected);
        EXPECT_EQ(MH::GetValue<bool>("BgMusicState"), c.expected);
    }
    prefs().deleteKey("BgMusicState");
    EXPECT_TRUE(MH::GetBgMusicState());  // the accessor's own default when missing
    // The generic reader has no default per setting, so a missing key gives false here while the
    // named accessor above gives true.
    EXPECT_FALSE(MH::GetValue<bool>("BgMusicState"));
}

// Separates two cases that are easy to merge: a missing key gives the accessor's own default, but
// a key holding another kind gives the plain default of the requested kind.
TEST_F(MemoryHelperTest, KeyOfAnotherKindAnswersTheKindsDefaultAndStaysPresent) {
    prefs().setInt("BgMusicState", 1);
    prefs().setInt("SocialId", 42);
    prefs().setString("EnterGameTimes", "5");
    prefs().setString("myTimeScale", "2");
    prefs().setFloat("CurStayRoomId", 3.0f);
    prefs().setInt("GameTimeStamp", 99);
    EXPECT_FALSE(MH::GetBgMusicState());  // present, so not the accessor's missing answer
    EXPECT_EQ(MH::GetSocialId(), "");
    EXPECT_EQ(MH::GetEnterGameTimes(), 0);
    // A scale of 0 reads as 1.0, as the range test further down shows, so the text "2" ends as
    // normal speed and does not stop time.
    EXPECT_EQ(MH::GetTimeScale(), 1.0f);
    EXPECT_EQ(MH::GetCurStayRoomId(), 0);  // not the -1 of a missing key
    // Time stamps are kept as text, so an integer 99 under this key is not picked up as 99.
    EXPECT_EQ(MH::GetGameTimeStamp(), 0);
    for (const char* key :
         {"BgMusicState", "SocialId", "EnterGameTimes", "myTimeScale", "CurStayRoomId", "GameTimeStamp"}) {
        // Reading the wrong kind must not delete or convert the entry.
        EXPECT_TRUE(MH::HasKey(key)) << key;
    }
}

TEST_F(MemoryHelperTest, NullTextIsLoggedAndLeavesThePreviousValue) {
    MH::SetValue("ServerURL", "https://a.example");
    // The cast gives the null a text type, so this call goes through the text form of SetValue.
    // The next line reaches the same outcome with an empty optional.
    MH::SetValue("ServerURL", static_cast<const char*>(nullptr));
    MH::SetServerURL(std::nullopt);
    EXPECT_EQ(MH::GetServerURL(), "https://a.example");
    // One error for each of the two null writes, and none for the valid write before them.
    EXPECT_EQ(log.texts(LogSeverity::Error).size(), 2u);
    EXPECT_TRUE(log.contains("Set memory value error,invalid value type : "));
}

// Stored numbers are accepted as a whole or not at all: "12x" does not give 12, a leading space is
// refused, and a value too large for 64 bits gives 0 instead of the nearest limit.
TEST_F(MemoryHelperTest, NumberTextThatDoesNotParseReadsZero) {
    const struct {
        const char* stored;
        int64_t expected;
    } cases[] = {{"", 0},
                 {"abc", 0},
                 {"12x", 0},
                 {" 12", 0},
                 {"99999999999999999999", 0},
                 {"-7", -7},
                 {"0", 0},
                 {"9223372036854775807", std::numeric_limits<int64_t>::max()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs().setString("GameTimeStamp", c.stored);
        EXPECT_EQ(MH::GetGameTimeStamp(), c.expected);
    }
    // 1e400 is beyond the range of a double, so it counts as unparsable and gives 0.0, not
    // infinity.
    prefs().setString("Total_Ads_Revenue_002", "1e400");
    EXPECT_EQ(MH::GetAdRevenueCache("Total_Ads_Revenue_002"), 0.0);
    // In double arithmetic this sum is 0.30000000000000004, not 0.3. Text cut to fewer digits
    // would read back as a different number, while 0.1 must still be stored as the short "0.1".
    MH::SetAdRevenueCache("Total_Ads_Revenue_002", 0.1 + 0.2);
    EXPECT_EQ(MH::GetAdRevenueCache("Total_Ads_Revenue_002"), 0.1 + 0.2);  // exact round trip
}

// ---- Text lists and number maps ----

TEST_F(MemoryHelperTest, TextListsSplitAddAndRemoveAsStored) {
    // Empty text means a list with no entries. A plain split would give one empty entry, which is
    // why this case stands apart from "a||b", where the empty middle entry is kept.
    prefs().setString("L", "");
    EXPECT_THAT(MH::GetStringListCache("L"), IsEmpty());
    prefs().setString("L", "a||b");
    EXPECT_THAT(MH::GetStringListCache("L"), ElementsAre("a", "", "b"));

    prefs().setString("L", "y");
    // With false as the last argument, entries are compared with the list as it was before the
    // call. It held just "y", so both copies of "x" get in.
    MH::AddStringListCache("L", {"x", "x"}, false);  // repeats within one call are all kept
    EXPECT_EQ(prefs().getString("L"), "y|x|x");
    // "x" and "y" are already stored, so "z" is the one entry added.
    MH::AddStringListCache("L", {"x", "z", "y"}, false);
    EXPECT_EQ(prefs().getString("L"), "y|x|x|z");
    // True turns the duplicate check off, so a second "y" goes to the end.
    MH::AddStringListCache("L", {"y"}, true);
    EXPECT_EQ(prefs().getString("L"), "y|x|x|z|y");

    MH::RemoveStringListCache("L", {"x", "y"});  // every occurrence
    EXPECT_EQ(prefs().getString("L"), "z");
    MH::RemoveStringListCache("L", {"z"});
    // Removing the last entry leaves the key in place with empty text, so HasKey cannot be used to
    // ask whether a list has entries.
    EXPECT_TRUE(prefs().hasKey("L"));
    EXPECT_EQ(prefs().getString("L", "?"), "");

    // The bad entry is dropped with an error, while the rest of the same call still goes through.
    // The list was empty text before, and "ok" gets no separator in front.
    MH::AddStringListCache("L", {"ok", "a|b"}, true);  // would read back as two entries
    EXPECT_EQ(prefs().getString("L"), "ok");
    EXPECT_EQ(log.texts(LogSeverity::Error).size(), 1u);
    EXPECT_EQ(MH::GenCachedStr(std::vector<std::string>{"p", "q"}), "p|q");
}

TEST_F(MemoryHelperTest, NumberMapsKeepOrderAndSkipDamagedPairs) {
    // Traced pair by pair: 1=2 is taken, "bad" has no '=', 3=x has no number as its value, =4 has
    // no key, 5=6 is taken, 1=9 replaces the earlier 2 but keeps first place, and 7=8=9 has one
    // '=' too many. That leaves 1 with 9, then 5 with 6.
    prefs().setString("SkipTimesInfo", "1=2&bad&3=x&=4&5=6&1=9&7=8=9");
    EXPECT_THAT(MH::GetSkipTimesInfo(), ElementsAre(Pair(1, 9), Pair(5, 6)));
    MH::ClearSkipTimesInfo();
    // Clearing deletes the key, unlike removing the last entry of a text list.
    EXPECT_FALSE(prefs().hasKey("SkipTimesInfo"));

    MH::SetAudioConfig("b", 1.0f);
    MH::SetAudioConfig("a", 2.0f);
    MH::SetAudioConfig("b", 0.125f);  // replaced in place
    MH::SetAudioConfig("", 3.0f);     // nothing
    // '&' and '=' are the separators of the stored text, so a name containing them could not be
    // read back and is left out.
    MH::SetAudioConfig("x&y=z", 3.0f);
    EXPECT_EQ(prefs().getString("AudioConfig"), "b=0.125&a=2");
    EXPECT_THAT(MH::AudioConfigs(), ElementsAre(Pair("b", 0.125f), Pair("a", 2.0f)));

    // This write goes around the helper and does not touch its parsed copy. Code that changes the
    // text directly has to call ResetAudioConfigs before the change is seen.
    prefs().setString("AudioConfig", "c=4");
    EXPECT_EQ(MH::AudioConfigs().size(), 2u);  // the cache until it is reset
    MH::ResetAudioConfigs();
    EXPECT_THAT(MH::AudioConfigs(), ElementsAre(Pair("c", 4.0f)));
}

TEST_F(MemoryHelperTest, GoldItemCountsFindOnlyTheirOwnEntry) {
    // Counting starts from 0 when the item has no entry yet, so three additions give 3.
    for (int i = 0; i < 3; ++i) MH::AddGoldItemBuyCount("g1");
    EXPECT_EQ(MH::GetGoldItemBuyCount("g1"), 3);
    EXPECT_EQ(prefs().getString("GoldStoreItemInfo"), "g1_3");
    MH::SetGoldItemBuyCount("g2", 5);
    // Clearing one item sets its count to 0 and keeps the entry, so "g2_0" stays in the text.
    MH::ClearGoldItemBuyCount("g2");
    EXPECT_EQ(prefs().getString("GoldStoreItemInfo"), "g1_3|g2_0");
    // "a_7" contains a 7 that is a count and not an id, and "b_x" has a count that is no number.
    // Both have to read as 0 when looked up as "7" and "b".
    prefs().setString("GoldStoreItemInfo", "a_7|b_x");
    EXPECT_EQ(MH::GetGoldItemBuyCount("7"), 0);  // matches only another entry's count
    EXPECT_EQ(MH::GetGoldItemBuyCount("b"), 0);
    EXPECT_EQ(MH::GetGoldItemBuyCount("a"), 7);
    // An underscore separates id and count, so an id containing one is refused and the stored text
    // stays as it was.
    MH::SetGoldItemBuyCount("has_bar", 1);
    EXPECT_EQ(prefs().getString("GoldStoreItemInfo"), "a_7|b_x");
}

TEST_F(MemoryHelperTest, ClaimedBalloonRewardsBelongToTheirCycle) {
    MH::SavetBalloonDogClaimAwardDic(7, {{1, true}, {2, false}, {4, true}});
    EXPECT_THAT(MH::GetBalloonDogClaimAwardDic(7), ElementsAre(1, 4));
    // The cycle passed in must equal the one stored in front. Rewards claimed in cycle 7 do not
    // count as claimed in cycle 8, although the text is still there.
    EXPECT_THAT(MH::GetBalloonDogClaimAwardDic(8), IsEmpty());
    prefs().setString("BalloonDogClaimAwardDic", "x_1");
    EXPECT_THAT(MH::GetBalloonDogClaimAwardDic(7), IsEmpty());
    // The empty part and "y" are skipped one by one, and the valid 3 between them survives.
    prefs().setString("BalloonDogClaimAwardDic", "7__3_y");
    EXPECT_THAT(MH::GetBalloonDogClaimAwardDic(7), ElementsAre(3));
}

// ---- Cycle marks ----

TEST_F(MemoryHelperTest, CycleMarksFollowTheEventsCurrentCycle) {
    // A mark stores the cycle number in which it was set and is on while that number equals the
    // current one. It therefore expires by itself when the event moves to a new cycle, without a
    // clean-up step.
    MH::SetMedalRedDot(true);  // no record yet: nothing written
    EXPECT_FALSE(prefs().hasKey("MedalRedDot"));
    EXPECT_FALSE(MH::GetMedalRedDot());
    EXPECT_TRUE(MH::IsShowedBattlePassGuide());  // the two that answer true without a record
    EXPECT_TRUE(MH::GetIsShowTeamCollectionOpenPage());

    records[EActivityType::Medal] = {0, false};
    // If a missing mark read as 0, it would equal cycle 0 and look switched on.
    EXPECT_FALSE(MH::GetMedalRedDot());  // a missing mark is off even in cycle 0
    MH::SetMedalRedDot(true);
    EXPECT_TRUE(MH::GetMedalRedDot());
    MH::ShowMedalOpenPage();
    EXPECT_TRUE(MH::IsShowedMedalOpenPage());

    records[EActivityType::Medal] = {1, false};  // a new cycle: off, without a write
    (void)prefs().save();
    EXPECT_FALSE(MH::GetMedalRedDot());
    EXPECT_FALSE(MH::IsShowedMedalOpenPage());
    // Holds because save() just above cleared the unsaved changes. Letting a mark expire is purely
    // a matter of comparing numbers, so the getters leave the store untouched.
    EXPECT_FALSE(prefs().isDirty());

    records[EActivityType::BattlePass] = {3, false};
    // The true answer given earlier applies while there is no record. Once cycle 3 is recorded and
    // no mark is stored, the guide counts as not shown.
    EXPECT_FALSE(MH::IsShowedBattlePassGuide());
    MH::SetIsShowedBattlePassGuide(true);
    EXPECT_TRUE(MH::IsShowedBattlePassGuide());
    MH::SetIsShowedBattlePassGuide(false);
    // -1 stands for off because it differs from the cycle numbers used here, including 0.
    EXPECT_EQ(prefs().getInt("ShowedBattlePassGuide"), -1);
    EXPECT_FALSE(MH::IsShowedBattlePassGuide());
}

TEST_F(MemoryHelperTest, EndlessModeMoveMarkIsWrittenOnlyWhenItDiffersFromTheRecord) {
    MH::SetEndlessModeIsOpenMove(true);
    EXPECT_FALSE(prefs().hasKey("EndlessModeIsOpenMove"));
    // The second field is the state the record itself reports. Setting true matches it, so there
    // is nothing to store; setting false differs and writes the off mark, -1.
    records[EActivityType::EndlessMode] = {4, true};
    MH::SetEndlessModeIsOpenMove(true);
    EXPECT_FALSE(prefs().hasKey("EndlessModeIsOpenMove"));
    MH::SetEndlessModeIsOpenMove(false);
    EXPECT_EQ(prefs().getInt("EndlessModeIsOpenMove", 99), -1);
    // The record now says false, so the same call with true that was skipped before has to write.
    records[EActivityType::EndlessMode] = {4, false};
    MH::SetEndlessModeIsOpenMove(true);
    EXPECT_TRUE(MH::GetEndlessModeIsOpenMove());
}

// ---- Bulk rules ----

TEST_F(MemoryHelperTest, StartCleanUpResetsTheStreakOnlyAfterARunThatEndedInALevel) {
    const struct {
        const char* what;
        bool inLevel;
        int32_t streak;
        int32_t last;
    } cases[] = {{"ended in a level", true, 0, 0}, {"ended elsewhere", false, 2, 1}};
    // Both rows build a streak of 2 with a previous value of 1. With the battle flag set, the
    // start clean-up takes both to 0; without it, both stay.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prefs().deleteAll();
        MH::SetCityLevelBtnAniTag(true);
        MH::SetContinuousVictoryTimes(1, false);
        MH::SetContinuousVictoryTimes(2, false);
        if (c.inLevel) MH::SetEnterBattleFlag();
        MH::DoSomeThingOnGameStart();
        // The button tag goes in either case, since its removal does not depend on how the last
        // run ended.
        EXPECT_FALSE(prefs().hasKey("CityLevelBtnAniTag"));
        EXPECT_EQ(MH::GetContinuousVictoryTimes(), c.streak);
        EXPECT_EQ(MH::GetLastContinuousVictoryTimes(), c.last);
        EXPECT_EQ(MH::HasEnterGameFlag(), c.inLevel);  // the flag itself stays
    }
}

TEST_F(MemoryHelperTest, DayRollOverResetsTheDailyStateAndLeavesTheRest) {
    MH::SetDailySignOpen(true);
    // The sign-in text has to be non-empty here, because that is what makes the roll-over below
    // leave a last award behind.
    MH::SetDailySignInfo("[{\"day\":1}]");
    MH::SetTodayPopupedAnnounceEmailList("[1]");
    MH::AddEnterBattleTimes();
    MH::AddBattlePauseTimes();
    MH::AddBattleOverTimes();
    MH::SetTodayGameTime(300);
    MH::SetGoldAdsTimes(4);
    // The setters can share one loop because they have the same signature. The list mixes daily
    // counters with two values that must survive, RewardAdsPlayTimes and
    // BattleAddStarAdsGiftIndex, so 5 is used to tell a reset from a value left alone.
    for (auto set :
         {&MH::SetPreLevelAdsPlayTimes, &MH::SetPreLevelAdsDetectTimes, &MH::SetInterstitialAdsPlayTimes,
          &MH::SetInterstitialAdsDetectTimes, &MH::SetRebornAdsPlayTimes, &MH::SetRebornAdsDetectTimes,
          &MH::SetBattleInGiftAdsPlayTimes, &MH::SetBattleAddStarAdsPlayTimes, &MH::SetRewardAdsPlayTimes,
          &MH::SetBattleAddStarAdsGiftIndex}) {
        set(5);
    }
    MH::SetInterstitialAdsNoadsPagaTodayShowed(true);
    MH::SetDailySignContinueDays(4);
    // WelcomeGift is switched off together with the other five but is not part of the daily reset,
    // so it serves as the control: it must still be off afterwards.
    for (const char* name :
         {"NoobLimitPack", "EndlessTreasure", "BattlePass", "EndlessAds", "Page_VIP", "WelcomeGift"}) {
        MH::SetCityRedDot(name, false);
    }

    MH::DeleteMomoryDataWhenNewDay();

    EXPECT_TRUE(log.contains("DeleteMomoryDataWhenNewDay!!!"));
    EXPECT_FALSE(MH::GetDailySignOpen());
    EXPECT_TRUE(MH::GetHasDailySignLastAward());
    EXPECT_EQ(MH::GetDailySignInfo(), "");
    // These entries have to be gone from the store. The counters in the next loop are checked
    // through their getters, which leaves open whether they are deleted or set to 0.
    for (const char* gone : {"TodayPopupedAnnounceEmailList", "EnterBattleTimes", "BattlePauseTimes",
                             "BattleOverTimes", "TodayGameTime"}) {
        EXPECT_FALSE(prefs().hasKey(gone)) << gone;
    }
    for (auto get : {&MH::GetGoldAdsTimes, &MH::GetPreLevelAdsPlayTimes, &MH::GetPreLevelAdsDetectTimes,
                     &MH::GetInterstitialAdsPlayTimes, &MH::GetInterstitialAdsDetectTimes,
                     &MH::GetRebornAdsPlayTimes, &MH::GetRebornAdsDetectTimes,
                     &MH::GetBattleInGiftAdsPlayTimes, &MH::GetBattleAddStarAdsPlayTimes}) {
        EXPECT_EQ(get(), 0);
    }
    EXPECT_FALSE(MH::GetInterstitialAdsNoadsPagaTodayShowed());
    EXPECT_EQ(MH::GetRewardAdsPlayTimes(), 5);  // not daily counters
    EXPECT_EQ(MH::GetBattleAddStarAdsGiftIndex(), 5);
    EXPECT_EQ(MH::GetDailySignContinueDays(), 4);  // the streak of sign-ins goes on
    // For these dots a reset means on: they were switched off above and read true again on the new
    // day.
    for (const char* name : {"NoobLimitPack", "EndlessTreasure", "BattlePass", "EndlessAds", "Page_VIP"}) {
        EXPECT_TRUE(MH::GetCityRedDot(name)) << name;
    }
    EXPECT_FALSE(MH::GetCityRedDot("WelcomeGift"));
}

TEST_F(MemoryHelperTest, SignInRollOverTurnsOnlyAPendingSignInIntoALastAward) {
    // The rule in the table: non-empty sign-in text turns the last-award flag on, even if it was
    // off, and empty or missing text leaves the flag as it was. An award still waiting from an
    // earlier day is therefore not lost on a day without a sign-in.
    const struct {
        const char* what;
        std::optional<std::string> info;
        std::optional<bool> lastAwardBefore;
        bool lastAwardAfter;
    } cases[] = {
        {"pending sign-in", "[{\"day\":2}]", std::nullopt, true},
        {"pending sign-in, flag was off", "[1]", false, true},
        {"handled sign-in", "", false, false},
        {"handled sign-in, flag still on", "", true, true},
        {"never signed in", std::nullopt, std::nullopt, false},
    };
    // Rows leave different optional keys unset, so the store is emptied first. Otherwise the flag
    // from the row before would decide the result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prefs().deleteAll();
        if (c.info) MH::SetDailySignInfo(*c.info);
        if (c.lastAwardBefore) MH::SetHasDailySignLastAward(*c.lastAwardBefore);
        MH::SetDailySignOpen(true);
        MH::DeleteMomoryDataWhenNewDay();
        EXPECT_EQ(MH::GetHasDailySignLastAward(), c.lastAwardAfter);
        EXPECT_EQ(MH::GetDailySignInfo(), "");
        EXPECT_FALSE(MH::GetDailySignOpen());
    }
    MH::SetDailySignTimestamp("1700000000");
    MH::SetDailySignContinueDays(3);
    MH::SetDailySignOpen(true);
    MH::DeleteAllDailySignInfo();
    // The second key begins with a lower-case letter. The exact spelling matters, because a check
    // that a misspelled key is absent passes whatever the code does.
    for (const char* gone : {"DailySignTimestamp", "dailySignContinueDays", "DailySignOpen"}) {
        EXPECT_FALSE(prefs().hasKey(gone)) << gone;
    }
    MH::AddSyncAwardId("award-1");
    // Adding the same award id again changes nothing, so an award reported twice is listed once.
    MH::AddSyncAwardId("award-1");
    EXPECT_THAT(MH::GetSyncAwardIdList(), ElementsAre("award-1"));
    MH::DeleteSyncAwardIdList();
    EXPECT_THAT(MH::GetSyncAwardIdList(), IsEmpty());
}

TEST_F(MemoryHelperTest, LogoutKeepsExactlyTheAccountKeysAndWipesTheProtectedStore) {
    MH::BindFB("fb-1234567");
    MH::SetTempDeviceId(std::string("device-override"));
    MH::SetServerURL(std::string("https://router.example"));
    MH::SetEnterGameTimes(9);
    MH::SetBgMusicState(false);
    MH::SetAppleToken("apple-token");
    MH::BindPhoneNumber("13800000000");
    MH::SetAntiAddictionIDCard("110101199003070000");

    MH::Logout();

    // Compares the complete set of keys, so a setting that wrongly survives fails the test just
    // like a missing one. The play count and the music state set above must both be gone.
    EXPECT_EQ(storedKeys(), (std::set<std::string>{"SocialId", "SocialType", "TempDeviceId", "ServerURL",
                                                   "AcceptPrivacyInfo"}));
    EXPECT_EQ(MH::GetSocialId(), "fb-1234567");
    EXPECT_TRUE(MH::IsBindFB());
    // This getter answers on the debug server alone, so the check relies on the fixture starting
    // there.
    EXPECT_EQ(MH::GetTempDeviceId(), "device-override");
    EXPECT_EQ(MH::GetServerURL(), "https://router.example");
    EXPECT_TRUE(MH::CheckWhetherAcceptPrivacyInfo());
    EXPECT_EQ(MH::GetAppleToken(), std::nullopt);
    EXPECT_EQ(MH::GetPhoneNumber(), std::nullopt);
    EXPECT_EQ(MH::GetAntiAddictionIDCard(), std::nullopt);
    for (const char* key : {"AppleToken", "PhoneNumber", "AntiAddictionIDCard"}) {
        // The file is read as well, since a secret dropped from memory but left on disk would be
        // back after a restart.
        EXPECT_EQ(onDisk(key), std::nullopt) << key;
    }

    prefs().deleteAll();  // nothing to keep: the device id comes back empty, the address not at all
    MH::Logout();
    // Starting from an empty store shows which keys Logout writes itself: the account keys and the
    // privacy acceptance are created, while a missing server address is not turned into empty
    // text.
    EXPECT_EQ(storedKeys(),
              (std::set<std::string>{"SocialId", "SocialType", "TempDeviceId", "AcceptPrivacyInfo"}));
    EXPECT_EQ(prefs().getString("TempDeviceId", "?"), "");
    EXPECT_EQ(MH::GetSocialTypeStr(), "");
}

TEST_F(MemoryHelperTest, AccountWipeAlsoDeletesTheProtectedEntries) {
    MH::SetAppleToken("apple-token");
    MH::BindPhoneNumber("13800000000");
    MH::SetBgMusicState(false);
    // Proves that the secret reached the file without an explicit save. If it had not, its absence
    // after DeleteAll would prove nothing.
    ASSERT_EQ(onDisk("AppleToken"), "apple-token");
    MH::DeleteAll();
    // Nothing is carried over here, in contrast to Logout, which keeps the account keys and the
    // privacy acceptance.
    EXPECT_TRUE(storedKeys().empty());
    EXPECT_EQ(MH::GetAppleToken(), std::nullopt);
    EXPECT_EQ(onDisk("AppleToken"), std::nullopt);
    EXPECT_EQ(onDisk("PhoneNumber"), std::nullopt);
}

// ---- Secrets and log lines ----

TEST_F(MemoryHelperTest, SecretsLiveOnlyInTheProtectedStoreAndNeverInTheLog) {
    const struct {
        const char* key;
        std::function<void(const std::string&)> set;
        std::function<std::optional<std::string>()> get;
    } cases[] = {
        {"AppleToken", [](const std::string& v) { MH::SetAppleToken(v); },
         [] { return MH::GetAppleToken(); }},
        {"PhoneNumber", [](const std::string& v) { MH::BindPhoneNumber(v); },
         [] { return MH::GetPhoneNumber(); }},
        {"AntiAddictionIDCard", [](const std::string& v) { MH::SetAntiAddictionIDCard(v); },
         [] { return MH::GetAntiAddictionIDCard(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The value contains the key's name, so it differs from row to row and a hit in a file or
        // log points to the secret that leaked.
        const std::string secret = std::string("secret-of-") + c.key;
        c.set(secret);
        EXPECT_EQ(c.get(), secret);
        EXPECT_FALSE(prefs().hasKey(c.key));
        EXPECT_EQ(onDisk(c.key), secret);
        // Preferences have to be saved before the file is searched, or a secret still waiting in
        // memory would be missed.
        ASSERT_TRUE(prefs().save().ok());
        EXPECT_EQ(data.read("prefs.json").find(secret), std::string::npos);
        EXPECT_EQ(allLogText().find(secret), std::string::npos);
    }
}

// Builds its own runners because it needs two games one after the other, with the same data folder
// as the one link between them.
TEST(MemoryHelperRestartTest, SecretsAndSettingsSurviveARestartOfTheGame) {
    test::LogCapture log;
    test::TempFolder data;
    plat::PlatformOptions options = plat::HeadlessRunner::testOptions();
    options.persistentDataPath = data.path();
    {
        // The first game ends with this block. No save is called, so the settings must have
        // reached the disk by the time the block is left. The scope object is declared after the
        // runner and is destroyed before it, so it does not outlive the platform it refers to.
        plat::HeadlessRunner runner(options);
        AppPlatform::Scope playing(runner.platform());
        MH::BindPhoneNumber("13800000000");
        MH::SetEnterGameTimes(5);
        MH::SetCityLevelBtnAniTag(true);
    }
    plat::HeadlessRunner runner(options);
    AppPlatform::Scope playing(runner.platform());
    EXPECT_EQ(MH::GetPhoneNumber(), "13800000000");
    EXPECT_EQ(MH::GetEnterGameTimes(), 5);
    // The button tag was saved by the first game, and the start clean-up of the second removes it.
    MH::DoSomeThingOnGameStart();
    EXPECT_FALSE(MH::GetCityLevelBtnAniTag());
}

TEST_F(MemoryHelperTest, SecretsAnOlderVersionLeftInThePlainStoreAreMovedOver) {
    prefs().setString("PhoneNumber", "13900000000");
    // Reading has a side effect here: the getter answers with the value found in the plain
    // preferences, writes it to the protected store and deletes the plain copy. The next two
    // checks depend on this call.
    EXPECT_EQ(MH::GetPhoneNumber(), "13900000000");
    EXPECT_FALSE(prefs().hasKey("PhoneNumber"));
    EXPECT_EQ(onDisk("PhoneNumber"), "13900000000");
}

TEST_F(MemoryHelperTest, IdsAreLoggedMaskedAndCachedRequestsByCountAndSize) {
    MH::BindFB("facebook-user-98765");
    MH::BindPhoneNumberId("phone-account-4321");
    MH::SetTempDeviceId(std::string("temp-device-abcd"));
    MH::SetWxMiniGameDeviceId(std::string("wx-device-wxyz"));
    // Two requests, so the log line must say count = 2. The size is taken from the text itself, so
    // the expectation follows if the sample is edited.
    const std::string requests =
        R"([{"ProtoId":"login","RequestDataStr":"token=hunter2"},{"ProtoId":"upload"}])";
    MH::SetCachedReqContent(requests);
    // Copied before the getter at the end runs, so the search below covers the lines written by
    // the setters.
    const std::string all = allLogText();
    EXPECT_TRUE(log.contains("BindFB,id = ***8765"));
    EXPECT_TRUE(log.contains("BindPhoneNumberId,id = ***4321"));
    EXPECT_TRUE(log.contains("设置临时设备Id:***abcd"));
    EXPECT_TRUE(log.contains("SetWxMiniGameDeviceId:***wxyz"));
    EXPECT_TRUE(log.contains("SetCachedReqContent,count = 2,size = " + std::to_string(requests.size())));
    // Besides the hidden parts of the ids, this covers a request's data and its name, "login":
    // neither may appear next to the count and size.
    for (const char* leaked :
         {"facebook-user", "phone-account", "temp-device", "wx-device", "hunter2", "login"}) {
        EXPECT_EQ(all.find(leaked), std::string::npos) << leaked;
    }
    EXPECT_EQ(MH::GetCachedReqContent(), requests);  // stored whole all the same
    // An id of four characters is masked completely, because showing the last four would show the
    // whole id. Longer ids get three stars however long they are, so the mask does not give away
    // the length.
    EXPECT_EQ(MH::MaskId("abcd"), "****");
    // Seven characters become three stars and the last four. These characters take three bytes
    // each in UTF-8, so keeping four bytes would cut one in half.
    EXPECT_EQ(MH::MaskId("账号一二三四五"), "***二三四五");  // characters, not bytes
}

// ---- Debug-only switches ----

TEST_F(MemoryHelperTest, DeveloperOverridesAreInertOffTheDebugServer) {
    // The values are stored once, before the loop. What changes from row to row is the server
    // name, so a different answer comes from the getter's check and not from the store.
    MH::SetVipState(true);
    MH::SetLogLevel("Warning");
    MH::SetTempDeviceId(std::string("override"));
    MH::SetDlcDownload(false);
    // The switch has no stored value yet and counts as 0, so one change takes it to 1.
    MH::ChangeUseNewPieces();  // 1: forced on
    MH::SetBalloonDogBugFix(false);
    MH::SetNovicePartyTotal(600);
    const struct {
        const char* server;
        bool honoured;
    } cases[] = {{"debug", true}, {"local", false}, {"awstest", false}, {"release", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        // The empty name stands for the state before a configuration is read, which must behave
        // like a server other than debug.
        if (*c.server) {
            useServer(c.server);
        } else {
            GameConfig::ResetCurrent();  // no configuration read yet
        }
        EXPECT_EQ(MH::GetVipState(), c.honoured);
        EXPECT_EQ(MH::GetLogLevel(), c.honoured ? std::optional<std::string>("Warning") : std::nullopt);
        EXPECT_EQ(MH::GetTempDeviceId(), c.honoured ? std::optional<std::string>("override") : std::nullopt);
        EXPECT_EQ(MH::ExistTempDeviceId(), c.honoured);
        // This getter and the balloon one give true by default, and false was stored. Off the
        // debug server they therefore answer true, the reverse of the switches around them.
        EXPECT_EQ(MH::GetDlcDownload(), !c.honoured);
        EXPECT_EQ(MH::GetUseNewPieces(), c.honoured ? 1 : 0);
        EXPECT_EQ(MH::GetBalloonDogBugFix(), !c.honoured);
        EXPECT_EQ(MH::GetNovicePartyTotal(), c.honoured ? 600 : 0);
    }
    useServer("release");
    // On this server the getter answers nullopt, so Logout has to carry over the stored text
    // itself. Going through the getter would lose the override.
    MH::Logout();  // the stored override is kept all the same
    useServer("debug");
    EXPECT_EQ(MH::GetTempDeviceId(), "override");
}

TEST_F(MemoryHelperTest, DeveloperValuesFallBackWhereTheyAreOutOfRange) {
    // Each pair is the value before and after one change. The switch goes round from 0 to 1 to -1
    // and back to 0, and a value outside that ring, such as 7, also returns to 0.
    const int32_t steps[][2] = {{0, 1}, {1, -1}, {-1, 0}, {7, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step[0]);
        prefs().setInt("UseNewPieces", step[0]);
        MH::ChangeUseNewPieces();
        EXPECT_EQ(prefs().getInt("UseNewPieces"), step[1]);
    }
    // Zero and negative scales fall back to normal speed. NaN needs its own row because
    // comparisons such as value <= 0 are false for it, so a check written that way would let it
    // through.
    const float scales[][2] = {
        {-2.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
    for (const auto& scale : scales) {
        MH::SetTimeScale(scale[0]);
        EXPECT_EQ(MH::GetTimeScale(), scale[1]);
    }
    MH::SetBattleBgm("");
    EXPECT_EQ(MH::GetBattleBgm(), "bgm_battle");
    EXPECT_TRUE(MH::GetActivityOpenState(EActivityType::GemSweeper));
    // The form taking a name and the one taking the enumeration must build the same key. The event
    // counts as open until false is stored.
    MH::SetActivityOpenState("GemSweeper", false);
    EXPECT_FALSE(MH::GetActivityOpenState(EActivityType::GemSweeper));
}

// ---- Settings and accounts ----

TEST_F(MemoryHelperTest, NamesThatAreNoMemberReadAsTheAccessorsDefault) {
    prefs().setString("LanguageType", "");
    EXPECT_EQ(MH::GetLanguageType(), ELanguageType::English);
    prefs().setString("LanguageType", "Ja");
    EXPECT_EQ(MH::GetLanguageType(), ELanguageType::Ja);
    prefs().setString("SocialType", "myspace");
    EXPECT_EQ(MH::GetSocialType(), ESocialType::none);
    EXPECT_FALSE(MH::IsBindSocial());
    // Unknown stored text is not passed on: the name comes back empty, just as for an account that
    // is not bound.
    EXPECT_EQ(MH::GetSocialTypeStr(), "");
    MH::BindApple("apple-id");
    EXPECT_TRUE(MH::IsBindApple());
    EXPECT_EQ(MH::GetSocialTypeStr(), "apple");
    MH::UnbindSocialId();
    // Unbinding writes "none" and an empty id and keeps both keys, so callers have to look at the
    // values and not at whether the keys exist.
    EXPECT_EQ(prefs().getString("SocialType", "?"), "none");
    EXPECT_EQ(prefs().getString("SocialId", "?"), "");
    prefs().setString("AcceptPrivacyInfo", "no");
    // Even the text "no" counts as accepted, so the stored text is not read as a yes or a no.
    EXPECT_TRUE(MH::CheckWhetherAcceptPrivacyInfo());
}

// ---- Time keys ----

TEST_F(MemoryHelperTest, TimeKeysFollowTheClockAndTheLocalDate) {
    plat::VirtualClock& clock = runner.clock();
    using namespace std::chrono;
    const auto at = [](int y, unsigned m, unsigned d, int h, int min, int s) {
        return plat::UtcTime(sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(min) + seconds(s));
    };
    const auto seconds1970 = [](plat::UtcTime t) {
        return duration_cast<seconds>(t.time_since_epoch()).count();
    };

    // With an offset of eight hours, 15:59:59 and 16:00:01 UTC fall on the same UTC date but on
    // two local dates. Comparing UTC dates would miss the change of day.
    clock.setLocalOffset(hours(8));
    clock.setUtc(at(2026, 3, 10, 15, 59, 59));  // 23:59:59 local
    MH::SetLastGameTime();
    // The stored value is in UTC seconds. The local offset comes in when two dates are compared,
    // not when the stamp is written.
    EXPECT_EQ(MH::GetLastGameTime(), seconds1970(at(2026, 3, 10, 15, 59, 59)));
    EXPECT_TRUE(MH::CheckHasPlayGameToday());
    clock.setUtc(at(2026, 3, 10, 16, 0, 1));  // 00:00:01 local, the next day
    EXPECT_FALSE(MH::CheckHasPlayGameToday());
    clock.setUtc(at(2026, 4, 10, 10, 0, 0));  // same day of the month, a month later
    EXPECT_FALSE(MH::CheckHasPlayGameToday());
    clock.setLocalOffset(hours(0));
    clock.setUtc(at(2026, 3, 10, 23, 0, 0));
    // With the offset of eight hours this would be 07:00 on the 11th and the answer would be
    // false. With offset 0 it is still the 10th, so the offset in force at the time of the check
    // counts.
    EXPECT_TRUE(MH::CheckHasPlayGameToday());

    MH::RecordGameStartTimeStamp(false);
    const int64_t first = seconds1970(clock.utcNow());
    clock.jumpUtc(seconds(5));
    // False keeps a stamp that already exists, so the second call five seconds later changes
    // nothing. True, further down, replaces it.
    MH::RecordGameStartTimeStamp(false);
    EXPECT_EQ(prefs().getString("GameStartTimeStamp"), std::to_string(first));
    // Adds to the five seconds above: 11 seconds after the first stamp still counts as connecting,
    // and 12 no longer does.
    clock.jumpUtc(seconds(6));
    EXPECT_TRUE(MH::CheckTeamWebsockConnecting());  // 11 s
    clock.jumpUtc(seconds(1));
    EXPECT_FALSE(MH::CheckTeamWebsockConnecting());  // 12 s
    MH::RecordGameStartTimeStamp(true);
    EXPECT_EQ(prefs().getString("GameStartTimeStamp"), std::to_string(seconds1970(clock.utcNow())));
    EXPECT_TRUE(MH::CheckTeamWebsockConnecting());
    // Empty text means that no start was recorded, which reads as not connecting.
    prefs().setString("GameStartTimeStamp", "");
    EXPECT_FALSE(MH::CheckTeamWebsockConnecting());
    // Subtracting the smallest 64-bit number from the current time would overflow, which is
    // undefined for signed integers, so the age cannot be a plain difference here.
    prefs().setString("GameStartTimeStamp", "-9223372036854775808");  // no overflow on a hostile stamp
    EXPECT_FALSE(MH::CheckTeamWebsockConnecting());
    // A stamp in the future counts as connecting, as no time has passed since it yet.
    prefs().setString("GameStartTimeStamp", "9223372036854775807");
    EXPECT_TRUE(MH::CheckTeamWebsockConnecting());

    MH::SetOverstepEnergy(3);
    // 3 - 5 would be -2, and the energy stops at 0. At the other end, adding 1 to the largest
    // value stays there and does not wrap round to a negative number.
    MH::ChangeOverstepEnergy(-5);
    EXPECT_EQ(MH::GetOverstepEnergy(), 0);
    MH::SetOverstepEnergy(std::numeric_limits<int32_t>::max());
    MH::ChangeOverstepEnergy(1);
    EXPECT_EQ(MH::GetOverstepEnergy(), std::numeric_limits<int32_t>::max());
}

// ---- Win streak ----

TEST_F(MemoryHelperTest, WinStreakIsClampedAndRaisesItsFlagsOnAChange) {
    const struct {
        const char* what;
        int32_t stored;
        int32_t value;
        bool check;
        int32_t storedAfter;
        // The value held before the call, brought into the same range: a stored 9 is remembered as
        // 3.
        int32_t lastAfter;
        bool flags;
    } cases[] = {
        {"above the top", 3, 5, true, 3, 3, false},
        {"below zero still differs", 0, -1, true, 0, 0, true},
        {"without the check", 1, 2, false, 2, 1, false},
        {"a win", 1, 2, true, 2, 1, true},
        {"no change", 2, 2, true, 2, 2, false},
        {"stored out of range", 9, 0, true, 0, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prefs().deleteAll();
        // Written directly, so that a row can begin with a value such as 9 that the setter would
        // not store.
        prefs().setInt("ContinuousVictoryTimes", c.stored);
        MH::SetContinuousVictoryTimes(c.value, c.check);
        EXPECT_EQ(prefs().getInt("ContinuousVictoryTimes"), c.storedAfter);
        EXPECT_EQ(MH::GetLastContinuousVictoryTimes(), c.lastAfter);
        // The three flags go up together, and only when the check is asked for and the value
        // counts as changed.
        EXPECT_EQ(MH::GetIsPlayContinuousVictoryAniFlag(), c.flags);
        EXPECT_EQ(MH::GetOpenContinuousVictoryWindowFlag(), c.flags);
        EXPECT_EQ(MH::GetPlayContinuousVictoryTipsFlag(), c.flags);
    }
    prefs().setInt("ContinuousVictoryTimes", 9);
    // Reading applies the limits too, so a stored 9 gives 3 and a previous value of -4 gives 0.
    EXPECT_EQ(MH::GetContinuousVictoryTimes(), 3);
    prefs().setInt("LastContinuousVictoryTimes", -4);
    EXPECT_EQ(MH::GetLastContinuousVictoryTimes(), 0);

    MH::SetContinuousVictoryCycle(5);
    MH::SetIsJoinedContinuousVictory(true);
    MH::SetIsPlayContinuousVictoryAniFlag(true);
    MH::SetContinuousVictoryTimes(3, false);
    MH::ClearAllContinuousVictoryMemoryData();
    EXPECT_FALSE(prefs().hasKey("ContinuousVictoryCycle"));
    // A missing cycle reads as -1 and not 0, because 0 can be a real cycle.
    EXPECT_EQ(MH::GetContinuousVictoryCycle(), -1);
    EXPECT_FALSE(MH::GetIsPlayContinuousVictoryAniFlag());
    EXPECT_EQ(MH::GetContinuousVictoryTimes(), 0);
    EXPECT_EQ(MH::GetLastContinuousVictoryTimes(), 0);
    EXPECT_FALSE(MH::GetIsJoinedContinuousVictory());
}

// ---- Threads and a stopped game ----

TEST_F(MemoryHelperTest, OffTheMainThreadGettersAnswerDefaultsAndSettersWriteNothing) {
    MH::SetEnterGameTimes(4);
    // Starts at -1, so the 0 expected below shows that the getter ran on the thread and answered
    // its default.
    int32_t seen = -1;
    std::thread([&] {
        seen = MH::GetEnterGameTimes();
        MH::SetEnterGameTimes(99);
        MH::BindPhoneNumber("13800000000");
    }).join();
    // The thread has been joined, so its result can be read without a race. The store holds 4 at
    // this point, which makes 0 the refusal and not the real value.
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(MH::GetEnterGameTimes(), 4);
    EXPECT_EQ(MH::GetPhoneNumber(), std::nullopt);
    EXPECT_TRUE(log.contains("main thread only"));
}

// Runs outside the fixture because no platform may be active. Getters have to give the answers
// they give for a missing key, true for the music and -1 for the room, and setters and bulk calls
// have to return without a store to work on.
TEST(MemoryHelperNotPlayingTest, WithoutARunningGameGettersAnswerDefaults) {
    test::LogCapture log;
    EXPECT_TRUE(MH::GetBgMusicState());
    EXPECT_EQ(MH::GetCurStayRoomId(), -1);
    EXPECT_EQ(MH::GetPhoneNumber(), std::nullopt);
    MH::SetEnterGameTimes(3);
    MH::DeleteAll();
    MH::Logout();
    // The count set above had nowhere to go, so its key does not exist.
    EXPECT_FALSE(MH::HasKey("EnterGameTimes"));
    EXPECT_FALSE(MH::CheckTeamWebsockConnecting());
}

}  // namespace memory_helper_test
}  // namespace m3
