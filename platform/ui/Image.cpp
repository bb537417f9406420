#include "platform/ui/Image.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace m3::plat {

Vec2 Image::nativeSize() const {
    if (!sprite_ || !(sprite_->pixelsPerUnit > 0.0f)) return {};
    const float k = 100.0f / sprite_->pixelsPerUnit;
    return {sprite_->rect.width * k, sprite_->rect.height * k};
}

void Image::setNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite_) return;
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta(nativeSize());
    setVerticesDirty();
}

void Image::populateMesh(VertexHelper& vh) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const Color32 c = Color32::fromColor(color());
    if (!sprite_ || sprite_->textureWidth <= 0 || sprite_->textureHeight <= 0) {
        addRectQuad(vh, r, c);
        return;
    }
    const float tw = static_cast<float>(sprite_->textureWidth);
    const float th = static_cast<float>(sprite_->textureHeight);
    const Rect uv{sprite_->rect.x / tw, sprite_->rect.y / th, sprite_->rect.width / tw,
                  sprite_->rect.height / th};
    const bool sliced =
        (type_ == ImageType::Sliced || type_ == ImageType::Tiled) && !sprite_->border.isZero();
    if (sliced) {
        const float k = 100.0f / sprite_->pixelsPerUnit;
        const SpriteBorder& b = sprite_->border;
        // Borders shrink together when the rect is smaller than both of them.
        float sx = 1.0f;
        float sy = 1.0f;
        if ((b.left + b.right) * k > r.width && b.left + b.right > 0.0f)
            sx = r.width / ((b.left + b.right) * k);
        if ((b.bottom + b.top) * k > r.height && b.bottom + b.top > 0.0f)
            sy = r.height / ((b.bottom + b.top) * k);
        const float xs[4] = {r.xMin(), r.xMin() + b.left * k * sx, r.xMax() - b.right * k * sx, r.xMax()};
        const float ys[4] = {r.yMin(), r.yMin() + b.bottom * k * sy, r.yMax() - b.top * k * sy, r.yMax()};
        const float us[4] = {uv.xMin(), uv.xMin() + b.left / tw, uv.xMax() - b.right / tw, uv.xMax()};
        const float vs[4] = {uv.yMin(), uv.yMin() + b.bottom / th, uv.yMax() - b.top / th, uv.yMax()};
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
                addRectQuad(vh, Rect::fromMinMax({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}), c,
                            Rect::fromMinMax({us[x], vs[y]}, {us[x + 1], vs[y + 1]}));
            }
        }
        return;
    }
    Rect area = r;
    Rect part = uv;
    if (type_ == ImageType::Filled && fillAmount_ < 1.0f) {
        const bool vertical = fillMethod_ == FillMethod::Vertical;
        const float f = fillAmount_;
        if (f <= 0.0f) return;
        if (!vertical) {
            const float w = area.width * f;
            const float uw = part.width * f;
            if (fillOrigin_ == 1) {
                area.x = area.xMax() - w;
                part.x = part.xMax() - uw;
            }
            area.width = w;
            part.width = uw;
        } else {
            const float h = area.height * f;
            const float vh2 = part.height * f;
            if (fillOrigin_ == 1) {
                area.y = area.yMax() - h;
                part.y = part.yMax() - vh2;
            }
            area.height = h;
            part.height = vh2;
        }
    }
    if (preserveAspect_ && sprite_->rect.height > 0.0f && area.height > 0.0f) {
        const float aspect = sprite_->rect.width / sprite_->rect.height;
        const Vec2 c2 = area.center();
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

void RawImage::populateMesh(VertexHelper& vh) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    addRectQuad(vh, rt->rect(), Color32::fromColor(color()), uvRect_);
}

}  // namespace m3::plat
