#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace plumora {

class Clock;

// One running Fablewisp per user. The first launch holds a lock file and listens on a socket
// that only the user can open, both in the user's runtime folder; a later launch hands its link
// (or, without one, a request to show the menu panel) to it and exits.
//
// The wire form is one line: "open <link>\n" or "show\n", answered by "ok\n".
namespace SingleInstance {

// "<runtime folder>/fablewisp-instance" ($XDG_RUNTIME_DIR, or Qt's private fallback for it).
QString defaultSocketPath();

// The link a launch was given on its command line: the first argument after the program name
// that is not an option; empty when there is none.
QString linkArgument(const QStringList& arguments);

// A second launch's hand-off: connects to the running instance (waiting up to `timeout` for it
// to start listening), sends the link or the show request, and answers whether it confirmed.
// Blocking: it runs before the event loop of a process that ends right after.
bool handOff(const QString& socketPath, const QString& link, std::chrono::milliseconds timeout);

// What a later launch tells the person when the running instance (process `processId`, 0 when
// unknown) holds the lock but did not take the request: it is hung, and how to end it.
QString notAnsweringMessage(qint64 processId);

} // namespace SingleInstance

// Held by the running instance for its whole life. A lock left by a crashed instance (its
// process is gone) is taken over.
class SingleInstanceLock
{
public:
    enum class Outcome {
        running,        // this process is now the running instance
        alreadyRunning, // another live process holds the lock
        unavailable,    // the runtime folder takes no lock: run without being the only one
    };

    explicit SingleInstanceLock(const QString& socketPath);
    Outcome tryLock();
    // The process holding the lock, as its lock file names it; 0 when it cannot be read.
    qint64 holderProcessId() const;

private:
    QLockFile m_lock;
};

// The running instance's side: receives what later launches hand over. It listens as soon as
// the lock is taken, long before the shell can act on a request: until shellIsReady() it
// confirms each request and holds it, then passes the held ones on in the order they came.
class SingleInstanceServer : public QObject
{
    Q_OBJECT

public:
    SingleInstanceServer(Clock& clock, QString socketPath, QObject* parent = nullptr);
    ~SingleInstanceServer() override;

    // Starts listening. A socket file left by a crashed instance is removed first, so only call
    // this while holding the SingleInstanceLock. Answers false (and logs why) when it cannot.
    bool listen();
    // The shell takes requests now: the held ones are emitted, later ones as they come.
    void shellIsReady();

Q_SIGNALS:
    void linkReceived(const QString& link);
    void showMenuPanelRequested();

private:
    void accept();
    void readRequest(QLocalSocket* socket);
    // No link asks for the menu panel.
    void deliver(const std::optional<QString>& link);

    Clock& m_clock;
    const QString m_socketPath;
    std::unique_ptr<QLocalServer> m_server;
    bool m_shellReady = false;
    std::vector<std::optional<QString>> m_held;
};

} // namespace plumora
