/*
 * Fills uv1 from uv0 for each vertex as the mesh is built; without an image or a sprite the mesh
 * is left alone.
 */
#include "ui/effects/SpriteUnPackUVAsUV1.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace m3 {

void SpriteUnPackUVAsUV1::modifyMesh(plat::VertexHelper& vh) {
    const plat::Image* image = node().getComponent<plat::Image>();
    if (!image || !image->sprite()) return;
    const plat::Sprite& sprite = *image->sprite();
    const float tw = static_cast<float>(sprite.textureWidth);
    const float th = static_cast<float>(sprite.textureHeight);
    const float k = tw > 0.0f ? sprite.rect.width / tw : 0.0f;
    if (k <= 0.0f || th <= 0.0f) return;  // an unsized sprite has no share to divide by
    for (std::size_t i = 0; i < vh.currentVertCount(); ++i) {
        plat::UIVertex v = vh.vertex(i);
        // For a 64 wide sprite at x 128 in a 256 wide texture, k is 0.25 and uv0.x 0.625 becomes
        // (0.625 - 0.5) / 0.25 = 0.5. z and w are only scaled.
        v.uv1 = {(v.uv0.x - sprite.rect.xMin() / tw) / k, (v.uv0.y - sprite.rect.yMin() / th) / k,
                 v.uv0.z / k, v.uv0.w / k};
        vh.setVertex(i, v);
    }
}

}  // namespace m3
