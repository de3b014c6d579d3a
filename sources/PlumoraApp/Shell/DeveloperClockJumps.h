#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace plumora {

class RealClock;

// A developer's drive of the program's own time, off unless PLUMORA_DEVELOPER_CLOCK_JUMPS=1 is
// in the environment at the start: a wait of the program's (a 30-second tick, a cooldown) is then
// skipped from outside instead of sat through, as the end-to-end journeys do.
//
// It listens on "<runtime folder>/fablewisp-clock-jumps", which only the user can open. The wire
// form is one line, "jump <milliseconds>\n", answered by "ok\n" once the clock has jumped and the
// timers that fell due have run.
class DeveloperClockJumps : public QObject
{
public:
    static constexpr const char* environmentSwitch = "PLUMORA_DEVELOPER_CLOCK_JUMPS";

    // Listening when the environment turns it on, else null.
    static std::unique_ptr<DeveloperClockJumps> startIfEnabled(RealClock& clock,
                                                               const QProcessEnvironment& environment);
    static QString socketPath();

    explicit DeveloperClockJumps(RealClock& clock);
    ~DeveloperClockJumps() override;

private:
    bool listen();
    void readRequest(QLocalSocket* socket);

    RealClock& m_clock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace plumora
