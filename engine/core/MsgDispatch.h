#pragma once

#include "engine/core/MsgBase.h"
#include "engine/core/MsgDispatchDelegate.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <vector>

namespace m3 {

// MsgDispatch: the engine's synchronous message bus. A post is delivered to every registered
// receiver, in registration order, before postMsg returns; there is no queue.
//
// Changes made by a receiver during a post (the post works on a snapshot of the receivers):
//   - a receiver removed (or cleared) before its turn in that post is skipped;
//   - a receiver registered during the post gets the next post, including posts nested in
//     this one that start after the registration;
//   - a receiver removed and registered again during a post is skipped for the rest of it.
// The snapshot lives in a reused member buffer: once warmed up, a post allocates nothing.
class MsgDispatch {
public:
    MsgDispatch();
    ~MsgDispatch();
    MsgDispatch(const MsgDispatch&) = delete;
    MsgDispatch& operator=(const MsgDispatch&) = delete;

    // The bus of the calling thread's engine context (EngineContext::current()). It outlives
    // levels; do not keep the reference across destroyInstance().
    static MsgDispatch& getInstance();
    // Replaces the context's bus with a new, empty one. Not from inside a post.
    static void destroyInstance();

    void registMsgReceive(MsgDispatchDelegate& receiver);  // appends unless already registered
    void removeMsgReceive(MsgDispatchDelegate& receiver);  // no-op when not registered
    void clearMsgReceive();                                // removes every receiver

    // Lets only the listed kinds (and 0 and 101) through while the list is not empty.
    // The bus keeps its own copy: later changes to the caller's list do not affect it.
    void setMsgDispatchLimit(const std::vector<MsgDispatchType>& msgDispatchLimit);
    // Empties the bus's limit list, so every kind passes again; the caller's list is untouched.
    void clearMsgDispatchLimit();

    // Delivers msgData to every receiver unless the limit list holds the kind back.
    // Every poster passes the record's own MsgType as msgType. A receiver's exception is
    // not caught: it leaves postMsg and the later receivers do not get the message.
    // Inline: a post held back, or with no receiver, costs a test.
    void postMsg(MsgDispatchType msgType, const MsgBase& msgData) {
        if (!isHeldBack(msgType) && !receiverVector.empty()) {
            deliver(msgType, msgData);
        }
    }

private:
    // Kinds 1..100 can be held back (0 and 101 bracket the catalogue and are never held back).
    static constexpr std::int32_t kFirstFilteredKind = 1;
    static constexpr std::int32_t kLastFilteredKind = 100;
    static constexpr std::uint32_t kFilteredKinds = kLastFilteredKind - kFirstFilteredKind + 1;
    static_assert(kFilteredKinds <= 2 * 64, "the held-back bits");
    bool isHeldBack(MsgDispatchType msgType) const {
        // kFirstFilteredKind is bit 0; kinds below it wrap past kFilteredKinds.
        const std::uint32_t bit =
            static_cast<std::uint32_t>(msgType) - static_cast<std::uint32_t>(kFirstFilteredKind);
        const bool held = bit < kFilteredKinds && ((heldBack_[bit / 64] >> (bit % 64)) & 1U) != 0;
        assert(held == isHeldBackByList(msgType) && "message bus: the held-back bits differ from the list");
        return held;
    }
    bool isHeldBackByList(MsgDispatchType msgType) const;  // the limit list searched
    void deliver(MsgDispatchType msgType, const MsgBase& msgData);
    void forgetInSnapshots(const MsgDispatchDelegate* receiver);  // null = every receiver

    std::vector<MsgDispatchType> msgDispatchLimit;  // kinds let through; empty = all
    // Bit k - 1 set for each kind k of 1..100 the limit list holds back; every write of the
    // list (setMsgDispatchLimit, clearMsgDispatchLimit) sets them again.
    std::array<std::uint64_t, 2> heldBack_{};
    std::vector<MsgDispatchDelegate*> receiverVector;  // registration order, each once
    // Receivers of the posts in progress, one frame per nesting level, outermost first;
    // removed receivers are nulled here so an ongoing post skips them.
    std::vector<MsgDispatchDelegate*> snapshot_;
};

}  // namespace m3
