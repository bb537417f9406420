/*
 * Turns analytics hook calls into record objects and hands them to the environment's SendRecord.
 * GetRecordStr and GetAdsPosStr translate reasons and advert positions into the texts the records
 * carry, and levelRecord fills the fields that level records have in common. Nothing is kept
 * between calls: level version, server type and player data are read from the environment at the
 * moment of the report. RecordLevelEnd and RecordPurchase are the hooks that may end without
 * sending.
 */
#include "sdk/hub/SelfSDK.h"

#include "data/UserData.h"
#include "net/api/ProtoRecordBaseReq.h"

#include "core/log/LogUtil.h"

#include <map>

namespace m3 {

namespace {

// R must have the three level fields. The result keeps its concrete type so that the caller can
// fill in the record's own fields before SendRecord takes it as the base type.
template <class R>
std::shared_ptr<R> levelRecord(SdkEnvironment& env, std::int32_t level_type, std::int32_t level_id) {
    auto r = std::make_shared<R>();
    r->level_type = level_type;
    r->level_ver = env.LevelVersion();
    r->level_id = level_id;
    return r;
}

// Serves the defeat and quit records, which both carry the RecordTargets fields; the victory
// record gets no targets. All three slots are copied as they are, unused ones included.
void copyTargets(RecordTargets& to, const LevelEndReport& r) {
    to.target1_complete = r.target1_complete;
    to.target1_total = r.target1_total;
    to.target2_complete = r.target2_complete;
    to.target2_total = r.target2_total;
    to.target3_complete = r.target3_complete;
    to.target3_total = r.target3_total;
}

}  // namespace

// Gives the text for a report reason. A reason without an entry yields an empty text, and the
// callers here still send their record with it.
std::string SelfSDK::GetRecordStr(ERecordSundryType type, const std::string& itemId, std::int32_t itemCount) {
    // The keys are the numeric values of ERecordSundryType, so renumbering that enumeration would
    // attach wrong texts without a compile error.
    static const std::map<std::int32_t, std::string> kNames = {
        {2, "daily_task_award"}, {3, "daily_reward_award"}, {5, "spin_award"},
        {6, "starbox_award"},    {7, "levelbox_award"},     {8, "petshop_pets"},
        {9, "petshop_achieve"},  {10, "petshop_ads"},       {11, "shopbuy"},
        {13, "guidesend"},       {14, "life_ads"},          {15, "beforelevel_ads"},
        {17, "medal_gift"},      {18, "medal_pk_gift"},     {19, "new_gift"},
        {20, "new_task"},        {21, "jointeam"},          {23, "gold_buy"},
        {24, "petshop_award"},   {25, "petshop_guide"},     {26, "mail_award"},
        {27, "level"},           {75, "lifefull"},          {76, "reborn"},
        {77, "buildteam"},       {81, "reborn_with_gold"},  {82, "reborn_with_ads"},
        {83, "reborn_with_gift"}};
    const auto v = static_cast<std::int32_t>(type);
    // This reason has no fixed text, so it is handled before the lookup: item "1001" with a count
    // of 3 gives "1001=3". The other reasons ignore both item arguments.
    if (v == 79) return itemId + "=" + std::to_string(itemCount);
    auto it = kNames.find(v);
    return it == kNames.end() ? std::string() : it->second;
}

// Works like GetRecordStr but over another enumeration with its own numbering: 2 is "reborn_ads"
// here and "daily_task_award" there, so the two tables cannot be merged.
std::string SelfSDK::GetAdsPosStr(EAdsSundrys adPos) {
    static const std::map<std::int32_t, std::string> kNames = {{2, "reborn_ads"},
                                                               {3, "beforelevel_ads"},
                                                               {4, "life_ads"},
                                                               {5, "spin_ads"},
                                                               {6, "dailyrewards_ads"},
                                                               {7, "freegift_lift_ads"},
                                                               {8, "freegift_gold_ads"},
                                                               {9, "task_ads"},
                                                               {11, "levelin_item_ads"},
                                                               {12, "battlesuccess_star_ads"},
                                                               {14, "pay_cancel"},
                                                               {16, "battle_success"},
                                                               {17, "battle_success_3star"},
                                                               {20, "battle_failed_retry"},
                                                               {21, "battle_quit_retry"}};
    auto it = kNames.find(static_cast<std::int32_t>(adPos));
    return it == kNames.end() ? std::string() : it->second;
}

// The success flag and the error text are left unnamed because the record has no use for them: a
// failed showing sends the same record as a completed one.
void SelfSDK::RecordAdsShowEnd(EAdsSundrys ads, bool, const std::string&) {
    auto r = std::make_shared<Proto_RecordPlayAdsReq>();
    r->video_pt = GetAdsPosStr(ads);
    // The rewarded test comes first, so it decides for a placement that would satisfy both.
    r->video_type = IsRewardedPlacement(ads) ? "av" : IsInterstitialPlacement(ads) ? "in" : "unknown";
    Env().SendRecord(r);
}

void SelfSDK::RecordSignIn(std::int32_t day) {
    auto r = std::make_shared<Proto_RecordSignInReq>();
    r->day = day;
    Env().SendRecord(r);
}

void SelfSDK::RecordLevelStart(std::int32_t level_type, std::int32_t level_id, std::int32_t remain_energy,
                               std::int32_t remain_infinit_time) {
    auto r = levelRecord<Proto_RecordLevelStartReq>(Env(), level_type, level_id);
    r->remain_energy = remain_energy;
    r->remain_infinit_time = remain_infinit_time;
    Env().SendRecord(r);
}

// The end type picks the record class: 88 sends a victory, 89 a defeat and 90 a quit. Any other
// value sends nothing.
void SelfSDK::RecordLevelEnd(const LevelEndReport& e) {
    switch (static_cast<std::int32_t>(e.endType)) {
        case 88: {
            auto r = levelRecord<Proto_RecordLevelVictoryReq>(Env(), e.level_type, e.level_id);
            r->star = e.star;
            r->use_time = e.use_time;
            r->use_step = e.use_step;
            r->score = e.score;
            r->remain_step = e.remain_step;
            r->used_helper_count = e.used_helper_count;
            r->reborn_time = e.reborn_time;
            Env().SendRecord(r);
            break;
        }
        case 89: {
            // Of the step counts, score and stars in the report, a defeat passes on none; it has
            // time, targets and the reborn value.
            auto r = levelRecord<Proto_RecordLevelDefeatReq>(Env(), e.level_type, e.level_id);
            r->use_time = e.use_time;
            copyTargets(*r, e);
            r->reborn_time = e.reborn_time;
            Env().SendRecord(r);
            break;
        }
        case 90: {
            auto r = levelRecord<Proto_RecordLevelQuitReq>(Env(), e.level_type, e.level_id);
            r->use_time = e.use_time;
            r->use_step = e.use_step;
            r->remain_step = e.remain_step;
            copyTargets(*r, e);
            r->reborn_time = e.reborn_time;
            Env().SendRecord(r);
            break;
        }
        default: break;
    }
}

void SelfSDK::RecordLevelReborn(ERecordSundryType type, std::int32_t level_type, std::int32_t level_id,
                                std::int32_t reborn_time) {
    auto r = levelRecord<Proto_RecordLevelRebornReq>(Env(), level_type, level_id);
    r->reborn_time = reborn_time;
    // The mode uses the same table as the gold and prop reasons, so type 82 is sent as
    // "reborn_with_ads".
    r->reborn_mode = GetRecordStr(type, {}, 0);
    Env().SendRecord(r);
}

// This hook receives no level type, so the record carries 0, as in RecordLevelUseProp.
void SelfSDK::RecordOneStarError(std::int32_t level_id, std::int32_t target, std::int32_t result) {
    auto r = levelRecord<Proto_RecordOneStarErrorReq>(Env(), 0, level_id);
    r->target = target;
    r->result = result;
    Env().SendRecord(r);
}

void SelfSDK::RecordGainGold(ERecordSundryType sourceType, std::int32_t count, std::int32_t remain) {
    auto r = std::make_shared<Proto_RecordGainGoldReq>();
    r->from = GetRecordStr(sourceType, {}, 0);
    r->count = count;
    r->remain = remain;
    Env().SendRecord(r);
}

void SelfSDK::RecordConsumeGold(ERecordSundryType type, std::int32_t count, std::int32_t remain,
                                const std::string& itemId, std::int32_t itemCount) {
    auto r = std::make_shared<Proto_RecordConsumeGoldReq>();
    // The item goes into the text only, and only for reason 79; count and remain are sent
    // separately and do not depend on itemCount.
    r->use_type = GetRecordStr(type, itemId, itemCount);
    r->count = count;
    r->remain = remain;
    Env().SendRecord(r);
}

// Unlike the gold hooks, both pet ticket hooks take a ready text from the caller and send it
// unchanged, without a table lookup.
void SelfSDK::RecordGainPetTicket(const std::string& from, std::int32_t count, std::int32_t remain) {
    auto r = std::make_shared<Proto_RecordGainPetTicketReq>();
    r->from = from;
    r->count = count;
    r->remain = remain;
    Env().SendRecord(r);
}

void SelfSDK::RecordConsumePetTicket(const std::string& use_type, std::int32_t count, std::int32_t remain) {
    auto r = std::make_shared<Proto_RecordConsumePetTicketReq>();
    r->use_type = use_type;
    r->count = count;
    r->remain = remain;
    Env().SendRecord(r);
}

void SelfSDK::RecordGainProp(ERecordSundryType type, const std::string& propId, std::int32_t count,
                             std::int32_t remain) {
    auto r = std::make_shared<Proto_RecordGainPropReq>();
    r->prop_type = propId;
    r->from = GetRecordStr(type, {}, 0);
    r->count = count;
    r->remain = remain;
    Env().SendRecord(r);
}

// Here remain comes before count, the reverse of RecordGainProp. Both are plain integers, so
// swapped arguments would compile and be recorded wrongly.
void SelfSDK::RecordLevelUseProp(std::int32_t levelId, const std::string& propId, std::int32_t remain,
                                 std::int32_t count) {
    auto r = levelRecord<Proto_RecordGameUsePropReq>(Env(), 0, levelId);
    r->item_type = propId;
    r->remain = remain;
    r->count = count;
    Env().SendRecord(r);
}

// A failed purchase is logged but not sent. Test orders and purchases on other servers are sent
// too, marked as sandbox, whereas ReleasePurchaseCounts leaves them out.
void SelfSDK::RecordPurchase(const std::string& productId, const std::string&, std::int32_t, bool isSuccess,
                             double price, double, bool isTestOrder) {
    const EServerType server = Env().ServerType();
    // Asking first avoids building the long text when logging is off.
    if (LogUtil::CanShowLog()) {
        LogUtil::Log("SelfSDK--RecordPurchase,productId = " + productId +
                     ",isSuccess = " + (isSuccess ? "True" : "False") + ",price = " + GString::ToText(price) +
                     ",isTestOrder = " + (isTestOrder ? "True" : "False") +
                     ",ServerType = " + std::string(NameOf(server)));
    }
    if (!isSuccess) return;
    auto r = std::make_shared<Proto_RecordPurchaseSuccessReq>();
    r->production_id = productId;
    // The mark is false only for a real order on the release server; a real order on any other
    // server is still sandbox.
    r->sandbox = isTestOrder || server != EServerType::release;
    const UserData* user = Env().User();
    // The player data may not be loaded yet when a purchase reports back; level 0 is sent then.
    r->level_id = user ? user->MaxPassLevelId : 0;
    r->in_level = Env().InLevel();
    Env().SendRecord(r);
}

}  // namespace m3
