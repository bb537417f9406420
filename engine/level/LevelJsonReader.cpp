/*
 * Turns level text into a JSON tree and gives typed, checked access to its values, with errors
 * that say where in the file the fault lies. LevelJsonReader::parse runs a streaming check first,
 * then builds the tree and accepts an object as its root; its failures come back as an error
 * Result. From there LevelJsonNode walks the tree, each child node carrying its path from the
 * root. A wrong type, missing key or bad number found by a node is thrown as LevelDataError
 * through fail, so code that reads nodes must be ready to catch it.
 */
#include "engine/level/LevelJsonReader.h"

#include <cmath>
#include <limits>
#include <set>

namespace m3 {

using json = nlohmann::json;

namespace {

// The result is a suffix to append to parentPath, not a whole path. Key "a" at the top, then index
// 2, then key "b" reads "a"[2]["b"].
std::string keySelector(const std::string& parentPath, std::string_view key) {
    // Top-level keys read as "key", deeper ones as ["key"].
    return parentPath.empty() ? LevelJsonNode::quoted(key) : "[" + LevelJsonNode::quoted(key) + "]";
}

// First pass over the text, before any tree is built: refuses nesting deeper than a level
// file has and keys given twice in one object (the tree would keep only one of them).
class TextChecker : public nlohmann::json_sax<json> {
public:
    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }

    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    // Returning false stops the parse at once, so error_ keeps this message. The full key is
    // compared, while the message shows a shortened one.
    bool key(string_t& key) override {
        Frame& frame = frames_.back();
        if (!frame.keys.insert(key).second) {
            const std::string where = containerPath();
            error_ =
                (where.empty() ? "" : where + ": ") + "key " + LevelJsonNode::quoted(key) + " is given twice";
            return false;
        }
        frame.key = key;
        return true;
    }

    // Errors without a position, such as a number too large for a double, lack " at line " and
    // keep the library's whole text.
    bool parse_error(std::size_t, const std::string&, const json::exception& ex) override {
        std::string what = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 4: ..." -> from "line".
        const auto at = what.find(" at line ");
        what = at == std::string::npos ? what : what.substr(at + 4);
        error_ = "not valid JSON: " + what;
        return false;
    }

    const std::string& error() const { return error_; }

private:
    struct Frame {
        bool object = false;
        std::set<std::string> keys;  // objects: keys seen so far
        std::string key;             // objects: the member being read
        std::size_t next = 0;        // arrays: index of the next element
    };

    // Counts an array element as it begins. Object members are tracked by key instead, and a root
    // value has no frame to count in.
    bool value() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().next;
        return true;
    }

    bool open(bool object) {
        // The new container is itself an element of its parent, so the parent is counted before
        // the new frame is pushed; containerPath relies on this.
        value();
        // The root takes one level, so kMaxDepth nested containers pass and the next one is
        // refused. It has no frame yet, so the path in the message is that of its parent.
        if (static_cast<int>(frames_.size()) >= LevelJsonReader::kMaxDepth) {
            const std::string where = containerPath();
            error_ = (where.empty() ? "" : where + ": ") + "nested deeper than " +
                     std::to_string(LevelJsonReader::kMaxDepth) + " levels";
            return false;
        }
        frames_.push_back(Frame{object, {}, {}, 0});
        return true;
    }

    bool close() {
        frames_.pop_back();
        return true;
    }

    // The path of the innermost open container, in the notation of LevelJsonNode.
    std::string containerPath() const {
        std::string path;
        // The last frame is left out because its key or index would point at something inside the
        // innermost container, not at the container itself. With just the root open the path is
        // empty.
        for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
            const Frame& frame = frames_[i];
            // next has already moved past the element being read: inside the third element it is
            // 3, which gives [2]. An array with a container open inside it has next of at least 1,
            // so the subtraction cannot wrap.
            path += frame.object ? keySelector(path, frame.key) : "[" + std::to_string(frame.next - 1) + "]";
        }
        return path;
    }

    std::vector<Frame> frames_;
    std::string error_;
};

}  // namespace

Result<json> LevelJsonReader::parse(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return makeError("the level text is empty");
    }
    TextChecker checker;
    // Must come before the tree is built, since the tree no longer shows that a key was given
    // twice.
    if (!json::sax_parse(text, &checker)) {
        return makeError(checker.error().empty() ? "not valid JSON" : checker.error());
    }
    // With exceptions turned off, a failed parse yields a discarded value, which the next line
    // tests.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return makeError("not valid JSON");
    if (root.is_null()) return makeError("the level is null");
    if (!root.is_object()) {
        return makeError(std::string("the level is ") + LevelJsonNode::kindOf(root) + ", not an object");
    }
    return root;
}

// ---- LevelJsonNode ----

const char* LevelJsonNode::kindOf(const json& value) {
    // Booleans are named by their value, so a message reads "found true".
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        case json::value_t::number_float: return "a fractional number";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        default: return "an unknown value";
    }
}

std::string LevelJsonNode::quoted(std::string_view key) {
    constexpr std::size_t kMaxShown = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < key.size() && i < kMaxShown; ++i) {
        // Without the cast, bytes of 0x80 and above could be negative where char is signed, and
        // UTF-8 text would turn into question marks.
        const auto c = static_cast<unsigned char>(key[i]);
        out += (c < 0x20 || c == 0x7f) ? '?' : key[i];
    }
    if (key.size() > kMaxShown) out += "...";
    out += '"';
    return out;
}

void LevelJsonNode::fail(std::string_view what) const {
    throw LevelDataError{path_.empty() ? std::string(what) : path_ + ": " + std::string(what)};
}

std::string LevelJsonNode::childPath(std::string_view key) const {
    return path_ + keySelector(path_, key);
}

std::string LevelJsonNode::childPath(std::size_t index) const {
    return path_ + "[" + std::to_string(index) + "]";
}

void LevelJsonNode::expectObject() const {
    if (!value_->is_object()) fail(std::string("expected an object, found ") + kindOf(*value_));
}

void LevelJsonNode::expectArray() const {
    if (!value_->is_array()) fail(std::string("expected an array, found ") + kindOf(*value_));
}

// A key that is present with the value null still gives a node; nullopt means the key is absent.
// Calling this on a non-object throws.
std::optional<LevelJsonNode> LevelJsonNode::find(std::string_view key) const {
    expectObject();
    const auto it = value_->find(key);
    if (it == value_->end()) return std::nullopt;
    return LevelJsonNode(*it, childPath(key));
}

LevelJsonNode LevelJsonNode::at(std::string_view key) const {
    std::optional<LevelJsonNode> found = find(key);
    // Reported at the parent's path, as the missing child has none.
    if (!found) fail("missing key " + quoted(key));
    return *found;
}

// Members come in sorted key order, not file order, because nlohmann::json keeps objects in a
// sorted map.
std::vector<std::pair<std::string, LevelJsonNode>> LevelJsonNode::members() const {
    expectObject();
    std::vector<std::pair<std::string, LevelJsonNode>> out;
    out.reserve(value_->size());
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        out.emplace_back(it.key(), LevelJsonNode(it.value(), childPath(it.key())));
    }
    return out;
}

std::size_t LevelJsonNode::size() const {
    expectArray();
    return value_->size();
}

LevelJsonNode LevelJsonNode::operator[](std::size_t i) const {
    // size() also rejects a non-array, and the bounds test is needed because the library does not
    // check an index on a const array.
    if (i >= size()) fail("has no entry " + std::to_string(i));
    return LevelJsonNode((*value_)[i], childPath(i));
}

// The parser stores negative integers as signed and others as unsigned, so both cases are needed.
// A break leads to the range error at the end: 2147483648 ends there, while 5.0 and 1e3 are
// accepted as 5 and 1000.
std::int32_t LevelJsonNode::asInt() const {
    constexpr auto kLow = std::numeric_limits<std::int32_t>::min();
    constexpr auto kHigh = std::numeric_limits<std::int32_t>::max();
    switch (value_->type()) {
        case json::value_t::number_integer: {
            const auto v = value_->get<std::int64_t>();
            if (v >= kLow && v <= kHigh) return static_cast<std::int32_t>(v);
            break;
        }
        case json::value_t::number_unsigned: {
            const auto v = value_->get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(kHigh)) return static_cast<std::int32_t>(v);
            break;
        }
        case json::value_t::number_float: {
            // Every value of a level is a whole number: a fraction (a row of 0.5, a column of
            // 8.9) is a fault of the file, not a count to round.
            const double v = value_->get<double>();
            // Tested before the cast, which is undefined for a double that does not fit. Integers
            // too long for 64 bits also arrive here as doubles.
            if (!std::isfinite(v) || v < kLow || v > kHigh) break;
            if (v != std::trunc(v)) fail("expected an integer, found the fraction " + value_->dump());
            return static_cast<std::int32_t>(v);
        }
        default: fail(std::string("expected an integer, found ") + kindOf(*value_));
    }
    fail("number out of range");
}

// Both bounds are inclusive. With low 1, high 32 and what "column", a 33 fails with "column 33 is
// not in 1..32".
std::int32_t LevelJsonNode::asIntIn(std::int32_t low, std::int32_t high, std::string_view what) const {
    const std::int32_t v = asInt();
    if (v < low || v > high) {
        fail(std::string(what) + " " + std::to_string(v) + " is not in " + std::to_string(low) + ".." +
             std::to_string(high));
    }
    return v;
}

std::vector<std::int32_t> LevelJsonNode::asIntList() const {
    const std::size_t n = size();
    std::vector<std::int32_t> out;
    out.reserve(n);
    // Going through operator[] gives each element its own path, so a bad entry is reported with
    // its index.
    for (std::size_t i = 0; i < n; ++i) out.push_back((*this)[i].asInt());
    return out;
}

// Returns the flat list, not split into groups. With groupSize 3, 6 values pass and 7 fail; an
// empty array passes as zero groups. groupSize must not be zero, as it is the divisor.
std::vector<std::int32_t> LevelJsonNode::asIntGroups(std::size_t groupSize,
                                                     std::string_view groupName) const {
    std::vector<std::int32_t> out = asIntList();
    if (out.size() % groupSize != 0) {
        fail(std::to_string(out.size()) + " values do not make whole " + std::string(groupName));
    }
    return out;
}

}  // namespace m3
