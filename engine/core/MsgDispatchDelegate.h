#pragma once

#include "engine/core/MsgBase.h"

namespace m3 {

// MsgDispatchDelegate: a receiver of engine messages. The bus borrows receivers; their owner
// registers them and must remove them before they are destroyed.
class MsgDispatchDelegate {
public:
    virtual ~MsgDispatchDelegate() = default;

    // Called once per post, inside the post. msgData is lent for this call only: copy what
    // you keep. A receiver may post further messages (delivered at once, nested) and may
    // register or remove receivers (see MsgDispatch for what that post then delivers).
    virtual void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) = 0;

protected:
    MsgDispatchDelegate() = default;
    MsgDispatchDelegate(const MsgDispatchDelegate&) = default;
    MsgDispatchDelegate& operator=(const MsgDispatchDelegate&) = default;
};

}  // namespace m3
