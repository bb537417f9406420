/*
 * Finds out whether a mesh has a triangle too large for its texture and, if so, rebuilds the whole
 * mesh from smaller pieces. A first pass looks for one triangle at or past the limit; without one
 * the caller keeps its own arrays. Otherwise a second pass sends each triangle through a stack,
 * where a piece is skipped, stored or cut in four. The result then stands in for the mesh, small
 * triangles included.
 */
#include "platform/sdl/SoftwareTriangles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace m3::plat {
namespace {

using Triangle = std::array<SDL_Vertex, 3>;

// The cross product of two edges; fabs makes both windings count alike. Corners (0,0), (512,0),
// (0,512) give 262144.
double twiceArea(const Triangle& t) {
    const double ax = t[1].position.x - t[0].position.x;
    const double ay = t[1].position.y - t[0].position.y;
    const double bx = t[2].position.x - t[0].position.x;
    const double by = t[2].position.y - t[0].position.y;
    return std::fabs(ax * by - ay * bx);
}

bool outside(const Triangle& t, float width, float height) {
    const auto [minX, maxX] = std::minmax({t[0].position.x, t[1].position.x, t[2].position.x});
    const auto [minY, maxY] = std::minmax({t[0].position.y, t[1].position.y, t[2].position.y});
    return maxX < 0.0f || maxY < 0.0f || minX > width || minY > height;
}

Uint8 mid(Uint8 a, Uint8 b) {
    return static_cast<Uint8>((static_cast<unsigned>(a) + b + 1u) / 2u);
}

// Symmetric in a and b, so triangles sharing an edge get the same midpoint whichever way each runs
// along it.
SDL_Vertex mid(const SDL_Vertex& a, const SDL_Vertex& b) {
    return {{(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f},
            {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b),
             mid(a.color.a, b.color.a)},
            {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f}};
}

}  // namespace

bool cutLargeTriangles(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, int texWidth,
                       int texHeight, float targetWidth, float targetHeight, TriangleCut& cut) {
    cut.vertices.clear();
    cut.indices.clear();
    cut.dropped = 0;
    const double side = std::max({texWidth, texHeight, 1});
    const std::size_t count = indices.empty() ? vertices.size() : indices.size();
    auto corner = [&](std::size_t k) -> const SDL_Vertex& {
        return vertices[indices.empty() ? k : static_cast<std::size_t>(indices[k])];
    };
    bool any = false;
    // Must come before the first corner() call, which looks vertices up unchecked.
    for (std::size_t k = 0; k < indices.size(); ++k) {
        if (indices[k] < 0 || static_cast<std::size_t>(indices[k]) >= vertices.size()) return false;
    }
    for (std::size_t k = 0; k + 2 < count; k += 3) {
        const Triangle t{corner(k), corner(k + 1), corner(k + 2)};
        if (twiceArea(t) * side >= TriangleCut::kSafeProduct) {
            any = true;
            break;
        }
    }
    if (!any) return false;

    struct Piece {
        Triangle t;
        int depth;
    };
    std::vector<Piece> stack;
    auto emit = [&](const Triangle& t) {
        // Tested before anything is stored, so a triangle goes in whole or not at all.
        if (cut.vertices.size() + 3 > TriangleCut::kMaxVertices) {
            ++cut.dropped;
            return;
        }
        for (const SDL_Vertex& v : t) {
            cut.indices.push_back(static_cast<int>(cut.vertices.size()));
            cut.vertices.push_back(v);
        }
    };
    for (std::size_t k = 0; k + 2 < count; k += 3) {
        stack.push_back({{corner(k), corner(k + 1), corner(k + 2)}, 0});
        while (!stack.empty()) {
            // A copy, because the pushes below reuse the popped slot while t is still being read.
            const Piece piece = stack.back();
            stack.pop_back();
            if (outside(piece.t, targetWidth, targetHeight)) continue;
            if (twiceArea(piece.t) * side < TriangleCut::kSafeProduct) {
                emit(piece.t);
                continue;
            }
            if (piece.depth >= TriangleCut::kMaxDepth) {
                ++cut.dropped;
                continue;
            }
            const Triangle& t = piece.t;
            const SDL_Vertex ab = mid(t[0], t[1]);
            const SDL_Vertex bc = mid(t[1], t[2]);
            const SDL_Vertex ca = mid(t[2], t[0]);
            const int next = piece.depth + 1;
            // Each quarter has a fourth of the area: with a texture side of 1024, 262144 * 1024 =
            // 2^28 is too large, and one cut gives 2^26, under the limit.
            stack.push_back({{t[0], ab, ca}, next});
            stack.push_back({{ab, t[1], bc}, next});
            stack.push_back({{ca, bc, t[2]}, next});
            stack.push_back({{ab, bc, ca}, next});
        }
    }
    return true;
}

}  // namespace m3::plat
