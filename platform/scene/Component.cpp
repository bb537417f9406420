/*
 * Passes a component's requests on to the services that carry them out: change notes, enabling and
 * destruction go to the scene manager, tasks to the scheduler. Each request is guarded, so one
 * made before the component is registered or on a node reaches no service. The per-frame hooks are
 * the empty defaults, and reaching one takes the component off that hook's walk.
 */
#include "platform/scene/Component.h"

#include "platform/base/Services.h"
#include "platform/loop/TaskScheduler.h"
#include "platform/scene/SceneManager.h"

#include <cassert>
#include <utility>

namespace m3::plat {

Component::~Component() {
    if (!isRegistered()) return;
    // Freed without its destroy hooks (objects left over by a scene change): its tasks go too.
    if (ownedTasks_ > 0) platform().tasks().stopAll(*this);
    platform().scenes().forget(*this);
}

// The assert disappears in builds with NDEBUG, so a caller unsure of the node must ask hasNode()
// first.
Node& Component::node() const {
    assert(node_ && "this component was never added to a node");
    return *node_;
}

void Component::noteChange() const {
    if (isRegistered()) platform().scenes().touch();
}

void Component::noteOrderChange() const {
    if (!isRegistered()) return;
    // Without a node there is no single place to walk again, so the wider touch() is used.
    if (node_) {
        platform().scenes().touchOrderAt(*node_);
    } else {
        platform().scenes().touch();
    }
}

void Component::notePlacementChange() const {
    if (isRegistered() && node_) platform().scenes().notePlacement(*node_);
}

void Component::fixedUpdate() {
    noFrameWork(0);
}
void Component::update() {
    noFrameWork(1);
}
void Component::lateUpdate() {
    noFrameWork(2);
}

void Component::noFrameWork(int hook) {
    // Bits add up: an empty fixedUpdate gives 1, and an empty lateUpdate after it makes 5. The bit
    // is kept even while unregistered, when there is no list to leave.
    noWork_ = static_cast<std::uint8_t>(noWork_ | (1u << hook));
    if (isRegistered()) platform().scenes().unlistHook(*this, hook);
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the refresh, so the manager sees the new value. Without a node the flag is just
    // stored.
    enabled_ = enabled;
    if (node_) platform().scenes().refresh(*this);
}

bool Component::isActiveAndEnabled() const {
    return node_ && enabled_ && node_->activeInHierarchy() && !isDestroying();
}

void Component::destroy() {
    if (node_) platform().scenes().markDestroyed(*this);
}

void Component::destroyImmediate() {
    if (node_) platform().scenes().destroyImmediate(*this);
}

TaskHandle Component::startTask(Task task, std::string name) {
    if (!node_) return {};  // not on a node: nothing owns the task, so it never starts
    return platform().tasks().start(Ref<Component>(*this), std::move(task), std::move(name));
}

void Component::stopTasks(std::string_view name) {
    if (node_) platform().tasks().stopNamed(*this, name);
}

void Component::stopAllTasks() {
    if (node_) platform().tasks().stopAll(*this);
}

}  // namespace m3::plat
