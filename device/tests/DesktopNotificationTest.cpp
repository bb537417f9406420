/*
 * Runs the desktop notification service against a real message bus that the test starts itself. A
 * child process provides the bus, a small service on a worker thread answers and records the
 * calls, and the code under test connects to the same address. Time is a plain number that the
 * tests move forward before calling Deliver. Objects are declared bus first, then service, then
 * the code under test, so they go away in the opposite order and none loses its bus while in use.
 */
#include "device/NotificationDesktop.h"

#include "core/tests/AppTestKit.h"

#include "platform/base/Log.h"
#include "platform/device/DesktopNotifier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace m3 {
namespace desktop_notification_test {

// A session bus of the test's own (dbus-daemon), so no desktop of the machine is touched.
class PrivateBus {
public:
    // Starts the daemon as a child and reads the address it prints into a pipe. On failure the
    // address stays empty, so a test must check it before use.
    PrivateBus() {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 3);
            close(out[0]);
            execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=3",
                   static_cast<char*>(nullptr));
            // Reached only when the daemon could not be started. It leaves without running the
            // exit handlers copied from the test process; the pipe then closes and the parent
            // reads end of file.
            _exit(127);
        }
        // The parent must give up its own write end, or a child that dies would never show as end
        // of file and the loop would wait for the timeout.
        close(out[1]);
        pollfd p{out[0], POLLIN, 0};
        char buffer[512];
        std::size_t got = 0;
        // Waits at most 5 seconds for each piece, as the address may arrive in several. A newline,
        // end of file, an error or a full buffer ends the loop.
        while (got < sizeof buffer - 1 && poll(&p, 1, 5000) > 0) {
            const ssize_t n = read(out[0], buffer + got, sizeof buffer - 1 - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
            if (buffer[got - 1] == '\n') break;
        }
        close(out[0]);
        address_.assign(buffer, got);
        while (!address_.empty() && (address_.back() == '\n' || address_.back() == ' ')) address_.pop_back();
    }
    ~PrivateBus() {
        // The check is essential: pid_ is -1 when the pipe or the fork failed, and kill with -1
        // would signal every process the user may signal.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Reaps the child, so no zombie stays behind and the daemon is gone before the test
            // goes on.
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& address() const { return address_; }

private:
    pid_t pid_ = -1;
    std::string address_;
};

// A small freedesktop notification service on that bus, recording what it is asked.
class NotificationService {
public:
    // A closing call fills only the method and the id; the texts stay empty.
    struct Call {
        std::string method, app, summary, body;
        std::uint32_t id = 0;
    };

    // The steps run in this order and stop at the first failure, leaving ready_ false and no
    // thread. The handler table is in place before the thread starts, so no request is processed
    // without it.
    explicit NotificationService(const std::string& address) {
        if (sd_bus_new(&bus_) < 0 || sd_bus_set_address(bus_, address.c_str()) < 0 ||
            sd_bus_set_bus_client(bus_, 1) < 0 || sd_bus_start(bus_) < 0 ||
            sd_bus_request_name(bus_, "org.freedesktop.Notifications", 0) < 0 ||
            sd_bus_add_object_vtable(bus_, nullptr, "/org/freedesktop/Notifications",
                                     "org.freedesktop.Notifications", kTable, this) < 0)
            return;
        ready_ = true;
        thread_ = std::thread([this] {
            while (!stop_) {
                const int r = sd_bus_process(bus_, nullptr);
                if (r < 0) break;
                // A result of 0 means nothing is pending. The wait is limited to 50 ms (given in
                // microseconds), so that stop_ is noticed soon even on a quiet bus.
                if (r == 0) sd_bus_wait(bus_, 50000);
            }
        });
    }
    ~NotificationService() {
        // The thread must have ended before the bus is closed, since a bus connection may not be
        // used by two threads at once.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (bus_) sd_bus_flush_close_unref(bus_);
    }
    bool ready() const { return ready_; }
    // Returns a copy made under the lock, because the worker thread may append while the test
    // looks at its result.
    std::vector<Call> calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    // Runs on the worker thread. It reads the first five arguments only and leaves the actions,
    // hints and timeout unread. A negative result goes back to the caller as an error.
    static int notify(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* s = static_cast<NotificationService*>(self);
        const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        std::uint32_t replaces = 0;
        if (sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body) < 0) return -EINVAL;
        // Held until the reply is made, so a caller that has its answer also finds the call in the
        // list.
        std::lock_guard lock(s->mutex_);
        // Counts up before use, so the first id is 1; 0 is not a valid notification id.
        const std::uint32_t id = ++s->next_;
        // The text pointers belong to the message, so they are copied into strings here.
        s->calls_.push_back({"Notify", app, summary, body, id});
        return sd_bus_reply_method_return(m, "u", id);
    }
    static int closeOne(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* s = static_cast<NotificationService*>(self);
        std::uint32_t id = 0;
        if (sd_bus_message_read(m, "u", &id) < 0) return -EINVAL;
        std::lock_guard lock(s->mutex_);
        s->calls_.push_back({"CloseNotification", "", "", "", id});
        return sd_bus_reply_method_return(m, "");
    }
    // Stands below the two handlers because an initializer inside a class sees only members
    // declared above it.
    static constexpr sd_bus_vtable kTable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", notify, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("CloseNotification", "u", "", closeOne, SD_BUS_VTABLE_UNPRIVILEGED), SD_BUS_VTABLE_END};

    sd_bus* bus_ = nullptr;
    bool ready_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Call> calls_;
    std::uint32_t next_ = 0;
};

class DesktopNotificationTest : public ::testing::Test {
protected:
    DesktopNotificationTest() {
        kit.startGame();  // the game log reaches the platform log
        kit.platform().log().setCapture(true);
    }
    // Builds an initialized service whose clock reads the fixture's now through this, so the
    // result must not outlive the fixture. The time can be moved after the service is made.
    std::unique_ptr<NotificationDesktop> desktop(std::shared_ptr<plat::DesktopNotifier> popups) {
        NotificationDesktop::Options options;
        options.appName = "Match Town";
        options.popups = std::move(popups);
        auto service = std::make_unique<NotificationDesktop>([this] { return now; }, std::function<bool()>{},
                                                             std::move(options));
        service->Init();
        return service;
    }
    // Counts warnings only; the same text at another level is ignored.
    std::size_t warningsWith(const std::string& part) {
        std::size_t n = 0;
        for (const plat::LogLine& l : kit.platform().log().lines())
            n += l.level == plat::LogLevel::Warning && l.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    test::AppTestKit kit;
    std::int64_t now = 1798279200;
};

// Through the freedesktop service on a bus of the test's own: a due plan shows as a pop-up with
// its title and text, an updated plan shows its new text, a cancel closes the pop-up, and a plan of
// a deleted channel never shows.
TEST_F(DesktopNotificationTest, DuePlansShowAsDesktopPopUpsThroughTheNotificationService) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start (scripts/deps.sh installs it)";
    NotificationService service(bus.address());
    ASSERT_TRUE(service.ready());
    auto notes = desktop(std::make_shared<plat::DesktopNotifier>(bus.address()));

    const auto channel = notes->GetNotificationChannel(NotificationDesktop::kChannelId);
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->name, "Match Town");
    EXPECT_EQ(channel->description, "Match TownDes");
    EXPECT_EQ(channel->importance, 3);
    EXPECT_TRUE(channel->canShowBadge);
    EXPECT_FALSE(channel->enableLights);
    EXPECT_FALSE(channel->enableVibration);
    EXPECT_EQ(channel->lockScreenVisibility, "Private");
    EXPECT_EQ(notes->GetNotificationChannels().size(), 1u);

    ASSERT_TRUE(notes->SetNotification(ENotificationType::energy, "Lives", "Full again", now + 60));
    ASSERT_TRUE(notes->SetNotification(ENotificationType::online_3, "Come back", "old text", now + 120));
    // Moves plan 10002, the online_3 one, from 120 to 90 seconds ahead, along with its text.
    EXPECT_TRUE(notes->UpdateScheduledNotification(10002, {"Come back", "A new level waits", now + 90},
                                                   NotificationDesktop::kChannelId));
    // An unknown channel is refused and must leave the plan alone: the body checked below is still
    // the earlier one, not "y".
    EXPECT_FALSE(notes->UpdateScheduledNotification(10002, {"x", "y", now + 90}, "nochannel"));
    notes->Deliver();
    EXPECT_TRUE(service.calls().empty());  // nothing due yet
    // 100 seconds on, the plans for 60 and 90 are both due. Without the update the second would
    // still wait for 120.
    now += 100;
    notes->Deliver();
    std::vector<NotificationService::Call> calls = service.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "Notify");
    EXPECT_EQ(calls[0].app, "Match Town");
    EXPECT_EQ(calls[0].summary, "Lives");
    EXPECT_EQ(calls[0].body, "Full again");
    EXPECT_EQ(calls[1].body, "A new level waits");
    EXPECT_EQ(notes->CheckScheduledNotificationStatus(10000), NotificationStatus::Delivered);
    // A delivered plan can no longer be changed.
    EXPECT_FALSE(
        notes->UpdateScheduledNotification(10000, {"a", "b", now + 10}, NotificationDesktop::kChannelId));

    notes->CancelDisplayedNotification(10000);
    calls = service.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].method, "CloseNotification");
    // The pop-up is closed by the id the service gave out, not by the plan's own 10000.
    EXPECT_EQ(calls[2].id, calls[0].id);

    ASSERT_TRUE(notes->SetNotification(ENotificationType::online_4, "t", "never shown", now + 10));
    notes->DeleteNotificationChannel(NotificationDesktop::kChannelId);
    EXPECT_FALSE(notes->GetNotificationChannel(NotificationDesktop::kChannelId));
    // Deleting the channel also forgets its waiting plans, so this one is Unknown, not merely held
    // back.
    EXPECT_EQ(notes->CheckScheduledNotificationStatus(10003), NotificationStatus::Unknown);
    now += 60;
    notes->Deliver();
    calls = service.calls();
    // Two shown and two closed. The first pop-up had been cancelled already and isn't closed a
    // second time.
    ASSERT_EQ(calls.size(), 4u);  // the delete closed the shown reminder, and nothing more showed
    EXPECT_EQ(calls[3].method, "CloseNotification");
    EXPECT_EQ(calls[3].id, calls[1].id);
    EXPECT_EQ(warningsWith("not shown"), 0u);
}

// Without a service the plans still come due and stay in the list, with one warning saying why.
TEST_F(DesktopNotificationTest, WithoutAServiceDuePlansAreKeptAndOneWarningSaysWhy) {
    struct Case {
        const char* name;
        bool busRuns;  // a bus where nobody serves notifications, or no bus at all
    };
    for (const Case c : {Case{"a bus without the service", true}, Case{"no bus", false}}) {
        SCOPED_TRACE(c.name);
        // The kit is shared by both rounds, so the log is emptied to count each round's warning
        // from zero.
        kit.platform().log().clear();
        PrivateBus bus;
        ASSERT_FALSE(bus.address().empty());
        // The daemon runs in both rounds, but in the second the address names a socket that
        // doesn't exist, so connecting fails.
        const std::string address = c.busRuns ? bus.address() : "unix:path=/nonexistent/m3-no-bus";
        auto notes = desktop(std::make_shared<plat::DesktopNotifier>(address));
        ASSERT_TRUE(notes->SetNotification(ENotificationType::energy, "a", "b", now + 10));
        // A second due plan is needed to show that the warning comes once and not for each plan.
        ASSERT_TRUE(notes->SetNotification(ENotificationType::energyAddOne, "a", "b", now + 20));
        now += 30;
        notes->Deliver();
        EXPECT_EQ(notes->CheckScheduledNotificationStatus(10000), NotificationStatus::Delivered);
        EXPECT_EQ(notes->CheckScheduledNotificationStatus(10001), NotificationStatus::Delivered);
        EXPECT_EQ(warningsWith("desktop notifications are not shown"), 1u);
    }
}

}  // namespace desktop_notification_test
}  // namespace m3
