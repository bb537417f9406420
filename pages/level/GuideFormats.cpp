/*
 * Parses the guide table's cell lists and vectors. Both walk the text by separator and hand
 * trimmed pieces to the number parsers, which accept a piece only if all of it is a number. A bad
 * piece costs one cell or one coordinate, never the whole result.
 */
#include "pages/level/GuideFormats.h"

#include "core/log/LogUtil.h"

#include <charconv>
#include <cmath>
#include <string>

namespace m3 {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool ParseInt(std::string_view s, std::int32_t& out) {
    s = Trim(s);
    // std::from_chars takes a minus but no plus, so a plus is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end check refuses "3a", which from_chars alone would read as 3; a number too big for 32
    // bits fails through ec.
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float& out) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan", which are no usable coordinates.
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

std::vector<CellPos> ConvertPos(std::string_view text) {
    std::vector<CellPos> cells;
    if (text.empty()) {
        LogUtil::LogError("转换位置失败,posStr为空!");
        return cells;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t bar = text.find('|', start);
        const std::string_view item =
            text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        // One past the size ends the loop. After a closing bar, as in "3_4|", start equals the
        // size and one last empty item is skipped.
        start = bar == std::string_view::npos ? text.size() + 1 : bar + 1;
        if (item.empty()) continue;
        const std::size_t joint = item.find('_');
        CellPos cell;
        // Splits at the first "_", so "3_4_5" leaves "4_5" as the row and is refused.
        if (joint == std::string_view::npos || !ParseInt(item.substr(0, joint), cell.x) ||
            !ParseInt(item.substr(joint + 1), cell.y)) {
            LogUtil::LogError("转换位置失败,item = " + LogUtil::ShortText(item, 64) + "!");
            continue;
        }
        cells.push_back(cell);
    }
    return cells;
}

plat::Vec3 ConvertV3(std::string_view text) {
    plat::Vec3 v{0.0f, 0.0f, 0.0f};
    text = Trim(text);
    if (text.empty()) return v;
    if (text.front() == '(') text.remove_prefix(1);
    if (!text.empty() && text.back() == ')') text.remove_suffix(1);
    float* parts[3] = {&v.x, &v.y, &v.z};
    std::size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        std::string_view part;
        // Past the end the part stays empty and fails to parse: "5,6" gives (5, 6, 0) and a log
        // line.
        if (start <= text.size()) {
            const std::size_t comma = text.find(',', start);
            part =
                text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
        }
        // A refused "inf" has already been written to the coordinate, hence the reset to 0.
        if (!ParseFloat(part, *parts[k])) {
            *parts[k] = 0.0f;
            LogUtil::LogError("转换引导坐标失败,poses[" + std::to_string(k) +
                              "] = " + LogUtil::ShortText(part, 64) + "!");
        }
    }
    // After exactly three parts start is past the end. A closing comma, as in "1,2,3,", still
    // counts as something extra.
    if (start <= text.size())
        LogUtil::LogError("转换引导坐标失败,多余的部分 = " + LogUtil::ShortText(text.substr(start), 64) +
                          "!");
    return v;
}

}  // namespace m3
