#include "engine/core/MsgDispatch.h"

#include "engine/core/EngineContext.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace m3 {

namespace {

// Ends one post's snapshot frame, also when a receiver throws.
class SnapshotFrame {
public:
    SnapshotFrame(std::vector<MsgDispatchDelegate*>& snapshot, std::size_t begin)
        : snapshot_(snapshot), begin_(begin) {}
    ~SnapshotFrame() { snapshot_.resize(begin_); }
    SnapshotFrame(const SnapshotFrame&) = delete;
    SnapshotFrame& operator=(const SnapshotFrame&) = delete;

private:
    std::vector<MsgDispatchDelegate*>& snapshot_;
    std::size_t begin_;
};

}  // namespace

MsgDispatch::MsgDispatch() = default;

MsgDispatch::~MsgDispatch() {
    assert(snapshot_.empty() && "a message bus was destroyed while it was delivering a post");
}

MsgDispatch& MsgDispatch::getInstance() {
    return EngineContext::current().msgDispatch();
}

void MsgDispatch::destroyInstance() {
    EngineContext::current().resetMsgDispatch();
}

void MsgDispatch::registMsgReceive(MsgDispatchDelegate& receiver) {
    if (std::find(receiverVector.begin(), receiverVector.end(), &receiver) == receiverVector.end()) {
        receiverVector.push_back(&receiver);
    }
}

void MsgDispatch::removeMsgReceive(MsgDispatchDelegate& receiver) {
    const auto it = std::find(receiverVector.begin(), receiverVector.end(), &receiver);
    if (it == receiverVector.end()) {
        return;
    }
    receiverVector.erase(it);
    forgetInSnapshots(&receiver);
}

void MsgDispatch::clearMsgReceive() {
    receiverVector.clear();
    forgetInSnapshots(nullptr);
}

void MsgDispatch::setMsgDispatchLimit(const std::vector<MsgDispatchType>& limit) {
    // A copy: the caller's list may change or die after this call.
    msgDispatchLimit.assign(limit.begin(), limit.end());
    heldBack_ = {};
    for (std::int32_t kind = kFirstFilteredKind; kind <= kLastFilteredKind; ++kind) {
        if (isHeldBackByList(static_cast<MsgDispatchType>(kind))) {
            const auto bit = static_cast<std::uint32_t>(kind - kFirstFilteredKind);
            heldBack_[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }
}

void MsgDispatch::clearMsgDispatchLimit() {
    msgDispatchLimit.clear();
    heldBack_ = {};
}

bool MsgDispatch::isHeldBackByList(MsgDispatchType msgType) const {
    const auto kind = static_cast<std::int32_t>(msgType);
    if (kind < kFirstFilteredKind || kind > kLastFilteredKind || msgDispatchLimit.empty()) {
        return false;
    }
    return std::find(msgDispatchLimit.begin(), msgDispatchLimit.end(), msgType) == msgDispatchLimit.end();
}

void MsgDispatch::forgetInSnapshots(const MsgDispatchDelegate* receiver) {
    for (MsgDispatchDelegate*& entry : snapshot_) {
        if (receiver == nullptr || entry == receiver) {
            entry = nullptr;
        }
    }
}

void MsgDispatch::deliver(MsgDispatchType msgType, const MsgBase& msgData) {
    if (receiverVector.size() == 1) {
        // The only receiver has its turn first, so nothing can remove it before; one added
        // during the post waits for the next: the snapshot would change nothing.
        MsgDispatchDelegate* const receiver = receiverVector.front();
        receiver->receiveMsg(msgType, msgData);
        return;
    }
    // This post's receivers go on top of the snapshot stack; a nested post pushes its own
    // frame above and removes it before returning, so [begin, end) stays ours. Index, don't
    // hold iterators: a nested post may grow (reallocate) the buffer.
    const std::size_t begin = snapshot_.size();
    const SnapshotFrame frame(snapshot_, begin);  // first: a failed append leaves no half frame
    for (MsgDispatchDelegate* receiver : receiverVector) {
        snapshot_.push_back(receiver);  // a few receivers: cheaper than a range insert
    }
    const std::size_t end = snapshot_.size();
    for (std::size_t i = begin; i < end; ++i) {
        if (MsgDispatchDelegate* receiver = snapshot_[i]) {
            receiver->receiveMsg(msgType, msgData);
        }
    }
}

}  // namespace m3
