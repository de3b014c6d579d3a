#include "TestSupport/EventLoopWait.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;

TEST(EventLoopWait, ReturnsOnceEventsMakeTheConditionTrue)
{
    bool fired = false;
    QTimer::singleShot(20ms, [&] { fired = true; });
    EXPECT_TRUE(waitUntil([&] { return fired; }));
}

TEST(EventLoopWait, GivesUpAfterTheTimeoutWhenNothingHappens)
{
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(waitUntil([] { return false; }, 30ms));
    EXPECT_GE(elapsed.elapsed(), 30);
}

TEST(EventLoopWait, RunsDeferredDeletes)
{
    QPointer<QObject> object = new QObject;
    object->deleteLater();
    EXPECT_TRUE(waitUntil([&] { return object.isNull(); }));
}

} // namespace
} // namespace plumora::testing
