/*
 * Tests the built-in store over a real temporary folder: a test writes resource files and a
 * builtin.index.json there, then builds an AssetSystem on the folder and asks its store for assets
 * by path and kind. The tests cover loading at once and over frames, refused files, an index
 * shared between stores, and good and damaged forms of the index. The files have to be in place
 * before the system that reads them is built. A refused index shows as an empty store and a line
 * in the platform's log, while a refused resource shows as an error from its own load.
 */
#include "platform/res/BuiltinStore.h"

#include "platform/res/tests/BundleFixture.h"
#include "platform/ui/Sprite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace m3::plat {
namespace builtin_store_test {

// The base fixture's own asset system is not given the folder, so the tests build further systems
// over folder() on the same platform, and with it the same log.
class BuiltinStoreTest : public test::BundleFixture {
protected:
    // Makes the parent folders first, so a name such as "ui/btn.png" works in an empty folder. The
    // stream is a temporary that closes at the end of its statement, so the bytes are on disk when
    // the call returns; a second write to a name replaces the first.
    void write(const std::string& name, const std::string& bytes) {
        const auto file = folder() / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // entries is the inside of the JSON list: objects with commas between them. Tests that need
    // damage outside that list write the whole index through write() instead.
    void writeIndex(const std::string& entries) {
        write("builtin.index.json", R"({"format": 1, "assets": [)" + entries + "]}");
    }
};

TEST_F(BuiltinStoreTest, ServesResourcesByPathAndKind) {
    write("config/gameconfig.json", R"({"version": "1.0"})");
    write("ui/btn.png", test::tinyPng());
    writeIndex(R"({"path": "config/gameconfig", "file": "config/gameconfig.json", "kind": "TextAsset"},
                  {"path": "ui/btn", "file": "ui/btn.png", "kind": "Sprite"})");
    AssetSystem system(platform(), {folder(), {}, 1});
    BuiltinStore& store = system.builtin();
    ASSERT_EQ(store.size(), 2u);
    Result<AssetPtr> config = store.load("config/gameconfig", AssetKind::TextAsset);
    ASSERT_TRUE(config.ok()) << config.error();
    EXPECT_EQ(config.value()->name(), "gameconfig");
    EXPECT_EQ(static_cast<TextAsset&>(*config.value()).text(), R"({"version": "1.0"})");
    // The same pointer, not just equal text: a second load hands out the asset already loaded.
    EXPECT_EQ(store.load("config/gameconfig", AssetKind::TextAsset).value(), config.value());

    // The kind is checked against the index even though this path is already loaded as text.
    Result<AssetPtr> wrongKind = store.load("config/gameconfig", AssetKind::Sprite);
    ASSERT_FALSE(wrongKind.ok());
    EXPECT_NE(wrongKind.error().find("not a Sprite"), std::string::npos);
    EXPECT_FALSE(store.load("config/other", AssetKind::TextAsset).ok());

    // The request stays open until a frame has run, even for a small file. The height of 3 checked
    // below is tinyPng's default.
    std::shared_ptr<BuiltinRequest> sprite = store.loadAsync("ui/btn", AssetKind::Sprite);
    EXPECT_FALSE(sprite->isDone());
    frames(1);
    ASSERT_TRUE(sprite->isDone());
    ASSERT_NE(sprite->asset(), nullptr) << sprite->error();
    EXPECT_EQ(static_cast<SpriteAsset&>(*sprite->asset()).sprite()->textureHeight, 3);
}

// The built-in store decodes its sprites the same way.
TEST_F(BuiltinStoreTest, ADamagedImageFailsToLoadSayingWhatIsWrong) {
    const std::vector<test::DamagedPng> damaged = test::damagedPngs();
    std::string entries;
    // Builds one index entry for each damaged image. For i = 0 the pieces join to {"path":
    // "ui/bad0", "file": "ui/bad0.png", "kind": "Sprite"}, and from the second entry on a comma
    // goes in front.
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        write("ui/bad" + std::to_string(i) + ".png", damaged[i].bytes);
        if (i > 0) entries += ",";
        entries += R"({"path": "ui/bad)" + std::to_string(i) + R"(", "file": "ui/bad)" + std::to_string(i) +
                   R"(.png", "kind": "Sprite"})";
    }
    writeIndex(entries);
    AssetSystem system(platform(), {folder(), {}, 1});
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(damaged[i].what);
        Result<AssetPtr> asset = system.builtin().load("ui/bad" + std::to_string(i), AssetKind::Sprite);
        ASSERT_FALSE(asset.ok());
        // The message has to name the image file, here bad0.png and so on, as well as the
        // decoder's reason, so that the bad file can be found among many.
        EXPECT_NE(asset.error().find("bad" + std::to_string(i) + ".png"), std::string::npos) << asset.error();
        EXPECT_NE(asset.error().find(damaged[i].says), std::string::npos) << asset.error();
    }
}

TEST_F(BuiltinStoreTest, RefusesFilesOutsideItsFolderAndNonRegularFiles) {
    write("inner/a.txt", "a");
    // A folder with a file's name, a link that leads out of the folder and a file that does not
    // exist. All three names are plain relative paths, so the text of the index alone cannot tell
    // them from good ones.
    std::filesystem::create_directories(folder() / "dir.txt");
    std::filesystem::create_symlink("/etc/hostname", folder() / "link.txt");
    writeIndex(R"({"path": "dir", "file": "dir.txt", "kind": "TextAsset"},
                  {"path": "link", "file": "link.txt", "kind": "TextAsset"},
                  {"path": "missing", "file": "missing.txt", "kind": "TextAsset"})");
    AssetSystem system(platform(), {folder(), {}, 1});
    for (const char* path : {"dir", "link", "missing"}) {
        SCOPED_TRACE(path);
        std::shared_ptr<BuiltinRequest> load = system.builtin().loadAsync(path, AssetKind::TextAsset);
        // Finishes the request on the spot, with no frame run. A failed request is done as well,
        // with a null asset and an error text.
        load->completeNow();
        EXPECT_EQ(load->asset(), nullptr);
        EXPECT_FALSE(load->error().empty());
    }
}

// Asset systems over one folder read its index once between them, yet an index rewritten in
// place (same size) is read afresh, and each store keeps its own loaded assets.
TEST_F(BuiltinStoreTest, StoresOverOneFolderShareItsIndexUntilItIsRewritten) {
    write("a.txt", "A");
    write("b.txt", "B");
    // This index and the one written later differ only in the letters a and b, so their lengths
    // are equal and the size alone cannot show the change.
    writeIndex(R"({"path": "a", "file": "a.txt", "kind": "TextAsset"})");
    AssetSystem first(platform(), {folder(), {}, 1});
    AssetSystem second(platform(), {folder(), {}, 1});
    EXPECT_TRUE(first.builtin().contains("a"));
    EXPECT_TRUE(second.builtin().contains("a"));
    Result<AssetPtr> fromFirst = first.builtin().load("a", AssetKind::TextAsset);
    ASSERT_TRUE(fromFirst.ok()) << fromFirst.error();
    second.builtin().unload("a");
    // The second store's unload must not reach the first store's assets. fromFirst keeps the old
    // asset alive, so a reloaded one would have another address and this comparison would fail.
    EXPECT_EQ(first.builtin().load("a", AssetKind::TextAsset).value(), fromFirst.value());

    writeIndex(R"({"path": "b", "file": "b.txt", "kind": "TextAsset"})");
    // A system built after the rewrite has to see the new list, not the one the first two share.
    AssetSystem third(platform(), {folder(), {}, 1});
    EXPECT_FALSE(third.builtin().contains("a"));
    ASSERT_TRUE(third.builtin().contains("b"));
    EXPECT_EQ(static_cast<TextAsset&>(*third.builtin().load("b").value()).text(), "B");
    EXPECT_TRUE(first.builtin().contains("a"));  // read before the rewrite, kept
    // A store that is already running takes up the new index only when asked to reload.
    ASSERT_TRUE(first.builtin().reloadIndex().ok());
    EXPECT_TRUE(first.builtin().contains("b"));
}

TEST_F(BuiltinStoreTest, DamagedIndexLeavesAnEmptyStoreAndSaysWhy) {
    struct Case {
        const char* what;
        std::string index;
        const char* error;
    };
    // Each error is a fragment the log line must contain, not the whole message. The two file
    // cases share one rule: neither a path that climbs out with ".." nor an absolute one is
    // accepted.
    const Case cases[] = {
        {"not JSON", "{", "format"},
        {"escaping file",
         R"({"format": 1, "assets": [{"path": "a", "file": "../a.txt", "kind": "TextAsset"}]})",
         "plain relative path"},
        {"absolute file",
         R"({"format": 1, "assets": [{"path": "a", "file": "/etc/passwd", "kind": "TextAsset"}]})",
         "plain relative path"},
        {"unknown kind", R"({"format": 1, "assets": [{"path": "a", "file": "a.txt", "kind": "Movie"}]})",
         "kind"},
        {"path twice",
         R"({"format": 1, "assets": [{"path": "a", "file": "a.txt", "kind": "TextAsset"}, {"path": "a", "file": "b.txt", "kind": "TextAsset"}]})",
         "twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("builtin.index.json", c.index);
        // The platform outlives the passes of this loop, so without the clear an earlier pass
        // could satisfy the check: "escaping file" and "absolute file" expect the same words.
        platform().log().clear();
        AssetSystem system(platform(), {folder(), {}, 1});
        // One bad entry refuses the whole index. In "path twice" the first entry is fine by
        // itself, yet the store stays empty.
        EXPECT_EQ(system.builtin().size(), 0u);
        EXPECT_TRUE(platform().log().contains(c.error));
    }
}

// The index is read by a quick reader for the packer's plain form and by the full JSON reader for
// everything else: each form gives what the JSON says, and malformed ones are refused.
TEST_F(BuiltinStoreTest, EveryFormOfTheIndexReadsAsItsJsonSays) {
    write("a.txt", "A");
    struct Case {
        const char* what;
        std::string index;
        const char* path;  // listed, and loads "A"; null: the index is refused
        const char* error = "";
    };
    // The members shared by most cases. Each case adds its own path and the brackets around it, so
    // what differs between cases is the form of the JSON and not the resource.
    const std::string e = R"("file": "a.txt", "kind": "TextAsset")";
    // Some cases sit close to the accepted form on purpose. Format 10 begins with the digit 1 but
    // must be refused, while 1.0 equals 1 and is accepted. The path "x\/a" must be listed as x/a,
    // and of two path members in one entry the last counts, so "q" is not listed.
    const Case cases[] = {
        {"the packer's form", R"({"assets": [{)" + e + R"(, "path": "x/a"}], "format": 1})", "x/a"},
        {"no spaces, members in any order",
         R"({"format":1,"assets":[{"kind":"TextAsset","path":"a","file":"a.txt"}]})", "a"},
        {"other members as texts",
         R"({"format": 1, "note": "n", "assets": [{"path": "a", "v": "2", )" + e + "}]}", "a"},
        {"other members of any value",
         R"({"format": 1, "made": [1, {"b": null}], "assets": [{"path": "a", "size": 12, )" + e + "}]}", "a"},
        {"an escaped path", R"({"format": 1, "assets": [{"path": "x\/a", )" + e + "}]}", "x/a"},
        {"a non-ASCII path", "{\"format\": 1, \"assets\": [{\"path\": \"\xc3\xa9\", " + e + "}]}",
         "\xc3\xa9"},
        {"a path given twice: the last",
         R"({"format": 1, "assets": [{"path": "q", "path": "a", )" + e + "}]}", "a"},
        {"the format as 1.0", R"({"format": 1.0, "assets": [{"path": "a", )" + e + "}]}", "a"},
        {"format 10", R"({"format": 10, "assets": [{"path": "a", )" + e + "}]}", nullptr, "format"},
        {"format as a text", R"({"format": "1", "assets": [{"path": "a", )" + e + "}]}", nullptr, "format"},
        {"a trailing comma", R"({"format": 1, "assets": [{"path": "a", )" + e + "},]}", nullptr, "format"},
        {"an unclosed text", R"({"format": 1, "assets": [{"path": "a)", nullptr, "format"},
        {"text after the object", R"({"format": 1, "assets": [{"path": "a", )" + e + "}]} x", nullptr,
         "format"},
        {"no kind", R"({"format": 1, "assets": [{"path": "a", "file": "a.txt"}]})", nullptr, "needs"},
        {"a numeric path", R"({"format": 1, "assets": [{"path": 7, )" + e + "}]}", nullptr, "needs"},
        {"assets not a list", R"({"format": 1, "assets": {}})", nullptr, "at most"},
        {"an escaping file", R"({"format":1,"assets":[{"path":"a","file":"../a.txt","kind":"TextAsset"}]})",
         nullptr, "plain relative path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("builtin.index.json", c.index);
        platform().log().clear();
        AssetSystem system(platform(), {folder(), {}, 1});
        // A null path marks a form that must be refused: nothing is listed and the log says why.
        if (!c.path) {
            EXPECT_EQ(system.builtin().size(), 0u);
            EXPECT_TRUE(platform().log().contains(c.error));
            continue;
        }
        EXPECT_EQ(system.builtin().size(), 1u);
        // Loading by the path as JSON reads it, and getting "A" back, shows that path, file and
        // kind were all read properly and not only counted.
        const Result<AssetPtr> text = system.builtin().load(c.path, AssetKind::TextAsset);
        ASSERT_TRUE(text.ok()) << text.error();
        EXPECT_EQ(static_cast<TextAsset&>(*text.value()).text(), "A");
    }
}

}  // namespace builtin_store_test
}  // namespace m3::plat
