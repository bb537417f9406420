/*
 * Supplies the shared base for the framework's tests and a component that turns pointer events
 * into text. A test gives each PointerLog its own journal vector, so several recorders can write
 * to one journal and the order between objects becomes visible. The fixture routes LogUtil into a
 * vector for its lifetime, and tests search that vector by fragment.
 */
#pragma once

// A headless 1080 x 1920 screen canvas (one canvas unit per pixel, centre at screen (540, 960))
// for the window framework's tests, with the app log captured and a pointer-event recorder.

#include "core/log/LogUtil.h"

#include "platform/scene/Node.h"
#include "platform/tests/UiFixture.h"
#include "platform/ui/PointerHandler.h"

#include <string>
#include <string_view>
#include <vector>

namespace m3::test {

// Writes "name:kind" for every pointer event of its mask it is sent.
class PointerLog : public plat::Cloneable<PointerLog>, public plat::PointerHandler {
public:
    // Only the journal's address is kept, so the vector must outlive the component.
    PointerLog(std::vector<std::string>& journal, uint32_t mask) : journal_(&journal), mask_(mask) {}
    // The mask is applied by whoever reads this. The handlers below do not check it, so calling
    // one directly writes to the journal whatever the mask says.
    uint32_t handledEvents() const override { return mask_; }
    void onPointerDown(plat::PointerEventData&) override { note("down"); }
    void onPointerUp(plat::PointerEventData&) override { note("up"); }
    void onPointerClick(plat::PointerEventData&) override { note("click"); }
    void onInitializePotentialDrag(plat::PointerEventData&) override { note("initDrag"); }
    void onBeginDrag(plat::PointerEventData&) override { note("beginDrag"); }
    void onDrag(plat::PointerEventData&) override { note("drag"); }
    void onEndDrag(plat::PointerEventData&) override { note("endDrag"); }
    void onDrop(plat::PointerEventData&) override { note("drop"); }
    void onScroll(plat::PointerEventData&) override { note("scroll"); }
    void onPointerEnter(plat::PointerEventData&) override {}
    void onPointerExit(plat::PointerEventData&) override { note("exit"); }

private:
    void note(const char* kind) { journal_->push_back(node().name() + ":" + kind); }
    std::vector<std::string>* journal_;
    uint32_t mask_;
};

class FrameworkFixture : public plat::test::UiFixture {
protected:
    FrameworkFixture() {
        LogUtil::Reset();
        // The writer captures this, which is why the destructor resets LogUtil while logged still
        // exists. The text is a view and is copied into a string.
        LogUtil::SetWriter([this](LogSeverity, std::string_view text) { logged.emplace_back(text); });
    }
    ~FrameworkFixture() override { LogUtil::Reset(); }

    bool wasLogged(std::string_view fragment) const {
        for (const std::string& line : logged) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }
    // Counts lines, not occurrences: a line that holds the fragment twice adds one.
    std::size_t countLogged(std::string_view fragment) const {
        std::size_t n = 0;
        for (const std::string& line : logged) n += line.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }

    std::vector<std::string> logged;
};

}  // namespace m3::test
