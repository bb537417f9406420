#pragma once

// MyTeamData: the player's own team as the client sees it: ids, the captain flag, the team record,
// the members (ordered by level, then by who reached it first) and one chat list merging words,
// life requests, join requests, events and gift boxes. Every change a page shows is announced on
// the message bus. Entries are shared objects: the list, the history and the widgets hold the same
// ones. Main thread only.

#include "team/net/ChatData.h"
#include "team/net/TeamSocketData.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace m3::team {

class MyTeamData {
public:
    // The chat list keeps the newest word entries up to this many; the history twice that, cut
    // back to the newest when it grows past it (what is saved is the newest thousand).
    static constexpr std::size_t kMaxChatWords = 1000;

    std::string TeamId;
    std::string MyMemberId;
    bool AmITheCaptain = false;
    std::vector<std::shared_ptr<ChatData>> ChatDatas;
    std::deque<std::shared_ptr<ChatWordsData>> ChatHistory;
    TeamData TeamInfo;
    std::vector<MemberData> MemberDatas;
    bool IsChatHistoryDirty = false;

    void SetMemberDatas(std::vector<MemberData> datas);
    void SetTeamId(const std::string& id) { TeamId = id; }
    void SetTeamInfo(const TeamData& data) { TeamInfo = data; }
    void CheckCaptain();
    void SortMemberData();
    void FormatChatData(ChatData& data) const;
    std::vector<std::shared_ptr<EnergyRequestData>> GetCanHelp() const;

    void SetChatDatas(const std::vector<std::shared_ptr<ChatWordsData>>& wordsDatas,
                      const std::vector<std::shared_ptr<EnergyRequestData>>& energyDatas,
                      const std::vector<std::shared_ptr<RequestJoinTeamData>>& requestTeamDatas,
                      const std::vector<std::shared_ptr<EventTeamData>>& eventTeamDatas,
                      const std::vector<std::shared_ptr<BattlePassGiftData>>& battlePassGiftDatas);
    void AddChatData(std::shared_ptr<ChatData> data);
    void RemoveChatData(std::ptrdiff_t index);
    void RemoveChatData(const std::shared_ptr<ChatData>& data);
    void AddWordsData(std::shared_ptr<ChatWordsData> data);
    void AddEnergyRequestData(std::shared_ptr<EnergyRequestData> data);
    void RemoveEnergyRequestChatData(const std::shared_ptr<EnergyRequestData>& data);
    void RemoveEnergyRequestChatData(const std::string& memberId);
    void AddRequestTeamData(std::shared_ptr<RequestJoinTeamData> data) { AddChatData(std::move(data)); }
    void AddRequestTeamDatas(const std::vector<std::shared_ptr<RequestJoinTeamData>>& datas);
    void RemoveRequestJoinChatData(const std::string& requestId);
    void RemoveAllRequestTeamData();
    void AddEventTeamData(std::shared_ptr<EventTeamData> data) { AddChatData(std::move(data)); }
    void UpdateChatData(const std::shared_ptr<ChatData>& chatData);
    void AddBattlePassGiftRequestData(std::shared_ptr<BattlePassGiftData> data);
    void UpdateBattlePassGiftRequesttData(const std::shared_ptr<BattlePassGiftData>& data);
    // nowSeconds: the current time; a box counts as expired 5 s before its time.
    void CheckExpiredBattlePassGiftChatData(std::int64_t nowSeconds);

    void AddMember(const MemberData& data);
    void RemoveMember(const std::string& id);
    void RemoveMember(std::ptrdiff_t index);
    void SetCaptain(const std::string& id);
    void TeamMemberOnLine(const std::string& memberId) { setOnline(memberId, true); }
    void TeamMemberOutLine(const std::string& memberId) { setOnline(memberId, false); }

    template <class T>
    std::shared_ptr<T> FindFirst(const auto& pred) const {
        for (const auto& entry : ChatDatas)
            if (auto typed = std::dynamic_pointer_cast<T>(entry); typed && pred(*typed)) return typed;
        return nullptr;
    }

private:
    template <class T>
    std::ptrdiff_t indexOf(const auto& pred) const;
    void setOnline(const std::string& memberId, bool online);
    void keepNewestWords();
    void boundHistory();
    void sortByTime();
    std::size_t words_ = 0;  // word entries in ChatDatas
};

}  // namespace m3::team
