#pragma once

// Recorder: a test component that writes every life-cycle hook it gets (but fixed steps) as "label.hook" into
// a journal shared by the test, so one vector shows the order across components.

#include "platform/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace m3::plat::test {

using Journal = std::vector<std::string>;

class Recorder : public Cloneable<Recorder> {
public:
    Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }
    std::function<void(Recorder&)> onUpdate;  // extra work inside update, after the note

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override {
        note("update");
        if (!onUpdate) return;
        const auto work = onUpdate;  // the work may clear onUpdate while it runs
        work(*this);
    }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(const char* hook) { journal_->push_back(label_ + "." + hook); }

    Journal* journal_;
    std::string label_;
};

// Records only the hooks that are not per-frame, for tests about structure.
class EventRecorder : public Cloneable<EventRecorder> {
public:
    EventRecorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(const char* hook) { journal_->push_back(label_ + "." + hook); }

    Journal* journal_;
    std::string label_;
};

}  // namespace m3::plat::test
