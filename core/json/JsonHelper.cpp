/*
 * Does the parsing, writing, logging and thread hand-over that do not depend on the type being
 * converted. Both parse functions turn the JSON library's exceptions into results whose message
 * gives at most a byte position. The stoppable one feeds parser events through a small filter into
 * the library's own tree builder, so it builds its Json the usual way but can give up midway.
 * Worker jobs go through onWorker(), which pairs the work with a completion that runs after it, on
 * the main thread when a Loom exists.
 */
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

std::string JsonHelper::Dump(const Json& json, JsonFormatting formatting) {
    // Invalid UTF-8 in a text becomes U+FFFD instead of failing the whole write.
    return json.dump(formatting == JsonFormatting::Indented ? 2 : -1, ' ', false,
                     Json::error_handler_t::replace);
}

std::string JsonHelper::TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler returns memory from malloc, so it is released with free; on failure it returns
    // null and the raw type name is used below.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

namespace {

// The DOM parser's events, passed on until the stop test turns true.
class StoppableSax {
public:
    // The true makes the tree builder throw on a syntax error, which ParseUnlessStopped() catches.
    // Both result and stop are held by reference and must outlive this object.
    StoppableSax(Json& result, const std::function<bool()>& stop) : dom_(result, true), stop_(stop) {}
    bool stopped() const { return stopped_; }

    // In each event go() is asked first; returning false makes the parser abandon the text at
    // once.
    bool null() { return go() && dom_.null(); }
    bool boolean(bool v) { return go() && dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return go() && dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return go() && dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return go() && dom_.number_float(v, s);
    }
    bool string(Json::string_t& v) { return go() && dom_.string(v); }
    bool binary(Json::binary_t& v) { return go() && dom_.binary(v); }
    bool start_object(std::size_t n) { return go() && dom_.start_object(n); }
    bool key(Json::string_t& v) { return go() && dom_.key(v); }
    bool end_object() { return go() && dom_.end_object(); }
    bool start_array(std::size_t n) { return go() && dom_.start_array(n); }
    bool end_array() { return go() && dom_.end_array(); }
    // Passed on without asking go(): the tree builder throws from here, and that exception carries
    // the position.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& last, const Exception& e) {
        return dom_.parse_error(position, last, e);
    }

private:
    static constexpr unsigned kEventsPerTest = 4096;
    bool go() {
        // The stop test first runs at event 4096 and then at every further multiple, so shorter
        // texts never ask it. An empty function means the parse cannot be stopped, and once
        // stopped_ is set it stays set.
        if (++events_ % kEventsPerTest == 0 && stop_ && stop_()) stopped_ = true;
        return !stopped_;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    const std::function<bool()>& stop_;
    unsigned events_ = 0;
    bool stopped_ = false;
};

}  // namespace

plat::Result<Json> JsonHelper::ParseUnlessStopped(std::string_view text, const std::function<bool()>& stop) {
    Json result;
    StoppableSax sax(result, stop);
    try {
        const bool done = Json::sax_parse(text.begin(), text.end(), &sax);
        // Tested before done, because a stopped parse also returns false and would otherwise be
        // reported as invalid JSON.
        if (sax.stopped()) return plat::makeError(kStoppedError);
        if (!done) return plat::makeError("not valid JSON");
    } catch (const Json::parse_error& e) {
        return plat::makeError("not valid JSON at byte " + std::to_string(e.byte));
    } catch (const Json::out_of_range&) {
        return plat::makeError("not valid JSON: a number too large for its kind");
    } catch (const Json::exception&) {
        return plat::makeError("not valid JSON");
    }
    return result;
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
    // Leaves before the texts below are built, so a silent log costs nothing.
    if (!LogUtil::CanShowLog()) return;
    // The order matches the placeholders {0} to {3} in the format.
    const std::array<std::string, 4> parts{std::string(reason), std::to_string(text.size()),
                                           LogUtil::ShortText(text, kLoggedPrefix), TypeName(type)};
    LogUtil::LogError(GString::Format(
        "DeserializeObject error,Exception = {0}, length = {1}, content = {2},type = {3}", parts));
}

void JsonHelper::onWorker(std::function<void()> work, std::function<void()> done) {
    Loom* loom = Loom::Instance();
    // Without a Loom both run here, one after the other, before the call returns.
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
            // Catching here lets the work end normally, so the hand-back still follows. The
            // completion then finds whatever the work left, perhaps an empty result, and must cope
            // with that.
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

// Counts brackets only and leaves judging the syntax to the parser. With limit 2, "[[1]]" gives
// false, while "[[[" gives true at the third bracket without reading further.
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
            // From here to the closing quote brackets are plain characters: "[[[" inside a text
            // adds no depth.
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
