/*
 * Supplies the app's configured identity, the names built from it, byte scrambling, texts for
 * addresses and sizes, and calendar-day checks. The identity getters read the current config on
 * each call and give empty text while there is none, so a path built then has empty parts, as in
 * "android__/baseAB". The only state kept here is the scrambling key, which must be in place
 * before Encry will touch a buffer.
 */
#include "launcher/LauncherHelpers.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#ifndef M3_LAUNCHER_ENCRY_KEY
#define M3_LAUNCHER_ENCRY_KEY ""
#endif

namespace m3::launcher {

namespace {

const GameConfig* config() {
    return GameConfig::TryCurrent();
}

// A space counts as printable. Bytes from 0x80 up are refused either way: a signed char puts them
// below 0x20, an unsigned one above 0x7e.
bool isKeyText(std::string_view key) {
    if (key.size() != Util::kEncryKeyLength) return false;
    for (const char c : key)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

// Set up on first use. Build text that fails the check becomes an empty string, which the
// functions below read as no key.
std::string& encryKey() {
    static std::string key =
        isKeyText(M3_LAUNCHER_ENCRY_KEY) ? std::string(M3_LAUNCHER_ENCRY_KEY) : std::string();
    return key;
}

std::string oneDecimal(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

std::chrono::year_month_day dayOf(LocalDateTime date) {
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(date));
}

}  // namespace

// A slash is escaped too, so this takes one segment and not a whole path. A second call would
// escape the percent signs again.
std::string UrlEncode(std::string_view segment) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(segment.size());
    for (const char c : segment) {
        // Unsigned, so 0xE9 splits into 14 and 9 and gives "%E9"; a negative char would index
        // outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (keep) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

const char* ToString(EHotfixABType type) {
    switch (type) {
        case EHotfixABType::baseAB: return "baseAB";
        case EHotfixABType::hotfixAB_debug: return "hotfixAB_debug";
        case EHotfixABType::hotfixAB_release: return "hotfixAB_release";
        case EHotfixABType::hotfixAB_release_updateJson: return "hotfixAB_release_updateJson";
    }
    return "";
}

std::string CommonHelper::GetAppVersion() {
    return config() != nullptr ? config()->VersionName : std::string();
}

std::string CommonHelper::GetChannel() {
    return config() != nullptr ? config()->Channel : std::string();
}

std::string CommonHelper::GetPackageName() {
    return config() != nullptr ? config()->PackageName : std::string();
}

std::string CommonHelper::GetHotfixABPath(EHotfixABType type) {
    return GetProtoPlatform() + "_" + GetPackageName() + "_" + GetAppVersion() + "/" + ToString(type);
}

// The package comes first here but the platform comes first in GetHotfixABPath, so the two forms
// are not interchangeable.
std::string CommonHelper::CombineVersionFoldName(std::string_view packageName, std::string_view platform,
                                                 std::string_view appVersion, std::int32_t resVersion) {
    std::string name = std::string(packageName) + "_" + std::string(platform) + "_" + std::string(appVersion);
    if (resVersion != 0) name += "_" + std::to_string(resVersion);
    return name;
}

plat::Result<> Util::SetEncryKey(std::string_view key) {
    if (!isKeyText(key)) return plat::makeError("the scrambling key is not 32 printable ASCII characters");
    encryKey() = std::string(key);
    return {};
}

bool Util::HasEncryKey() {
    return !encryKey().empty();
}

plat::Result<> Util::Encry(std::span<std::uint8_t> buffer, std::size_t startIndex) {
    const std::string& key = encryKey();
    if (key.empty()) return plat::makeError("no scrambling key is set");
    // The key position follows the index in the whole buffer: startIndex 40 begins with key
    // character 40 % 32 = 8. A startIndex past the end changes nothing and still succeeds.
    for (std::size_t i = startIndex; i < buffer.size(); ++i)
        buffer[i] = static_cast<std::uint8_t>(buffer[i] ^ static_cast<std::uint8_t>(key[i % key.size()]));
    return {};
}

std::string Util::ToDownLoadSize(std::uint64_t size) {
    constexpr std::uint64_t kMiB = 1048576;
    // 1536 gives "1.5K", exactly 1 MiB still gives "1024.0K", and 1572864 gives "1.5M".
    if (size <= kMiB) return oneDecimal(static_cast<float>(size) / 1024.0F) + "K";
    return oneDecimal(static_cast<float>(size) / static_cast<float>(kMiB)) + "M";
}

bool TimeHelper::CheckIsTheSameDay(LocalDateTime first, LocalDateTime second) {
    return dayOf(first) == dayOf(second);
}

bool TimeHelper::CheckIsTheSameDay(const plat::ClockSource& clock, std::int64_t first, std::int64_t second) {
    return CheckIsTheSameDay(m3::TimeHelper::ConvertTimestampToDateTime(clock, first),
                             m3::TimeHelper::ConvertTimestampToDateTime(clock, second));
}

// Compares dates, not a span of 24 hours: 23:59 on 31 January and 00:01 on 1 February count as one
// day apart.
bool TimeHelper::IsAddOne(LocalDateTime first, LocalDateTime second) {
    const std::chrono::sys_days next = std::chrono::sys_days(dayOf(first)) + std::chrono::days(1);
    return std::chrono::year_month_day(next) == dayOf(second);
}

}  // namespace m3::launcher
