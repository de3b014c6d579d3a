#pragma once

#include <QLoggingCategory>

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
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
class MainLoopStallLog
{
public:
    static constexpr std::chrono::milliseconds stallAfter{2000};

    // Watches the calling thread when the category's debug lines are on, else nothing.
    static std::unique_ptr<MainLoopStallLog> startIfEnabled();

    explicit MainLoopStallLog(pid_t watched);
    ~MainLoopStallLog();
    MainLoopStallLog(const MainLoopStallLog&) = delete;
    MainLoopStallLog& operator=(const MainLoopStallLog&) = delete;

private:
    void run();

    const pid_t m_watched;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace plumora
