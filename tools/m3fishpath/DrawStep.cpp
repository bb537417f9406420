/*
 * Records where its object has been and shows it as a line. Clear() seeds the list with the
 * current position, lateUpdate() adds to it on movement, and dirty_ limits uploads to frames on
 * which the list changed.
 */
#include "tools/m3fishpath/DrawStep.h"

#include "platform/scene/LineRenderer.h"
#include "platform/scene/Node.h"

namespace m3fishpath {

namespace plat = m3::plat;

void DrawStep::awake() {
    plat::LineRenderer* line = node().getComponent<plat::LineRenderer>();
    // A renderer already on the object is reused, but its width and colours are overwritten.
    if (line == nullptr) line = &node().addComponent<plat::LineRenderer>();
    line->startWidth = line->endWidth = 0.1f;
    line->startColor = line->endColor = plat::Color{1.0f, 0.0f, 0.0f, 1.0f};
    line_ = plat::Ref<plat::LineRenderer>(*line);
    _positions.reserve(100);
}

// Its own place once the whole scene is built.
void DrawStep::start() {
    Clear();
}

void DrawStep::Clear() {
    _positions.clear();
    _positions.push_back(node().transform().position());
    dirty_ = true;
}

void DrawStep::lateUpdate() {
    const plat::Vec3 here = node().transform().position();
    if (_positions.empty() || here != _positions.back()) {
        // Dropping the first entry keeps the list at kMaxSteps and shortens the trail from its old
        // end.
        if (_positions.size() >= kMaxSteps) _positions.erase(_positions.begin());
        _positions.push_back(here);
        dirty_ = true;
    }
    if (!dirty_) return;
    dirty_ = false;
    if (plat::LineRenderer* line = line_.get()) (void)line->setPositions(_positions);
}

}  // namespace m3fishpath
