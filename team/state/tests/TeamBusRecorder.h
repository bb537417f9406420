/*
 * Listens on the message bus for a fixed set of names from construction to destruction and turns
 * each message into a Sent row, unpacking the payload by its type. Tests act on the code, then
 * read the rows directly or through names and count. Rows pile up until a test clears them, so a
 * test clears sent first when only the next call matters.
 */
#pragma once

// TeamBusRecorder: records the team messages sent on the bus, in order, with their entries; and a
// member record made from its id, name and level.

#include "team/net/ChatData.h"
#include "team/net/TeamSocketData.h"

#include "core/app/MessageDispatcher.h"
#include "core/app/MessageHandler.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace m3::team::test {

inline MemberData member(const std::string& id, const std::string& name, std::int32_t lv) {
    MemberData m;
    m.member_id = id;
    m.name = name;
    m.lv = lv;
    return m;
}

// The dispatcher's functions are static, so messages from every sender arrive here, not only from
// one team record. A name outside kNames is not recorded, and its absence from sent proves
// nothing.
class TeamBusRecorder {
public:
    struct Sent {
        std::string name;
        std::vector<std::shared_ptr<ChatData>> entries;  // the added, updated or removed entries
        std::string member;                              // the member joined or left
    };

    TeamBusRecorder() {
        for (const char* name : kNames) {
            handlers_.push_back(MessageHandler::Keyed(this, name, [this](const IMessage& m) { record(m); }));
            MessageDispatcher::AddListener(name, handlers_.back());
        }
    }
    ~TeamBusRecorder() {
        // Handler i was made for name i, so the two are paired by position; handlers_ must keep
        // the order of kNames or listeners stay registered.
        for (std::size_t i = 0; i < handlers_.size(); ++i)
            MessageDispatcher::RemoveListener(kNames[i], handlers_[i]);
    }
    // The handlers hold this recorder's address, so a copy would own handlers that write into the
    // original.
    TeamBusRecorder(const TeamBusRecorder&) = delete;
    TeamBusRecorder& operator=(const TeamBusRecorder&) = delete;

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Sent& s : sent) out.push_back(s.name);
        return out;
    }
    std::size_t count(const std::string& name) const {
        std::size_t n = 0;
        for (const Sent& s : sent) n += s.name == name ? 1 : 0;
        return n;
    }

    std::vector<Sent> sent;

private:
    static constexpr const char* kNames[] = {
        "CHAT_DATA_ADDED",   "CHAT_DATA_REMOVED",         "CHAT_DATA_UPDATE",
        "CHAT_DATAS_UPDATE", "TEAM_ONLINE_COUNT_CHANGED", "TEAM_MEMBER_JOIN",
        "TEAM_MEMBER_LEAVE", "REFRESH_TEAM_INFO",         "TEAM_PAGETEAM_REFERSH"};

    std::vector<MessageHandler> handlers_;

    void record(const IMessage& m) {
        Sent s{m.Type, {}, {}};
        // The pointer form of any_cast gives null on another type instead of throwing. The match
        // is exact: a shared_ptr to a derived entry would not match, and the row would keep its
        // name with no entries.
        if (const auto* one = std::any_cast<std::shared_ptr<ChatData>>(&m.Data)) s.entries.push_back(*one);
        if (const auto* list = std::any_cast<std::vector<std::shared_ptr<ChatData>>>(&m.Data))
            s.entries = *list;
        if (const auto* member = std::any_cast<MemberData>(&m.Data)) s.member = member->member_id;
        sent.push_back(std::move(s));
    }
};

}  // namespace m3::team::test
