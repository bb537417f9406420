// m3fishpath: the fish path file's command line. `missing FILE` lists the cells without a path;
// `fill FILE` adds computed paths for them. One line on stdout; exit 0 done, 1 cells missing
// (missing), 2 bad input.

#include "tools/m3fishpath/BezierSave.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: m3fishpath missing FILE | fill FILE | --help\n"
    "  missing FILE  print the target cells (-8..8 x -10..10) without a path, as one JSON line;\n"
    "                exit 1 when any is missing\n"
    "  fill FILE     add computed paths for the missing cells and replace the file atomically\n"
    "exit codes: 0 done, 1 cells missing, 2 bad input\n";

int fail(const std::string& error) {
    std::cout << nlohmann::json{{"error", error}}.dump() << '\n';
    std::cerr << "m3fishpath: " << error << '\n';
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (args.size() != 2 || (args[0] != "missing" && args[0] != "fill")) {
        std::cerr << kUsage;
        return fail("expected `missing FILE` or `fill FILE`");
    }
    m3fishpath::BezierSave tool(args[1]);
    tool.LoadFishBezierDatas();
    if (!tool.LoadError().empty()) return fail(tool.LoadError());
    if (args[0] == "missing") {
        nlohmann::json cells = nlohmann::json::array();
        for (const auto& [x, y] : tool.GetRestPoints()) cells.push_back({x, y});
        const bool any = !cells.empty();
        std::cout << nlohmann::json{{"file", args[1]}, {"missing", cells.size()}, {"cells", cells}}.dump()
                  << '\n';
        return any ? 1 : 0;
    }
    const std::size_t added = tool.FillRestPoints();
    if (added > 0) {
        if (const m3::Result<> saved = m3::FishBezierFile::Save(args[1], tool.Records()); !saved)
            return fail(saved.error());
    }
    std::cout
        << nlohmann::json{{"file", args[1]}, {"added", added}, {"records", tool.Records().size()}}.dump()
        << '\n';
    return 0;
}
