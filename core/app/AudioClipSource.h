#pragma once

// AudioClipSource: where the audio handler gets its clips: the resource manager's loads of one
// asset by name, asynchronous and then from its cache. Kept as an interface here because the
// application object that makes the audio handler sits below the resource service.

#include "platform/audio/AudioClip.h"

#include <functional>
#include <memory>
#include <string>

namespace m3 {

namespace plat {
class Object;
}

class AudioClipSource {
public:
    virtual ~AudioClipSource() = default;
    // A queued load; done runs exactly once on the main thread when the load has ended, found or not.
    virtual void LoadAssetAsync(const std::string& name, plat::Object* referenceObject,
                                std::function<void()> done) = 0;
    // The clip (served from the cache after a finished load), or null.
    virtual std::shared_ptr<const plat::AudioClip> LoadAsset(const std::string& name,
                                                             plat::Object* referenceObject) = 0;
};

}  // namespace m3
