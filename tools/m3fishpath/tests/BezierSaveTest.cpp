/*
 * Runs the shipped tool scene without a window and checks it from outside, through clicks, marker
 * positions, log lines, save counters and the path file itself. A test writes its path file first
 * if it needs one, then calls open(), which builds the scene and runs the frames the tool needs to
 * start. After that it acts and advances the runner by a counted number of frames, because saves
 * and previews take several frames to finish. Tests that open the scene more than once destroy the
 * old root first, since nodes are looked up by path.
 */
#include "tools/m3fishpath/BezierSave.h"

#include "tools/m3fishpath/DrawBezier.h"
#include "tools/m3fishpath/DrawStep.h"
#include "tools/m3fishpath/FishPathEditor.h"
#include "tools/m3fishpath/FishPathScene.h"

#include "core/log/LogUtil.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Camera.h"
#include "platform/scene/LineRenderer.h"
#include "platform/scene/Node.h"
#include "platform/testkit/UiTestKit.h"
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace m3fishpath {
namespace bezier_save_test {

namespace plat = m3::plat;

constexpr float kTile = BezierSave::TILE_WIDTH;

// The cubic Bezier formula written out independently of the tool, as the reference for its curves.
// It gives p0 at t = 0 and p3 at t = 1; at t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125,
// which add up to 1.
plat::Vec3 cubic(float t, plat::Vec3 p0, plat::Vec3 p1, plat::Vec3 p2, plat::Vec3 p3) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

// The tool scene as it ships, headless, on a path file in a folder of its own, with the log kept.
class BezierSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name, so tests running side by side do not share a file;
        // removing it first clears what an aborted run left behind.
        dir = std::filesystem::temp_directory_path() /
              ("m3fishpath_scene_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = (dir / "FishBezierConfig.json").string();
        m3::LogUtil::SetWriter([this](m3::LogSeverity, std::string_view text) { logs.emplace_back(text); });
        platform().app().setProfile(plat::DeviceProfile::Desktop);
        // The same profile and size as the real window session, so the layout and the camera see
        // the same screen.
        ASSERT_TRUE(platform().app().setScreenSize(1200, 900));
    }
    void TearDown() override {
        // The writer appends to logs through this fixture. The runner is declared before logs and
        // so destroyed after it; without the reset, a message logged during that teardown would go
        // into a dead vector.
        m3::LogUtil::Reset();
        std::filesystem::remove_all(dir);
    }

    plat::Platform& platform() { return runner.platform(); }
    // The path file has to be in place before this call, as the tool reads it while starting. The
    // two frames are what it needs to become ready. The reference returned is good only until the
    // scene's root is destroyed.
    BezierSave& open(const std::filesystem::path& templateFile = FishPathSceneTemplate()) {
        const m3::Result<BezierSave*> opened = OpenFishPathScene(platform(), templateFile, file);
        EXPECT_TRUE(opened.ok()) << opened.error();
        runner.advance(2);
        return *opened.value();
    }
    // Paths are relative to the scene's root; an empty path gives the root itself, which tests
    // destroy to close the tool.
    plat::Node* node(const std::string& path) {
        return plat::UiTestKit::node(platform(), "FishPathTool/" + path);
    }
    plat::Vec3 at(const std::string& path) { return node(path)->transform().position(); }
    void place(const std::string& path, plat::Vec3 p) { node(path)->transform().setPosition(p); }
    // Clicking runs frames of its own, so they count in any test that measures time.
    void click(const std::string& button) {
        ASSERT_TRUE(plat::UiTestKit::click(runner, "FishPathTool/Canvas/Panel/" + button)) << button;
    }
    plat::InputField& field(const std::string& name) {
        return *node("Canvas/Panel/" + name)->getComponent<plat::InputField>();
    }
    // Counts the messages that contain the text, so a common prefix counts a whole group and a
    // full line counts one cell.
    std::size_t logged(const std::string& text) const {
        return static_cast<std::size_t>(std::count_if(logs.begin(), logs.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the tool reads it.
    void write(const std::string& text) const { std::ofstream(file) << text; }
    std::string read() const {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void expectNear(plat::Vec3 a, plat::Vec3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }

    plat::HeadlessRunner runner;
    std::vector<std::string> logs;
    std::filesystem::path dir;
    std::string file;
};

TEST_F(BezierSaveTest, StartsOnCellFourFourWithTheGridBuiltAroundTheStart) {
    write(
        R"([{"StartX":0,"StartY":0,"ToX":4,"ToY":4,"Point1X":1.5,"Point1Y":-1.0,"Point2X":3.0,"Point2Y":2.5}])");
    BezierSave& tool = open();
    ASSERT_TRUE(tool.IsReady());
    // Columns -8 to 8 make 17 and rows -10 to 10 make 21, so 357 cells, each logged once as it is
    // generated.
    EXPECT_EQ(node("PiecesParent")->childCount(), 17u * 21u);
    EXPECT_EQ(logged("GeneratePieces,"), 17u * 21u);
    // Cells are spaced by the tile width of 1.16 in both directions, which puts this corner at
    // (-9.28, -11.6).
    expectNear(at("PiecesParent/(-8,-10)"), {-8 * kTile, -10 * kTile, 0});
    expectNear(at("PiecesParent/(8,10)"), {8 * kTile, 10 * kTile, 0});
    expectNear(at("From"), {0, 0, 0});
    EXPECT_EQ(tool.Editor().ToX(), 4);
    EXPECT_EQ(tool.Editor().ToY(), 4);
    expectNear(at("To"), {4 * kTile, 4 * kTile, 0});
    EXPECT_EQ(field("InputField_ToX").text(), "4");
    EXPECT_EQ(field("InputField_ToY").text(), "4");
    expectNear(at("Pos1"), {1.5f, -1.0f, 0});  // the cell's record
    expectNear(at("Pos2"), {3.0f, 2.5f, 0});
    EXPECT_EQ(logged("没有对应点!"), 0u);
    // A cell without a record leaves the markers where they are.
    tool.ChangeToFishPos(5, 5);
    EXPECT_EQ(logged("没有对应点!"), 1u);
    expectNear(at("To"), {5 * kTile, 5 * kTile, 0});
    expectNear(at("Pos1"), {1.5f, -1.0f, 0});
    expectNear(at("Pos2"), {3.0f, 2.5f, 0});
}

TEST_F(BezierSaveTest, WithoutTheStartCellNothingWorks) {
    // The shipped scene without its cell marker: no grid, so no "(0,0)".
    std::ifstream in(FishPathSceneTemplate());
    nlohmann::json scene = nlohmann::json::parse(in);
    // Removes only the reference, not the marker node. Erasing a key that a component does not
    // have changes nothing, so the loop need not look for the right one.
    for (nlohmann::json& c : scene["root"]["components"]) c.erase("Tran_Sample");
    const std::filesystem::path broken = dir / "NoSample.tmpl.json";
    std::ofstream(broken) << scene.dump();
    const std::string kept =
        R"([{"StartX":0,"StartY":0,"ToX":4,"ToY":4,"Point1X":1.5,"Point1Y":-1.0,"Point2X":3.0,"Point2Y":2.5}])";
    write(kept);
    // Opening still succeeds, because the template loads and holds a BezierSave; the failure shows
    // only when the tool starts.
    BezierSave& tool = open(broken);
    EXPECT_FALSE(tool.IsReady());
    EXPECT_EQ(logged("必须要有名字为(0,0)物体作为飞机飞行起始点!"), 1u);
    EXPECT_EQ(field("InputField_ToX").text(), "");  // nothing loaded
    click("Btn_Right");
    click("Btn_Save");
    tool.OnSave();  // not even from code: the file was never read
    // Ten frames are about 0.167 s, longer than the tenth of a second a save waits, so a save that
    // was wrongly scheduled would have reached the file by now.
    runner.advance(10);
    EXPECT_EQ(tool.Editor().ToX(), 4);
    EXPECT_EQ(tool.SavesWritten(), 0u);
    EXPECT_EQ(read(), kept);
}

TEST_F(BezierSaveTest, TheArrowButtonsMoveTheTargetOneCellAndStopAtTheEdges) {
    BezierSave& tool = open();
    struct Case {
        std::int32_t x, y;
        const char* button;
        std::int32_t toX, toY;
    };
    // Four moves from an inner cell, four against the edges from two opposite corners, and one
    // onto the start cell (0,0), which is allowed as a target. From (8,10), Right asks for column
    // 9 and is clamped back to 8.
    const Case cases[] = {
        {4, 4, "Btn_Up", 4, 5},         {4, 4, "Btn_Down", 4, 3},       {4, 4, "Btn_Left", 3, 4},
        {4, 4, "Btn_Right", 5, 4},      {8, 10, "Btn_Right", 8, 10},    {8, 10, "Btn_Up", 8, 10},
        {-8, -10, "Btn_Left", -8, -10}, {-8, -10, "Btn_Down", -8, -10}, {0, 1, "Btn_Down", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.x) + "," + std::to_string(c.y));
        tool.ChangeToFishPos(c.x, c.y);
        click(c.button);
        EXPECT_EQ(tool.Editor().ToX(), c.toX);
        EXPECT_EQ(tool.Editor().ToY(), c.toY);
        expectNear(at("To"), {static_cast<float>(c.toX) * kTile, static_cast<float>(c.toY) * kTile, 0});
        EXPECT_EQ(field("InputField_ToX").text(), std::to_string(c.toX));
        EXPECT_EQ(field("InputField_ToY").text(), std::to_string(c.toY));
    }
}

TEST_F(BezierSaveTest, LoadAndPreviewReadsTheInputsAndIgnoresTextsThatAreNotIntegers) {
    BezierSave& tool = open();
    field("InputField_ToX").setText("3");
    field("InputField_ToY").setText("-2");
    click("Btn_LoadAndPreview");
    EXPECT_EQ(tool.Editor().ToX(), 3);
    EXPECT_EQ(tool.Editor().ToY(), -2);
    EXPECT_TRUE(tool.IsPreviewing());
    // The preview advances 0.02 per frame and so needs about 50 frames; 60 outlast it.
    runner.advance(60);
    EXPECT_FALSE(tool.IsPreviewing());
    field("InputField_ToX").setText("40");
    field("InputField_ToY").setText("-30");
    click("Btn_LoadAndPreview");
    EXPECT_EQ(tool.Editor().ToX(), 8);  // clamped, and shown so
    EXPECT_EQ(tool.Editor().ToY(), -10);
    EXPECT_EQ(field("InputField_ToY").text(), "-10");
    // Lets the second preview run out, so that IsPreviewing() below can be true only if a bad text
    // started a new one.
    runner.advance(60);
    // Either input can spoil the pair, and the whole text has to be an integer: letters, an empty
    // text, a fraction, a plus sign and trailing characters are all refused.
    const std::pair<const char*, const char*> bad[] = {
        {"a", "1"}, {"1", ""}, {"1.5", "2"}, {"+1", "2"}, {"1", "2b"}};
    for (const auto& [x, y] : bad) {
        SCOPED_TRACE(std::string(x) + "," + y);
        field("InputField_ToX").setText(x);
        field("InputField_ToY").setText(y);
        click("Btn_LoadAndPreview");
        // The target is still the clamped cell from before. Had "2b" been read as 2, it would now
        // be (1,2).
        EXPECT_EQ(tool.Editor().ToX(), 8);
        EXPECT_EQ(tool.Editor().ToY(), -10);
        EXPECT_FALSE(tool.IsPreviewing());
    }
}

TEST_F(BezierSaveTest, SavingWritesTheMarkersATenthOfASecondLaterInRealTime) {
    BezierSave& tool = open();
    ASSERT_TRUE(platform().time().setTimeScale(0.0));  // game time stopped: the save waits on real time
    tool.ChangeToFishPos(3, -2);
    place("Pos1", {1.0f, 2.0f, 0.0f});
    place("Pos2", {3.0f, 4.0f, 0.0f});
    click("Btn_Save");  // clicked on its second frame of 1/60 s
    runner.advance(4);  // 5/60 s since the click
    EXPECT_TRUE(tool.IsSavePending());
    EXPECT_FALSE(std::filesystem::exists(file));
    // Now 7/60 s, about 0.117 s, have passed since the click, which is beyond the delay; the 5/60
    // s checked above, about 0.083 s, were not.
    runner.advance(2);
    EXPECT_FALSE(tool.IsSavePending());
    // Comparing the exact text pins the key order and the compact form. The coordinates are whole
    // numbers, so no rounding can change how they print.
    EXPECT_EQ(
        read(),
        R"([{"StartX":0,"StartY":0,"ToX":3,"ToY":-2,"Point1X":1.0,"Point1Y":2.0,"Point2X":3.0,"Point2Y":4.0}])");
    place("Pos1", {5.0f, 6.0f, 0.0f});
    click("Btn_Save");
    runner.advance(6);
    EXPECT_EQ(tool.SavesWritten(), 2u);
    const auto saved = m3::FishBezierFile::Load(file);
    ASSERT_TRUE(saved.ok());
    ASSERT_EQ(saved.value().size(), 1u);  // updated in place
    EXPECT_EQ(saved.value()[0].Point1X, 5.0f);
    // Back on the cell from elsewhere, the markers show its record.
    click("Btn_Up");
    // Up led to (3,-1), which has no record and leaves the markers alone. With Pos1 moved to zero,
    // only loading the record of (3,-2) can bring it back to (5,6).
    place("Pos1", {0.0f, 0.0f, 0.0f});
    click("Btn_Down");
    expectNear(at("Pos1"), {5.0f, 6.0f, 0.0f});
    expectNear(at("Pos2"), {3.0f, 4.0f, 0.0f});
}

TEST_F(BezierSaveTest, SavesWithinTheDelayMakeOneWriteOfBothRecords) {
    BezierSave& tool = open();
    tool.ChangeToFishPos(3, -2);
    click("Btn_Save");
    // The target moves on while the first save still waits, so the record of (3,-2) has to be in
    // the list before the write; taking the markers only at write time would lose it.
    click("Btn_Right");
    click("Btn_Save");
    runner.advance(10);
    EXPECT_EQ(tool.SavesWritten(), 1u);
    const auto saved = m3::FishBezierFile::Load(file);
    ASSERT_TRUE(saved.ok());
    ASSERT_EQ(saved.value().size(), 2u);
    EXPECT_EQ(saved.value()[1].ToX, 4);
    EXPECT_EQ(saved.value()[1].ToY, -2);
}

TEST_F(BezierSaveTest, ASaveStillWaitingIsWrittenWhenTheToolCloses) {
    open();
    click("Btn_Save");
    // Shows that the save is still pending, so the file found later can only come from closing the
    // tool.
    ASSERT_FALSE(std::filesystem::exists(file));
    node("")->destroy();
    runner.advance(1);
    const auto saved = m3::FishBezierFile::Load(file);
    ASSERT_TRUE(saved.ok()) << saved.error();
    ASSERT_EQ(saved.value().size(), 1u);
    EXPECT_EQ(saved.value()[0].ToX, 4);
}

TEST_F(BezierSaveTest, ASaveNeverWritesOverAFileThatDidNotLoad) {
    struct Case {
        const char* name;
        const char* text;  // null: a folder where the file should be
    };
    const Case cases[] = {
        {"cut short", "[{\"StartX\":"}, {"not a list", "{\"not\": \"a list\"}"}, {"a folder", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Handles both a file and a folder left by the previous case, and does nothing when
        // neither is there.
        std::filesystem::remove_all(file);
        if (c.text) {
            write(c.text);
        } else {
            std::filesystem::create_directories(file);
        }
        // The messages of the previous case would otherwise count towards the exact numbers below.
        logs.clear();
        BezierSave& tool = open();
        EXPECT_TRUE(tool.IsReady());
        EXPECT_TRUE(tool.Editor().Records().empty());
        EXPECT_GE(logged(file), 1u);  // the load's error names the file
        click("Btn_Save");
        // Unlike the scene without a start cell, this tool is ready and accepts the click; the
        // refusal comes at the write and counts as a failed save.
        runner.advance(10);
        EXPECT_EQ(tool.SavesFailed(), 1u);
        EXPECT_EQ(tool.SavesWritten(), 0u);
        EXPECT_EQ(logged("not written over"), 1u);
        if (c.text) {
            EXPECT_EQ(read(), c.text);
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(file));
        }
        // The next case opens a new scene under the same root name, so the old one has to go or
        // path lookups could find it.
        node("")->destroy();
        runner.advance(1);
    }
}

TEST_F(BezierSaveTest, ASaveThatCannotWriteSaysSoAndKeepsTheRecord) {
    // Has to change before open(), which passes the path on. A file that does not exist is no load
    // error, so the save is attempted and fails on the missing folder.
    file = (dir / "no such folder" / "FishBezierConfig.json").string();
    BezierSave& tool = open();
    click("Btn_Save");
    runner.advance(10);
    EXPECT_EQ(tool.SavesFailed(), 1u);
    EXPECT_EQ(logged("cannot be created"), 1u);
    // The failed write does not drop the record from memory, so the same save can succeed once the
    // folder exists.
    EXPECT_EQ(tool.Editor().Records().size(), 1u);
    std::filesystem::create_directories(dir / "no such folder");
    click("Btn_Save");
    runner.advance(10);
    EXPECT_EQ(tool.SavesWritten(), 1u);
}

TEST_F(BezierSaveTest, ThePreviewFollowsTheCurveOneFixedStepPerFrame) {
    BezierSave& tool = open();
    tool.ChangeToFishPos(2, 3);
    const plat::Vec3 p1{1.0f, 3.0f, 0.0f}, p2{3.0f, 1.0f, 0.0f}, to{2 * kTile, 3 * kTile, 0.0f};
    place("Pos1", p1);
    place("Pos2", p2);
    // The frames the preview takes: steps of 0.02 added up in single precision until 1.
    int frames = 0;
    // Counted with the same float additions, not as 1 / 0.02 = 50, because rounding decides
    // whether the sum reaches 1 after 50 steps or needs one more.
    for (float t = 0.0f; t < 1.0f; t += 0.02f) ++frames;
    tool.OnPreview();
    runner.advance(10, 0.1);  // long frames: still one fixed step each
    // Ten steps of 0.02 make 0.2. Following the clock instead, ten frames of 0.1 s would already
    // have finished the preview.
    EXPECT_NEAR(tool.PreviewTimer(), 0.2f, 1e-5f);
    expectNear(at("Target"), cubic(0.2f, {0, 0, 0}, p1, p2, to));
    // With the ten frames above this makes frames - 1, the last moment at which the preview is
    // still running; the next frame must end it.
    runner.advance(frames - 11);
    EXPECT_TRUE(tool.IsPreviewing());
    runner.advance(1);
    EXPECT_FALSE(tool.IsPreviewing());
    EXPECT_FLOAT_EQ(tool.PreviewTimer(), 1.0f);
    expectNear(at("Target"), to);
    runner.advance(5);
    expectNear(at("Target"), to);  // it stays
    // The steps it stood on, drawn from where the preview started.
    const DrawStep& steps = *node("Target")->getComponent<DrawStep>();
    const plat::LineRenderer& line = *node("Target")->getComponent<plat::LineRenderer>();
    // One point per step, plus the place where Target stood when the preview began.
    EXPECT_EQ(steps.Steps().size(), static_cast<std::size_t>(frames) + 1);
    EXPECT_EQ(line.positions(), steps.Steps());
    EXPECT_FLOAT_EQ(line.startWidth, 0.1f);
    EXPECT_EQ(line.startColor.r, 1.0f);
    EXPECT_EQ(line.endColor.g, 0.0f);
    tool.OnPreview();
    runner.advance(1);
    // Two points: the starting place and the first step. The starting place is the end of the
    // previous preview, since Target stayed there.
    ASSERT_EQ(steps.Steps().size(), 2u);  // a new preview starts a new line
    expectNear(steps.Steps().front(), to);
}

TEST_F(BezierSaveTest, DrawBezierDrawsTheCurveThroughTheFourMarkersAsTheyMove) {
    BezierSave& tool = open();
    tool.ChangeToFishPos(-3, 5);
    const plat::Vec3 p1{-1.0f, 2.0f, 0.0f}, p2{-4.0f, 3.0f, 0.0f}, to{-3 * kTile, 5 * kTile, 0.0f};
    place("Pos1", p1);
    place("Pos2", p2);
    runner.advance(1);
    const DrawBezier& draw = *node("")->getComponent<DrawBezier>();
    const plat::LineRenderer& line = *node("")->getComponent<plat::LineRenderer>();
    // A step of 0.02 / 3 divides 0 to 1 into 150 intervals, which have 151 end points. Index 75 is
    // therefore the middle, t = 0.5.
    ASSERT_EQ(draw.Points().size(), 151u);  // t steps of 0.02 / 3
    EXPECT_EQ(line.positions(), draw.Points());
    expectNear(draw.Points().front(), {0, 0, 0});
    expectNear(draw.Points().back(), to);
    expectNear(draw.Points()[75], cubic(75 * 0.02f / 3.0f, {0, 0, 0}, p1, p2, to));
    place("Pos1", {2.0f, 2.0f, 0.0f});
    runner.advance(1);
    // Pos1 weighs 0.375 at the middle, so moving it by 3 in x shifts this point by 1.125, far more
    // than the tolerance.
    expectNear(draw.Points()[75], cubic(75 * 0.02f / 3.0f, {0, 0, 0}, {2.0f, 2.0f, 0.0f}, p2, to));
    // With one marker gone the curve is cleared, not drawn on from the marker's last position.
    node("Pos2")->destroy();
    runner.advance(1);
    EXPECT_TRUE(draw.Points().empty());
    EXPECT_EQ(line.positionCount(), 0u);
}

TEST_F(BezierSaveTest, CheckRestListsTheMissingCellsAndNextGoesToTheFirst) {
    {
        BezierSave& tool = open();
        click("Btn_CheckRest");
        // There is no file, so the list is empty; of the 357 cells, five are not counted as
        // missing, (0,1) among them.
        EXPECT_EQ(logged("未记录点:"), 352u);
        EXPECT_EQ(logged("未记录点:(-8,-10)"), 1u);
        EXPECT_EQ(logged("未记录点:(0,1)"), 0u);
        click("Btn_LoadNextRestPonit");
        EXPECT_EQ(tool.Editor().ToX(), -8);
        EXPECT_EQ(tool.Editor().ToY(), -10);
        node("")->destroy();
        runner.advance(1);
    }
    // Fills the list from nothing without loading first, which is right here because the first
    // scene saved nothing and there is no file yet.
    FishPathEditor full(file);
    full.FillRestPoints();
    ASSERT_TRUE(full.WriteFile().ok());
    logs.clear();
    BezierSave& tool = open();
    click("Btn_CheckRest");
    EXPECT_EQ(logged("所有点均已设置!"), 1u);
    click("Btn_LoadNextRestPonit");
    EXPECT_EQ(logged("没有未记录点!!!!"), 1u);
    // With nothing missing, the button leaves the target on the cell the tool started with.
    EXPECT_EQ(tool.Editor().ToX(), 4);
    EXPECT_EQ(tool.Editor().ToY(), 4);
}

TEST_F(BezierSaveTest, DraggingAControlPointMovesItAndTheSaveTakesItsPlace) {
    BezierSave& tool = open();
    place("Pos1", {1.0f, 1.0f, 0.0f});
    place("Pos2", {-3.0f, 2.0f, 0.0f});
    runner.advance(1);
    const plat::CameraView view = plat::Camera::mainView(platform());
    const float unit = view.pixelsPerUnit();
    // Takes the drag in world units and turns it into pixels. Press, move and release each get a
    // frame of their own, so the tool sees them as separate steps.
    auto drag = [&](plat::Vec3 from, plat::Vec2 by) {
        const plat::Vec2 start = view.worldToScreen(from);
        runner.input().mouseMove(start);
        runner.input().mouseDown();
        runner.advance(1);
        runner.input().mouseMove({start.x + by.x * unit, start.y + by.y * unit});
        runner.advance(1);
        runner.input().mouseUp();
        runner.advance(1);
    };
    // The pointer ends at (2.1, -1.1), but the point must end at (2, -1): it moves by the distance
    // dragged and does not jump to the pointer.
    drag({1.1f, 0.9f, 0.0f}, {1.0f, -2.0f});  // taken a little off its centre
    expectNear(at("Pos1"), {2.0f, -1.0f, 0.0f});
    expectNear(at("Pos2"), {-3.0f, 2.0f, 0.0f});
    // This drag starts away from both points and ends exactly on Pos1 at (2, -1), so it also shows
    // that a point is picked up only by the press, not by passing over it with the button down.
    drag({-1.0f, -4.0f, 0.0f}, {3.0f, 3.0f});  // nothing there
    expectNear(at("Pos1"), {2.0f, -1.0f, 0.0f});
    expectNear(at("Pos2"), {-3.0f, 2.0f, 0.0f});
    click("Btn_Save");
    runner.advance(10);
    ASSERT_EQ(tool.Editor().Records().size(), 1u);
    // Compared with a tolerance, since the position went from world units to pixels and back.
    EXPECT_NEAR(tool.Editor().Records()[0].Point1X, 2.0f, 1e-4f);
    EXPECT_NEAR(tool.Editor().Records()[0].Point1Y, -1.0f, 1e-4f);
}

}  // namespace bezier_save_test
}  // namespace m3fishpath
