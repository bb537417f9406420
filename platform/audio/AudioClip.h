#pragma once

// AudioClip: one sound as an asset: its name, its length in seconds, whether it streams (long
// music), and the encoded file it came from, which a mixing back end decodes. Clips are shared
// (std::shared_ptr): a source keeps its clip alive while it plays, whatever unloads the asset.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

class AudioClip {
public:
    AudioClip(std::string name, double lengthSeconds, bool stream = false, std::vector<uint8_t> encoded = {});

    // A clip from the bytes of a PCM WAV file; the length comes from its header. Null, with the
    // reason in *error, for anything that is not a well-formed PCM WAV.
    static std::shared_ptr<AudioClip> fromWav(std::string name, std::vector<uint8_t> bytes,
                                              std::string* error = nullptr);
    // A PCM WAV file of a sine tone (16-bit mono), for tests and placeholders.
    static std::vector<uint8_t> makeToneWav(double seconds, double frequency = 440.0, int sampleRate = 22050);

    const std::string& name() const { return name_; }
    double length() const { return length_; }
    bool isStream() const { return stream_; }
    std::span<const uint8_t> encoded() const { return encoded_; }

private:
    std::string name_;
    double length_ = 0.0;
    bool stream_ = false;
    std::vector<uint8_t> encoded_;
};

}  // namespace m3::plat
