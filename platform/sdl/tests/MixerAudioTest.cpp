/*
 * Checks that a real mixer, on SDL's dummy driver, plays a short clip in real time and itself
 * reports the end. The scenario runs in a forked child and gives its verdict as a string, which
 * the child prints and turns into an exit code for the parent to check.
 */
#include "platform/sdl/MixerAudio.h"

#include "platform/HeadlessRunner.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace m3::plat {
namespace mixer_audio_test {

// Plays a 0.2 s tone on SDL's dummy audio driver; "" when the run went as it should.
std::string runMixerScenario() {
    std::string error;
    std::unique_ptr<MixerAudio> owned = MixerAudio::open(&error);
    if (!owned) return "no mixer: " + error;
    if (MixerAudio::open()) return "a second mixer opened";
    // Taken before the move below: ownership passes to the audio system, but the object stays
    // where it is.
    MixerAudio& mixer = *owned;
    HeadlessRunner runner;
    runner.platform().audio().setBackend(std::move(owned));
    AudioSource& source =
        runner.platform().scenes().activeScene().createRoot("Tone").addComponent<AudioSource>();
    source.setClip(AudioClip::fromWav("sfx_tone", AudioClip::makeToneWav(0.2)));
    source.play();
    if (mixer.playingVoices() != 1) return "the mixer did not take the voice";

    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    auto last = begin;
    bool sawMidway = false;
    while (source.isPlaying()) {
        if (Clock::now() - begin > std::chrono::seconds(5)) return "the mixer never reported the end";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = Clock::now();
        // The mixer plays in real time, so the platform is advanced by the time that really
        // passed, which may be more than the 5 ms slept.
        runner.advance(1, std::chrono::duration<double>(now - last).count());
        last = now;
        if (source.time() > 0.0 && source.time() < 0.2) sawMidway = true;
    }
    if (!sawMidway) return "the position never moved through the clip";
    // Tells an end reported by the mixer from one the source reached by its own clock.
    if (mixer.finishedReports() != 1) return "the end did not come from the mixer";
    if (mixer.playingVoices() != 0) return "the finished voice was not released";
    return "";
}

TEST(MixerAudioTest, AGeneratedClipPlaysOnTheDummyDriverAndEndsByTheMixersSignal) {
    // In a child: SDL's audio libraries keep allocations the leak checker would report.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set before the mixer opens, and in the child alone.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string verdict = runMixerScenario();
        if (!verdict.empty()) std::fprintf(stderr, "mixer test: %s\n", verdict.c_str());
        std::fflush(stderr);
        // Skips the exit handlers, the leak check among them; it does not flush stdio either,
        // hence the fflush above.
        _exit(verdict.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False when a signal ended the child; the exit code below has a meaning only after a normal
    // exit.
    ASSERT_TRUE(WIFEXITED(status)) << "the mixer run crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the mixer test line above";
}

}  // namespace mixer_audio_test
}  // namespace m3::plat
