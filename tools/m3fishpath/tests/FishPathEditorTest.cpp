/*
 * Drives the fish path editor in two ways: in process through FishPathEditor, and as the built
 * command line through a shell, whose exit code and stdout are compared. The fixture gives each
 * test its own empty folder and a config path inside it, which is only a name until a test or the
 * tool writes the file. The saving test reads the file back, both as exact text and with a second
 * editor, so state held in memory cannot make it pass.
 */
#include "tools/m3fishpath/FishPathEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>

namespace m3fishpath {
namespace fish_path_editor_test {

class FishPathEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("m3fishpath_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A killed earlier run may have left this folder behind, and some tests rely on the config
        // file being absent at the start.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = (dir / "FishBezierConfig.json").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string read() const {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs the command line; its one output line and exit code.
    std::pair<int, std::string> run(const std::string& args, const std::string& environment = "") const {
        // The environment text is glued on in front, so it must end in a space. Stderr is dropped,
        // which leaves only stdout in the returned text.
        const std::string command = environment + std::string(M3FISHPATH_PATH) + " " + args + " 2>/dev/null";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        std::string out;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) out += buffer;
        // Releasing first keeps the deleter from closing the pipe a second time; the explicit
        // close is needed because its result holds the exit code.
        const int status = pclose(pipe.release());
        return {WEXITSTATUS(status), out};
    }
    std::filesystem::path dir;
    std::string file;
};

TEST_F(FishPathEditorTest, MovesAndInputsStayInsideTheGrid) {
    FishPathEditor tool(file);
    tool.LoadToFishInfo(8, 10);
    tool.Right();
    tool.Up();
    EXPECT_EQ(tool.ToX(), 8);
    EXPECT_EQ(tool.ToY(), 10);
    tool.LoadToFishInfo(-8, -10);
    tool.Left();
    tool.Down();
    EXPECT_EQ(tool.ToX(), -8);
    EXPECT_EQ(tool.ToY(), -10);
    // Whole numbers outside the grid are clamped, so 40 becomes 8, while -3 is in range and kept.
    EXPECT_TRUE(tool.LoadFromInputs("40", "-3"));
    EXPECT_EQ(tool.ToX(), 8);
    EXPECT_EQ(tool.ToY(), -3);
    // Text that does not read as an int refuses the whole pair: a letter, an empty text, a
    // fraction and a number too large for 32 bits.
    for (auto [x, y] :
         {std::pair{"a", "1"}, std::pair{"1", ""}, std::pair{"1.5", "2"}, std::pair{"99999999999", "1"}}) {
        SCOPED_TRACE(x);
        EXPECT_FALSE(tool.LoadFromInputs(x, y));
        EXPECT_EQ(tool.ToX(), 8);  // nothing changed
        EXPECT_EQ(tool.ToY(), -3);
    }
}

TEST_F(FishPathEditorTest, SavingATargetTwiceKeepsOneRecordUpdatedInPlace) {
    FishPathEditor tool(file);
    tool.LoadFishBezierDatas();
    EXPECT_TRUE(tool.Records().empty());
    tool.LoadToFishInfo(3, -2);
    tool.Pos1 = {1.0f, 2.0f};
    tool.Pos2 = {3.0f, 4.0f};
    ASSERT_TRUE(tool.Save().ok());
    // The exact text pins the key order, the compact form and floats written with a decimal. The
    // start is (0,0) because the test sets only the target.
    EXPECT_EQ(
        read(),
        R"([{"StartX":0,"StartY":0,"ToX":3,"ToY":-2,"Point1X":1.0,"Point1Y":2.0,"Point2X":3.0,"Point2Y":4.0}])");
    tool.Pos1 = {5.0f, 6.0f};
    ASSERT_TRUE(tool.Save().ok());
    FishPathEditor again(file);
    again.LoadFishBezierDatas();
    ASSERT_EQ(again.Records().size(), 1u);
    EXPECT_EQ(again.Records()[0].Point1X, 5.0f);
    // Choosing a target that has a record brings back its control points, here the Pos2 of the
    // first save, which the second save left as it was.
    again.LoadToFishInfo(3, -2);
    EXPECT_EQ(again.Pos2, (std::pair{3.0f, 4.0f}));
}

TEST_F(FishPathEditorTest, AnUnreadableFileIsAnEmptyListWithItsError) {
    {
        std::ofstream out(file);
        out << "[{\"StartX\":";
    }
    FishPathEditor tool(file);
    tool.LoadFishBezierDatas();
    EXPECT_TRUE(tool.Records().empty());
    EXPECT_FALSE(tool.LoadError().empty());
    // Columns -8 to 8 and rows -10 to 10 make 17 x 21 = 357 cells, of which 352 count as missing
    // when there are no records.
    EXPECT_EQ(tool.GetRestPoints().size(), 352u);
    EXPECT_TRUE(tool.MoveToNextRestPonit());
    EXPECT_EQ(tool.ToX(), -8);
    EXPECT_EQ(tool.ToY(), -10);
}

TEST_F(FishPathEditorTest, TheCommandLineListsAndFillsTheMissingCells) {
    auto [code, out] = run("missing " + file);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out.rfind("{\"cells\":[[-8,-10],", 0), 0u) << out;
    EXPECT_NE(out.find("\"missing\":352"), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    std::tie(code, out) = run("fill " + file);
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("\"added\":352"), std::string::npos) << out;
    std::tie(code, out) = run("missing " + file);
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("\"missing\":0"), std::string::npos);
    std::tie(code, out) = run("fill " + file);
    EXPECT_NE(out.find("\"added\":0"), std::string::npos);
}

TEST_F(FishPathEditorTest, TheCommandLineRefusesBadInput) {
    {
        std::ofstream out(file);
        out << "{\"not\": \"a list\"}";
    }
    const std::string pipe = (dir / "pipe").string();  // a read of it would wait for a writer
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string args;
        int code;
    };
    // Refused files and wrong arguments both give 2, which keeps them apart from the 1 that
    // reports missing cells.
    const Case cases[] = {{"missing " + file, 2},
                          {"fill " + file, 2},
                          {"missing " + dir.string(), 2},
                          {"", 2},
                          {"what " + file, 2},
                          {"--help", 0},
                          {file, 2},  // the window never opens on it
                          {dir.string(), 2},
                          {"-x", 2},
                          {pipe, 2},
                          {"fill " + pipe, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto [code, out] = run(c.args);
        EXPECT_EQ(code, c.code);
    }
    EXPECT_EQ(read(), "{\"not\": \"a list\"}");  // a refused file is left as it was
}

TEST_F(FishPathEditorTest, AWindowThatCannotOpenIsAClearErrorAndWritesNothing) {
    // SDL has no driver of this name, so opening the window has to fail even on a machine with a
    // display.
    const auto [code, line] = run(file, "SDL_VIDEODRIVER=m3-no-such-driver ");
    EXPECT_EQ(code, 2);
    EXPECT_EQ(line.rfind("{\"error\":", 0), 0u) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace fish_path_editor_test
}  // namespace m3fishpath
