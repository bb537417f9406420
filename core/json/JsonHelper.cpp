#include "core/json/JsonHelper.h"

#include "core/log/GString.h"
#include "core/log/LogUtil.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>

namespace m3 {

namespace {

constexpr std::size_t kLoggedPrefix = 32;  // characters of a failed text shown in the log

}  // namespace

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
            if (digits < 6) micros = micros * 10 + (text[at] - '0');
            ++digits;
            ++at;
        }
        if (digits == 0) return std::nullopt;
        for (int i = digits; i < 6; ++i) micros *= 10;
    }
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
    if (!date.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    return sys_days(date) + hours(h) + minutes(mi) + seconds(sec) + microseconds(micros) -
           minutes(offsetMinutes);
}

std::string JsonHelper::Dump(const Json& json, JsonFormatting formatting) {
    // Invalid UTF-8 in a text becomes U+FFFD instead of failing the whole write.
    return json.dump(formatting == JsonFormatting::Indented ? 2 : -1, ' ', false,
                     Json::error_handler_t::replace);
}

std::string JsonHelper::TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

plat::Result<Json> JsonHelper::parse(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The parser's own message quotes the text it read last; only the position is safe.
        return plat::makeError("not valid JSON at byte " + std::to_string(e.byte));
    } catch (const Json::out_of_range&) {
        // A number beyond a double ("1e999"): the parser reports it apart from syntax errors.
        return plat::makeError("not valid JSON: a number too large for its kind");
    } catch (const Json::exception&) {
        return plat::makeError("not valid JSON");
    }
}

void JsonHelper::logReadFailure(std::string_view reason, std::string_view text, const std::type_info& type) {
    if (!LogUtil::CanShowLog()) return;
    const std::array<std::string, 4> parts{std::string(reason), std::to_string(text.size()),
                                           LogUtil::ShortText(text, kLoggedPrefix), TypeName(type)};
    LogUtil::LogError(GString::Format(
        "DeserializeObject error,Exception = {0}, length = {1}, content = {2},type = {3}", parts));
}

void JsonHelper::onWorker(std::function<void()> work, std::function<void()> done) {
    Loom* loom = Loom::Instance();
    if (loom == nullptr) {
        work();
        done();
        return;
    }
    // The worker's hand-back is queued once more from the main thread, so the callback never
    // runs in the frame of the call.
    auto finish = [loom, done = std::move(done)] { loom->QueueOnMainThread(done); };
    // A work that throws is logged by the Loom; the callback still hears, through done.
    loom->RunWorkThreadThenMainThread(
        [work = std::move(work)] {
            try {
                work();
            } catch (const std::exception& e) {
                LogUtil::LogError(std::string("JsonHelper: the work failed: ") + e.what());
            } catch (...) {
                LogUtil::LogError("JsonHelper: the work failed with an unknown exception");
            }
        },
        std::move(finish));
}

bool JsonHelper::logNotRunning() {
    if (Loom::Instance() != nullptr) return false;
    LogUtil::LogError("DeserializeObjectAsync失败，只有在运行时才能异步反序列化!");
    return true;
}

void JsonHelper::logNullSimpleValue() {
    LogUtil::LogError("GetSimpleTypeJsonValue error,obj is null!");
}

void JsonHelper::logNotAnObject(const std::type_info& type) {
    LogUtil::LogError("ConvertObjectToJTokenWithOldJToken error,oldJToken is null!type = " + TypeName(type));
}

bool JsonHelper::NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inText = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inText = false;
            }
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace m3
