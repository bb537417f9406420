#pragma once

#include "battle/IBattleControl.h"

#include "engine/core/MsgDispatchDelegate.h"

namespace m3 {

class MsgDispatch;

// BattleControlBase: a battle control registered with the engine's message bus of the calling
// thread's engine context from its construction until its Release. The public calls are sealed;
// subclasses override the protected hooks only.
//
// The bus borrows the control: Release (or the destructor, while the context that registered it
// is still installed and its bus unchanged) takes it off again. Messages are lent for the call:
// keep ids or copies, never the record or its pointers.
class BattleControlBase : public IBattleControl, public MsgDispatchDelegate {
public:
    ~BattleControlBase() override;
    BattleControlBase(const BattleControlBase&) = delete;
    BattleControlBase& operator=(const BattleControlBase&) = delete;

    void ReadyToDrawElement() final { OnReadyToDrawElement(); }
    void GameStart() final { OnGameStart(); }
    void GameOver() final { OnGameOver(); }
    void Release() final;  // off the bus first, then OnRelease
    void GameRestart() final { OnGameRestart(); }
    void receiveMsg(MsgDispatchType msg, const MsgBase& msgData) final { OnReceiveMsg(msg, msgData); }

    bool isRegistered() const { return bus_ != nullptr; }  // on the bus it was made on

protected:
    BattleControlBase();  // registers with MsgDispatch::getInstance(); an engine context must be installed

    virtual void OnReadyToDrawElement() {}
    virtual void OnGameStart() {}
    virtual void OnGameOver() {}
    virtual void OnRelease() {}
    virtual void OnGameRestart() {}
    virtual void OnReceiveMsg(MsgDispatchType /*msg*/, const MsgBase& /*msgData*/) {}

private:
    void unregister();

    MsgDispatch* bus_ = nullptr;  // the bus it registered with; null once off it
};

}  // namespace m3
