#pragma once

// What the in-process game roads share: a folder of their own, a returning player's data, the
// headless options, and reading and pressing the shown pages.

#include "app/GameOptions.h"

#include "data/UserData.h"
#include "data/UserDataManager.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/WindowHandler.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace m3::app::road {

// A folder of its own under the system's temporary folder, removed at the end.
struct Folder {
    explicit Folder(const std::string& prefix) {
        path = std::filesystem::temp_directory_path() / (prefix + std::to_string(std::random_device()()));
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::filesystem::path path;
};

// A player past that level with five lives, who accepted the privacy terms on an earlier start.
inline bool writeReturningPlayer(const std::filesystem::path& data, std::int32_t passed) {
    UserData archive;
    archive.MaxPassLevelId = passed;
    archive.Energy = 5;
    if (!UserDataManager::WriteArchive((data / "UserData").string(), archive.ToArchiveText()).ok)
        return false;
    std::ofstream(data / "prefs.json")
        << R"({"format": 1, "ints": {"AcceptPrivacyInfo": 1}, "floats": {}, "strings": {}})";
    return true;
}

// A named player past level 20 (teams open at 15) with five lives and that much gold.
inline bool writeNamedPlayer(const std::filesystem::path& data, std::int32_t gold) {
    UserData archive;
    archive.MaxPassLevelId = 20;
    archive.Energy = 5;
    archive.Gold = gold;
    archive.UserName = "Rosa";
    archive.IsChangedUserName = true;
    if (!UserDataManager::WriteArchive((data / "UserData").string(), archive.ToArchiveText()).ok)
        return false;
    std::ofstream(data / "prefs.json")
        << R"({"format": 1, "ints": {"AcceptPrivacyInfo": 1}, "floats": {}, "strings": {}})";
    return true;
}

// Headless, on fixed steps, the build's packed data and tables.
inline GameOptions headless(const std::filesystem::path& data, std::uint64_t seed, std::int64_t frames,
                            const std::filesystem::path& shipped = M3_PACKED_DIR) {
    GameOptions o;
    o.headless = true;
    o.fixedStep = true;
    o.data = data;
    o.shipped = shipped;
    o.tables = M3_TABLE_DIR;
    o.seed = seed;
    o.frames = frames;
    return o;
}

// The open page of that name while it is shown; null otherwise.
template <class T = ui::UIBase>
T* shownPage(const std::string& name) {
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    ui::UIWindow* window = windows ? windows->GetWindow(name) : nullptr;
    ui::UIBase* page = window ? window->TargetUIBase.get() : nullptr;
    return page && page->node().activeInHierarchy() ? dynamic_cast<T*>(page) : nullptr;
}

// Presses the page's button at path when it is shown and takes clicks.
inline bool press(ui::UIBase& page, const std::string& path) {
    plat::Node* node = page.node().find(path);
    plat::Button* button = node ? node->getComponent<plat::Button>() : nullptr;
    if (button == nullptr || !node->activeInHierarchy() || !button->isInteractable()) return false;
    button->press();
    return true;
}

// A road's step and since when its wait began: a step moves on once what it waits for has held for
// some frames.
template <class Step>
struct Steps {
    Step step;
    std::int64_t since = 0;

    bool settled(bool ready, std::int64_t frame, std::int64_t wait) {
        if (!ready) return false;
        if (since == 0) since = frame;
        return frame - since >= wait;
    }
    void next(Step s) {
        step = s;
        since = 0;
    }
};

}  // namespace m3::app::road
