/*
 * Manages the lifetime of what one engine owns and tracks which context is installed on the
 * calling thread. A Scope switches the current context and the board revision counters together,
 * and puts the previous pair back when it ends. The bus and the cache are built on demand, and
 * replacing either destroys the old object, so references taken earlier no longer hold.
 */
#include "engine/core/EngineContext.h"

#include "engine/core/BaseControl.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/ObjectCache.h"

#include <algorithm>
#include <cassert>
#include <iostream>
#include <utility>

namespace m3 {

namespace {
thread_local EngineContext* t_current = nullptr;
}

EngineContext::EngineContext() : systemRandom_(std::make_unique<SeededSystemRandom>()) {}
EngineContext::~EngineContext() = default;

void EngineContext::warn(std::string_view text) const {
    if (warningSink_) {
        warningSink_(text);
        return;
    }
    std::cerr << "engine warning: " << text << '\n';
}

MsgDispatch& EngineContext::makeMsgDispatch() {
    msgDispatch_ = std::make_unique<MsgDispatch>();
    return *msgDispatch_;
}

void EngineContext::watchTransmitCopies(BaseControl& control) {
    // A control entered twice is listed once, so a single unwatch removes it entirely.
    if (std::find(transmitCopyWatchers_.begin(), transmitCopyWatchers_.end(), &control) ==
        transmitCopyWatchers_.end()) {
        transmitCopyWatchers_.push_back(&control);
    }
}

void EngineContext::unwatchTransmitCopies(const BaseControl& control) {
    std::erase(transmitCopyWatchers_, &control);
}

void EngineContext::wakeTransmitCopyWatchers() {
    for (BaseControl* control : transmitCopyWatchers_) {
        control->wake();
    }
}

void EngineContext::setSystemRandom(std::unique_ptr<SystemRandom> random) {
    // Null builds a fresh default generator, since systemRandom() dereferences the pointer
    // unchecked.
    systemRandom_ = random ? std::move(random) : std::make_unique<SeededSystemRandom>();
}

void EngineContext::setDirector(DirectorPtr director) {
    retireDirector();
    director_ = std::move(director);
}

void EngineContext::retireDirector() {
    // Without this test, a second retire in a row would overwrite the kept director with null and
    // destroy it early.
    if (director_) {
        retiredDirector_ = std::move(director_);
    }
}

void EngineContext::resetMsgDispatch() {
    msgDispatch_ = std::make_unique<MsgDispatch>();
}

ObjectCache& EngineContext::makeObjectCache() {
    objectCache_ = std::make_unique<ObjectCache>();
    return *objectCache_;
}

void EngineContext::forgetObjectCache() {
    objectCache_.reset();
}

EngineContext& EngineContext::current() {
    assert(t_current && "no engine context installed on this thread; create an EngineContext::Scope");
    return *t_current;
}

EngineContext* EngineContext::tryCurrent() {
    return t_current;
}

EngineContext::Scope::Scope(EngineContext& context) : previous_(t_current) {
    t_current = &context;
    // Board writes find their counters through this pointer, so it must follow t_current.
    board_revision::t_counters = &context.boardRevision_;
}

EngineContext::Scope::~Scope() {
    // Nested scopes must end in reverse order of creation, as each restores what it found.
    t_current = previous_;
    board_revision::t_counters = previous_ != nullptr ? &previous_->boardRevision_ : nullptr;
}

}  // namespace m3
