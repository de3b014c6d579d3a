#pragma once

#include "PlumoraPlatformKit/Applications/ProcessTerminationWatcher.h"

#include <set>

namespace plumora {

// Processes end when the script says so.
class SimProcessTerminationWatcher final : public ProcessTerminationWatcher
{
    Q_OBJECT

public:
    using ProcessTerminationWatcher::ProcessTerminationWatcher;

    void watch(std::int64_t processID) override { m_watched.insert(processID); }
    void forget(std::int64_t processID) override { m_watched.erase(processID); }
    void forgetAll() override { m_watched.clear(); }

    bool isWatched(std::int64_t processID) const { return m_watched.contains(processID); }
    // Reports the process's end if it was watched.
    void terminate(std::int64_t processID)
    {
        if (m_watched.erase(processID) > 0)
            emit processTerminated(processID);
    }

private:
    std::set<std::int64_t> m_watched;
};

} // namespace plumora
