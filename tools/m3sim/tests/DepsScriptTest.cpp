// Runs scripts/deps.sh (sourced by run.sh and test.sh) against stand-in system commands: what
// it installs as root, and the line it leaves a user without root to run on a fresh machine.

#include "tools/m3sim/tests/M3simProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace m3sim {
namespace deps_script_test {

namespace fs = std::filesystem;
using tests::readText;
using tests::writeText;

class DepsScriptTest : public testing::Test {
protected:
    DepsScriptTest() {
        dir_ = tests::freshTestDir("m3_deps_");
        fs::create_directories(dir_ / "bin");
        // Only these commands are on PATH: no sudo, and apt-get only records its calls.
        script("id", "[ \"$1\" = -u ] && echo \"$FAKE_UID\"");
        script("dpkg-query", "[ -n \"$FAKE_INSTALLED\" ] && echo 'install ok installed'");
        // Appending keeps the calls of one run in order, one per line, so a case can match update
        // followed by install.
        script("apt-get", "echo \"apt-get $*\" >> \"$APT_LOG\"");
        const char* grep = fs::exists("/usr/bin/grep") ? "/usr/bin/grep" : "/bin/grep";
        // The real grep, linked here because PATH names no system directory.
        fs::create_symlink(grep, dir_ / "bin" / "grep");
    }
    ~DepsScriptTest() override { fs::remove_all(dir_); }

    // The shebang names bash by its full path, since bash is not on the PATH the script runs with;
    // owner_all adds the execute bit.
    void script(const std::string& name, const std::string& body) {
        const fs::path path = dir_ / "bin" / name;
        writeText(path, "#!/bin/bash\n" + body + "\n");
        fs::permissions(path, fs::perms::owner_all);
    }

    struct Run {
        int code = -1;
        std::string err;
        std::string aptLog;
    };

    // Sources the script in a new bash started from the source directory, because its path is
    // relative. env -i empties the environment, so the caller's variables cannot change the
    // result.
    Run install(const std::string& uid, bool installed) {
        const std::string command = "cd '" + tests::sourceDir().string() + "' && env -i PATH='" +
                                    (dir_ / "bin").string() + "' FAKE_UID=" + uid +
                                    " FAKE_INSTALLED=" + (installed ? "1" : "") + " APT_LOG='" +
                                    (dir_ / "apt.log").string() +
                                    "' /bin/bash -c '. scripts/deps.sh && m3_install_deps' >/dev/null 2>'" +
                                    (dir_ / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        Run run;
        // system() returns a wait status, not an exit code: on Linux an exit with 1 arrives as
        // 256. A shell that did not exit normally gives -1, which no case expects.
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = readText(dir_ / "err.txt");
        run.aptLog = fs::exists(dir_ / "apt.log") ? readText(dir_ / "apt.log") : "";
        return run;
    }

    fs::path dir_;
};

TEST_F(DepsScriptTest, InstallsAsRootAndOtherwisePrintsALineThatWorksOnAFreshMachine) {
    const struct {
        const char* uid;
        bool installed;
        int code;
        const char* aptLog;  // a fragment of apt-get's calls, empty for none
        const char* err;     // a fragment of stderr, empty for none
    } kCases[] = {
        {"0", false, 0, "apt-get update -qq\napt-get install -y -qq --no-install-recommends cmake g++ ", ""},
        {"0", true, 0, "", ""},
        {"1000", false, 1, "", "\n  apt-get update && apt-get install -y cmake g++ "},
        {"1000", true, 0, "", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("uid ") + c.uid + (c.installed ? ", all installed" : ", all missing"));
        fs::remove(dir_ / "apt.log");
        const Run run = install(c.uid, c.installed);
        EXPECT_EQ(run.code, c.code) << run.err;
        // find() reports an empty fragment at position 0 of every string, so expected silence
        // needs its own check.
        if (*c.aptLog == '\0') {
            EXPECT_TRUE(run.aptLog.empty()) << run.aptLog;
        } else {
            EXPECT_NE(run.aptLog.find(c.aptLog), std::string::npos) << run.aptLog;
        }
        if (*c.err == '\0') {
            EXPECT_TRUE(run.err.empty()) << run.err;
        } else {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        }
    }
}

}  // namespace deps_script_test
}  // namespace m3sim
