/*
 * Checks the mail rules as plain functions, with no page, fixture or mail source behind them. Each
 * test feeds values straight in, mostly from a table whose rows sit on both sides of a limit, such
 * as fourteen and fifteen characters or one day and a second more.
 */
#include "pages/profile/MailRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace mail_rules_test {

EmailInfo mail(const char* id, std::int32_t type, const char* awards = "") {
    EmailInfo m;
    m.id = id;
    m.type = type;
    m.awards = awards;
    return m;
}

TEST(MailRulesTest, ServerTypesMapToKindsAndSortByKindThenAwardsFirst) {
    EXPECT_EQ(mail_rules::KindOf(3), EEmailType::Operation);
    EXPECT_EQ(mail_rules::KindOf(2), EEmailType::SystemEmail);
    // Types with no kind of their own, even a negative one, fall back to a system mail.
    EXPECT_EQ(mail_rules::KindOf(7), EEmailType::SystemEmail);
    EXPECT_EQ(mail_rules::KindOf(-1), EEmailType::SystemEmail);
    EXPECT_EQ(mail_rules::KindOf(1), EEmailType::FriendEnergyEmail);
    EXPECT_EQ(mail_rules::KindOf(5), EEmailType::JoinTeam);
    std::vector<EmailInfo> mails = {mail("op", 3), mail("sys2", 2), mail("team", 5),
                                    mail("sys7", 7, "Gold=1"), mail("life", 1)};
    mail_rules::Sort(mails);
    std::vector<std::string> ids;
    for (const EmailInfo& m : mails) ids.push_back(m.id);
    // sys7 came in after sys2 but has awards, so it leads their shared kind. The kinds themselves
    // run system, friend's energy, operation, join team.
    EXPECT_EQ(ids, (std::vector<std::string>{"sys7", "sys2", "life", "op", "team"}));
}

TEST(MailRulesTest, ContentOverFourteenCharactersIsCutByCharacters) {
    struct Case {
        std::string content;
        std::string shown;
    };
    // Fourteen Chinese characters take 42 bytes in UTF-8 and still pass uncut, so the limit counts
    // characters and not bytes. The last row ends in the first byte of a three-byte character
    // whose other two are absent.
    const Case cases[] = {
        {"abcdefghijklmn", "abcdefghijklmn"},
        {"abcdefghijklmno", "abcdefghijklmn..."},
        {"一二三四五六七八九十一二三四", "一二三四五六七八九十一二三四"},
        {"一二三四五六七八九十一二三四五", "一二三四五六七八九十一二三四..."},
        {"", ""},
        {std::string("ab\xE4", 3), std::string("ab\xE4", 3)},  // a cut character stays as it came
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(mail_rules::FormatContent(c.content), c.shown);
    }
}

TEST(MailRulesTest, AwardSyncTitlesBySource) {
    struct Case {
        const char* from;
        const char* key;
    };
    // The last three rows share the general title, which also serves an empty source.
    const Case cases[] = {{"spin", "rotary_mail"},
                          {"order_patch", "shop_mail"},
                          {"everyday_task", "quest_mail_text"},
                          {"noob_awards", "newbox_mail"},
                          {"daily", "dailyrewards_mail"},
                          {"video", "battle_mail_gift"},
                          {"background_all", "battle_mail_gift"},
                          {"", "battle_mail_gift"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(mail_rules::LocalizeKeyOf(c.from), c.key);
    }
}

TEST(MailRulesTest, TheAwardPanelRisesByRowsPastFourAwards) {
    struct Case {
        std::size_t awards;
        bool moves;
        float y;
    };
    // Four awards leave the panel where it is, so that row's y is not used. The steps are uneven,
    // 20 from five to six but 140 from eight to nine, so a value between rows cannot be
    // interpolated.
    const Case cases[] = {{4, false, 0},  {5, true, 140}, {6, true, 160},
                          {8, true, 220}, {9, true, 360}, {12, true, 440}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.awards);
        EXPECT_EQ(mail_rules::MovesAwardPanel(c.awards), c.moves);
        // AwardPanelY is asked only for counts that move the panel.
        if (c.moves) {
            EXPECT_EQ(mail_rules::AwardPanelY(c.awards), c.y);
        }
    }
}

TEST(MailRulesTest, TheCountdownShowsClockTimeUpToADayAndDaysAndHoursPastIt) {
    CustomUtility::TimeHelper words;
    // The unit letters are set by hand, so the texts do not depend on a loaded language.
    words.InitLocalization("d", "h", "m", "s");
    struct Case {
        std::int64_t left;
        const char* text;
    };
    // 86400 is the last value in clock form. One second more gives 1d, with the zero hours left
    // out. 2 * 86400 + 7200 + 59 gives 2d 2h, as minutes and seconds are dropped past a day. A
    // negative rest counts as zero.
    const Case cases[] = {{0, "00:00:00"},    {5, "00:00:05"},     {599, "00:09:59"},
                          {3600, "01:00:00"}, {86399, "23:59:59"}, {86400, "24:00:00"},
                          {86401, "1d"},      {90000, "1d 1h"},    {2 * 86400 + 7200 + 59, "2d 2h"},
                          {-3, "00:00:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(mail_rules::CountdownText(c.left, words), c.text);
    }
}

}  // namespace mail_rules_test
}  // namespace m3
