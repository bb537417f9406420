/*
 * Builds a table of stored keys and runs one check over every row: with the store emptied, the
 * getter must answer the expected default, and after a write its answer must change and the key
 * must appear under its exact name. Small helpers turn each getter and setter pair into a row of
 * deferred calls whose results are compared as text, so rows of different value types share one
 * loop. Building the table reads and writes nothing in the store; that happens when the test calls
 * a row's functions. Rows for secrets reverse the name check, because such a key must not show up
 * among the plain settings.
 */
#include "core/storage/MemoryHelper.h"
#include "core/tests/StoreTestKit.h"

#include "platform/scene/Node.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace m3 {
namespace memory_helper_defaults_test {

using MH = MemoryHelper;

// Pass a std::string rather than a string literal to show: a literal would pick this overload,
// because pointer to bool is a built-in conversion and ranks above building a std::string.
std::string show(bool value) {
    return value ? "true" : "false";
}
std::string show(std::int64_t value) {
    return std::to_string(value);
}
// Needed next to the 64-bit overload: without it a 32-bit argument could convert equally well to
// bool, std::int64_t or double, and the call would be ambiguous.
std::string show(std::int32_t value) {
    return std::to_string(value);
}
// Streams the value instead of using std::to_string, which would pad it with zeros. 1.0 becomes
// "1" and 0.25 becomes "0.25", and the expected texts in the table rely on that short form.
std::string show(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
std::string show(const std::string& value) {
    return "'" + value + "'";
}
std::string show(const std::optional<std::string>& value) {
    return value ? show(*value) : "<none>";
}
// Shows the element count and nothing of the contents, so a list of one gives "[1]" whatever it
// holds. A row that uses this must therefore write something that changes the size of the list.
template <class T>
std::string show(const std::vector<T>& list) {
    return "[" + std::to_string(list.size()) + "]";
}

// One stored key: what its getter answers while it is missing, and a write that must land
// under exactly this key name (or, for a secret, in the protected store only).
struct Case {
    // The full stored name, including any part put together at run time, such as "room7_v" for the
    // room "room7". It also labels failures and must be unique in the table.
    std::string key;
    // Returns the getter's answer as text, so one struct can serve flags, numbers, strings and
    // lists. The test calls it twice, before and after the write, so it has to be repeatable.
    std::function<std::string()> read;
    std::string missing;
    // Must store a value whose text differs from the missing one. Writing the default itself would
    // create the key but fail the check that the answer changed.
    std::function<void()> write;
    // Comes last and has a default, so the helpers that build a Case from a braced list can leave
    // it out.
    bool secret = false;
};

// Writes the opposite of the default, so the answer is sure to change: BgMusicState is true when
// missing, false gets written, and the text goes from "true" to "false". The lambdas copy the
// function pointers and the default, so the row stays valid after this helper returns.
Case flag(std::string key, bool (*get)(), void (*set)(bool), bool missing) {
    return {key, [get] { return show(get()); }, show(missing), [set, missing] { set(!missing); }};
}
// The written value is derived from the default, so the two can't be equal: a default of -1 writes
// 1, 0 writes 2, and the 3 of BalloonDogLastBalloonCount writes 5.
Case integer(std::string key, std::int32_t (*get)(), void (*set)(std::int32_t), std::int32_t missing) {
    return {key, [get] { return show(get()); }, show(missing), [set, missing] { set(missing + 2); }};
}
// For 64-bit values whose missing answer is 0. There is no parameter for another default; a stamp
// with a different one needs a custom row.
Case stamp(std::string key, std::int64_t (*get)(), void (*set)(std::int64_t)) {
    return {key, [get] { return show(get()); }, "0", [set] { set(1700000000); }};
}
Case text(std::string key, std::optional<std::string> (*get)(), void (*set)(std::string_view)) {
    return {key, [get] { return show(get()); }, "<none>", [set] { set("value"); }};
}
// Reads and writes just like a text row, and only the flag differs. It makes the test demand that
// the key is absent from the plain settings after the write, while the changed answer shows that
// the value was kept somewhere.
Case secret(std::string key, std::optional<std::string> (*get)(), void (*set)(std::string_view)) {
    Case c = text(std::move(key), get, set);
    c.secret = true;
    return c;
}
// For accessors that don't fit the plain getter and setter signatures: those that take a name or
// an index, use enums or records, or have a write without arguments. The caller must supply a
// missing text that matches what its read lambda produces.
Case custom(std::string key, std::function<std::string()> read, std::string missing,
            std::function<void()> write) {
    return {std::move(key), std::move(read), std::move(missing), std::move(write)};
}

// Adds to the store fixture what the table needs: a record for each activity type and a way to
// observe an answer that arrives through a callback instead of a return value.
class MemoryHelperDefaultsTest : public test::StoreTest {
protected:
    // Runs before the test body, so the inherited records already have an entry for each listed
    // activity type when the rows are built and read. The _OpenState rows are made from the same
    // enum list.
    MemoryHelperDefaultsTest() {
        for (const auto& entry : EnumNames(EActivityType{})) records[entry.value] = {5, false};
    }

    // Turns a callback answer into text that a row can compare. No callback gives "no delivery";
    // one callback with a list of one record gives "1x1", the number of calls followed by the size
    // of the last list. It makes its own node on each call, so it can run both before and after
    // the write.
    std::string teamRankDelivery() {
        plat::Node& owner = runner.platform().scenes().activeScene().createRoot("Owner");
        // Counted separately from the rows, so a delivery of an empty list, "1x0", is told apart
        // from no delivery at all.
        int calls = 0;
        std::size_t rows = 0;
        // The lambda holds calls and rows by reference, so it must not run once this function has
        // returned.
        MH::GetTeamRankData<test::RankRecord>(plat::Delegate<const std::vector<test::RankRecord>&>::bind(
            owner, "rows", [&](const std::vector<test::RankRecord>& list) {
                ++calls;
                rows = list.size();
            }));
        // Has to come before the result is built, so that a delivery made while settling is still
        // counted.
        settle();
        // Removes the node made for this call, so repeated reads don't pile up roots in the active
        // scene.
        owner.destroy();
        return calls == 0 ? "no delivery" : std::to_string(calls) + "x" + std::to_string(rows);
    }

    // The UserRankData and TeamRankData rows capture this, so the returned list must not be used
    // after the fixture is gone.
    std::vector<Case> cases();
};

// Fixed keys come first as one literal table, followed by rows generated for keys whose names are
// built from a list. When adding a key, use the helper that fits its accessor types and give the
// default as the getter reports it for an empty store.
std::vector<Case> MemoryHelperDefaultsTest::cases() {
    // Some rows compare a derived answer. GameStartTime has a setter that takes no value, so the
    // row only asks whether the time is nonzero. ChangeUseNewPieces also takes no argument and
    // just has to move the answer away from "0". GameStartTimeStamp is observed through
    // CheckTeamWebsockConnecting, which must turn from false to true. The room7 rows pass the same
    // room name to getter and setter, because that name is part of the key.
    std::vector<Case> all = {
        // ---- Settings, device and account ----
        flag("BgMusicState", &MH::GetBgMusicState, &MH::SetBgMusicState, true),
        flag("EffectMusicState", &MH::GetEffectMusicState, &MH::SetEffectMusicState, true),
        flag("VibratorState", &MH::GetVibratorState, &MH::SetVibratorState, true),
        custom(
            "LanguageType", [] { return std::string(NameOf(MH::GetLanguageType())); }, "English",
            [] { MH::SetLanguageType(ELanguageType::Ja); }),
        flag("IsOpenNotification", &MH::GetIsOpenNotification, &MH::SetIsOpenNotification, true),
        flag("ShowNotificationWindow", &MH::GetShowNotificationWindow, &MH::SetShowNotificationWindow, false),
        flag("GiveNotificationAwardTag", &MH::GetGiveNotificationAwardTag, &MH::SetGiveNotificationAwardTag,
             false),
        flag("RateUsInfo", &MH::GetRateUsInfo, &MH::SetRateUsInfo, false),
        flag("ShowRateUs", &MH::GetShowRateUs, &MH::SetShowRateUs, false),
        custom(
            "AudioConfig", [] { return show(MH::GetAudioConfig()); }, "[0]",
            [] { MH::SetAudioConfig("click", 0.5f); }),
        custom(
            "SocialId", [] { return show(MH::GetSocialId()); }, "''", [] { MH::SetSocialId("id-1"); }),
        custom(
            "SocialType", [] { return std::string(NameOf(MH::GetSocialType())); }, "none",
            [] { MH::SetSocialType(ESocialType::wechat); }),
        secret("AppleToken", &MH::GetAppleToken, &MH::SetAppleToken),
        text("WXNickName", &MH::GetWXNickName, &MH::SetWXNickName),
        secret("PhoneNumber", &MH::GetPhoneNumber, &MH::BindPhoneNumber),
        custom(
            "TempDeviceId", [] { return show(MH::GetTempDeviceId()); }, "<none>",
            [] { MH::SetTempDeviceId(std::string("dev")); }),
        custom(
            "WxMiniGameDeviceId", [] { return show(MH::GetWxMiniGameDeviceId()); }, "<none>",
            [] { MH::SetWxMiniGameDeviceId(std::nullopt); }),  // none is written as ""
        custom(
            "ServerURL", [] { return show(MH::GetServerURL()); }, "<none>",
            [] { MH::SetServerURL(std::string("https://r.example")); }),
        custom(
            "AcceptPrivacyInfo", [] { return show(MH::CheckWhetherAcceptPrivacyInfo()); }, "false",
            [] { MH::SetAcceptPrivacyInfo(); }),
        text("AntiAddictionUserID", &MH::GetAntiAddictionUserID, &MH::SetAntiAddictionUserID),
        secret("AntiAddictionIDCard", &MH::GetAntiAddictionIDCard, &MH::SetAntiAddictionIDCard),
        flag("ForceUpdate", &MH::GetForceUpdate, &MH::SetForceUpdate, false),
        text("ForceUpdateAppVersion", &MH::GetForceUpdateAppVersion, &MH::SetForceUpdateAppVersion),
        integer("EnterGameTimes", &MH::GetEnterGameTimes, &MH::SetEnterGameTimes, 0),
        text("CachedReqContent", &MH::GetCachedReqContent, &MH::SetCachedReqContent),

        // ---- Developer switches (on the debug server) ----
        text("LogLevel", &MH::GetLogLevel, &MH::SetLogLevel),
        integer("TempFps", &MH::GetTempFps, &MH::SetTempFps, 0),
        custom(
            "BattleBgm", [] { return MH::GetBattleBgm(); }, "bgm_battle",
            [] { MH::SetBattleBgm("bgm_boss"); }),
        custom(
            "myTimeScale", [] { return show(double{MH::GetTimeScale()}); }, "1",
            [] { MH::SetTimeScale(2.0f); }),
        flag("AdsState", &MH::GetAdsState, &MH::SetAdsState, true),
        flag("ActivityState", &MH::GetActivityState, &MH::SetActivityState, true),
        flag("DontChangeLevelState", &MH::GetDontChangeLevelState, &MH::SetDontChangeLevelState, false),
        flag("ResurgencePropState", &MH::GetResurgencePropState, &MH::SetResurgencePropState, true),
        flag("MissionCompleteScoreInfoState", &MH::GetMissionCompleteScoreInfoState,
             &MH::SetMissionCompleteScoreInfoState, false),
        flag("VipState", &MH::GetVipState, &MH::SetVipState, false),
        flag("DlcDownload", &MH::GetDlcDownload, &MH::SetDlcDownload, true),
        custom(
            "UseNewPieces", [] { return show(MH::GetUseNewPieces()); }, "0",
            [] { MH::ChangeUseNewPieces(); }),
        flag("BalloonDogBugFix", &MH::GetBalloonDogBugFix, &MH::SetBalloonDogBugFix, false),
        integer("BattlePassActivityPassCycling", &MH::GetBattlePassActivityPassCycling,
                &MH::SetBattlePassActivityPassCycling, -1),

        // ---- Time and energy ----
        stamp("GameTimeStamp", &MH::GetGameTimeStamp, &MH::SetGameTimeStamp),
        custom(
            "GameStartTime", [] { return show(MH::GetLastGameTime() != 0); }, "false",
            [] { MH::SetLastGameTime(); }),
        integer("TodayGameTime", &MH::GetTodayGameTime, &MH::SetTodayGameTime, 0),
        custom(
            "GameStartTimeStamp", [] { return show(MH::CheckTeamWebsockConnecting()); }, "false",
            [] { MH::RecordGameStartTimeStamp(false); }),
        stamp("EnergyRecoveryStartTime", &MH::GetEnergyRecoveryStartTime, &MH::SetEnergyRecoveryStartTime),
        integer("overstepEnergy", &MH::GetOverstepEnergy, &MH::SetOverstepEnergy, 0),
        integer("EnergyCD", &MH::GetEnergyCD, &MH::SetEnergyCD, 0),
        integer("ContinueDay", &MH::GetContinueDay, &MH::SetContinueDay, 0),
        stamp("TaskEndTime", &MH::GetTaskEndTime, &MH::SetTaskEndTime),

        // ---- Battle and win streak ----
        custom(
            "EnterBattleFlag", [] { return show(MH::HasEnterGameFlag()); }, "false",
            [] { MH::SetEnterBattleFlag(); }),
        flag("BattleEnergyFlag", &MH::GetBattleEnergyFlag, &MH::SetBattleEnergyFlag, false),
        integer("EnterBattleTimes", &MH::GetEnterBattleTimes, &MH::SetEnterBattleTimes, 0),
        integer("BattlePauseTimes", &MH::GetBattlePauseTimes, &MH::SetBattlePauseTimes, 0),
        integer("BattleOverTimes", &MH::GetBattleOverTimes, &MH::SetBattleOverTimes, 0),
        flag("HintState", &MH::IsHintOpen, &MH::SetHintState, true),
        custom(
            "SkipTimesInfo", [] { return show(MH::GetSkipTimesInfo()); }, "[0]",
            [] { MH::SetSkipTimesInfo(3); }),
        integer("ElementIce", &MH::GetElementIce, &MH::SetElementIce, 0),
        integer("StoryFlag", &MH::GetStoryFlag, &MH::SetStoryFlag, -1),
        integer("FlyStarTag", &MH::GetFlyStarTag, &MH::SetFlyStarTag, -1),
        custom(
            "ContinuousVictoryTimes", [] { return show(MH::GetContinuousVictoryTimes()); }, "0",
            [] { MH::SetContinuousVictoryTimes(2, false); }),
        integer("LastContinuousVictoryTimes", &MH::GetLastContinuousVictoryTimes,
                &MH::SetLastContinuousVictoryTimes, 0),
        flag("IsPlayContinuousVictoryAniFlag", &MH::GetIsPlayContinuousVictoryAniFlag,
             &MH::SetIsPlayContinuousVictoryAniFlag, false),
        flag("OpenContinuousVictoryWindowFlag", &MH::GetOpenContinuousVictoryWindowFlag,
             &MH::SetOpenContinuousVictoryWindowFlag, false),
        flag("PlayContinuousVictoryTipsFlag", &MH::GetPlayContinuousVictoryTipsFlag,
             &MH::SetPlayContinuousVictoryTipsFlag, false),
        integer("ContinuousVictoryCycle", &MH::GetContinuousVictoryCycle, &MH::SetContinuousVictoryCycle, -1),
        flag("JoinedContinuousVictory", &MH::GetIsJoinedContinuousVictory, &MH::SetIsJoinedContinuousVictory,
             false),

        // ---- City marks and pet rooms ----
        flag("CityLevelBtnAniTag", &MH::GetCityLevelBtnAniTag, &MH::SetCityLevelBtnAniTag, false),
        flag("OpenLevelDetailTag", &MH::GetOpenLevelDetailTag, &MH::SetOpenLevelDetailTag, false),
        flag("LevelBoxTag", &MH::GetLevelBoxTag, &MH::SetLevelBoxTag, false),
        flag("AllLevelPassedTag", &MH::GetAllLevelPassedTag, &MH::SetAllLevelPassedTag, false),
        flag("UnlockNewChapterTag", &MH::GetUnlockNewChapterTag, &MH::SetUnlockNewChapterTag, false),
        flag("ChangeCityBgTag", &MH::GetChangeCityBgTag, &MH::SetChangeCityBgTag, false),
        flag("UnlockNewPetRoomTag", &MH::GetUnlockNewPetRoomTag, &MH::SetUnlockNewPetRoomTag, false),
        flag("UnlockNewPetPiecesTag", &MH::GetUnlockNewPetPiecesTag, &MH::SetUnlockNewPetPiecesTag, false),
        text("SystemUnlockTag", &MH::GetSystemUnlockTag, &MH::SetSystemUnlockTag),
        integer("CurStayRoomId", &MH::GetCurStayRoomId, &MH::SetCurStayRoomId, -1),
        integer("PetTicketCountTips", &MH::GetPetTicketCountTips, &MH::SetPetTicketCountTips, 0),
        custom(
            "room7_v", [] { return show(MH::GetPetRoomDownloadVersion("room7")); }, "''",
            [] { MH::SetPetRoomDownloadVersion("room7", "3"); }),
        custom(
            "room7_IsOver", [] { return show(MH::GetPetRoomDownloadIsOver("room7")); }, "false",
            [] { MH::SetPetRoomDownloadIsOver("room7", true); }),
        text("CurPetRoomDownloadName", &MH::GetCurPetRoomDownloadName, &MH::SetCurPetRoomDownloadName),
        flag("InPetRoomDownloading", &MH::GetInPetRoomDownloading, &MH::SetInPetRoomDownloading, false),
        flag("AdvocateShowNoobBoxPage", &MH::GetAdvocateShowNoobBoxPage, &MH::SetAdvocateShowNoobBoxPage,
             false),
        flag("AdvocateShowNoobTaskPage", &MH::GetAdvocateShowNoobTaskPage, &MH::SetAdvocateShowNoobTaskPage,
             false),

        // ---- Sign-in, mail and award sync ----
        custom(
            "DailySignTimestamp", [] { return show(MH::GetDailySignTimestamp()); }, "0",
            [] { MH::SetDailySignTimestamp("1700000000"); }),
        integer("dailySignContinueDays", &MH::GetDailySignContinueDays, &MH::SetDailySignContinueDays, 0),
        flag("DailySignOpen", &MH::GetDailySignOpen, &MH::SetDailySignOpen, false),
        text("DailySignInfo", &MH::GetDailySignInfo, &MH::SetDailySignInfo),
        text("DailySignLastAwardInfo", &MH::GetDailySignLastAwardInfo, &MH::SetDailySignLastAwardInfo),
        flag("HasDailySignLastAward", &MH::GetHasDailySignLastAward, &MH::SetHasDailySignLastAward, false),
        flag("WheelFirstOpen", &MH::GetWheelFirstOpen, &MH::SetWheelFirstOpen, false),
        text("OpenedAnnounceEmailList", &MH::GetOpenedAnnounceEmailList, &MH::SetOpenedAnnounceEmailList),
        text("TodayPopupedAnnounceEmailList", &MH::GetTodayPopupedAnnounceEmailList,
             &MH::SetTodayPopupedAnnounceEmailList),
        text("ClientAwardEmail", &MH::GetClientAwardEmail, &MH::SetClientAwardEmail),
        custom(
            "AwardIdList", [] { return show(MH::GetSyncAwardIdList()); }, "[0]",
            [] { MH::AddSyncAwardId("a"); }),
        flag("FirstJoinTeamAwardEmailFlag", &MH::GetFirstJoinTeamAwardEmailFlag,
             &MH::SetFirstJoinTeamAwardEmailFlag, false),

        // ---- Adverts, VIP and shop ----
        integer("PreLevelAdsPlayTimes", &MH::GetPreLevelAdsPlayTimes, &MH::SetPreLevelAdsPlayTimes, 0),
        integer("PreLevelAdsDetectTimes", &MH::GetPreLevelAdsDetectTimes, &MH::SetPreLevelAdsDetectTimes, 0),
        integer("InterstitialAdsPlayTimes", &MH::GetInterstitialAdsPlayTimes,
                &MH::SetInterstitialAdsPlayTimes, 0),
        integer("InterstitialAdsDetectTimes", &MH::GetInterstitialAdsDetectTimes,
                &MH::SetInterstitialAdsDetectTimes, 0),
        integer("RebornAdsPlayTimes", &MH::GetRebornAdsPlayTimes, &MH::SetRebornAdsPlayTimes, 0),
        integer("RebornAdsDetectTimes", &MH::GetRebornAdsDetectTimes, &MH::SetRebornAdsDetectTimes, 0),
        integer("BattleInGiftAdsPlayTimes", &MH::GetBattleInGiftAdsPlayTimes,
                &MH::SetBattleInGiftAdsPlayTimes, 0),
        integer("BattleAddStarAdsPlayTimes", &MH::GetBattleAddStarAdsPlayTimes,
                &MH::SetBattleAddStarAdsPlayTimes, 0),
        integer("BattleAddStarAdsGiftIndex", &MH::GetBattleAddStarAdsGiftIndex,
                &MH::SetBattleAddStarAdsGiftIndex, 0),
        integer("GoldAdsTimes", &MH::GetGoldAdsTimes, &MH::SetGoldAdsTimes, 0),
        integer("RewardAdsPlayTimes", &MH::GetRewardAdsPlayTimes, &MH::SetRewardAdsPlayTimes, 0),
        flag("InterstitialAdsNoadsPagaTodayShowed", &MH::GetInterstitialAdsNoadsPagaTodayShowed,
             &MH::SetInterstitialAdsNoadsPagaTodayShowed, false),
        flag("HasClaimedVipAward", &MH::GetHasClaimedVipAward, &MH::SetHasClaimedVipAward, false),
        flag("OpenVipWindowFlag", &MH::GetOpenVipWindowFlag, &MH::SetOpenVipWindowFlag, false),
        flag("ShowVIPHoldOnTipsFlag", &MH::GetShowVIPHoldOnTipsFlag, &MH::SetShowVIPHoldOnTipsFlag, false),
        flag("HasShownVIPHoldOnTipsFlag", &MH::GetHasShownVIPHoldOnTipsFlag,
             &MH::SetHasShownVIPHoldOnTipsFlag, false),
        flag("tPayRecord", &MH::GetPayRecord, &MH::SetPayRecord, false),
        custom(
            "GoldStoreItemInfo", [] { return show(MH::GetGoldItemBuyCount("g1")); }, "0",
            [] { MH::AddGoldItemBuyCount("g1"); }),

        // ---- Live events ----
        custom(
            "CityPageShow_NoobLimitPack", [] { return show(MH::GetCityPageShowCycling("NoobLimitPack")); },
            "0", [] { MH::SetCityPageShowCycling("NoobLimitPack", 4); }),
        text("ActivityInfo", &MH::GetActivityInfo, &MH::SetActivityInfo),
        integer("AnHourPKActivityScore", &MH::GetAnHourPKActivityScore, &MH::SetAnHourPKActivityScore, 0),
        flag("AnHourPKIsOpenedPage", &MH::GetAnHourPKIsOpenedPage, &MH::SetAnHourPKIsOpenedPage, false),
        integer("BalloonDogActivityProgress", &MH::GetBalloonDogActivityProgress,
                &MH::SetBalloonDogActivityProgress, 0),
        integer("BalloonDogLastBalloonCount", &MH::GetBalloonDogLastBalloonCount,
                &MH::SetBalloonDogLastBalloonCount, 3),
        flag("BalloonDogStageFailed", &MH::GetBalloonDogStageFailed, &MH::SetBalloonDogStageFailed, false),
        flag("BalloonDogProgressFailed", &MH::GetBalloonDogProgressFailed, &MH::SetBalloonDogProgressFailed,
             false),
        flag("BalloonDogBalloonFailed", &MH::GetBalloonDogBalloonFailed, &MH::SetBalloonDogBalloonFailed,
             false),
        flag("BalloonDogInBattleFlag", &MH::GetBalloonDogInBattleFlag, &MH::SetBalloonDogInBattleFlag, false),
        custom(
            "BalloonDogClaimAwardDic", [] { return show(MH::GetBalloonDogClaimAwardDic(5)); }, "[0]",
            [] {
                // The read lambda asks for the same 5. One entry is enough, since the row compares
                // only the size, which must no longer be "[0]".
                MH::SavetBalloonDogClaimAwardDic(5, {{2, true}});
            }),
        custom(
            "ShowedBattlePassGuide", [] { return show(MH::IsShowedBattlePassGuide()); }, "false",
            [] { MH::SetIsShowedBattlePassGuide(true); }),
        flag("EndlessAdsRedDot", &MH::GetEndlessAdsRedDot, &MH::SetEndlessAdsRedDot, false),
        flag("EndlessAdsIsOpenedPage", &MH::GetEndlessAdsIsOpenedPage, &MH::SetEndlessAdsIsOpenedPage, false),
        integer("EndlessModeActivityGetScore", &MH::GetEndlessModeActivityGetScore,
                &MH::SetEndlessModeActivityGetScore, 0),
        flag("IsFirstUploadEndlessModeActivityScore", &MH::GetIsFirstUploadEndlessModeActivityScore,
             &MH::SetIsFirstUploadEndlessModeActivityScore, true),
        flag("EndlessModeRedDot", &MH::GetEndlessModeRedDot, &MH::SetEndlessModeRedDot, false),
        flag("EndlessModeIsOpenMove", &MH::GetEndlessModeIsOpenMove, &MH::SetEndlessModeIsOpenMove, false),
        flag("EndlessTreasureRedDot", &MH::GetEndlessTreasureRedDot, &MH::SetEndlessTreasureRedDot, false),
        flag("EndlessTreasureIsOpenedPage", &MH::GetEndlessTreasureIsOpenedPage,
             &MH::SetEndlessTreasureIsOpenedPage, false),
        flag("GemSweeperChallengeLevel", &MH::IsGemSweeperChallengeLevel, &MH::SetGemSweeperChallengeLevel,
             false),
        integer("GemSweeperBaseScore", &MH::GetGemSweeperBaseScore, &MH::SetGemSweeperBaseScore, 0),
        flag("GemSweeperChallengeSuccess", &MH::IsGemSweeperChallengeSuccess,
             &MH::SetGemSweeperChallengeSuccess, false),
        integer("MedalActivityClaimJoinAwardCycling", &MH::GetMedalActivityClaimJoinAwardCycling,
                &MH::SetMedalActivityClaimJoinAwardCycling, -1),
        integer("MedalActivityGetMedalCount", &MH::GetMedalActivityGetMedalCount,
                &MH::SetMedalActivityGetMedalCount, 0),
        custom(
            "ShowMedalOpenPage", [] { return show(MH::IsShowedMedalOpenPage()); }, "false",
            [] { MH::ShowMedalOpenPage(); }),
        flag("MedalRedDot", &MH::GetMedalRedDot, &MH::SetMedalRedDot, false),
        integer("NovicePartyActivityGetCoin", &MH::GetNovicePartyActivityGetCoin,
                &MH::SetNovicePartyActivityGetCoin, 0),
        integer("SpeedRaceActivityGetScore", &MH::GetSpeedRaceActivityGetScore,
                &MH::SetSpeedRaceActivityGetScore, 0),
        integer("TeamCollectActivityGetScore", &MH::GetTeamCollectActivityGetScore,
                &MH::SetTeamCollectActivityGetScore, 0),
        flag("IsFirstUploadTeamCollectActivityScore", &MH::GetIsFirstUploadTeamCollectActivityScore,
             &MH::SetIsFirstUploadTeamCollectActivityScore, true),
        custom(
            "IsShowTeamCollectionOpenPage", [] { return show(MH::GetIsShowTeamCollectionOpenPage()); },
            "false", [] { MH::SetIsShowTeamCollectionOpenPage(true); }),
        flag("TeamCollectRedDot", &MH::GetTeamCollectRedDot, &MH::SetTeamCollectRedDot, false),
        integer("StarBoxActivityCycle", &MH::GetStarBoxActivityCycle, &MH::SetStarBoxActivityCycle, -1),

        // ---- Teams ----
        integer("ChatIndex", &MH::GetChatIndex, &MH::SetChatIndex, 0),
        text("ChatInfo", &MH::GetChatInfo, &MH::SetChatInfo),
        stamp("RequestLifeTime", &MH::GetRequestLifeTime, &MH::SetRequestLifeTime),
        custom(
            "EnergyListData", [] { return show(MH::GetEnergyListData<test::RankRecord>().Score); }, "0",
            [] {
                // Only Score is read back, so the record needs a Score other than 0; the text
                // beside it isn't checked.
                MH::SetEnergyListData(test::RankRecord{3, "gift"});
            }),
        custom(
            "UserRankData", [] { return show(MH::GetUserRankData<test::RankRecord>().Score); }, "0",
            [this] {
                // Score is the only part compared here too, and it must differ from the 0 that a
                // missing record gives.
                MH::SetUserRankData(test::RankRecord{8, "me"});
                // Part of the write on purpose: the test reads the answer and lists the stored
                // keys right after this lambda, so pending work has to finish first.
                settle();
            }),
        custom(
            "TeamRankData", [this] { return teamRankDelivery(); }, "no delivery",
            [this] {
                // One record is stored, so the following read can report a delivery in place of
                // "no delivery".
                MH::SetTeamRankData(std::vector<test::RankRecord>{{1, "a"}});
                // Lets the write finish before teamRankDelivery asks for the list again and the
                // stored keys are counted.
                settle();
            }),
        flag("TeamNameCreatePopupState", &MH::GetTeamNameCreatePopupState, &MH::SetTeamNameCreatePopupState,
             false),
    };
    // One row per activity type, so a new enum entry in this list is tested without touching the
    // table. These flags are true when missing, and so the write stores false.
    for (const auto& entry : EnumNames(EActivityType{})) {
        // An owned copy, which each lambda copies again, so the row doesn't depend on the loop
        // variable once the loop moves on.
        const std::string name(entry.name);
        all.push_back(custom(
            name + "_OpenState", [name] { return show(MH::GetActivityOpenState(name)); }, "true",
            [name] { MH::SetActivityOpenState(name, false); }));
    }
    // The getter and setter take the bare page name, while the stored key has a prefix:
    // "BattlePass" must be written as "CityRedDot_BattlePass". A page left out of this list isn't
    // checked.
    for (const char* name : {"NoobLimitPack", "EndlessTreasure", "BattlePass", "EndlessAds", "Page_VIP",
                             "DailyLimitPack", "WelcomeGift", "NoviceParty"}) {
        const std::string page(name);
        all.push_back(custom(
            "CityRedDot_" + page, [page] { return show(MH::GetCityRedDot(page)); }, "false",
            [page] { MH::SetCityRedDot(page, true); }));
    }
    // Here the name passed to the accessors is itself the stored key, with nothing added. The
    // answer goes from "0" to the text of 0.25, so a getter that cut off the fraction would fail
    // the row.
    for (const char* key : {"Total_Ads_Revenue_001", "Total_Ads_Revenue_002"}) {
        const std::string revenue(key);
        all.push_back(custom(
            revenue, [revenue] { return show(MH::GetAdRevenueCache(revenue)); }, "0",
            [revenue] { MH::SetAdRevenueCache(revenue, 0.25); }));
    }
    return all;
}

// Handles each row on its own: empty the store, check the default, write, then check the answer
// and the stored names. Most checks are EXPECT, so one bad row doesn't hide the results of the
// rows after it.
TEST_F(MemoryHelperDefaultsTest, EveryKeyAnswersItsDefaultWhenMissingAndIsWrittenUnderItsName) {
    // Built once and kept through every DeleteAll, which is fine because the rows hold functions
    // and expected texts, not values from the store.
    const std::vector<Case> all = cases();
    std::set<std::string> names;
    for (const Case& c : all) {
        // Adds the key to each failure message in this pass; without it a failure in the shared
        // loop wouldn't say which row it belongs to.
        SCOPED_TRACE(c.key);
        // insert reports false in second when the name is already in the set, which catches a row
        // that was copied and not renamed.
        EXPECT_TRUE(names.insert(c.key).second) << "listed twice";
        // Must run for every row. Keys left from the row before would spoil the count of stored
        // keys below and could change what a getter answers.
        MH::DeleteAll();
        // An ASSERT, because a key that survives the clearing would make the default check
        // meaningless; the whole test stops here.
        ASSERT_FALSE(MH::HasKey(c.key));
        // Has to come before the write, as this is the only moment when the getter meets a missing
        // key.
        EXPECT_EQ(c.read(), c.missing);
        c.write();
        // For a secret this is the only proof that the write was kept, since the check below only
        // shows that the key is not in the plain settings.
        EXPECT_NE(c.read(), c.missing) << "the write did not change what the getter answers";
        if (c.secret) {
            // HasKey looks at the plain settings, so true here would mean that the secret was
            // stored in the wrong place.
            EXPECT_FALSE(MH::HasKey(c.key)) << "a secret reached the plain settings";
        } else {
            EXPECT_TRUE(MH::HasKey(c.key)) << "written under another name";
            // Counts what the read and the write left together, so a getter that stores its
            // default under a second name fails as well. ContinuousVictoryTimes is the one row
            // allowed two keys.
            EXPECT_EQ(storedKeys().size(), c.key == "ContinuousVictoryTimes" ? 2u : 1u)
                << "other keys written too";
        }
    }
    // A lower bound and not an exact count: new rows pass without an edit, while a table or enum
    // list that shrinks below 170 rows fails instead of quietly testing less.
    EXPECT_GE(all.size(), 170u);
}

}  // namespace memory_helper_defaults_test
}  // namespace m3
