/*
 * Builds the meshes of graphics and tracks which need building. A change marks a graphic dirty and
 * noteDirty tells the UI system; rebuildMesh then has populateMesh write the quads and hands the
 * same VertexHelper to each enabled effect in turn, so an effect sees what the ones before it
 * made. Effects switched on or off mark the graphics on their node dirty by the same path.
 */
#include "platform/ui/Graphic.h"

#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace m3::plat {

void VertexHelper::addQuad(const UIVertex& q0, const UIVertex& q1, const UIVertex& q2, const UIVertex& q3) {
    // Taken before the insert, since indices count from the start of the whole mesh: a second quad
    // has base 4 and gives 4 5 6 and 6 7 4.
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), {q0, q1, q2, q3});
    addTriangle(base, base + 1, base + 2);
    addTriangle(base + 2, base + 3, base);
}

std::vector<UIVertex> VertexHelper::triangleStream() const {
    std::vector<UIVertex> stream;
    stream.reserve(indices_.size());
    for (uint32_t i : indices_) {
        if (i < vertices_.size()) stream.push_back(vertices_[i]);
    }
    return stream;
}

void VertexHelper::setTriangleStream(const std::vector<UIVertex>& stream) {
    clear();
    // One or two vertices left over make no triangle and are dropped: 8 become 6. The stream must
    // not be this helper's own vertices(), which clear() has just emptied.
    const std::size_t whole = stream.size() - stream.size() % 3;
    for (std::size_t i = 0; i < whole; ++i) {
        vertices_.push_back(stream[i]);
        indices_.push_back(static_cast<uint32_t>(i));
    }
}

void addRectQuad(VertexHelper& vh, const Rect& r, Color32 color, Rect uv) {
    auto v = [&](float x, float y, float u, float w) {
        UIVertex vert;
        vert.position = {x, y, 0.0f};
        vert.color = color;
        vert.uv0 = {u, w};
        return vert;
    };
    vh.addQuad(v(r.xMin(), r.yMin(), uv.xMin(), uv.yMin()), v(r.xMin(), r.yMax(), uv.xMin(), uv.yMax()),
               v(r.xMax(), r.yMax(), uv.xMax(), uv.yMax()), v(r.xMax(), r.yMin(), uv.xMax(), uv.yMin()));
}

void Graphic::noteDirty() {
    if (hasNode() && isRegistered()) platform().ui().noteDirtyGraphic(*this);
}

RectTransform* Graphic::rectTransform() const {
    return hasNode() ? node().getComponent<RectTransform>() : nullptr;
}

void Graphic::populateMesh(VertexHelper& vh) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    addRectQuad(vh, rt->rect(), Color32::fromColor(color_));
}

void Graphic::rebuildMesh() {
    const RectTransform* rt = rectTransform();
    // Kept with the mesh so a later change of rect can be told from meshRect(); without a
    // RectTransform it is the zero rect.
    meshRect_ = rt ? rt->rect() : Rect{};
    mesh_.clear();
    populateMesh(mesh_);
    if (hasNode()) {
        // By index, not a gathered list: a rebuild allocates nothing of its own.
        const Node& n = node();
        for (std::size_t i = 0; i < n.componentCount(); ++i) {
            Component& c = n.component(i);
            if (c.isDestroying()) continue;
            if (MeshEffect* effect = castTo<MeshEffect>(&c); effect && effect->enabled())
                effect->modifyMesh(mesh_);
        }
    }
    // Cleared last, so a setVerticesDirty() made during the build does not leave the graphic
    // dirty.
    dirty_ = false;
}

void MeshEffect::markGraphicDirty() {
    if (!hasNode()) return;
    // By index, not a gathered list: effects are switched on and off as rows are reused.
    const Node& n = node();
    for (std::size_t i = 0; i < n.componentCount(); ++i) {
        Component& c = n.component(i);
        if (c.isDestroying()) continue;
        if (Graphic* g = castTo<Graphic>(&c)) g->setVerticesDirty();
    }
}

}  // namespace m3::plat
