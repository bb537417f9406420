/*
 * Validates meshes and holds the one a renderer draws. setMesh runs check before storing, so a
 * refused mesh leaves the earlier one in place.
 */
#include "platform/scene/MeshRenderer.h"

#include <string>

namespace m3::plat {

Result<> Mesh::check() const {
    const std::size_t n = vertices.size();
    // An empty mesh passes every test here: with no vertices, a single triangle index would
    // already fail.
    if (n > kMaxMeshVertices)
        return makeError("mesh: more than " + std::to_string(kMaxMeshVertices) + " vertices");
    if (!colors.empty() && colors.size() != n)
        return makeError("mesh: " + std::to_string(colors.size()) + " colours for " + std::to_string(n) +
                         " vertices");
    if (!uv.empty() && uv.size() != n)
        return makeError("mesh: " + std::to_string(uv.size()) + " uvs for " + std::to_string(n) +
                         " vertices");
    if (triangles.size() % 3 != 0) return makeError("mesh: the triangle list is not in threes");
    // Valid indices run from 0 to n - 1, so with four vertices an index of 4 is refused.
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] >= n)
            return makeError("mesh: triangle index " + std::to_string(triangles[i]) + " at " +
                             std::to_string(i) + " is past the last vertex");
    }
    return {};
}

Mesh Mesh::quad() {
    Mesh m;
    m.vertices = {{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}};
    m.uv = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way.
    m.triangles = {0, 1, 2, 2, 3, 0};
    return m;
}

Result<> MeshRenderer::setMesh(std::shared_ptr<const Mesh> mesh) {
    if (mesh) {
        // Null skips the check and clears the mesh below.
        if (Result<> ok = mesh->check(); !ok) return ok;
    }
    mesh_ = std::move(mesh);
    return {};
}

}  // namespace m3::plat
