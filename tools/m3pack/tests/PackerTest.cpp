/*
 * Exercises the packer end to end: most tests write a small assets tree and a bundles.yaml into a
 * temporary folder, pack them, then inspect the output folder or the error text. The fixture gives
 * each test its own tree, and its helpers write asset files and run the pack with a given yaml.
 * Successful packs are checked by reading the raw files and by opening bundles through the
 * platform's asset system, the resource manager or outside zip tools. Refusals are matched by a
 * substring of the error. The last two tests run the m3pack program itself and look at its exit
 * code and stderr.
 */
#include "tools/m3pack/Packer.h"

#include "battle/views/ChessBoardTileSprite.h"
#include "battle/views/PieceMaskSprite.h"
#include "battle/views/PieceSprite.h"
#include "launcher/BundleList.h"

#include "resources/ResourceManager.h"

#include "core/app/AppPlatform.h"
#include "core/files/FileHelper.h"
#include "core/files/PathTool.h"

#include "platform/HeadlessRunner.h"
#include "platform/res/AssetSystem.h"
#include "platform/res/BundleManifest.h"
#include "platform/tests/TempFolder.h"
#include "platform/ui/Sprite.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace m3::pack {
namespace packer_test {

// A whole 2 x 3 PNG: sprites are decoded when a bundle is read.
constexpr char kPng2x3[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x03\x08\x06"
    "\x00\x00\x00\xb9\xea\xde\x81\x00\x00\x00\x10\x49\x44\x41\x54\x78\xda\x63\x60\x60\x60\xf8\x0f\xc5\x68"
    "\x0c\x00\x47\xd3\x05\xfb\x78\x77\x59\x1d\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

using json = nlohmann::json;

// Reads in binary mode, so comparisons are byte for byte. A file that cannot be opened yields an
// empty string, not a failure.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Holds the temporary folder and the smallest tree that exercises every kind of input: a template
// that instances another, a sprite with its border, a scene, a downloadable file and a config
// file. Tests add to or overwrite this tree before packing, and the out folder does not exist
// until a test or a pack creates it.
class PackerTest : public ::testing::Test {
protected:
    // Page_A contains an instance of Sol_Badge, which in turn names the sprite "btn". Packing the
    // templates therefore needs both the instances folder and the sprites folder to resolve, and
    // the sprite tests below rely on this chain.
    PackerTest() {
        write(
            "ui/templates/Sol_Badge.tmpl.json",
            R"({"format": 1, "root": {"name": "Sol_Badge", "components": [{"type": "Image", "sprite": "btn"}]}})");
        write(
            "ui/templates/Page_A.tmpl.json",
            R"({"format": 1, "root": {"name": "Page_A", "children": [{"name": "Sol_Badge_1", "instance": "Sol_Badge"}]}})");
        // The PNG contains zero bytes, so its length must be given; building the string from the
        // bare pointer would stop at the first one. The minus one leaves out the literal's
        // terminating zero.
        write("ui/sprites/btn.png", std::string(kPng2x3, sizeof kPng2x3 - 1));
        write("ui/sprites/btn.border.json", R"({"left": 1})");
        write("scenes/cityScene.scene.json", R"({"format": 1, "roots": [{"name": "RootCanvas"}]})");
        write("dlc/pack1.json", R"({"levels": [1]})");
        write("config/gameconfig.json", R"({"version": "1"})");
    }
    // The path is relative to the assets folder but may climb out of it: several tests pass
    // "../out/..." to plant files in the output. Missing parent folders are created and an
    // existing file is replaced. The stream is a temporary, so the file is closed by the time the
    // call returns.
    void write(const std::string& rel, const std::string& bytes) {
        const auto file = assets() / rel;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::filesystem::path assets() const { return temp.path() / "assets"; }
    std::filesystem::path out() const { return temp.path() / "out"; }
    // Replaces bundles.yaml and packs into the same out folder each time, so a second call in one
    // test works on top of the first call's output. No key folder is passed; the key test calls
    // pack directly.
    plat::Result<PackSummary> packWith(const std::string& yaml) {
        write("bundles.yaml", yaml);
        return pack(assets(), assets() / "bundles.yaml", out());
    }

    // The dependencies form a chain, cityscene.ab to ui.ab to sprites.ab, so the tests can check
    // indirect ones. The dlc_pack1.ab entry has to stay last: one test drops it by erasing from
    // that entry to the end of the string.
    static constexpr const char* kYaml = R"(format: 1
version: 25
templates: {instances: ui/templates}
sprites: ui/sprites
builtin: [config/*.json]
bundles:
  - {name: sprites.ab, files: [ui/sprites/*]}
  - {name: ui.ab, files: [ui/templates/*.tmpl.json], deps: [sprites.ab]}
  - {name: cityscene.ab, scenes: [scenes/cityScene.scene.json], deps: [ui.ab]}
  - {name: dlc_pack1.ab, files: [dlc/*.json]}
)";

    // Declared after the functions that use it, which is fine because members are initialized
    // before the constructor's body writes the first file.
    plat::test::TempFolder temp;
};

// Follows one pack through all its outputs: first the bundle list as text and as data, then the
// index, the manifest and the bundles themselves, and last the built-in store.
TEST_F(PackerTest, WritesBundlesListIndexManifestAndTheBuiltInStore) {
    plat::Result<PackSummary> packed = packWith(kYaml);
    ASSERT_TRUE(packed.ok()) << packed.error();
    EXPECT_EQ(packed.value().bundles,
              (std::vector<std::string>{"sprites.ab", "ui.ab", "cityscene.ab", "dlc_pack1.ab", "AssetBundles",
                                        "asset2abmap.ab"}));

    // The list names every shipped bundle with its size and MD5; downloadable content stays out.
    // Compact, with the version a number before the entries, and readable by the launcher.
    const std::string listText = readAll(out() / "Resources/ABconfig.json");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // It fixes both the key order and that 25 is written as a number, without quotes.
    EXPECT_EQ(listText.rfind(R"({"ResVersion":25,"BundleInfoList":[{"bundleName":")", 0), 0u) << listText;
    // Any space or line break would mean the list is no longer compact, names included.
    EXPECT_EQ(listText.find_first_of(" \n"), std::string::npos);
    const auto read = launcher::ABConfig::Parse(listText);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value().ResVersion, 25);
    const json list = json::parse(listText);
    std::vector<std::string> listed;
    for (const json& e : list["BundleInfoList"]) {
        listed.push_back(e["bundleName"]);
        const auto file = out() / "AssetBundles" / e["bundleName"].get<std::string>();
        // Size and hash are recomputed from the file on disk, so an entry fails here if its bundle
        // changed after the list was made.
        EXPECT_EQ(e["size"].get<std::uint64_t>(), std::filesystem::file_size(file));
        EXPECT_EQ(e["md5"].get<std::string>(), FileHelper::GetMD5HashFromFilePath(file.string()).value());
    }
    // Compared with the summary above, only dlc_pack1.ab is absent: it counts as written but is
    // not listed. The manifest and index bundles are listed like the others.
    EXPECT_EQ(listed, (std::vector<std::string>{"sprites.ab", "ui.ab", "cityscene.ab", "AssetBundles",
                                                "asset2abmap.ab"}));
    EXPECT_TRUE(std::filesystem::is_regular_file(out() / "dlc/dlc_pack1.ab"));

    // Every bundle opens with our reader; the index and manifest say where things are.
    plat::HeadlessRunner runner;
    runner.platform().ui().setSpriteFolder(assets() / "ui/sprites");  // templates find sprites by name there
    plat::AssetSystem system(runner.platform(), {out() / "Resources", assets() / "ui/templates", 1});
    plat::Result<plat::BundlePtr> index = system.openBundle(out() / "AssetBundles/asset2abmap.ab");
    ASSERT_TRUE(index.ok()) << index.error();
    const json map =
        json::parse(static_cast<plat::TextAsset&>(*index.value()->loadAsset("asset2abmap").value()).text());
    std::vector<std::string> entries;
    for (const json& e : map)
        entries.push_back(e["AbName"].get<std::string>() + ":" + e["AssetPath"].get<std::string>());
    // Bundles come in the yaml's order and paths are sorted within each, so Page_A precedes
    // Sol_Badge. The downloadable bundle is indexed even though the list leaves it out, and the
    // built-in config file has no entry because no bundle holds it.
    EXPECT_EQ(entries, (std::vector<std::string>{
                           "sprites.ab:ui/sprites/btn.png", "ui.ab:ui/templates/Page_A.tmpl.json",
                           "ui.ab:ui/templates/Sol_Badge.tmpl.json",
                           "cityscene.ab:scenes/cityScene.scene.json", "dlc_pack1.ab:dlc/pack1.json"}));
    plat::Result<plat::BundlePtr> manifest = system.openBundle(out() / "AssetBundles/AssetBundles");
    ASSERT_TRUE(manifest.ok()) << manifest.error();
    const auto& m =
        static_cast<plat::ManifestAsset&>(*manifest.value()->loadAsset("AssetBundleManifest").value())
            .manifest();
    // The yaml gives cityscene.ab only ui.ab; sprites.ab is reached through ui.ab. The result is
    // therefore the whole closure, with the direct dependency first.
    EXPECT_EQ(m.allDependencies("cityscene.ab"), (std::vector<std::string>{"ui.ab", "sprites.ab"}));
    plat::Result<plat::BundlePtr> ui = system.openBundle(out() / "AssetBundles/ui.ab");
    ASSERT_TRUE(ui.ok()) << ui.error();
    EXPECT_TRUE(ui.value()->loadAsset("ui/templates/Page_A.tmpl.json").ok());
    plat::Result<plat::BundlePtr> city = system.openBundle(out() / "AssetBundles/cityscene.ab");
    ASSERT_TRUE(city.ok() && city.value()->isSceneBundle());
    plat::Result<plat::BundlePtr> sprites = system.openBundle(out() / "AssetBundles/sprites.ab");
    ASSERT_TRUE(sprites.ok());
    // Proves that the border file took effect in the packed sprite: its "left": 1 comes back as
    // 1.0.
    EXPECT_EQ(static_cast<plat::SpriteAsset&>(*sprites.value()->loadAsset("ui/sprites/btn.png").value())
                  .sprite()
                  ->border.left,
              1.0f);

    // The built-in store serves the built-in files, the list and the name map.
    EXPECT_TRUE(system.builtin().load("config/gameconfig", plat::AssetKind::TextAsset).ok());
    EXPECT_TRUE(system.builtin().load("ABconfig", plat::AssetKind::TextAsset).ok());
    const json names =
        json::parse(static_cast<plat::TextAsset&>(
                        *system.builtin().load("resorcesmap", plat::AssetKind::TextAsset).value())
                        .text());
    // The map gives the path without ".tmpl.json", which is the same form the store takes in the
    // load that follows.
    EXPECT_EQ(names["Page_A"], "ui/templates/Page_A");
    EXPECT_TRUE(system.builtin().load("ui/templates/Page_A", plat::AssetKind::Template).ok());
}

// Any zip tool opens a packed bundle: the system's unzip, or python's zipfile.
TEST_F(PackerTest, PackedBundlesOpenWithOtherZipTools) {
    ASSERT_TRUE(packWith(kYaml).ok());
    const std::string bundle = (out() / "AssetBundles/ui.ab").string();
    // The shell's "command -v" exits with 0 when the tool exists, so each check runs only where
    // its tool is installed, and the test is skipped if both are absent.
    const bool haveUnzip = std::system("command -v unzip >/dev/null 2>&1") == 0;
    const bool havePython = std::system("command -v python3 >/dev/null 2>&1") == 0;
    if (!haveUnzip && !havePython) {
        GTEST_SKIP() << "neither unzip nor python3 here";
    }
    if (haveUnzip) {
        EXPECT_EQ(std::system(("unzip -tq '" + bundle + "' >/dev/null").c_str()), 0);
    }
    if (havePython) {
        // testzip returns None when every entry's checksum holds and otherwise the first bad name.
        // The whole condition is thus False for a good archive that contains bundle.json, and
        // sys.exit(False) ends with status 0.
        const std::string check =
            "python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
            "sys.exit(z.testzip() is not None or 'bundle.json' not in z.namelist())\" '" +
            bundle + "'";
        EXPECT_EQ(std::system(check.c_str()), 0);
    }
}

TEST_F(PackerTest, SameInputGivesTheSameBytes) {
    ASSERT_TRUE(packWith(kYaml).ok());
    // The bytes must be read before the second pack, since both runs write to the same folder.
    const std::string first =
        readAll(out() / "AssetBundles/ui.ab") + readAll(out() / "Resources/ABconfig.json");
    ASSERT_TRUE(packWith(kYaml).ok());
    EXPECT_EQ(readAll(out() / "AssetBundles/ui.ab") + readAll(out() / "Resources/ABconfig.json"), first);
}

// Each row is one faulty input and a fragment of the message it must produce. Fragments are
// matched anywhere in the error, so wording around them can change freely.
TEST_F(PackerTest, RefusesBadInputWithAClearError) {
    struct Case {
        const char* what;
        std::string yaml;
        const char* error;
        std::string file = {};  // written into the assets first
        std::string bytes = {};
    };
    // Ends right after "bundles:", so a row only appends its indented list entries. Rows about the
    // yaml itself, such as the version ones, spell out the whole text instead.
    const std::string head =
        "format: 1\ntemplates: {instances: ui/templates}\nsprites: ui/sprites\nbundles:\n";
    const std::vector<Case> cases = {
        {"not a map", "- 1", "format: 1"},
        {"glob matches nothing", head + "  - {name: a.ab, files: [nothing/*.json]}\n", "matches no file"},
        {"file in two bundles", head + "  - {name: a.ab, files: [dlc/*]}\n  - {name: b.ab, files: [dlc/*]}\n",
         "packed in both"},
        {"two assets of one name", head + "  - {name: a.ab, files: [dlc/*, more/*]}\n", "is taken by",
         "more/pack1.txt", "x"},
        {"template that does not load", head + "  - {name: a.ab, files: [bad/*]}\n", "unknown component type",
         "bad/Bad.tmpl.json", R"({"format": 1, "root": {"name": "Bad", "components": [{"type": "Nope"}]}})"},
        {"scene that does not load", head + "  - {name: s.ab, scenes: [bad/*]}\n", "unknown field",
         "bad/s.scene.json", R"({"format": 1, "roots": [{"name": "R", "bogus": 1}]})"},
        {"unknown dependency", head + "  - {name: a.ab, files: [dlc/*], deps: [z.ab]}\n", "does not list"},
        {"bundle name with a folder", head + "  - {name: x/a.ab, files: [dlc/*]}\n", "refused"},
        {"reserved bundle name", head + "  - {name: AssetBundles, files: [dlc/*]}\n", "refused"},
        {"scene file among files", head + "  - {name: a.ab, files: [scenes/*]}\n", "go under \"scenes\""},
        {"broken yaml", "format: 1\nbundles: [", "bundles.yaml"},
        {"version as text", "format: 1\nversion: \"1.0.0\"\nbundles: []\n", "32-bit integer"},
        {"version beyond 32 bits", "format: 1\nversion: 2147483648\nbundles: []\n", "32-bit integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.file.empty()) write(c.file, c.bytes);
        plat::Result<PackSummary> packed = packWith(c.yaml);
        ASSERT_FALSE(packed.ok());
        EXPECT_NE(packed.error().find(c.error), std::string::npos) << packed.error();
        // Removed so that a later row's globs and checks see the plain fixture again.
        if (!c.file.empty()) std::filesystem::remove(assets() / c.file);
    }
}

// Covers a good key, two texts that must be refused, and a key folder without the file. pack is
// called directly because the helper has no parameter for the key folder.
TEST_F(PackerTest, ShipsTheKeyFoldersPublicKeyOnly) {
    const std::filesystem::path keys = temp.path() / "keys";
    std::filesystem::create_directories(keys);
    const std::string publicKey =
        "<RSAKeyValue><Modulus>AQAB</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>";
    std::ofstream(keys / "PublicKey.xml") << publicKey;
    write("bundles.yaml", kYaml);
    plat::Result<PackSummary> packed = pack(assets(), assets() / "bundles.yaml", out(), keys);
    ASSERT_TRUE(packed.ok()) << packed.error();
    EXPECT_EQ(readAll(out() / "Resources/PublicKey.xml"), publicKey);
    // Being copied is not enough: the store finds its files through the index, so the key must be
    // named there as well.
    EXPECT_NE(readAll(out() / "Resources/builtin.index.json").find("PublicKey"), std::string::npos);

    // The first text is well-formed but carries a D element, the private exponent of an RSA key,
    // so it must not ship. The second is not key XML at all. Both end in the same message.
    const struct {
        const char* what;
        const char* text;
    } refused[] = {{"a private key", "<RSAKeyValue><Modulus>AQAB</Modulus><D>AQAB</D></RSAKeyValue>"},
                   {"not a key", "hello"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        // The temporary stream closes at the end of this statement, so the new text is on file
        // before pack reads it.
        std::ofstream(keys / "PublicKey.xml", std::ios::trunc) << c.text;
        plat::Result<PackSummary> again = pack(assets(), assets() / "bundles.yaml", out(), keys);
        ASSERT_FALSE(again.ok());
        EXPECT_NE(again.error().find("not a public RSAKeyValue key"), std::string::npos) << again.error();
    }
    // Naming a key folder makes its PublicKey.xml required; a missing file is an error, not a pack
    // without a key.
    std::filesystem::remove(keys / "PublicKey.xml");
    EXPECT_FALSE(pack(assets(), assets() / "bundles.yaml", out(), keys).ok());
}

// Each case packs the fixture with one thing the game could not load, or a layout that is wrong.
TEST_F(PackerTest, RefusesSpritesOutOfReachFoldersOutsideCyclesAndControlCharacters) {
    struct Case {
        const char* what;
        std::string yaml;
        const char* error;
        std::string file = {};  // written into the assets first
    };
    // The folder has to exist, so that the rows pointing at it are refused for where it lies and
    // not because it is missing.
    std::filesystem::create_directories(temp.path() / "elsewhere");
    // Stops before the closing brace; each row adds it together with the line end.
    const std::string tail = "  - {name: ui.ab, files: [ui/templates/*.tmpl.json]";
    // The reported cycle starts at the bundle where the loop closes, not where the walk began.
    // With a.ab needing b.ab, b.ab needing c.ab and c.ab needing b.ab, the message is "b.ab ->
    // c.ab -> b.ab" and a.ab is left out. In the last row the tab is shown escaped as \x09, so the
    // error itself carries no control character.
    const std::vector<Case> cases = {
        {"a sprite in no bundle",
         "format: 1\ntemplates: {instances: ui/templates}\nsprites: ui/sprites\nbundles:\n" + tail + "}\n",
         "sprite 'btn' is in the sprites folder but not packed in 'ui.ab'"},
        {"a sprite in a bundle it does not depend on",
         "format: 1\ntemplates: {instances: ui/templates}\nsprites: ui/sprites\nbundles:\n"
         "  - {name: sprites.ab, files: [ui/sprites/*]}\n" +
             tail + "}\n",
         "sprite 'btn' is in the sprites folder but not packed in 'ui.ab'"},
        {"a sprites folder above the assets",
         "format: 1\ntemplates: {instances: ui/templates}\nsprites: ../elsewhere\nbundles:\n" + tail + "}\n",
         "sprites '../elsewhere' is not a folder inside the assets folder"},
        {"a sprites folder given as an absolute path",
         "format: 1\ntemplates: {instances: ui/templates}\nsprites: " + (temp.path() / "elsewhere").string() +
             "\nbundles:\n" + tail + "}\n",
         "is not a folder inside the assets folder"},
        {"an instances folder above the assets",
         "format: 1\ntemplates: {instances: ../elsewhere}\nsprites: ui/sprites\nbundles:\n" + tail + "}\n",
         "templates.instances '../elsewhere' is not a folder inside the assets folder"},
        {"two bundles depending on each other",
         "format: 1\nbundles:\n  - {name: a.ab, files: [dlc/*], deps: [b.ab]}\n"
         "  - {name: b.ab, files: [config/*], deps: [a.ab]}\n",
         "the dependencies come back round: a.ab -> b.ab -> a.ab"},
        {"a cycle through three bundles",
         "format: 1\nbundles:\n  - {name: a.ab, files: [dlc/*], deps: [b.ab]}\n"
         "  - {name: b.ab, files: [config/*], deps: [c.ab]}\n  - {name: c.ab, deps: [b.ab]}\n",
         "the dependencies come back round: b.ab -> c.ab -> b.ab"},
        {"a bundle depending on itself",
         "format: 1\nbundles:\n  - {name: a.ab, files: [dlc/*], deps: [a.ab]}\n",
         "the dependencies come back round: a.ab -> a.ab"},
        {"a file name with a line break", "format: 1\nbundles:\n  - {name: a.ab, files: [dlc/*]}\n",
         "a name with a line break or another control character is refused", "dlc/two\nlines.json"},
        {"a file name with a tab", "format: 1\nbundles:\n  - {name: a.ab, files: [dlc/*]}\n",
         "dlc/a\\x09b.json", "dlc/a\tb.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.file.empty()) write(c.file, "{}");
        plat::Result<PackSummary> packed = packWith(c.yaml);
        ASSERT_FALSE(packed.ok());
        EXPECT_NE(packed.error().find(c.error), std::string::npos) << packed.error();
        EXPECT_FALSE(std::filesystem::exists(out()));  // refused before anything is written
        if (!c.file.empty()) std::filesystem::remove(assets() / c.file);
    }
}

// One yaml for each way a sprite can be reached: in the template's own bundle, through mid.ab to
// sprites.ab and so two steps away, and from the built-in store with no dependency at all. Each
// pack after the first updates the output of the one before.
TEST_F(PackerTest, TemplatesReachSpritesInTheirBundleItsDependenciesOrTheBuiltInStore) {
    const std::string head = "format: 1\ntemplates: {instances: ui/templates}\nsprites: ui/sprites\n";
    const std::string cases[] = {
        head + "bundles:\n  - {name: ui.ab, files: [ui/templates/*.tmpl.json, ui/sprites/*]}\n",
        head +
            "bundles:\n  - {name: sprites.ab, files: [ui/sprites/*]}\n  - {name: mid.ab, files: [dlc/*], "
            "deps: [sprites.ab]}\n  - {name: ui.ab, files: [ui/templates/*.tmpl.json], deps: [mid.ab]}\n",
        head + "builtin: [ui/sprites/*]\nbundles:\n  - {name: ui.ab, files: [ui/templates/*.tmpl.json]}\n",
    };
    for (const std::string& yaml : cases) {
        SCOPED_TRACE(yaml);
        plat::Result<PackSummary> packed = packWith(yaml);
        EXPECT_TRUE(packed.ok()) << packed.error();
    }
}

TEST_F(PackerTest, AGlobThatMatchesAFolderSaysSoAndPacksOnlyFiles) {
    write("dlc/sub/inner.json", "{}");
    plat::Result<PackSummary> packed = packWith("format: 1\nbundles:\n  - {name: a.ab, files: [dlc/*]}\n");
    ASSERT_TRUE(packed.ok()) << packed.error();
    ASSERT_EQ(packed.value().warnings.size(), 1U);
    EXPECT_NE(packed.value().warnings[0].find("'dlc/*' matches the folder 'dlc/sub', which is skipped"),
              std::string::npos)
        << packed.value().warnings[0];
    EXPECT_EQ(packed.value().assets, 1U);  // dlc/pack1.json only
    EXPECT_FALSE(std::filesystem::exists(out() / "Resources" / "dlc" / "sub"));

    // Narrowing the glob to *.json no longer matches the folder name, so the warning goes away
    // although the folder is still there.
    plat::Result<PackSummary> clean =
        packWith("format: 1\nbundles:\n  - {name: a.ab, files: [dlc/*.json]}\n");
    ASSERT_TRUE(clean.ok()) << clean.error();
    EXPECT_TRUE(clean.value().warnings.empty());
}

// Protects a user's folder given as the output by mistake: one unrelated file is enough to refuse,
// and that file must survive. The same folder is accepted once empty, and again when it holds an
// earlier pack.
TEST_F(PackerTest, ReplacesOnlyAnEarlierOutputOrAnEmptyFolder) {
    std::filesystem::create_directories(out());
    write("../out/notes.txt", "keep me");
    plat::Result<PackSummary> packed = packWith(kYaml);
    ASSERT_FALSE(packed.ok());
    EXPECT_NE(packed.error().find("refusing to replace it"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(out() / "notes.txt"));
    std::filesystem::remove(out() / "notes.txt");
    ASSERT_TRUE(packWith(kYaml).ok());  // empty: packed
    ASSERT_TRUE(packWith(kYaml).ok());  // an earlier output: replaced
    // An output under the assets would put packed files among the inputs, so it is refused
    // whatever the folder holds.
    plat::Result<PackSummary> inside = pack(assets(), assets() / "bundles.yaml", assets() / "out");
    ASSERT_FALSE(inside.ok());
    EXPECT_NE(inside.error().find("inside the assets folder"), std::string::npos);
}

TEST_F(PackerTest, ASecondPackKeepsWhatIsUnchangedAndRemovesWhatNoLongerBelongs) {
    ASSERT_TRUE(packWith(kYaml).ok());
    // The inode number tells whether a path still refers to the same file or a new one took its
    // place. A path that cannot be read gives 0, so a file that vanished does not match the number
    // noted earlier.
    auto inode = [](const std::filesystem::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : ino_t{0};
    };
    const std::filesystem::path kept = out() / "Resources" / "config" / "gameconfig.json";
    const std::filesystem::path keptBundle = out() / "AssetBundles" / "sprites.ab";
    const ino_t keptInode = inode(kept);
    const ino_t keptBundleInode = inode(keptBundle);
    const std::string keptBundleBytes = readAll(keptBundle);
    // What a killed run could leave behind.
    write("../out/AssetBundles/ui.ab.m3pack-zip", "half");
    // The target, old.png, is not among the inputs, so nothing in this run would write over the
    // leftover; it goes only if the packer clears stale files.
    write("../out/Resources/ui/sprites/old.png.m3pack-part", "half");
    // Adding "active": false changes this template's bytes, so its copy has to be refreshed, while
    // the sprite bundle and the config file have unchanged inputs and must stay untouched.
    write(
        "ui/templates/Sol_Badge.tmpl.json",
        R"({"format": 1, "root": {"name": "Sol_Badge", "active": false, "components": [{"type": "Image", "sprite": "btn"}]}})");
    std::string withoutDlc = kYaml;
    withoutDlc.erase(withoutDlc.find("  - {name: dlc_pack1.ab"));
    plat::Result<PackSummary> again = packWith(withoutDlc);
    ASSERT_TRUE(again.ok()) << again.error();

    EXPECT_EQ(inode(kept), keptInode);  // the same bytes: not written again
    EXPECT_EQ(inode(keptBundle), keptBundleInode);
    EXPECT_EQ(readAll(keptBundle), keptBundleBytes);
    EXPECT_EQ(readAll(out() / "Resources" / "ui" / "templates" / "Sol_Badge.tmpl.json"),
              readAll(assets() / "ui" / "templates" / "Sol_Badge.tmpl.json"));
    // Two fates for folders: Resources/dlc goes once its last file is gone, while the top-level
    // dlc folder stays even when empty, as checked after this loop.
    for (const char* gone : {"dlc/dlc_pack1.ab", "Resources/dlc/pack1.json", "Resources/dlc",
                             "AssetBundles/ui.ab.m3pack-zip", "Resources/ui/sprites/old.png.m3pack-part"}) {
        SCOPED_TRACE(gone);
        EXPECT_FALSE(std::filesystem::exists(out() / gone));
    }
    EXPECT_TRUE(std::filesystem::is_directory(out() / "dlc"));
    const json list = json::parse(readAll(out() / "Resources" / "ABconfig.json"));
    for (const json& entry : list["BundleInfoList"]) EXPECT_NE(entry["bundleName"], "dlc_pack1.ab");
}

TEST_F(PackerTest, RefusesLinksAndOtherNonRegularFiles) {
    std::filesystem::create_symlink("/etc/hostname", assets() / "dlc/link.json");
    plat::Result<PackSummary> packed = packWith(kYaml);
    ASSERT_FALSE(packed.ok());
    EXPECT_NE(packed.error().find("not a regular file"), std::string::npos) << packed.error();
}

// What run.sh packs: every asset of the shipped bundles loads through the resource manager.
TEST_F(PackerTest, TheShippedAssetsPackAndEveryAssetLoadsThroughTheResourceManager) {
    const std::filesystem::path source = std::filesystem::path(M3_SOURCE_DIR) / "assets";
    plat::Result<PackSummary> packed = pack(source, source / "bundles.yaml", out());
    ASSERT_TRUE(packed.ok()) << packed.error();
    plat::HeadlessRunner runner;
    runner.platform().ui().setSpriteFolder(source / "ui/sprites");
    // The packer registers these types for its own checks; this runner has a separate platform,
    // which needs them too before the packed templates can load.
    registerTemplateTypes(runner.platform());
    ASSERT_TRUE(PathTool::Init((temp.path() / "data").string(), out().string()).ok());
    {
        // Makes this runner's platform the current one for the block. The block closes before
        // PathTool is reset, so the manager's work ends while the paths are still set.
        AppPlatform::Scope playing(runner.platform());
        ResourceManager* manager = ResourceManager::instance();
        ASSERT_NE(manager, nullptr);
        manager->SetAssetSystemOptions({out() / "Resources", source / "ui/templates", 1});
        plat::TaskHandle init = manager->startTask(manager->Init());
        // Init runs as a task and moves on only as the runner advances. Twenty steps is the upper
        // bound, which keeps a stuck task from hanging the test.
        for (int i = 0; i < 20 && init.isRunning(); ++i) runner.advance(1);
        const std::vector<std::string> names =
            manager->GetAssetNameList([](const std::string&) { return true; });
        EXPECT_EQ(names.size(), packed.value().assets + 2);  // and the manifest and the index
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            EXPECT_NE(manager->LoadAsset<plat::Asset>(name), nullptr);
        }
        EXPECT_NE(manager->LoadGameObject("Page_Sample"), nullptr);
        // The board's sprite views ride in the battle bundle, each copy carrying its view class.
        const struct {
            const char* name;
            bool (*carries)(plat::Node&);
        } views[] = {
            {"PieceSprite", [](plat::Node& n) { return n.getComponent<PieceSprite>() != nullptr; }},
            {"PieceMaskSprite", [](plat::Node& n) { return n.getComponent<PieceMaskSprite>() != nullptr; }},
            {"ChessBoardTileSprite",
             [](plat::Node& n) { return n.getComponent<ChessBoardTileSprite>() != nullptr; }},
        };
        for (const auto& view : views) {
            SCOPED_TRACE(view.name);
            const auto loaded = manager->LoadAsset<plat::TemplateAsset>(view.name);
            ASSERT_NE(loaded, nullptr);
            ASSERT_NE(loaded->root(), nullptr);
            EXPECT_TRUE(view.carries(*loaded->root()));
        }
        runner.advance(1);
    }
    PathTool::Reset();
}

TEST_F(PackerTest, CommandLineExitsWithTwoOnAFault) {
    write("bundles.yaml", "format: 1\nbundles:\n  - {name: a.ab, files: [none/*]}\n");
    const std::string command = std::string(M3PACK_PATH) + " --assets '" + assets().string() + "' --out '" +
                                out().string() + "' 2>/dev/null";
    // std::system returns a wait status, not the exit code itself. WIFEXITED first confirms a
    // normal end, and only then does WEXITSTATUS give a meaningful 2.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

// A page whose safe-area panel logs while the template is checked: the fault is still the one
// line on stderr a script reads.
TEST_F(PackerTest, CommandLineFaultIsOneLineOnStderr) {
    // The sprite "missing" exists nowhere and is the fault; the SafeAreaPanel is there only to
    // make the template log while it is being checked.
    write("ui/templates/Page_Safe.tmpl.json",
          R"({"format": 1, "root": {"name": "Page_Safe", "components": [{"type": "SafeAreaPanel"}],)"
          R"( "children": [{"name": "icon", "components": [{"type": "Image", "sprite": "missing"}]}]}})");
    write("bundles.yaml", kYaml);
    const std::string err = (temp.path() / "stderr").string();
    const std::string command = std::string(M3PACK_PATH) + " --assets '" + assets().string() + "' --out '" +
                                out().string() + "' >/dev/null 2>'" + err + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string text = readAll(err);
    EXPECT_EQ(text.rfind("m3pack: ", 0), 0u) << text;
    EXPECT_NE(text.find("Page_Safe"), std::string::npos) << text;
    // The first line break must be the last character, which means exactly one line. Empty output
    // would also satisfy this, since both sides would be the largest size value, so the prefix
    // check above is what rules it out.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
}

}  // namespace packer_test
}  // namespace m3::pack
