#pragma once

// CustomUtility::TimeHelper: a duration in seconds as text (02:15, 3天 4时). The unit words are
// the helper's own state; localisation replaces them through InitLocalization.

#include <cstdint>
#include <string>
#include <string_view>

namespace m3::CustomUtility {

enum class TimeFormat : int32_t {
    SS = 0,
    MM_SS = 1,
    HH_MM_SS = 2,
    DD_HH_MM_SS = 3,
    DD_HH_MM = 4,
    DD_HH = 5,
    DD = 6,
    HH = 7,
    MM = 8,
    HH_MM = 9,
};

struct TimeParts {
    int64_t days = 0;
    int64_t hours = 0;
    int64_t minutes = 0;
    int64_t seconds = 0;

    friend bool operator==(const TimeParts&, const TimeParts&) = default;
};

class TimeHelper {
public:
    void InitLocalization(std::string day, std::string hour, std::string minute, std::string second);

    std::string ConvertTimeToString(int64_t time, TimeFormat timeFormat, bool isShowTimeWords,
                                    bool isShowZeroWhenSingle, bool isShowZeroWhenZero,
                                    std::string_view interval) const;
    std::string ConvertTimeToString(int64_t time, TimeFormat timeFormat, bool isShowTimeWords,
                                    bool isShowZeroWhenSingle, bool isShowZeroWhenZero,
                                    std::string_view interval, TimeParts& parts) const;

    // Splits the seconds as the format shows them; a format without a rule gives all zeros.
    static TimeParts CaculateTime(TimeFormat timeFormat, int64_t seconds);
    static std::string GenerateTimeWords(int64_t time, std::string_view word, bool isShowTimeWords,
                                         bool isShowZeroWhenSingle, std::string_view interval);

    const std::string& dayWord() const { return day_; }

private:
    std::string day_ = "天";
    std::string hour_ = "时";
    std::string minute_ = "分";
    std::string second_ = "秒";
};

}  // namespace m3::CustomUtility
