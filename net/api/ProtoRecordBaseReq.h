#pragma once

// ProtoRecordBaseReq: the game's own event records for its server (sign-ins, levels, gold,
// tickets, boosters, adverts, purchases). All go to "background_log" and name their kind in the
// body's "id". They are sent queued and cached, so one made offline arrives after the network is
// back, with the client_time of the moment it happened.

#include "net/api/ProtoReqBase.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace m3 {

class ProtoRecordBaseReq : public ProtoReqBase {
public:
    std::string ProtoId() const final { return "background_log"; }
    virtual std::string id() const = 0;  // the event kind, written into the body

protected:
    void WriteMembers(nlohmann::json& json) const final;
    virtual void WriteRecord(nlohmann::json& json) const = 0;
};

// What the level records share: the level's kind, the config table's "LevelVersion", its number.
struct RecordLevel {
    std::int32_t level_type = 0;
    std::int32_t level_ver = 0;
    std::int32_t level_id = 0;
};

struct RecordTargets {
    std::int32_t target1_complete = 0;
    std::int32_t target1_total = 0;
    std::int32_t target2_complete = 0;
    std::int32_t target2_total = 0;
    std::int32_t target3_complete = 0;
    std::int32_t target3_total = 0;
};

struct Proto_RecordSignInReq : ProtoRecordBaseReq {
    std::string id() const override { return "checkin"; }
    std::int32_t day = 0;

protected:
    void WriteRecord(nlohmann::json& json) const override;
};

struct Proto_RecordLevelStartReq : ProtoRecordBaseReq, RecordLevel {
    std::string id() const override { return "level_start"; }
    std::int32_t remain_energy = 0;
    std::int32_t remain_infinit_time = 0;  // seconds
    std::string level_ab = "a";

protected:
    void WriteRecord(nlohmann::json& json) const override;
};

struct Proto_RecordLevelVictoryReq : ProtoRecordBaseReq, RecordLevel {
    std::string id() const override { return "level_victory"; }
    std::int32_t star = 0;
    std::int32_t use_time = 0;  // seconds played
    std::int32_t use_step = 0;
    std::int32_t score = 0;
    std::int32_t remain_step = 0;
    std::int32_t used_helper_count = 0;
    std::string level_ab = "a";
    std::int32_t reborn_time = 0;

protected:
    void WriteRecord(nlohmann::json& json) const override;
};

struct Proto_RecordLevelDefeatReq : ProtoRecordBaseReq, RecordLevel, RecordTargets {
    std::string id() const override { return "level_defeat"; }
    std::int32_t use_time = 0;
    std::int32_t reborn_time = 0;
    std::string level_ab = "a";
    std::int32_t target4_complete = 0;
    std::int32_t target4_total = 0;

protected:
    void WriteRecord(nlohmann::json& json) const override;
};

struct Proto_RecordLevelQuitReq : ProtoRecordBaseReq, RecordLevel, RecordTargets {
    std::string id() const override { return "level_quit"; }
    std::int32_t use_time = 0;
    std::int32_t use_step = 0;
    std::int32_t remain_step = 0;
    std::int32_t reborn_time = 0;
    std::string level_ab = "a";
    std::int32_t target4_complete = 0;
    std::int32_t target4_total = 0;

protected:
    void WriteRecord(nlohmann::json& json) const override;
};

struct Proto_RecordLevelRebornReq : ProtoRecordBaseReq, RecordLevel {
    std::string id() const override { return "level_reborn"; }
    std::int32_t reborn_time = 0;
    std::string reborn_mode;  // how the player revived
    std::string level_ab = "a";

protected:
    void WriteRecord(nlohmann::json& json) const override;
};

struct Proto_RecordOneStarErrorReq : ProtoRecordBaseReq, RecordLevel {
    std::string id() const override { return "one_star_score_error"; }
    std::int32_t target = 0;  // the one-star score
    std::int32_t result = 0;  // the score reached
    std::string level_ab = "a";

protected:
    void WriteRecord(nlohmann::json& json) const override;
};

// Gains name their source in `from`, uses their kind in `use_type`.
struct Proto_RecordGainGoldReq : ProtoRecordBaseReq {
    std::string id() const override { return "gain_gold"; }
    std::string from;
    std::int32_t count = 0;
    std::int32_t remain = 0;

protected:
    void WriteRecord(nlohmann::json& json) const override;
};

struct Proto_RecordConsumeGoldReq : ProtoRecordBaseReq {
    std::string id() const override { return "consume_gold"; }
    std::string use_type;  // for an item bought: its id "=" count
    std::int32_t count = 0;
    std::int32_t remain = 0;

protected:
    void WriteRecord(nlohmann::json& json) const override;
};

struct Proto_RecordGainPetTicketReq : ProtoRecordBaseReq {
    std::string id() const override { return "gain_petticket"; }
    std::string from;
    std::int32_t count = 0;
    std::int32_t remain = 0;

protected:
    void WriteRecord(nlohmann::json& json) const override;
};

struct Proto_RecordConsumePetTicketReq : ProtoRecordBaseReq {
    std::string id() const override { return "consume_petticket"; }
    std::string use_type;
    std::int32_t count = 0;
    std::int32_t remain = 0;

protected:
    void WriteRecord(nlohmann::json& json) const override;
};

struct Proto_RecordGainPropReq : ProtoRecordBaseReq {
    std::string id() const override { return "gain_prop"; }
    std::string prop_type;  // booster id
    std::string from;
    std::int32_t count = 0;
    std::int32_t remain = 0;

protected:
    void WriteRecord(nlohmann::json& json) const override;
};

struct Proto_RecordGameUsePropReq : ProtoRecordBaseReq, RecordLevel {
    std::string id() const override { return "game_use_item"; }
    std::string item_type;  // booster id
    std::int32_t remain = 0;
    std::int32_t count = 0;
    std::string level_ab = "a";

protected:
    void WriteRecord(nlohmann::json& json) const override;
};

struct Proto_RecordPlayAdsReq : ProtoRecordBaseReq {
    std::string id() const override { return "watch_video"; }
    std::string video_pt;    // the placement's name
    std::string video_type;  // "av" rewarded, "in" interstitial, else "unknown"

protected:
    void WriteRecord(nlohmann::json& json) const override;
};

struct Proto_RecordAdRevenueReq : ProtoRecordBaseReq {
    std::string id() const override { return "adinfo"; }
    std::string idfa;
    std::string gps_adid;
    std::string adid;
    double revenue = 0.0;
    std::int32_t ad_impressions_count = 0;
    std::string currency;

protected:
    void WriteRecord(nlohmann::json& json) const override;
};

struct Proto_RecordPurchaseSuccessReq : ProtoRecordBaseReq {
    std::string id() const override { return "purchase_success"; }
    std::string production_id;  // product id
    bool sandbox = false;       // a test purchase, or a build whose server type is not release
    std::int32_t level_id = 0;  // the player's highest passed level
    bool in_level = false;
    std::string level_ab = "a";

protected:
    void WriteRecord(nlohmann::json& json) const override;
};

}  // namespace m3
