/*
 * Reads the header of a WAV file held in memory to get a clip's length, and builds such a file
 * from a sine tone. fromWav has readWav check the chunks and fill a WavFormat, works out the
 * length from that, and moves the whole file, header included, into the clip without decoding a
 * sample. The byte helpers do no bounds checks, so their callers make sure of the room first.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace m3::plat {

namespace {

uint32_t readU32(std::span<const uint8_t> b, std::size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t readU16(std::span<const uint8_t> b, std::size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

// Little-endian writes into a buffer sized up front (no growth while writing).
void setU32(std::vector<uint8_t>& out, std::size_t at, uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
}

void setU16(std::vector<uint8_t>& out, std::size_t at, uint16_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

// The array type admits a four-character literal with its terminating zero, which is not written.
void setTag(std::vector<uint8_t>& out, std::size_t at, const char (&tag)[5]) {
    for (std::size_t i = 0; i < 4; ++i) out[at + i] = uint8_t(tag[i]);
}

bool fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

struct WavFormat {
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
    uint64_t dataBytes = 0;
};

// Walks the RIFF chunks once; a chunk size past the end of the file stops the walk.
bool readWav(std::span<const uint8_t> b, WavFormat& f, std::string* error) {
    if (b.size() < 12 || std::string_view(reinterpret_cast<const char*>(b.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(b.data() + 8), 4) != "WAVE")
        return fail(error, "not a RIFF WAVE file");
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view tag(reinterpret_cast<const char*>(b.data() + at), 4);
        const uint64_t size = readU32(b, at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, whereas
        // adding an untrusted size to body could on a 32-bit size_t.
        if (size > b.size() - body)
            return fail(error, "chunk \"" + std::string(tag) + "\" runs past the end");
        if (tag == "fmt ") {
            if (size < 16) return fail(error, "format chunk too short");
            if (readU16(b, body) != 1) return fail(error, "not PCM");
            f.channels = readU16(b, body + 2);
            f.sampleRate = readU32(b, body + 4);
            f.bitsPerSample = readU16(b, body + 14);
            haveFormat = true;
        } else if (tag == "data") {
            // The checks below and the length need the format's fields, so its chunk has to come
            // first.
            if (!haveFormat) return fail(error, "data before format");
            f.dataBytes = size;
            if (f.channels == 0 || f.sampleRate == 0 || (f.bitsPerSample != 8 && f.bitsPerSample != 16))
                return fail(error, "unsupported format");
            return true;
        }
        // Chunks are padded to an even length that their size leaves out: a 5-byte body at 20 puts
        // the next chunk at 26.
        at = body + size + (size & 1);
    }
    return fail(error, "no data chunk");
}

}  // namespace

AudioClip::AudioClip(std::string name, double lengthSeconds, bool stream, std::vector<uint8_t> encoded)
    : name_(std::move(name)),
      length_(std::isfinite(lengthSeconds) ? std::max(0.0, lengthSeconds) : 0.0),
      stream_(stream),
      encoded_(std::move(encoded)) {}

std::shared_ptr<AudioClip> AudioClip::fromWav(std::string name, std::vector<uint8_t> bytes,
                                              std::string* error) {
    WavFormat f;
    if (!readWav(bytes, f, error)) return nullptr;
    // readWav has refused zero channels, a zero rate and odd sample sizes, so nothing here divides
    // by zero. For 16-bit stereo a frame is 4 bytes, and 176400 bytes at 44100 Hz last 1 second.
    const double frameBytes = double(f.channels) * (f.bitsPerSample / 8);
    const double length = double(f.dataBytes) / frameBytes / double(f.sampleRate);
    return std::make_shared<AudioClip>(std::move(name), length, false, std::move(bytes));
}

std::vector<uint8_t> AudioClip::makeToneWav(double seconds, double frequency, int sampleRate) {
    const int rate = std::max(1, sampleRate);
    // A partial frame is dropped: 0.5 s at 22050 Hz gives 11025 frames, so 22050 bytes of samples.
    const uint32_t frames = uint32_t(std::clamp(seconds, 0.0, 600.0) * rate);
    const uint32_t dataBytes = frames * 2;
    std::vector<uint8_t> out(44 + std::size_t(dataBytes));
    setTag(out, 0, "RIFF");
    // This size counts only what follows it: the other 36 header bytes and the samples.
    setU32(out, 4, 36 + dataBytes);
    setTag(out, 8, "WAVE");
    setTag(out, 12, "fmt ");
    setU32(out, 16, 16);
    setU16(out, 20, 1);  // PCM
    setU16(out, 22, 1);  // mono
    setU32(out, 24, uint32_t(rate));
    setU32(out, 28, uint32_t(rate) * 2);
    setU16(out, 32, 2);
    setU16(out, 34, 16);
    setTag(out, 36, "data");
    setU32(out, 40, dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        const double s = std::sin(2.0 * std::numbers::pi * frequency * i / rate);
        // The peak of 8000 is about a quarter of the 16-bit range; the unsigned cast keeps the
        // bits of negative samples.
        setU16(out, 44 + 2 * std::size_t(i), uint16_t(int16_t(s * 8000.0)));
    }
    return out;
}

}  // namespace m3::plat
