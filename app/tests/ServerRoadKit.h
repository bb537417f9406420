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

// The endless treasure's page opens over the served city by itself, once a cycle: closed once it
// has shown for half a second, so that a road gets on with what it is about.
inline void closeTreasurePopUp(int& shownFor) {
    if (ui::UIBase* page = shownPage("Page_EndlessTreasure"); page && ++shownFor > 30) {
        page->OnCloseBtnClick();
        shownFor = 0;
    }
}

}  // namespace m3::app::road
