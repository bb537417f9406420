/*
 * Starts, controls and ends sounds, each known by a nonzero number that keys its SDL_mixer objects
 * in voices_. start() loads and plays a clip and notes in an atomic which voice holds the channel
 * or the music track. Whoever swaps that atomic from the voice to 0 deals with its end, so an end
 * is queued once at most. The callbacks only queue the number; the mixer objects are freed in
 * takeFinished, stop, a start that replaces the music, or the destructor.
 */
#include "platform/sdl/MixerAudio.h"

#include <SDL.h>

#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace m3::plat {

namespace {

std::atomic<MixerAudio*> g_mixer{nullptr};  // the callbacks' way back; one mixer at a time

// Maps 0..1 onto the mixer's 0..128: 0.5 gives 64, and 1.7 is first held at 1 and gives 128.
int mixVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<MixerAudio> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (g_mixer.load()) return fail("a mixer is already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio: ") + SDL_GetError());
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string why = std::string("SDL_mixer: ") + Mix_GetError();
        // Undoes the SDL_InitSubSystem above: no MixerAudio exists yet whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(std::move(why));
    }
    std::unique_ptr<MixerAudio> mixer(new MixerAudio());
    Mix_AllocateChannels(kChannels);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        mixer->frequency_ = frequency;
        // Bytes of one sample frame, all channels together: 16-bit stereo gives 16 / 8 * 2 = 4.
        mixer->frameBytes_ = std::max(1, int(SDL_AUDIO_BITSIZE(format) / 8) * channels);
    }
    // Set before the callbacks are hooked, since they find the mixer through it.
    g_mixer.store(mixer.get());
    Mix_ChannelFinished(&MixerAudio::onChannelFinished);
    Mix_HookMusicFinished(&MixerAudio::onMusicFinished);
    return mixer;
}

MixerAudio::~MixerAudio() {
    // The callbacks go first, so the halts below report nothing to a mixer being taken down.
    // Samples are freed only once the channels have stopped, and the device closes last.
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    g_mixer.store(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [id, voice] : voices_) release(voice);
    voices_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::size_t MixerAudio::starts(std::string_view clipName) const {
    const auto found = starts_.find(clipName);
    return found != starts_.end() ? found->second : 0;
}

AudioVoice MixerAudio::nextVoice() {
    const AudioVoice voice = next_++;
    // 0 stands for "no voice" in start()'s result and in the atomics, so the counter skips it when
    // it wraps.
    if (next_ == 0) next_ = 1;
    return voice;
}

AudioVoice MixerAudio::start(const AudioClip& clip, double position, bool loop, float volume, float pitch) {
    const auto bytes = clip.encoded();
    if (bytes.empty()) return 0;
    // The stream reads the clip's bytes in place, so music needs them for as long as it plays.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(std::min<std::size_t>(bytes.size(), INT32_MAX)));
    if (!rw) return 0;
    Voice v;
    v.pitch = pitch;
    const AudioVoice id = nextVoice();
    if (clip.isStream()) {
        // The 1 hands rw to the mixer to close. Loading comes before the old track is ended, so a
        // clip that does not load leaves that track playing.
        v.music = Mix_LoadMUS_RW(rw, 1);
        if (!v.music) return 0;
        // One music track: a new one ends the one before, as far as its source is concerned.
        if (const AudioVoice old = musicVoice_.exchange(0)) {
            // musicVoice_ is already 0 here, so the callback of this halt finds no voice and the
            // end is queued only by pushFinished below.
            Mix_HaltMusic();
            if (auto it = voices_.find(old); it != voices_.end()) {
                release(it->second);
                voices_.erase(it);
            }
            pushFinished(old);
        }
        // Stored before the music starts, so an end reported at once still finds its voice.
        musicVoice_.store(id);
        Mix_VolumeMusic(mixVolume(volume));
        if (Mix_PlayMusic(v.music, loop ? -1 : 1) != 0) {
            musicVoice_.store(0);
            Mix_FreeMusic(v.music);
            return 0;
        }
        if (position > 0.0) Mix_SetMusicPosition(position);
        voices_.emplace(id, v);
        ++starts_[clip.name()];
        return id;
    }
    v.chunk = Mix_LoadWAV_RW(rw, 1);
    if (!v.chunk) return 0;
    Mix_Chunk* play = v.chunk;
    if (position > 0.0 && frequency_ > 0) {
        // With 44100 Hz and 4-byte frames, position 1.5 gives floor(66150) * 4 = 264600 bytes.
        // Whole frames keep left and right samples in their places, and the offset is held at the
        // chunk's length.
        const Uint32 offset =
            Uint32(std::min<double>(v.chunk->alen, std::floor(position * frequency_) * frameBytes_));
        v.view = Mix_QuickLoad_RAW(v.chunk->abuf + offset, v.chunk->alen - offset);
        if (v.view) play = v.view;
    }
    const int channel = Mix_PlayChannel(-1, play, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        if (channel >= 0) Mix_HaltChannel(channel);
        release(v);
        return 0;  // every channel busy: the layer keeps time alone
    }
    v.channel = channel;
    Mix_Volume(channel, mixVolume(volume));
    channelVoice_[channel].store(id);
    voices_.emplace(id, v);
    ++starts_[clip.name()];
    // A chunk that ended before the mapping was stored had its report dropped: take it here.
    if (!Mix_Playing(channel) && channelVoice_[channel].exchange(0) == id) pushFinished(id);
    return id;
}

// Works for a voice with or without each part; the reset at the end keeps a second call from
// freeing anything twice.
void MixerAudio::release(Voice& v) {
    if (v.view) Mix_FreeChunk(v.view);  // first: it points into chunk's samples
    if (v.chunk) Mix_FreeChunk(v.chunk);
    if (v.music) Mix_FreeMusic(v.music);
    v = Voice{};
}

void MixerAudio::stop(AudioVoice id) {
    const auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    if (v.channel >= 0) {
        channelVoice_[v.channel].store(0);  // the halt's report is not an end of its own
        Mix_HaltChannel(v.channel);
    } else if (musicVoice_.exchange(0) == id) {
        Mix_HaltMusic();
    }
    release(v);
    voices_.erase(it);
}

void MixerAudio::pause(AudioVoice id) {
    const auto it = voices_.find(id);
    if (it == voices_.end()) return;
    if (it->second.channel >= 0)
        Mix_Pause(it->second.channel);
    else
        Mix_PauseMusic();
}

void MixerAudio::resume(AudioVoice id) {
    const auto it = voices_.find(id);
    if (it == voices_.end()) return;
    if (it->second.channel >= 0)
        Mix_Resume(it->second.channel);
    else
        Mix_ResumeMusic();
}

void MixerAudio::setVolume(AudioVoice id, float volume) {
    const auto it = voices_.find(id);
    if (it == voices_.end()) return;
    if (it->second.channel >= 0)
        Mix_Volume(it->second.channel, mixVolume(volume));
    else
        Mix_VolumeMusic(mixVolume(volume));
}

void MixerAudio::setPitch(AudioVoice id, float pitch) {
    if (const auto it = voices_.find(id); it != voices_.end()) it->second.pitch = pitch;
}

void MixerAudio::setLoop(AudioVoice id, bool loop) {
    // The mixer fixes the loop count when a chunk starts; a change applies at the next start.
    (void)id;
    (void)loop;
}

void MixerAudio::pushFinished(AudioVoice voice) {
    std::lock_guard lock(finishedMutex_);
    finished_.push_back(voice);
}

void MixerAudio::takeFinished(std::vector<AudioVoice>& out) {
    std::vector<AudioVoice> taken;
    {
        std::lock_guard lock(finishedMutex_);
        // The swap empties the queue in one short lock, so the mixer objects below are freed with
        // the mutex released.
        taken.swap(finished_);
    }
    for (AudioVoice id : taken) {
        // The voice can be gone already, as when a new music track replaced it; its number is
        // still handed on.
        if (auto it = voices_.find(id); it != voices_.end()) {
            release(it->second);
            voices_.erase(it);
        }
        ++finishedReports_;
        out.push_back(id);
    }
}

void MixerAudio::onChannelFinished(int channel) {
    MixerAudio* mixer = g_mixer.load();
    if (!mixer || channel < 0 || channel >= kChannels) return;
    if (const AudioVoice voice = mixer->channelVoice_[channel].exchange(0)) mixer->pushFinished(voice);
}

void MixerAudio::onMusicFinished() {
    MixerAudio* mixer = g_mixer.load();
    if (!mixer) return;
    if (const AudioVoice voice = mixer->musicVoice_.exchange(0)) mixer->pushFinished(voice);
}

}  // namespace m3::plat
