#pragma once

// SpriteLoader: turns a sprite name into a sprite on a UI image or a sprite renderer, loading it
// synchronously through the resource manager with the image or renderer as the reference object,
// so the sprite's resource stays loaded while that object exists.

#include "core/app/SingletonBehaviour.h"

#include <memory>
#include <string>

namespace m3 {
namespace plat {
class Image;
class Object;
class SpriteRenderer;
struct Sprite;
}  // namespace plat

class SpriteLoader : public SingletonBehaviour<SpriteLoader> {
public:
    // No sprite under name: the fallback when one is given (both missing: the image keeps what it
    // had), else no sprite. nativeSize then sizes the image to the sprite (or to nothing).
    void LoadSprite(plat::Image* image, const std::string& name, bool nativeSize = false,
                    const std::string& fallback = {});
    void LoadSprite(plat::SpriteRenderer* renderer,
                    const std::string& name);  // given the result, found or not
    std::shared_ptr<const plat::Sprite> GetSprite(const std::string& name,
                                                  const plat::Object* reference = nullptr,
                                                  const std::string& group = {});
};

}  // namespace m3
