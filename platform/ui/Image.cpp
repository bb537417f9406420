/*
 * Writes the meshes of sprite and texture graphics, in the graphic's own space.
 * Image::populateMesh takes one of several routes: a grid of up to nine cells for sliced and tiled
 * sprites, whose middle goes to addTiles when tiled; a cut quad or a radial fan for a partly
 * filled image; otherwise a single quad. For a fan, addRadialFill picks the pivot and the start
 * angle and addSweep makes the triangles.
 */
#include "platform/ui/Image.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace m3::plat {

Vec2 Image::nativeSize() const {
    // Written as a negated test so that a NaN is turned away along with zero and negative values.
    if (!sprite_ || !(sprite_->pixelsPerUnit > 0.0f)) return {};
    // A sprite 64 pixels wide at 50 pixels per unit has k = 2 and is 128 canvas units wide.
    const float k = 100.0f / sprite_->pixelsPerUnit;
    return {sprite_->rect.width * k, sprite_->rect.height * k};
}

void Image::setNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite_) return;
    // The anchors are brought together first, because the size delta is the whole size only when
    // they coincide.
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta(nativeSize());
    setVerticesDirty();
}

namespace {

constexpr float kPi = 3.14159265358979f;

// Position to uv, linearly over the rect; clamped, so rounding at an edge cannot reach outside
// the sprite (a software rasteriser then drops the whole triangle).
Vec2 uvAt(const Rect& area, const Rect& uv, Vec2 p) {
    const float fx = area.width > 0.0f ? std::clamp((p.x - area.x) / area.width, 0.0f, 1.0f) : 0.0f;
    const float fy = area.height > 0.0f ? std::clamp((p.y - area.y) / area.height, 0.0f, 1.0f) : 0.0f;
    return {uv.x + uv.width * fx, uv.y + uv.height * fy};
}

// Where the ray from c (inside the rect or on its edge) at the angle leaves the rect.
Vec2 exitPoint(const Rect& r, Vec2 c, float degrees) {
    const float a = degrees * kPi / 180.0f;
    const float dx = std::cos(a);
    const float dy = std::sin(a);
    // Each side the ray heads for gives a distance, and the nearest wins. From the centre of a 100
    // by 50 rect at 45 degrees the right side is 70.7 away and the top 35.4, so the ray leaves
    // through the top. The 1e-6 limits keep a nearly parallel side from being divided by almost
    // zero.
    float t = 1e30f;
    if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.xMin() - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.yMin() - c.y) / dy);
    if (t > 1e29f) t = 0.0f;
    return {c.x + dx * t, c.y + dy * t};
}

// The part of the rect swept from the start angle through `sweep` degrees round c, as a fan of
// triangles from c.
void addSweep(VertexHelper& vh, const Rect& area, const Rect& uv, Color32 color, Vec2 c, float start,
              float sweep, bool clockwise) {
    if (!(sweep > 0.0f) || area.width <= 0.0f || area.height <= 0.0f) return;
    const float dir = clockwise ? -1.0f : 1.0f;
    auto along = [&](Vec2 p) {  // degrees past the start, in the sweep's direction
        float a = std::atan2(p.y - c.y, p.x - c.x) * 180.0f / kPi;
        // fmod keeps the sign of its first argument, hence the shift below into 0..360. With start
        // 270, a corner at 135 degrees is 135 along a clockwise sweep and 225 along a
        // counter-clockwise one.
        float d = std::fmod((a - start) * dir, 360.0f);
        if (d < 0.0f) d += 360.0f;
        return d;
    };
    // The outline of the fan: where the sweep starts, the rect's corners inside it, and where it
    // ends. A clockwise quarter from the bottom of a square's centre has points at 0, 45 (the
    // lower-left corner) and 90, so two triangles.
    std::vector<std::pair<float, Vec2>> edge;
    edge.push_back({0.0f, exitPoint(area, c, start)});
    for (Vec2 corner :
         {area.min(), Vec2{area.xMin(), area.yMax()}, area.max(), Vec2{area.xMax(), area.yMin()}}) {
        // A corner that is the pivot itself (Radial90) has no angle and would add only an empty
        // triangle.
        if (std::abs(corner.x - c.x) < 1e-4f && std::abs(corner.y - c.y) < 1e-4f) continue;
        const float d = along(corner);
        // A corner at either end of the sweep would repeat the exit point there.
        if (d > 1e-3f && d < sweep - 1e-3f) edge.push_back({d, corner});
    }
    edge.push_back({sweep, exitPoint(area, c, start + dir * sweep)});
    // The corners were gathered in a fixed order, but neighbours in the fan must follow each other
    // along the sweep.
    std::stable_sort(edge.begin(), edge.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto vert = [&](Vec2 p) {
        UIVertex v;
        v.position = {p.x, p.y, 0.0f};
        v.color = color;
        const Vec2 t = uvAt(area, uv, p);
        v.uv0 = {t.x, t.y};
        return v;
    };
    const auto centre = static_cast<uint32_t>(vh.currentVertCount());
    vh.addVert(vert(c));
    for (const auto& [d, p] : edge) vh.addVert(vert(p));
    // Edge points sit at centre + 1 onwards, so n of them give n - 1 triangles.
    for (uint32_t i = 1; i < edge.size(); ++i) {
        // Counter-clockwise winding whichever way the sweep runs.
        if (clockwise) {
            vh.addTriangle(centre, centre + i + 1, centre + i);
        } else {
            vh.addTriangle(centre, centre + i, centre + i + 1);
        }
    }
}

void addRadialFill(VertexHelper& vh, const Rect& area, const Rect& uv, Color32 color, FillMethod method,
                   int origin, bool clockwise, float amount) {
    // Wraps any origin into 0..3, negative ones too: 5 becomes 1 and -1 becomes 3.
    const int o = ((origin % 4) + 4) % 4;
    if (method == FillMethod::Radial360) {
        static constexpr float kStart[4] = {270.0f, 180.0f, 90.0f, 0.0f};  // bottom, left, top, right
        addSweep(vh, area, uv, color, area.center(), kStart[o], 360.0f * amount, clockwise);
        return;
    }
    if (method == FillMethod::Radial180) {
        // The pivot is the middle of the origin's side, so half a turn covers the rect.
        const Vec2 mids[4] = {{area.center().x, area.yMin()},
                              {area.xMin(), area.center().y},
                              {area.center().x, area.yMax()},
                              {area.xMax(), area.center().y}};
        static constexpr float kFrom[4] = {0.0f, 270.0f, 180.0f, 90.0f};  // the counter-clockwise start
        // A clockwise sweep starts at the other end of the same half turn: from the bottom, 180
        // down to 0 instead of 0 up to 180.
        const float start = clockwise ? kFrom[o] + 180.0f : kFrom[o];
        addSweep(vh, area, uv, color, mids[o], start, 180.0f * amount, clockwise);
        return;
    }
    const Vec2 corners[4] = {area.min(), {area.xMin(), area.yMax()}, area.max(), {area.xMax(), area.yMin()}};
    static constexpr float kFrom[4] = {0.0f, 270.0f, 180.0f, 90.0f};
    // The amount is a share of the angle, not of the area: in a 100 by 50 rect, half of a
    // clockwise sweep from the bottom-left runs from 90 to 45 degrees and covers a quarter of the
    // rect.
    const float start = clockwise ? kFrom[o] + 90.0f : kFrom[o];
    addSweep(vh, area, uv, color, corners[o], start, 90.0f * amount, clockwise);
}

}  // namespace

void Image::markSpriteBroken(std::string name) {
    sprite_ = fallback_;
    // Broken means that nothing can be drawn, so a fallback already given leaves this false; the
    // name is kept in both cases.
    spriteBroken_ = !fallback_;
    brokenName_ = std::move(name);
    setVerticesDirty();
}

void Image::setFallbackSprite(std::shared_ptr<const Sprite> sprite) {
    fallback_ = std::move(sprite);
    // The new fallback replaces the drawn sprite only while the image is drawing nothing for a
    // broken one; otherwise it is just stored.
    if (!spriteBroken_ || !fallback_) return;
    sprite_ = fallback_;
    spriteBroken_ = false;
    setVerticesDirty();
}

void Image::populateMesh(VertexHelper& vh) {
    if (spriteBroken_) return;  // nothing rather than a blank box
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const Color32 c = Color32::fromColor(color());
    // A sprite without a texture size counts as none, which also keeps the uv divisions below from
    // dividing by zero.
    const bool hasSprite = sprite_ && sprite_->textureWidth > 0 && sprite_->textureHeight > 0;
    const float tw = hasSprite ? static_cast<float>(sprite_->textureWidth) : 1.0f;
    const float th = hasSprite ? static_cast<float>(sprite_->textureHeight) : 1.0f;
    const Rect uv = hasSprite ? Rect{sprite_->rect.x / tw, sprite_->rect.y / th, sprite_->rect.width / tw,
                                     sprite_->rect.height / th}
                              : Rect{0.0f, 0.0f, 1.0f, 1.0f};
    const bool bordered = hasSprite && !sprite_->border.isZero();
    // A sliced sprite without borders falls through to the single quad, which looks the same. A
    // tiled one comes here even without borders, as its middle must repeat; its outer cells are
    // then empty and skipped.
    if (hasSprite && (type_ == ImageType::Sliced || type_ == ImageType::Tiled) &&
        (bordered || type_ == ImageType::Tiled)) {
        const float k = 100.0f / sprite_->pixelsPerUnit;
        const SpriteBorder& b = sprite_->border;
        // Borders shrink together when the rect is smaller than both of them.
        float sx = 1.0f;
        float sy = 1.0f;
        // Borders of 20 and 20 units in a rect 30 wide give sx = 0.75: each becomes 15 and no
        // middle is left.
        if ((b.left + b.right) * k > r.width && b.left + b.right > 0.0f)
            sx = r.width / ((b.left + b.right) * k);
        if ((b.bottom + b.top) * k > r.height && b.bottom + b.top > 0.0f)
            sy = r.height / ((b.bottom + b.top) * k);
        const float xs[4] = {r.xMin(), r.xMin() + b.left * k * sx, r.xMax() - b.right * k * sx, r.xMax()};
        const float ys[4] = {r.yMin(), r.yMin() + b.bottom * k * sy, r.yMax() - b.top * k * sy, r.yMax()};
        // The uv cuts do not shrink with sx and sy, so a squeezed border still shows all of its
        // pixels.
        const float us[4] = {uv.xMin(), uv.xMin() + b.left / tw, uv.xMax() - b.right / tw, uv.xMax()};
        const float vs[4] = {uv.yMin(), uv.yMin() + b.bottom / th, uv.yMax() - b.top / th, uv.yMax()};
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
                const Rect cell = Rect::fromMinMax({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]});
                const Rect cellUv = Rect::fromMinMax({us[x], vs[y]}, {us[x + 1], vs[y + 1]});
                if (type_ == ImageType::Tiled && x == 1 && y == 1) {
                    addTiles(vh, cell, cellUv, c, (sprite_->rect.width - b.left - b.right) * k,
                             (sprite_->rect.height - b.bottom - b.top) * k);
                } else {
                    addRectQuad(vh, cell, c, cellUv);
                }
            }
        }
        return;
    }
    Rect area = r;
    Rect part = uv;
    // A full image skips the cutting and is drawn as the plain quad.
    if (type_ == ImageType::Filled && fillAmount_ < 1.0f) {
        const float f = fillAmount_;
        if (f <= 0.0f) return;
        if (fillMethod_ == FillMethod::Horizontal) {
            // Rect and uv are cut by the same fraction, so the sprite is uncovered rather than
            // squeezed.
            const float w = area.width * f;
            const float uw = part.width * f;
            if (fillOrigin_ == 1) {
                // The start moves before the width changes, since xMax() is worked out from both.
                // A rect of 0..200 at 0.25 from the right becomes 150..200.
                area.x = area.xMax() - w;
                part.x = part.xMax() - uw;
            }
            area.width = w;
            part.width = uw;
        } else if (fillMethod_ == FillMethod::Vertical) {
            const float h = area.height * f;
            const float vh2 = part.height * f;
            if (fillOrigin_ == 1) {
                area.y = area.yMax() - h;
                part.y = part.yMax() - vh2;
            }
            area.height = h;
            part.height = vh2;
        } else {
            addRadialFill(vh, area, part, c, fillMethod_, fillOrigin_, fillClockwise_, f);
            return;
        }
    }
    if (hasSprite && preserveAspect_ && sprite_->rect.height > 0.0f && area.height > 0.0f) {
        const float aspect = sprite_->rect.width / sprite_->rect.height;
        const Vec2 c2 = area.center();
        // The side that is too long shrinks and the centre stays: a 2:1 sprite in a 100 by 100
        // area is drawn 100 by 50, 25 above the bottom.
        if (area.width / area.height > aspect) {
            area.width = area.height * aspect;
        } else {
            area.height = area.width / aspect;
        }
        area.x = c2.x - area.width * 0.5f;
        area.y = c2.y - area.height * 0.5f;
    }
    addRectQuad(vh, area, c, part);
}

void Image::addTiles(VertexHelper& vh, const Rect& area, const Rect& uv, Color32 color, float tileW,
                     float tileH) {
    if (area.width <= 0.0f || area.height <= 0.0f) return;
    if (!(tileW > 0.0f) || !(tileH > 0.0f)) {
        addRectQuad(vh, area, color, uv);  // no middle to repeat
        return;
    }
    // Keep to the tile budget by growing the tiles evenly.
    const double count = std::ceil(area.width / tileW) * std::ceil(area.height / tileH);
    if (count > kMaxTiles) {
        // The square root shares the growth between both sides: 128 by 128 tiles are 4 times the
        // budget, so each side doubles and 64 by 64 remain. The extra 0.1% keeps rounding from
        // adding one more row or column.
        const auto grow = static_cast<float>(std::sqrt(count / kMaxTiles)) * 1.001f;
        tileW *= grow;
        tileH *= grow;
    }
    // The small margin stops rounding from adding a sliver of a tile at the far edge.
    for (float y = area.yMin(); y < area.yMax() - 1e-4f; y += tileH) {
        const float h = std::min(tileH, area.yMax() - y);
        for (float x = area.xMin(); x < area.xMax() - 1e-4f; x += tileW) {
            const float w = std::min(tileW, area.xMax() - x);
            // A cut tile shows the matching part of the uvs instead of a squeezed whole: tiles 40
            // wide over 100 leave a third of 20, which takes half the uv width.
            const Rect cut{uv.x, uv.y, uv.width * (w / tileW), uv.height * (h / tileH)};
            addRectQuad(vh, {x, y, w, h}, color, cut);
        }
    }
}

void RawImage::populateMesh(VertexHelper& vh) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    // The uv rectangle goes through as set, with no clamp to 0..1.
    addRectQuad(vh, rt->rect(), Color32::fromColor(color()), uvRect_);
}

}  // namespace m3::plat
