/*
 * Checks how a font library turns a family name into an ordered chain of face names, and a face
 * name into font bytes. Each test builds its library through the fixture, which points it at a
 * "fonts" folder inside a temporary folder and collects its warnings in a vector. The family table
 * comes from a JSON string given to loadFamilies or from a built-in store, which also wins over
 * the folder when both have a face. A bad table comes back as a failed result, while a missing
 * face gives null and a warning.
 */
#include "platform/res/FontLibrary.h"

#include "platform/HeadlessRunner.h"
#include "platform/res/AssetSystem.h"
#include "platform/tests/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace m3::plat {
namespace font_library_test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Makes the parent folders first, since an ofstream does not create them. The stream is a
// temporary, so the file is closed by the end of the statement and can be read at once.
void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Both chains hold the same two faces in opposite order, so the order alone tells which chain a
// lookup used.
const char* const kTable = R"({"format":1,"default":["Sans","Han"],
    "families":[{"name":"FZY4JW","faces":["Han","Sans"]}]})";

class FontLibraryTest : public ::testing::Test {
protected:
    // The callback captures the fixture, so the library must not be used after the test ends.
    FontLibrary library(BuiltinStore* store = nullptr) {
        return FontLibrary(store, folder.path() / "fonts",
                           [this](const std::string& w) { warnings.push_back(w); });
    }
    test::TempFolder folder;
    std::vector<std::string> warnings;
};

TEST_F(FontLibraryTest, AFamilyNamesItsChainAndAnUnknownOneTakesTheDefault) {
    FontLibrary fonts = library();
    ASSERT_TRUE(fonts.loadFamilies(kTable));
    EXPECT_THAT(fonts.chain("FZY4JW"), ElementsAre("Han", "Sans"));
    EXPECT_THAT(fonts.chain("Arial"), ElementsAre("Sans", "Han"));
    EXPECT_THAT(fonts.chain(""), ElementsAre("Sans", "Han"));
}

TEST_F(FontLibraryTest, ABadTableIsRefusedWithItsReasonAndLeavesTheOldOne) {
    struct Case {
        const char* table;
        const char* reason;
    };
    // Each reason is a fragment that the error text must contain. The last table lists 17 faces, a
    // to q, to go over the limit.
    const Case cases[] = {
        {"{", "font families"},
        {R"({"format":2,"default":["A"]})", "format 1"},
        {R"({"format":1})", "default"},
        {R"({"format":1,"default":[]})", "not a list of faces"},
        {R"({"format":1,"default":["../etc/passwd"]})", "bad face name"},
        {R"({"format":1,"default":["A"],"families":[{"name":"X","faces":["A"]},{"name":"X","faces":["B"]}]})",
         "given twice"},
        {R"({"format":1,"default":["A"],"families":[{"name":"X"}]})", "\"faces\""},
        {R"({"format":1,"default":["a","b","c","d","e","f","g","h","i","j","k","l","m","n","o","p","q"]})",
         "too many faces"},
    };
    FontLibrary fonts = library();
    // A good table goes in first so that each refused one has something to leave untouched: after
    // every case the chain must still be Han, Sans.
    ASSERT_TRUE(fonts.loadFamilies(kTable));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Result<> r = fonts.loadFamilies(c.table);
        ASSERT_FALSE(r);
        EXPECT_THAT(r.error(), HasSubstr(c.reason));
        EXPECT_THAT(fonts.chain("FZY4JW"), ElementsAre("Han", "Sans"));
    }
}

TEST_F(FontLibraryTest, FacesComeFromTheFontFolderByNameOnceAndAMissingOneIsSaidOnce) {
    writeFile(folder.path() / "fonts/Sans.ttf", "sans bytes");
    writeFile(folder.path() / "fonts/Han.otf", "han bytes");
    // A folder with a font's file name: it exists but holds no bytes, so asking for "Dir" must
    // count as missing.
    std::filesystem::create_directories(folder.path() / "fonts/Dir.ttf");
    // This file really exists one level above the font folder, so "../secret" must be refused for
    // its form and not because nothing is there.
    writeFile(folder.path() / "secret.ttf", "not a font of ours");
    FontLibrary fonts = library();
    const auto sans = fonts.face("Sans");
    ASSERT_TRUE(sans);
    EXPECT_EQ(*sans, "sans bytes");
    EXPECT_EQ(fonts.face("Sans"), sans);  // read once, shared
    ASSERT_TRUE(fonts.face("Han"));
    EXPECT_EQ(*fonts.face("Han"), "han bytes");
    EXPECT_TRUE(warnings.empty());
    struct Case {
        const char* name;
        const char* said;
    };
    const Case missing[] = {
        {"Serif", "not in"}, {"../secret", "plain face name"}, {"", "plain face name"}, {"Dir", "Dir.ttf"}};
    for (const Case& c : missing) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        // Asked twice on purpose: both calls give null but a single warning is allowed, so a
        // failed name has to be remembered too.
        EXPECT_EQ(fonts.face(c.name), nullptr);
        EXPECT_EQ(fonts.face(c.name), nullptr);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], HasSubstr(c.said));
    }
}

TEST_F(FontLibraryTest, TheBuiltInStoreServesFacesAndTheTableBeforeTheFolder) {
    const std::filesystem::path store = folder.path() / "Resources";
    writeFile(store / "fonts/Han.ttf", "store han");
    writeFile(store / "fonts/families.json", kTable);
    writeFile(store / "builtin.index.json", R"({"format":1,"assets":[
        {"path":"fonts/Han","file":"fonts/Han.ttf","kind":"Font"},
        {"path":"fonts/families","file":"fonts/families.json","kind":"TextAsset"}]})");
    // Han is in both places with different bytes and Sans is in the folder alone, so the bytes
    // read below show which source answered.
    writeFile(folder.path() / "fonts/Han.ttf", "folder han");
    writeFile(folder.path() / "fonts/Sans.ttf", "folder sans");
    HeadlessRunner runner;
    AssetSystemOptions options;
    options.builtinRoot = store;
    AssetSystem assets(runner.platform(), options);
    FontLibrary fonts = library(&assets.builtin());
    // loadFamilies is not called here, so this chain can come only from the store's table.
    EXPECT_THAT(fonts.chain("FZY4JW"), ElementsAre("Han", "Sans"));
    ASSERT_TRUE(fonts.face("Han"));
    EXPECT_EQ(*fonts.face("Han"), "store han");
    ASSERT_TRUE(fonts.face("Sans"));
    EXPECT_EQ(*fonts.face("Sans"), "folder sans");
    EXPECT_TRUE(warnings.empty());
}

}  // namespace font_library_test
}  // namespace m3::plat
