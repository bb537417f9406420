#pragma once

// FontLibrary: fonts as assets. A family name ("FZY4JW") stands for a chain of faces; the first
// face of the chain that has a glyph draws it. The chains come from a families table:
//
//   {"format":1,"default":["DejaVuSans","DroidSansFallbackFull"],
//    "families":[{"name":"FZY4JW","faces":["DroidSansFallbackFull","DejaVuSans"]}]}
//
// an unknown family takes the default chain. A face is found by name: in the built-in store as
// "fonts/<face>" (kind Font), else in the font folder as "<face>.ttf" or "<face>.otf". A face's
// bytes are read once and shared; one found nowhere is said once and stays missing.

#include "platform/base/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

class BuiltinStore;

class FontLibrary {
public:
    static constexpr std::uint64_t kMaxFaceBytes = 32u << 20;
    static constexpr std::size_t kMaxFamilies = 256;
    static constexpr std::size_t kMaxChain = 16;
    static constexpr std::uint64_t kMaxTableBytes = 1u << 20;

    // store and folder may be null or empty; warn hears each face found nowhere, once.
    FontLibrary(BuiltinStore* store, std::filesystem::path folder,
                std::function<void(const std::string&)> warn = {});

    // Replaces the table; a bad table changes nothing and says what is wrong.
    Result<> loadFamilies(std::string_view json);
    Result<> loadFamiliesFile(const std::filesystem::path& file);

    const std::vector<std::string>& chain(std::string_view family) const;
    // The face's file bytes, or null when it is found nowhere or its name is not a plain name.
    std::shared_ptr<const std::string> face(std::string_view name);

private:
    Result<std::shared_ptr<const std::string>> find(const std::string& name);

    BuiltinStore* store_;
    std::filesystem::path folder_;
    std::function<void(const std::string&)> warn_;
    std::vector<std::string> default_;
    std::map<std::string, std::vector<std::string>, std::less<>> families_;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> faces_;  // null: missing
};

}  // namespace m3::plat
