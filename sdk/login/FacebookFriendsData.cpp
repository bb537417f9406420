#include "sdk/login/FacebookFriendsData.h"

#include "net/api/ReplyJson.h"

#include "core/log/LogUtil.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace m3::social {

namespace {

using nlohmann::json;

struct Bad {};

const json* member(const json& object, const char* name) {
    if (!object.is_object()) throw Bad{};
    const auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

void text(const json& object, const char* name, std::string& out) {
    if (const json* value = member(object, name)) {
        if (!value->is_string()) throw Bad{};
        out = value->get<std::string>();
    }
}

void int32(const json& object, const char* name, std::int32_t& out) {
    if (const json* value = member(object, name)) {
        if (!value->is_number_integer()) throw Bad{};
        if (value->is_number_unsigned() &&
            value->get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int32_t>::max()})
            throw Bad{};
        const std::int64_t v = value->get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            throw Bad{};
        out = static_cast<std::int32_t>(v);
    }
}

}  // namespace

std::optional<FacebookFriendsData> FacebookFriendsData::Parse(std::string_view raw) {
    if (raw.empty()) return std::nullopt;
    const json root = ReplyJson::Parse(raw);
    try {
        if (root.is_discarded()) throw Bad{};
        FacebookFriendsData out;
        if (const json* list = member(root, "data")) {
            if (!list->is_array()) throw Bad{};
            out.data.reserve(list->size());
            for (const json& entry : *list) {
                FacebookFriendData friendData;
                text(entry, "id", friendData.id);
                text(entry, "name", friendData.name);
                if (const json* picture = member(entry, "picture")) {
                    if (const json* data = member(*picture, "data")) {
                        FacebookPictureData& p = friendData.picture.data;
                        int32(*data, "height", p.height);
                        int32(*data, "width", p.width);
                        if (const json* flag = member(*data, "is_silhouette")) {
                            if (!flag->is_boolean()) throw Bad{};
                            p.is_silhouette = flag->get<bool>();
                        }
                        text(*data, "url", p.url);
                    }
                }
                out.data.push_back(std::move(friendData));
            }
        }
        if (const json* paging = member(root, "paging"))
            if (const json* cursors = member(*paging, "cursors")) {
                text(*cursors, "before", out.paging.cursors.before);
                text(*cursors, "after", out.paging.cursors.after);
            }
        if (const json* summary = member(root, "summary")) {
            if (const json* count = member(*summary, "total_count")) {
                // Sent as a number by the network; kept as its text.
                if (count->is_number_integer())
                    out.summary.total_count = count->dump();
                else
                    text(*summary, "total_count", out.summary.total_count);
            }
        }
        return out;
    } catch (const Bad&) {
        LogUtil::LogError("FacebookFriendsData: the friends answer does not read");
        return std::nullopt;
    }
}

}  // namespace m3::social
