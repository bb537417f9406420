#pragma once

// ResourceAudioClips: the audio handler's clips, served by the resource manager: an asynchronous
// load of the named asset, then the clip from its cached bytes (PCM WAV). The resource manager
// hands one to the application's audio handler when it starts.

#include "core/app/AudioClipSource.h"

#include "platform/base/Ref.h"

namespace m3 {

class ResourceManager;

class ResourceAudioClips final : public AudioClipSource {
public:
    explicit ResourceAudioClips(ResourceManager& resources) : resources_(resources) {}

    void LoadAssetAsync(const std::string& name, plat::Object* referenceObject,
                        std::function<void()> done) override;
    std::shared_ptr<const plat::AudioClip> LoadAsset(const std::string& name,
                                                     plat::Object* referenceObject) override;

private:
    plat::Ref<ResourceManager> resources_;  // the manager may go before the audio handler
};

}  // namespace m3
