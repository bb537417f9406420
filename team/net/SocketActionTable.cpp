/*
 * Connects the action name in a socket frame with the record type that reads it, and a record type
 * with its action name. The constructor registers the types one by one, and afterwards the table
 * is only read, through one shared instance. A caller finds the entry for an action and passes the
 * frame to its read function, which gives back a filled record under the common base type.
 */
#include "team/net/SocketActionTable.h"

#include "team/net/SocketBroadcasts.h"
#include "team/net/SocketJson.h"
#include "team/net/SocketReplies.h"

namespace m3::team {

// T needs an ACTION, a default constructor and SocketProtoRespBase as a base.
template <class T>
void SocketActionTable::add() {
    SocketActionEntry entry;
    entry.action = T::ACTION;
    entry.broadcast = std::is_base_of_v<SocketBroadcastProtoBase, T>;
    entry.type = typeid(T);
    entry.read = [](const Json& frame) -> std::shared_ptr<SocketProtoRespBase> {
        auto record = std::make_shared<T>();
        try {
            SocketJson::Read(frame, *record);
        } catch (const JsonReadError&) {
            // A frame that does not fit the record becomes null, so callers check the pointer
            // instead of catching; other exceptions pass through.
            return nullptr;
        }
        return record;
    };
    // Must come before the next line, which moves entry away. emplace keeps a row that already
    // exists, so a second type with the same action would not replace the first.
    byType_.emplace(entry.type, entry.action);
    byAction_.emplace(entry.action, std::move(entry));
}

// A record type missing from this list cannot be found by its action or by its type.
SocketActionTable::SocketActionTable() {
    add<Proto_PingResp>();
    add<Proto_LoginSocketResp>();
    add<Proto_LogoutSocketResp>();
    add<Proto_CreateTeamResp>();
    add<Proto_TeamInfoResp>();
    add<Proto_SearchTeamResp>();
    add<Proto_TeamRecommendResp>();
    add<Proto_JoinTeamResp>();
    add<Proto_JoinTeamAnswerResp>();
    add<Proto_ChangeTeamResp>();
    add<Proto_QuitTeamResp>();
    add<Proto_EditTeamResp>();
    add<Proto_KickMemberResp>();
    add<Proto_ChangeCaptainResp>();
    add<Proto_SetMemberInfoResp>();
    add<Proto_SetMemberNameResp>();
    add<Proto_ChatResp>();
    add<Proto_EnergyResp>();
    add<Proto_EnergyHelpResp>();
    add<Proto_CheckBattlePassGiftResp>();
    add<Proto_ClaimBattlePassGiftResp>();
    add<Proto_UserRankResp>();
    add<Proto_TeamRankResp>();
    add<Proto_FriendRankResp>();
    add<Proto_LoginBroadcast>();
    add<Proto_LogoutBroadcast>();
    add<Proto_JoinTeamBroadcast>();
    add<Proto_QuitTeamRequestBroadcast>();
    add<Proto_KickMemberBroadcast>();
    add<Proto_MemberInfoChangedBroadcast>();
    add<Proto_EditTeamInfoBroadcast>();
    add<Proto_ChangeCaptainBroadcast>();
    add<Proto_ChatBroadcast>();
    add<Proto_EnergyBroadcast>();
    add<Proto_EnergyHelpBroadcast>();
    add<Proto_BattlePassGiftBroadcast>();
    add<Proto_JoinTeamRequestPush>();
    add<Proto_JoinTeamRespPush>();
    add<Proto_KickRespPush>();
    add<Proto_ChangeCaptainPush>();
    add<Proto_EnergyListBroadcast>();
}

// Built on first use; the language guarantees a single construction even when threads arrive
// together.
const SocketActionTable& SocketActionTable::Instance() {
    static const SocketActionTable table;
    return table;
}

const SocketActionEntry* SocketActionTable::Find(std::string_view action) const {
    const auto it = byAction_.find(std::string(action));
    // The pointer leads into the table, whose rows do not change after construction, so callers
    // may keep it.
    return it == byAction_.end() ? nullptr : &it->second;
}

std::optional<std::string> SocketActionTable::ActionOf(std::type_index type) const {
    const auto it = byType_.find(type);
    if (it == byType_.end()) return std::nullopt;
    return it->second;
}

}  // namespace m3::team
