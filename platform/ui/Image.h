#pragma once

// Image: a sprite drawn over the rect, in one of four ways: Simple (stretched), Sliced (the
// sprite's border kept at pixel size, the middle stretched), Tiled (the border as Sliced, the
// middle repeated at the sprite's size, the last row and column cut), Filled (fillAmount 0..1 of
// the rect: a horizontal or vertical part from the fill origin, or a radial sweep round a corner
// (Radial90), an edge's middle (Radial180) or the centre (Radial360), clockwise or not, as
// triangles). No sprite: a plain quad in the colour (filled likewise). setNativeSize() sizes the
// rect to the sprite's pixels x 100 / pixels per unit. Tiling draws at most kMaxTiles tiles:
// beyond that the tiles grow to keep to it.
// RawImage: a whole texture file with a uv rectangle.

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>

namespace m3::plat {

enum class ImageType : uint8_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : uint8_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Cloneable<Image, Graphic> {
public:
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<const Sprite> sprite) {
        sprite_ = std::move(sprite);
        spriteBroken_ = false;
        brokenName_.clear();
        setVerticesDirty();
    }
    // The sprite of that name does not decode: the fallback shows in its place, or nothing at all
    // (never the plain quad an image without a sprite draws). setSprite clears it.
    void markSpriteBroken(std::string name);
    bool spriteBroken() const { return spriteBroken_; }                  // drawn as nothing
    const std::string& brokenSpriteName() const { return brokenName_; }  // also when the fallback shows
    // What shows when the sprite is broken; given after markSpriteBroken, it shows at once.
    const std::shared_ptr<const Sprite>& fallbackSprite() const { return fallback_; }
    void setFallbackSprite(std::shared_ptr<const Sprite> sprite);
    ImageType type() const { return type_; }
    void setType(ImageType type) {
        type_ = type;
        setVerticesDirty();
    }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) {
        fillMethod_ = method;
        setVerticesDirty();
    }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) {
        fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
        setVerticesDirty();
    }
    // Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0 bottom-left, 1 top-left,
    // 2 top-right, 3 bottom-right; Radial180 and Radial360 0 bottom, 1 left, 2 top, 3 right.
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) {
        fillOrigin_ = origin;
        setVerticesDirty();
    }
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool on) {
        fillClockwise_ = on;
        setVerticesDirty();
    }
    static constexpr int kMaxTiles = 4096;
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) {
        preserveAspect_ = on;
        setVerticesDirty();
    }

    void setNativeSize();
    // Every setting above marks the mesh dirty; a subclass may draw from more, so only Image.
    bool keepsCleanMesh() const override { return typeid(*this) == typeid(Image); }
    Vec2 nativeSize() const;  // canvas units; (0, 0) without a sprite

protected:
    void populateMesh(VertexHelper& vh) override;

private:
    // The sprite's middle (tile size in canvas units) repeated over the area, cut at the far edges.
    static void addTiles(VertexHelper& vh, const Rect& area, const Rect& uv, Color32 color, float tileW,
                         float tileH);

    std::shared_ptr<const Sprite> sprite_;
    std::shared_ptr<const Sprite> fallback_;
    bool spriteBroken_ = false;
    std::string brokenName_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

class RawImage : public Cloneable<RawImage, Graphic> {
public:
    const std::filesystem::path& texture() const { return texture_; }
    void setTexture(std::filesystem::path texture) {
        texture_ = std::move(texture);
        setVerticesDirty();
    }
    Rect uvRect() const { return uvRect_; }
    void setUvRect(Rect uv) {
        uvRect_ = uv;
        setVerticesDirty();
    }
    bool keepsCleanMesh() const override { return typeid(*this) == typeid(RawImage); }

protected:
    void populateMesh(VertexHelper& vh) override;

private:
    std::filesystem::path texture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace m3::plat
