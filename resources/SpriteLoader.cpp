/*
 * Resolves a sprite name to a sprite through the resource manager and puts it on an image or a
 * renderer. Both LoadSprite forms go through GetSprite and pass their target as the reference
 * object. They differ on a miss: the image form can try a fallback, while the renderer form
 * assigns the empty result.
 */
#include "resources/SpriteLoader.h"

#include "resources/ResourceManager.h"

#include "core/log/LogUtil.h"

#include "platform/scene/Renderer.h"
#include "platform/ui/Image.h"

namespace m3 {

std::shared_ptr<const plat::Sprite> SpriteLoader::GetSprite(const std::string& name,
                                                            const plat::Object* reference,
                                                            const std::string& group) {
    // Without a manager this is a quiet null, which the LoadSprite forms then report as a missing
    // sprite.
    ResourceManager* manager = ResourceManager::instance();
    if (!manager) return nullptr;
    auto asset = manager->LoadAsset<plat::SpriteAsset>(name, reference, group, false);
    return asset ? asset->sprite() : nullptr;
}

void SpriteLoader::LoadSprite(plat::Image* image, const std::string& name, bool nativeSize,
                              const std::string& fallback) {
    if (!image) {
        LogUtil::LogError("LoadSprite失败,Image不能为null,spriteName = " + name);
        return;
    }
    std::shared_ptr<const plat::Sprite> sprite = GetSprite(name, image);
    if (!sprite) {
        LogUtil::LogError("LoadSprite失败,spriteName:" + name + "无对应Sprite");
        // With no fallback the code goes on with a null sprite, which clears the image below.
        if (!fallback.empty()) {
            sprite = GetSprite(fallback, image);
            if (!sprite) {
                LogUtil::LogError("LoadSprite失败,defaultName:" + fallback + "无对应Sprite");
                return;
            }
        }
    }
    image->setSprite(std::move(sprite));
    // The sprite has to be set first, because the native size is taken from it.
    if (nativeSize) image->setNativeSize();
}

void SpriteLoader::LoadSprite(plat::SpriteRenderer* renderer, const std::string& name) {
    if (!renderer) {
        LogUtil::LogError("LoadSprite失败,SpriteRenderer不能为null,spriteName = " + name);
        return;
    }
    std::shared_ptr<const plat::Sprite> sprite = GetSprite(name, renderer);
    if (!sprite) LogUtil::LogError("LoadSprite失败,spriteName:" + name + " 无对应Sprite");
    renderer->setSprite(std::move(sprite));
}

}  // namespace m3
