/*
 * Plays audio sources over simulated frames and compares their position and state with the calls
 * the back end received. Most tests use the runner's NullAudio, where a clip ends once its
 * position reaches its length. One test installs SignallingBackend instead, and there the source
 * keeps playing until the back end reports its voice as finished. The last test needs no runner:
 * it feeds WAV bytes, good and damaged, to the clip reader.
 */
#include "platform/audio/AudioSource.h"

#include "platform/HeadlessRunner.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Node.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace m3::plat {
namespace audio_source_test {

// A mixer-like back end: it ends voices itself, when the test says so.
class SignallingBackend final : public AudioBackend {
public:
    // Voices are numbered 1, 2, 3 in the order of their starts, which lets the test name a voice
    // by a plain number.
    AudioVoice start(const AudioClip&, double, bool, float, float) override { return next++; }
    void stop(AudioVoice voice) override { stopped.push_back(voice); }
    void pause(AudioVoice) override {}
    void resume(AudioVoice) override {}
    void setVolume(AudioVoice, float) override {}
    void setPitch(AudioVoice, float) override {}
    void setLoop(AudioVoice, bool) override {}
    // True makes the end of a clip wait for takeFinished instead of following from the position.
    bool endsVoicesItself() const override { return true; }
    // Appends to what out already holds and empties pending, so an end is reported once.
    void takeFinished(std::vector<AudioVoice>& out) override {
        out.insert(out.end(), pending.begin(), pending.end());
        pending.clear();
    }

    AudioVoice next = 1;
    std::vector<AudioVoice> pending;
    // Holds only voices stopped through stop(); a voice that ended by way of pending does not
    // appear here.
    std::vector<AudioVoice> stopped;
};

class AudioSourceTest : public ::testing::Test {
protected:
    // Each call makes a separate root with its own source and clip, so two calls in one test give
    // independent sources.
    AudioSource& source(double clipSeconds = 1.0) {
        AudioSource& s =
            runner.platform().scenes().activeScene().createRoot("Sound").addComponent<AudioSource>();
        s.setClip(std::make_shared<AudioClip>("sfx_click", clipSeconds));
        return s;
    }
    // Only for tests that keep the runner's default back end; the pointer is used without a null
    // check.
    NullAudio& backend() { return *runner.platform().audio().nullBackend(); }
    // The default step of 0.125 s is exact in binary, so adding up frames brings no rounding
    // error.
    void frames(int n, double dt = 0.125) { runner.advance(n, dt); }

    HeadlessRunner runner;
};

TEST_F(AudioSourceTest, PositionFollowsUnscaledTimeTimesPitchAndTheClipEndsAtItsLength) {
    struct Case {
        float pitch;
        double timeScale;
        int framesToEnd;  // of 0.125 s, for a 1 s clip
    };
    // A frame moves the position by 0.125 * pitch: at pitch 0.5 that is 0.0625, so 1 s takes 16
    // frames, and at pitch 2 it is 0.25, so 4. The time scales 0 and 0.5 leave the count at 8,
    // because the scale plays no part.
    const Case cases[] = {{1.0f, 1.0, 8}, {0.5f, 1.0, 16}, {2.0f, 1.0, 4}, {1.0f, 0.0, 8}, {1.0f, 0.5, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " time scale " << c.timeScale);
        runner.platform().time().setTimeScale(c.timeScale);
        frames(1);
        AudioSource& s = source();
        s.setPitch(c.pitch);
        s.play();
        // Stops one frame short of the end, so the next single frame must finish the clip; at
        // pitch 2 this is 3 frames and 0.75 s.
        frames(c.framesToEnd - 1);
        EXPECT_TRUE(s.isPlaying());
        EXPECT_NEAR(s.time(), (c.framesToEnd - 1) * 0.125 * c.pitch, 1e-9);
        frames(1);
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(s.time(), 0.0);
        s.node().destroy();
    }
    EXPECT_EQ(runner.platform().audio().liveSourceCount(), 0u);
}

TEST_F(AudioSourceTest, DelayedPlayCountsAsPlayingAndStartsTheVoiceWhenTheDelayIsOver) {
    AudioSource& s = source();
    s.playDelayed(0.3);
    EXPECT_TRUE(s.isPlaying());
    // Two frames use 0.25 s of the 0.3 s delay and leave 0.05 s.
    frames(2);
    EXPECT_EQ(backend().count(NullAudio::Call::Start), 0u);
    EXPECT_EQ(s.time(), 0.0);
    s.pause();  // holds the delay too
    // These 0.625 s would use up the remaining 0.05 s many times over if the pause did not hold
    // the delay.
    frames(5);
    EXPECT_EQ(backend().count(NullAudio::Call::Start), 0u);
    s.unPause();
    // Running time is now 0.375 s, which passes the 0.3 s delay by 0.075 s; that rest already
    // counts as playback.
    frames(1);
    ASSERT_EQ(backend().count(NullAudio::Call::Start), 1u);
    EXPECT_NEAR(s.time(), 0.075, 1e-9);  // the rest of the frame after the delay
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndAPausedSourceIsNotPlaying) {
    AudioSource& s = source();
    s.play();
    frames(3);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    // Twenty frames are 2.5 s, more than the whole clip, so a position that still moved would have
    // ended it.
    frames(20);
    EXPECT_NEAR(s.time(), 0.375, 1e-9);
    s.unPause();
    frames(2);
    EXPECT_NEAR(s.time(), 0.625, 1e-9);
    EXPECT_EQ(backend().count(NullAudio::Call::Pause), 1u);
    EXPECT_EQ(backend().count(NullAudio::Call::Resume), 1u);
}

TEST_F(AudioSourceTest, LoopWrapsPlayRestartsAndStopRewinds) {
    AudioSource& s = source(0.25);
    s.setLoop(true);
    s.play();
    frames(3);
    EXPECT_TRUE(s.isPlaying());
    // Three frames are 0.375 s; less one clip length of 0.25 s, that leaves 0.125 s.
    EXPECT_NEAR(s.time(), 0.125, 1e-9);
    s.play();  // a playing source restarts from 0 on a new voice
    EXPECT_EQ(s.time(), 0.0);
    // One start for each play() call: wrapping around in the loop did not start a voice.
    EXPECT_EQ(backend().count(NullAudio::Call::Start), 2u);
    EXPECT_EQ(backend().count(NullAudio::Call::Stop), 1u);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(backend().count(NullAudio::Call::Stop), 2u);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingASourceStopsItsVoice) {
    AudioSource& a = source();
    AudioSource& b = source();
    a.play();
    b.play();
    a.setEnabled(false);
    EXPECT_FALSE(a.isPlaying());
    b.node().destroy();
    frames(1);
    // One stop comes from disabling a, the other from destroying b's node.
    EXPECT_EQ(backend().count(NullAudio::Call::Stop), 2u);
    EXPECT_EQ(runner.platform().audio().liveSourceCount(), 0u);
    a.play();  // disabled: refused
    EXPECT_FALSE(a.isPlaying());
}

TEST_F(AudioSourceTest, UnderAMixerTheEndComesFromItsSignalAndOwnStopsAreNotSignals) {
    auto owned = std::make_unique<SignallingBackend>();
    // Taken before the pointer is moved away; it stays valid as long as the audio system owns the
    // back end.
    SignallingBackend& mixer = *owned;
    runner.platform().audio().setBackend(std::move(owned));
    AudioSource& s = source(0.2);
    s.play();
    // Five frames are 0.625 s, well past the 0.2 s clip; the position is held at the length while
    // the source still counts as playing.
    frames(5);
    EXPECT_TRUE(s.isPlaying());  // past the length, waiting for the mixer
    EXPECT_NEAR(s.time(), 0.2, 1e-9);
    // Voice 1 is the number the first start() returned; the next frame collects the signal.
    mixer.pending.push_back(1);
    frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(mixer.stopped.empty());  // the mixer ended it; nothing to stop

    s.play();  // voice 2
    s.stop();
    s.play();                    // voice 3
    mixer.pending.push_back(2);  // the report of the voice stopped above
    // The late report names voice 2 while the source now plays voice 3, so it must be matched by
    // voice and ignored.
    frames(1);
    EXPECT_TRUE(s.isPlaying());
}

TEST(AudioClipTest, WavLengthComesFromTheHeaderAndMalformedFilesAreRefused) {
    std::vector<uint8_t> good = AudioClip::makeToneWav(0.5, 440.0, 8000);
    std::shared_ptr<AudioClip> clip = AudioClip::fromWav("tone", good);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.5, 1e-9);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The canonical WAV header takes 44 bytes, so 60 bytes keep only 16 bytes of samples while the
    // header still announces all of them.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 60);
    std::vector<uint8_t> notPcm = good;
    notPcm[20] = 3;  // float format
    std::vector<uint8_t> huge = good;
    // This makes the 32-bit size field its largest value, where adding an offset in 32 bits would
    // wrap round to a small number.
    huge[40] = huge[41] = huge[42] = huge[43] = 0xff;  // data size past the end
    // The first 36 bytes end with the format chunk, just before the data chunk's own header.
    std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
    const Case cases[] = {{"empty", {}},
                          {"not RIFF", std::vector<uint8_t>(64, 'x')},
                          {"truncated data", truncated},
                          {"not PCM", notPcm},
                          {"data size past the end", huge},
                          {"no data chunk", noData}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(AudioClip::fromWav("bad", c.bytes, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace audio_source_test
}  // namespace m3::plat
