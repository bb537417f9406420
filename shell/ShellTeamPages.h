#pragma once

// The team pages' services in the game: the team manager and socket client of the run's socket
// component, the battle pass from the game server's client and the gold store from the UI
// controller, each looked up when asked (none while its owner is missing).

namespace m3 {

// Installs the game's team page services; once is enough, again changes nothing.
void InstallShellTeamPages();

}  // namespace m3
