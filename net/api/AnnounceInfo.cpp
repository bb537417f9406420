#include "net/api/AnnounceInfo.h"

#include "net/api/ProtoJson.h"

namespace m3 {

void from_json(const nlohmann::json& json, AnnounceInfo& info) {
    if (!json.is_object()) proto_json::WrongType("announce", json);
    proto_json::Read(json, "start_time", info.start_time);
    proto_json::Read(json, "end_time", info.end_time);
    proto_json::Read(json, "title", info.title);
    proto_json::Read(json, "content", info.content);
    proto_json::Read(json, "jump_button_text", info.jump_button_text);
    proto_json::Read(json, "jump_url", info.jump_url);
    proto_json::Read(json, "jump_button_icon", info.jump_button_icon);
    proto_json::Read(json, "is_auto_popup", info.is_auto_popup);
    proto_json::Read(json, "auto_popup_level", info.auto_popup_level);
    proto_json::Read(json, "id", info.id);
}

void to_json(nlohmann::json& json, const AnnounceInfo& info) {
    json = {{"start_time", info.start_time},
            {"end_time", info.end_time},
            {"title", info.title},
            {"content", info.content},
            {"jump_button_text", info.jump_button_text},
            {"jump_url", info.jump_url},
            {"jump_button_icon", info.jump_button_icon},
            {"is_auto_popup", info.is_auto_popup},
            {"auto_popup_level", info.auto_popup_level},
            {"id", info.id}};
}

std::vector<AnnounceInfo> ReadAnnounceList(const std::string& text) {
    std::vector<AnnounceInfo> list;
    if (text.empty()) return list;
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) return list;
    try {
        for (const nlohmann::json& item : json) list.push_back(item.get<AnnounceInfo>());
    } catch (const nlohmann::json::exception&) {
        list.clear();
    }
    return list;
}

std::string WriteAnnounceList(const std::vector<AnnounceInfo>& list) {
    return nlohmann::json(list).dump();
}

}  // namespace m3
