/*
 * Pins down how a message travels from SendMessage to the handlers subscribed under its name:
 * order, payload forms, changes made while a send runs, nesting, failing handlers and owners that
 * have gone. The dispatcher is reached through static calls, so its subscriptions outlive a single
 * test unless they are reset. Handlers come either from an object and a member function or from
 * Keyed, where owner and key give a lambda an identity that can be compared. The tests at the end
 * leave the dispatcher aside and check handler equality and the table of message names directly.
 */
#include "core/app/MessageDispatcher.h"

#include "core/app/DispatcherName.h"
#include "core/tests/LogCapture.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/testkit/HeapCount.h"

#include <gtest/gtest.h>

#include <any>
#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace m3 {
namespace message_dispatcher_test {

using test::LogCapture;

// Resets on both sides, so a test neither starts with old subscriptions nor leaves its own behind.
// Handlers in these tests capture stack variables by reference; one that stayed subscribed after
// its test body would be called with dangling references.
class MessageDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { MessageDispatcher::Reset(); }
    void TearDown() override { MessageDispatcher::Reset(); }

    // Built before SetUp and destroyed after TearDown, as a fixture member is, so it also exists
    // during both resets.
    LogCapture log_;
};

// A page-like subscriber whose handler is a member function.
struct Page {
    // Keeps the types in arrival order; its size doubles as the number of calls.
    std::vector<std::string> seen;
    void OnMessage(const IMessage& message) { seen.push_back(message.Type); }
};

// Subscriptions are a list and not a set: an equal handler is added again instead of being merged,
// and each removal takes one entry.
TEST_F(MessageDispatcherTest, SubscribedTwiceRunsTwiceAndUnsubscribingRemovesOne) {
    Page page;
    MessageDispatcher::AddListener("GOLD_CHANGE", {&page, &Page::OnMessage});
    MessageDispatcher::AddListener("GOLD_CHANGE", {&page, &Page::OnMessage});
    MessageDispatcher::SendMessage("GOLD_CHANGE");
    EXPECT_EQ(page.seen.size(), 2u);

    // A handler made afresh for the same operation unsubscribes the one subscribed.
    MessageDispatcher::RemoveListener("GOLD_CHANGE", MessageHandler(&page, &Page::OnMessage));
    // Without this the count below would be 3, two calls from the first send and one from the
    // second.
    page.seen.clear();
    MessageDispatcher::SendMessage("GOLD_CHANGE");
    EXPECT_EQ(page.seen.size(), 1u);

    // The second removal takes the entry that is left, so the count falls from 1 to 0.
    MessageDispatcher::RemoveListener("GOLD_CHANGE", {&page, &Page::OnMessage});
    EXPECT_EQ(MessageDispatcher::ListenerCount("GOLD_CHANGE"), 0u);
}

TEST_F(MessageDispatcherTest, RemovalTakesTheMostRecentEqualHandler) {
    std::vector<std::string> calls;
    // The owner is the same for each handler, so the key alone decides which are equal. The tag
    // only shows which entry ran.
    const auto keyed = [&](const char* key, const char* tag) {
        return MessageHandler::Keyed(&calls, key, [&calls, tag](const IMessage&) { calls.push_back(tag); });
    };
    MessageDispatcher::AddListener("A", keyed("k", "first"));
    MessageDispatcher::AddListener("A", keyed("other", "middle"));
    MessageDispatcher::AddListener("A", keyed("k", "last"));
    // Matches on owner and key, not on the function, so "ignored" is never pushed. Of first,
    // middle and last, the search from the newest end drops last; a search from the front would
    // have left middle and last.
    MessageDispatcher::RemoveListener("A", keyed("k", "ignored"));
    MessageDispatcher::SendMessage("A");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "middle"}));
}

TEST_F(MessageDispatcherTest, HandlersRunInSubscriptionOrderWithTheirPayloads) {
    std::vector<std::string> calls;
    MessageDispatcher::AddListener("GOLD_CHANGE", MessageHandler::Keyed(nullptr, "1", [&](const IMessage& m) {
                                       // The cast throws std::bad_any_cast unless the payload is
                                       // held as exactly an int, so it checks the stored type as
                                       // well as the value.
                                       calls.push_back("1:" + std::to_string(std::any_cast<int>(m.Data)));
                                       // The flag is already set while handlers run, not only
                                       // after the send returns.
                                       EXPECT_TRUE(m.IsSent);
                                       // A single value travels in Data alone; the list and the
                                       // recipient stay empty.
                                       EXPECT_TRUE(m.Datas.empty());
                                       EXPECT_EQ(m.Recipient, "");
                                   }));
    MessageDispatcher::AddListener("GOLD_CHANGE", MessageHandler::Keyed(nullptr, "2", [&](const IMessage& m) {
                                       calls.push_back("2:" + std::to_string(std::any_cast<int>(m.Data)));
                                   }));
    // The constant reaches handlers that subscribed with the literal "GOLD_CHANGE", so both spell
    // the same name.
    MessageDispatcher::SendMessage(nullptr, DispatcherName::GOLD_CHANGE, 25);
    EXPECT_EQ(calls, (std::vector<std::string>{"1:25", "2:25"}));
}

TEST_F(MessageDispatcherTest, TextAndArrayFormsFillRecipientAndDatas) {
    std::string recipient;
    // Starts as true so that the check after the send can pass only if the handler ran and found
    // Data empty.
    bool hadData = true;
    MessageDispatcher::AddListener("GEMSWEEPER_GUIDE",
                                   MessageHandler::Keyed(nullptr, "g", [&](const IMessage& m) {
                                       recipient = m.Recipient;
                                       hadData = m.Data.has_value();
                                   }));
    // A text as the second argument is taken as the recipient and not as a payload.
    MessageDispatcher::SendMessage(DispatcherName::GEMSWEEPER_GUIDE, "Tile_Open");
    EXPECT_EQ(recipient, "Tile_Open");
    EXPECT_FALSE(hadData);

    std::vector<int> tile;
    MessageDispatcher::AddListener("GEMSWEEPER_BREAK_TILE",
                                   MessageHandler::Keyed(nullptr, "t", [&](const IMessage& m) {
                                       for (const std::any& value : m.Datas)
                                           tile.push_back(std::any_cast<int>(value));
                                   }));
    // A vector of std::any is spread over Datas, 3 then 4, and not wrapped as one value in Data.
    MessageDispatcher::SendMessage(nullptr, DispatcherName::GEMSWEEPER_BREAK_TILE,
                                   std::vector<std::any>{3, 4});
    EXPECT_EQ(tile, (std::vector<int>{3, 4}));
}

// A kept payload goes into Datas for the send and comes back whole, also from a failing send,
// so the sender refills it in place: a value over std::any's own room is not copied each time.
TEST_F(MessageDispatcherTest, AKeptPayloadIsLentToTheSendAndComesBack) {
    struct Place {
        float x, y, z;  // over std::any's inline room: a copy would take the heap
    };
    std::vector<std::string> seen;
    // Used in two ways: it makes the BALLOON handler throw, and later the QUIET handler stores the
    // outcome of its own check here.
    bool fail = false;
    MessageDispatcher::AddListener("BALLOON", MessageHandler::Keyed(nullptr, "b", [&](const IMessage& m) {
                                       // A fatal assertion returns from the lambda only, which is
                                       // enough to keep the indexing below from running on a list
                                       // that is too short.
                                       ASSERT_EQ(m.Datas.size(), 2u);
                                       // Casting to a const reference reads the stored Place where
                                       // it lies, without a copy.
                                       const Place& at = std::any_cast<const Place&>(m.Datas[1]);
                                       // Recorded before the throw, so the failing send leaves an
                                       // entry in the list too.
                                       seen.push_back(std::to_string(std::any_cast<int>(m.Datas[0])) + "@" +
                                                      std::to_string(static_cast<int>(at.x)));
                                       if (fail) throw std::runtime_error("broken page");
                                   }));
    // Storing the Place takes the heap once, here, well before any counting starts.
    std::array<std::any, 2> payload{std::any(3), std::any(Place{4.0f, 0.0f, 0.0f})};
    MessageDispatcher::SendMessage(nullptr, "BALLOON", std::span<std::any>(payload));
    fail = true;
    EXPECT_THROW(MessageDispatcher::SendMessage(nullptr, "BALLOON", std::span<std::any>(payload)),
                 std::runtime_error);
    fail = false;
    // The pointer form of any_cast gives null for an empty std::any or another type instead of
    // throwing. A payload left behind in the message by the failed send would show up here as
    // null.
    ASSERT_NE(std::any_cast<int>(&payload[0]), nullptr);
    ASSERT_NE(std::any_cast<Place>(&payload[1]), nullptr);
    EXPECT_EQ(std::any_cast<Place>(payload[1]).x, 4.0f);

    // Refilled in place and sent again (to a handler that only reads): nothing taken from the heap.
    *std::any_cast<int>(&payload[0]) = 5;
    // Writes into the value already held. Assigning a new std::any holding a Place would allocate
    // again and defeat the refill.
    std::any_cast<Place>(&payload[1])->x = 6.0f;
    // Writes only a bool, because a handler that builds strings could allocate and blur the heap
    // count.
    MessageDispatcher::AddListener("QUIET", MessageHandler::Keyed(nullptr, "q", [&](const IMessage& m) {
                                       fail = std::any_cast<const Place&>(m.Datas[1]).x != 6.0f;
                                   }));
    MessageDispatcher::SendMessage(nullptr, "QUIET", std::span<std::any>(payload));  // the list's first entry
    const bool counted = plat::test::HeapCount::available();
    // The baseline follows a first QUIET send, so anything allocated once for that name is left
    // out and the count covers a repeat send alone. Where counting is not available the sends
    // still run and only the comparison is skipped.
    const std::int64_t before = counted ? plat::test::HeapCount::now() : 0;
    MessageDispatcher::SendMessage(nullptr, "QUIET", std::span<std::any>(payload));
    if (counted) {
        EXPECT_EQ(plat::test::HeapCount::now() - before, 0) << "a lent payload was copied";
    }
    // The QUIET handler overwrites the flag on each call, so false means that the last send
    // delivered x as 6.
    EXPECT_FALSE(fail);
    MessageDispatcher::SendMessage(nullptr, "BALLOON", std::span<std::any>(payload));
    // The second "3@4" comes from the send that threw; "5@6" shows the refilled values arriving
    // through the same array.
    EXPECT_EQ(seen, (std::vector<std::string>{"3@4", "3@4", "5@6"}));
}

TEST_F(MessageDispatcherTest, HandlerRemovingItselfFinishesAndIsNotCalledAgain) {
    int selfCalls = 0;
    int laterCalls = 0;
    MessageHandler self = MessageHandler::Keyed(nullptr, "self", [&](const IMessage&) {
        ++selfCalls;
        // Removes its own entry from inside the call, using a fresh handler with the same null
        // owner and key. The function passed here is empty because it is only compared and never
        // run.
        MessageDispatcher::RemoveListener("A",
                                          MessageHandler::Keyed(nullptr, "self", [](const IMessage&) {}));
    });
    MessageDispatcher::AddListener("A", self);
    MessageDispatcher::AddListener(
        "A", MessageHandler::Keyed(nullptr, "later", [&](const IMessage&) { ++laterCalls; }));
    MessageDispatcher::SendMessage("A");
    MessageDispatcher::SendMessage("A");
    EXPECT_EQ(selfCalls, 1);
    // If the list were erased in place under a running index, "later" would slide into the slot
    // just visited and miss the first send, giving 1 instead of 2.
    EXPECT_EQ(laterCalls, 2);
}

TEST_F(MessageDispatcherTest, ChangesDuringASendApplyFromTheNextSend) {
    std::vector<std::string> calls;
    // Both handlers are named up front because the first subscriber needs them inside its body,
    // one to remove and one to add.
    const MessageHandler late =
        MessageHandler::Keyed(nullptr, "late", [&](const IMessage&) { calls.push_back("late"); });
    const MessageHandler added =
        MessageHandler::Keyed(nullptr, "added", [&](const IMessage&) { calls.push_back("added"); });
    MessageDispatcher::AddListener("A", MessageHandler::Keyed(nullptr, "first", [&](const IMessage&) {
                                       calls.push_back("first");
                                       MessageDispatcher::RemoveListener("A", late);
                                       MessageDispatcher::AddListener("A", added);
                                   }));
    MessageDispatcher::AddListener("A", late);
    MessageDispatcher::SendMessage("A");
    // The removed handler still runs in this send; the added one does not.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
    calls.clear();
    MessageDispatcher::SendMessage("A");
    // The first handler runs again here and subscribes "added" a second time. That copy would run
    // only from a third send, so "added" appears once.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(MessageDispatcherTest, NestedSendCompletesBeforeTheOuterGoesOnAndLeavesItsMessageAlone) {
    std::vector<std::string> calls;
    MessageDispatcher::AddListener("OUTER", MessageHandler::Keyed(nullptr, "o1", [&](const IMessage& m) {
                                       calls.push_back("outer1");
                                       // Sent while the OUTER message is still being delivered, so
                                       // the two need separate message objects.
                                       MessageDispatcher::SendMessage(nullptr, "INNER",
                                                                      std::string("inner data"));
                                       // Checked after the inner send has returned. If both sends
                                       // shared one message, the type would now read INNER and the
                                       // int cast would throw on a string or an empty value.
                                       EXPECT_EQ(m.Type, "OUTER");
                                       EXPECT_EQ(std::any_cast<int>(m.Data), 7);
                                   }));
    MessageDispatcher::AddListener(
        "OUTER", MessageHandler::Keyed(nullptr, "o2", [&](const IMessage& m) {
            calls.push_back("outer2:" + std::to_string(std::any_cast<int>(m.Data)));
        }));
    MessageDispatcher::AddListener("INNER", MessageHandler::Keyed(nullptr, "i", [&](const IMessage& m) {
                                       calls.push_back("inner:" + std::any_cast<std::string>(m.Data));
                                   }));
    MessageDispatcher::SendMessage(nullptr, "OUTER", 7);
    // The inner handler stands between the two outer ones: a nested send runs at once and is not
    // queued until the outer one ends.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer1", "inner:inner data", "outer2:7"}));
}

TEST_F(MessageDispatcherTest, DeepNestingGetsAMessageForEveryLevel) {
    // Deeper than the 40 pooled messages, so the pool grows while messages are in use.
    constexpr int kDepth = 45;
    // Collects addresses. A message object handed out again while an outer level still used it
    // would make the set smaller than the depth.
    std::set<const IMessage*> messages;
    int depth = 0;
    MessageDispatcher::AddListener("DEEP", MessageHandler::Keyed(nullptr, "d", [&](const IMessage& m) {
                                       messages.insert(&m);
                                       // The payload carries the level: the first send starts at
                                       // 1, each handler sends level + 1, and the one at 45 sends
                                       // nothing more.
                                       const int level = std::any_cast<int>(m.Data);
                                       ++depth;
                                       if (level < kDepth)
                                           MessageDispatcher::SendMessage(nullptr, "DEEP", level + 1);
                                       // Runs on the way back up, after all the deeper sends have
                                       // finished, so it shows that neither they nor the growth of
                                       // the pool disturbed this level's message.
                                       EXPECT_EQ(std::any_cast<int>(m.Data), level);
                                   }));
    MessageDispatcher::SendMessage(nullptr, "DEEP", 1);
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(messages.size(), static_cast<std::size_t>(kDepth));
}

TEST_F(MessageDispatcherTest, UnhandledSendWritesTheInfoLine) {
    // Nothing is subscribed after the reset in SetUp, so this send finds no handler. The
    // comparison below asks for exactly one Info line.
    MessageDispatcher::SendMessage(DispatcherName::GOLD_FLYEND);
    EXPECT_EQ(log_.texts(LogSeverity::Info),
              std::vector<std::string>{"MessageDispatcher: Unhandled Message of type GOLD_FLYEND"});

    // After the last handler leaves, the name is unhandled again.
    log_.clear();
    const MessageHandler handler = MessageHandler::Keyed(nullptr, "h", [](const IMessage&) {});
    MessageDispatcher::AddListener("A", handler);
    MessageDispatcher::SendMessage("A");
    EXPECT_TRUE(log_.lines().empty());
    // The name has been subscribed before and now has an empty list, which must count as unhandled
    // just like a name never seen.
    MessageDispatcher::RemoveListener("A", handler);
    MessageDispatcher::SendMessage("A");
    EXPECT_TRUE(log_.contains("MessageDispatcher: Unhandled Message of type A"));

    // Below Info the line is not written.
    log_.clear();
    // Raises the threshold past Info, so the same unhandled send that logged a moment ago now
    // writes nothing.
    LogUtil::SetLogLevelQuiet(E_LogLevel::Warning);
    MessageDispatcher::SendMessage("A");
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(MessageDispatcherTest, AFailingHandlerReachesTheSenderAndStopsThatSend) {
    std::vector<std::string> calls;
    MessageDispatcher::AddListener(
        "A", MessageHandler::Keyed(nullptr, "1", [&](const IMessage&) { calls.push_back("1"); }));
    MessageDispatcher::AddListener("A", MessageHandler::Keyed(nullptr, "bad", [&](const IMessage&) {
                                       calls.push_back("bad");
                                       throw std::runtime_error("broken page");
                                   }));
    MessageDispatcher::AddListener(
        "A", MessageHandler::Keyed(nullptr, "3", [&](const IMessage&) { calls.push_back("3"); }));
    EXPECT_THROW(MessageDispatcher::SendMessage("A"), std::runtime_error);
    // The repeat shows that a throw leaves the dispatcher usable: the same handlers run in the
    // same order and fail at the same place.
    EXPECT_THROW(MessageDispatcher::SendMessage("A"), std::runtime_error);
    // The handlers after the failing one are not called; the subscriptions stay.
    EXPECT_EQ(calls, (std::vector<std::string>{"1", "bad", "1", "bad"}));
    EXPECT_EQ(MessageDispatcher::ListenerCount("A"), 3u);
    // The exception is the only report; the dispatcher does not log the failure as well.
    EXPECT_TRUE(log_.texts(LogSeverity::Error).empty());
}

TEST_F(MessageDispatcherTest, HandlerWhoseOwnerIsGoneIsSkipped) {
    bool alive = true;
    int calls = 0;
    // OwnedBy attaches a question that is asked when a message is sent. It captures the flag by
    // reference, so clearing the flag later is enough to silence the handler without removing it.
    MessageDispatcher::AddListener("A", MessageHandler::Keyed(nullptr, "h", [&](const IMessage&) {
                                            ++calls;
                                        }).OwnedBy([&] { return alive; }));
    MessageDispatcher::SendMessage("A");
    alive = false;
    MessageDispatcher::SendMessage("A");
    EXPECT_EQ(calls, 1);
}

// A page component that subscribes and is destroyed without unsubscribing.
struct CountingPage : plat::Component {
    // Must be set before the first message, as the handler dereferences it without a check. The
    // counter lives outside the component so that it can still be read once the component has been
    // freed.
    int* calls = nullptr;
    void OnMessage(const IMessage&) { ++*calls; }
};

TEST_F(MessageDispatcherTest, DestroyedComponentThatNeverUnsubscribedIsSkipped) {
    plat::HeadlessRunner runner;
    int memberCalls = 0;
    int keyedCalls = 0;
    plat::Node& node = runner.platform().scenes().activeScene().createRoot("Page");
    CountingPage& page = node.addComponent<CountingPage>();
    page.calls = &memberCalls;
    // The two forms name the component differently, as object plus member function and as the
    // owner of a key, and both must notice that it is gone.
    MessageDispatcher::AddListener("A", MessageHandler(&page, &CountingPage::OnMessage));
    MessageDispatcher::AddListener(
        "A", MessageHandler::Keyed(page, "k", [&keyedCalls](const IMessage&) { ++keyedCalls; }));
    MessageDispatcher::SendMessage("A");
    EXPECT_EQ(memberCalls, 1);
    EXPECT_EQ(keyedCalls, 1);

    // Two stages follow. Right after destroy the memory is still there, so a call would pass
    // unnoticed except for the raised count; after the frames have advanced, the object is gone
    // altogether.
    node.destroy();
    MessageDispatcher::SendMessage("A");  // destroyed, not yet freed
    runner.advance(2);                    // freed: a call now would be a use after free
    MessageDispatcher::SendMessage("A");
    EXPECT_EQ(memberCalls, 1);
    EXPECT_EQ(keyedCalls, 1);
    EXPECT_EQ(MessageDispatcher::ListenerCount("A"), 2u);  // skipped, still subscribed
}

TEST_F(MessageDispatcherTest, NoneHandlersAndUnknownRemovalsChangeNothing) {
    // An empty handler is dropped when it is added, so it never takes a place in the list.
    MessageDispatcher::AddListener("A", MessageHandler());
    EXPECT_EQ(MessageDispatcher::ListenerCount("A"), 0u);
    // No one has subscribed to this name, so the removal has no list to search and must simply
    // return.
    MessageDispatcher::RemoveListener("NOBODY", MessageHandler::Keyed(nullptr, "x", [](const IMessage&) {}));
    MessageDispatcher::AddListener("A", MessageHandler::Keyed(nullptr, "x", [](const IMessage&) {}));
    // The name matches but the key does not, so the entry under "x" stays.
    MessageDispatcher::RemoveListener("A", MessageHandler::Keyed(nullptr, "y", [](const IMessage&) {}));
    EXPECT_EQ(MessageDispatcher::ListenerCount("A"), 1u);
    EXPECT_TRUE(log_.lines().empty());
}

// The running send keeps going over the handlers it started with, so "later" still gets its call,
// while the subscriptions themselves are already empty when the count is read.
TEST_F(MessageDispatcherTest, ResetDuringASendLetsThatSendFinish) {
    int later = 0;
    MessageDispatcher::AddListener(
        "A", MessageHandler::Keyed(nullptr, "reset", [](const IMessage&) { MessageDispatcher::Reset(); }));
    MessageDispatcher::AddListener(
        "A", MessageHandler::Keyed(nullptr, "later", [&](const IMessage&) { ++later; }));
    MessageDispatcher::SendMessage("A");
    EXPECT_EQ(later, 1);
    EXPECT_EQ(MessageDispatcher::ListenerCount("A"), 0u);
}

// Equality rests on who is called: object and member function, function address, or owner and key.
// Each case below changes one of these and leaves the rest alone.
TEST(MessageHandlerTest, IdentityDecidesEquality) {
    Page a, b;
    // Derives from Page so that one object can be named through two pointer types and offers two
    // different member functions.
    struct Other : Page {
        void Else(const IMessage&) {}
    };
    Other o;
    // A lambda without captures converts to a plain function pointer, which can be compared by
    // address, unlike a closure.
    static void (*const freeFunction)(const IMessage&) = [](const IMessage&) {};
    EXPECT_EQ(MessageHandler(&a, &Page::OnMessage), MessageHandler(&a, &Page::OnMessage));
    EXPECT_FALSE(MessageHandler(&a, &Page::OnMessage) == MessageHandler(&b, &Page::OnMessage));
    EXPECT_FALSE(MessageHandler(&o, &Other::Else) == MessageHandler(&o, &Page::OnMessage));
    // Naming the object through its derived or its base type makes no difference, so a handler can
    // be removed through either.
    EXPECT_EQ(MessageHandler(&o, &Page::OnMessage), MessageHandler(static_cast<Page*>(&o), &Page::OnMessage));
    EXPECT_EQ(MessageHandler(freeFunction), MessageHandler(freeFunction));
    // The function is the same on both sides; the differing keys alone keep them apart.
    EXPECT_FALSE(MessageHandler::Keyed(&a, "k", freeFunction) ==
                 MessageHandler::Keyed(&a, "j", freeFunction));
    // A keyed handler never equals a plain one here, although both wrap the same function.
    EXPECT_FALSE(MessageHandler(freeFunction) == MessageHandler::Keyed(nullptr, "", freeFunction));
    EXPECT_TRUE(MessageHandler().IsNone());
}

TEST(MessageHandlerTest, IsThePlatformDelegateOfTheSameOwnerAndMember) {
    plat::HeadlessRunner runner;
    CountingPage& page =
        runner.platform().scenes().activeScene().createRoot("Page").addComponent<CountingPage>();
    const MessageHandler handler(&page, &CountingPage::OnMessage);
    // Binding through the platform's delegate and building from pointer and member must give equal
    // handlers, so code may subscribe one way and unsubscribe the other.
    EXPECT_EQ(handler, MessageHandler(MessageHandler::Delegate::bind(page, &CountingPage::OnMessage)));
    EXPECT_FALSE(handler.delegate().owner().isNull());  // held weakly

    // A component outside any platform is never destroyed through one: it is named by address.
    CountingPage loose;
    int calls = 0;
    // Needed before the direct call at the end, which increments through this pointer.
    loose.calls = &calls;
    const MessageHandler looseHandler(&loose, &CountingPage::OnMessage);
    EXPECT_TRUE(looseHandler.delegate().owner().isNull());
    // With no owner reference to compare, the address still identifies the object, so equal
    // handlers can be built again.
    EXPECT_EQ(looseHandler, MessageHandler(&loose, &CountingPage::OnMessage));
    Message message;
    // Calls the handler directly, without the dispatcher, to show that a missing owner reference
    // does not make it count as gone.
    looseHandler(message);
    EXPECT_EQ(calls, 1);
}

TEST(DispatcherNameTest, ValuesAreDistinctUpperCaseNames) {
    std::set<std::string_view> values;
    for (std::string_view value : DispatcherName::All) {
        SCOPED_TRACE(std::string(value));
        // Inserting a value that is already present reports false, so a name used by two constants
        // fails here under its own trace.
        EXPECT_TRUE(values.insert(value).second);
        for (char c : value) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
    }
    // A fixed total: adding or removing a name in the table means changing this number too.
    EXPECT_EQ(values.size(), 218u);
    // In these four the text differs from the constant's own name. Code that spells a message as a
    // literal has to use the text, "ENERGE_CHANGY" for instance, to meet the listeners of the
    // constant.
    EXPECT_EQ(DispatcherName::ENERGE_CHANGE, "ENERGE_CHANGY");
    EXPECT_EQ(DispatcherName::BATTLE_PLAY_SKILL, "BATTLE_COLLECTION_RESET");
    EXPECT_EQ(DispatcherName::SDK_CALL_BACK_INIT, "CALL_BACK_INIT");
    EXPECT_EQ(DispatcherName::UPDATE_TEAM_COLLECT_ACTIVITY_DATA, "UPDATE_TEAM_COLLECTACTIVITY_DATA");
}

}  // namespace message_dispatcher_test
}  // namespace m3
