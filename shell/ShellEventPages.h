#pragma once

// The ranking-event pages' hooks in the game: the level page and the name question through the UI
// controller, the countdowns of the shell's wiring, prices and purchases through the purchase
// front, and the head widget filled by the profile's head. Each looked up when called (nothing while
// its owner is missing).

namespace m3 {

// Installs the game's event page hooks; again changes nothing.
void InstallShellEventPages();

}  // namespace m3
