#pragma once

// Crash tests of stored files: run a writer in a forked child and kill it at a chosen step of
// its write or at a random moment, then check what the parent finds on disk.

#include <functional>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace m3::plat::test {

// Runs body in a child process; returns its wait status.
inline int inChild(const std::function<void()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

inline bool killedBySigkill(int status) {
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Runs loop (which writes for ever and calls ready() after its first write) in a child, kills it
// after pauseMicros and returns its wait status.
inline int killWhileWriting(const std::function<void(const std::function<void()>& ready)>& loop,
                            unsigned pauseMicros) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(pipeEnds[0]);
        loop([&] { (void)!write(pipeEnds[1], "r", 1); });
        _exit(0);
    }
    close(pipeEnds[1]);
    char byte;
    const bool started = read(pipeEnds[0], &byte, 1) == 1;
    close(pipeEnds[0]);
    if (started) usleep(pauseMicros);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

}  // namespace m3::plat::test
