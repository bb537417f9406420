/*
 * Serves clips in two steps: an asynchronous load brings the asset in, then LoadAsset builds a
 * clip from its bytes. The first step reports no success or failure, so a failed load shows as
 * null in the second. Clips are not kept here; each LoadAsset call parses the WAV again.
 */
#include "resources/ResourceAudioClips.h"

#include "resources/ResourceManager.h"

#include "core/log/LogUtil.h"

#include "platform/res/Asset.h"

#include <utility>
#include <vector>

namespace m3 {

void ResourceAudioClips::LoadAssetAsync(const std::string& name, plat::Object* referenceObject,
                                        std::function<void()> done) {
    ResourceManager* resources = resources_.get();
    if (!resources) {
        // With the manager gone, done still runs, so a caller waiting for it is not left hanging.
        if (done) done();
        return;
    }
    resources->LoadAssetAsync(
        name,
        [done = std::move(done)](plat::AssetPtr) {
            if (done) done();
        },
        {}, false, referenceObject);
}

std::shared_ptr<const plat::AudioClip> ResourceAudioClips::LoadAsset(const std::string& name,
                                                                     plat::Object* referenceObject) {
    ResourceManager* resources = resources_.get();
    if (!resources) return nullptr;
    const std::shared_ptr<plat::TextAsset> asset =
        resources->LoadAsset<plat::TextAsset>(name, referenceObject);
    // The class alone does not tell audio from other data, as a TextAsset can carry other kinds
    // too.
    if (!asset || asset->kind() != plat::AssetKind::AudioClip) return nullptr;
    const std::string& bytes = asset->bytes();
    std::string error;
    std::shared_ptr<plat::AudioClip> clip =
        plat::AudioClip::fromWav(name, std::vector<uint8_t>(bytes.begin(), bytes.end()), &error);
    if (!clip) LogUtil::LogError("ResourceAudioClips: " + name + " is not a PCM WAV clip: " + error);
    return clip;
}

}  // namespace m3
