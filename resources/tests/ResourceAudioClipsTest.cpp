/*
 * Loads audio clips through the resource manager from a bundle holding one valid and one damaged
 * WAV file. Asynchronous loads only signal that they have ended; the clip itself is then fetched
 * with the synchronous call, which gives null for a missing or undecodable one.
 */
#include "resources/ResourceAudioClips.h"

#include "resources/tests/ResourceFixture.h"

#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace resource_audio_clips_test {

class ResourceAudioClipsTest : public test::ResourceFixture {
protected:
    // The tone lasts 0.25 s at 8000 samples a second, so 2000 samples, and the test compares the
    // decoded length with that 0.25.
    ResourceAudioClipsTest() {
        const std::vector<uint8_t> tone = plat::AudioClip::makeToneWav(0.25, 440.0, 8000);
        bundle({"audio.ab",
                {{"audio/sfx_click.wav", std::string(tone.begin(), tone.end())},
                 {"audio/sfx_broken.wav", "RIFF....not a wave file"}}});
        ship();
        manager = &startManager();
    }
    ResourceManager* manager = nullptr;
};

TEST_F(ResourceAudioClipsTest, ClipsComeFromTheResourceManagerAfterTheirAsynchronousLoad) {
    ResourceAudioClips clips(*manager);
    int done = 0;
    clips.LoadAssetAsync("sfx_click", nullptr, [&] { ++done; });
    clips.LoadAssetAsync("sfx_missing", nullptr, [&] { ++done; });
    frames(10);
    EXPECT_EQ(done, 2);  // a missing clip ends its load too
    std::shared_ptr<const plat::AudioClip> clip = clips.LoadAsset("sfx_click", nullptr);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.25, 1e-9);
    EXPECT_FALSE(clips.LoadAsset("sfx_missing", nullptr));
    // The file starts with RIFF like a real WAV, so the refusal has to come from reading further
    // than its first four bytes.
    EXPECT_FALSE(clips.LoadAsset("sfx_broken", nullptr));
    EXPECT_TRUE(logs.contains("sfx_broken is not a PCM WAV clip"));
}

}  // namespace resource_audio_clips_test
}  // namespace m3
