/*
 * Translates play, shop, advert and account reports into short event ids for the game-analytics
 * vendor. Each Record method builds its id from a numeric type code or its arguments, and reads
 * player state, shop titles and the win streak through Env() at that moment. Design events all
 * pass through the two DoRecordWithEventId overloads, which check _isInitialized before sending;
 * the level start and end methods make the same check themselves for progression events. OnCreate
 * therefore has to run before a report can reach the vendor.
 */
#include "sdk/hub/GASDK.h"

#include "sdk/hub/SdkText.h"

#include "data/UserData.h"

#include "core/log/LogUtil.h"

namespace m3 {

using sdk_text::Flag;
using sdk_text::N;
using sdk_text::V;

namespace {

using Progression = plat::sdk::GameAnalyticsSdk::Progression;

// Rewarded placements 2 to 8 and their event number.
std::optional<int> PlacementNumber(EAdsSundrys ads) {
    // Indexed by placement minus 2, so the order of the entries decides the event names: placement
    // 2 gives 2, placement 3 gives 1, and from 4 on the number is one less than the placement, so
    // 8 gives 7.
    static constexpr int kNumbers[] = {2, 1, 3, 4, 5, 6, 7};  // placements 2..8
    const auto v = static_cast<std::int32_t>(ads);
    // Keeps the index inside the table; 0, 1 or 9 yields no number, and the advert hooks then send
    // nothing.
    if (v < 2 || v > 8) return std::nullopt;
    return kNumbers[v - 2];
}

}  // namespace

void GASDK::OnCreate() {
    LogUtil::Log("GA-init-start!!");
    auto& ga = Env().Vendors().gameAnalytics;
    ga.initialize();
    ga.enableSubmission(true);
    LogUtil::Log("GA-init-complete!!");
    // Set last, so that no event is sent before the vendor is initialised and submission is
    // switched on.
    _isInitialized = true;
}

void GASDK::DoRecordWithEventId(const std::string& eventId) {
    // An empty id is ignored before the log line, so it leaves no trace there either.
    if (eventId.empty()) return;
    LogUtil::Log(std::string("RecordGA -- IsInitialized=") + Flag(_isInitialized) + " eventId=" + eventId);
    if (_isInitialized) Env().Vendors().gameAnalytics.designEvent(eventId);
}

// Same checks as the overload above, but count travels as the event's value and not as part of the
// id. A count of 0 is still sent.
void GASDK::DoRecordWithEventId(const std::string& eventId, std::int32_t count) {
    if (eventId.empty()) return;
    LogUtil::Log(std::string("RecordGA--eventId -- IsInitialized=") + Flag(_isInitialized) +
                 " eventId=" + eventId + " count=" + N(count));
    if (_isInitialized) Env().Vendors().gameAnalytics.designEvent(eventId, count);
}

void GASDK::RecordAdsBtnClick(EAdsSundrys ads) {
    if (auto n = PlacementNumber(ads)) DoRecordWithEventId("RewardVideo" + N(*n) + "Click");
}

void GASDK::RecordAdsShowEnd(EAdsSundrys ads, bool, const std::string&) {
    if (auto n = PlacementNumber(ads)) DoRecordWithEventId("RewardVideo" + N(*n) + "Finish");
}

void GASDK::RecordNewbieGuide(std::int32_t levelId, std::int32_t stepId) {
    DoRecordWithEventId("level_" + N(levelId) + "_guide" + N(stepId));
}

// Only an exact key of RateLevelInfoList matches: a MaxPassLevelId of 50 gives comment_2_close or
// comment_2_goto, while 51 sends nothing.
void GASDK::RatingEvent(const char* suffix) {
    const UserData* user = Env().User();
    if (user == nullptr) return;
    auto it = RateLevelInfoList.find(user->MaxPassLevelId);
    if (it != RateLevelInfoList.end()) DoRecordWithEventId("comment_" + N(it->second) + suffix);
}

void GASDK::RecordFuctionBtnClick(ERecordSundryType type, const RecordDatas& datas) {
    switch (V(type)) {
        case 91: DoRecordWithEventId("login_pri_accept"); break;
        case 92: DoRecordWithEventId("game_start"); break;
        case 95: RatingEvent("_close"); break;
        case 96: RatingEvent("_goto"); break;
        case 98:
            // DataText gives an optional, so a report without usable text in slot 0 sends nothing
            // instead of an id with a gap in it.
            if (auto d = DataText(datas, 0)) DoRecordWithEventId("level_" + *d + "_button");
            break;
        case 100:
            if (auto d = DataText(datas, 0)) DoRecordWithEventId("guide_skip_level" + *d);
            break;
        case 119: DoRecordWithEventId("speak_team"); break;
        case 124: DoRecordWithEventId("game_save_start"); break;
        default: break;
    }
}

void GASDK::RecordMissionEnd(const std::string& missionType, std::int32_t missionId, const std::string&,
                             std::int32_t) {
    // The type is compared with this literal exactly, so the reporting code has to pass the same
    // Chinese text. Mission 4 gives task4suc.
    if (missionType == "每日任务") DoRecordWithEventId("task" + N(missionId) + "suc");
}

void GASDK::RecordMissionReward(const std::string& missionType, std::int32_t missionId, const std::string&,
                                std::int32_t) {
    // Rewards 1 to 3 have fixed names and do not carry their own number: reward 2 sends task60suc.
    // The range check below keeps missionId - 1 inside this table.
    static constexpr const char* kIds[] = {"task20suc", "task60suc", "task100suc"};
    if (missionType == "每日任务" && missionId >= 1 && missionId <= 3)
        DoRecordWithEventId(kIds[missionId - 1]);
}

void GASDK::RecordGroup(const std::string& groupType, const std::string&, const std::string&) {
    if (groupType == "加入团队") DoRecordWithEventId("join_team");
}

// One start sends up to three events in this order: entry, streak, progression. Level 12 with a
// streak of 3 gives level_12_in, soar_high3 and a Start on level12.
void GASDK::RecordLevelStart(std::int32_t, std::int32_t level_id, std::int32_t, std::int32_t) {
    DoRecordWithEventId("level_" + N(level_id) + "_in");
    // An empty optional means there is no streak to report; a streak of 0 is still a value and
    // gives soar_high0.
    if (auto streak = Env().WinStreakCount()) DoRecordWithEventId("soar_high" + N(*streak));
    const std::string level = "level" + N(level_id);
    // Progression events bypass DoRecordWithEventId, so the check is repeated here. The log line
    // below is written whether or not the event was sent.
    if (_isInitialized) Env().Vendors().gameAnalytics.progression(Progression::Start, level);
    LogUtil::Log("RecordGA--NewProgressionEvent--GAProgressionStatus.Start--" + level);
}

void GASDK::RecordLevelEnd(const LevelEndReport& r) {
    // Must be built just as in RecordLevelStart, or the start and the outcome of a level would be
    // filed under different names.
    const std::string level = "level" + N(r.level_id);
    const std::string star = "star" + N(r.star);
    // End type 88 is the win; any other end type is reported as Fail. Winning level 12 with 3
    // stars sends level_12_victory, then Complete on level12 with star3 and the score.
    const bool won = V(r.endType) == 88;
    if (won) DoRecordWithEventId("level_" + N(r.level_id) + "_victory");
    if (_isInitialized) {
        Env().Vendors().gameAnalytics.progression(won ? Progression::Complete : Progression::Fail, level,
                                                  star, r.score);
    }
    LogUtil::Log(std::string("RecordGA--NewProgressionEvent--GAProgressionStatus.") +
                 (won ? "Complete" : "Fail") + "--" + level + "--" + star + "--" + N(r.score));
}

void GASDK::RecordGainGold(ERecordSundryType sourceType, std::int32_t count, std::int32_t) {
    switch (V(sourceType)) {
        case 3: DoRecordWithEventId("get_gold_from_signin", count); break;
        case 5: DoRecordWithEventId("get_gold_from_wheel", count); break;
        case 11: DoRecordWithEventId("get_gold_from_shop", count); break;
        case 35: DoRecordWithEventId("get_gold_from_vip", count); break;
        default: break;
    }
    // Runs for named sources too: 50 gold from signing in sends 50 under both get_gold_from_signin
    // and get_gold_from_any. Adding the named totals to this one would count that gold twice.
    DoRecordWithEventId("get_gold_from_any", count);
}

void GASDK::RecordConsumeGold(ERecordSundryType type, std::int32_t, std::int32_t, const std::string& itemId,
                              std::int32_t itemCount) {
    switch (V(type)) {
        case 75: DoRecordWithEventId("get_lives_icon"); break;
        case 76: DoRecordWithEventId("LevelBuff_goon"); break;
        case 79:
            DoRecordWithEventId("LevelBuff_get");
            DoRecordWithEventId("LevelBuff_get_" + itemId, itemCount);
            break;
        default: break;
    }
}

void GASDK::RecordPropChanged(ERecordSundryType type) {
    switch (V(type)) {
        // The sign-in day becomes part of the id, so day 3 gives normalsign3.
        case 3: DoRecordWithEventId("normalsign" + N(Env().SignInDays())); break;
        case 4: DoRecordWithEventId("doublesign" + N(Env().SignInDays())); break;
        case 5: DoRecordWithEventId("draw"); break;
        case 6: DoRecordWithEventId("star_box"); break;
        case 30: DoRecordWithEventId("gift_box"); break;
        default: break;
    }
}

void GASDK::RecordGainProp(ERecordSundryType type, const std::string& propId, std::int32_t count,
                           std::int32_t) {
    // Stays null for a type that has no source name of its own; the named event is then skipped
    // and only the get_prop_from_any_ one goes out.
    const char* from = nullptr;
    switch (V(type)) {
        case 1: from = "get_prop_from_map_"; break;
        case 3: from = "get_prop_from_signin_"; break;
        case 5: from = "get_prop_from_wheel_"; break;
        case 13: from = "get_prop_from_level_"; break;
        default: break;
    }
    if (from != nullptr) DoRecordWithEventId(from + propId, count);
    DoRecordWithEventId("get_prop_from_any_" + propId, count);
}

void GASDK::RecordLevelUseProp(std::int32_t, const std::string& propId, std::int32_t, std::int32_t) {
    DoRecordWithEventId("LevelBuff_use_" + propId);
}

void GASDK::RecordConsumeProp(ERecordSundryType type, const std::string&, std::int32_t, std::int32_t) {
    if (V(type) == 64) DoRecordWithEventId("LevelBuff_use");
}

void GASDK::RecordShopTrade(ERecordSundryType shopType, ERecordSundryType, const std::string&,
                            const std::string&, std::int32_t, std::int32_t, std::int32_t configId) {
    if (V(shopType) != 86) return;
    const std::optional<std::string> prop = Env().BoosterStoreRowProp(configId);
    if (!prop) return;
    // Turns positive config ids into a repeating tier of 1 to 3: 7 gives 1, 8 gives 2, and 9, with
    // remainder 0, gives 3. The tier is right only while the store rows stay in groups of three.
    const std::int32_t tier = configId % 3 == 0 ? 3 : configId % 3;
    DoRecordWithEventId("get_" + *prop + "_" + N(tier));
}

void GASDK::RecordPurchaseStart(const std::string& productId, const std::string&, std::int32_t, double) {
    // RecordPurchase joins the same title to "finish", so the two events pair up by title. A
    // product without a title sends neither.
    if (auto title = Env().ProductTitle(productId)) DoRecordWithEventId(*title + "start");
}

void GASDK::RecordPurchase(const std::string& productId, const std::string&, std::int32_t, bool isSuccess,
                           double price, double, bool isTestOrder) {
    const EServerType server = Env().ServerType();
    LogUtil::Log("GASDK--RecordPurchase,productId = " + productId + ",isSuccess = " + Flag(isSuccess) +
                 ",price = " + GString::ToText(price) + ",isTestOrder = " + Flag(isTestOrder) +
                 ",serverType = " + std::string(NameOf(server)));
    // Server type, success and the test flag decide whether the purchase is reported. The log
    // above comes first, so an excluded purchase can still be traced.
    if (!sdk_text::ReleasePurchaseCounts("GASDK", server, isSuccess, isTestOrder)) return;
    if (auto title = Env().ProductTitle(productId)) DoRecordWithEventId(*title + "finish");
}

void GASDK::RecordEnergyChanged(ERecordSundryType type, std::int32_t, std::int32_t) {
    switch (V(type)) {
        case 65: DoRecordWithEventId("lives_shop_coin"); break;
        case 66: DoRecordWithEventId("lives_shop_ads"); break;
        case 73: DoRecordWithEventId("lives_lose"); break;
        default: break;
    }
}

void GASDK::RecordBindSocialAccount(const std::string& socialType) {
    if (socialType == "facebook") DoRecordWithEventId("FB_FirstLogin");
}

void GASDK::RecordSundry(ERecordSundryType type, const RecordDatas& datas) {
    switch (V(type)) {
        case 132: DoRecordWithEventId("create_team"); break;
        case 133: DoRecordWithEventId("out_team"); break;
        case 134: DoRecordWithEventId("give_lives"); break;
        case 135: DoRecordWithEventId("get_lives"); break;
        case 136: DoRecordWithEventId("LevelBuff_carry"); break;
        case 137: DoRecordWithEventId("dessert_make"); break;
        case 138:
            // The reported number is one higher than the data, so 0 gives dessert_reward1; the
            // upper bound keeps that addition within 32 bits.
            if (auto v = DataInt(datas, 0); v && *v < INT32_MAX)
                DoRecordWithEventId("dessert_reward" + N(*v + 1));
            break;
        case 141:
            if (auto v = DataInt(datas, 0)) {
                // 0 is the join event and 1 to 30 are stages padded to two digits: 7 gives
                // pass_stage_07, 12 gives pass_stage_12. 50, 100 and 150 have ids of their own,
                // and other values such as 31 send nothing.
                if (*v == 0)
                    DoRecordWithEventId("pass_join");
                else if (*v >= 1 && *v <= 9)
                    DoRecordWithEventId("pass_stage_0" + N(*v));
                else if (*v >= 10 && *v <= 30)
                    DoRecordWithEventId("pass_stage_" + N(*v));
                else if (*v == 50)
                    DoRecordWithEventId("pass_completecoin1");
                else if (*v == 100)
                    DoRecordWithEventId("pass_completecoin2");
                else if (*v == 150)
                    DoRecordWithEventId("pass_completecoin3");
            }
            break;
        case 146:
            if (auto d = DataText(datas, 0)) DoRecordWithEventId("BalloonDog_Join_" + *d);
            break;
        case 147:
            // Both texts are needed for the id; if either is absent, nothing is sent.
            if (auto a = DataText(datas, 0), b = DataText(datas, 1); a && b)
                DoRecordWithEventId("BalloonDog_Claim_" + *a + "_" + *b);
            break;
        case 148: DoRecordWithEventId("GemSweeper_Join"); break;
        case 149:
            if (auto d = DataText(datas, 0)) DoRecordWithEventId("GemSweeper_Claim_" + *d);
            break;
        default: break;
    }
}

}  // namespace m3
