#pragma once

// The battle pass pages' services in the game: the pointer guide of the guide manager and the
// player's countdowns, each looked up when asked (nothing while its owner is missing).

namespace m3 {

// Installs the game's battle pass page services; again changes nothing.
void InstallShellBattlePassPages();

}  // namespace m3
