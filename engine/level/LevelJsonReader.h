#pragma once

#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3 {

// LevelDataError: the one error the level reading throws. Its text names the place in the
// file ("element"[3][2][4]) and what is wrong there; the loading entries catch it and return
// it as their Result. It never leaves the level loader.
struct LevelDataError {
    std::string message;
};

// LevelJsonReader: turns a level text into a JSON tree. Level files also arrive by download,
// so the text is checked before the tree is built: a syntax error, nesting deeper than any
// level file has, or a key given twice in one object is refused with a one-line error.
class LevelJsonReader {
public:
    static constexpr int kMaxDepth = 16;  // a level file nests 4 deep at most

    // The whole text as JSON; an empty text, a bare null or a root that is not an object is
    // an error too.
    static Result<nlohmann::json> parse(std::string_view text);
};

// LevelJsonNode: one value of the level file together with where it sits, so that every read
// can name its place when it fails. Borrows the tree it points into. Every accessor either
// answers or throws LevelDataError.
class LevelJsonNode {
public:
    LevelJsonNode(const nlohmann::json& value, std::string path) : value_(&value), path_(std::move(path)) {}

    const nlohmann::json& raw() const { return *value_; }
    const std::string& path() const { return path_; }  // "" for the root

    // ---- Objects ----
    std::optional<LevelJsonNode> find(std::string_view key) const;  // requires an object
    LevelJsonNode at(std::string_view key) const;                   // required key
    bool has(std::string_view key) const { return find(key).has_value(); }
    // The members in key order (the tree keeps keys sorted; no reader here depends on the
    // order of the file).
    std::vector<std::pair<std::string, LevelJsonNode>> members() const;

    // ---- Arrays ----
    std::size_t size() const;                       // requires an array
    LevelJsonNode operator[](std::size_t i) const;  // requires an array and i < size()
    std::vector<std::int32_t> asIntList() const;    // an array of integers
    // An array of integers read in groups of groupSize; a group cut short is an error naming
    // what the group holds (e.g. "(kind, target) pairs").
    std::vector<std::int32_t> asIntGroups(std::size_t groupSize, std::string_view groupName) const;

    // ---- Numbers ----
    // An integer in the 32-bit range (3.0 reads as 3). A fraction, true, false, null, strings,
    // arrays and objects are errors, as is a number out of range.
    std::int32_t asInt() const;
    // asInt, and the value must lie in [low, high]; what names the value in the error.
    std::int32_t asIntIn(std::int32_t low, std::int32_t high, std::string_view what) const;

    void expectObject() const;
    void expectArray() const;

    [[noreturn]] void fail(std::string_view what) const;  // throws "<path>: <what>"

    // The path of a member or an element below this node.
    std::string childPath(std::string_view key) const;
    std::string childPath(std::size_t index) const;

    // A short description of the kind of a value, for errors ("a string", "null" ...).
    static const char* kindOf(const nlohmann::json& value);
    // A key from outside, quoted and kept on one printable line.
    static std::string quoted(std::string_view key);

private:
    const nlohmann::json* value_;
    std::string path_;
};

}  // namespace m3
