/*
 * Checks the lookups that turn a numeric element code into a name, a footprint and a tracked flag.
 * Two tests share one shape: a table pins hand-picked codes, mainly at the edges of the accepted
 * range, then a sweep from -10000 to 99 counts results so that a change elsewhere in that range
 * shows up in a total.
 */
#include "engine/blocks/MyElement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace m3 {
namespace my_element_test {

TEST(MyElementTest, ElementNamesSpellTheEnumeratorsOfExactlyTheCodesTheReaderAccepts) {
    struct Case {
        std::int32_t code;
        const char* name;  // null: no element
    };
    // The pairs -6/-5 and 73/74 sit on either side of the accepted range, while -9999 is a lone
    // valid code whose neighbour -10000 must be refused.
    const Case cases[] = {
        {-9999, "Ele_None"}, {-6, nullptr},        {-5, "Ele_Curtain"}, {-1, "Ele_Transmit_Out"},
        {0, "Ele_Init"},     {11, "Ele_Vectical"}, {48, "Ele_Waltnut"}, {73, "Ele_JadeRock"},
        {74, nullptr},       {-10000, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const char* name = myElementName(static_cast<MyElement>(c.code));
        if (c.name == nullptr) {
            EXPECT_EQ(name, nullptr);
        } else {
            // A missing name ends the test here, so the string comparison below has a real string
            // to work on.
            ASSERT_NE(name, nullptr);
            EXPECT_STREQ(name, c.name);
        }
    }
    // A name for every code the reader accepts and for no other; no two codes share one.
    std::set<std::string> names;
    for (std::int32_t code = -10000; code < 100; ++code) {
        const char* name = myElementName(static_cast<MyElement>(code));
        EXPECT_EQ(name != nullptr, toMyElement(code).has_value()) << code;
        if (name != nullptr) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix check: "Ele_Init" gives 0, a name without the prefix gives npos.
            EXPECT_EQ(std::string(name).rfind("Ele_", 0), 0u) << name;
            names.insert(name);
        }
    }
    // The set drops duplicates, so two codes sharing a name would lower the total. The number fits
    // -9999 plus the 79 codes from -5 to 73.
    EXPECT_EQ(names.size(), 80u);
}

TEST(MyElementTest, TraitsGiveEachKindItsFootprintAndRegistryAndANonElementNeither) {
    using E = MyElement;
    using F = ElementFootprint;
    struct Case {
        std::int32_t code;
        F footprint;
        bool tracked;
    };
    const Case cases[] = {
        {static_cast<std::int32_t>(E::Ele_JellyCake), F::TwoByTwo, true},
        {static_cast<std::int32_t>(E::Ele_CollectionCreator), F::TwoByTwo, true},
        {static_cast<std::int32_t>(E::Ele_Drill), F::Drill, true},
        {static_cast<std::int32_t>(E::Ele_IceCrusher), F::IceCrusher, true},
        {static_cast<std::int32_t>(E::Ele_BearBottomIce), F::BearBottomIce, true},
        {static_cast<std::int32_t>(E::Ele_Cat), F::Cell, true},
        {static_cast<std::int32_t>(E::Ele_MagicStone), F::Cell, false},
        {static_cast<std::int32_t>(E::Ele_ColorA), F::Cell, false},
        {74, F::Cell, false},  // no element: a plain cell, never listed
        {-6, F::Cell, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(elementFootprint(static_cast<E>(c.code)), c.footprint);
        EXPECT_EQ(isTrackedElementKind(static_cast<E>(c.code)), c.tracked);
    }
    // The registry keeps 55 kinds; seven elements stand on two-by-two squares.
    std::int32_t tracked = 0;
    std::int32_t squares = 0;
    // The sweep includes codes that are no element; one of them reported as tracked or two-by-two
    // would push a total too high.
    for (std::int32_t code = -10000; code < 100; ++code) {
        tracked += isTrackedElementKind(static_cast<E>(code)) ? 1 : 0;
        squares += elementFootprint(static_cast<E>(code)) == F::TwoByTwo ? 1 : 0;
    }
    EXPECT_EQ(tracked, 55);
    EXPECT_EQ(squares, 7);
}

}  // namespace my_element_test
}  // namespace m3
