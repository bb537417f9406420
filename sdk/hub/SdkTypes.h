#pragma once

// Values the analytics hooks carry besides the enumerations and the two result records.

#include "sdk/hub/RecordSundry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace m3 {

// A report's short list of extra values (whole numbers or texts); meaning by reason.
using RecordData = std::variant<std::int32_t, std::string>;
using RecordDatas = std::vector<RecordData>;

// The data item at index as a whole number; none when missing or a text.
inline std::optional<std::int32_t> DataInt(const RecordDatas& datas, std::size_t index) {
    if (index >= datas.size()) return std::nullopt;
    const auto* v = std::get_if<std::int32_t>(&datas[index]);
    return v ? std::optional<std::int32_t>(*v) : std::nullopt;
}

// The data item at index as text (numbers in decimal); none when missing.
inline std::optional<std::string> DataText(const RecordDatas& datas, std::size_t index) {
    if (index >= datas.size()) return std::nullopt;
    if (const auto* v = std::get_if<std::int32_t>(&datas[index])) return std::to_string(*v);
    return std::get<std::string>(datas[index]);
}

// The end of a level as the battle reports it.
struct LevelEndReport {
    ERecordSundryType endType = ERecordSundryType::None;
    std::int32_t level_type = 0;
    std::int32_t level_id = 0;
    std::int32_t star = 0;
    std::int32_t use_time = 0;
    std::int32_t use_step = 0;
    std::int32_t score = 0;
    std::int32_t remain_step = 0;
    std::int32_t used_helper_count = 0;
    std::int32_t reborn_time = 0;
    std::int32_t target1_complete = 0, target1_total = 0;
    std::int32_t target2_complete = 0, target2_total = 0;
    std::int32_t target3_complete = 0, target3_total = 0;
    bool is_first_victory = false;
    std::int64_t create_time = 0;
};

}  // namespace m3
