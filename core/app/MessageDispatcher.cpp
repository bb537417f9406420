#include "core/app/MessageDispatcher.h"

#include "core/app/ObjectPool.h"
#include "core/log/LogUtil.h"

#include "platform/base/CallbackList.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace m3 {

namespace {

using HandlerList = plat::CallbackList<const IMessage&>;

// A send holds its name's list, so a Reset or the last removal during the send (which drops the
// list from the table) lets it finish on the list it began with. Handlers of destroyed owners
// stay subscribed, skipped, until they are removed.
struct DispatcherState {
    std::map<std::string, std::shared_ptr<HandlerList>, std::less<>> table;
    ObjectPool<Message> messages{40, 10};
};

std::shared_ptr<DispatcherState>& currentDispatcher() {
    static std::shared_ptr<DispatcherState> state;
    return state;
}

std::shared_ptr<DispatcherState> acquire() {
    if (!currentDispatcher()) currentDispatcher() = std::make_shared<DispatcherState>();
    return currentDispatcher();
}

// Takes a message from the pool and gives it back, cleared, when the send is over.
class PooledMessage {
public:
    explicit PooledMessage(std::shared_ptr<DispatcherState> state)
        : state_(std::move(state)), message_(state_->messages.Allocate()) {}
    ~PooledMessage() {
        message_->Clear();
        state_->messages.Release(message_);
    }
    PooledMessage(const PooledMessage&) = delete;
    PooledMessage& operator=(const PooledMessage&) = delete;

    Message& get() { return *message_; }

private:
    std::shared_ptr<DispatcherState> state_;
    Message* message_;
};

}  // namespace

void MessageDispatcher::AddListener(std::string_view MessageType, MessageHandler Handler) {
    if (Handler.IsNone()) return;
    auto& table = acquire()->table;
    auto it = table.find(MessageType);
    if (it == table.end()) {
        it = table.emplace(std::string(MessageType), std::make_shared<HandlerList>(plat::GoneEntries::Keep))
                 .first;
    }
    it->second->add(Handler.delegate());
}

void MessageDispatcher::RemoveListener(std::string_view MessageType, const MessageHandler& Handler) {
    if (Handler.IsNone() || !currentDispatcher()) return;
    auto& table = currentDispatcher()->table;
    const auto it = table.find(MessageType);
    if (it == table.end()) return;
    if (it->second->remove(Handler.delegate()) && it->second->count() == 0) table.erase(it);
}

void MessageDispatcher::SendMessage(std::string_view Type) {
    PooledMessage pooled(acquire());
    pooled.get().Type.assign(Type);
    send(pooled.get());
}

void MessageDispatcher::SendMessage(std::string_view Type, std::string_view Filter) {
    PooledMessage pooled(acquire());
    pooled.get().Type.assign(Type);
    pooled.get().Recipient.assign(Filter);
    send(pooled.get());
}

void MessageDispatcher::SendMessage(const void* Sender, std::string_view Type, std::any Data) {
    PooledMessage pooled(acquire());
    pooled.get().Type.assign(Type);
    pooled.get().Sender = Sender;
    pooled.get().Data = std::move(Data);
    send(pooled.get());
}

void MessageDispatcher::SendMessage(const void* Sender, std::string_view Type,
                                    const std::vector<std::any>& Data) {
    PooledMessage pooled(acquire());
    pooled.get().Type.assign(Type);
    pooled.get().Sender = Sender;
    pooled.get().Datas.assign(Data.begin(), Data.end());
    send(pooled.get());
}

void MessageDispatcher::SendMessage(const void* Sender, std::string_view Type, std::span<std::any> Data) {
    PooledMessage pooled(acquire());
    Message& message = pooled.get();
    message.Type.assign(Type);
    message.Sender = Sender;
    for (std::any& value : Data) message.Datas.push_back(std::move(value));
    // Handed back even when a handler throws; a handler sees the message only as const.
    struct GiveBack {
        Message& message;
        std::span<std::any> data;
        ~GiveBack() {
            for (std::size_t i = 0; i < data.size() && i < message.Datas.size(); ++i)
                data[i] = std::move(message.Datas[i]);
        }
    } giveBack{message, Data};
    send(message);
}

std::size_t MessageDispatcher::ListenerCount(std::string_view MessageType) {
    if (!currentDispatcher()) return 0;
    const auto it = currentDispatcher()->table.find(MessageType);
    return it == currentDispatcher()->table.end() ? 0 : it->second->count();
}

void MessageDispatcher::Reset() {
    currentDispatcher().reset();
}

void MessageDispatcher::send(Message& message) {
    std::shared_ptr<HandlerList> handlers;
    {
        const auto& table = acquire()->table;
        const auto it = table.find(message.Type);
        if (it != table.end()) handlers = it->second;
    }
    if (!handlers) {
        if (LogUtil::CanShowLog()) {
            // One line kept and refilled: some messages go unhandled every frame of a battle.
            thread_local std::string line;
            line.assign("MessageDispatcher: Unhandled Message of type ").append(message.Type);
            LogUtil::Log(line);
        }
        message.IsHandled = true;
        return;
    }
    message.IsSent = true;
    // A handler that fails is not caught here: the failure reaches the sender and the handlers
    // after it are not called for this send.
    handlers->run(message);
}

}  // namespace m3
