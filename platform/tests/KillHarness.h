#pragma once

// Crash tests of stored files: run a writer in a forked child and kill it at a chosen step of
// its write or at a random moment, then check what the parent finds on disk.

#include "platform/base/Log.h"
#include "platform/storage/Files.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace m3::plat::test {

// Runs body in a child process; returns its wait status. A child still running after five
// minutes is killed and the test fails: a forked child can hang for good on a lock another
// thread of the parent held at the fork, and a hung test is worse than a failed one.
inline int inChild(const std::function<void()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        body();
        _exit(0);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the child process hung; killed after five minutes";
            return status;
        }
        usleep(10'000);
    }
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

// For each step of an atomic write: a store at fileName holds round 2 (after round 1), a child
// writing round 3 is killed at that step, and check(file, round) is asked to find round 2 until
// the rename and round 3 from it. Store is built from (Log&, path) and has load() and
// setWriteHook().
template <class Store>
void killAtEveryWriteStep(const char* fileName, void (*writeRound)(Store&, int),
                          void (*check)(const std::filesystem::path& file, int round)) {
    const struct {
        WriteStep step;
        int expectedRound;
    } cases[] = {
        {WriteStep::TempCreated, 2}, {WriteStep::HalfWritten, 2}, {WriteStep::Written, 2},
        {WriteStep::Synced, 2},      {WriteStep::Renamed, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        TempFolder scratch;
        const std::filesystem::path path = scratch.path() / fileName;
        {
            Log quiet(false, false);
            Store store(quiet, path);
            writeRound(store, 1);
            writeRound(store, 2);
        }
        const int status = inChild([&] {
            Log quiet(false, false);
            Store store(quiet, path);
            (void)store.load();
            store.setWriteHook([&](WriteStep step) {
                if (step == c.step) raise(SIGKILL);
            });
            writeRound(store, 3);
        });
        ASSERT_TRUE(killedBySigkill(status)) << "the writer was not stopped at its step";
        check(path, c.expectedRound);
    }
}

}  // namespace m3::plat::test
