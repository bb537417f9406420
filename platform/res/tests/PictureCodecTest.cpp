/*
 * Checks that a picture's size can be read from the leading bytes of a PNG or JPEG, and that
 * other, cut or inconsistent input gives no size. One table holds all the cases, with the JPEG
 * bytes assembled by a helper.
 */
#include "platform/res/PictureCodec.h"

#include "platform/res/tests/BundleFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace m3::plat {
namespace picture_codec_test {

// A JPEG start, an application segment of `appLength`, then a baseline frame header.
std::string jpegHeader(int width, int height, int appLength = 16) {
    std::string j("\xFF\xD8", 2);
    j += std::string("\xFF\xE0", 2);
    // The length is stored high byte first and counts its own two bytes, so 16 is followed by 14
    // filler bytes. A length below 2 adds no filler, which lets a case carry an impossible value.
    j += static_cast<char>(appLength >> 8);
    j += static_cast<char>(appLength & 0xFF);
    j += std::string(static_cast<std::size_t>(appLength > 2 ? appLength - 2 : 0), 'J');
    // The count of 5 is needed because the literal contains a zero byte, where a plain C string
    // would end.
    j += std::string("\xFF\xC0\x00\x11\x08", 5);
    // JPEG puts height before width, so 1025 by 7 is written as 00 07 04 01.
    for (int v : {height, width}) {
        j += static_cast<char>(v >> 8);
        j += static_cast<char>(v & 0xFF);
    }
    return j + std::string(10, '\0');
}

TEST(PictureCodecTest, ProbeReadsTheSizeFromTheHeaderOnlyAndRefusesTheRest) {
    const struct {
        const char* what;
        std::string bytes;
        std::optional<PictureSize> size;
    } cases[] = {
        {"png", test::tinyPng(4, 6), PictureSize{4, 6}},
        {"png header only, huge", test::tinyPng(30000, 2).substr(0, 24), PictureSize{30000, 2}},
        {"jpeg", jpegHeader(1025, 7), PictureSize{1025, 7}},
        {"jpeg, fill bytes", std::string("\xFF\xD8\xFF\xFF", 4) + jpegHeader(3, 4).substr(2),
         PictureSize{3, 4}},
        {"truncated png", test::tinyPng().substr(0, 20), std::nullopt},
        {"jpeg without a frame", std::string("\xFF\xD8\xFF\xD9", 4), std::nullopt},
        {"jpeg segment past the end", jpegHeader(3, 4, 60000).substr(0, 40), std::nullopt},
        {"jpeg segment length below two", jpegHeader(3, 4, 1), std::nullopt},
        {"zero width", jpegHeader(0, 4), std::nullopt},
        {"gif", "GIF89a....", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PictureSize> size = ProbePicture(c.bytes);
        // Stops here on a mismatch, so the expected size is not dereferenced when it is empty.
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (size) {
            EXPECT_EQ(size->width, c.size->width);
            EXPECT_EQ(size->height, c.size->height);
        }
    }
}

}  // namespace picture_codec_test
}  // namespace m3::plat
