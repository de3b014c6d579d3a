#include "PlumoraApp/Shell/MainLoopStallLog.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <QLoggingCategory>
#include <QStringList>
#include <QTest>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace plumora {
namespace {

std::mutex linesMutex;
QStringList lines;

void collect(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (QLatin1String(context.category) != QLatin1String("com.plumora.app.mainloop"))
        return;
    const std::lock_guard lock(linesMutex);
    lines << message;
}

QStringList collected()
{
    const std::lock_guard lock(linesMutex);
    return lines;
}

// A thread that first sleeps without a wake-up, or spins without sleeping, for `first`, then
// naps and wakes every 50 ms until it is let go.
class WatchedThread
{
public:
    enum class First { sleep, spin };

    WatchedThread(First what, std::chrono::milliseconds first)
        : m_thread([this, what, first] {
              m_id = gettid();
              if (what == First::sleep) {
                  std::this_thread::sleep_for(first);
              } else {
                  const auto until = std::chrono::steady_clock::now() + first;
                  while (std::chrono::steady_clock::now() < until) {
                  }
              }
              while (!m_done)
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
          })
    {
        while (m_id == 0)
            std::this_thread::yield();
    }
    ~WatchedThread()
    {
        m_done = true;
        m_thread.join();
    }
    pid_t id() const { return m_id; }

private:
    std::atomic<pid_t> m_id{0};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// The watcher's lines, with its category on, collected while a test runs.
class MainLoopStallLogLines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLoggingCategory::setFilterRules(QStringLiteral("com.plumora.app.mainloop.debug=true"));
        {
            const std::lock_guard lock(linesMutex);
            lines.clear();
        }
        m_previous = qInstallMessageHandler(collect);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }

    // Watches `thread` for `watchFor`, then stops watching and lets it go.
    static void watch(WatchedThread::First what, std::chrono::milliseconds first,
                      std::chrono::milliseconds watchFor)
    {
        const WatchedThread thread(what, first);
        const MainLoopStallLog log(thread.id());
        std::this_thread::sleep_for(watchFor);
    }

private:
    QtMessageHandler m_previous = nullptr;
};

TEST_F(MainLoopStallLogLines, NamesASleepPastTheThresholdAndTheWakeAfterIt)
{
    watch(WatchedThread::First::sleep, MainLoopStallLog::stallAfter + std::chrono::milliseconds(800),
          MainLoopStallLog::stallAfter + std::chrono::milliseconds(1500));

    const QStringList seen = collected();
    ASSERT_EQ(seen.size(), 2) << seen.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("the main thread has slept"))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("in system call"))) << "the call it sleeps in";
    EXPECT_TRUE(seen[1].startsWith(QStringLiteral("the main thread runs again after")))
        << seen[1].toStdString();
}

TEST_F(MainLoopStallLogLines, SaysNothingOfAThreadThatKeepsWaking)
{
    watch(WatchedThread::First::sleep, std::chrono::milliseconds(0),
          MainLoopStallLog::stallAfter + std::chrono::milliseconds(500));

    EXPECT_TRUE(collected().isEmpty()) << collected().join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainLoopStallLogLines, NamesAThreadThatSpinsWithoutSleeping)
{
    watch(WatchedThread::First::spin, MainLoopStallLog::stallAfter + std::chrono::milliseconds(1200),
          MainLoopStallLog::stallAfter * 2 + std::chrono::milliseconds(800));

    const QStringList seen = collected();
    ASSERT_EQ(seen.size(), 2) << seen.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("the main thread has run"))) << seen[0].toStdString();
    EXPECT_EQ(seen[1], QStringLiteral("the main thread no longer runs all the time"));
}

// On a busy machine a spinning thread gets only a share of its processor, and it still never
// sleeps: a neighbour that spins on the same processor takes half of it here.
TEST_F(MainLoopStallLogLines, NamesASpinningThreadThatSharesItsProcessor)
{
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    // Threads made from here on stay on this processor with this one.
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    std::atomic<bool> done{false};
    std::thread neighbour([&done] {
        while (!done) {
        }
    });
    watch(WatchedThread::First::spin, MainLoopStallLog::stallAfter + std::chrono::milliseconds(1200),
          MainLoopStallLog::stallAfter * 2 + std::chrono::milliseconds(800));
    done = true;
    neighbour.join();
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);

    const QStringList seen = collected();
    ASSERT_EQ(seen.size(), 2) << seen.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("the main thread has run"))) << seen[0].toStdString();
    EXPECT_EQ(seen[1], QStringLiteral("the main thread no longer runs all the time"));
}

TEST_F(MainLoopStallLogLines, NamesTimersThatWaitWhileTheThreadKeepsWaking)
{
    auto log = MainLoopStallLog::watchThisThread();
    QTest::qWait(500);
    // Out of its event loop but waking every 20 ms, as a thread that takes a lock, loses it and
    // waits for it again: it never sleeps through, and its timers still wait.
    const auto until =
        std::chrono::steady_clock::now() + MainLoopStallLog::stallAfter + std::chrono::milliseconds(800);
    while (std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    QTest::qWait(800);
    log.reset();

    const QStringList seen = collected();
    ASSERT_EQ(seen.size(), 2) << seen.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("the main thread's timers have not run for")))
        << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("in system call"))) << seen[0].toStdString();
    EXPECT_TRUE(seen[1].startsWith(QStringLiteral("the main thread's timers run again; meanwhile it woke")))
        << seen[1].toStdString();
    const qsizetype woke = seen[1].indexOf(QStringLiteral("woke ")) + 5;
    EXPECT_GT(seen[1].mid(woke, seen[1].indexOf(QLatin1Char(' '), woke) - woke).toInt(), 10)
        << seen[1].toStdString();
}

} // namespace
} // namespace plumora
