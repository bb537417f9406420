#pragma once

// MeshRenderer: a world renderer that draws a mesh in its node's space (world units) with the
// material's colour texture. A mesh whose lists disagree (colours or uvs not one per vertex, a
// triangle list not in threes, an index past the last vertex) is refused when set, with an error
// naming what is wrong, so drawing never reads past a list.

#include "platform/base/Math.h"
#include "platform/base/Result.h"
#include "platform/scene/Renderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace m3::plat {

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Color32> colors;  // one per vertex, or empty for white
    std::vector<Vec2> uv;         // one per vertex, or empty for (0, 0)
    std::vector<uint32_t> triangles;

    Result<> check() const;
    // Two triangles over the unit square centred on the origin, uvs 0..1 (a quad renderer's mesh).
    static Mesh quad();
};

inline constexpr std::size_t kMaxMeshVertices = 1u << 20;

class MeshRenderer : public Cloneable<MeshRenderer, Renderer> {
public:
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    Result<> setMesh(std::shared_ptr<const Mesh> mesh);  // null clears; a bad mesh is refused

private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace m3::plat
