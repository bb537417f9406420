/*
 * Passes the battle's page requests to the window handler that is current at the moment of each
 * call. Nothing is cached between calls, so without a handler a request is dropped, and opening a
 * page is the one case that logs it.
 */
#include "shell/ShellBattlePages.h"

#include "shell/PageHelpers.h"

#include "ui/framework/WindowHandler.h"

#include "core/log/LogUtil.h"

#include <any>
#include <string>
#include <utility>

namespace m3 {

void ShellBattlePages::OpenPage(std::string_view pageName, const std::vector<std::int32_t>& args,
                                std::function<void()> onClosed) {
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    // On this path onClosed is discarded without being run, so a caller can't take it as a sign
    // that the page was shown.
    if (windows == nullptr) {
        LogUtil::LogError("ShellBattlePages: no window handler to open " + std::string(pageName));
        return;
    }
    ui::WindowArgs pageArgs;
    for (const std::int32_t arg : args) pageArgs.emplace_back(arg);
    windows->ShowWindow(std::string(pageName), std::move(pageArgs), {},
                        AfterClose("ShellBattlePages." + std::string(pageName), std::move(onClosed)));
}

void ShellBattlePages::ReturnToPage(std::string_view pageName) {
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->ReturnBack(std::string(pageName));
}

void ShellBattlePages::BlockInput(bool blocked) {
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->BlockInteract(blocked);
}

}  // namespace m3
