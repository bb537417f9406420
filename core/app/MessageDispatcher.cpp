#include "core/app/MessageDispatcher.h"

#include "core/app/ObjectPool.h"
#include "core/log/LogUtil.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace m3 {

namespace {

using HandlerList = std::vector<MessageHandler>;

// Handler lists are copied on change and shared by sends, so a send takes its snapshot
// without allocating and changes made during it never touch the list it walks.
struct DispatcherState {
    std::map<std::string, std::shared_ptr<const HandlerList>, std::less<>> table;
    ObjectPool<Message> messages{40, 10};
};

std::shared_ptr<DispatcherState>& current() {
    static std::shared_ptr<DispatcherState> state;
    return state;
}

std::shared_ptr<DispatcherState> acquire() {
    if (!current()) current() = std::make_shared<DispatcherState>();
    return current();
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

void reportFailure(const std::string& type, std::string_view what) {
    LogUtil::LogError(GString::Concat("MessageDispatcher: a handler of ", type,
                                      " failed: ", LogUtil::ShortText(what, 200)));
}

}  // namespace

void MessageDispatcher::AddListener(std::string_view MessageType, MessageHandler Handler) {
    if (Handler.IsNone()) return;
    auto state = acquire();
    auto it = state->table.find(MessageType);
    auto next = std::make_shared<HandlerList>();
    if (it != state->table.end()) *next = *it->second;
    next->push_back(std::move(Handler));
    if (it != state->table.end()) {
        it->second = std::move(next);
    } else {
        state->table.emplace(std::string(MessageType), std::move(next));
    }
}

void MessageDispatcher::RemoveListener(std::string_view MessageType, const MessageHandler& Handler) {
    if (Handler.IsNone() || !current()) return;
    auto& table = current()->table;
    const auto it = table.find(MessageType);
    if (it == table.end()) return;
    const HandlerList& list = *it->second;
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i] == Handler) {
            if (list.size() == 1) {
                table.erase(it);
                return;
            }
            auto next = std::make_shared<HandlerList>(list);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            it->second = std::move(next);
            return;
        }
    }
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

std::size_t MessageDispatcher::ListenerCount(std::string_view MessageType) {
    if (!current()) return 0;
    const auto it = current()->table.find(MessageType);
    return it == current()->table.end() ? 0 : it->second->size();
}

void MessageDispatcher::Reset() {
    current().reset();
}

void MessageDispatcher::send(Message& message) {
    std::shared_ptr<const HandlerList> snapshot;
    {
        const auto& table = acquire()->table;
        const auto it = table.find(message.Type);
        if (it != table.end()) snapshot = it->second;
    }
    if (!snapshot) {
        if (LogUtil::CanShowLog()) {
            LogUtil::Log(GString::Concat("MessageDispatcher: Unhandled Message of type ", message.Type));
        }
        message.IsHandled = true;
        return;
    }
    message.IsSent = true;
    for (const MessageHandler& handler : *snapshot) {
        try {
            if (!handler.OwnerAlive()) continue;
            handler(message);
        } catch (const std::exception& e) {
            reportFailure(message.Type, e.what());
        } catch (...) {
            reportFailure(message.Type, "unknown exception");
        }
    }
}

}  // namespace m3
