// HttpWrapper: the level ranks, global and among the player's social friends.

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/MemoryHelper.h"

#include <algorithm>

namespace m3 {

namespace {

// Asks the server for the global and friend ranks, keeps each accepted reply in a member list and
// then broadcasts a message. A row's rank is its place in the list, counted again after each reply
// and after each change in the player's own progress. That second path needs no request: it
// updates the player's own row from the local user data, sorts again and renumbers. Both paths
// reach their list through GetRankDatas, so edits land directly in the wrapper's state.
bool answered(const ProtoResponseBase& reply) {
    // The request's own outcome and the server's status are separate; a reply counts only when
    // both are good.
    return reply.RequestResult == EHttpRequestResult::Success && reply.status == 0;
}

}  // namespace

void HttpWrapper::RequestGetGlobalRank() {
    if (!IsLogin()) return;
    auto req = std::make_shared<Proto_RankInfoReq>();
    req->rank_type = "global";
    HttpRequest<RankListData>(req,
                              [self = plat::Ref<HttpWrapper>(*this)](std::shared_ptr<RankListData> reply) {
                                  // The reply may arrive after the wrapper is gone, so the
                                  // reference is resolved here and a null result drops the reply.
                                  if (HttpWrapper* wrapper = self.get()) wrapper->OnGetGlobalRankResp(*reply);
                              });
}

// Works in two steps: the services fetch the friend ids first, and their callback then starts the
// rank request. If a guard fails, nothing is sent and no message goes out.
void HttpWrapper::RequestGetFacebookFriendRank() {
    LogUtil::Log("RequestGetFacebookFriendRank!!!");
    if (!HasNetwork() || !IsLogin() || !MemoryHelper::IsBindFB() || services_ == nullptr) return;
    services_->GetFriends([self = plat::Ref<HttpWrapper>(*this)](std::vector<std::string> ids) {
        HttpWrapper* wrapper = self.get();
        if (wrapper == nullptr) return;
        // The player is not among their own friends, so their id is added to have them ranked in
        // the same list.
        ids.push_back(MemoryHelper::GetSocialId());
        wrapper->RequestGetFriendRank("facebook", ids);
    });
}

void HttpWrapper::RequestGetFriendRank(const std::string& socialType,
                                       const std::vector<std::string>& friends) {
    LogUtil::Log("RequestGetFriendRank,socialType = " + socialType);
    // Checked again although the Facebook path has done so, because the friends callback may run
    // after the login or network was lost.
    if (!HasNetwork() || !IsLogin()) return;
    auto req = std::make_shared<Proto_RankInfoReq>();
    req->rank_type = "friend";
    req->friends = friends;
    // The header refresh keeps this unless a stored social account replaces it.
    req->Header.social_type = socialType;
    HttpRequest<RankListData>(req,
                              [self = plat::Ref<HttpWrapper>(*this)](std::shared_ptr<RankListData> reply) {
                                  if (HttpWrapper* wrapper = self.get()) wrapper->OnGetFriendRankResp(*reply);
                              });
}

void HttpWrapper::OnGetGlobalRankResp(const RankListData& reply) {
    if (!answered(reply)) {
        LogUtil::Log("OnGetGlobalRankResp: no ranks in this reply, the lists are kept");
        return;
    }
    RankLevelListData = reply.level;
    RankStarListData = reply.star;
    // Renumbering comes before the message, so a listener that reads the lists finds finished
    // ranks.
    RefreshMyRank(ERankType::Level);
    RefreshMyRank(ERankType::Star);
    MessageDispatcher::SendMessage("RECIVEVE_RANK_GLOBAL");
}

void HttpWrapper::OnGetFriendRankResp(const RankListData& reply) {
    if (!answered(reply)) {
        LogUtil::Log("OnGetFriendRankResp: no ranks in this reply, the list is kept");
        return;
    }
    // Friends are ranked by level alone, which is why the later re-sort treats this list like the
    // level list.
    RankFriendListData = reply.level;
    RefreshMyRank(ERankType::Friend);
    MessageDispatcher::SendMessage("RECIVEVE_RANK_FRIEND");
}

// Gives a pointer to the member itself, so callers change the stored list in place. Null means the
// type has no list; an optional without a value means that the list has not been filled, which
// differs from a filled list with no rows.
std::optional<std::vector<RankData>>* HttpWrapper::GetRankDatas(ERankType rankType) {
    switch (rankType) {
        case ERankType::Level: return &RankLevelListData;
        case ERankType::Star: return &RankStarListData;
        case ERankType::Team: return &RankTeamListData;
        case ERankType::Friend: return &RankFriendListData;
        case ERankType::None: break;
    }
    return nullptr;
}

void HttpWrapper::RefreshMyRank(ERankType rankType) {
    LogUtil::LogFormat("RefreshMyRank,rankType = {0}", static_cast<std::int32_t>(rankType));
    std::optional<std::vector<RankData>>* list = GetRankDatas(rankType);
    if (list == nullptr || !list->has_value()) {
        LogUtil::LogFormat("RefreshMyRank错误,rankType = {0}", static_cast<std::int32_t>(rankType));
        return;
    }
    std::int32_t rank = 0;
    // Relies on the rows already being in order and overwrites any rank they carried. Equal scores
    // do not share a place: rows with 50, 40 and 40 become 1, 2 and 3.
    for (RankData& data : **list) data.rank = ++rank;
}

void HttpWrapper::RefreshRankOnLevelInfoChanged() {
    LogUtil::Log("RefreshRankOnLevelInfoChanged!!!");
    for (ERankType type : {ERankType::Level, ERankType::Star, ERankType::Team, ERankType::Friend})
        RefreshRankOnLevelInfoChanged(type);
}

void HttpWrapper::RefreshRankOnLevelInfoChanged(ERankType rankType) {
    LogUtil::LogFormat("RefreshRankOnLevelInfoChanged,rankType = {0}", static_cast<std::int32_t>(rankType));
    std::optional<std::vector<RankData>>* found = GetRankDatas(rankType);
    // A list not yet filled is normal here, so it is skipped without the error log that
    // RefreshMyRank writes.
    if (found == nullptr || !found->has_value() || (*found)->empty()) return;
    std::vector<RankData>& list = **found;
    const auto self = std::find_if(list.begin(), list.end(), [](const RankData& data) { return data.self; });
    UserDataManager* player = UserDataManager::instance();
    if (self != list.end() && player != nullptr) {
        if (rankType == ERankType::Level || rankType == ERankType::Friend) {
            // The new value must be in the row before the sort. With rows 50, 40 and own 30,
            // reaching 40 leaves the player third, since the stable sort keeps equal rows in their
            // order; reaching 41 moves them to second. After the sort the iterator may point at
            // another player's row.
            self->level = player->GetUserData().MaxPassLevelId;
            std::stable_sort(list.begin(), list.end(),
                             [](const RankData& a, const RankData& b) { return a.level > b.level; });
        } else if (rankType == ERankType::Star) {
            self->star = player->GetTotalStarCount();
            std::stable_sort(list.begin(), list.end(),
                             [](const RankData& a, const RankData& b) { return a.star > b.star; });
        }
    }
    // Runs for the team list too, and when no row is the player's own; in those cases the order is
    // unchanged.
    std::int32_t rank = 0;
    for (RankData& data : list) data.rank = ++rank;
}

}  // namespace m3
