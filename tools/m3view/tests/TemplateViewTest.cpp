// m3view's drawing: every shipped template laid out and drawn at the phone's size in both
// languages, and the language table's faults as one line that names the file.

#include "tools/m3view/TemplateView.h"

#include "platform/tests/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace template_view_test {

namespace fs = std::filesystem;

const fs::path kTemplates = fs::path(M3_SOURCE_DIR) / "assets/ui/templates";
// The launcher's loading screen ships in the built-in store, apart from the bundles' pages.
const fs::path kPageFolders[] = {kTemplates, fs::path(M3_SOURCE_DIR) / "assets/ui/launcher"};
const std::string kSuffix = ".tmpl.json";

// Strips the suffix, so Page_Login.tmpl.json is listed as Page_Login. The names are sorted because
// a directory is read in no set order, and the cases should run in the same order on each machine.
// A missing folder makes the iterator throw, so it can't pass for an empty one.
std::vector<std::string> shippedTemplates() {
    std::vector<std::string> names;
    for (const fs::path& folder : kPageFolders)
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // Strictly longer than the suffix: a file called just .tmpl.json would otherwise give
            // a case with an empty name.
            if (name.size() > kSuffix.size() && name.ends_with(kSuffix))
                names.push_back(name.substr(0, name.size() - kSuffix.size()));
        }
    std::sort(names.begin(), names.end());
    return names;
}

// Turns a listed name back into its file. The folders are tried in order, so a name present in
// both gives the one in kTemplates. A name found in neither still gives a path, which does not
// exist, and leaves the failure to whoever opens it.
fs::path templateFile(const std::string& name) {
    for (const fs::path& folder : kPageFolders)
        if (fs::exists(folder / (name + kSuffix))) return folder / (name + kSuffix);
    return kTemplates / (name + kSuffix);
}

// Distinct pixel values in the surface, counted up to two: one means nothing was drawn on it.
bool drawsSomething(SDL_Surface& surface) {
    // A surface that can't be locked counts as one with nothing drawn on it.
    if (SDL_LockSurface(&surface) != 0) return false;
    const auto* first = static_cast<const std::uint8_t*>(surface.pixels);
    std::uint32_t corner = 0;
    // Copying the bytes reads a pixel without assuming how the buffer is aligned. It does assume
    // four bytes a pixel and a surface of at least one pixel.
    std::memcpy(&corner, first, sizeof corner);
    bool differs = false;
    for (int y = 0; y < surface.h && !differs; ++y) {
        // The pitch is the length of a row in bytes and may include padding, so it can't be
        // replaced by the width times four. Unpadded, a row of 1080 pixels is 4320 bytes and row 2
        // starts at byte 8640.
        const auto* row = first + static_cast<std::ptrdiff_t>(y) * surface.pitch;
        for (int x = 0; x < surface.w; ++x) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, row + x * 4, sizeof pixel);
            // One pixel unlike the top left corner is enough. A single colour over the whole
            // screen matches the corner everywhere and counts as nothing drawn, which is why the
            // opaque Permanent_Shade has its place in kEmptyAtRest.
            if (pixel != corner) {
                // The break only leaves the row; the flag is what ends the outer loop, so the
                // unlock below is reached either way.
                differs = true;
                break;
            }
        }
    }
    SDL_UnlockSurface(&surface);
    return differs;
}

// Templates that show nothing over the black screen until their page fills them: drawn, they must
// stay so (a change here is a change of the template).
const std::map<std::string, std::string, std::less<>> kEmptyAtRest = {
    {"Page_AwardBoxOpen", "the box, its texts and its buttons are filled or shown by the page"},
    {"Page_AwardGeneral", "the ribbon, texts, awards and continue control are filled or shown by the page"},
    {"Page_BattleMissionComplete", "no graphic is shown until the page plays its animation"},
    {"Page_CustomGuide", "a translucent black mask; the page places the guided part"},
    {"Page_Guide", "a translucent black mask and a clear click area; the page places the guided part"},
    {"Permanent_FloatAwards", "the award pool is hidden and the shown row is empty until filled"},
    {"Page_PurchaseSuccessAward", "its texts, awards and continue control are filled or shown by the page"},
    {"Permanent_Shade", "an opaque black shade over the whole screen"},
    {"Sol_CityMap", "a map picture's empty button holder; the map fills it with its level buttons"},
    {"Sol_CityMapSpine", "an empty overlay holder; the map loads the chapter's overlay into it"},
    {"Sol_GiveUpTips", "every panel starts hidden; the page shows one"},
    {"Sol_GoldStoreItemPar", "an empty row holder; the store makes the entry's row under it"},
    {"Sol_Shop", "an empty list holder; the store fills it with its rows"},
    {"Sol_TeamChatPar", "an empty row holder; the row makes its entry's widget under it"},
};

class ShippedTemplateTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedTemplateTest, DrawsAtPhoneSizeInChineseAndEnglish) {
    // A floor under the whole list: if templates drop out of the folders, the cases that remain
    // fail even though each of them still draws.
    ASSERT_GE(shippedTemplates().size(), 100u);
    const fs::path file = templateFile(GetParam());
    for (const m3::ELanguageType language : {m3::ELanguageType::Zh_cn, m3::ELanguageType::English}) {
        SCOPED_TRACE(language == m3::ELanguageType::Zh_cn ? "zh_cn" : "en");
        m3::plat::SnapshotOptions options;
        options.width = 1080;
        options.height = 1920;
        const auto shot = m3::view::drawTemplate(file, options, language);
        // Has to stay an ASSERT: it leaves the test before value() is used on a failed draw. A
        // failure in Chinese therefore skips the English round.
        ASSERT_TRUE(shot.ok()) << shot.error();
        EXPECT_EQ(shot.value()->w, 1080);
        EXPECT_EQ(shot.value()->h, 1920);
        // The list is held to in both directions. A listed template that starts to draw fails just
        // as an unlisted one that goes blank, so a template whose resting look changes needs its
        // entry added or removed.
        if (const auto empty = kEmptyAtRest.find(GetParam()); empty != kEmptyAtRest.end())
            EXPECT_FALSE(drawsSomething(*shot.value())) << "now draws at rest: " << empty->second;
        else
            EXPECT_TRUE(drawsSomething(*shot.value())) << "blank";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedTemplateTest, ::testing::ValuesIn(shippedTemplates()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest takes only letters, digits and underscores in a case
                             // name, so the rest must be replaced; here the underscore goes too,
                             // and Page_Login runs as PageXLogin. Two templates that differ only
                             // in such characters would get the same name, which GoogleTest
                             // refuses.
                             std::string name = info.param;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, 'X');
                             return name;
                         });

// A template drawn without a language still knows the game's types.
TEST(TemplateViewTest, DrawsAGameComponentWithoutALanguage) {
    m3::plat::SnapshotOptions options;
    const auto shot = m3::view::drawTemplate(kTemplates / "Page_Login.tmpl.json", options, std::nullopt);
    ASSERT_TRUE(shot.ok()) << shot.error();
    EXPECT_TRUE(drawsSomething(*shot.value()));
}

// Hostile language tables: each refused with one line that names the file and the reason, and
// never shows what the file holds.
TEST(TemplateViewTest, LanguageTableFaultsAreOneLineNamingTheFile) {
    m3::plat::test::TempFolder temp;
    // The brackets balance, so depth is the only thing wrong with the nesting. It is used bare and
    // again as the Datas value of an otherwise proper table, to test the limit at the top level
    // and further in.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string secret = "root:x:0:0:secret-first-line";
    std::ofstream(temp.path() / "passwd") << secret << "\n";
    // The table's path is a link to a text file that is not JSON, so the reader gets as far as
    // parsing it and has foreign content it could quote in its error.
    fs::create_symlink(temp.path() / "passwd", temp.path() / "link.json");
    const struct {
        const char* file;
        std::string text;  // empty: the file is already there
        const char* reason;
    } cases[] = {
        {"deep.json", deep, "nests deeper than"},
        {"deep_object.json", "{\"TableName\":\"ConfigLanguage_TableData\",\"Datas\":" + deep + "}",
         "nests deeper than"},
        {"link.json", "", "not valid JSON"},
        {"other.json", R"({"TableName":"Item","Datas":[]})", "not a language table"},
        {"rows.json", R"({"TableName":"ConfigLanguage_TableData","Datas":5})", "Datas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = temp.path() / c.file;
        // The link's case must not be written: opening it for output would follow the link and
        // empty the passwd file behind it. For the others the unnamed stream closes at the end of
        // the statement, so the text is on disk before it is read.
        if (!c.text.empty()) std::ofstream(file) << c.text;
        const auto table = m3::view::readLanguageTable(file);
        ASSERT_FALSE(table.ok());
        // A search from the back limited to position 0 finds only a prefix, so the message must
        // begin with the path.
        EXPECT_EQ(table.error().rfind(file.string() + ": ", 0), 0u) << table.error();
        EXPECT_NE(table.error().find(c.reason), std::string::npos) << table.error();
        EXPECT_EQ(table.error().find('\n'), std::string::npos) << table.error();
        EXPECT_EQ(table.error().find("secret"), std::string::npos) << table.error();
        // With the path and its colon and space taken off, at most 97 characters are left for the
        // reason, so a message can't carry the 200000 brackets along.
        EXPECT_LT(table.error().size(), file.string().size() + 100) << table.error();
    }
}

}  // namespace template_view_test
