/*
 * Keeps the team's members and its mixed chat list in order while single changes and bulk rebuilds
 * come in. Entries added to the chat are marked as own or foreign by comparing ids with
 * MyMemberId, and the member code compares with it too, so that id has to be set first. Searches
 * yield an index or -1, and the removal by index ignores -1, which lets callers chain the two
 * without a check. The word counter moves together with the chat list, as it decides when old
 * words are dropped. Messages go out synchronously in code order, so the state is changed before
 * it is announced.
 */
#include "team/state/MyTeamData.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include <algorithm>

namespace m3::team {

namespace {

using DN = DispatcherName;

bool isWords(const ChatData& data) {
    return data.InfoType() == TeamChatDataInfoType::ChatWords;
}

}  // namespace

// Finds the first entry whose dynamic type is T and for which pred holds. The -1 for no match may
// go straight to RemoveChatData, but must be tested before it is used as a subscript.
template <class T>
std::ptrdiff_t MyTeamData::indexOf(const auto& pred) const {
    for (std::size_t i = 0; i < ChatDatas.size(); ++i)
        if (const auto* typed = dynamic_cast<const T*>(ChatDatas[i].get()); typed && pred(*typed))
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

// MyMemberId must be set before this call: the captain flag and each IsSelf are worked out from it
// here and are not renewed when the id changes later.
void MyTeamData::SetMemberDatas(std::vector<MemberData> datas) {
    MemberDatas = std::move(datas);
    CheckCaptain();
    SortMemberData();
}

// Looks at the first member flagged is_mg. With no such member, or an empty list, the player is
// not the captain.
void MyTeamData::CheckCaptain() {
    const auto captain =
        std::find_if(MemberDatas.begin(), MemberDatas.end(), [](const MemberData& m) { return m.is_mg; });
    AmITheCaptain = captain != MemberDatas.end() && captain->member_id == MyMemberId;
}

// Higher level first, then the earlier lv_update_ts. Members with level and time (30, 200), (30,
// 100) and (45, 300) come out as 45, 30 at 100, 30 at 200, with Ranks 1, 2 and 3. Full ties keep
// their order but still get different ranks.
void MyTeamData::SortMemberData() {
    if (MemberDatas.empty()) return;
    std::stable_sort(MemberDatas.begin(), MemberDatas.end(), [](const MemberData& a, const MemberData& b) {
        if (a.lv != b.lv) return a.lv > b.lv;
        return a.lv_update_ts < b.lv_update_ts;
    });
    for (std::size_t i = 0; i < MemberDatas.size(); ++i) {
        MemberDatas[i].Rank = static_cast<std::int32_t>(i + 1);
        MemberDatas[i].IsSelf = MemberDatas[i].member_id == MyMemberId;
    }
}

// A join request is matched by its request_id; other entries are matched by their sender, from_id.
void MyTeamData::FormatChatData(ChatData& data) const {
    const auto* join = dynamic_cast<const RequestJoinTeamData*>(&data);
    const std::string& key = join ? join->request_id : data.from_id;
    data.UserType = key == MyMemberId ? TeamChatDataUserType::My : TeamChatDataUserType::Other;
}

// Collects the life requests of others that the player has not helped yet. The pointers are the
// list's own, so a change made through them shows in the chat as well.
std::vector<std::shared_ptr<EnergyRequestData>> MyTeamData::GetCanHelp() const {
    std::vector<std::shared_ptr<EnergyRequestData>> out;
    for (const auto& entry : ChatDatas) {
        auto life = std::dynamic_pointer_cast<EnergyRequestData>(entry);
        if (life && life->from_id != MyMemberId && !life->IsHelped(MyMemberId))
            out.push_back(std::move(life));
    }
    return out;
}

// Stable, so entries with equal ts keep the order in which they were appended. Entries are
// dereferenced, which is why null ones are kept out of ChatDatas on insertion.
void MyTeamData::sortByTime() {
    std::stable_sort(
        ChatDatas.begin(), ChatDatas.end(),
        [](const std::shared_ptr<ChatData>& a, const std::shared_ptr<ChatData>& b) { return a->ts < b->ts; });
}

// Rebuilds list, history and counter from scratch. The order matters: mark the entries, sort by
// time, then trim, since the trimming relies on the oldest words standing first.
void MyTeamData::SetChatDatas(const std::vector<std::shared_ptr<ChatWordsData>>& wordsDatas,
                              const std::vector<std::shared_ptr<EnergyRequestData>>& energyDatas,
                              const std::vector<std::shared_ptr<RequestJoinTeamData>>& requestTeamDatas,
                              const std::vector<std::shared_ptr<EventTeamData>>& eventTeamDatas,
                              const std::vector<std::shared_ptr<BattlePassGiftData>>& battlePassGiftDatas) {
    ChatDatas.clear();
    ChatHistory.clear();
    words_ = 0;
    for (const auto& words : wordsDatas) {
        if (!words) continue;
        ChatDatas.push_back(words);
        ChatHistory.push_back(words);
        ++words_;
    }
    // Without words the flag keeps its earlier value, so a rebuild with none does not cause a save
    // by itself.
    if (words_ > 0) IsChatHistoryDirty = true;
    const auto append = [this](const auto& list) {
        for (const auto& entry : list)
            if (entry) ChatDatas.push_back(entry);
    };
    append(energyDatas);
    append(requestTeamDatas);
    append(eventTeamDatas);
    append(battlePassGiftDatas);
    for (const auto& entry : ChatDatas) FormatChatData(*entry);
    sortByTime();
    // The newest words only; a bulk rebuild announces nothing.
    if (words_ > kMaxChatWords) {
        std::size_t drop = words_ - kMaxChatWords;
        // With 1003 words drop starts at 3, and the first three word entries go while other kinds
        // between them stay. The test for drop > 0 keeps the unsigned counter from wrapping, and
        // the capture by reference keeps one count even if the algorithm copies the predicate.
        std::erase_if(ChatDatas, [&drop](const auto& e) { return drop > 0 && isWords(*e) && drop-- > 0; });
        words_ = kMaxChatWords;
    }
    boundHistory();
}

// Appends at the end without sorting. The added message leaves before the trimming, so at the
// limit listeners hear of the new entry first and of the removed one after it.
void MyTeamData::AddChatData(std::shared_ptr<ChatData> data) {
    if (!data) return;
    FormatChatData(*data);
    if (isWords(*data)) ++words_;
    ChatDatas.push_back(data);
    if (LogUtil::CanShowLog()) LogUtil::Log("OnChatDataAdded,data = " + data->ToString());
    MessageDispatcher::SendMessage(this, DN::CHAT_DATA_ADDED, std::shared_ptr<ChatData>(data));
    keepNewestWords();
}

// Takes the first word entry out through RemoveChatData, so listeners are told of each one and
// words_ falls until the loop ends. The break prevents an endless loop should no word entry be
// found.
void MyTeamData::keepNewestWords() {
    while (words_ > kMaxChatWords) {
        const std::ptrdiff_t oldest = indexOf<ChatWordsData>([](const ChatWordsData&) { return true; });
        if (oldest < 0) break;
        RemoveChatData(oldest);
    }
}

// Nothing happens up to 2000 entries; the 2001st cuts the history to the 1000 with the highest
// chat_index. The slack spares a sort on each new word.
void MyTeamData::boundHistory() {
    if (ChatHistory.size() <= 2 * kMaxChatWords) return;
    std::stable_sort(ChatHistory.begin(), ChatHistory.end(),
                     [](const auto& a, const auto& b) { return a->chat_index > b->chat_index; });
    ChatHistory.resize(kMaxChatWords);
}

void MyTeamData::RemoveChatData(std::ptrdiff_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= ChatDatas.size()) return;
    // This copy keeps the entry alive after the erase, for the count and for the message.
    std::shared_ptr<ChatData> removed = ChatDatas[static_cast<std::size_t>(index)];
    ChatDatas.erase(ChatDatas.begin() + index);
    if (isWords(*removed)) --words_;
    if (LogUtil::CanShowLog()) LogUtil::Log("OnChatDataRemoved!!!");
    MessageDispatcher::SendMessage(this, DN::CHAT_DATA_REMOVED,
                                   std::vector<std::shared_ptr<ChatData>>{removed});
}

// Compares pointers, not contents: an equal copy of an entry is not found and ends in the error
// log, as does null.
void MyTeamData::RemoveChatData(const std::shared_ptr<ChatData>& data) {
    const auto found = std::find(ChatDatas.begin(), ChatDatas.end(), data);
    if (!data || found == ChatDatas.end()) {
        LogUtil::LogError("RemoveChatData error,data is not exist in ChatDatas!");
        return;
    }
    RemoveChatData(found - ChatDatas.begin());
}

// The history takes the word before the chat list does, so a listener to the added message already
// finds it there. The dirty flag makes the next save write it.
void MyTeamData::AddWordsData(std::shared_ptr<ChatWordsData> data) {
    if (!data) return;
    ChatHistory.push_front(data);
    IsChatHistoryDirty = true;
    boundHistory();
    AddChatData(std::move(data));
}

// Keeps one life request per sender by removing the earlier one. The search has to come before the
// insertion: with no earlier request it would otherwise find and remove the new one.
void MyTeamData::AddEnergyRequestData(std::shared_ptr<EnergyRequestData> data) {
    if (!data) return;
    RemoveChatData(
        indexOf<EnergyRequestData>([&](const EnergyRequestData& e) { return e.from_id == data->from_id; }));
    AddChatData(std::move(data));
}

void MyTeamData::RemoveEnergyRequestChatData(const std::shared_ptr<EnergyRequestData>& data) {
    RemoveChatData(std::static_pointer_cast<ChatData>(data));
}

void MyTeamData::RemoveEnergyRequestChatData(const std::string& memberId) {
    RemoveChatData(
        indexOf<EnergyRequestData>([&](const EnergyRequestData& e) { return e.from_id == memberId; }));
}

// Sorts once and sends one message for the whole batch instead of one per entry. The message goes
// out even if the batch is empty.
void MyTeamData::AddRequestTeamDatas(const std::vector<std::shared_ptr<RequestJoinTeamData>>& datas) {
    for (const auto& data : datas) {
        if (!data) continue;
        FormatChatData(*data);
        ChatDatas.push_back(data);
    }
    sortByTime();
    MessageDispatcher::SendMessage(DN::CHAT_DATAS_UPDATE);
}

void MyTeamData::RemoveRequestJoinChatData(const std::string& requestId) {
    const std::ptrdiff_t index =
        indexOf<RequestJoinTeamData>([&](const RequestJoinTeamData& e) { return e.request_id == requestId; });
    if (index < 0) {
        LogUtil::LogError("RemoveRequestJoinChatData error," + requestId + " is not exist int chatdata!");
        return;
    }
    RemoveChatData(index);
}

// Listeners get a single update for the whole list here, not a removed message per entry.
void MyTeamData::RemoveAllRequestTeamData() {
    std::erase_if(ChatDatas,
                  [](const auto& e) { return e->InfoType() == TeamChatDataInfoType::RequestJoin; });
    MessageDispatcher::SendMessage(DN::CHAT_DATAS_UPDATE);
}

// Changes nothing itself: entries are shared objects, so the caller has already altered the entry
// and this announces it.
void MyTeamData::UpdateChatData(const std::shared_ptr<ChatData>& chatData) {
    MessageDispatcher::SendMessage(this, DN::CHAT_DATA_UPDATE, std::shared_ptr<ChatData>(chatData));
}

void MyTeamData::AddBattlePassGiftRequestData(std::shared_ptr<BattlePassGiftData> data) {
    if (!data) return;
    RemoveChatData(
        indexOf<BattlePassGiftData>([&](const BattlePassGiftData& e) { return e.from_id == data->from_id; }));
    AddChatData(std::move(data));
}

// Matches by box, not by sender, and swaps the pointer in place, so the entry keeps its position.
// An unknown box is ignored.
void MyTeamData::UpdateBattlePassGiftRequesttData(const std::shared_ptr<BattlePassGiftData>& data) {
    if (!data) return;
    const std::ptrdiff_t index =
        indexOf<BattlePassGiftData>([&](const BattlePassGiftData& e) { return e.box_id == data->box_id; });
    if (index >= 0) ChatDatas[static_cast<std::size_t>(index)] = data;
}

void MyTeamData::CheckExpiredBattlePassGiftChatData(std::int64_t nowSeconds) {
    // Seconds become milliseconds plus the margin. At nowSeconds 100 the limit is 105000: a box
    // expiring at 104999 is removed, one at 105000 stays. One call removes at most one box.
    const std::int64_t limit = nowSeconds * 1000 + 5000;
    RemoveChatData(
        indexOf<BattlePassGiftData>([&](const BattlePassGiftData& e) { return e.expired_ts < limit; }));
}

// The ranks are renewed before the join message, but that message carries the member as passed in,
// without the Rank given to the list's copy. The captain flag is not renewed here.
void MyTeamData::AddMember(const MemberData& data) {
    MemberDatas.push_back(data);
    if (LogUtil::CanShowLog())
        LogUtil::Log("OnMemberAdded,member_id = " + data.member_id + ",name = " + data.name);
    ++TeamInfo.member_num;
    MessageDispatcher::SendMessage(DN::TEAM_ONLINE_COUNT_CHANGED);
    SortMemberData();
    MessageDispatcher::SendMessage(this, DN::TEAM_MEMBER_JOIN, MemberData(data));
}

void MyTeamData::RemoveMember(const std::string& id) {
    if (id.empty()) {
        LogUtil::LogError("RemoveMember error,id is null!");
        return;
    }
    const auto found = std::find_if(MemberDatas.begin(), MemberDatas.end(),
                                    [&](const MemberData& m) { return m.member_id == id; });
    if (found == MemberDatas.end()) {
        LogUtil::LogError("RemoveMember error,id " + id + " is not exist in MemberDatas!");
        return;
    }
    RemoveMember(found - MemberDatas.begin());
}

// Copies the member before the erase, as the log and the leave message still need it. Sorting
// again closes the gap: when Rank 2 of 4 leaves, 3 and 4 become 2 and 3.
void MyTeamData::RemoveMember(std::ptrdiff_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= MemberDatas.size()) return;
    MemberData removed = MemberDatas[static_cast<std::size_t>(index)];
    MemberDatas.erase(MemberDatas.begin() + index);
    if (LogUtil::CanShowLog())
        LogUtil::Log("OnMemberRemoved,member_id = " + removed.member_id + ",name = " + removed.name);
    --TeamInfo.member_num;
    SortMemberData();
    MessageDispatcher::SendMessage(DN::TEAM_ONLINE_COUNT_CHANGED);
    MessageDispatcher::SendMessage(this, DN::TEAM_MEMBER_LEAVE, std::move(removed));
}

// Sets the flag on the matching member and clears it on the rest. An unknown id therefore leaves
// the team without a captain.
void MyTeamData::SetCaptain(const std::string& id) {
    for (MemberData& m : MemberDatas) m.is_mg = m.member_id == id;
    CheckCaptain();
}

void MyTeamData::setOnline(const std::string& memberId, bool online) {
    const auto found = std::find_if(MemberDatas.begin(), MemberDatas.end(),
                                    [&](const MemberData& m) { return m.member_id == memberId; });
    if (found == MemberDatas.end()) return;
    found->is_online = online;
    MessageDispatcher::SendMessage(DN::TEAM_ONLINE_COUNT_CHANGED);
}

}  // namespace m3::team
