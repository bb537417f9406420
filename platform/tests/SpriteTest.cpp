/*
 * Checks that damaged PNG data is refused with an error that says what is wrong, both for bytes in
 * memory and for files. The damaged samples are cut or altered from one good image, so a single
 * fault separates them from data that passes. Errors are matched by substring, which leaves the
 * rest of the wording free.
 */
#include "platform/ui/Sprite.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace m3::plat {
namespace sprite_test {

const std::filesystem::path kSprites = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/sprites";

// Reads in binary mode so that no byte is translated. A file that can't be opened gives an empty
// string, which the size check in the first test would catch.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SpriteTest, AWholePngPassesAndEachDamageIsNamed) {
    const std::string good = readAll(kSprites / "checker.png");
    ASSERT_GT(good.size(), 60u);
    ASSERT_TRUE(checkPng(good)) << checkPng(good).error();
    // A PNG chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so a chunk
    // starts 4 bytes before its type name.
    const std::size_t iend = good.rfind("IEND") - 4;  // where the end chunk starts
    const std::size_t idat = good.find("IDAT") - 4;
    std::string badCrc = good;
    // Offset 9 skips the length and type and lands on the second data byte. Flipping one bit with
    // XOR always changes the byte.
    badCrc[idat + 9] = static_cast<char>(badCrc[idat + 9] ^ 0x40);  // a byte of the image data
    std::string badHeader = good;
    // Byte 16 follows the 8-byte signature and the 8 bytes of length and type, so it is the high
    // byte of the width.
    badHeader[16] = static_cast<char>(0x7f);  // width over 16384, checksum no longer matching
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // The cut at idat + 6 leaves only half of the type name, so that message can give a byte
    // position but no chunk name.
    const Case cases[] = {
        {"cut before the end chunk", good.substr(0, iend), "truncated: no IEND chunk"},
        {"cut inside the image data", good.substr(0, idat + 20), "truncated in chunk IDAT"},
        {"cut inside a chunk's frame", good.substr(0, idat + 6), "truncated after byte"},
        {"a flipped data byte", badCrc, "bad checksum in chunk IDAT"},
        {"a changed header", badHeader, "bad checksum in chunk IHDR"},
        {"no signature", "GIF89a" + good.substr(6), "no PNG signature"},
        {"empty", "", "no PNG signature"},
        {"the signature alone", good.substr(0, 8), "truncated: no IEND chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<> r = checkPng(c.bytes);
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().find(c.says), std::string::npos) << r.error();
    }
}

TEST(SpriteTest, AFileSaysWhatIsWrongWithItByName) {
    test::TempFolder dir;
    const std::string good = readAll(kSprites / "checker.png");
    // The stream is a temporary, so the file is written out and closed by the end of the
    // statement, before it is checked.
    std::ofstream(dir.path() / "cut.png", std::ios::binary) << good.substr(0, good.size() / 2);
    std::ofstream(dir.path() / "text.png") << "not an image";
    std::filesystem::create_directory(dir.path() / "folder.png");
    struct Case {
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        {"cut.png", "cut.png: truncated"},
        {"text.png", "text.png: not a PNG image"},
        {"missing.png", "missing.png: no such file"},
        {"folder.png", "folder.png: not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Result<> r = checkPngFile(dir.path() / c.file);
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().find(c.says), std::string::npos) << r.error();
    }
    EXPECT_TRUE(checkPngFile(kSprites / "btn_green.png"));
    // Loading a sprite must pass on the same reasons as the plain file check.
    Result<std::shared_ptr<const Sprite>> missing = Sprite::loadPng(dir.path() / "missing.png");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("no such file"), std::string::npos);
    Result<std::shared_ptr<const Sprite>> text = Sprite::loadPng(dir.path() / "text.png");
    ASSERT_FALSE(text);
    EXPECT_NE(text.error().find("not a PNG image"), std::string::npos);
}

}  // namespace sprite_test
}  // namespace m3::plat
