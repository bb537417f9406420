#pragma once

// The friend list of a Facebook friends answer, read by field name; absent fields stay empty.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3::social {

struct FacebookPictureData {
    std::int32_t height = 0;
    std::int32_t width = 0;
    bool is_silhouette = false;
    std::string url;
};

struct FacebookFriendPictureData {
    FacebookPictureData data;
};

struct FacebookFriendData {
    std::string id;
    std::string name;
    FacebookFriendPictureData picture;
};

struct CursorsData {
    std::string before;
    std::string after;
};

struct PagingData {
    CursorsData cursors;
};

struct SummaryData {
    std::string total_count;
};

struct FacebookFriendsData {
    std::vector<FacebookFriendData> data;
    PagingData paging;
    SummaryData summary;

    // None (the failure logged) when the text is not a JSON object of these fields' types.
    static std::optional<FacebookFriendsData> Parse(std::string_view text);
};

}  // namespace m3::social
