/*
 * Runs the look rules of a ranking row through RankingRowLook's static calls, and the building of
 * list entries through OwnIndex and MakeRankingEntries. The look tests make bare text, image and
 * plain nodes under the fixture's holder, pass them to a call, then read back sprite, text, scale
 * and active flag. The same nodes serve several calls within a test, so each call has to overwrite
 * or hide what the one before it left. The entry test needs no nodes: it feeds lists of members in
 * and compares the entries with them index by index.
 */
#include "pages/events/RankingRowLook.h"

#include "pages/events/RankingEntries.h"
#include "pages/events/tests/EventPagesFixture.h"

#include "net/api/Activity_Medal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace ranking_row_look_test {

using events::RankingRowLook;

class RankingRowLookTest : public testkit::EventPagesFixture {
protected:
    RankingRowLookTest() : EventPagesFixture({}) {}

    // The caller picks the starting rich text flag, so a test can begin from the state that the
    // call under test has to change.
    plat::Text& makeText(bool rich) {
        plat::Node& n = holder->createChild("T" + std::to_string(next++));
        n.addComponent<plat::RectTransform>();
        plat::Text& t = n.addComponent<plat::Text>();
        t.setRichText(rich);
        return t;
    }
    plat::Image& makeImage() {
        plat::Node& n = holder->createChild("I" + std::to_string(next++));
        n.addComponent<plat::RectTransform>();
        return n.addComponent<plat::Image>();
    }
    // One counter serves texts and images alike, so the node names under the holder never repeat:
    // a text and then an image become T0 and I1.
    int next = 0;
};

TEST_F(RankingRowLookTest, NamesAreDefaultedCutToTwentyFourCharactersAndKeptAsTyped) {
    // The two tags take 18 characters, so the cut at 24 keeps both of them and six of the 2048
    // x's.
    const std::string markup = "</color><size=400>" + std::string(2048, 'x');
    struct Case {
        std::string name;
        std::string shown;
    };
    // 24 characters stay whole and the 25th brings the ellipsis. The Chinese name has 26
    // characters of three UTF-8 bytes each; its first 24 must survive, so the limit counts
    // characters and not bytes.
    const std::vector<Case> cases = {
        {"", "Player"},
        {"Ann", "Ann"},
        {std::string(24, 'a'), std::string(24, 'a')},
        {std::string(25, 'a'), std::string(24, 'a') + "…"},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六",
         "一二三四五六七八九十一二三四五六七八九十一二三四…"},
        {markup, markup.substr(0, 24) + "…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 40));
        EXPECT_EQ(RankingRowLook::ShowName(c.name), c.shown);
    }
    // A text field that read rich text shows the markup as typed.
    plat::Text& rich = makeText(true);
    // The field starts with rich text on, so the check below passes only if SetPlayerText itself
    // turns it off.
    RankingRowLook::SetPlayerText(&rich, RankingRowLook::ShowName(markup));
    EXPECT_FALSE(rich.richText());
    EXPECT_EQ(rich.text(), markup.substr(0, 24) + "…");
}

TEST_F(RankingRowLookTest, PlacesShowMedalsNumbersByWidthOrNothing) {
    struct Case {
        std::int32_t place;
        const char* medal;  // "" for the number or nothing
        bool number;
        float scale;
    };
    // The values sit on both sides of each border: 3 is the last medal and 4 the first number, 9
    // and 10 part full size from 0.85, 99 and 100 part 0.85 from 0.7. Six digits shrink no further
    // than three, and places of 0 and below show neither medal nor number.
    const Case cases[] = {{-3, "", false, 1.0f},
                          {0, "", false, 1.0f},
                          {1, "ranking_icon_1", false, 1.0f},
                          {2, "ranking_icon_2", false, 1.0f},
                          {3, "ranking_icon_3", false, 1.0f},
                          {4, "", true, 1.0f},
                          {9, "", true, 1.0f},
                          {10, "", true, 0.85f},
                          {99, "", true, 0.85f},
                          {100, "", true, 0.7f},
                          {123456, "", true, 0.7f}};
    plat::Image& medal = makeImage();
    plat::Text& number = makeText(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        // All cases share this node, so the scale left by the case before is cleared first.
        number.node().transform().setLocalScale({1, 1, 1});
        RankingRowLook::ShowPlace(&medal, &number, c.place, true);
        // An empty medal string starts with its terminating zero, so this expects a hidden medal
        // for it.
        EXPECT_EQ(medal.node().activeSelf(), *c.medal != 0);
        EXPECT_EQ(number.node().activeSelf(), c.number);
        // A hidden medal may still hold the sprite of an earlier case, so the sprite counts only
        // while it is shown.
        if (*c.medal) {
            EXPECT_EQ(spriteOf(&medal), c.medal);
        }
        if (c.number) {
            EXPECT_EQ(number.text(), std::to_string(c.place));
            EXPECT_FLOAT_EQ(number.node().transform().localScale().x, c.scale);
        }
    }
    // Without the width rule a long place keeps its scale.
    number.node().transform().setLocalScale({1, 1, 1});
    RankingRowLook::ShowPlace(&medal, &number, 100, false);
    EXPECT_FLOAT_EQ(number.node().transform().localScale().x, 1.0f);
}

TEST_F(RankingRowLookTest, HeadFramesFollowTheOwnStateOrTheMembersTag) {
    // Only the flag picks the frame; id and scale must come through unchanged, which the 0.55
    // makes visible.
    EXPECT_EQ(RankingRowLook::OwnHead("h_me", true, 0.55f),
              (events::RankingHead{"h_me", "set_face_k_3", 0.55f}));
    EXPECT_EQ(RankingRowLook::OwnHead("h_me", false, 1.0f),
              (events::RankingHead{"h_me", "set_face_k_2", 1.0f}));
    // Tags 1 to 3 share one frame. 0 and 4 lie just outside that range and fall back to the plain
    // one.
    for (auto [tag, frame] :
         {std::pair{0, "set_face_k_2"}, std::pair{1, "set_face_k_3"}, std::pair{2, "set_face_k_3"},
          std::pair{3, "set_face_k_3"}, std::pair{4, "set_face_k_2"}}) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(RankingRowLook::OtherHead("h_7", tag, 1.0f).Frame, frame);
    }
}

TEST_F(RankingRowLookTest, BackgroundsAndHighlightsMarkOnlyTheOwnRow) {
    plat::Image& bg = makeImage();
    plat::Node& light = holder->createChild("Light");
    plat::Node& mine = holder->createChild("Mine");
    RankingRowLook::ShowBackground(&bg, true);
    RankingRowLook::ShowHighlight(&light, &mine, true);
    EXPECT_EQ(spriteOf(&bg), "list_bg_g");
    EXPECT_FALSE(light.activeSelf());
    EXPECT_TRUE(mine.activeSelf());
    // The same nodes now go from own to other, so each call must also undo what it set: the
    // background changes back and the two highlights swap.
    RankingRowLook::ShowBackground(&bg, false);
    RankingRowLook::ShowHighlight(&light, &mine, false);
    EXPECT_EQ(spriteOf(&bg), "list_bg_w");
    EXPECT_TRUE(light.activeSelf());
    EXPECT_FALSE(mine.activeSelf());
}

using Member = NewMedalActivityPlayerData;

// The name comes from the rank, so two members of equal rank and flag are alike in every field set
// here.
Member member(std::int32_t rank, bool self = false) {
    Member m;
    m.rank = rank;
    m.name = "m" + std::to_string(rank);
    m.is_self = self;
    return m;
}

TEST_F(RankingRowLookTest, HostileRoomsKeepListOrderAndFindTheOwnEntryByIndex) {
    struct Case {
        const char* what;
        std::vector<Member> members;
        std::int32_t own;
    };
    std::vector<Member> big;
    // Index 7654 holds rank 7655, so an own entry looked up by rank instead of by index would be
    // off by one.
    for (int i = 0; i < 10'000; ++i) big.push_back(member(i + 1, i == 7'654));
    // With two is_self flags the first one wins, so index 1 is expected and index 2 is an ordinary
    // entry. The own member counts even at rank -2, and -1 stands for no own entry, the empty room
    // included.
    const std::vector<Case> cases = {
        {"repeated places", {member(1), member(1), member(1, true), member(4)}, 2},
        {"a gap", {member(1), member(5, true), member(9)}, 1},
        {"no own entry", {member(1), member(2)}, -1},
        {"two is_self", {member(3), member(1, true), member(2, true)}, 1},
        {"places of 0 and below", {member(0), member(-2, true)}, 1},
        {"ten thousand members", big, 7'654},
        {"empty room", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(events::OwnIndex(c.members), c.own);
        const auto entries = events::MakeRankingEntries(c.members);
        // An assertion and not an expectation: the loop below uses one index for both lists and
        // must not run when their sizes differ.
        ASSERT_EQ(entries.size(), c.members.size());
        // Counting the Own flags shows that a second is_self member does not become a second own
        // entry.
        int owns = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].Index, static_cast<std::int32_t>(i));
            EXPECT_EQ(entries[i].Data.rank, c.members[i].rank);  // as sent, never renumbered
            owns += entries[i].Own ? 1 : 0;
            if (entries[i].Own) {
                EXPECT_EQ(entries[i].Index, c.own);
            }
        }
        EXPECT_EQ(owns, c.own >= 0 ? 1 : 0);
    }
    // Entries of equal members stay apart: the list finds them by index.
    const auto twins = events::MakeRankingEntries(std::vector<Member>{member(1), member(1)});
    EXPECT_FALSE(twins[0] == twins[1]);
}

}  // namespace ranking_row_look_test
}  // namespace m3
