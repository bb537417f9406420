#pragma once

#include "core/app/Message.h"
#include "core/app/MessageHandler.h"

#include <any>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace m3 {

// MessageDispatcher: the application-wide message bus. Handlers subscribe to a message name
// (the upper-case DispatcherName values); a send calls every handler of that name, in
// subscription order, before it returns. No queue, no delay, main thread only.
//
// Rules of a send:
// - it runs on the handler list as it stood when the send began: a handler added during the
//   send is first called by the next one; one removed during the send is still called by it
//   if it comes later in the list;
// - a handler subscribed twice runs twice; unsubscribing removes the most recent equal one;
// - a handler that throws is not caught here: the failure reaches the sender, and the handlers
//   after it in the list are not called by that send;
// - a handler whose owner is gone (destroyed, or MessageHandler::OwnedBy) is skipped; it stays
//   subscribed until it is removed;
// - with nobody subscribed it writes the info line
//   "MessageDispatcher: Unhandled Message of type <name>".
// Messages come from a pool (40, growing by 10), so nested sends get messages of their own.
class MessageDispatcher {
public:
    static void AddListener(std::string_view MessageType, MessageHandler Handler);
    static void RemoveListener(std::string_view MessageType, const MessageHandler& Handler);

    static void SendMessage(std::string_view Type);                           // no payload
    static void SendMessage(std::string_view Type, std::string_view Filter);  // in Recipient
    static void SendMessage(const void* Sender, std::string_view Type, std::any Data);
    static void SendMessage(const void* Sender, std::string_view Type,
                            const std::vector<std::any>& Data);  // in Datas
    // In Datas too, moved in for the send and back out after it: a sender that keeps its payload
    // and refills it in place sends without copying (a value too large for std::any's own room
    // would otherwise be copied to the heap on every send).
    static void SendMessage(const void* Sender, std::string_view Type, std::span<std::any> Data);

    static std::size_t ListenerCount(std::string_view MessageType);  // subscriptions now

    // Drops every subscription and the message pool (tests, application teardown). A send
    // running at the time finishes on the state it began with.
    static void Reset();

private:
    static void send(Message& message);
};

}  // namespace m3
