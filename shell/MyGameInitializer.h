#pragma once

// MyGameInitializer: the game's start-up. It names the classes the pipeline makes, in the game's
// order, whatever order their libraries registered them in: the game-start managers (then sorted
// by priority: the server client after the priority-0 ones, payments last), the managers made once
// resources and tables are up, and the nine permanent overlays. A listed class that has not been
// registered is not made; a listed class is made at its step even without the marker, and a
// marked class the list does not name comes after the listed ones.
//
// It loads the config tables as the table step, hands each overlay to the window handler as it is
// built, and routes the back key by the window handler's overlays: the first shown overlay that
// takes it, else nothing while a shown overlay blocks it, else the top page.
//
// At game start the page shortcuts and the scene flow get the server client's answers (network,
// log-in, the event list); what has not landed yet stays an empty call.
//
// Main thread only.

#include "core/app/GameInitializer.h"

#include <string_view>
#include <vector>

namespace m3 {

class MyGameInitializer : public GameInitializer {
public:
    static const std::vector<std::string_view>& GameStartClasses();
    static const std::vector<std::string_view>& AfterResourcesClasses();
    static const std::vector<std::string_view>& PermanentWindowClasses();

    void HandleSystemBack() override;
    std::vector<const plat::TypeInfo*> FindMarked(std::string_view marker) const override;

protected:
    void awake() override;
    plat::Task InitTable() override;
    void OnStartGame() override;
    void OnPermanentWindowCreated(plat::Component& window) override;
};

}  // namespace m3
