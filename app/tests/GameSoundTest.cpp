// How the game chooses its sound: the mixer where SDL opens an audio device, else silence after
// one warning that says why. Each case runs in a child process: SDL's audio device is
// process-wide, and its libraries keep allocations the leak checker would report.

#include "app/GameSound.h"

#include "platform/HeadlessRunner.h"
#include "platform/Platform.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/sdl/MixerAudio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace m3::app {
namespace game_sound_test {

std::size_t warningsWith(const plat::Log& log, std::string_view part) {
    std::size_t n = 0;
    for (const plat::LogLine& line : log.lines())
        n += line.level == plat::LogLevel::Warning && line.text.find(part) != std::string::npos ? 1 : 0;
    return n;
}

// "" when a run on SDL_AUDIODRIVER=driver went as expected.
std::string chooseSoundOn(const char* driver, bool opens) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    plat::HeadlessRunner runner;
    plat::Platform& platform = runner.platform();
    platform.log().setCapture(true);
    if (openSound(platform) != opens) return opens ? "the mixer did not open" : "a mixer opened";
    const bool mixer = dynamic_cast<plat::MixerAudio*>(&platform.audio().backend()) != nullptr;
    if (mixer != opens)
        return opens ? "the platform's audio is not the mixer" : "the platform's audio changed";
    if (opens) return platform.log().contains("\"dummy\" audio driver") ? "" : "no line names the driver";
    if (platform.audio().nullBackend() == nullptr) return "the null back end was replaced";
    if (warningsWith(platform.log(), "no audio device opened (") != 1)
        return "not one warning with the reason";
    return "";
}

TEST(GameSoundTest, TheMixerOpensOnADeviceAndTheGameIsSilentWithOneWarningWhereNoneOpens) {
    const struct {
        const char* driver;
        bool opens;
    } cases[] = {{"dummy", true}, {"no-such-driver", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string verdict = chooseSoundOn(c.driver, c.opens);
            if (!verdict.empty()) std::fprintf(stderr, "sound test (%s): %s\n", c.driver, verdict.c_str());
            std::fflush(stderr);
            _exit(verdict.empty() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the sound run crashed";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "see the sound test line above";
    }
}

}  // namespace game_sound_test
}  // namespace m3::app
