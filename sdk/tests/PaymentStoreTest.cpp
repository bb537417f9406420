/*
 * Checks a payment store whose answers are scripted per product and whose completed transactions
 * stay open on disk until finished. A purchase uses up the next script for its product and calls
 * the success or failure callback, or is held until answerHeld supplies an answer. Opening another
 * PaymentStore on the same folder plays the part of a restart, and start then delivers what is
 * still open. The last test puts unusable content where the transaction file belongs.
 */
#include "sdk/shop/PaymentStore.h"

#include "core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace m3 {
namespace payment_store_test {

using shop::PaymentStore;
using shop::StoreTransaction;

// Collects what one buyer was told. An answered purchase adds one entry to one of the two lists,
// so their combined size also reveals a double answer.
struct Heard {
    std::vector<std::string> orders;
    std::vector<std::int32_t> codes;
};

// The callbacks hold heard by reference, so it must live until the store has answered; a held
// purchase calls them long after this function returns.
void buy(PaymentStore& store, const std::string& product, Heard& heard) {
    store.purchase(
        product, [&heard](const StoreTransaction& t) { heard.orders.push_back(t.orderId); },
        [&heard](std::int32_t code) { heard.codes.push_back(code); });
}

TEST(PaymentStoreTest, EachPurchaseAnswersAsScripted) {
    test::TempFolder folder;
    PaymentStore store(folder.path());
    struct Case {
        const char* name;
        PaymentStore::Script script;
        std::vector<std::string> orders;
        std::vector<std::int32_t> codes;
    };
    const Case cases[] = {
        {"completed", {PaymentStore::Outcome::Complete, "o-1", "r-1"}, {"o-1"}, {}},
        {"failed", {PaymentStore::Outcome::Fail, "", "", false, 7}, {}, {7}},
        {"cancelled", {PaymentStore::Outcome::Cancel}, {}, {PaymentStore::kCancelledCode}},
        {"never answered", {PaymentStore::Outcome::Silent}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Heard heard;
        // A script serves one purchase. The loop therefore adds one per round, and the purchase
        // after the loop finds none left and fails with code 999.
        store.script("p", c.script);
        buy(store, "p", heard);
        EXPECT_EQ(heard.orders, c.orders);
        EXPECT_EQ(heard.codes, c.codes);
    }
    Heard unscripted;
    buy(store, "p", unscripted);
    EXPECT_EQ(unscripted.codes, std::vector<std::int32_t>{999});
    // Failed, cancelled and silent purchases leave nothing open. The assert guards the index on
    // the next line.
    ASSERT_EQ(store.open().size(), 1U);  // only the completed one
    EXPECT_EQ(store.open()[0].receipt, "r-1");
}

TEST(PaymentStoreTest, AHeldPurchaseAnswersOnceWhenTheStoreAnswersItLater) {
    test::TempFolder folder;
    PaymentStore store(folder.path());
    // Two scripts for one product queue up, one for each of the purchases below.
    store.script("p", {PaymentStore::Outcome::Silent});
    store.script("p", {PaymentStore::Outcome::Silent});
    Heard first, second;
    buy(store, "p", first);
    buy(store, "p", second);
    EXPECT_EQ(store.heldCount(), 2U);
    // Nothing is held for q, so the answer is refused and must not go to a buyer of p.
    EXPECT_FALSE(store.answerHeld("q", {PaymentStore::Outcome::Complete, "o-q", "r-q"}));
    // Oldest first, each to its own caller, and a completion kept open like any other.
    EXPECT_TRUE(store.answerHeld("p", {PaymentStore::Outcome::Complete, "o-1", "r-1"}));
    EXPECT_EQ(first.orders, std::vector<std::string>{"o-1"});
    EXPECT_TRUE(second.orders.empty());
    EXPECT_TRUE(store.answerHeld("p", {PaymentStore::Outcome::Cancel}));
    EXPECT_EQ(second.codes, std::vector<std::int32_t>{PaymentStore::kCancelledCode});
    // Both held purchases have been answered by now, so a further answer finds no one to go to.
    EXPECT_FALSE(store.answerHeld("p", {PaymentStore::Outcome::Cancel}));
    EXPECT_EQ(first.orders.size() + first.codes.size(), 1U);
    ASSERT_EQ(store.open().size(), 1U);
    EXPECT_EQ(store.open()[0].orderId, "o-1");
}

TEST(PaymentStoreTest, AnOpenTransactionComesBackAtEveryStartUntilFinished) {
    test::TempFolder folder;
    {
        // The inner scope closes this store before the next one opens, so what comes back below
        // can only come from the folder.
        PaymentStore store(folder.path());
        store.script("p", {PaymentStore::Outcome::Complete, "o-1", "r-1", true});
        store.script("q", {PaymentStore::Outcome::Complete, "o-2", "r-2"});
        Heard heard;
        buy(store, "p", heard);
        buy(store, "q", heard);
    }
    // Delivery alone does not close a transaction: the second start must bring the same two again,
    // in purchase order and with receipt and test flag intact.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        PaymentStore store(folder.path());
        std::vector<StoreTransaction> late;
        store.start([&late](const StoreTransaction& t) { late.push_back(t); });
        ASSERT_EQ(late.size(), 2U);
        EXPECT_EQ(late[0].orderId, "o-1");
        EXPECT_TRUE(late[0].isTest);
        EXPECT_EQ(late[1].receipt, "r-2");
    }
    {
        PaymentStore store(folder.path());
        // Finishing while delivering: the rest still comes.
        std::vector<std::string> late;
        store.start([&](const StoreTransaction& t) {
            late.push_back(t.orderId);
            // This changes the set of open transactions in the middle of delivery. A walk over the
            // live list could skip o-2 once o-1 is removed.
            store.finish(t.orderId);
        });
        EXPECT_EQ(late, (std::vector<std::string>{"o-1", "o-2"}));
    }
    // A new store on the same folder shows that finishing was written to disk and not just noted
    // in memory.
    PaymentStore store(folder.path());
    EXPECT_TRUE(store.open().empty());
}

TEST(PaymentStoreTest, AFileThatIsNoListOfTransactionsOpensNone) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t open;
    };
    // In the last row three of the four entries are dropped: a bare number, one without an order
    // and one whose order is a number. The fourth stays, because a test flag of the wrong type
    // does not cost a transaction that has its order.
    const Case cases[] = {
        {"not JSON", "{", 0},
        {"not a list", R"({"order": "o"})", 0},
        {"entries without an order or of other types", R"([5, {"product": "p"}, {"product": "p", "order": 3},
            {"product": "p", "order": "o", "test": "yes"}])",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        // The file has to be in place before the store is constructed, as open() is read without a
        // call to start.
        folder.put(std::string(PaymentStore::kFileName), c.text);
        PaymentStore store(folder.path());
        EXPECT_EQ(store.open().size(), c.open);
    }
    test::TempFolder folder;
    std::filesystem::create_directory(folder.path() / "elsewhere");
    // The link leads to a directory, so no regular file is found under this name whether the link
    // is followed or not.
    std::filesystem::create_directory_symlink(folder.path() / "elsewhere",
                                              folder.path() / PaymentStore::kFileName);
    PaymentStore linked(folder.path());
    EXPECT_TRUE(linked.open().empty());
    EXPECT_NE(linked.lastError().find("not a regular file"), std::string::npos);
}

}  // namespace payment_store_test
}  // namespace m3
