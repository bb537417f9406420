#pragma once

// Graphic: something a canvas draws and the pointer can hit. In the canvas phase a dirty graphic
// writes its quads into a VertexHelper, then every enabled MeshEffect on its node rewrites that
// mesh, in component order. Materials are shared values: the front end honours colour, texture
// and the grey flag.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Material.h"

#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace m3::plat {

class RectTransform;

struct UIVertex {
    Vec3 position;  // the graphic's own space, canvas units
    Vec3 normal{0.0f, 0.0f, -1.0f};
    Color tangent{1.0f, 0.0f, 0.0f, -1.0f};
    Color32 color{255, 255, 255, 255};
    // Four texture channels of four floats; x and y are the usual coordinates, the rest carry what
    // mesh effects hand on to the drawing (packed rectangles, colours, sweep places).
    Vec4 uv0;
    Vec4 uv1;
    Vec4 uv2;
    Vec4 uv3;
};
// A text holds four of these a glyph: a change of size here is felt in every text's mesh.
static_assert(sizeof(UIVertex) == 108);

// A mesh under construction: vertices and a triangle index list.
class VertexHelper {
public:
    std::size_t currentVertCount() const { return vertices_.size(); }
    std::size_t currentIndexCount() const { return indices_.size(); }
    UIVertex vertex(std::size_t i) const { return vertices_.at(i); }
    void setVertex(std::size_t i, const UIVertex& v) { vertices_.at(i) = v; }
    void addVert(const UIVertex& v) { vertices_.push_back(v); }
    void addTriangle(uint32_t a, uint32_t b, uint32_t c) { indices_.insert(indices_.end(), {a, b, c}); }
    // Four corners and the triangles q0 q1 q2, q2 q3 q0.
    void addQuad(const UIVertex& q0, const UIVertex& q1, const UIVertex& q2, const UIVertex& q3);
    void clear() {
        vertices_.clear();
        indices_.clear();
    }
    // Room for that many more quads, so a graphic that knows its count builds without regrowing.
    void reserveQuads(std::size_t quads) {
        vertices_.reserve(vertices_.size() + 4 * quads);
        indices_.reserve(indices_.size() + 6 * quads);
    }
    // Every triangle's vertices in index order (three per triangle).
    std::vector<UIVertex> triangleStream() const;
    // Replaces the mesh with a triangle stream (three vertices per triangle).
    void setTriangleStream(const std::vector<UIVertex>& stream);
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
};

class TextGraphic;

class Graphic : public Component {
public:
    static constexpr uint32_t kKind = ComponentKind::Graphic;
    using KindClass = Graphic;
    uint32_t kinds() const override { return kKind; }

public:
    Color color() const { return color_; }
    void setColor(Color color) {
        color_ = color;
        setVerticesDirty();
    }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }
    const std::shared_ptr<const Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<const Material> material) {
        material_ = std::move(material);
        setVerticesDirty();
    }

    void setVerticesDirty() {
        if (dirty_) return;
        dirty_ = true;
        noteDirty();
    }
    bool isDirty() const { return dirty_; }
    // The mesh as last built; rebuildMesh() builds it now (the canvas phase does it when dirty).
    const VertexHelper& mesh() const { return mesh_; }
    void rebuildMesh();
    // Whether the canvas phase may keep the mesh while the graphic is clean and its rect is the
    // one the mesh was built for: true only for graphics whose every mesh setting marks it dirty.
    virtual bool keepsCleanMesh() const { return false; }
    Rect meshRect() const { return meshRect_; }  // the rect the mesh was built for

    RectTransform* rectTransform() const;
    // The text this graphic is, if it is one: the canvas phase shares its glyph budget among them.
    virtual TextGraphic* asText() { return nullptr; }

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    // Writes this graphic's quads; the default is one quad over the rect in the colour.
    virtual void populateMesh(VertexHelper& vh);
    void onEnable() override { setVerticesDirty(); }

private:
    friend class UiSystem;
    void noteDirty();  // tells the canvas phase this mesh needs building

    Color color_ = Color::white();
    bool raycastTarget_ = true;
    bool dirty_ = true;
    std::uint64_t listedIn_ = 0;  // the canvas phase's pass that last found it in the draw list
    Rect meshRect_;
    std::shared_ptr<const Material> material_;
    VertexHelper mesh_;
};

// A rewrite of the mesh of the graphic on its node (outline, gradient, vertex tricks).
class MeshEffect : public Component {
public:
    static constexpr uint32_t kKind = ComponentKind::MeshEffect;
    using KindClass = MeshEffect;
    uint32_t kinds() const override { return kKind; }

    virtual void modifyMesh(VertexHelper& vh) = 0;
    // Whether every setting this effect reads marks the graphic dirty, so a clean graphic may keep
    // its mesh under it; an effect that does not say so has the mesh built every frame.
    virtual bool keepsCleanMesh() const { return false; }

protected:
    MeshEffect() = default;
    MeshEffect(const MeshEffect&) = default;
    void onEnable() override { markGraphicDirty(); }
    void onDisable() override { markGraphicDirty(); }
    void markGraphicDirty();
};

// A graphic that draws nothing; used for hit areas.
class EmptyGraphic : public Cloneable<EmptyGraphic, Graphic> {
public:
    bool keepsCleanMesh() const override { return typeid(*this) == typeid(EmptyGraphic); }

protected:
    void populateMesh(VertexHelper& vh) override { vh.clear(); }
};

// The quad of a rect with uvs over 0..1, corners lower-left, upper-left, upper-right, lower-right.
void addRectQuad(VertexHelper& vh, const Rect& r, Color32 color, Rect uv = {0.0f, 0.0f, 1.0f, 1.0f});

}  // namespace m3::plat
