#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace m3::plat {

// SDL's software triangle filler (2.26) sums in 32 bits: a textured triangle whose doubled pixel
// area times its texture's larger side reaches about 2^29 reads outside the texture. Such
// triangles are cut at their edge midpoints, which maps the texture the same way, until every
// piece is far below that. Pieces wholly outside the target are left out, so a sprite scaled far
// past the screen costs only what shows.
struct TriangleCut {
    static constexpr double kSafeProduct = 134217728.0;  // 2^27: a quarter of the fault's size
    static constexpr int kMaxDepth = 12;
    static constexpr std::size_t kMaxVertices = std::size_t{1} << 20;

    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::size_t dropped = 0;  // pieces still too large at the depth or vertex limit: not drawn
};

// Whether any triangle of the mesh is too large for a texture of texWidth x texHeight; false
// (and cut left empty) when the mesh can go to SDL as it is, or an index is outside the vertices
// (SDL refuses such a mesh itself).
bool cutLargeTriangles(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, int texWidth,
                       int texHeight, float targetWidth, float targetHeight, TriangleCut& cut);

}  // namespace m3::plat
