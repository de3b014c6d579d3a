#pragma once

#include "PlumoraPlatformKit/Applications/ProcessTerminationWatcher.h"

#include <map>
#include <memory>

#include <QSocketNotifier>

namespace plumora {

// A process descriptor (pidfd_open) per watched process: it turns readable when the process
// ends, which a socket notifier reports on the main thread. The descriptor names the process
// itself, so a reused number is never mistaken for it.
class DesktopProcessTerminationWatcher final : public ProcessTerminationWatcher
{
    Q_OBJECT

public:
    using ProcessTerminationWatcher::ProcessTerminationWatcher;
    ~DesktopProcessTerminationWatcher() override;

    void watch(std::int64_t processID) override;
    void forget(std::int64_t processID) override;
    void forgetAll() override;

private:
    struct Watch
    {
        int descriptor = -1;
        std::unique_ptr<QSocketNotifier> notifier;
    };
    void ended(std::int64_t processID);

    std::map<std::int64_t, Watch> m_watches;
};

} // namespace plumora
