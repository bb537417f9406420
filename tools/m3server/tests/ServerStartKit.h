#pragma once

// A development server for one test: opened on its own data folder and listening on a free
// loopback port.

#include "tools/m3server/GameServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>

namespace m3::test {

// Opens the server on `folder` with the rest of `options` and starts it. A step that fails is a
// fatal failure of the test: callers wrap the call in ASSERT_NO_FATAL_FAILURE.
inline void StartServerIn(const std::filesystem::path& folder, std::unique_ptr<GameServer>& server,
                          GameServerOptions options = {}) {
    options.DataDir = folder;
    auto opened = GameServer::Open(std::move(options));
    ASSERT_TRUE(opened) << opened.error();
    server = std::move(opened).value();
    auto started = server->Start();
    ASSERT_TRUE(started) << started.error();
}

}  // namespace m3::test
