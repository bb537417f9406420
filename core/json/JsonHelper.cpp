#include "core/json/JsonHelper.h"

#include "core/log/GString.h"
#include "core/log/LogUtil.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cxxabi.h>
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

void JsonHelper::logNotAnObject(const std::type_info& type) {
    LogUtil::LogError("ConvertObjectToJTokenWithOldJToken error,oldJToken is null!type = " + TypeName(type));
}

}  // namespace m3
