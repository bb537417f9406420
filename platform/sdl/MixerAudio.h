#pragma once

// MixerAudio: the audio back end that plays through SDL_mixer. Short clips play as chunks on
// mixer channels, streamed clips as the mixer's one music track. Pitch is kept but not applied
// (the mixer has no resampling per channel). The layer keeps time; this back end reports the end
// of a voice from the mixer's own finished callbacks, which arrive on the audio thread and are
// handed to the main thread in takeFinished.
//
// One mixer at a time (SDL_mixer's device is process-wide): open() refuses a second.

#include "platform/audio/AudioBackend.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace m3::plat {

class MixerAudio final : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    // Null, with the reason in *error, when the audio device cannot be opened.
    static std::unique_ptr<MixerAudio> open(std::string* error = nullptr);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    AudioVoice start(const AudioClip& clip, double position, bool loop, float volume, float pitch) override;
    void stop(AudioVoice voice) override;
    void pause(AudioVoice voice) override;
    void resume(AudioVoice voice) override;
    void setVolume(AudioVoice voice, float volume) override;
    void setPitch(AudioVoice voice, float pitch) override;
    void setLoop(AudioVoice voice, bool loop) override;
    bool endsVoicesItself() const override { return true; }
    void takeFinished(std::vector<AudioVoice>& out) override;

    std::size_t finishedReports() const { return finishedReports_; }  // voices the mixer ended
    std::size_t playingVoices() const { return voices_.size(); }
    // How often the mixer took a clip of this name (one count per name the run has played).
    std::size_t starts(std::string_view clipName) const;

private:
    struct Voice {
        int channel = -1;  // -1: the music track
        Mix_Chunk* chunk = nullptr;
        Mix_Chunk* view = nullptr;  // the chunk from the start position on (shares chunk's samples)
        Mix_Music* music = nullptr;
        float pitch = 1.0f;
    };

    MixerAudio() = default;
    static void onChannelFinished(int channel);
    static void onMusicFinished();
    void pushFinished(AudioVoice voice);
    void release(Voice& voice);
    AudioVoice nextVoice();

    std::map<AudioVoice, Voice> voices_;                             // main thread
    std::array<std::atomic<AudioVoice>, kChannels> channelVoice_{};  // read by the audio thread
    std::atomic<AudioVoice> musicVoice_{0};
    std::mutex finishedMutex_;  // never held while calling the mixer
    std::vector<AudioVoice> finished_;
    std::size_t finishedReports_ = 0;
    std::map<std::string, std::size_t, std::less<>> starts_;
    AudioVoice next_ = 1;
    int frameBytes_ = 4;
    int frequency_ = 0;
};

}  // namespace m3::plat
