#include "engine/board/PiecesIdIndex.h"

#include "engine/board/ElementRegistry.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchUUIDCreator.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace m3 {
namespace pieces_id_index_test {

class PiecesIdIndexTest : public testing::Test {
protected:
    Pieces* make() {
        made_.push_back(std::make_unique<Pieces>(ids_));
        return made_.back().get();
    }
    EngineContext context_;
    EngineContext::Scope scope_{context_};
    MatchUUIDCreator ids_;
    std::vector<std::unique_ptr<Pieces>> made_;
};

// Removals leave gaps that are closed later; every lookup must still find the right piece,
// including after ids arrive out of order and after a removed id comes back.
TEST_F(PiecesIdIndexTest, LookupsSurviveRemovalsCompactionAndOutOfOrderIds) {
    PiecesIdIndex index;
    std::vector<Pieces*> pieces;
    for (int n = 0; n < 100; ++n) {
        pieces.push_back(make());
        index.set(pieces.back()->ObjUUID(), pieces.back());
    }
    for (int n = 0; n < 100; n += 2) index.erase(pieces[static_cast<std::size_t>(n)]->ObjUUID());
    index.erase(pieces[0]->ObjUUID());  // twice: nothing
    index.erase(999999);                // never there: nothing
    for (int n = 0; n < 100; ++n) {
        SCOPED_TRACE(n);
        const Pieces* expected = n % 2 == 0 ? nullptr : pieces[static_cast<std::size_t>(n)];
        EXPECT_EQ(index.get(pieces[static_cast<std::size_t>(n)]->ObjUUID()), expected);
    }
    index.set(pieces[10]->ObjUUID(), pieces[10]);  // a removed id, filed again in the middle
    EXPECT_EQ(index.get(pieces[10]->ObjUUID()), pieces[10]);
    Pieces* late = make();
    late->setObjUUID(1);  // below every id filed
    index.set(1, late);
    EXPECT_EQ(index.get(1), late);
    for (int n = 1; n < 100; n += 2) {
        index.erase(pieces[static_cast<std::size_t>(n)]->ObjUUID());
    }
    EXPECT_EQ(index.get(pieces[10]->ObjUUID()), pieces[10]);
    EXPECT_EQ(index.get(1), late);
    EXPECT_FALSE(index.empty());
    index.erase(1);
    index.erase(pieces[10]->ObjUUID());
    EXPECT_TRUE(index.empty());
}

TEST_F(PiecesIdIndexTest, ADeadPieceReadsNull) {
    PiecesIdIndex index;
    Pieces* pieces = make();
    const auto id = pieces->ObjUUID();
    index.set(id, pieces);
    made_.clear();
    EXPECT_EQ(index.get(id), nullptr);
}

// Kinds come from level files: any code, including far outside the known ones, is a key.
TEST(ElementRegistryTest, AnyCodeIsAKeyAndKindsKeepTheirOrder) {
    ElementRegistry registry;
    const MyElement kinds[] = {MyElement::Ele_Ice,
                               MyElement::Ele_Curtain,
                               static_cast<MyElement>(INT_MIN),
                               static_cast<MyElement>(INT_MAX),
                               MyElement::Ele_None,
                               static_cast<MyElement>(-33),
                               static_cast<MyElement>(127)};
    for (const MyElement kind : kinds) registry[kind];
    EXPECT_EQ(registry.size(), std::size(kinds));
    std::size_t n = 0;
    for (const auto& [kind, list] : registry) {
        EXPECT_EQ(kind, kinds[n++]);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(registry.tryGet(kind), &list);
    }
    EXPECT_FALSE(registry.contains(MyElement::Ele_Fly));
    EXPECT_FALSE(registry.contains(static_cast<MyElement>(INT_MIN + 1)));
    registry.clear();
    EXPECT_FALSE(registry.contains(MyElement::Ele_Ice));
    EXPECT_FALSE(registry.contains(static_cast<MyElement>(INT_MAX)));
}

}  // namespace pieces_id_index_test
}  // namespace m3
