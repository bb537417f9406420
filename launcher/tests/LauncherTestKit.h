#pragma once

// Helpers the launcher's and the update tool's tests share: file text, MD5 texts as the bundle
// list writes them, and one key set per test suite.

#include "launcher/FileHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <utility>

namespace m3::launcher::test {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Lower-case hex, as the bundle list holds it.
inline std::string md5Of(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : FileDecoder::GetFileHash(
             std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))) {
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
    }
    return out;
}

// One key set for the whole test program, for suites that cannot make their own once.
inline const FileEncoder::KeySet& sharedKeys() {
    static const FileEncoder::KeySet keys = [] {
        auto made = FileEncoder::GenerateKeys();
        EXPECT_TRUE(made.ok()) << made.error();
        return made ? std::move(made).value() : FileEncoder::KeySet{};
    }();
    return keys;
}

// Making RSA keys is slow, so a suite makes its set once.
class KeyedSuite : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        auto made = FileEncoder::GenerateKeys();
        ASSERT_TRUE(made.ok()) << made.error();
        keys_ = new FileEncoder::KeySet(std::move(made).value());
    }
    static void TearDownTestSuite() {
        delete keys_;
        keys_ = nullptr;
    }
    static inline FileEncoder::KeySet* keys_ = nullptr;
};

}  // namespace m3::launcher::test
