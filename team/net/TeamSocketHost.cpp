/*
 * Forwards the host's default socket, log and message operations to the platform and core helpers.
 */
#include "team/net/TeamSocketHost.h"

#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

namespace m3::team {

std::unique_ptr<plat::IWebSocketClient> TeamSocketHost::CreateSocket(const std::string& url) {
    // SocketOptions() is virtual, so an override tunes the connection without replacing this
    // method.
    return plat::createWebSocketClient(url, SocketOptions());
}

void TeamSocketHost::Log(bool error, const std::string& line) {
    if (error) {
        LogUtil::LogError(line);
    } else {
        LogUtil::Log(line);
    }
}

void TeamSocketHost::Publish(std::string_view name, std::any payload) {
    // An empty payload sends the name alone, without this host as an argument.
    if (!payload.has_value()) return MessageDispatcher::SendMessage(name);
    MessageDispatcher::SendMessage(this, name, std::move(payload));
}

}  // namespace m3::team
