#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: m3sim config FILE.yaml\n");
        return 2;
    }
    (void)argv;
    return 0;
}
