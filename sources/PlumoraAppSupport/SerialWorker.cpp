#include "PlumoraAppSupport/SerialWorker.h"

#include <pthread.h>

#include <cstring>

namespace plumora {

SerialWorker::SerialWorker(const char* threadName) : m_thread([this] { loop(); })
{
    // Linux limits thread names to 15 characters plus the terminator.
    char shortName[16] = {};
    std::strncpy(shortName, threadName, sizeof shortName - 1);
    pthread_setname_np(m_thread.native_handle(), shortName);
}

SerialWorker::~SerialWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SerialWorker::post(std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(work));
    }
    m_wake.notify_one();
}

void SerialWorker::drain()
{
    runAndWait([] {});
}

bool SerialWorker::isWorkerThread() const
{
    return std::this_thread::get_id() == m_thread.get_id();
}

void SerialWorker::loop()
{
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return; // stopping, and everything submitted has run
            work = std::move(m_queue.front());
            m_queue.pop_front();
        }
        try {
            work();
        } catch (...) {
        }
    }
}

} // namespace plumora
