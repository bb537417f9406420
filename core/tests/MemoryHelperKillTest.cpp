/*
 * Kills a child process while it writes to the stores, then reopens the same folder and checks
 * that each store holds one complete round. Every value carries its round number, so a mix of two
 * rounds can be recognised. One test stops at each named write step, the other after varying
 * pauses.
 */
#include "core/app/AppPlatform.h"
#include "core/storage/MemoryHelper.h"
#include "core/storage/ProtectedStore.h"
#include "core/tests/TempFolder.h"

#include "platform/HeadlessRunner.h"
#include "platform/storage/Credentials.h"
#include "platform/tests/KillHarness.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace m3 {
namespace memory_helper_kill_test {

using MH = MemoryHelper;

// The letter repeats every 26 rounds, so the number at the end is what separates round 0 from
// round 26. The round must not be negative, or the character falls outside a to z.
std::string payload(int round) {
    return "[" + std::string(100000, static_cast<char>('a' + round % 26)) + std::to_string(round) + "]";
}

// Every runner on the same folder sees what earlier ones left there.
plat::PlatformOptions options(const std::filesystem::path& folder) {
    plat::PlatformOptions o = plat::HeadlessRunner::testOptions();
    o.persistentDataPath = folder;
    return o;
}

// One round of writes through the accessors: a secret (written at once) and two settings
// (written when the settings are saved).
void writeRound(plat::Platform& platform, int round) {
    MH::BindPhoneNumber("phone-" + std::to_string(round));
    MH::SetEnterGameTimes(round);
    MH::SetCachedReqContent(payload(round));
    (void)platform.prefs().save();
}

// Both files hold one whole round each, within the bounds, and nothing else is left behind.
void expectWholeRounds(const std::filesystem::path& folder, int lowest, int highest) {
    plat::HeadlessRunner runner(options(folder));
    AppPlatform::Scope playing(runner.platform());
    // Logged text like this would mean that a store file was found but could not be parsed.
    EXPECT_FALSE(runner.platform().log().contains("not valid JSON"));
    // This number predicts the content expected below, so settings mixed from two rounds fail.
    const int round = MH::GetEnterGameTimes();
    EXPECT_GE(round, lowest);
    EXPECT_LE(round, highest);
    EXPECT_EQ(MH::GetCachedReqContent(), payload(round));
    const std::string phone = MH::GetPhoneNumber().value_or("none");
    // Guards the parsing below: a missing secret becomes "none" and stops here, before std::stoi
    // could throw.
    ASSERT_EQ(phone.rfind("phone-", 0), 0u) << phone;
    const int secretRound = std::stoi(phone.substr(6));
    EXPECT_GE(secretRound, lowest);
    EXPECT_LE(secretRound, highest + 1);  // the secret is written before the settings
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
    // One file per store; a leftover temporary file would make three.
    EXPECT_EQ(files, 2u);
}

TEST(MemoryHelperKillTest, KillAtEveryStepOfAStoreWriteLeavesTheOldOrTheNewStore) {
    const plat::WriteStep steps[] = {plat::WriteStep::TempCreated, plat::WriteStep::HalfWritten,
                                     plat::WriteStep::Written, plat::WriteStep::Synced,
                                     plat::WriteStep::Renamed};
    for (const bool inSecret : {true, false}) {
        for (const plat::WriteStep step : steps) {
            SCOPED_TRACE(std::string(inSecret ? "credentials" : "settings") + " step " +
                         std::to_string(static_cast<int>(step)));
            test::TempFolder data;
            {
                // The inner block closes this runner before the child opens the folder.
                plat::HeadlessRunner runner(options(data.path()));
                AppPlatform::Scope playing(runner.platform());
                writeRound(runner.platform(), 1);
                writeRound(runner.platform(), 2);
            }
            const int status = plat::test::inChild([&] {
                plat::HeadlessRunner runner(options(data.path()));
                AppPlatform::Scope playing(runner.platform());
                auto kill = [step](plat::WriteStep at) {
                    if (at == step) raise(SIGKILL);
                };
                // Only the chosen store gets the hook, so the other one writes undisturbed.
                if (inSecret) {
                    ProtectedStore::Current()->setWriteHook(kill);
                } else {
                    runner.platform().prefs().setWriteHook(kill);
                }
                writeRound(runner.platform(), 3);
            });
            ASSERT_TRUE(plat::test::killedBySigkill(status)) << "the writer was not stopped at its step";
            // Only after the rename can round 3 be in place. A kill at Synced in the settings
            // leaves settings 2 and secret 3.
            const bool renamed = step == plat::WriteStep::Renamed;
            // Killed in the secret's write, the settings keep round 2; in the settings' write,
            // the secret is already round 3.
            expectWholeRounds(data.path(), 2, inSecret || !renamed ? 2 : 3);
        }
    }
}

TEST(MemoryHelperKillTest, KillAtRandomMomentsNeverLeavesABrokenStore) {
    test::TempFolder data;
    {
        plat::HeadlessRunner runner(options(data.path()));
        AppPlatform::Scope playing(runner.platform());
        writeRound(runner.platform(), 0);
    }
    // A fixed seed repeats the same pauses on the same standard library.
    std::mt19937 random(20261227);
    std::uniform_int_distribution<unsigned> pause(0, 4000);  // microseconds
    for (int attempt = 0; attempt < 12; ++attempt) {
        SCOPED_TRACE(attempt);
        const int status = plat::test::killWhileWriting(
            [&](const std::function<void()>& ready) {
                plat::HeadlessRunner runner(options(data.path()));
                AppPlatform::Scope playing(runner.platform());
                // Continues from the round that survived the last kill, so the numbers keep rising
                // across attempts.
                const int start = MH::GetEnterGameTimes() + 1;
                for (int round = start; round < start + 100000; ++round) {
                    writeRound(runner.platform(), round);
                    // Called once per child, after its first complete round.
                    if (round == start) ready();
                }
            },
            pause(random));
        ASSERT_TRUE(plat::test::killedBySigkill(status));
        // The surviving round can't be predicted, so the bounds are wide and the matching content
        // does the real checking.
        expectWholeRounds(data.path(), 0, 1000000);
    }
}

}  // namespace memory_helper_kill_test
}  // namespace m3
