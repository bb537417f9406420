/*
 * Checks the shell's scene and audio handlers on three levels: as bare objects answering from the
 * scene type, as the types a starting game picks from its registry, and as components in a running
 * game. The sound tests replace the clip source with one that always has a clip, so the outcome
 * depends on the audio table and the elapsed time.
 */
#include "shell/MyAudioHandler.h"
#include "shell/MySceneHandler.h"
#include "shell/ShellTypes.h"

#include "data/tests/PlayerTestKit.h"
#include "resources/ResourcesTypes.h"
#include "ui/framework/WindowTypes.h"

#include "core/app/DispatcherName.h"

#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace m3 {
namespace shell_handlers_test {

// Any name yields a clip of two seconds. That is longer than the longest wait in the repeat cases,
// 0.75 seconds, so the first sound has not run out when the second is asked for.
class Clips final : public AudioClipSource {
public:
    // The callback runs inside the call, so no frame has to pass before a sound can start.
    void LoadAssetAsync(const std::string&, plat::Object*, std::function<void()> done) override { done(); }
    std::shared_ptr<const plat::AudioClip> LoadAsset(const std::string& name, plat::Object*) override {
        return std::make_shared<plat::AudioClip>(name, 2.0);
    }
};

TEST(ShellHandlerTablesTest, SceneNamesAndMusicFollowTheSceneType) {
    struct Case {
        ESceneType scene;
        const char* name;
        const char* music;
    };
    const Case cases[] = {
        {ESceneType::StartScene, "startScene", "bgm_main"},
        {ESceneType::LoginScene, "loginScene", "bgm_main"},
        {ESceneType::CityScene, "cityScene", "bgm_main"},
        {ESceneType::BattleScene, "battleScene", "bgm_battle"},
        {ESceneType::All, "", ""},
        {static_cast<ESceneType>(3), "", ""},
    };
    // Both handlers are plain local objects here, without a node or a started game, so these
    // lookups must not depend on either.
    MySceneHandler scenes;
    MyAudioHandler audio;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scene));
        EXPECT_EQ(scenes.GetSceneName(c.scene), c.name);
        EXPECT_EQ(audio.GetSceneBgMusicName(c.scene), c.music);
    }
}

// A started game with the shell's handlers in place and an audio table.
class ShellHandlersTest : public test::PlayerTest {
protected:
    ShellHandlersTest() {
        putTable("ConfigAudio_TableData", R"({"TableName":"ConfigAudio_TableData","Datas":[
            {"Id":"sfx_coin","Value":"0.5"},{"Id":"sfx_broken","Value":"fast"}]})");
        ConfigUtil::Reset();  // the game's start has read the tables already
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
    }
};

TEST(ShellTypesTest, TheApplicationObjectMakesTheShellsHandlersOverTheFrameworks) {
    test::AppTestKit game;
    plat::TypeRegistry& types = game.platform().types();
    registerResourcesTypes(types);
    ui::registerWindowTypes(types);
    registerShellTypes(types);
    GameManager& manager = game.startGame();
    // The framework's scene handler registers first; the game's own one is made.
    EXPECT_EQ(typeid(*manager.Scene()), typeid(MySceneHandler));
    // Applied to an object, typeid gives its exact class, so a framework handler or a further
    // subclass would fail, where a dynamic_cast would let the subclass through.
    EXPECT_EQ(typeid(*manager.Audio()), typeid(MyAudioHandler));
}

TEST_F(ShellHandlersTest, ASoundsRepeatLimitComesFromTheAudioTable) {
    struct Case {
        const char* sound;
        double restartAfter;  // seconds after the first start
        bool restarted;
    };
    const Case cases[] = {
        {"sfx_coin", 0.25, false},    // its row: 0.5 s, whatever the caller asks
        {"sfx_coin", 0.75, true},     //
        {"sfx_click", 0.05, false},   // no row: 0.1 s
        {"sfx_click", 0.25, true},    //
        {"sfx_broken", 0.05, false},  // an unreadable row: 0.1 s, logged
        {"sfx_broken", 0.25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sound) + " after " + std::to_string(c.restartAfter));
        // A fresh handler each case, so no player is left over.
        MyAudioHandler& audio = kit.scene().createRoot("Audio").addComponent<MyAudioHandler>();
        audio.SetClipSource(std::make_shared<Clips>());
        // Both calls pass the same arguments, which leaves the table row and the time between them
        // as the only differences.
        AudioHandler::Player first = audio.PlayAudio(c.sound, 0, false, 1, 0, 5.0f, 0, false);
        ASSERT_TRUE(first);
        // Turns the wait into steps of 0.05 seconds. Adding 0.5 before the cut to an integer
        // guards against a quotient just below a whole number: 0.75 gives 15 steps, 0.25 gives 5
        // and 0.05 gives 1.
        kit.runner.advance(static_cast<int>(c.restartAfter / 0.05 + 0.5), 0.05);
        AudioHandler::Player again = audio.PlayAudio(c.sound, 0, false, 1, 0, 5.0f, 0, false);
        // A refused repeat hands back the player that is already running, so comparing the two
        // players tells whether the sound started anew.
        EXPECT_EQ(again != first, c.restarted);
    }
    EXPECT_TRUE(log->contains("the repeat limit of sfx_broken is not a number of seconds"));
}

TEST_F(ShellHandlersTest, AnEmptySoundNamePlaysNothing) {
    MyAudioHandler& audio = kit.scene().createRoot("Audio").addComponent<MyAudioHandler>();
    audio.SetClipSource(std::make_shared<Clips>());
    EXPECT_EQ(audio.PlayAudio(""), nullptr);
}

TEST_F(ShellHandlersTest, AFinishedSceneChangeSendsTheSceneLoadCompleteNotice) {
    // The listener has to be in place before the call below, since the notice is counted right
    // after it without a frame in between.
    std::vector<std::any>& heard = listen(std::string(DispatcherName::SCENE_LOAD_COMPLETE));
    MySceneHandler& scenes = kit.scene().createRoot("Scenes").addComponent<MySceneHandler>();
    scenes.OnSceneLoadComplete(ESceneType::CityScene);
    ASSERT_EQ(heard.size(), 1u);
    // The notice carries no payload, not even the scene type that was passed in.
    EXPECT_FALSE(heard.front().has_value());
}

}  // namespace shell_handlers_test
}  // namespace m3
