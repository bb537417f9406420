/*
 * Gives the leaderboard its level ranks and friend pictures from the running game, through one
 * shared object that is installed and removed by static calls.
 */
#include "shell/ShellRankSources.h"

#include "shell/PicDownLoadManager.h"
#include "shell/ShellTeamSocket.h"

namespace m3 {

namespace {

// Created on first use and kept at one address, so Install can be repeated and Uninstall can
// recognise its own object.
ShellRankSources& game() {
    static ShellRankSources sources;
    return sources;
}

}  // namespace

const std::vector<team::UserRankData>* ShellRankSources::LevelRanks() const {
    const WebSocketWrapperBehaviour* socket = WebSocketWrapperBehaviour::instance();
    const team::WebSocketWrapper* wrapper = socket ? socket->Wrapper() : nullptr;
    // Points into the socket wrapper's stored data, so use it at once and don't keep it. Null
    // means no list has arrived, which differs from an empty list.
    return wrapper && wrapper->PlayerRankInfo ? &wrapper->PlayerRankInfo->rank_info : nullptr;
}

void ShellRankSources::RequestAvatar(const std::string& socialId) {
    if (PicDownLoadManager* pictures = PicDownLoadManager::instance()) pictures->LoadFacebookAvatar(socialId);
}

void ShellRankSources::Install() {
    RankSources::Set(&game());
}

void ShellRankSources::Uninstall() {
    if (&RankSources::Current() == &game()) RankSources::Set(nullptr);
}

}  // namespace m3
