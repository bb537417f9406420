#pragma once

#include <any>
#include <string>
#include <vector>

namespace m3 {

// Message: what a bus handler receives. Messages are pooled and reused by later sends, so a
// handler must not keep one (or a reference into it) after it returns; it copies what it keeps.
struct Message {
    std::string Type;              // the message name
    const void* Sender = nullptr;  // the sending object; every send of ours passes none
    std::string Recipient;         // the text of the text form of send; otherwise empty
    std::any Data;                 // the payload of the single-payload form
    std::vector<std::any> Datas;   // the payload of the array form; otherwise empty
    bool IsSent = false;           // set just before the handlers are called
    bool IsHandled = false;        // set when nobody was subscribed

    // Resets every member (keeps the text buffers, so reuse does not allocate).
    void Clear() {
        Type.clear();
        Sender = nullptr;
        Recipient.clear();
        Data.reset();
        Datas.clear();
        IsSent = false;
        IsHandled = false;
    }
};

// The name handlers are written against.
using IMessage = Message;

}  // namespace m3
