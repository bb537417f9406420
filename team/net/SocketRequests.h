#pragma once

// SocketRequests: the request records of the team socket. Each writes its own members
// first, in declaration order; SocketProtoReqBase adds the header and the action.

#include "team/net/SocketProtoReqBase.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace m3::team {

class Proto_PingReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "ping";
    std::string action() const override { return ACTION; }
};

class Proto_LoginSocketReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "login_req";
    std::string user_id;
    std::int32_t lv = 0;
    std::int32_t chat_index = 0;
    std::string social_type;
    std::string social_id;
    std::string device_id;
    std::string member_name;
    std::string avatar;
    std::string appversion;
    std::int64_t client_time = 0;
    std::string packagename;
    std::string platform;
    std::string adjust_adid;
    std::string adjust_gpsadid;
    std::string adjust_idfa;
    std::string onsignal_playerid;
    std::string country;
    std::string systemversion;
    std::string devicemodle;
    std::string fb_name;
    std::string fb_email;
    std::string fb_gender;
    std::int32_t fb_age = 0;
    std::string push_id;
    std::string push_type;
    std::string channel;
    std::string appname;
    std::int64_t timezone_offset = 0;
    std::string res_version;
    std::string session_token;
    // The header members from the same sources as the header, and the HTTP log-in's token.
    void FillFromHeader();
    std::string action() const override { return ACTION; }
    void WriteOwn(Json& json) const override {
        json["user_id"] = SocketJson::Write(user_id);
        json["lv"] = SocketJson::Write(lv);
        json["chat_index"] = SocketJson::Write(chat_index);
        json["social_type"] = SocketJson::Write(social_type);
        json["social_id"] = SocketJson::Write(social_id);
        json["device_id"] = SocketJson::Write(device_id);
        json["member_name"] = SocketJson::Write(member_name);
        json["avatar"] = SocketJson::Write(avatar);
        json["appversion"] = SocketJson::Write(appversion);
        json["client_time"] = SocketJson::Write(client_time);
        json["packagename"] = SocketJson::Write(packagename);
        json["platform"] = SocketJson::Write(platform);
        json["adjust_adid"] = SocketJson::Write(adjust_adid);
        json["adjust_gpsadid"] = SocketJson::Write(adjust_gpsadid);
        json["adjust_idfa"] = SocketJson::Write(adjust_idfa);
        json["onsignal_playerid"] = SocketJson::Write(onsignal_playerid);
        json["country"] = SocketJson::Write(country);
        json["systemversion"] = SocketJson::Write(systemversion);
        json["devicemodle"] = SocketJson::Write(devicemodle);
        json["fb_name"] = SocketJson::Write(fb_name);
        json["fb_email"] = SocketJson::Write(fb_email);
        json["fb_gender"] = SocketJson::Write(fb_gender);
        json["fb_age"] = SocketJson::Write(fb_age);
        json["push_id"] = SocketJson::Write(push_id);
        json["push_type"] = SocketJson::Write(push_type);
        json["channel"] = SocketJson::Write(channel);
        json["appname"] = SocketJson::Write(appname);
        json["timezone_offset"] = SocketJson::Write(timezone_offset);
        json["res_version"] = SocketJson::Write(res_version);
        json["session_token"] = SocketJson::Write(session_token);
    }
    bool Declares(std::string_view key) const override {
        for (std::string_view own :
             {"user_id",           "lv",          "chat_index",      "social_type",    "social_id",
              "device_id",         "member_name", "avatar",          "appversion",     "client_time",
              "packagename",       "platform",    "adjust_adid",     "adjust_gpsadid", "adjust_idfa",
              "onsignal_playerid", "country",     "systemversion",   "devicemodle",    "fb_name",
              "fb_email",          "fb_gender",   "fb_age",          "push_id",        "push_type",
              "channel",           "appname",     "timezone_offset", "res_version",    "session_token"})
            if (own == key) return true;
        return false;
    }
};

class Proto_LogoutSocketReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "logout_req";
    std::string action() const override { return ACTION; }
};

class Proto_CreateTeamReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "create_team_req";
    std::string name;
    std::string des;
    std::int32_t badge = 0;
    std::int32_t min_lv = 0;
    bool isopen = false;
    std::string action() const override { return ACTION; }
    void WriteOwn(Json& json) const override {
        json["name"] = SocketJson::Write(name);
        json["des"] = SocketJson::Write(des);
        json["badge"] = SocketJson::Write(badge);
        json["min_lv"] = SocketJson::Write(min_lv);
        json["isopen"] = SocketJson::Write(isopen);
    }
    bool Declares(std::string_view key) const override {
        for (std::string_view own : {"name", "des", "badge", "min_lv", "isopen"})
            if (own == key) return true;
        return false;
    }
};

class Proto_TeamInfoReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "team_info_req";
    std::string team_id;
    std::string action() const override { return ACTION; }
    void WriteOwn(Json& json) const override { json["team_id"] = SocketJson::Write(team_id); }
    bool Declares(std::string_view key) const override {
        for (std::string_view own : {"team_id"})
            if (own == key) return true;
        return false;
    }
};

class Proto_SearchTeamReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "search_team_req";
    std::string search_word;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::string action() const override { return ACTION; }
    void WriteOwn(Json& json) const override {
        json["search_word"] = SocketJson::Write(search_word);
        json["start"] = SocketJson::Write(start);
        json["end"] = SocketJson::Write(end);
    }
    bool Declares(std::string_view key) const override {
        for (std::string_view own : {"search_word", "start", "end"})
            if (own == key) return true;
        return false;
    }
};

class Proto_TeamRecommendReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "recommend_team_req";
    std::string action() const override { return ACTION; }
};

class Proto_JoinTeamReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "join_team_req";
    std::string team_id;
    std::string action() const override { return ACTION; }
    void WriteOwn(Json& json) const override { json["team_id"] = SocketJson::Write(team_id); }
    bool Declares(std::string_view key) const override {
        for (std::string_view own : {"team_id"})
            if (own == key) return true;
        return false;
    }
};

class Proto_JoinTeamAnswerReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "join_team_answer_req";
    bool answer = false;
    std::string request_id;
    std::string action() const override { return ACTION; }
    void WriteOwn(Json& json) const override {
        json["answer"] = SocketJson::Write(answer);
        json["request_id"] = SocketJson::Write(request_id);
    }
    bool Declares(std::string_view key) const override {
        for (std::string_view own : {"answer", "request_id"})
            if (own == key) return true;
        return false;
    }
};

class Proto_ChangeTeamReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "change_team_req";
    std::string target_team_id;
    std::string action() const override { return ACTION; }
    void WriteOwn(Json& json) const override { json["target_team_id"] = SocketJson::Write(target_team_id); }
    bool Declares(std::string_view key) const override {
        for (std::string_view own : {"target_team_id"})
            if (own == key) return true;
        return false;
    }
};

class Proto_QuitTeamReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "quit_team_req";
    std::string action() const override { return ACTION; }
};

class Proto_EditTeamInfoReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "edit_team_info_req";
    std::string des;
    bool isopen = false;
    std::int32_t min_lv = 0;
    std::int32_t badge = 0;
    std::string action() const override { return ACTION; }
    void WriteOwn(Json& json) const override {
        json["des"] = SocketJson::Write(des);
        json["isopen"] = SocketJson::Write(isopen);
        json["min_lv"] = SocketJson::Write(min_lv);
        json["badge"] = SocketJson::Write(badge);
    }
    bool Declares(std::string_view key) const override {
        for (std::string_view own : {"des", "isopen", "min_lv", "badge"})
            if (own == key) return true;
        return false;
    }
};

class Proto_KickMemberReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "kick_req";
    std::string member_id;
    std::string action() const override { return ACTION; }
    void WriteOwn(Json& json) const override { json["member_id"] = SocketJson::Write(member_id); }
    bool Declares(std::string_view key) const override {
        for (std::string_view own : {"member_id"})
            if (own == key) return true;
        return false;
    }
};

class Proto_ChangeCaptainReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "change_manager_req";
    std::string change_member_id;
    std::string action() const override { return ACTION; }
    void WriteOwn(Json& json) const override {
        json["change_member_id"] = SocketJson::Write(change_member_id);
    }
    bool Declares(std::string_view key) const override {
        for (std::string_view own : {"change_member_id"})
            if (own == key) return true;
        return false;
    }
};

class Proto_SetMemberInfoReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "update_member_info_req";
    std::string user_id;
    std::string member_name;
    std::int32_t lv = 0;
    std::string avatar;
    std::string action() const override { return ACTION; }
    void WriteOwn(Json& json) const override {
        json["user_id"] = SocketJson::Write(user_id);
        json["member_name"] = SocketJson::Write(member_name);
        json["lv"] = SocketJson::Write(lv);
        json["avatar"] = SocketJson::Write(avatar);
    }
    bool Declares(std::string_view key) const override {
        for (std::string_view own : {"user_id", "member_name", "lv", "avatar"})
            if (own == key) return true;
        return false;
    }
};

class Proto_SetMemberNameReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "set_member_name_req";
    std::string name;
    std::string action() const override { return ACTION; }
    void WriteOwn(Json& json) const override { json["name"] = SocketJson::Write(name); }
    bool Declares(std::string_view key) const override {
        for (std::string_view own : {"name"})
            if (own == key) return true;
        return false;
    }
};

class Proto_ChatReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "chat_req";
    std::string content;
    std::string action() const override { return ACTION; }
    void WriteOwn(Json& json) const override { json["content"] = SocketJson::Write(content); }
    bool Declares(std::string_view key) const override {
        for (std::string_view own : {"content"})
            if (own == key) return true;
        return false;
    }
};

class Proto_EnergyReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "energy_request_req";
    std::string action() const override { return ACTION; }
};

class Proto_EnergyHelpReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "energy_help_req";
    std::string to_help_member_id;
    std::string action() const override { return ACTION; }
    std::int32_t api_version() const override { return 1; }
    void WriteOwn(Json& json) const override {
        json["to_help_member_id"] = SocketJson::Write(to_help_member_id);
    }
    bool Declares(std::string_view key) const override {
        for (std::string_view own : {"to_help_member_id"})
            if (own == key) return true;
        return false;
    }
};

class Proto_EnergyUseReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "consume_energy_req";
    std::string user_id;
    std::vector<std::string> energy_list;
    std::string action() const override { return ACTION; }
    void WriteOwn(Json& json) const override {
        json["user_id"] = SocketJson::Write(user_id);
        json["energy_list"] = SocketJson::Write(energy_list);
    }
    bool Declares(std::string_view key) const override {
        for (std::string_view own : {"user_id", "energy_list"})
            if (own == key) return true;
        return false;
    }
};

class Proto_CheckBattlePassGiftReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "check_iap_box_req";
    std::string action() const override { return ACTION; }
};

class Proto_ClaimBattlePassGiftReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "claim_iap_box_req";
    std::string box_id;
    std::string action() const override { return ACTION; }
    void WriteOwn(Json& json) const override { json["box_id"] = SocketJson::Write(box_id); }
    bool Declares(std::string_view key) const override {
        for (std::string_view own : {"box_id"})
            if (own == key) return true;
        return false;
    }
};

class Proto_UserRankReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "user_rank_req";
    std::string action() const override { return ACTION; }
};

class Proto_TeamRankReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "team_rank_req";
    std::string action() const override { return ACTION; }
};

class Proto_FriendRankReq final : public SocketProtoReqBase {
public:
    static constexpr const char* ACTION = "friends_rank_req";
    std::string social_type = "facebook";
    std::vector<std::string> friends;
    std::string action() const override { return ACTION; }
    void WriteOwn(Json& json) const override {
        json["social_type"] = SocketJson::Write(social_type);
        json["friends"] = SocketJson::Write(friends);
    }
    bool Declares(std::string_view key) const override {
        for (std::string_view own : {"social_type", "friends"})
            if (own == key) return true;
        return false;
    }
};

}  // namespace m3::team
