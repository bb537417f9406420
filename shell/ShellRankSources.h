#pragma once

// The leaderboard's sources in the game: the level list the team socket last stored and the
// friends' pictures from the picture loader; the rest as the page library reads it.
//
// Main thread only.

#include "pages/profile/RankSources.h"

namespace m3 {

class ShellRankSources : public RankSources {
public:
    const std::vector<team::UserRankData>* LevelRanks() const override;
    void RequestAvatar(const std::string& socialId) override;

    static void Install();    // the game's one, for the leaderboard
    static void Uninstall();  // only when it is the one installed
};

}  // namespace m3
