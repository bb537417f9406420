/*
 * Turns a number of seconds into text in two steps: CaculateTime splits it into units according to
 * the format, then ConvertTimeToString words each unit through GenerateTimeWords and joins those
 * the format shows. The split and the joining each switch on the format, so a new format needs a
 * case in both. The unit words are the only state, and they matter only when words are asked for.
 */
#include "device/CustomUtilityTimeHelper.h"

namespace m3::CustomUtility {

void TimeHelper::InitLocalization(std::string day, std::string hour, std::string minute, std::string second) {
    day_ = std::move(day);
    hour_ = std::move(hour);
    minute_ = std::move(minute);
    second_ = std::move(second);
}

TimeParts TimeHelper::CaculateTime(TimeFormat timeFormat, int64_t seconds) {
    // Integer division truncates toward zero, as the whole units of a duration do.
    TimeParts parts;
    switch (timeFormat) {
        case TimeFormat::SS: parts.seconds = seconds; break;
        // The largest unit of a format is not capped: 3725 s is 62 min 5 s here, but 1 h 2 min 5 s
        // as HH_MM_SS.
        case TimeFormat::MM_SS:
            parts.minutes = seconds / 60;
            parts.seconds = seconds % 60;
            break;
        case TimeFormat::HH_MM_SS:
            parts.hours = seconds / 3600;
            parts.minutes = seconds / 60 % 60;
            parts.seconds = seconds % 60;
            break;
        // The day formats share one full split, so a caller that takes the parts also gets units
        // the text leaves out: 90061 s as DD gives 1 day, 1 hour, 1 minute and 1 second.
        case TimeFormat::DD_HH_MM_SS:
        case TimeFormat::DD_HH_MM:
        case TimeFormat::DD_HH:
        case TimeFormat::DD:
            parts.days = seconds / 86400;
            parts.hours = seconds / 3600 % 24;
            parts.minutes = seconds / 60 % 60;
            parts.seconds = seconds % 60;
            break;
        case TimeFormat::HH_MM:
            parts.hours = seconds / 3600;
            parts.minutes = seconds / 60 % 60;
            break;
        case TimeFormat::HH: parts.hours = seconds / 3600; break;
        case TimeFormat::MM: parts.minutes = seconds / 60; break;
    }
    return parts;
}

std::string TimeHelper::GenerateTimeWords(int64_t time, std::string_view word, bool isShowTimeWords,
                                          bool isShowZeroWhenSingle, std::string_view interval) {
    std::string text;
    // Pads to two digits: 5 becomes 05, while 12 stays as it is.
    if (isShowZeroWhenSingle && time < 10) text = "0";
    text += std::to_string(time);
    if (isShowTimeWords) text += word;
    text += interval;
    return text;
}

std::string TimeHelper::ConvertTimeToString(int64_t time, TimeFormat timeFormat, bool isShowTimeWords,
                                            bool isShowZeroWhenSingle, bool isShowZeroWhenZero,
                                            std::string_view interval) const {
    TimeParts parts;
    return ConvertTimeToString(time, timeFormat, isShowTimeWords, isShowZeroWhenSingle, isShowZeroWhenZero,
                               interval, parts);
}

std::string TimeHelper::ConvertTimeToString(int64_t time, TimeFormat timeFormat, bool isShowTimeWords,
                                            bool isShowZeroWhenSingle, bool isShowZeroWhenZero,
                                            std::string_view interval, TimeParts& parts) const {
    parts = CaculateTime(timeFormat, time);
    auto part = [&](int64_t value, const std::string& word, std::string_view separator) {
        // A unit left out takes its separator with it: 3605 s as HH_MM_SS with words, a space as
        // interval and zeros hidden gives "1时 5秒".
        if (value > 0 || isShowZeroWhenZero)
            return GenerateTimeWords(value, word, isShowTimeWords, isShowZeroWhenSingle, separator);
        return std::string();
    };
    const std::string day = part(parts.days, day_, interval);
    const std::string hour = part(parts.hours, hour_, timeFormat == TimeFormat::DD_HH ? "" : interval);
    // Minutes end the text in these two formats, so no separator follows them.
    const bool minuteLast = timeFormat == TimeFormat::HH_MM || timeFormat == TimeFormat::DD_HH_MM;
    const std::string minute = part(parts.minutes, minute_, minuteLast ? "" : interval);
    // Zero seconds never vanish: with zeros hidden they become a bare "0" without word or padding,
    // so SS still has text for a time of 0.
    const std::string second =
        (parts.seconds > 0 || isShowZeroWhenZero)
            ? GenerateTimeWords(parts.seconds, second_, isShowTimeWords, isShowZeroWhenSingle, "")
            : std::string("0");
    switch (timeFormat) {
        case TimeFormat::SS: return second;
        case TimeFormat::MM_SS: return minute + second;
        case TimeFormat::HH_MM_SS: return hour + minute + second;
        case TimeFormat::DD_HH_MM_SS: return day + hour + minute + second;
        case TimeFormat::DD_HH_MM: return day + hour + minute;
        case TimeFormat::DD_HH: return day + hour;
        case TimeFormat::DD: return day;
        case TimeFormat::HH: return hour;
        case TimeFormat::MM: return minute;
        case TimeFormat::HH_MM: return hour + minute;
    }
    // Reached only by a value outside the enum, such as one cast from a number; its parts are all
    // zero.
    return {};
}

}  // namespace m3::CustomUtility
