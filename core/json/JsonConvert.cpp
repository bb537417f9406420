/*
 * Words the errors of JSON reading and converts times to and from text. A JsonPath is a chain of
 * steps linked to their parents, and fail turns that chain into the place named in the
 * JsonReadError it throws. DateTimeText and ParseDateTime belong together: for the years 0 to
 * 9999, text from the first reads back as the same microsecond.
 */
#include "core/json/JsonConvert.h"

#include "core/log/GString.h"
#include "core/log/LogUtil.h"

#include <algorithm>
#include <cstdio>

namespace m3 {

// The parent's text comes first, so the recursion writes from the top down: member "a", index 3,
// member "b" gives a[3].b. The parents are plain pointers and must still be alive here.
std::string JsonPath::text() const {
    std::string result;
    if (parent != nullptr) result = parent->text();
    switch (kind) {
        case Kind::Top: break;
        case Kind::Member:
            if (!result.empty()) result += '.';
            result.append(name);
            break;
        case Kind::Index: result.append("[").append(std::to_string(index)).append("]"); break;
        case Kind::Key: result.append("[\"").append(LogUtil::ShortText(name, 40)).append("\"]"); break;
    }
    return result;
}

void JsonConvert::fail(const JsonPath& path, std::string_view expected) {
    const std::string where = path.text();
    const std::string subject =
        where.empty() ? std::string("the value") : GString::Concat("member \"", where, "\"");
    throw JsonReadError(GString::Concat(subject, ": expected ", expected));
}

bool JsonConvert::isIgnored(std::span<const std::string> ignored, std::string_view name) {
    return std::find(ignored.begin(), ignored.end(), name) != ignored.end();
}

std::string JsonConvert::DateTimeText(std::chrono::sys_time<std::chrono::microseconds> time) {
    using namespace std::chrono;
    // Rounds down, not towards zero, so the time of day stays non-negative before 1970 as well:
    // one microsecond before the epoch gives 1969-12-31T23:59:59.999999Z.
    const sys_days day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss<microseconds> clock(time - day);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    std::string out = text;
    if (const auto micros = clock.subseconds().count(); micros != 0) {
        std::snprintf(text, sizeof text, ".%06lld", static_cast<long long>(micros));
        out += text;
    }
    return out + "Z";
}

std::optional<std::chrono::sys_time<std::chrono::microseconds>> JsonConvert::ParseDateTime(
    std::string_view text) {
    using namespace std::chrono;
    std::size_t at = 0;
    // Reads exactly width digits, with no sign or space allowed, and moves on only when all of
    // them are there.
    const auto number = [&](std::size_t width, int& out) {
        if (at + width > text.size()) return false;
        out = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const char c = text[at + i];
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        at += width;
        return true;
    };
    // Moves past a wrong character too; that does no harm because each caller gives up on false.
    const auto expect = [&](char c) { return at < text.size() && text[at++] == c; };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!number(4, y) || !expect('-') || !number(2, mo) || !expect('-') || !number(2, d)) return std::nullopt;
    if (at >= text.size() || (text[at] != 'T' && text[at] != ' ')) return std::nullopt;
    ++at;
    if (!number(2, h) || !expect(':') || !number(2, mi) || !expect(':') || !number(2, sec))
        return std::nullopt;
    long long micros = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        int digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // Digits after the sixth are skipped, not rounded. Shorter fractions are scaled up
            // below: ".5" reads as 5 and is multiplied by ten five times, giving 500000.
            if (digits < 6) micros = micros * 10 + (text[at] - '0');
            ++digits;
            ++at;
        }
        if (digits == 0) return std::nullopt;
        for (int i = digits; i < 6; ++i) micros *= 10;
    }
    // Stays zero for "Z" and also when the text ends without a zone, which is therefore read as
    // UTC.
    int offsetMinutes = 0;
    if (at < text.size()) {
        if (text[at] == 'Z' && at + 1 == text.size()) {
            ++at;
        } else if (text[at] == '+' || text[at] == '-') {
            const int sign = text[at++] == '-' ? -1 : 1;
            int oh = 0, om = 0;
            if (!number(2, oh) || !expect(':') || !number(2, om) || oh > 23 || om > 59) return std::nullopt;
            offsetMinutes = sign * (oh * 60 + om);
        } else {
            return std::nullopt;
        }
    }
    if (at != text.size()) return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Has to come before the conversion to sys_days: number() accepts any digits, so a date such
    // as 30 February is caught only here. A leap second written as 60 is refused.
    if (!date.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    // The offset is subtracted to reach UTC: 12:00 at +02:00 has 120 offset minutes and becomes
    // 10:00.
    return sys_days(date) + hours(h) + minutes(mi) + seconds(sec) + microseconds(micros) -
           minutes(offsetMinutes);
}

}  // namespace m3
