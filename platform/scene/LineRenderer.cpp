/*
 * Turns a list of points into a flat ribbon mesh in world units. worldMesh converts the points,
 * measures the running length up to each one, and only then builds quads, because width, colour
 * and u all depend on a point's share of the total length. The mesh is built anew on each call,
 * while the setters only check and store.
 */
#include "platform/scene/LineRenderer.h"

#include "platform/scene/Node.h"

#include <cmath>

namespace m3::plat {

namespace {
Color mix(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
}  // namespace

bool LineRenderer::setPositions(std::vector<Vec3> positions) {
    if (positions.size() > kMaxLinePositions) return false;
    positions_ = std::move(positions);
    return true;
}

bool LineRenderer::setPosition(std::size_t index, Vec3 p) {
    if (index >= positions_.size()) return false;
    positions_[index] = p;
    return true;
}

Mesh LineRenderer::worldMesh() const {
    Mesh m;
    // A single point has no direction, so fewer than two positions give an empty mesh.
    if (positions_.size() < 2) return m;
    std::vector<Vec3> world;
    world.reserve(positions_.size());
    for (const Vec3& p : positions_)
        world.push_back(useWorldSpace ? p : node().transform().transformPoint(p));
    // Running length at each point: (0,0,0), (3,4,0), (3,9,0) give 0, 5, 10, so the middle point
    // sits at 0.5 and widths 1 to 3 make it 2 wide there.
    std::vector<float> along{0.0f};
    for (std::size_t i = 1; i < world.size(); ++i) {
        const Vec3 d = world[i] - world[i - 1];
        along.push_back(along.back() + std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    }
    const float total = along.back();
    // Written as a negation so that NaN fails too; the divisions by total below need a positive
    // finite value.
    if (!(total > 0.0f) || !std::isfinite(total)) return m;
    for (std::size_t i = 1; i < world.size(); ++i) {
        const Vec3 a = world[i - 1];
        const Vec3 b = world[i];
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        // A segment running only along z has no normal in the x-y plane and gets no quad, yet its
        // length still counts in along.
        if (!(len > 0.0f)) continue;
        const Vec3 normal{-dy / len, dx / len, 0.0f};
        const float ta = along[i - 1] / total;
        const float tb = along[i] / total;
        const float wa = lerp(startWidth, endWidth, ta) * 0.5f;
        const float wb = lerp(startWidth, endWidth, tb) * 0.5f;
        // Each quad has four vertices of its own, so its indices start at the count before the
        // insert.
        const auto base = static_cast<uint32_t>(m.vertices.size());
        m.vertices.insert(m.vertices.end(),
                          {a - normal * wa, a + normal * wa, b + normal * wb, b - normal * wb});
        const Color32 ca = Color32::fromColor(mix(startColor, endColor, ta));
        const Color32 cb = Color32::fromColor(mix(startColor, endColor, tb));
        m.colors.insert(m.colors.end(), {ca, ca, cb, cb});
        m.uv.insert(m.uv.end(), {{ta, 0.0f}, {ta, 1.0f}, {tb, 1.0f}, {tb, 0.0f}});
        m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
    return m;
}

}  // namespace m3::plat
