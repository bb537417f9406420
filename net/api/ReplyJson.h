#pragma once

// ReplyJson: reads a reply's JSON text as nlohmann would, faster for the replies that carry one
// long text (an archive as JSON text holds hundreds of kilobytes with a backslash before every
// quote). Long text values of the top-level object are unescaped here in one pass; the rest of
// the text, with those values cut out, goes to nlohmann. Same result and same refusals as
// nlohmann::json::parse: anything the fast path is unsure of is read by nlohmann whole.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string_view>

namespace m3 {

class ReplyJson {
public:
    static constexpr std::size_t kLongText = 4096;  // bytes; shorter texts are left to nlohmann

    // A discarded value when the text is not JSON.
    static nlohmann::json Parse(std::string_view text);
};

}  // namespace m3
