#pragma once

// SocketActionTable: every answer, broadcast and push record of the team socket by its action, and
// back. Built once, read from any thread afterwards.

#include "team/net/SocketProtoRespBase.h"

#include "core/json/JsonMember.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace m3::team {

struct SocketActionEntry {
    std::string action;
    bool broadcast = false;  // a broadcast or a push
    std::type_index type = typeid(void);
    // The frame read as the record; none when a value has the wrong kind.
    std::shared_ptr<SocketProtoRespBase> (*read)(const Json& frame) = nullptr;
};

class SocketActionTable {
public:
    static const SocketActionTable& Instance();

    const SocketActionEntry* Find(std::string_view action) const;
    std::optional<std::string> ActionOf(std::type_index type) const;
    std::size_t Size() const { return byAction_.size(); }

private:
    SocketActionTable();
    template <class T>
    void add();

    std::unordered_map<std::string, SocketActionEntry> byAction_;
    std::unordered_map<std::type_index, std::string> byType_;
};

}  // namespace m3::team
