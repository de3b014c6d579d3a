#include "PlumoraApp/Shell/MainLoopStallLog.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>

#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace plumora {

Q_LOGGING_CATEGORY(lcMainLoop, "com.plumora.app.mainloop", QtWarningMsg)

namespace {

QByteArray readTaskFile(pid_t task, const char* name)
{
    QFile file(QStringLiteral("/proc/self/task/%1/%2").arg(task).arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().trimmed();
}

// The thread's count of times it went to sleep and was switched away from: unchanged between two
// looks, it has not run in between.
QByteArray switchCounts(pid_t task)
{
    QByteArray counts;
    for (const QByteArray& line : readTaskFile(task, "status").split('\n'))
        if (line.contains("ctxt_switches"))
            counts += line.simplified() + ' ';
    return counts;
}

} // namespace

std::unique_ptr<MainLoopStallLog> MainLoopStallLog::startIfEnabled()
{
    if (!lcMainLoop().isDebugEnabled())
        return nullptr;
    // Where the system lets a process be traced only by its ancestors, gdb started from here
    // could not attach: the journeys that turn these lines on allow it.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    return std::make_unique<MainLoopStallLog>(gettid(), Backtrace::withGdb);
}

MainLoopStallLog::MainLoopStallLog(pid_t watched, Backtrace backtrace)
    : m_watched(watched), m_backtrace(backtrace), m_thread([this] { run(); })
{
}

MainLoopStallLog::~MainLoopStallLog()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void MainLoopStallLog::run()
{
    using Clock = std::chrono::steady_clock;
    constexpr auto lookEvery = std::chrono::milliseconds(250);
    QByteArray counts = switchCounts(m_watched);
    Clock::time_point ranAt = Clock::now();
    bool stalled = false;
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, lookEvery, [this] { return m_stopping; })) {
        const QByteArray now = switchCounts(m_watched);
        if (now.isEmpty())
            return;
        const auto asleepFor = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - ranAt);
        if (now != counts) {
            if (stalled)
                qCDebug(lcMainLoop).noquote()
                    << "the main thread runs again after" << asleepFor.count() << "ms";
            counts = now;
            ranAt = Clock::now();
            stalled = false;
        } else if (!stalled && asleepFor >= stallAfter) {
            stalled = true;
            qCDebug(lcMainLoop).noquote()
                << "the main thread has slept" << asleepFor.count() << "ms in system call"
                << readTaskFile(m_watched, "syscall") << "state" << readTaskFile(m_watched, "wchan");
            if (m_backtrace == Backtrace::withGdb)
                logBacktrace();
        }
    }
}

void MainLoopStallLog::logBacktrace() const
{
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty()) {
        qCDebug(lcMainLoop) << "no gdb installed: no backtrace";
        return;
    }
    // The watched thread's frames only; gdb holds the whole process still while it reads them.
    const QByteArray command = QStringLiteral("timeout 30 '%1' -batch -nx -p %2 "
                                              "-ex 'thread apply all -s bt 40' 2>&1")
                                   .arg(gdb)
                                   .arg(getpid())
                                   .toLocal8Bit();
    FILE* output = popen(command.constData(), "r");
    if (!output)
        return;
    char line[1024];
    bool inWatchedThread = false;
    while (std::fgets(line, sizeof line, output)) {
        const QByteArray text = QByteArray(line).trimmed();
        if (text.startsWith("Thread "))
            inWatchedThread = text.contains("(LWP " + QByteArray::number(m_watched) + ')');
        if (inWatchedThread && !text.isEmpty())
            qCDebug(lcMainLoop).noquote() << "  " << text;
    }
    pclose(output);
}

} // namespace plumora
