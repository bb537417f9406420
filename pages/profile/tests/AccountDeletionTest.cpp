/*
 * Checks two rules of account deletion as plain functions, with no page open: which typed text
 * counts as the confirm word, and which folder path may be wiped.
 */
#include "pages/profile/AccountDeletion.h"

#include <gtest/gtest.h>

#include <string>

namespace m3 {
namespace account_deletion_test {

TEST(AccountDeletionTest, TheConfirmWordCountsInAnyLetterCaseAndNothingElse) {
    struct Case {
        const char* typed;
        const char* word;
        bool confirmed;
    };
    // The whole text must match, so a trailing space or a missing last letter fails. An empty word
    // confirms nothing, not even an empty field.
    const Case cases[] = {
        {"confirm", "Confirm", true},   {"CONFIRM", "Confirm", true},
        {"cOnFiRm", "Confirm", true},   {"确认", "确认", true},
        {"confirm ", "Confirm", false}, {"confir", "Confirm", false},
        {"", "Confirm", false},         {"", "", false},
        {"delete", "Confirm", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(account_deletion::IsConfirmed(c.typed, c.word), c.confirmed);
    }
}

TEST(AccountDeletionTest, OnlyAnAbsoluteFolderBelowTheRootMayBeWiped) {
    struct Case {
        const char* folder;
        bool wipeable;
    };
    // "//" and "/tmp/.." are absolute but both lead to the root, so a check for a leading slash or
    // for exactly "/" would not be enough.
    const Case cases[] = {{"/home/p/.local/share/game", true},
                          {"/data", true},
                          {"", false},
                          {"/", false},
                          {"//", false},
                          {"/tmp/..", false},
                          {"relative/data", false},
                          {".", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(account_deletion::IsWipeableFolder(c.folder), c.wipeable);
    }
}

}  // namespace account_deletion_test
}  // namespace m3
