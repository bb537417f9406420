#pragma once

// AnnounceInfo: one news item of the mailbox, with its optional link and automatic pop-up. The
// same JSON form travels in the mailbox reply and in the stored lists of opened and popped-up
// announcements.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace m3 {

struct AnnounceInfo {
    std::string start_time;
    std::string end_time;
    std::string title;
    std::string content;
    std::string jump_button_text;
    std::string jump_url;  // kept only when the client trusts it (see HttpWrapper::IsAllowedJumpUrl)
    std::string jump_button_icon;
    bool is_auto_popup = false;
    std::int32_t auto_popup_level = 0;
    std::string id;
    bool operator==(const AnnounceInfo&) const = default;
};

// Members of the wrong type throw nlohmann's type error (the reply reader turns it into "no record").
void from_json(const nlohmann::json& json, AnnounceInfo& info);
void to_json(nlohmann::json& json, const AnnounceInfo& info);

// A stored list's text read back; empty for an empty, absent or unreadable text.
std::vector<AnnounceInfo> ReadAnnounceList(const std::string& text);
std::string WriteAnnounceList(const std::vector<AnnounceInfo>& list);  // no indentation

}  // namespace m3
