#pragma once

// What the leaderboard reads and asks: the level list the team socket keeps, the team and star
// lists, the friend list and its request, the player's facts and the friends' pictures. The
// game's answers reach the server client, the team state and the stored settings; the shell adds
// the team socket's list and the picture loader; a test puts its own in their place.
//
// Main thread only.

#include "team/net/TeamSocketData.h"

#include "net/api/RankData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace m3 {

class RankSources {
public:
    virtual ~RankSources() = default;

    static RankSources& Current();
    static void Set(RankSources* sources);  // borrowed; null: the game's again

    // None (or empty) while nothing has arrived.
    virtual const std::vector<team::UserRankData>* LevelRanks() const { return nullptr; }
    virtual const std::vector<RankData>* StarRanks() const;
    virtual const std::vector<team::TeamRankData>* TeamRanks() const;
    virtual const std::vector<RankData>* FriendRanks() const;

    virtual bool IsBindFB() const;
    virtual std::string OwnSocialId() const;
    virtual std::string OwnTeamId() const;  // "" without a team
    virtual std::int32_t MaxPassLevelId() const;
    virtual bool IsPassActive() const;

    // The social SDK's friends; never answers when it has none.
    virtual void GetFriends(std::function<void(std::vector<std::string>)> onFriends);
    virtual void RequestFriendRank(const std::vector<std::string>& ids);
    // Answered by "DOWNLOAD_PIC_OVER" with [id, picture]; asked only for ids the rules allow.
    virtual void RequestAvatar(const std::string&) {}
};

}  // namespace m3
