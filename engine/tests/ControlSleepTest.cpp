// Controls that skip their idle updates: an update with nothing to do puts the control to sleep,
// and each writer that gives it work again (an element filed on the board, its own queues and
// countdowns) wakes it, so the director never skips an update that would have done something.
#include "engine/core/BaseControl.h"
#include "engine/elements/ChocolateControl.h"
#include "engine/elements/ItemCurtainControl.h"
#include "engine/elements/ItemFenceControl.h"
#include "engine/elements/LampControl.h"
#include "engine/elements/MagicBoxControl.h"
#include "engine/elements/MarshmallowControl.h"
#include "engine/elements/RocketShellControl.h"
#include "engine/tests/MatchDataPoolTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace m3 {
namespace control_sleep_test {

using E = MyElement;
constexpr float kFrame = 1.0f / 60.0f;
constexpr std::int32_t kFenceSideTop = 4;

class ControlSleepTest : public MatchDataPoolFixture {
protected:
    bool asleep(const BaseControl& control) const { return control.sleepsThrough(pool_.elementsRecorded()); }
};

TEST_F(ControlSleepTest, AnIdleControlSleepsAndWhatGivesItWorkWakesIt) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<BaseControl>(MatchDataPool&)> make;
        std::function<void(ControlSleepTest&, BaseControl&)> giveWork;
    };
    const auto make = []<class T>() {
        return [](MatchDataPool& pool) -> std::unique_ptr<BaseControl> { return std::make_unique<T>(pool); };
    };
    const auto twoMoves = [](ControlSleepTest&, BaseControl& c) {
        c.happenConsumeStep();
        c.happenConsumeStep();
    };
    const Case cases[] = {
        {"a fence filed", make.template operator()<ItemFenceControl>(),
         [](ControlSleepTest& t, BaseControl&) { t.element(1, 1, E::Ele_Fence, 2, kFenceSideTop); }},
        {"a magic box filed", make.template operator()<MagicBoxControl>(),
         [](ControlSleepTest& t, BaseControl&) { t.element(1, 0, E::Ele_MagicBox, 1); }},
        {"a rocket shell filed", make.template operator()<RocketShellControl>(),
         [](ControlSleepTest& t, BaseControl&) { t.element(1, 0, E::Ele_RocketShell, 1); }},
        {"a curtain filed", make.template operator()<ItemCurtainControl>(),
         [](ControlSleepTest& t, BaseControl&) { t.curtain(1, 1, 2, 2); }},
        {"a second move before the lamps' check", make.template operator()<LampControl>(), twoMoves},
        {"a second move before the marshmallow's check", make.template operator()<MarshmallowControl>(),
         twoMoves},
        {"a marshmallow growth's wait", make.template operator()<MarshmallowControl>(),
         [](ControlSleepTest&, BaseControl& c) {
             static_cast<MarshmallowControl&>(c).setDiffusionWaitTime(1.0f);
         }},
        {"a second move before the chocolate's check", make.template operator()<ChocolateControl>(),
         twoMoves},
        {"a chocolate growth's wait", make.template operator()<ChocolateControl>(),
         [](ControlSleepTest&, BaseControl& c) {
             static_cast<ChocolateControl&>(c).setDiffusionWaitTime(1.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BaseControl> control = c.make(pool_);
        EXPECT_FALSE(asleep(*control));  // a new control runs its first update
        control->update(kFrame);
        EXPECT_TRUE(control->isUpdateIdle());
        EXPECT_TRUE(asleep(*control));

        const std::uint64_t wakesBefore = pool_.context().controlWakes();
        c.giveWork(*this, *control);
        EXPECT_FALSE(control->isUpdateIdle());
        EXPECT_FALSE(asleep(*control));
        // The director's pass notices a wake by this count alone, an element filed included.
        EXPECT_NE(pool_.context().controlWakes(), wakesBefore);
        // With work left after its update, it stays awake.
        control->update(kFrame);
        EXPECT_EQ(asleep(*control), control->isUpdateIdle());
    }
}

TEST_F(ControlSleepTest, AControlAtWorkDoesNotSleepAndWakeClearsASleep) {
    LampControl lamps(pool_);
    lamps.happenConsumeStep();
    lamps.happenConsumeStep();  // a check is due
    lamps.update(kFrame);       // runs it: no lamp, nothing left to do
    EXPECT_TRUE(asleep(lamps));

    MarshmallowControl marshmallow(pool_);
    marshmallow.setDiffusionWaitTime(1.0f);
    marshmallow.update(kFrame);  // the wait still runs
    EXPECT_FALSE(asleep(marshmallow));

    ItemFenceControl fences(pool_);
    fences.update(kFrame);
    ASSERT_TRUE(asleep(fences));
    const std::uint64_t wakesBefore = pool_.context().controlWakes();
    fences.wake();
    EXPECT_FALSE(asleep(fences));
    EXPECT_EQ(pool_.context().controlWakes(), wakesBefore + 1);
    fences.wake();  // already awake: no wake to announce
    EXPECT_EQ(pool_.context().controlWakes(), wakesBefore + 1);
}

}  // namespace control_sleep_test
}  // namespace m3
