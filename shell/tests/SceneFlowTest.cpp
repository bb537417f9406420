/*
 * Drives whole scene changes through SceneLoader with simulated frames and checks which stages
 * they pass, what they ask of their services and how they end when something fails. The fixture
 * builds a bundle, config tables and near-empty scenes, and hands the loader stub services that
 * write lines into a shared event list. A test starts a change, lets runChange pump frames until
 * it ends, then compares events, stages, open pages and log lines. Derived fixtures put one broken
 * or absent file in the bundle to force an error path.
 */
#include "shell/ChapterHelper.h"
#include "shell/SceneLoader.h"
#include "shell/UIController.h"
#include "shell/tests/ShellFixture.h"

#include "core/app/Loom.h"
#include "core/util/CommonHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace scene_flow_test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Indexed by the enum's numeric value, so the list has to follow the enum's order and grow with
// it.
std::string stateName(ui::ESceneLoadingState s) {
    static const char* names[] = {"None",          "BeforeLoadScene", "LoadScene",
                                  "LoadResources", "LoadSceneWindow", "HideLoading",
                                  "Complete"};
    return names[static_cast<int>(s)];
}

// The battle loading overlay of the flow: done at once.
class InstantLoading : public ui::ISceneLoading {
public:
    void Show(float) override { ++shown; }
    bool CheckIsLoadingComplete() override { return true; }
    // Runs the handler within the call and keeps nothing, so the caller must cope with completion
    // arriving before this returns.
    void AddHandleLoadingComplete(std::function<void()> handler) override { handler(); }
    void Close(std::function<void()> onComplete) override {
        ++closed;
        if (onComplete) onComplete();
    }
    int shown = 0, closed = 0;
};

// The first curve has key 13008 and the second 11011. The second also leaves out its control
// points, which the decoder accepts.
constexpr const char* kFish = R"([{"StartX":2,"StartY":3,"ToX":5,"ToY":1,"Point1X":0.5,"Point1Y":1.5,
    "Point2X":2,"Point2Y":2.5},{"StartX":0,"StartY":0,"ToX":1,"ToY":1}])";
constexpr const char* kMap = R"({"chapter_1":[{"x":1,"y":2},{"x":3.5,"y":-4}]})";

// What a flow's bundle holds beyond the shell's pages.
struct FlowFiles {
    std::string matchConfig = "Cof_ShuffleWaitTime=1";
    std::string fish = kFish;
    std::string missingAsset;  // a battle asset left out
};

class SceneFlowTest : public test::ShellFixture {
protected:
    static std::vector<File> flowFiles(const FlowFiles& f) {
        std::vector<File> files;
        files.push_back({"ui/Page_Battle.tmpl.json", test::pageTemplate("Page_Battle")});
        files.push_back({"ui/Page_City.tmpl.json", test::pageTemplate("Page_City")});
        files.push_back({"ui/Page_Login.tmpl.json", test::pageTemplate("Page_Login")});
        files.push_back({"config/MatchThreeConfig.txt", f.matchConfig});
        files.push_back({"config/FishBezierConfig.json", f.fish});
        files.push_back({"config/MapLevelPos.json", kMap});
        for (const std::string& name : SceneLoader::BattleAssets()) {
            // An asset's text is its own name; the one to leave out must be a name from this list,
            // or nothing is missing.
            if (name != f.missingAsset) files.push_back({"battle/" + name + ".txt", name});
        }
        for (const std::string& name : SceneLoader::CityAssets())
            files.push_back({"city/" + name + ".txt", name});
        for (const char* name :
             {"battle_bg_1", "battle_bg_2", "chapter_bg_1", "chapter_bg_2", "city_spine_2"})
            files.push_back({std::string("bg/") + name + ".txt", name});
        return files;
    }

    explicit SceneFlowTest(const FlowFiles& files = {}) : test::ShellFixture(flowFiles(files)) {
        types().add<SamplePageOf<7>, MyUIBase>("Page_Battle");
        types().add<SamplePageOf<8>, MyUIBase>("Page_City");
        types().add<SamplePageOf<9>, MyUIBase>("Page_Login");
        // Chapter data is static, so it is cleared here and again in the destructor to keep tests
        // independent.
        ChapterHelper::Reset();
        // With MaxGotoBattleLevelId at 3, log-in goes to a battle when the highest unlocked level
        // is 3 and to the city when it is 4.
        putTable("ConfigGlobal_TableData", R"j({"TableName":"ConfigGlobal_TableData","Datas":[
            {"Id":"MaxLevelId","Value":"10"},{"Id":"MaxGotoBattleLevelId","Value":"3"},
            {"Id":"UserDefaultName","Value":"Player"},{"Id":"InitHead","Value":"h_1"}]})j");
        // Levels 1 to 3 belong to chapter 1 and 4 to 10 to chapter 2. Level 5 therefore leads
        // through d2 to battle_bg_2.
        putTable("ConfigChapter_TableData", R"j({"TableName":"ConfigChapter_TableData","Datas":[
            {"Id":1,"ChapterDetailId":"d1","StartLevel":1,"EndLevel":3},
            {"Id":2,"ChapterDetailId":"d2","StartLevel":4,"EndLevel":10}]})j");
        putTable("ConfigChapterDetail_TableData", R"j({"TableName":"ConfigChapterDetail_TableData","Datas":[
            {"Id":"d1","CitySpineName":"","CityBgName":"chapter_bg_1","BattleBgName":"battle_bg_1"},
            {"Id":"d2","CitySpineName":"city_spine_2","CityBgName":"chapter_bg_2","BattleBgName":"battle_bg_2"}]})j");
        // The tables above are read afresh.
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
        for (const char* name : {"startScene", "loginScene", "cityScene", "battleScene"})
            platform().scenes().addScene(
                name, [name](plat::Scene& s) { s.createRoot(std::string(name) + "Root"); });
        plat::Scene& scene = platform().scenes().activeScene();
        // Keeps the UI canvas alive when a change unloads the scene it was built in.
        platform().scenes().dontDestroyOnLoad(*scene.findByName("RootCanvas"));
        loader = &scene.createRoot("SceneLoader").addComponent<SceneLoader>();
        auto server = std::make_shared<ShellServices>();
        // Read at call time, so a test can switch platform after the fixture is built.
        server->IsAndroid = [this] { return android; };
        server->RequestActivityList = [this] { note("activity list"); };
        server->ShowLaunchBg = [this](bool show, std::int32_t order, bool anim) {
            note(std::string(show ? "launch bg shown " : "launch bg hidden ") + std::to_string(order) +
                 (anim ? " animated" : ""));
        };
        server->RecordSundry = [this](std::int32_t type) { note("sundry " + std::to_string(type)); };
        loader->SetServices(server);
        controller->SetServices(server);
        SceneFlowServices flow;
        // A result without a value means the text was accepted; a message stands for a refusal by
        // the engine.
        flow.SetMatchThreeConfig = [this](const std::string& text) -> SceneFlowServices::Error {
            note("engine config");
            if (text.find("bad") != std::string::npos) return "the engine config does not read";
            return std::nullopt;
        };
        flow.SetFishBezierDatas = [this](FishBezierTable table) {
            note("fish curves");
            fish = std::move(table);
        };
        flow.InitBattle = [this](const EnterBattleData& data,
                                 std::function<void(SceneFlowServices::Error)> done) {
            note("battle init " + std::to_string(data.LevelId));
            // Answers within the call. With battleAnswers off, done is dropped and the change is
            // left waiting.
            if (battleAnswers) done(std::nullopt);
        };
        flow.BattleLoading = [this] { return &battleLoading; };
        loader->SetFlowServices(std::move(flow));
        // Lets the new components run their first frames before a test calls them.
        frames(2);
    }
    ~SceneFlowTest() override { ChapterHelper::Reset(); }

    plat::TypeRegistry& types() { return platform().types(); }
    void note(std::string line) { events.push_back(line); }
    // Runs frames of dt until the change has ended; notes each stage as it begins, with the
    // game time since the call.
    void runChange(double dt = 0.05, double limit = 60.0) {
        // A stage the call itself reached counts at time 0.
        ui::ESceneLoadingState last = scenes->LoadingState;
        // Only stages is cleared here; a test that runs several changes has to clear stageTimes
        // itself or may read an older time.
        stages.clear();
        if (scenes->IsLoadingScene) {
            stages.push_back(stateName(last));
            stageTimes[stateName(last)] = 0.0;
        }
        for (double t = 0; t < limit; t += dt) {
            frames(1, dt);
            // The state is sampled once per frame, so a stage that begins and ends inside one
            // frame is not recorded.
            if (scenes->LoadingState != last) {
                last = scenes->LoadingState;
                stages.push_back(stateName(last));
                stageTimes[stateName(last)] = t + dt;
            }
            if (!scenes->IsLoadingScene && last == ui::ESceneLoadingState::Complete) break;
        }
    }
    void setPieceType(const std::string& type) { user->GetUserData().AB.piece_type = type; }
    // Matches whole lines, so battle init 1 does not count battle init 10.
    int count(const std::string& line) const {
        return static_cast<int>(std::count(events.begin(), events.end(), line));
    }

    SceneLoader* loader = nullptr;
    InstantLoading battleLoading;
    FishBezierTable fish;
    bool android = false;
    bool battleAnswers = true;
    std::vector<std::string> events;
    std::vector<std::string> stages;
    std::map<std::string, double> stageTimes;
};

TEST_F(SceneFlowTest, ABattleChangeRunsEveryStageAndOpensTheBattlePage) {
    EnterBattleData data;
    data.LevelId = 5;
    bool called = false;
    loader->ChangeScene2Battle(
        data, [&] { called = true; }, ELoadingType::Battle, 0.0f);
    runChange();
    // The piece-set wait ends at once off Android, and the loading screen is done at once.
    EXPECT_THAT(stages, ElementsAre("LoadScene", "LoadResources", "LoadSceneWindow", "Complete"));
    // The order matters as well: both configs are handed over before the battle is set up.
    EXPECT_THAT(events, ElementsAre("activity list", "engine config", "fish curves", "battle init 5"));
    EXPECT_TRUE(called);
    EXPECT_EQ(scenes->CurrentSceneType, ESceneType::BattleScene);
    EXPECT_TRUE(windows->ExistWindow("Page_Battle"));
    EXPECT_TRUE(loader->_hasLoadMatchThreeConfig && loader->_hasLoadFishBezier);
    EXPECT_EQ(countLogged("battle background battle_bg_2"), 1u);
}

TEST_F(SceneFlowTest, TheFishCurvesAreKeyedByTheirMove) {
    EnterBattleData data;
    data.LevelId = 1;
    loader->ChangeScene2Battle(data, {}, ELoadingType::None, 0.0f);
    runChange();
    ASSERT_EQ(fish.size(), 2u);
    ASSERT_TRUE(fish.contains(13008));  // (5 - 2) * 1000 + (1 - 3) + 10010
    EXPECT_FLOAT_EQ(fish.at(13008).Point2Y, 2.5f);
    // The second move gives (1 - 0) * 1000 + (1 - 0) + 10010 = 11011.
    EXPECT_TRUE(fish.contains(11011));
}

TEST_F(SceneFlowTest, TheSecondBattleDoesNotReadTheConfigsAgain) {
    EnterBattleData data;
    data.LevelId = 2;
    loader->ChangeScene2Battle(data, {}, ELoadingType::None, 0.0f);
    runChange();
    // The refresh sets the battle up again, so battle init 2 appears twice while the config lines
    // stay at one.
    loader->RefreshBattleScene(data, {}, 0.0f);
    runChange();
    EXPECT_EQ(count("engine config"), 1);
    EXPECT_EQ(count("fish curves"), 1);
    EXPECT_EQ(count("battle init 2"), 2);
}

TEST_F(SceneFlowTest, ThePieceSetWaitEndsAtTwoSecondsOrAtOnceWhenAssigned) {
    struct Case {
        bool android;
        const char* pieceType;
        double loadsBy;  // game seconds until the scene load starts, at the latest
        double notBefore;
    };
    // Frames last 0.05 s. The first case must wait: the load may start no earlier than 1.99 s,
    // which leaves room for rounding in the summed steps, and no later than 2.1 s. The others get
    // 0.15 s, three frames.
    const Case cases[] = {
        {true, "", 2.1, 1.99}, {true, "a", 0.15, 0.0}, {true, "B", 0.15, 0.0}, {false, "", 0.15, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pieceType) + (c.android ? " android" : " desktop"));
        android = c.android;
        setPieceType(c.pieceType);
        // A LoadScene time left from the case before would satisfy the ASSERT below.
        stageTimes.clear();
        EnterBattleData data;
        data.LevelId = 1;
        loader->ChangeScene2Battle(data, {}, ELoadingType::None, 0.0f);
        runChange();
        ASSERT_TRUE(stageTimes.contains("LoadScene"));
        EXPECT_LE(stageTimes["LoadScene"], c.loadsBy);
        EXPECT_GE(stageTimes["LoadScene"], c.notBefore);
    }
}

TEST_F(SceneFlowTest, LogInSendsANewPlayerToTheBattleAndAnEstablishedOneToTheCity) {
    struct Case {
        std::int32_t passed;  // the highest unlocked level is one more
        ESceneType scene;
    };
    const Case cases[] = {{2, ESceneType::BattleScene}, {3, ESceneType::CityScene}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passed);
        // Starts at the level unlocked so far, so the second case adds just level 3 to what the
        // first one passed.
        for (std::int32_t id = user->GetUserData().MaxUnlockLevelId(); id <= c.passed; ++id)
            user->UpdateLevelData(id, 1000, 3, UserDataManager::ELevelType::Normal);
        events.clear();
        loader->LoginChangeScene();
        runChange();
        EXPECT_EQ(scenes->CurrentSceneType, c.scene);
        if (c.scene == ESceneType::BattleScene) {
            EXPECT_EQ(count("battle init 3"), 1);
            EXPECT_EQ(count("launch bg hidden 0 animated"), 1);
        } else {
            EXPECT_EQ(count("sundry 145"), 1);
            EXPECT_EQ(count("launch bg shown 2000"), 1);
            EXPECT_EQ(count("launch bg hidden 0 animated"), 1);  // once the change is done
            EXPECT_TRUE(windows->ExistWindow("Page_City"));
        }
    }
}

TEST_F(SceneFlowTest, TheCityAsksForTheEventListOnlyWhenComingBackFromALevel) {
    loader->ChangeScene2City({}, {}, ELoadingType::Slider, 0.5f);
    runChange();
    EXPECT_EQ(count("activity list"), 0);
    // events is not cleared in between, so the 1 expected below is due to this second change
    // alone.
    loader->ChangeScene2City({}, {}, ELoadingType::Battle, 0.5f);
    runChange();
    EXPECT_EQ(count("activity list"), 1);
    EXPECT_EQ(ChapterHelper::MapInfos().at("chapter_1").size(), 2u);
}

// Chapter 2 ships as a content pack (levels 4 to 10).
class ChapterPackFacts : public DlcChapterFacts {
public:
    std::optional<std::string> GlobalValue(std::string_view row) const override {
        if (row == "ChapterDlcStart") return "2";
        return std::nullopt;
    }
    std::int32_t GetChapterId(std::int32_t levelId) const override { return levelId <= 3 ? 1 : 2; }
    std::int32_t MaxLevelId() const override { return 10; }
    std::int32_t MaxUnlockLevelId() const override { return 5; }
    std::vector<std::int32_t> ChapterIds() const override { return {1, 2}; }
    bool CheckIsDLCAvailable(std::string_view name) const override {
        return installed && name == "DLC_Chapter_2";
    }
    void CheckDownloadDlc(std::string_view) override {}
    bool installed = false;
};

TEST_F(SceneFlowTest, AContentPackChapterNotInstalledShowsTheFirstChaptersBackground) {
    ChapterPackFacts pack;
    // The helper keeps static caches, so values from an earlier test must go before the pack facts
    // come in.
    CommonHelper::ResetCaches();
    CommonHelper::SetDlcChapterFacts(&pack);
    game->ResourceLoadType = EResourceLoadType::AssetBundle;
    // Passing levels up to 4 unlocks level 5, which lies in chapter 2 and matches the pack's own
    // answer.
    for (std::int32_t id = user->GetUserData().MaxUnlockLevelId(); id <= 4; ++id)
        user->UpdateLevelData(id, 1000, 3, UserDataManager::ELevelType::Normal);
    // Both passes share one fixture, so the second also shows that availability is asked again and
    // not remembered from the first.
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        pack.installed = installed;
        platform().log().clear();
        loader->ChangeScene2City({}, {}, ELoadingType::Slider, 0.5f);
        runChange();
        EXPECT_EQ(countLogged(installed ? "SceneLoader--PreloadCityBg city_spine_2 chapter_bg_2"
                                        : "SceneLoader--PreloadCityBg  chapter_bg_1"),
                  1u)
            << logText();
    }
    // pack is a local, so the static pointer to it is cleared before it goes out of scope. An
    // ASSERT in the loop above would return early and skip this.
    CommonHelper::SetDlcChapterFacts(nullptr);
    CommonHelper::ResetCaches();
}

TEST_F(SceneFlowTest, AChangeDuringAChangeIsRefused) {
    EnterBattleData data;
    data.LevelId = 1;
    loader->ChangeScene2Battle(data, {}, ELoadingType::None, 0.0f);
    // One frame gets the change under way without ending it, which the ASSERT confirms.
    frames(1);
    ASSERT_TRUE(scenes->IsLoadingScene);
    loader->ChangeScene2Battle(data, {}, ELoadingType::None, 0.0f);  // the double tap
    runChange();
    EXPECT_EQ(count("activity list"), 1);
    EXPECT_EQ(count("battle init 1"), 1);
    EXPECT_EQ(countLogged("ChangeScene2Battle refused,a scene change is running!"), 1u);
}

TEST_F(SceneFlowTest, TheLaunchChangeIsIgnoredInTheLogInScene) {
    // The first call starts outside the log-in scene and goes through; the second finds itself
    // there and is dropped without calling back.
    loader->ChangeScene2Luanch({}, {}, ELoadingType::None, 0.0f);
    runChange();
    EXPECT_TRUE(windows->ExistWindow("Page_Login"));
    bool called = false;
    loader->ChangeScene2Luanch(
        {}, [&] { called = true; }, ELoadingType::None, 0.0f);
    runChange(0.05, 1.0);
    EXPECT_FALSE(called);
    EXPECT_EQ(countLogged("SceneLoader--ChangeScene2Luanch error,Current is LoginScene!!!"), 1u);
}

TEST_F(SceneFlowTest, ABattleControllerThatNeverAnswersEndsTheChangeWithTheNotice) {
    battleAnswers = false;
    EnterBattleData data;
    data.LevelId = 1;
    bool called = false;
    loader->ChangeScene2Battle(
        data, [&] { called = true; }, ELoadingType::Battle, 0.0f);
    // Coarse frames of 0.25 s reach the 30 s checked below in about 120 steps; 40 s of game time
    // leaves a margin.
    runChange(0.25, 40.0);
    EXPECT_FALSE(scenes->IsLoadingScene);
    EXPECT_FALSE(called);
    EXPECT_FALSE(windows->ExistWindow("Page_Battle"));
    // Complete is also the stage a failed change ends in.
    EXPECT_GE(stageTimes["Complete"], 30.0);
    EXPECT_EQ(battleLoading.closed, 1);
    EXPECT_TRUE(tips->IsShow());
    EXPECT_EQ(countLogged("scene change failed at BattleManager.InitData"), 1u);
    // The notice's button leads back to the city.
    tips->OnCenterBtnClick();
    runChange();
    EXPECT_EQ(scenes->CurrentSceneType, ESceneType::CityScene);
}

class BadConfigFlowTest : public SceneFlowTest {
protected:
    // The byte 0xFF cannot occur in UTF-8. The stub would refuse the word bad too, but with
    // another message, so the log line shows which check fired.
    BadConfigFlowTest() : SceneFlowTest(FlowFiles{"bad\xff", kFish, ""}) {}
};

TEST_F(BadConfigFlowTest, AConfigTextThatDoesNotDecodeEndsTheChangeWithTheNotice) {
    EnterBattleData data;
    data.LevelId = 1;
    loader->ChangeScene2Battle(data, {}, ELoadingType::None, 0.0f);
    runChange();
    EXPECT_FALSE(scenes->IsLoadingScene);
    EXPECT_FALSE(loader->_hasLoadMatchThreeConfig);
    EXPECT_EQ(count("battle init 1"), 0);
    EXPECT_TRUE(tips->IsShow());
    EXPECT_EQ(countLogged("MatchThreeConfig is not UTF-8"), 1u);
}

class DuplicateFishFlowTest : public SceneFlowTest {
protected:
    // Both moves give 13008: (5 - 2) * 1000 + (1 - 3) + 10010 and (3 - 0) * 1000 + (-2 - 0) +
    // 10010.
    DuplicateFishFlowTest()
        : SceneFlowTest(FlowFiles{
              "Cof_ShuffleWaitTime=1",
              R"([{"StartX":2,"StartY":3,"ToX":5,"ToY":1},{"StartX":0,"StartY":0,"ToX":3,"ToY":-2}])", ""}) {}
};

TEST_F(DuplicateFishFlowTest, ADuplicateFishKeyEndsTheChangeWithTheNotice) {
    EnterBattleData data;
    data.LevelId = 1;
    loader->ChangeScene2Battle(data, {}, ELoadingType::None, 0.0f);
    runChange();
    EXPECT_FALSE(scenes->IsLoadingScene);
    // Not even the first curve was handed over.
    EXPECT_TRUE(fish.empty());
    EXPECT_TRUE(tips->IsShow());
    EXPECT_EQ(countLogged("the key 13008 twice"), 1u);
}

class MissingAssetFlowTest : public SceneFlowTest {
protected:
    MissingAssetFlowTest() : SceneFlowTest(FlowFiles{"Cof_ShuffleWaitTime=1", kFish, "PlaneSprite"}) {}
};

// Unlike a broken config, an absent asset does not stop the change: the page opens and the
// callback runs.
TEST_F(MissingAssetFlowTest, AMissingAssetIsLoggedAndSkipped) {
    EnterBattleData data;
    data.LevelId = 1;
    bool called = false;
    loader->ChangeScene2Battle(
        data, [&] { called = true; }, ELoadingType::None, 0.0f);
    runChange();
    EXPECT_TRUE(called);
    EXPECT_TRUE(windows->ExistWindow("Page_Battle"));
    EXPECT_EQ(countLogged("asset PlaneSprite is missing; skipped"), 1u);
}

TEST(SceneLoaderDecodeTest, FishAndMapTextsAreCheckedBeforeUse) {
    struct Case {
        const char* text;
        bool ok;
    };
    // An empty list is fine. Refused are a wrong root, an entry that is no object, a string where
    // a number belongs, bytes that are not UTF-8 (0xC3 must be followed by a continuation byte,
    // and 0x28 is not one) and text that is not JSON.
    const Case fishCases[] = {{"[]", true},
                              {kFish, true},
                              {"{}", false},
                              {"[1]", false},
                              {R"([{"StartX":"2"}])", false},
                              {"[\xc3\x28]", false},
                              {"not json", false}};
    for (const Case& c : fishCases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(SceneLoader::DecodeFishBezier(c.text, error).has_value(), c.ok);
        // The error text is set exactly when decoding fails.
        EXPECT_EQ(error.empty(), c.ok);
    }
    // The root must be an object of point lists; a point without y or a chapter that is no list is
    // refused.
    const Case mapCases[] = {
        {kMap, true}, {"{}", true}, {"[]", false}, {R"({"a":[{"x":1}]})", false}, {R"({"a":3})", false}};
    for (const Case& c : mapCases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(SceneLoader::DecodeMapLevelPos(c.text, error).has_value(), c.ok);
    }
    // The difference alone is 4294967294, beyond a signed 32-bit integer even before it is
    // multiplied by 1000.
    FishBezierData far;
    far.ToX = 2147483647;
    far.StartX = -2147483647;
    EXPECT_EQ(SceneLoader::FishBezierKey(far), 2147483647);  // clamped, not wrapped
}

}  // namespace scene_flow_test
}  // namespace m3
