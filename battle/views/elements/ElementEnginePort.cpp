#include "battle/views/elements/ElementEnginePort.h"

#include "engine/director/GameDirector.h"

namespace m3 {
namespace {

class DirectorPort final : public ElementEnginePort {
public:
    void completeCurtainDestroy(std::uint64_t curtainId) override {
        GameDirector::getInstance().completeCurtainDestroy(curtainId);
    }
    void drillStartStrike(std::uint64_t drillId) override {
        GameDirector::getInstance().drillStartStrike(drillId);
    }
};

DirectorPort& directorPort() {
    static DirectorPort port;  // stateless: it only forwards to the thread's engine
    return port;
}

thread_local ElementEnginePort* installed = nullptr;

}  // namespace

ElementEnginePort& ElementEnginePort::Current() {
    return installed != nullptr ? *installed : directorPort();
}

void ElementEnginePort::Install(ElementEnginePort* port) {
    installed = port;
}

}  // namespace m3
