#pragma once

// The development server on a loopback port for an in-process road, over a data folder of its own.

#include "app/tests/RoadKit.h"
#include "tools/m3server/GameServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace m3::app::road {

// The server started over the folder; none, with the failure added, when it could not be.
inline std::unique_ptr<GameServer> startServer(const Folder& data) {
    GameServerOptions options;
    options.DataDir = data.path;
    auto opened = GameServer::Open(options);
    if (!opened) {
        ADD_FAILURE() << opened.error();
        return nullptr;
    }
    std::unique_ptr<GameServer> server = std::move(opened).value();
    if (auto started = server->Start(); !started) {
        ADD_FAILURE() << started.error();
        return nullptr;
    }
    return server;
}

}  // namespace m3::app::road
