#pragma once

#include <QObject>

#include <csignal>
#include <initializer_list>
#include <vector>

class QSocketNotifier;

namespace plumora {

// Turns Unix signals into a Qt signal on the owning thread's event loop. The handler itself only
// writes the signal number into a socket pair (async-signal-safe); everything else happens when
// the event loop reads it. One watcher may exist at a time; destroying it restores the previous
// handlers.
class UnixSignalWatcher : public QObject
{
    Q_OBJECT

public:
    // Throws std::runtime_error when another watcher exists or the socket pair cannot be made.
    explicit UnixSignalWatcher(std::initializer_list<int> signalNumbers, QObject* parent = nullptr);
    ~UnixSignalWatcher() override;

Q_SIGNALS:
    void signalReceived(int signalNumber);

private:
    void readPending();

    struct Installed
    {
        int signalNumber;
        struct sigaction previous;
    };
    std::vector<Installed> m_installed;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace plumora
