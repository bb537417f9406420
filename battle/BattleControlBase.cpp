#include "battle/BattleControlBase.h"

#include "engine/core/EngineContext.h"
#include "engine/core/MsgDispatch.h"

namespace m3 {

BattleControlBase::BattleControlBase() {
    MsgDispatch& bus = MsgDispatch::getInstance();
    bus.registMsgReceive(*this);
    bus_ = &bus;
}

BattleControlBase::~BattleControlBase() {
    unregister();
}

void BattleControlBase::Release() {
    unregister();
    OnRelease();
}

void BattleControlBase::unregister() {
    if (bus_ == nullptr) return;
    // A bus replaced since, or one of a context no longer installed, may be gone: only the
    // current one is touched (a replaced bus took its receiver list with it).
    EngineContext* context = EngineContext::tryCurrent();
    if (context != nullptr && &context->msgDispatch() == bus_) bus_->removeMsgReceive(*this);
    bus_ = nullptr;
}

}  // namespace m3
