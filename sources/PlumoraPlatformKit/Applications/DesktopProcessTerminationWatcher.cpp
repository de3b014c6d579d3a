#include "PlumoraPlatformKit/Applications/DesktopProcessTerminationWatcher.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

namespace plumora {

namespace {

int openProcessDescriptor(std::int64_t processID)
{
    return int(::syscall(SYS_pidfd_open, pid_t(processID), 0));
}

} // namespace

DesktopProcessTerminationWatcher::~DesktopProcessTerminationWatcher()
{
    for (auto& [processID, watch] : m_watches) {
        watch.notifier.reset();
        ::close(watch.descriptor);
    }
}

void DesktopProcessTerminationWatcher::watch(std::int64_t processID)
{
    if (processID <= 0 || m_watches.contains(processID))
        return;
    const int descriptor = openProcessDescriptor(processID);
    if (descriptor < 0) {
        // Gone before it could be watched (or not ours to see): it has ended as far as we know.
        if (errno == ESRCH)
            QMetaObject::invokeMethod(
                this, [this, processID] { emit processTerminated(processID); }, Qt::QueuedConnection);
        return;
    }
    Watch watch;
    watch.descriptor = descriptor;
    watch.notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    connect(watch.notifier.get(), &QSocketNotifier::activated, this, [this, processID] { ended(processID); });
    m_watches.emplace(processID, std::move(watch));
}

void DesktopProcessTerminationWatcher::forget(std::int64_t processID)
{
    const auto found = m_watches.find(processID);
    if (found == m_watches.end())
        return;
    // The notifier may be the one whose signal runs now: it goes once that has returned.
    found->second.notifier->setEnabled(false);
    found->second.notifier.release()->deleteLater();
    ::close(found->second.descriptor);
    m_watches.erase(found);
}

void DesktopProcessTerminationWatcher::forgetAll()
{
    while (!m_watches.empty())
        forget(m_watches.begin()->first);
}

void DesktopProcessTerminationWatcher::ended(std::int64_t processID)
{
    forget(processID);
    emit processTerminated(processID);
}

} // namespace plumora
