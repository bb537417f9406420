/*
 * Answers the leaderboard's questions from the running game, looking the services up again on each
 * call and keeping no copy of their data. Current hands out the object given to Set, or a built-in
 * one when none is set. A service that does not exist yet turns into a null list, an empty string,
 * zero or false, so pages can ask before everything has started.
 */
#include "pages/profile/RankSources.h"

#include "team/pages/TeamPageServices.h"
#include "team/state/TeamManager.h"

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "net/api/ServerClientServices.h"

#include "core/storage/MemoryHelper.h"

namespace m3 {

namespace {

// Returning a reference to the pointer lets Set write the same variable that Current reads.
RankSources*& chosenSources() {
    static RankSources* sources = nullptr;
    return sources;
}

// The result points into the optional itself, so it is good only while that list stays set; an
// unset list gives null.
const std::vector<RankData>* listOf(const std::optional<std::vector<RankData>>& list) {
    return list ? &*list : nullptr;
}

const team::TeamManager* teams() {
    const team::TeamPageServices* services = team::TeamPageServices::Current();
    return services ? services->Manager() : nullptr;
}

}  // namespace

RankSources& RankSources::Current() {
    static RankSources game;
    RankSources* set = chosenSources();
    return set ? *set : game;
}

void RankSources::Set(RankSources* sources) {
    chosenSources() = sources;
}

const std::vector<RankData>* RankSources::StarRanks() const {
    const HttpWrapper* http = HttpWrapper::instance();
    return http ? listOf(http->RankStarListData) : nullptr;
}

const std::vector<RankData>* RankSources::FriendRanks() const {
    const HttpWrapper* http = HttpWrapper::instance();
    return http ? listOf(http->RankFriendListData) : nullptr;
}

const std::vector<team::TeamRankData>* RankSources::TeamRanks() const {
    const team::TeamManager* manager = teams();
    return manager && manager->TeamRankDatas() ? &*manager->TeamRankDatas() : nullptr;
}

bool RankSources::IsBindFB() const {
    return MemoryHelper::IsBindFB();
}

std::string RankSources::OwnSocialId() const {
    return MemoryHelper::GetSocialId();
}

// No manager, no team and no team record all end as the empty string.
std::string RankSources::OwnTeamId() const {
    const team::TeamManager* manager = teams();
    if (!manager || !manager->IsInTeam()) return {};
    const auto mine = manager->GetMyTeamData();
    return mine ? mine->TeamId : std::string();
}

std::int32_t RankSources::MaxPassLevelId() const {
    UserDataManager* user = UserDataManager::instance();
    return user ? user->GetUserData().MaxPassLevelId : 0;
}

bool RankSources::IsPassActive() const {
    const HttpWrapper* http = HttpWrapper::instance();
    return http && http->IsBattlePassActivate();
}

// Without a client service the callback is dropped uncalled, so a caller must not depend on an
// answer.
void RankSources::GetFriends(std::function<void(std::vector<std::string>)> onFriends) {
    HttpWrapper* http = HttpWrapper::instance();
    if (ServerClientServices* services = http ? http->ClientServices() : nullptr)
        services->GetFriends(std::move(onFriends));
}

void RankSources::RequestFriendRank(const std::vector<std::string>& ids) {
    if (HttpWrapper* http = HttpWrapper::instance()) http->RequestGetFriendRank("facebook", ids);
}

}  // namespace m3
