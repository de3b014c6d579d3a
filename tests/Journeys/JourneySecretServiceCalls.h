#pragma once

#include <QProcess>
#include <QString>

#include <chrono>
#include <cstddef>
#include <vector>

namespace plumora::testing {

// The calls programs make to the Secret Service on a journey's session bus, as the bus monitor
// sees them (any call to an object under its path): which method, and for an item the account it names. A
// call shows here as soon as the bus has it, whether or not the service answers, so a journey can act while a
// write is on its way to a keyring that holds still.
class JourneySecretServiceCalls
{
public:
    struct Call
    {
        QString member;
        // The item's "user" attribute (the account), when the call names one.
        QString account;
        std::chrono::steady_clock::time_point seen;
    };

    explicit JourneySecretServiceCalls(const QString& busAddress);
    ~JourneySecretServiceCalls();
    JourneySecretServiceCalls(const JourneySecretServiceCalls&) = delete;
    JourneySecretServiceCalls& operator=(const JourneySecretServiceCalls&) = delete;

    // Whether the monitor is listening; false with its complaint in `error`.
    bool listening(QString* error) const;
    // Every call seen so far, oldest first.
    const std::vector<Call>& calls();
    // Waits until no call has come for `quiet`.
    bool waitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout);
    // Waits for a write (CreateItem) of `account` among the calls from `since` on.
    bool waitForWrite(const QString& account, std::size_t since, std::chrono::milliseconds timeout);

private:
    void readMonitor();

    QProcess m_monitor;
    QByteArray m_unread;
    std::vector<Call> m_calls;
    bool m_nextStringIsAccount = false;
};

} // namespace plumora::testing
