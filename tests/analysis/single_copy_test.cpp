#include "lapscope/analysis/single_copy.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace lapscope {
namespace {

TEST(SingleCopy, SecondCopyUnderTheSameTitleFindsTheFirst)
{
    SingleCopy first("Title One");
    ASSERT_TRUE(first.claim());

    SingleCopy second("Title One");
    EXPECT_FALSE(second.claim());
    SingleCopy other("Title Two");
    EXPECT_TRUE(other.claim());
}

TEST(SingleCopy, CallBringsTheRunningCopyToTheFront)
{
    SingleCopy first("Vantor 2002 Telemetry/é");  // any title makes a valid name
    ASSERT_TRUE(first.claim());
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
        ASSERT_TRUE(first.claim());
    }
    SingleCopy next("Passing Title");
    EXPECT_TRUE(next.claim());
}

} // namespace
} // namespace lapscope
