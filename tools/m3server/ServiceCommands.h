#pragma once

// The m3server commands that prepare the player services by hand: a mail for a player, and a gift
// code. Each prints one line and answers the exit code (0 done, 1 no such player, 2 bad
// arguments or a fault, with one line on stderr). Neither prints a gift code.

namespace m3 {

// mail --data DIR --user ID --award TEXT [--life] [--from NAME]: prints the mail's id.
int RunMailCommand(int argc, char** argv);
// cdkey --data DIR --code CODE --award TEXT [--level N]: adds or replaces the code.
int RunCDKeyCommand(int argc, char** argv);

}  // namespace m3
