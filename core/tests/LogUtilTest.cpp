/*
 * Checks the logger's level filter, its level parsing and text helpers, and the stopwatch that
 * reports through it. Most cases are tables: each row sets up its input, calls the static function
 * and compares the result or the captured lines. Logger and stopwatch state is static and shared
 * by the tests, so a LogCapture resets the logger around each use, and the stopwatch fixture
 * resets its helper before and after each test. SetLogLevelQuiet serves where the announcement
 * line of SetLogLevel would disturb the comparison.
 */
#include "core/log/LogUtil.h"

#include "core/log/GString.h"
#include "core/log/StopwatchHelper.h"
#include "core/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace log_util_test {

using test::LogCapture;

TEST(LogUtilTest, LevelDecidesWhichCallsAreWritten) {
    struct Case {
        E_LogLevel level;
        bool info, warning, error;
        bool canShowLog;
    };
    // Each level adds to the one before it. At Exception no line is written, yet CanShowLog is
    // already true, and the two LogException calls add no line at any level, not even Info.
    const Case cases[] = {
        {E_LogLevel::None, false, false, false, false}, {E_LogLevel::Exception, false, false, false, true},
        {E_LogLevel::Error, false, false, true, true},  {E_LogLevel::Warning, false, true, true, true},
        {E_LogLevel::Info, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.level)));
        LogCapture capture;
        LogUtil::SetLogLevelQuiet(c.level);
        LogUtil::Log("info");
        LogUtil::LogFormat("format {0}", 1);
        LogUtil::LogBreak("break");
        LogUtil::LogWarning("warning");
        LogUtil::LogError("error");
        LogUtil::LogException("exception");
        LogUtil::LogException(std::runtime_error("exception object"));

        std::vector<std::string> expected;
        if (c.info) expected.insert(expected.end(), {"info", "format 1", "break"});
        if (c.warning) expected.push_back("warning");
        if (c.error) expected.push_back("error");
        std::vector<std::string> written;
        for (const auto& line : capture.lines()) written.push_back(line.text);
        EXPECT_EQ(written, expected);
        EXPECT_EQ(LogUtil::CanShowLog(), c.canShowLog);
    }
}

TEST(LogUtilTest, LinesKeepTheirSeverityAndTextUnchanged) {
    LogCapture capture;
    LogUtil::Log("a");
    LogUtil::LogWarning("b");
    LogUtil::LogError("c");
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].severity, LogSeverity::Info);
    EXPECT_EQ(lines[1].severity, LogSeverity::Warning);
    EXPECT_EQ(lines[2].severity, LogSeverity::Error);
    EXPECT_EQ(lines[2].text, "c");
}

TEST(LogUtilTest, LevelNamesAreExactAndAnythingElseIsNone) {
    struct Case {
        const char* name;
        E_LogLevel level;
    };
    // Matching is exact in case and length: "info" and "Info " with its trailing space both end as
    // None, which turns logging off instead of raising an error.
    const Case cases[] = {
        {"None", E_LogLevel::None},    {"Exception", E_LogLevel::Exception},
        {"Error", E_LogLevel::Error},  {"Warning", E_LogLevel::Warning},
        {"Info", E_LogLevel::Info},    {"info", E_LogLevel::None},
        {"INFO", E_LogLevel::None},    {"", E_LogLevel::None},
        {"Verbose", E_LogLevel::None}, {"Info ", E_LogLevel::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        LogUtil::SetLogLevel(c.name);
        EXPECT_EQ(LogUtil::LogLevel(), c.level);
    }
}

TEST(LogUtilTest, AStoredLevelWinsButNeverHidesErrors) {
    struct Case {
        const char* configured;
        const char* stored;
        E_LogLevel level;
    };
    // The stored level wins in both directions, quieter (Info / Warning) or more detailed (Error /
    // Warning). If the configured level shows errors, the result does not fall below Error: Info /
    // None gives Error, and so does Error / info, since the unknown name counts as None. Without
    // errors in the configured level there is no such floor, so Exception / None stays None.
    const Case cases[] = {
        {"Info", "Warning", E_LogLevel::Warning},
        {"Info", "", E_LogLevel::Info},
        {"Warning", "Info", E_LogLevel::Info},
        {"Error", "Warning", E_LogLevel::Warning},
        {"Info", "Error", E_LogLevel::Error},
        {"Info", "None", E_LogLevel::Error},
        {"Warning", "Exception", E_LogLevel::Error},
        {"Error", "info", E_LogLevel::Error},
        {"None", "Info", E_LogLevel::Info},
        {"Exception", "None", E_LogLevel::None},
        {"info", "", E_LogLevel::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.configured) + " / " + c.stored);
        LogCapture capture;
        LogUtil::SetLogLevel(c.configured, c.stored);
        EXPECT_EQ(LogUtil::LogLevel(), c.level);
        EXPECT_TRUE(capture.contains("SetLogLevel,logLevel = " + std::string(NameOf(c.level))));
    }
}

TEST(LogUtilTest, SetLogLevelAnnouncesTheLevelEvenWhenTurningLoggingOff) {
    LogCapture capture;
    LogUtil::SetLogLevelQuiet(E_LogLevel::None);
    LogUtil::SetLogLevel(E_LogLevel::Warning);
    LogUtil::SetLogLevel(E_LogLevel::None);
    // The exact comparison covers two rules: the quiet setter leaves no line, and the announcement
    // is written even though the level it announces, None, would suppress it.
    EXPECT_EQ(capture.texts(LogSeverity::Info),
              (std::vector<std::string>{"SetLogLevel,logLevel = Warning", "SetLogLevel,logLevel = None"}));
    LogUtil::LogError("after");
    EXPECT_FALSE(capture.contains("after"));
}

TEST(LogUtilTest, LogFormatFormatsNothingBelowInfo) {
    struct Counting {
        // A pointer, so that the count reaches the test's variable even if the argument is copied
        // on its way to the formatter.
        int* calls;
        std::string ToString() const {
            ++*calls;
            return "counted";
        }
    };
    int calls = 0;
    LogCapture capture;
    LogUtil::SetLogLevelQuiet(E_LogLevel::Warning);
    LogUtil::LogFormat("{0}", Counting{&calls});
    EXPECT_EQ(calls, 0);
    LogUtil::SetLogLevelQuiet(E_LogLevel::Info);
    LogUtil::LogFormat("{0}", Counting{&calls});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(capture.contains("counted"));
}

TEST(LogUtilTest, DirectLinesIgnoreTheLevel) {
    LogCapture capture;
    LogUtil::SetLogLevelQuiet(E_LogLevel::None);
    LogUtil::LogDirect("platform notice");
    EXPECT_TRUE(capture.contains("platform notice"));
}

TEST(LogUtilTest, ShortTextBoundsAndFlattensExcerpts) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string expected;
    };
    // The limit counts bytes of kept text, and the dots come on top: 13 characters with a limit of
    // 10 give 10 plus "...". In the last row the limit of 4 falls inside the second three-byte
    // character, so just the first 3 bytes are kept. Line breaks and tabs become "?" even in text
    // below the limit.
    const Case cases[] = {
        {"short", 10, "short"},
        {"0123456789abc", 10, "0123456789..."},
        {"line\nbreak\t", 20, "line?break?"},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", 4, "\xE4\xBD\xA0..."},  // never half a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LogUtil::ShortText(c.text, c.max), c.expected);
    }
}

TEST(GStringTest, ConcatSkipsNullTexts) {
    EXPECT_EQ(GString::Concat("level_", {}, "3"), "level_3");
    const std::string_view one[] = {"only"};
    EXPECT_EQ(GString::Concat(one), "only");
    EXPECT_EQ(GString::Concat("a", "b", "c", "d"), "abcd");
}

TEST(GStringTest, FormatFillsNumberedPlaceholders) {
    struct Case {
        const char* format;
        std::string expected;
    };
    const std::vector<std::string> arguments = {"x", "y"};
    // Doubled braces give literal ones, and a format suffix such as ":F2" is accepted but has no
    // effect. A placeholder without a matching argument, like {2} with two arguments, stays in the
    // text as written.
    const Case cases[] = {
        {"{0}-{1}-{0}", "x-y-x"},
        {"{1}{0}", "yx"},
        {"{{0}} is {0}", "{0} is x"},
        {"{0:F2}", "x"},
        {"{2} stays", "{2} stays"},
        {"open { and }", "open { and }"},
        {"{", "{"},
        {"{x}", "{x}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(GString::Format(c.format, arguments), c.expected);
    }
}

TEST(GStringTest, ToTextShowsValuesAsLogLinesDo) {
    EXPECT_EQ(GString::ToText(true), "True");
    EXPECT_EQ(GString::ToText(false), "False");
    EXPECT_EQ(GString::ToText(42), "42");
    EXPECT_EQ(GString::ToText(0.1), "0.1");
    EXPECT_EQ(GString::ToText(E_LogLevel::Warning), "Warning");
    EXPECT_EQ(GString::ToText(static_cast<const char*>(nullptr)), "");
}

class StopwatchHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        StopwatchHelper::Reset();
        // The fake clock counts milliseconds and moves only when a test changes now_, so elapsed
        // times are exact. It captures this, so TearDown must reset the helper before the fixture
        // is destroyed.
        StopwatchHelper::SetClock([this] { return now_; });
    }
    void TearDown() override { StopwatchHelper::Reset(); }

    double now_ = 1000.0;
    LogCapture capture_;
};

TEST_F(StopwatchHelperTest, StopReturnsElapsedOnceAndLogsIt) {
    StopwatchHelper::StartStopwatch("InitHandlers");
    now_ += 12.5;
    EXPECT_DOUBLE_EQ(StopwatchHelper::StopStopwatch("InitHandlers"), 12.5);
    // The first stop removed the entry, so a second one returns 0 and adds no line; the log
    // comparison below expects exactly one.
    EXPECT_DOUBLE_EQ(StopwatchHelper::StopStopwatch("InitHandlers"), 0.0);
    EXPECT_EQ(capture_.texts(LogSeverity::Info), std::vector<std::string>{"InitHandlers耗费时长:12.5毫秒"});
}

TEST_F(StopwatchHelperTest, NothingStartsWhileLoggingIsOff) {
    LogUtil::SetLogLevelQuiet(E_LogLevel::None);
    StopwatchHelper::StartStopwatch("a");
    // Logging is on again before the stop, so the 0 shows that the start itself was ignored while
    // the level was None.
    LogUtil::SetLogLevelQuiet(E_LogLevel::Info);
    now_ += 5;
    EXPECT_DOUBLE_EQ(StopwatchHelper::StopStopwatch("a"), 0.0);
    EXPECT_TRUE(capture_.lines().empty());
}

TEST_F(StopwatchHelperTest, ExceptionLevelStillTimesButWritesNothing) {
    // Starting depends on CanShowLog, which is true at this level, while the report is an info
    // line and stays filtered out.
    LogUtil::SetLogLevelQuiet(E_LogLevel::Exception);
    StopwatchHelper::StartStopwatch("a");
    now_ += 3;
    EXPECT_DOUBLE_EQ(StopwatchHelper::StopStopwatch("a"), 3.0);
    EXPECT_TRUE(capture_.lines().empty());
}

TEST_F(StopwatchHelperTest, StartingAgainRestartsTheStopwatch) {
    StopwatchHelper::StartStopwatch("a");
    now_ += 10;
    StopwatchHelper::StartStopwatch("a");
    now_ += 2;
    EXPECT_DOUBLE_EQ(StopwatchHelper::StopStopwatch("a"), 2.0);
}

}  // namespace log_util_test
}  // namespace m3
