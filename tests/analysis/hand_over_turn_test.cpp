#include "lapscope/analysis/hand_over_turn.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "lapscope/analysis/hand_over_setting.h"
#include "lapscope/platform/qt_settings_store.h"
#include "support/temp_folder.h"

namespace lapscope {
namespace {

using namespace std::chrono_literals;
using testing::StartsWith;

const std::string title = "Hand-over turns";
constexpr std::chrono::milliseconds poll = 100ms;

// One copy handing over "/outings/mine.spt" with a limit of ten polls; `at_poll` plays the
// running copy and the other copies between its polls, numbered from 1.
struct OneCopy {
    TempFolder folder;
    std::filesystem::path lock_file = folder.path() / "hand-over";
    QtSettingsStore settings{title};
    int polls = 0;
    std::function<void(int)> at_poll;
    HandOverWait wait{.limit = 10 * poll, .poll = poll, .pause = [this](std::chrono::milliseconds) {
                          ++polls;
                          if (at_poll)
                              at_poll(polls);
                      }};

    explicit OneCopy(const std::string& pending) { set_loadme(pending); }

    std::string hand_over() { return hand_over_in_turn(settings, lock_file, "/outings/mine.spt", wait); }
    static std::string loadme()
    {
        return QtSettingsStore(title).get_path(hand_over_setting::section, hand_over_setting::key);
    }
    static void set_loadme(const std::string& value)
    {
        QtSettingsStore(title).save_path(hand_over_setting::section, hand_over_setting::key, value);
    }
};

// Copies started together are served one after another, seconds apart: each change of the
// pending value starts the wait afresh.
TEST(HandOverTurn, TheWaitStartsAfreshEachTimeTheRunningCopyTakesAValue)
{
    OneCopy copy("\"/outings/first.spt\"");
    copy.at_poll = [](int poll_number) {
        if (poll_number == 9)
            OneCopy::set_loadme("/outings/second.spt");  // taken, and another copy's is pending
        if (poll_number == 18)
            OneCopy::set_loadme("");
    };
    EXPECT_EQ(copy.hand_over(), "");
    EXPECT_EQ(copy.polls, 18);
    EXPECT_EQ(OneCopy::loadme(), "/outings/mine.spt");
}

TEST(HandOverTurn, AValueLeftPendingForTheLimitIsNotOverwritten)
{
    OneCopy copy("\"/outings/first.spt\"");
    EXPECT_EQ(copy.hand_over(), "The running copy has not taken the file handed over before it, /outings/first.spt; "
                                "a message in it may be waiting for an answer");
    EXPECT_EQ(copy.polls, 10);
    EXPECT_EQ(OneCopy::loadme(), "\"/outings/first.spt\"");
}

// Between reading an empty value and writing its own, a copy holds the turn, so no two copies
// both find the value empty and one overwrites the other.
TEST(HandOverTurn, ACopyWritesOnlyInItsTurn)
{
    OneCopy copy("");
    const int other = ::open(copy.lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    EXPECT_EQ(copy.hand_over(), "Another copy of the program that hands over a file has not finished");
    EXPECT_EQ(OneCopy::loadme(), "");

    copy.polls = 0;
    copy.at_poll = [&](int poll_number) {
        if (poll_number == 3) {
            EXPECT_EQ(OneCopy::loadme(), "");
            ::close(other);  // the other copy wrote nothing and ended
        }
    };
    EXPECT_EQ(copy.hand_over(), "");
    EXPECT_EQ(copy.polls, 3);
    EXPECT_EQ(OneCopy::loadme(), "/outings/mine.spt");

    copy.lock_file = copy.folder.path() / "gone" / "hand-over";
    EXPECT_THAT(copy.hand_over(), StartsWith("The hand-over lock " + copy.lock_file.string() + " cannot be made ("));
}

}  // namespace
}  // namespace lapscope
