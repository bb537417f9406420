#pragma once

// Image: a sprite drawn over the rect, in one of four ways: Simple (stretched), Sliced (the
// sprite's border kept at pixel size, the middle stretched), Tiled (drawn as Sliced), Filled
// (a horizontal or vertical part, fillAmount 0..1, from the fill origin). No sprite: a plain
// quad in the colour. setNativeSize() sizes the rect to the sprite's pixels x 100 / pixels per unit.
// RawImage: a whole texture file with a uv rectangle.

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

#include <filesystem>
#include <memory>

namespace m3::plat {

enum class ImageType : uint8_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : uint8_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Cloneable<Image, Graphic> {
public:
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<const Sprite> sprite) {
        sprite_ = std::move(sprite);
        setVerticesDirty();
    }
    ImageType type() const { return type_; }
    void setType(ImageType type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount); }
    int fillOrigin() const { return fillOrigin_; }  // 0: left/bottom, 1: right/top
    void setFillOrigin(int origin) { fillOrigin_ = origin; }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; }

    void setNativeSize();
    Vec2 nativeSize() const;  // canvas units; (0, 0) without a sprite

protected:
    void populateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<const Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool preserveAspect_ = false;
};

class RawImage : public Cloneable<RawImage, Graphic> {
public:
    const std::filesystem::path& texture() const { return texture_; }
    void setTexture(std::filesystem::path texture) { texture_ = std::move(texture); }
    Rect uvRect() const { return uvRect_; }
    void setUvRect(Rect uv) { uvRect_ = uv; }

protected:
    void populateMesh(VertexHelper& vh) override;

private:
    std::filesystem::path texture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace m3::plat
