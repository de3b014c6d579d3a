#include "PlumoraApp/Shell/MainLoopStallLog.h"

#include <QByteArray>
#include <QFile>

#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <deque>
#include <optional>
#include <utility>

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
// looks, it has not run in between. None once the thread is gone.
struct SwitchCounts
{
    long long voluntary = 0;
    long long involuntary = 0;
    bool operator==(const SwitchCounts&) const = default;
};

std::optional<SwitchCounts> switchCounts(pid_t task)
{
    const QByteArray status = readTaskFile(task, "status");
    if (status.isEmpty())
        return std::nullopt;
    SwitchCounts counts;
    for (const QByteArray& line : status.split('\n')) {
        const long long value = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        if (line.startsWith("voluntary_ctxt_switches:"))
            counts.voluntary = value;
        else if (line.startsWith("nonvoluntary_ctxt_switches:"))
            counts.involuntary = value;
    }
    return counts;
}

// The thread's user and system time so far, in clock ticks (fields 14 and 15 of its stat).
long long cpuTicks(pid_t task)
{
    QByteArray stat = readTaskFile(task, "stat");
    // The name in parentheses may hold spaces: the fields are counted after its end.
    stat = stat.mid(stat.lastIndexOf(')') + 2);
    const QList<QByteArray> fields = stat.split(' ');
    if (fields.size() < 13)
        return -1;
    return fields[11].toLongLong() + fields[12].toLongLong();
}

double ticksToSeconds(long long ticks)
{
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

// How long the task has been runnable, in seconds: on a processor, or waiting for one. A thread
// that spins is runnable all the time however busy the machine is, while its processor time
// alone falls with the share the other programs leave it. The processor time where the kernel
// keeps no scheduler statistics.
double runnableSeconds(pid_t task, long long ticks)
{
    const QList<QByteArray> fields = readTaskFile(task, "schedstat").trimmed().split(' ');
    bool onProcessor = false;
    bool waiting = false;
    const long long ranNs = fields.size() >= 2 ? fields[0].toLongLong(&onProcessor) : 0;
    const long long waitedNs = fields.size() >= 2 ? fields[1].toLongLong(&waiting) : 0;
    if (!onProcessor || !waiting || ranNs + waitedNs <= 0)
        return ticksToSeconds(ticks);
    return double(ranNs + waitedNs) / 1e9;
}

long long steadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Asks the watched thread for its stack: the handler runs on that thread, which is where the
// stack is, and writes only with calls a signal handler may make.
const int kStackSignal = SIGRTMIN + 5;

void writeOwnStack(int)
{
    static const char head[] = "the main thread's stack:\n";
    void* frames[64];
    const int count = backtrace(frames, 64);
    (void)!write(STDERR_FILENO, head, sizeof head - 1);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
}

void prepareStackSignal()
{
    // backtrace() loads its unwinder on first use, which a signal handler must not do.
    void* frames[1];
    backtrace(frames, 1);
    struct sigaction action = {};
    action.sa_handler = writeOwnStack;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(kStackSignal, &action, nullptr);
}

} // namespace

std::unique_ptr<MainLoopStallLog> MainLoopStallLog::startIfEnabled()
{
    if (!lcMainLoop().isDebugEnabled())
        return nullptr;
    return watchThisThread();
}

std::unique_ptr<MainLoopStallLog> MainLoopStallLog::watchThisThread()
{
    auto log = std::make_unique<MainLoopStallLog>(gettid());
    log->watchTimers();
    return log;
}

void MainLoopStallLog::watchTimers()
{
    prepareStackSignal();
    m_timerTickedAt = steadyMilliseconds();
    m_ticks = std::make_unique<QTimer>();
    m_ticks->setTimerType(Qt::PreciseTimer);
    m_ticks->setInterval(std::chrono::milliseconds(250));
    QObject::connect(m_ticks.get(), &QTimer::timeout, [this] { m_timerTickedAt = steadyMilliseconds(); });
    m_ticks->start();
    const std::lock_guard lock(m_mutex);
    m_watchingTimers = true;
}

void MainLoopStallLog::lookAtTimers(long long voluntarySwitches, long long ticks)
{
    const long long sinceTick = steadyMilliseconds() - m_timerTickedAt;
    if (sinceTick < stallAfter.count()) {
        if (m_timersStall) {
            // Counted from the look that saw the stall: what the thread did while its timers waited.
            qCDebug(lcMainLoop).noquote()
                << "the main thread's timers run again; meanwhile it woke"
                << voluntarySwitches - m_timersStall->voluntarySwitches << "times and ran"
                << qRound(ticksToSeconds(ticks - m_timersStall->cpuTicks) * 1000) << "ms";
        }
        m_timersStall.reset();
        return;
    }
    if (m_timersStall)
        return;
    m_timersStall = TimersStall{voluntarySwitches, ticks};
    qCDebug(lcMainLoop).noquote() << "the main thread's timers have not run for" << sinceTick
                                  << "ms; it is in system call" << readTaskFile(m_watched, "syscall");
    syscall(SYS_tgkill, getpid(), m_watched, kStackSignal);
}

MainLoopStallLog::MainLoopStallLog(pid_t watched) : m_watched(watched), m_thread([this] { run(); }) {}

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
    std::optional<SwitchCounts> counts = switchCounts(m_watched);
    Clock::time_point ranAt = Clock::now();
    bool stalled = false;
    // A thread that never sleeps but spins keeps its timers waiting too: its runnable time over
    // the last `stallAfter` tells.
    std::deque<std::pair<Clock::time_point, double>> busyWindow;
    bool busy = false;
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, lookEvery, [this] { return m_stopping; })) {
        const std::optional<SwitchCounts> now = switchCounts(m_watched);
        if (!now)
            return;
        const long long ticks = cpuTicks(m_watched);
        if (m_watchingTimers)
            lookAtTimers(now->voluntary, ticks);
        busyWindow.emplace_back(Clock::now(), runnableSeconds(m_watched, ticks));
        while (busyWindow.size() > 2 && busyWindow.back().first - busyWindow[1].first >= stallAfter)
            busyWindow.pop_front();
        const double windowSeconds =
            std::chrono::duration<double>(busyWindow.back().first - busyWindow.front().first).count();
        const double busySeconds = busyWindow.back().second - busyWindow.front().second;
        if (windowSeconds >= std::chrono::duration<double>(stallAfter).count() * 0.9) {
            const bool busyNow = busySeconds >= windowSeconds * 0.8;
            if (busyNow && !busy) {
                qCDebug(lcMainLoop).noquote()
                    << "the main thread has run or waited to run" << qRound(busySeconds * 1000)
                    << "ms of the last" << qRound(windowSeconds * 1000) << "ms";
            } else if (!busyNow && busy) {
                qCDebug(lcMainLoop).noquote() << "the main thread no longer runs all the time";
            }
            busy = busyNow;
        }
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
        }
    }
}

} // namespace plumora
