#pragma once

#include <QLoggingCategory>
#include <QTimer>

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace plumora {

// Whether the main thread sleeps or spins through its own deadlines: off unless
// com.plumora.app.mainloop.debug is on (the journeys turn it on). While the companion is on
// screen the main thread wakes several times a second; a journey whose timers fired seconds late
// then tells from these lines whether the thread slept (in which system call, with which
// arguments) or kept running.
Q_DECLARE_LOGGING_CATEGORY(lcMainLoop)

// A thread of its own that looks at the calling thread from outside, through
// /proc/self/task/<id>: a line when that thread has neither run nor been woken for `stallAfter`,
// naming the system call it sleeps in (/proc's "syscall": its number and arguments), a line when
// it runs again, and one when it has run nearly all of the last `stallAfter`, spinning rather
// than sleeping. It only reads: it never stops the thread it watches.
//
// A thread may also keep waking without its timers ever running: blocked again and again on a
// lock that other threads keep taking. Watching the calling thread, it also keeps a timer of that
// thread ticking. When the ticks stop for `stallAfter` it says so, with the system call the thread
// is in, and has the thread write its own stack to stderr; when they tick again, how often the
// thread woke and how long it ran meanwhile.
class MainLoopStallLog
{
public:
    static constexpr std::chrono::milliseconds stallAfter{2000};

    // Watches the calling thread when the category's debug lines are on, else nothing.
    static std::unique_ptr<MainLoopStallLog> startIfEnabled();
    // Watches the calling thread and its timers, which need its event loop.
    static std::unique_ptr<MainLoopStallLog> watchThisThread();

    explicit MainLoopStallLog(pid_t watched);
    ~MainLoopStallLog();
    MainLoopStallLog(const MainLoopStallLog&) = delete;
    MainLoopStallLog& operator=(const MainLoopStallLog&) = delete;

private:
    struct TimersStall
    {
        long long voluntarySwitches = 0;
        long long cpuTicks = 0;
    };

    void run();
    void watchTimers();
    // Given what the thread has done so far: its voluntary context switches and processor ticks.
    void lookAtTimers(long long voluntarySwitches, long long ticks);

    const pid_t m_watched;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    // When the watched thread's timer last ticked, in milliseconds of the steady clock.
    std::atomic<long long> m_timerTickedAt{0};
    std::unique_ptr<QTimer> m_ticks;
    // Guarded by m_mutex: whether the ticks are watched, and what the thread had done when they stopped.
    bool m_watchingTimers = false;
    std::optional<TimersStall> m_timersStall;
    std::thread m_thread;
};

} // namespace plumora
