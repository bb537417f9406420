/*
 * Drives the listed sources against one replaceable back end. Sources enter and leave live_
 * through list() and unlist(); pump() first tells sources whose voices have ended, then advances
 * those still listed by dt. Leaving only nulls the slot, so indexes hold during a walk, and pump()
 * drops the nulls at its end.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <utility>

namespace m3::plat {

Audio::Audio() : backend_(std::make_unique<NullAudio>()) {}

Audio::~Audio() = default;

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudio>();
    // Walks a copy, because a source listed during a stop would grow live_ and could invalidate
    // the iterators.
    const std::vector<AudioSource*> live = live_;
    for (AudioSource* source : live)
        if (source) source->stop();
    backend_ = std::move(backend);
}

std::size_t Audio::liveSourceCount() const {
    return std::size_t(
        std::count_if(live_.begin(), live_.end(), [](const AudioSource* s) { return s != nullptr; }));
}

void Audio::list(AudioSource& source) {
    if (source.listed_) return;
    source.listed_ = true;
    live_.push_back(&source);
}

void Audio::unlist(AudioSource& source) {
    if (!source.listed_) return;
    source.listed_ = false;
    const auto it = std::find(live_.begin(), live_.end(), &source);
    if (it != live_.end()) *it = nullptr;  // compacted after the walk that may be running
}

void Audio::pump(double dt) {
    finished_.clear();
    backend_->takeFinished(finished_);
    for (AudioVoice voice : finished_) {
        for (AudioSource* source : live_) {
            if (source && source->voice_ == voice) {
                source->finished();
                // Needed for more than speed: if finished() leads to list(), live_ may reallocate
                // and this loop's iterators would dangle.
                break;
            }
        }
    }
    // Sources started during the walk (a play from a listener) wait for the next frame.
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (AudioSource* source = live_[i]) source->advance(dt);
    std::erase(live_, nullptr);
}

}  // namespace m3::plat
