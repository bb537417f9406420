#include "platform/ui/Sprite.h"

#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <system_error>

namespace m3::plat {

std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (std::size_t i = 0; i < kSignature.size(); ++i) {
        if (head[i] != kSignature[i]) return std::nullopt;
    }
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return std::nullopt;
    auto be = [&](std::size_t at) {
        return (static_cast<uint32_t>(head[at]) << 24) | (static_cast<uint32_t>(head[at + 1]) << 16) |
               (static_cast<uint32_t>(head[at + 2]) << 8) | static_cast<uint32_t>(head[at + 3]);
    };
    const uint32_t w = be(16);
    const uint32_t h = be(20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return std::nullopt;
    return std::make_pair(static_cast<int>(w), static_cast<int>(h));
}

std::shared_ptr<const Sprite> Sprite::fromPng(const std::filesystem::path& file) {
    const auto size = pngSize(file);
    if (!size) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = file.stem().string();
    sprite->texturePath = file;
    sprite->textureWidth = size->first;
    sprite->textureHeight = size->second;
    sprite->rect = {0.0f, 0.0f, static_cast<float>(size->first), static_cast<float>(size->second)};
    std::filesystem::path borderFile = file;
    borderFile.replace_extension(".border.json");
    std::error_code ec;
    if (std::filesystem::is_regular_file(borderFile, ec) &&
        std::filesystem::file_size(borderFile, ec) < 4096) {
        std::ifstream in(borderFile);
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        auto num = [&](const char* key) {
            const auto it = j.is_object() ? j.find(key) : j.end();
            if (it == j.end() || !it->is_number()) return 0.0f;
            const double v = it->get<double>();
            return v >= 0.0 && v <= 16384.0 ? static_cast<float>(v) : 0.0f;
        };
        sprite->border = {num("left"), num("bottom"), num("right"), num("top")};
    }
    return sprite;
}

}  // namespace m3::plat
