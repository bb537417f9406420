#include "tools/m3server/EventRecordTable.h"

namespace m3 {

namespace {

constexpr RecordMemberType I = RecordMemberType::Integer;
constexpr RecordMemberType T = RecordMemberType::Text;
constexpr RecordMemberType F = RecordMemberType::Flag;
constexpr RecordMemberType N = RecordMemberType::Number;

std::vector<RecordMember> level(std::initializer_list<RecordMember> rest) {
    std::vector<RecordMember> members = {{"level_type", I}, {"level_ver", I}, {"level_id", I}};
    members.insert(members.end(), rest.begin(), rest.end());
    return members;
}

}  // namespace

const std::vector<EventRecordKind>& EventRecordKinds() {
    static const std::vector<EventRecordKind> kinds = {
        {"checkin", {{"day", I}}},
        {"level_start", level({{"remain_energy", I}, {"remain_infinit_time", I}, {"level_ab", T}})},
        {"level_victory", level({{"star", I},
                                 {"use_time", I},
                                 {"use_step", I},
                                 {"score", I},
                                 {"remain_step", I},
                                 {"used_helper_count", I},
                                 {"level_ab", T},
                                 {"reborn_time", I}})},
        {"level_defeat", level({{"use_time", I},
                                {"target1_complete", I},
                                {"target1_total", I},
                                {"target2_complete", I},
                                {"target2_total", I},
                                {"target3_complete", I},
                                {"target3_total", I},
                                {"reborn_time", I},
                                {"level_ab", T},
                                {"target4_complete", I},
                                {"target4_total", I}})},
        {"level_quit", level({{"use_time", I},
                              {"use_step", I},
                              {"remain_step", I},
                              {"target1_complete", I},
                              {"target1_total", I},
                              {"target2_complete", I},
                              {"target2_total", I},
                              {"target3_complete", I},
                              {"target3_total", I},
                              {"reborn_time", I},
                              {"level_ab", T},
                              {"target4_complete", I},
                              {"target4_total", I}})},
        {"level_reborn", level({{"reborn_time", I}, {"reborn_mode", T}, {"level_ab", T}})},
        {"one_star_score_error", level({{"target", I}, {"result", I}, {"level_ab", T}})},
        {"gain_gold", {{"from", T}, {"count", I}, {"remain", I}}},
        {"consume_gold", {{"use_type", T}, {"count", I}, {"remain", I}}},
        {"gain_petticket", {{"from", T}, {"count", I}, {"remain", I}}},
        {"consume_petticket", {{"use_type", T}, {"count", I}, {"remain", I}}},
        {"gain_prop", {{"prop_type", T}, {"from", T}, {"count", I}, {"remain", I}}},
        {"game_use_item", level({{"item_type", T}, {"remain", I}, {"count", I}, {"level_ab", T}})},
        {"watch_video", {{"video_pt", T}, {"video_type", T}}},
        {"adinfo",
         {{"idfa", T},
          {"gps_adid", T},
          {"adid", T},
          {"revenue", N},
          {"ad_impressions_count", I},
          {"currency", T}}},
        {"purchase_success",
         {{"production_id", T}, {"sandbox", F}, {"level_id", I}, {"in_level", F}, {"level_ab", T}}},
    };
    return kinds;
}

const EventRecordKind* FindEventRecordKind(std::string_view id) {
    for (const EventRecordKind& kind : EventRecordKinds())
        if (kind.Id == id) return &kind;
    return nullptr;
}

}  // namespace m3
