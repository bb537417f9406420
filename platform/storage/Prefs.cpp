/*
 * Keeps typed settings in a sorted map and mirrors them to one JSON document with a section each
 * for strings, ints and floats. Setters change the map and raise dirty_; save writes the map
 * through Files::writeAtomic and lowers the flag on success. load builds a fresh map and puts it
 * in place once the document has proved usable, dropping unsaved changes, so it belongs before the
 * first set. A faulty file raises damaged_, which makes the next write move that file aside first.
 */
#include "platform/storage/Prefs.h"

#include "platform/base/Log.h"
#include "platform/storage/FileReader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <utility>

namespace m3::plat {

namespace {

using Json = nlohmann::json;

// Written by serialize and demanded by load: a file with another number loads nothing.
constexpr int kPrefsFormat = 1;

// Json::dump throws on text that is not UTF-8, so keys and texts are tested before they enter the
// store. The lead byte gives the number of continuation bytes, and the decoded code point is then
// range-checked.
bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra;
        uint32_t code;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the sequence's last byte: with E2 82 alone, extra is 2 and
        // index 2 is already past the end.
        if (i + extra >= text.size()) return false;  // cut off
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // A continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code that needs each length, indexed by extra: C0 AF decodes to 0x2F, below
        // 0x80, and is refused as overlong. Surrogates are not valid in UTF-8 either.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (code < kMin[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// JSON has no NaN or infinities; those floats are stored as these texts.
Json floatToJson(float value) {
    // Left as numbers these would be dumped as null, which load skips as not a number.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return value;
}

}  // namespace

Prefs::Prefs(Log& log) : log_(log) {}

Prefs::Prefs(Log& log, std::filesystem::path file) : log_(log), file_(std::move(file)) {}

Result<> Prefs::load() {
    if (file_.empty()) return {};
    Files::removeStaleTemporaries(file_);
    damaged_ = false;  // what matters is the file as it is now
    ReadFault fault = ReadFault::None;
    Result<std::string> text = FileReader::read(file_, &fault, file_.parent_path());
    // No file is no fault: the store is emptied and damaged_ stays false, so save has nothing to
    // set aside.
    if (!text && fault == ReadFault::Missing) {
        values_.clear();
        dirty_ = false;
        return {};
    }
    // Whatever is wrong with the file, the first write must not destroy it: it is kept aside.
    const auto damaged = [&](std::string message) {
        damaged_ = true;
        return makeError(std::move(message));
    };
    // From here until the new map is moved in, a return leaves values_ and dirty_ alone, so a
    // failed load loses no settings.
    if (!text) return damaged(text.error() + "; nothing loaded");
    const std::string where = file_.string() + ": ";

    Json root;
    try {
        root = Json::parse(text.value());
    } catch (const Json::parse_error& e) {
        return damaged(where + "not valid JSON (byte " + std::to_string(e.byte) + "); nothing loaded");
    } catch (const Json::exception&) {
        // A number beyond a double ("1e999") is reported apart from syntax errors.
        return damaged(where + "not valid JSON (a number too large); nothing loaded");
    }
    if (!root.is_object()) return damaged(where + "the top level is not an object; nothing loaded");
    const auto format = root.find("format");
    // The type test comes first because get throws on a text. 1.0 is refused too, since it parses
    // as a float.
    if (format == root.end() || !format->is_number_integer() || format->get<int64_t>() != kPrefsFormat) {
        return damaged(where + "\"format\" is missing or not " + std::to_string(kPrefsFormat) +
                       "; nothing loaded");
    }

    // An entry that cannot be read is skipped; the others load.
    std::map<std::string, Value, std::less<>> loaded;
    std::string firstFault;
    int skipped = 0;
    const auto skip = [&](const std::string& message) {
        if (skipped++ == 0) firstFault = message;
    };
    // The order decides between sections: a key with a text in strings and a number in ints keeps
    // the text, and the int is counted as skipped. An absent section is no fault.
    for (const char* section : {"strings", "ints", "floats"}) {
        const auto it = root.find(section);
        if (it == root.end()) continue;
        if (!it->is_object()) {
            skip(where + "\"" + section + "\" is not an object");
            continue;
        }
        for (const auto& [key, value] : it->items()) {
            const std::string at = where + "\"" + section + "\" entry '" + key + "' ";
            if (loaded.contains(key)) {
                skip(at + "appears twice");
            } else if (section[0] == 's') {
                if (value.is_string()) {
                    loaded[key] = value.get<std::string>();
                } else {
                    skip(at + "is not a text");
                }
            } else if (section[0] == 'i') {
                const bool integer = value.is_number_integer();
                // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t
                // would turn into -1 and pass. Here 2147483647 fits and 2147483648 does not.
                const bool fits =
                    integer && (value.is_number_unsigned()
                                    ? value.get<uint64_t>() <= std::numeric_limits<int32_t>::max()
                                    : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                          value.get<int64_t>() <= std::numeric_limits<int32_t>::max());
                if (!integer) {
                    skip(at + "is not an integer");
                } else if (!fits) {
                    skip(at + "does not fit 32 bits");
                } else {
                    loaded[key] = static_cast<int32_t>(value.get<int64_t>());
                }
            } else if (value.is_number()) {
                // Narrowed only inside the float range: converting a larger double is undefined.
                const double number = value.get<double>();
                if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
                    skip(at + "does not fit a float");
                } else {
                    loaded[key] = static_cast<float>(number);
                }
            } else if (value == "nan") {
                loaded[key] = std::numeric_limits<float>::quiet_NaN();
            } else if (value == "inf" || value == "-inf") {
                const float inf = std::numeric_limits<float>::infinity();
                loaded[key] = value == "inf" ? inf : -inf;
            } else {
                skip(at + "is not a number");
            }
        }
    }
    values_ = std::move(loaded);
    dirty_ = false;
    if (skipped > 0) {
        // The store is not dirty now, so the file stays as it is until a change is saved; that
        // save moves it aside first, which preserves the skipped entries.
        return damaged(firstFault + "; " + std::to_string(skipped) + (skipped == 1 ? " entry" : " entries") +
                       " skipped, the rest loaded");
    }
    return {};
}

std::filesystem::path Prefs::backupFile() const {
    std::filesystem::path backup = file_;
    backup += ".damaged";
    return backup;
}

bool Prefs::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::string Prefs::getString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const auto* text = std::get_if<std::string>(&it->second);
    // The fallback serves absent keys only; a key holding an int or a float gives an empty text.
    return text ? *text : std::string();
}

int32_t Prefs::getInt(std::string_view key, int32_t fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* n = std::get_if<int32_t>(&it->second);
    // With a text stored under the key, getInt(key, 7) gives 0, not 7.
    return n ? *n : 0;
}

float Prefs::getFloat(std::string_view key, float fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* f = std::get_if<float>(&it->second);
    return f ? *f : 0.0f;
}

bool Prefs::checkText(std::string_view what, std::string_view text) const {
    if (isUtf8(text)) return true;
    log_.error(std::string("prefs: ") + std::string(what) + " is not valid UTF-8; nothing stored");
    return false;
}

void Prefs::put(std::string_view key, Value value) {
    if (!checkText("a key", key)) return;
    auto it = values_.find(key);
    // std::less<> lets find take a string_view, so a std::string key is built just for a new
    // entry.
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    dirty_ = true;
}

void Prefs::setString(std::string_view key, std::string_view value) {
    // A key that is not UTF-8 appears as ? in the message. put tests the key in turn, so nothing
    // is stored when either one is invalid.
    if (!checkText("the text of '" + std::string(isUtf8(key) ? key : "?") + "'", value)) return;
    put(key, std::string(value));
}

void Prefs::setInt(std::string_view key, int32_t value) {
    put(key, value);
}

void Prefs::setFloat(std::string_view key, float value) {
    put(key, value);
}

void Prefs::deleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Prefs::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

// The three sections are written even when empty. Keys come out sorted, so equal contents give
// equal text.
std::string Prefs::serialize() const {
    Json strings = Json::object();
    Json ints = Json::object();
    Json floats = Json::object();
    for (const auto& [key, value] : values_) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            strings[key] = *text;
        } else if (const auto* n = std::get_if<int32_t>(&value)) {
            ints[key] = *n;
        } else {
            floats[key] = floatToJson(std::get<float>(value));
        }
    }
    Json root = {{"format", kPrefsFormat}, {"strings", strings}, {"ints", ints}, {"floats", floats}};
    return root.dump(1) + "\n";
}

Result<> Prefs::save() {
    if (!dirty_) return {};
    if (file_.empty()) {
        dirty_ = false;
        return {};
    }
    if (damaged_) {
        // Kept under backupFile(), or with "-1", "-2" ... added when something stands there: an
        // earlier backup, or whatever holds that name, is never deleted or replaced. The log line
        // names the file used.
        std::filesystem::path keptAs = backupFile();
        std::error_code ec;
        // symlink_status makes a dangling link count as taken. With prefs.json.damaged and
        // prefs.json.damaged-1 present, the file goes to prefs.json.damaged-2.
        for (int n = 1;
             std::filesystem::symlink_status(keptAs, ec).type() != std::filesystem::file_type::not_found;
             ++n) {
            keptAs = backupFile();
            keptAs += "-" + std::to_string(n);
        }
        // Must happen before writeAtomic, whose rename would replace the damaged file.
        std::filesystem::rename(file_, keptAs, ec);
        // A file that has vanished since load leaves nothing to keep, so the write goes ahead.
        if (ec && ec != std::errc::no_such_file_or_directory) {
            return makeError(file_.string() + ": cannot keep the damaged file as " + keptAs.string() + ": " +
                             ec.message() + "; not replaced");
        }
        // Lowered before the write: should that fail, the damaged file is already aside and the
        // next save must not move anything again.
        damaged_ = false;
        if (!ec) log_.warning("prefs: the damaged file was kept as " + keptAs.string());
    }
    Result<> written = Files::writeAtomic(file_, serialize(), hook_);
    if (!written) return written;  // still dirty: the next save tries again
    dirty_ = false;
    ++writes_;
    // Forgotten after a success, so the same failure coming back later is logged again.
    lastError_.clear();
    return {};
}

void Prefs::saveIfDirty() {
    if (!dirty_) return;
    Result<> saved = save();
    // The same error met on 100 frames in a row gives one log line; dirty_ stays up, so the next
    // call tries again.
    if (saved || saved.error() == lastError_) return;  // one log line per new kind of failure
    lastError_ = saved.error();
    log_.error("prefs: " + saved.error());
}

}  // namespace m3::plat
