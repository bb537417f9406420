// match3: the game. match3 --help shows the options.

#include "app/GameApp.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return m3::app::gameMain(args, M3_PACKED_DIR, M3_TABLE_DIR);
}
