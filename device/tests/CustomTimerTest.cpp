/*
 * Checks the countdown timer against a virtual clock, so that minutes of waiting, pauses and
 * reboots take no real time. Listeners write what they are told into one shared journal, and the
 * tests compare its exact order. Time passes only when a test advances the clock, and the timer
 * notices it only in Update or when a new timer is built. Restart tests build a second timer on
 * the same preferences.
 */
#include "device/CustomTimer.h"

#include "core/tests/LogCapture.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace m3 {
namespace custom_timer_test {

using ::testing::ElementsAre;

// A component on a scene node, so that a test can destroy the node and see what becomes of the
// callbacks bound to it. The journal pointer must be set before the first call, since both methods
// write through it unchecked.
class Listener : public plat::Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    bool throws = false;
    void time(int64_t left) {
        journal->push_back(label + ":" + std::to_string(left));
        // The entry is written before the throw, so a failing call still leaves a trace in the
        // journal.
        if (throws) throw std::runtime_error("listener failed");
    }
    void done() {
        journal->push_back(label + ":end");
        if (throws) throw std::runtime_error("listener failed");
    }
};

class CustomTimerTest : public ::testing::Test {
protected:
    // The clock starts at 1000 s since boot; expected values such as 1000 and 1003 below count
    // from there.
    CustomTimerTest() { runner.clock().setBootMillis(1'000'000); }

    Listener& listener(const std::string& label) {
        Listener& l = runner.platform().scenes().activeScene().createRoot(label).addComponent<Listener>();
        l.journal = &journal;
        l.label = label;
        return l;
    }
    static TimerData::TimeChanged onTime(Listener& l) {
        return TimerData::TimeChanged::bind(l, &Listener::time);
    }
    static TimerData::Complete onEnd(Listener& l) { return TimerData::Complete::bind(l, &Listener::done); }

    // Moves every clock and feeds the frames to the timer.
    void play(CustomTimer& timer, double seconds, double frame = 0.25) {
        // The small tolerance absorbs rounding in the sum. Ten frames of 0.1 add up to slightly
        // less than 1.0, and without it an eleventh frame would be played.
        for (double done = 0; done < seconds - 1e-9; done += frame) {
            // The clock moves before Update, so a tick in this frame already measures the frame's
            // own time.
            clock().advance(frame);
            timer.Update(static_cast<float>(frame));
        }
    }
    plat::VirtualClock& clock() { return runner.clock(); }
    plat::Prefs& prefs() { return runner.platform().prefs(); }

    // Declared before the runner and so destroyed after it; the capture also covers the runner's
    // setup and teardown.
    test::LogCapture capture;
    plat::HeadlessRunner runner;
    std::vector<std::string> journal;
};

TEST_F(CustomTimerTest, ZeroSecondsEndsAtOnceAfterTellingTheTime) {
    CustomTimer timer(clock(), prefs());
    Listener& a = listener("a");
    timer.SetTimerListener("offer", 0, onEnd(a), onTime(a));
    EXPECT_THAT(journal, ElementsAre("a:0", "a:end"));
    EXPECT_FALSE(timer.ExistTimer("offer"));
}

TEST_F(CustomTimerTest, CountsDownOncePerSecondAndEnds) {
    CustomTimer timer(clock(), prefs());
    Listener& a = listener("a");
    timer.SetTimerListener("ad", 3, onEnd(a), onTime(a));
    // Twelve frames of 0.25 s make three ticks. The entry a:3 comes from setting the timer, the
    // other times from the ticks.
    play(timer, 3.0);
    EXPECT_THAT(journal, ElementsAre("a:3", "a:2", "a:1", "a:0", "a:end"));
    EXPECT_EQ(timer.GetLeftTime("ad"), 0);
}

TEST_F(CustomTimerTest, MainListenerRunsBeforeKeyedOnesInTheOrderTheyCame) {
    CustomTimer timer(clock(), prefs());
    Listener& main = listener("main");
    Listener& b = listener("b");
    Listener& c = listener("c");
    timer.SetTimerListener("event", 2, onEnd(main), onTime(main));
    timer.AddListenerToExistTimer("event", "keyB", onTime(b), onEnd(b));
    timer.AddListenerToExistTimer("event", "keyC", onTime(c), onEnd(c));
    // Drops what was told while registering, leaving only the ticks to compare.
    journal.clear();
    play(timer, 2.0, 1.0);
    // At the last tick the listeners all hear the time 0 before the first end callback runs.
    EXPECT_THAT(journal,
                ElementsAre("main:1", "b:1", "c:1", "main:0", "b:0", "c:0", "main:end", "b:end", "c:end"));
}

TEST_F(CustomTimerTest, ThrowingOrGoneListenersAreDroppedAndTheOthersGoOn) {
    CustomTimer timer(clock(), prefs());
    Listener& bad = listener("bad");
    bad.throws = true;
    Listener& gone = listener("gone");
    Listener& good = listener("good");
    // The empty first callback leaves this countdown without a main end callback, yet the keyed
    // end callback must still run.
    timer.SetTimerListener("pack", 3, {}, onTime(bad));
    timer.AddListenerToExistTimer("pack", "gone", onTime(gone), onEnd(gone));
    timer.AddListenerToExistTimer("pack", "good", onTime(good), onEnd(good));
    gone.node().destroy();
    journal.clear();
    play(timer, 1.0, 1.0);
    EXPECT_THAT(journal, ElementsAre("good:2"));
    // Of the two keyed listeners only "good" is left: the one on the destroyed node has been taken
    // out of the map, not just skipped.
    EXPECT_EQ(timer.GetTimer("pack")->OnTimeChangedDic.size(), 1u);
    EXPECT_FALSE(capture.texts(LogSeverity::Error).empty());
    play(timer, 2.0, 1.0);
    EXPECT_THAT(journal, ElementsAre("good:2", "good:1", "good:0", "good:end"));
}

TEST_F(CustomTimerTest, BackgroundGapComesOffAtTheFirstTickAfterResuming) {
    CustomTimer timer(clock(), prefs());
    Listener& a = listener("a");
    timer.SetTimerListener("boost", 10, onEnd(a), onTime(a));
    journal.clear();
    clock().advance(30.0);  // paused: no frames
    timer.Update(1.0f);     // the first frame back
    // 10 - 30 = -20: the listener is given the time as it is, not cut off at 0, and the end
    // follows in the same tick.
    EXPECT_THAT(journal, ElementsAre("a:-20", "a:end"));
}

TEST_F(CustomTimerTest, ALongFrameIsOneTickThatTakesOffTheMeasuredTime) {
    CustomTimer timer(clock(), prefs());
    Listener& a = listener("a");
    timer.SetTimerListener("x", 100, {}, onTime(a));
    journal.clear();
    clock().advance(3.5);
    timer.Update(3.5f);
    EXPECT_THAT(journal, ElementsAre("a:97"));  // whole seconds since boot: 1000 -> 1003
}

TEST_F(CustomTimerTest, AddTimeAndSetLeftTimeWaitForTheNextTick) {
    CustomTimer timer(clock(), prefs());
    Listener& a = listener("a");
    timer.SetTimerListener("x", 100, onEnd(a), onTime(a));
    journal.clear();
    // Brings the rest to 0 without telling anyone. The next tick takes off one more second, which
    // is why the listener hears -1 before the end.
    timer.AddTime("x", -100);
    EXPECT_TRUE(journal.empty());
    play(timer, 1.0, 1.0);
    EXPECT_THAT(journal, ElementsAre("a:-1", "a:end"));
    timer.SetLeftTime("missing", 5);
    timer.AddTime("missing", 5);
    // Counted before the two lookups below, so these are one error each from SetLeftTime and
    // AddTime.
    EXPECT_EQ(capture.texts(LogSeverity::Error).size(), 2u);
    EXPECT_EQ(timer.GetLeftTime("missing"), 0);
    EXPECT_EQ(timer.GetTimer("missing"), nullptr);
}

TEST_F(CustomTimerTest, RemoveTimerRunsTheEndOnlyWhenAsked) {
    CustomTimer timer(clock(), prefs());
    Listener& a = listener("a");
    timer.SetTimerListener("x", 50, onEnd(a), onTime(a));
    timer.SetTimerListener("y", 50, onEnd(a), onTime(a));
    journal.clear();
    timer.RemoveTimer("x", false);
    timer.RemoveTimer("y", true);
    // Both countdowns share one listener, so a single pair of entries shows that "x" went
    // silently. "y" is told 0 first, although 50 seconds were left.
    EXPECT_THAT(journal, ElementsAre("a:0", "a:end"));
    EXPECT_EQ(timer.Count(), 0u);
}

TEST_F(CustomTimerTest, AListenerMayRemoveItsOwnCountdown) {
    CustomTimer timer(clock(), prefs());
    Listener& a = listener("a");
    timer.SetTimerListener("a", 5, {}, onTime(a));
    auto& owner = runner.platform().scenes().activeScene().createRoot("remover");
    timer.SetTimerListener("b", 5, {}, TimerData::TimeChanged::bind(owner, "remove", [&](int64_t left) {
                               // The guard matters because setting the timer already reports 5.
                               // The removal must happen at the first tick, while the timer is
                               // busy calling its listeners.
                               if (left < 5) timer.RemoveTimer("b", false);
                           }));
    play(timer, 1.0, 1.0);
    EXPECT_FALSE(timer.ExistTimer("b"));
    EXPECT_TRUE(timer.ExistTimer("a"));
}

TEST_F(CustomTimerTest, RestartContinuesFromTheStoredListByTimeSinceBoot) {
    {
        // The inner scope destroys the first timer before the second one reads the preferences.
        CustomTimer timer(clock(), prefs());
        timer.SetTimerListener("event", 300);
        timer.Save();
    }
    clock().advance(120.0);  // closed for 2 minutes, no reboot
    CustomTimer again(clock(), prefs());
    // Boot time went from 1000 to 1120 s, so 300 - 120 = 180.
    EXPECT_EQ(again.GetLeftTime("event"), 180);
    EXPECT_EQ(again.LastCloseGameElapsedTime(), 1000);
}

TEST_F(CustomTimerTest, AfterARebootTheClosedPeriodComesOffByWallTime) {
    {
        CustomTimer timer(clock(), prefs());
        timer.SetTimerListener("event", 300);
        play(timer, 2.0, 1.0);  // 298 at boot 1002
        timer.Save();
        play(timer, 2.0, 1.0);  // the last tick at boot 1004 is not in the stored copy
    }
    clock().advance(120.0);
    // Boot time is now 30 s, below the stored one, so it can't measure the closed period.
    clock().setBootMillis(30'000);  // the device restarted meanwhile
    CustomTimer again(clock(), prefs());
    // 298 was saved at boot 1002, 2 seconds passed up to the last tick at 1004, and 120 more by
    // wall time: 176 are left.
    EXPECT_EQ(again.GetLeftTime("event"), 298 - 2 - 120);
}

TEST_F(CustomTimerTest, ServerTimeMeasuresTicksOnceAttached) {
    CustomTimer timer(clock(), prefs());
    timer.SetTimerListener("event", 100);
    int64_t server = 5000;
    timer.SetServerTimestamp([&] { return server; });
    // Attaching the server clock stamps countdowns that are already running; otherwise the next
    // tick would have no server time to measure from.
    EXPECT_EQ(timer.GetTimer("event")->ServerTimestamp, 5000);
    server += 7;
    clock().advance(1.0);  // the device clock says 1 s; the server says 7
    timer.Update(1.0f);
    EXPECT_EQ(timer.GetLeftTime("event"), 93);
    EXPECT_EQ(prefs().getString(CustomTimer::kLastCloseTimeKey), "5007");
}

TEST_F(CustomTimerTest, AnUndecodableStoredListGivesAnEmptyOne) {
    // In order: broken text, an object instead of a list, a flag of the wrong type, an item that
    // is no object, and a number beyond 64 bits.
    for (const char* stored :
         {"{not json", "{\"a\":1}", "[{\"Flag\":3}]", "[1]", "[{\"Flag\":\"a\",\"LeftTime\":1e30}]"}) {
        SCOPED_TRACE(stored);
        prefs().setString(CustomTimer::kTimerDataCacheKey, stored);
        CustomTimer timer(clock(), prefs());
        EXPECT_EQ(timer.Count(), 0u);
    }
    // An unknown field doesn't spoil the list. The stored boot time equals the clock's 1000 s, so
    // nothing comes off the 50.
    prefs().setString(CustomTimer::kTimerDataCacheKey,
                      R"([{"Flag":"a","LeftTime":50,"ElapsedRealtime":1000,"ServerTimestamp":0,"Other":1}])");
    CustomTimer timer(clock(), prefs());
    EXPECT_EQ(timer.GetLeftTime("a"), 50);
}

TEST_F(CustomTimerTest, ExtremeStoredValuesSaturateInsteadOfOverflowing) {
    // The two literals join into one list. Differences between these extremes don't fit in 64
    // bits, and signed overflow is undefined behaviour, so the timer must saturate.
    prefs().setString(
        CustomTimer::kTimerDataCacheKey,
        R"([{"Flag":"a","LeftTime":-9223372036854775807,"ElapsedRealtime":-9223372036854775807},)"
        R"({"Flag":"b","LeftTime":9223372036854775807,"ElapsedRealtime":9223372036854775807}])");
    prefs().setString(CustomTimer::kLastCloseLocalTimeKey, "-9223372036854775807");
    prefs().setString(CustomTimer::kLastCloseElapsedKey, "9223372036854775807");
    CustomTimer timer(clock(), prefs());  // the first tick ends "a" and keeps "b"
    EXPECT_FALSE(timer.ExistTimer("a"));
    EXPECT_TRUE(timer.ExistTimer("b"));
    // The sum would pass the maximum and must stop there, not wrap round to a negative rest that
    // ends the countdown.
    timer.AddTime("b", INT64_MAX);
    EXPECT_EQ(timer.GetLeftTime("b"), INT64_MAX);
}

}  // namespace custom_timer_test
}  // namespace m3
