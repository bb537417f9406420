/*
 * Reads, checks, writes and indexes the stored fish paths, kept as a JSON array of records. Load
 * reads a bounded amount and passes it to Parse, which takes a text whole or reports the first
 * fault it meets. Save puts the output of Write in place through a temporary file and a rename.
 * Table maps the records by key, MissingCells lists the target cells that have no record, and
 * ComputedPath works out a path from the offset alone.
 */
#include "battle/effects/FishBezierData.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace m3 {
namespace {

// The order matters: Parse stores the values by index, then takes ints[2] - ints[0] as the column
// offset and ints[3] - ints[1] as the row offset.
constexpr const char* kIntKeys[] = {"StartX", "StartY", "ToX", "ToY"};
constexpr const char* kFloatKeys[] = {"Point1X", "Point1Y", "Point2X", "Point2Y"};
constexpr double kMaxCoordinate = 1000.0;  // world units; a path is a few tiles long

std::string where(std::string_view source, std::size_t index) {
    return std::string(source) + ": record " + std::to_string(index);
}

}  // namespace

Result<std::vector<FishBezierData>> FishBezierFile::Parse(std::string_view text, std::string_view source) {
    if (text.size() > kMaxBytes) return makeError(std::string(source) + ": larger than the path file limit");
    std::vector<FishBezierData> records;
    // A blank text means no paths. The JSON parser would reject it as an error.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return records;  // empty file
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return makeError(std::string(source) + ": not JSON: " + e.what());
    }
    if (!doc.is_array()) return makeError(std::string(source) + ": a path file is a JSON array");
    if (doc.size() > kMaxRecords) return makeError(std::string(source) + ": too many records");
    records.reserve(doc.size());
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const nlohmann::json& item = doc[i];
        if (!item.is_object()) return makeError(where(source, i) + " is not an object");
        std::int32_t ints[4] = {};
        for (int k = 0; k < 4; ++k) {
            const auto found = item.find(kIntKeys[k]);
            // A number written as 3.0 is refused as well, since the parser stores it as a float.
            if (found == item.end() || !found->is_number_integer())
                return makeError(where(source, i) + ": \"" + kIntKeys[k] + "\" must be an integer");
            const std::int64_t value = found->get<std::int64_t>();
            // The bound also keeps the subtractions below small: the widest offset is 1000 -
            // (-1000) = 2000, far from overflow.
            if (value < -1000 || value > 1000)
                return makeError(where(source, i) + ": \"" + kIntKeys[k] + "\" is out of range");
            ints[k] = static_cast<std::int32_t>(value);
        }
        float floats[4] = {};
        for (int k = 0; k < 4; ++k) {
            const auto found = item.find(kFloatKeys[k]);
            if (found == item.end() || !found->is_number())
                return makeError(where(source, i) + ": \"" + kFloatKeys[k] + "\" must be a number");
            const double value = found->get<double>();
            if (!std::isfinite(value) || std::fabs(value) > kMaxCoordinate)
                return makeError(where(source, i) + ": \"" + kFloatKeys[k] + "\" is out of range");
            floats[k] = static_cast<float>(value);
        }
        const std::int32_t dx = ints[2] - ints[0];
        const std::int32_t dy = ints[3] - ints[1];
        // Only the offset is limited here, not the cells: a record from (5, 5) to (7, 9) counts as
        // (2, 4).
        if (dx < -kMaxColumnOffset || dx > kMaxColumnOffset || dy < -kMaxRowOffset || dy > kMaxRowOffset)
            return makeError(where(source, i) + ": the offset lies outside -8..8 x -10..10");
        records.push_back({ints[0], ints[1], ints[2], ints[3], floats[0], floats[1], floats[2], floats[3]});
    }
    return records;
}

std::string FishBezierFile::Write(const std::vector<FishBezierData>& records) {
    // nlohmann's objects sort their keys; the file keeps the record's own order.
    nlohmann::ordered_json doc = nlohmann::ordered_json::array();
    for (const FishBezierData& r : records) {
        nlohmann::ordered_json item;
        item["StartX"] = r.StartX;
        item["StartY"] = r.StartY;
        item["ToX"] = r.ToX;
        item["ToY"] = r.ToY;
        // A float widens to double exactly and the dump prints enough digits to restore that
        // double, so Parse gets the same float back.
        item["Point1X"] = static_cast<double>(r.Point1X);
        item["Point1Y"] = static_cast<double>(r.Point1Y);
        item["Point2X"] = static_cast<double>(r.Point2X);
        item["Point2Y"] = static_cast<double>(r.Point2Y);
        doc.push_back(std::move(item));
    }
    return doc.dump();
}

Result<std::vector<FishBezierData>> FishBezierFile::Load(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Tested before error, which a missing path may set too: no file means no records, not a
    // failure.
    if (status.type() == std::filesystem::file_type::not_found) return std::vector<FishBezierData>{};
    if (error) return makeError(path + ": cannot be read: " + error.message());
    // status follows links, so a link to a regular file passes, while a directory or a pipe is
    // refused before it is opened.
    if (!std::filesystem::is_regular_file(status)) return makeError(path + ": not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) return makeError(path + ": cannot be opened");
    std::string text;
    // One byte more than the limit: a file that fills the buffer is too large, and Parse refuses
    // it by its size instead of taking a cut-off text.
    text.resize(kMaxBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read with the eof and fail bits set, so only bad
    // counts as an error.
    if (in.bad()) return makeError(path + ": read failed");
    text.resize(static_cast<std::size_t>(in.gcount()));
    return Parse(text, path);
}

Result<> FishBezierFile::Save(const std::string& path, const std::vector<FishBezierData>& records) {
    std::error_code error;
    // Looks at the link itself, unlike Load: the rename below would replace a link and not the
    // file it points to.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (!error && status.type() != std::filesystem::file_type::not_found &&
        !std::filesystem::is_regular_file(status))
        return makeError(path + ": not a regular file");
    const std::string text = Write(records);
    // It lies beside the target because rename works only within one file system. The process id
    // keeps two processes from sharing a name.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    // With O_EXCL an existing file of that name makes the open fail instead of being overwritten.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return makeError(temporary + ": cannot be created: " + std::strerror(errno));
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. A signal
    // only repeats the call.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the real name on an
    // incomplete file.
    const bool ok = written == text.size() && ::fsync(fd) == 0;
    // close stands first in the test so that the descriptor is released after a failed write too.
    if (::close(fd) != 0 || !ok) {
        ::unlink(temporary.c_str());
        return makeError(temporary + ": write failed");
    }
    // rename swaps the file in one step, so a reader opens either the old content or the new.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Copied before unlink, which may change errno.
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        return makeError(path + ": cannot be replaced: " + reason);
    }
    return {};
}

std::map<std::int32_t, FishBezierData> FishBezierFile::Table(const std::vector<FishBezierData>& records) {
    std::map<std::int32_t, FishBezierData> table;
    // For records with the same key the last one wins.
    for (const FishBezierData& r : records) table[Key(r)] = r;
    return table;
}

// Goes by ToX and ToY alone, not by their distance from the start. The result runs column by
// column with rows ascending; with limits of 8 and 10 and no records it holds 17 * 21 - 5 = 352
// cells.
std::vector<std::pair<std::int32_t, std::int32_t>> FishBezierFile::MissingCells(
    const std::vector<FishBezierData>& records) {
    std::set<std::pair<std::int32_t, std::int32_t>> have;
    for (const FishBezierData& r : records) have.emplace(r.ToX, r.ToY);
    std::vector<std::pair<std::int32_t, std::int32_t>> missing;
    for (std::int32_t x = -kMaxColumnOffset; x <= kMaxColumnOffset; ++x) {
        for (std::int32_t y = -kMaxRowOffset; y <= kMaxRowOffset; ++y) {
            if (std::abs(x) + std::abs(y) <= 1) continue;  // the start cell and its neighbours
            if (have.count({x, y}) == 0) missing.emplace_back(x, y);
        }
    }
    return missing;
}

FishBezierData FishBezierFile::ComputedPath(std::int32_t toX, std::int32_t toY, float tileWidth) {
    // The flight between positions: down a tile under the start at the target's x, then through
    // the height halfway between.
    const float tx = static_cast<float>(toX) * tileWidth;
    const float ty = static_cast<float>(toY) * tileWidth;
    // For the offset (2, -4) and a tile width of 0.7, tx is 1.4 and ty is -2.8, which gives the
    // points (1.4, -0.7) and (1.4, -1.4).
    return {0, 0, toX, toY, tx, -tileWidth, tx, ty / 2.0f};
}

}  // namespace m3
