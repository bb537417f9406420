#pragma once

#include "engine/core/MsgDispatchDelegate.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace m3sim {

// MessageTrace: writes one text line per engine message it receives: the frame it came in,
// the kind's name and the message's key fields (cells as (column,row), object ids as #id,
// counts, scores; floats with three decimals). Pointers are never printed, only what they
// point at, so the same run gives the same bytes on every machine.
//
// Line grammar:  FRAME KIND field=value ...
//   piece  #id(c,r)tTYPE/eEFFECT     item  #id(c,r)EELEMENT/lLEVEL     none  -
//   list   [entry entry ...]
// FRAME is 0 for what the level load and gameStart post, then the number of the frame.
class MessageTrace : public m3::MsgDispatchDelegate {
public:
    explicit MessageTrace(std::ostream& out) : out_(out) {}

    void setFrame(std::int64_t frame) { frame_ = frame; }
    std::int64_t lineCount() const { return lines_; }

    void receiveMsg(m3::MsgDispatchType msgType, const m3::MsgBase& msgData) override;

    // The line a message gives, without the frame and the newline (for tests).
    static std::string describe(m3::MsgDispatchType msgType, const m3::MsgBase& msgData);

private:
    std::ostream& out_;
    std::int64_t frame_ = 0;
    std::int64_t lines_ = 0;
    std::string line_;  // reused
};

}  // namespace m3sim
