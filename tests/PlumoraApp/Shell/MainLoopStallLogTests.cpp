#include "PlumoraApp/Shell/MainLoopStallLog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QLoggingCategory>
#include <QStringList>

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

// A thread that sleeps `sleep` without a wake-up, then runs a moment and sleeps again.
class SleepingThread
{
public:
    explicit SleepingThread(std::chrono::milliseconds sleep)
        : m_thread([this, sleep] {
              m_id = gettid();
              std::this_thread::sleep_for(sleep);
              while (!m_done)
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
          })
    {
        while (m_id == 0)
            std::this_thread::yield();
    }
    ~SleepingThread()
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

TEST(MainLoopStallLog, NamesASleepPastTheThresholdAndTheWakeAfterIt)
{
    QLoggingCategory::setFilterRules(QStringLiteral("com.plumora.app.mainloop.debug=true"));
    {
        const std::lock_guard lock(linesMutex);
        lines.clear();
    }
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    {
        SleepingThread sleeper(MainLoopStallLog::stallAfter + std::chrono::milliseconds(800));
        const MainLoopStallLog log(sleeper.id());
        std::this_thread::sleep_for(MainLoopStallLog::stallAfter + std::chrono::milliseconds(1500));
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    const QStringList seen = collected();
    ASSERT_EQ(seen.size(), 2) << seen.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("the main thread has slept"))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("in system call"))) << "the call it sleeps in";
    EXPECT_TRUE(seen[1].startsWith(QStringLiteral("the main thread runs again after")))
        << seen[1].toStdString();
}

TEST(MainLoopStallLog, SaysNothingOfAThreadThatKeepsWaking)
{
    QLoggingCategory::setFilterRules(QStringLiteral("com.plumora.app.mainloop.debug=true"));
    {
        const std::lock_guard lock(linesMutex);
        lines.clear();
    }
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    {
        SleepingThread waking(std::chrono::milliseconds(0));
        const MainLoopStallLog log(waking.id());
        std::this_thread::sleep_for(MainLoopStallLog::stallAfter + std::chrono::milliseconds(500));
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_TRUE(collected().isEmpty()) << collected().join(QLatin1Char('\n')).toStdString();
}

TEST(MainLoopStallLog, NamesAThreadThatSpinsWithoutSleeping)
{
    QLoggingCategory::setFilterRules(QStringLiteral("com.plumora.app.mainloop.debug=true"));
    {
        const std::lock_guard lock(linesMutex);
        lines.clear();
    }
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    {
        std::atomic<pid_t> id{0};
        std::atomic<bool> done{false};
        std::thread spinner([&] {
            id = gettid();
            const auto until = std::chrono::steady_clock::now() + MainLoopStallLog::stallAfter +
                               std::chrono::milliseconds(1200);
            while (std::chrono::steady_clock::now() < until) {
            }
            while (!done)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        });
        while (id == 0)
            std::this_thread::yield();
        {
            const MainLoopStallLog log(id);
            std::this_thread::sleep_for(MainLoopStallLog::stallAfter * 2 + std::chrono::milliseconds(800));
        }
        done = true;
        spinner.join();
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    const QStringList seen = collected();
    ASSERT_EQ(seen.size(), 2) << seen.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("the main thread has run"))) << seen[0].toStdString();
    EXPECT_EQ(seen[1], QStringLiteral("the main thread no longer runs all the time"));
}

} // namespace
} // namespace plumora
