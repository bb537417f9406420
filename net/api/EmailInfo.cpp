/*
 * Maps the mailbox requests and replies to their JSON members. The WriteMembers overrides add a
 * request's own members to the object they are given, while the from_json functions fill a reply's
 * lists by handing ReadObjects a reader for one item. They read the lists only, not the members of
 * the reply's base.
 */
#include "net/api/EmailInfo.h"

#include "net/api/ProtoJson.h"

namespace m3 {

void Proto_GetEmailReq::WriteMembers(nlohmann::json& json) const {
    json["language"] = language;
}

void from_json(const nlohmann::json& json, Proto_GetEmailResp& record) {
    proto_json::ReadObjects(json, "emails", record.emails, [](const nlohmann::json& item, EmailInfo& mail) {
        proto_json::Read(item, "id", mail.id);
        proto_json::Read(item, "type", mail.type);
        proto_json::Read(item, "title", mail.title);
        proto_json::Read(item, "title_key", mail.title_key);
        proto_json::Read(item, "content", mail.content);
        proto_json::Read(item, "content_key", mail.content_key);
        proto_json::Read(item, "send_date", mail.send_date);
        proto_json::Read(item, "created_at", mail.created_at);
        proto_json::Read(item, "awards", mail.awards);
        proto_json::Read(item, "from_name", mail.from_name);
        proto_json::Read(item, "badge", mail.badge);
    });
    // Uses the AnnounceInfo reader that the stored lists share, so a change to that form affects
    // both.
    proto_json::ReadObjects(json, "announces", record.announces,
                            [](const nlohmann::json& item, AnnounceInfo& info) { from_json(item, info); });
}

void Proto_OpenemailReq::WriteMembers(nlohmann::json& json) const {
    // Starts as an explicit array, so an empty open_list is sent as [] and not as null.
    nlohmann::json list = nlohmann::json::array();
    // The inner braces make an object of one pair: ids "a" and "b" give [{"id":"a"},{"id":"b"}].
    for (const OpenEmailInfo& item : open_list) list.push_back({{"id", item.id}});
    json["open_list"] = std::move(list);
}

void from_json(const nlohmann::json& json, Proto_OpenemailResp& record) {
    proto_json::ReadObjects(json, "award_list", record.award_list,
                            [](const nlohmann::json& item, AwardInfo& award) {
                                proto_json::Read(item, "id", award.id);
                                proto_json::Read(item, "award", award.award);
                                proto_json::Read(item, "ap_id", award.ap_id);
                            });
}

}  // namespace m3
