/*
 * Checks AudioHandler inside a headless game: which player a sound gets, when its clip loads, and
 * when players fade, stop and are released. Each test starts a game through AppTestKit, hands the
 * handler a FakeClips source and moves time by calling frames. Results are read from the returned
 * player, the handler's lists by clip name, and the null audio backend, which counts Start and
 * Stop calls. Plays that load asynchronously stay silent until finishLoads; those with false as
 * the last argument take their clip at once.
 */
#include "core/app/AudioHandler.h"

#include "core/storage/SettingsKeys.h"
#include "core/tests/AppTestKit.h"
#include "core/tests/LogCapture.h"

#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace audio_handler_test {

// Clips by name; asynchronous loads wait until the test finishes them.
class FakeClips final : public AudioClipSource {
public:
    // Only queues the callback, so the test decides when a load ends. A name without a clip still
    // gets its callback, which is how a failed load reaches the handler.
    void LoadAssetAsync(const std::string& name, plat::Object*, std::function<void()> done) override {
        asked.push_back(name);
        pending.push_back(std::move(done));
    }
    std::shared_ptr<const plat::AudioClip> LoadAsset(const std::string& name, plat::Object*) override {
        const auto it = clips.find(name);
        return it == clips.end() ? nullptr : it->second;
    }
    // The queue is swapped out first, so a callback that asks for another clip adds to the next
    // round and cannot disturb this loop.
    void finishLoads() {
        std::vector<std::function<void()>> now;
        now.swap(pending);
        for (auto& done : now) done();
    }
    void add(const std::string& name, double seconds) {
        clips[name] = std::make_shared<plat::AudioClip>(name, seconds);
    }

    std::map<std::string, std::shared_ptr<const plat::AudioClip>> clips;
    std::vector<std::function<void()>> pending;
    std::vector<std::string> asked;
};

// The kit is declared first, so the platform exists before the constructor body starts the game,
// and it is destroyed last, after clips and names.
class AudioHandlerTest : public ::testing::Test {
protected:
    AudioHandlerTest() {
        MyAudioSource::ResetCreatedCount();
        kit.startGame();
        clips = std::make_shared<FakeClips>();
        audio().SetClipSource(clips);
    }

    AudioHandler& audio() { return *GameManager::instance()->Audio(); }
    plat::NullAudio& backend() { return *kit.platform().audio().nullBackend(); }
    // The default step makes eight frames a second; as a power of two it adds up without rounding,
    // which the exact time comparisons rely on.
    void frames(int n, double dt = 0.125) { kit.runner.advance(n, dt); }
    // Counts only the clips a test has put in names; a name without a list adds nothing.
    std::size_t playerCount() {
        std::size_t n = 0;
        for (const char* name : names)
            if (const auto* list = audio().GetAudio(name)) n += list->size();
        return n;
    }

    test::AppTestKit kit;
    std::shared_ptr<FakeClips> clips;
    std::vector<const char*> names;
};

TEST_F(AudioHandlerTest, AnEffectIsNotRestartedWithinItsLimitTimeAndABusyEffectGetsASecondPlayer) {
    clips->add("sfx_click", 1.0);
    AudioHandler::Player first = audio().PlayAudio("sfx_click", 0, false, 1, 0, 0.1f, 0, false);
    ASSERT_TRUE(first);
    // 0.03125 s is inside the 0.1 s limit, so the same player comes back and the backend sees no
    // second Start.
    frames(1, 0.03125);
    EXPECT_EQ(audio().PlayAudio("sfx_click", 0, false, 1, 0, 0.1f, 0, false), first);
    EXPECT_EQ(backend().count(plat::NullAudio::Call::Start), 1u);
    frames(4, 0.0625);  // 0.28 s after the first start, which still plays
    AudioHandler::Player third = audio().PlayAudio("sfx_click", 0, false, 1, 0, 0.1f, 0, false);
    ASSERT_TRUE(third);
    EXPECT_NE(third, first);
    EXPECT_EQ(audio().GetAudio("sfx_click")->size(), 2u);
    EXPECT_EQ(third->SelfIndex(), 2);
}

TEST_F(AudioHandlerTest, ClipsLoadAsynchronouslyByDefaultAndAFailedLoadKeepsThePlayerForTheNextTry) {
    AudioHandler::Player player = audio().PlayAudio("sfx_coin");
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->IsPlaying());  // silent until its clip arrives
    {
        test::LogCapture log;
        clips->finishLoads();
        EXPECT_TRUE(log.contains("PlayAudio失败，音频资源加载失败,audioName:sfx_coin"));
    }
    // Ready to release does not mean released: the next call for this name gets the same player
    // and asks for the clip again.
    EXPECT_TRUE(player->IsReadyToRelease());
    clips->add("sfx_coin", 1.0);
    EXPECT_EQ(audio().PlayAudio("sfx_coin"), player);
    clips->finishLoads();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(clips->asked.size(), 2u);
    // A clip already present plays at once, without a load.
    player->Stop(0);
    audio().PlayAudio("sfx_coin");
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(clips->asked.size(), 2u);
}

TEST_F(AudioHandlerTest, NamesWithoutAPrefixAreEffectsWithAWarningAndNothingPlaysWithoutAClipSource) {
    clips->add("click", 1.0);
    {
        test::LogCapture log;
        AudioHandler::Player player = audio().PlayAudio("click", 0, false, 1, 0, 0.1f, 0, false);
        ASSERT_TRUE(player);
        EXPECT_EQ(player->AudioType, EAudioType::Effect);
        EXPECT_TRUE(log.contains("错误的音效命名:click"));
    }
    {
        test::LogCapture log;
        EXPECT_FALSE(audio().PlayAudio(""));
        EXPECT_TRUE(log.contains("PlayAudio failed,audioName is Empty"));
    }
    // The name has its prefix here, so the missing source is the only reason left to refuse it.
    audio().SetClipSource(nullptr);
    EXPECT_FALSE(audio().PlayAudio("sfx_click"));
}

TEST_F(AudioHandlerTest, SwitchesAreStoredAndAnEffectSwitchedOffMakesNoPlayer) {
    EXPECT_TRUE(audio().CanPlayBgAudio());  // nothing stored: both on
    EXPECT_TRUE(audio().CanPlayEffectAudio());
    clips->add("sfx_click", 1.0);
    clips->add("bgm_main", 60.0);

    audio().CanPlayEffectAudio(false);
    EXPECT_EQ(kit.platform().prefs().getString("EffectMusicState"), "False");
    EXPECT_FALSE(audio().PlayAudio("sfx_click"));
    EXPECT_EQ(audio().GetAudio("sfx_click"), nullptr);
    audio().CanPlayEffectAudio(true);
    // Switching effects back on does not start the refused one.
    EXPECT_EQ(backend().count(plat::NullAudio::Call::Start), 0u);

    // The scene type chooses the music, bgm_main here. It loads asynchronously, hence finishLoads
    // before the player is checked.
    GameManager::instance()->Scene()->CurrentSceneType = ESceneType::CityScene;
    audio().PlayCurrentSceneBgMusic();
    clips->finishLoads();
    AudioHandler::Player music = audio().GetAudio("bgm_main")->front();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->Target->loop());
    audio().CanPlayBgAudio(false);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(kit.platform().prefs().getString("BgMusicState"), "False");
    // No finishLoads follows, so the music must start again from the clip it already has.
    audio().CanPlayBgAudio(true);  // plays the scene's music again, on the same player
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(audio().GetAudio("bgm_main")->size(), 1u);
}

TEST_F(AudioHandlerTest, StoredSwitchesAreReadAtCreation) {
    kit.platform().prefs().setString("BgMusicState", "False");
    // The handler from startGame was created before this text was stored, so a second one is
    // needed to see it read. The effect switch has no stored text and stays on.
    AudioHandler& fresh = kit.scene().createRoot("Another").addComponent<AudioHandler>();
    EXPECT_FALSE(fresh.CanPlayBgAudio());
    EXPECT_TRUE(fresh.CanPlayEffectAudio());
}

TEST_F(AudioHandlerTest, TwelveIdlePlayersAreReleasedFiveAPassWithFollowUpsASecondApart) {
    static const char* kNames[] = {"sfx_0", "sfx_1", "sfx_2", "sfx_3", "sfx_4",  "sfx_5",
                                   "sfx_6", "sfx_7", "sfx_8", "sfx_9", "sfx_10", "sfx_11"};
    for (const char* name : kNames) {
        names.push_back(name);
        clips->add(name, 0.25);
        audio().PlayAudio(name, 0, false, 1, 0, 0.1f, 0, false);
    }
    frames(4);  // every clip has ended
    ASSERT_EQ(playerCount(), 12u);
    // The pass at 30 s finds them used under 30 s ago; the one at 90 s finds them idle.
    frames(8 * 89);  // 89.5 s
    EXPECT_EQ(playerCount(), 12u);
    // Each 8 frames are one second: 90.5 s leaves 12 - 5 = 7 players, 91.5 s leaves 2, and 92.5 s
    // none.
    frames(8);
    EXPECT_EQ(playerCount(), 7u);
    frames(8);
    EXPECT_EQ(playerCount(), 2u);
    frames(8);
    EXPECT_EQ(playerCount(), 0u);
    EXPECT_EQ(kit.platform().audio().liveSourceCount(), 0u);
    EXPECT_NE(audio().GetAudio("sfx_0"), nullptr);  // the lists stay
}

TEST_F(AudioHandlerTest, APausedPlayerIsNeverIdleAndKeepsItsPosition) {
    clips->add("sfx_long", 10.0);
    AudioHandler::Player player = audio().PlayAudio("sfx_long", 0, false, 1, 0, 0.1f, 0, false);
    frames(4);
    audio().PauseAudio("sfx_long", true);
    EXPECT_TRUE(player->IsPause());
    // 100 s runs past the 90 s pass that removes idle players and past the clip's own 10 s, so
    // neither may touch a paused player.
    frames(8 * 100);
    EXPECT_EQ(audio().GetAudio("sfx_long")->size(), 1u);
    EXPECT_DOUBLE_EQ(player->Target->time(), 0.5);
    audio().PauseAudio("sfx_long", false);
    frames(2);
    EXPECT_DOUBLE_EQ(player->Target->time(), 0.75);
}

TEST_F(AudioHandlerTest, AFadeDelayFadesOutAfterPlaybackStartsAndStopsAtTheEnd) {
    clips->add("sfx_long", 30.0);
    AudioHandler::Player player = audio().PlayAudio("sfx_long", 0, false, 1, 2.0f, 0.1f, 0, false);
    frames(15);  // 1.875 s
    EXPECT_FLOAT_EQ(player->Target->volume(), 1.0f);
    // The fade begins at 2 s, so 0.875 s of it have passed, about 0.42 in volume if it is linear;
    // the wide bounds leave room for another curve.
    frames(8);  // 2.875 s: about half-way through the 1.5 s fade
    EXPECT_LT(player->Target->volume(), 0.6f);
    EXPECT_GT(player->Target->volume(), 0.2f);
    EXPECT_TRUE(player->IsPlaying());
    frames(8);  // past 3.5 s
    // The clip lasts 30 s, so it is the fade that has stopped the player.
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AudioHandlerTest, AFadeWhosePlayerStopsHalfWayLeavesTheVolumeAndDoesNotStopAgain) {
    clips->add("sfx_long", 30.0);
    AudioHandler::Player player = audio().PlayAudio("sfx_long", 0, false, 1, 0, 0.1f, 0, false);
    audio().FadeAudio(player, 0.0f, 1.0f, 0.0f, true);
    frames(4);
    const float halfWay = player->Target->volume();
    EXPECT_LT(halfWay, 1.0f);
    player->Stop(0);
    const std::size_t stops = backend().count(plat::NullAudio::Call::Stop);
    // These 8 frames run past the end of the 1 s fade, where one still active would have changed
    // the volume or sent another Stop.
    frames(8);
    EXPECT_FLOAT_EQ(player->Target->volume(), halfWay);
    EXPECT_EQ(backend().count(plat::NullAudio::Call::Stop), stops);
    {
        test::LogCapture log;
        audio().FadeAudio(player);
        EXPECT_TRUE(log.contains("FadeAudio失败,myAudio没有播放!"));
    }
}

TEST_F(AudioHandlerTest, APlayerKeptByItsCallerStaysSafeAfterItIsReleased) {
    names.push_back("sfx_gone");
    clips->add("sfx_gone", 0.25);
    AudioHandler::Player kept = audio().PlayAudio("sfx_gone", 0, false, 1, 0, 0.1f, 0, false);
    frames(8 * 95);
    EXPECT_EQ(playerCount(), 0u);
    // The shared player object outlives its release, but its Target is empty. The two calls below
    // must cope with that; reaching the end of the test is their check.
    EXPECT_FALSE(kept->Target.get());
    EXPECT_FALSE(kept->IsPlaying());
    audio().FadeAudio(kept);  // logged, nothing else
    audio().SetAudioPitch(kept, 2.0f);
}

TEST_F(AudioHandlerTest, DelayedPlayStartsItsVoiceAfterTheDelay) {
    clips->add("sfx_late", 5.0);
    AudioHandler::Player player = audio().PlayAudio("sfx_late", 0.5f, false, 1, 0, 0.1f, 0, false);
    // A delayed player already counts as playing although its voice has not started: 3 frames are
    // 0.375 s, and the fourth reaches 0.5 s.
    EXPECT_TRUE(player->IsPlaying());
    frames(3);
    EXPECT_EQ(backend().count(plat::NullAudio::Call::Start), 0u);
    frames(1);
    EXPECT_EQ(backend().count(plat::NullAudio::Call::Start), 1u);
}

}  // namespace audio_handler_test
}  // namespace m3
