/*
 * Writes the body of each event record. ProtoReqBase::ToJson calls WriteMembers, which is final
 * here and calls the record's WriteRecord before it adds the event kind; the header members follow
 * in ToJson. Records about a level share writeLevel, and the two that end a level without victory
 * also share writeTargets. Values are written as they stand, so a member nobody set goes out as
 * its default, such as 0 or "a".
 */
#include "net/api/ProtoRecordBaseReq.h"

namespace m3 {

namespace {

// Level records inherit RecordLevel, so they pass *this and the reference binds to that base part.
void writeLevel(nlohmann::json& json, const RecordLevel& level) {
    json["level_type"] = level.level_type;
    json["level_ver"] = level.level_ver;
    json["level_id"] = level.level_id;
}

// Covers targets 1 to 3 only; the records that have a fourth target write it themselves.
void writeTargets(nlohmann::json& json, const RecordTargets& targets) {
    json["target1_complete"] = targets.target1_complete;
    json["target1_total"] = targets.target1_total;
    json["target2_complete"] = targets.target2_complete;
    json["target2_total"] = targets.target2_total;
    json["target3_complete"] = targets.target3_complete;
    json["target3_total"] = targets.target3_total;
}

}  // namespace

// The kind is written after the record's own members, so a member keyed "id" in WriteRecord would
// be overwritten. New records must pick another key, and one that no header member uses, since
// ToJson writes the header later still.
void ProtoRecordBaseReq::WriteMembers(nlohmann::json& json) const {
    WriteRecord(json);
    json["id"] = id();
}

void Proto_RecordSignInReq::WriteRecord(nlohmann::json& json) const {
    json["day"] = day;
}

void Proto_RecordLevelStartReq::WriteRecord(nlohmann::json& json) const {
    writeLevel(json, *this);
    json["remain_energy"] = remain_energy;
    json["remain_infinit_time"] = remain_infinit_time;
    json["level_ab"] = level_ab;
}

void Proto_RecordLevelVictoryReq::WriteRecord(nlohmann::json& json) const {
    writeLevel(json, *this);
    json["star"] = star;
    json["use_time"] = use_time;
    json["use_step"] = use_step;
    json["score"] = score;
    json["remain_step"] = remain_step;
    json["used_helper_count"] = used_helper_count;
    json["level_ab"] = level_ab;
    json["reborn_time"] = reborn_time;
}

void Proto_RecordLevelDefeatReq::WriteRecord(nlohmann::json& json) const {
    writeLevel(json, *this);
    json["use_time"] = use_time;
    writeTargets(json, *this);
    json["reborn_time"] = reborn_time;
    json["level_ab"] = level_ab;
    json["target4_complete"] = target4_complete;
    json["target4_total"] = target4_total;
}

// Carries the step counts use_step and remain_step, which the defeat record lacks; the target
// members are the same in both.
void Proto_RecordLevelQuitReq::WriteRecord(nlohmann::json& json) const {
    writeLevel(json, *this);
    json["use_time"] = use_time;
    json["use_step"] = use_step;
    json["remain_step"] = remain_step;
    writeTargets(json, *this);
    json["reborn_time"] = reborn_time;
    json["level_ab"] = level_ab;
    json["target4_complete"] = target4_complete;
    json["target4_total"] = target4_total;
}

void Proto_RecordLevelRebornReq::WriteRecord(nlohmann::json& json) const {
    writeLevel(json, *this);
    json["reborn_time"] = reborn_time;
    json["reborn_mode"] = reborn_mode;
    json["level_ab"] = level_ab;
}

// Sends both the one-star score and the score reached, so the two can be compared from this one
// record.
void Proto_RecordOneStarErrorReq::WriteRecord(nlohmann::json& json) const {
    writeLevel(json, *this);
    json["target"] = target;
    json["result"] = result;
    json["level_ab"] = level_ab;
}

void Proto_RecordGainGoldReq::WriteRecord(nlohmann::json& json) const {
    json["from"] = from;
    json["count"] = count;
    json["remain"] = remain;
}

// The kind of use goes under "use_type", where the gain record has "from"; the ticket records are
// split the same way.
void Proto_RecordConsumeGoldReq::WriteRecord(nlohmann::json& json) const {
    json["use_type"] = use_type;
    json["count"] = count;
    json["remain"] = remain;
}

void Proto_RecordGainPetTicketReq::WriteRecord(nlohmann::json& json) const {
    json["from"] = from;
    json["count"] = count;
    json["remain"] = remain;
}

void Proto_RecordConsumePetTicketReq::WriteRecord(nlohmann::json& json) const {
    json["use_type"] = use_type;
    json["count"] = count;
    json["remain"] = remain;
}

void Proto_RecordGainPropReq::WriteRecord(nlohmann::json& json) const {
    json["prop_type"] = prop_type;
    json["from"] = from;
    json["count"] = count;
    json["remain"] = remain;
}

// The booster id is keyed "item_type" here but "prop_type" in the gain record, so the two events
// can't be matched by one key name.
void Proto_RecordGameUsePropReq::WriteRecord(nlohmann::json& json) const {
    writeLevel(json, *this);
    json["item_type"] = item_type;
    json["remain"] = remain;
    json["count"] = count;
    json["level_ab"] = level_ab;
}

void Proto_RecordPlayAdsReq::WriteRecord(nlohmann::json& json) const {
    json["video_pt"] = video_pt;
    json["video_type"] = video_type;
}

// These advertising ids have keys of their own, apart from the header's "adjust_adid",
// "adjust_gpsadid" and "adjust_idfa", so both sets reach the body and neither replaces the other.
void Proto_RecordAdRevenueReq::WriteRecord(nlohmann::json& json) const {
    json["idfa"] = idfa;
    json["gps_adid"] = gps_adid;
    json["adid"] = adid;
    json["revenue"] = revenue;
    json["ad_impressions_count"] = ad_impressions_count;
    json["currency"] = currency;
}

// level_id is written directly and not through writeLevel: it is the player's progress, not a
// level being played, so no level_type or level_ver goes with it.
void Proto_RecordPurchaseSuccessReq::WriteRecord(nlohmann::json& json) const {
    json["production_id"] = production_id;
    json["sandbox"] = sandbox;
    json["level_id"] = level_id;
    json["in_level"] = in_level;
    json["level_ab"] = level_ab;
}

}  // namespace m3
