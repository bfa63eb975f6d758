#include "lapscope/analysis/single_copy.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_folder.h"

namespace lapscope {
namespace {

TEST(SingleCopy, SecondCopyUnderTheSameTitleFindsTheFirst)
{
    SingleCopy first("Title One");
    ASSERT_EQ(first.claim(), SingleCopy::Claim::first_copy);

    SingleCopy second("Title One");
    EXPECT_EQ(second.claim(), SingleCopy::Claim::another_copy_runs);
    SingleCopy other("Title Two");
    EXPECT_EQ(other.claim(), SingleCopy::Claim::first_copy);
}

TEST(SingleCopy, CallBringsTheRunningCopyToTheFront)
{
    SingleCopy first("Vantor 2002 Telemetry/é");  // any title makes a valid name
    ASSERT_EQ(first.claim(), SingleCopy::Claim::first_copy);
    QSignalSpy front(&first, &SingleCopy::front_requested);

    EXPECT_TRUE(SingleCopy::call_running_copy("Vantor 2002 Telemetry/é"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return front.count() == 1; }, 5000));
}

TEST(SingleCopy, CallWithoutARunningCopyFails)
{
    EXPECT_FALSE(SingleCopy::call_running_copy("No Such Copy"));
}

TEST(SingleCopy, LockIsReleasedWithItsHolder)
{
    {
        SingleCopy first("Passing Title");
        ASSERT_EQ(first.claim(), SingleCopy::Claim::first_copy);
    }
    SingleCopy next("Passing Title");
    EXPECT_EQ(next.claim(), SingleCopy::Claim::first_copy);
}

// Translated titles of any length fit: the lock is named from a digest of the title.
TEST(SingleCopy, TitlesOfAnyLengthExcludeEachOther)
{
    for (const std::size_t length : {120, 121, 300}) {
        const std::string title(length, 't');
        SingleCopy first(title);
        EXPECT_EQ(first.claim(), SingleCopy::Claim::first_copy) << length;
        SingleCopy second(title);
        EXPECT_EQ(second.claim(), SingleCopy::Claim::another_copy_runs) << length;
    }
}

TEST(SingleCopy, TheLockOfAKilledCopyIsTakenOver)
{
    const std::string title(120, 'k');
    const pid_t killed = fork();
    ASSERT_NE(killed, -1);
    if (killed == 0) {
        SingleCopy copy(title);
        _exit(copy.claim() == SingleCopy::Claim::first_copy ? 0 : 1);  // ends without letting go
    }
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    SingleCopy next(title);
    EXPECT_EQ(next.claim(), SingleCopy::Claim::first_copy);
}

// A lock that cannot be made is no sign of another copy: it is a failure that names the file.
TEST(SingleCopy, ALockThatCannotBeMadeIsAFailure)
{
    TempFolder runtime;
    std::filesystem::path deep = runtime.path();
    while (deep.string().size() < 3800)
        deep /= std::string(200, 'd');
    deep /= std::string(4040 - deep.string().size() - 1, 'e');  // a folder that fits, its lock does not
    std::filesystem::create_directories(deep);
    std::filesystem::permissions(deep, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    const std::string saved = std::getenv("XDG_RUNTIME_DIR");
    setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);  // the lock's path passes the length limit
    SingleCopy copy("Any Title");
    const SingleCopy::Claim claim = copy.claim();
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);

    EXPECT_EQ(claim, SingleCopy::Claim::failed);
    EXPECT_THAT(copy.failure(), testing::StartsWith("The single-copy lock " + deep.string() + "/lapscope-"));
    EXPECT_THAT(copy.failure(), testing::HasSubstr(".lock cannot be made"));
}

}  // namespace
}  // namespace lapscope
