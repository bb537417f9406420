/*
 * Checks where a chapter background comes from: a picture file in the chapter's own folder, or the
 * copy shipped in a bundle. The bundle always holds the shared copy here, and tests add, damage or
 * omit the local file. The kind of the returned asset tells which source answered: Texture for the
 * local file, Sprite for the bundle. The synchronous and asynchronous loads are both used, and the
 * header test that accepts or refuses picture bytes is checked on its own.
 */
#include "resources/DlcBackgroundLoader.h"

#include "resources/tests/ResourceFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace m3 {
namespace dlc_background_loader_test {

// The length is given because the fifth byte is zero; without it the string would end after four
// bytes.
const std::string kJpeg("\xFF\xD8\xFF\xE0\0\x10JFIF", 10);

// One bundle with the shipped copy of a chapter background and a text; the chapter's own picture
// file beside the installed data, as the authoring setups keep it.
class DlcBackgroundLoaderTest : public test::ResourceFixture {
protected:
    DlcBackgroundLoaderTest() {
        bundle({"bg.ab", {{"bg/chapter_bg_12.png", test::tinyPng()}, {"bg/notes.txt", "words"}}});
        ship();
        manager = &startManager();
    }
    // Relative to the shipped folder. The 12 in the folder and file names goes with the asset name
    // chapter_bg_12, which the tests ask for.
    static constexpr const char* kLocal = "ArtRes/DlcRes/Chapters/Chapter_12/Bg/chapter_bg_12.jpg";
    plat::AssetPtr load(const std::string& name, bool isDlc) {
        return DlcBackgroundLoader::LoadDLCBgFromDisk(name, "Page_Battle", 1440, 2335, "jpg", isDlc);
    }
    // Waits for the first callback, then runs three more frames so that a second, unwanted call
    // would show up in the count. A null asset still has to be delivered, since the wait is on the
    // call and not on the result.
    plat::AssetPtr loadAsync(const std::string& name) {
        int calls = 0;
        plat::AssetPtr got;
        DlcBackgroundLoader::LoadDLCBgFromDiskAsync(
            [&](plat::AssetPtr asset) { got = std::move(asset), ++calls; }, name, "Page_Battle", 1440, 2335,
            "jpg", true);
        EXPECT_TRUE(runUntil([&] { return calls > 0; }));
        frames(3);
        EXPECT_EQ(calls, 1);
        return got;
    }
    // A local picture arrives as its undecoded file bytes in a TextAsset, even though its kind is
    // Texture. Other asset types give a marker text that cannot equal the picture.
    static std::string bytesOf(const plat::AssetPtr& asset) {
        const auto* text = dynamic_cast<const plat::TextAsset*>(asset.get());
        return text != nullptr ? text->bytes() : std::string("<none>");
    }

    ResourceManager* manager = nullptr;
};

TEST_F(DlcBackgroundLoaderTest, ALocalPictureServesDownloadableChaptersOnlyOutsideBundles) {
    shipped.put(kLocal, kJpeg);
    struct Case {
        EResourceLoadType mode;
        bool isDlc;
        plat::AssetKind kind;
    };
    // Both sources are present in all rows. The local file wins when the chapter is downloadable
    // and the mode is not AssetBundle; failing either condition gives the bundle's Sprite.
    const Case cases[] = {
        {EResourceLoadType::Resources, true, plat::AssetKind::Texture},
        {EResourceLoadType::AssetDatabase, true, plat::AssetKind::Texture},
        {EResourceLoadType::Resources, false, plat::AssetKind::Sprite},
        {EResourceLoadType::AssetBundle, true, plat::AssetKind::Sprite},
    };
    for (const Case& c : cases) {
        // Packs both inputs into one number for the failure message: the last digit is the
        // downloadable flag, the rest the mode.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.isDlc);
        // Only the mode decides; the bundle loader stays in place behind it.
        manager->SetResourceLoadType(c.mode);
        const plat::AssetPtr texture = load("chapter_bg_12", c.isDlc);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->kind(), c.kind);
        if (c.kind == plat::AssetKind::Texture) {
            EXPECT_EQ(bytesOf(texture), kJpeg);
        }
    }
    EXPECT_TRUE(logs.texts(LogSeverity::Error).empty());
}

TEST_F(DlcBackgroundLoaderTest, AMissingDamagedOrUnsafeLocalPictureFallsBackToTheSharedCopy) {
    manager->SetResourceLoadType(EResourceLoadType::Resources);
    struct Case {
        const char* local;  // what lies at the chapter's picture path; null: nothing
        bool directory;
        bool logged;
    };
    // An absent file is normal and must stay silent. A file that is there but unusable, or a
    // folder in its place, is logged as an error; all four rows still return the shared copy.
    const Case cases[] = {
        {nullptr, false, false},
        {"not a picture", false, true},
        {"\x89PNG\r\n\x1a\n", false, true},  // a PNG cut short
        {nullptr, true, true},               // a folder where the file should be
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local != nullptr ? c.local : c.directory ? "folder" : "none");
        logs.clear();
        // Clears what the row before left. Without it a stale file would serve the next row, and
        // the folder could not be created where a file still lies.
        std::filesystem::remove_all(shipped.path() / kLocal);
        if (c.local != nullptr) shipped.put(kLocal, c.local);
        if (c.directory) std::filesystem::create_directories(shipped.path() / kLocal);
        const plat::AssetPtr texture = load("chapter_bg_12", true);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->kind(), plat::AssetKind::Sprite);
        EXPECT_EQ(!logs.texts(LogSeverity::Error).empty(), c.logged);
    }
    // A name that would leave the folder never reaches the disk, and there is no such asset.
    shipped.put("escaped_12.jpg", kJpeg);
    EXPECT_EQ(load("chapter_/../../../escaped_12", true), nullptr);
}

TEST_F(DlcBackgroundLoaderTest, OnlyTexturesComeBackAndMissingOnesAreNull) {
    // This asset exists but is a text, so it is found, refused and logged; the next name is simply
    // not found. Both end in null.
    EXPECT_EQ(load("notes", false), nullptr);
    EXPECT_TRUE(logs.contains("not a texture"));
    EXPECT_EQ(load("nothing_here", false), nullptr);
    EXPECT_EQ(loadAsync("chapter_bg_12")->kind(), plat::AssetKind::Sprite);
    EXPECT_EQ(loadAsync("notes"), nullptr);
    EXPECT_EQ(loadAsync("nothing_here"), nullptr);
}

TEST(DlcBackgroundPictureTest, PngAndJpegHeadersAreRecognised) {
    // One past the largest accepted width: 16384 by 16384 passes in the table below, 16385 does
    // not. A width of zero is refused as well.
    std::string wide = test::pngHeaderOnly(16385, 2);
    std::string tall = test::pngHeaderOnly(2, 16385);
    std::string empty = test::pngHeaderOnly(0, 2);
    // A PNG keeps its width and height in bytes 16 to 23, so 24 bytes are the least that can be
    // judged. The last row is cut to 23 and loses the final byte of the height.
    const std::pair<std::string, bool> cases[] = {
        {test::pngHeaderOnly(), true},
        {test::pngHeaderOnly(16384, 16384), true},
        {wide, false},
        {empty, false},
        {kJpeg, true},
        {std::string("\xFF\xD8", 2), false},
        {"", false},
        {"GIF89a", false},
        {test::pngHeaderOnly().substr(0, 23), false},
    };
    for (const auto& [bytes, picture] : cases) {
        // Traces the length, as the bytes themselves are mostly unprintable.
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(DlcBackgroundLoader::IsPicture(bytes), picture);
    }
}

}  // namespace dlc_background_loader_test
}  // namespace m3
