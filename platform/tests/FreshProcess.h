#pragma once

// A test's game run as a process of its own: the test program starts itself again (fork and exec)
// in a named role, which runs before any test and exits. A fork alone copies the parent's memory
// with the locks its other threads (a server's, a web client's) held at that instant, and its open
// connections; a fresh process inherits neither, only the standard streams and a pipe for "ready".

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace m3::plat::test {

// A role gets its argument and a ready() to call once; what it returns is its exit status.
using FreshRole = std::function<int(const std::string& argument, const std::function<void()>& ready)>;

inline constexpr const char* kFreshRoleVariable = "M3_TEST_FRESH_ROLE";
inline constexpr const char* kFreshArgumentVariable = "M3_TEST_FRESH_ARGUMENT";
inline constexpr int kFreshReadyFd = 3;

inline std::map<std::string, FreshRole>& freshRoles() {
    static std::map<std::string, FreshRole> roles;
    return roles;
}

// Registers a role at static initialisation (the value is for a namespace-scope constant).
inline bool addFreshRole(const std::string& name, FreshRole role) {
    return freshRoles().emplace(name, std::move(role)).second;
}

// Runs in every start of the program: in a fresh process it plays its role and exits before the
// first test; in any other it does nothing.
class FreshRoleEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const char* name = std::getenv(kFreshRoleVariable);
        if (name == nullptr) return;
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() == 1) _exit(4);  // the test that started it is gone already
        const char* argument = std::getenv(kFreshArgumentVariable);
        const auto found = freshRoles().find(name);
        if (found == freshRoles().end()) {
            std::fprintf(stderr, "no role %s in this program\n", name);
            _exit(5);
        }
        bool told = false;
        const int status = found->second(argument ? argument : "", [&told] {
            if (told) return;
            told = true;
            (void)!write(kFreshReadyFd, "r", 1);
            close(kFreshReadyFd);
        });
        std::fflush(nullptr);
        _exit(status);
    }
};

inline ::testing::Environment* const freshRoleEnvironment =
    ::testing::AddGlobalTestEnvironment(new FreshRoleEnvironment);

// This program started again in a role, from the running test (so that it has a test to run and
// so runs its environments). Ends the process, if still running, when it goes. A role killed
// leaves its temporary folders: give it one of the test's (tempFolder), which the test removes.
class FreshProcess {
public:
    FreshProcess(const std::string& role, const std::string& argument, const std::string& tempFolder = "") {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter = std::string("--gtest_filter=") + (test ? test->test_suite_name() : "") +
                                   "." + (test ? test->name() : "");
        std::vector<std::string> variables;
        for (char** v = environ; *v != nullptr; ++v) {
            const std::string variable = *v;
            if (!variable.starts_with(std::string(kFreshRoleVariable) + "=") &&
                !variable.starts_with(std::string(kFreshArgumentVariable) + "=") &&
                (tempFolder.empty() || !variable.starts_with("TMPDIR=")))
                variables.push_back(variable);
        }
        if (!tempFolder.empty()) variables.push_back("TMPDIR=" + tempFolder);
        variables.push_back(std::string(kFreshRoleVariable) + "=" + role);
        variables.push_back(std::string(kFreshArgumentVariable) + "=" + argument);
        std::vector<char*> envp;
        for (std::string& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::string program = "/proc/self/exe";
        std::string brief = "--gtest_brief=1";
        std::vector<char*> argv = {program.data(), const_cast<char*>(filter.c_str()), brief.data(), nullptr};

        int ends[2];
        if (pipe(ends) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], kFreshReadyFd);
        // Nothing else of this process's: not its server's sockets, not its clients' connections.
        posix_spawn_file_actions_addclosefrom_np(&actions, kFreshReadyFd + 1);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        readyEnd_ = ends[0];
    }
    ~FreshProcess() {
        if (pid_ > 0 && !ended_) (void)kill();
        if (readyEnd_ >= 0) close(readyEnd_);
    }
    FreshProcess(const FreshProcess&) = delete;
    FreshProcess& operator=(const FreshProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // True once the role called ready(); false when it ended first or took over limit.
    bool waitReady(std::chrono::seconds limit = std::chrono::seconds(120)) {
        if (readyEnd_ < 0) return false;
        pollfd end{readyEnd_, POLLIN, 0};
        char byte;
        const bool ready =
            poll(&end, 1, static_cast<int>(limit.count() * 1000)) == 1 && read(readyEnd_, &byte, 1) == 1;
        close(readyEnd_);
        readyEnd_ = -1;
        return ready;
    }
    // Whether it has ended, without waiting; its status in status().
    bool ended() {
        if (!ended_ && pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
        return ended_ || pid_ <= 0;
    }
    // SIGKILL now; the wait status.
    int kill() {
        if (pid_ > 0 && !ended()) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
            ended_ = true;
        }
        return status_;
    }
    // Its end, within limit; a role still running then is killed and the test fails.
    int wait(std::chrono::seconds limit = std::chrono::minutes(5)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!ended()) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the fresh process hung; killed after " << limit.count() << " s";
                return kill();
            }
            usleep(10'000);
        }
        return status_;
    }
    int status() const { return status_; }

private:
    pid_t pid_ = -1;
    int readyEnd_ = -1;
    int status_ = -1;
    bool ended_ = false;
};

}  // namespace m3::plat::test
