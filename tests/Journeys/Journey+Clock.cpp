#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QElapsedTimer>
#include <QLocalSocket>

namespace plumora::testing {

namespace {

// How long a jump's consequences get to show (a request reaching the model double, a line in
// the journal) before the clock jumps again.
constexpr std::chrono::milliseconds realWaitBetweenJumps = 3s;

} // namespace

bool Journey::jumpTheProgramsClock(std::chrono::milliseconds by)
{
    const QString runtime = m_programHome != m_home.path()
                                ? m_programHome + QStringLiteral("/runtime")
                                : m_desktop->environment().value(QStringLiteral("XDG_RUNTIME_DIR"));
    QLocalSocket socket;
    socket.connectToServer(runtime + QStringLiteral("/fablewisp-clock-jumps"));
    if (!socket.waitForConnected(5000))
        return false;
    socket.write("jump " + QByteArray::number(qint64(by.count())) + '\n');
    // Answered once the timers that fell due have run; the test's own servers keep serving meanwhile.
    if (!waitUntil([&] { return socket.canReadLine() || socket.state() != QLocalSocket::ConnectedState; },
                   stepTimeout))
        return false;
    return socket.readLine().trimmed() == "ok";
}

bool Journey::waitJumpingTheClock(const std::function<bool()>& condition, std::chrono::milliseconds step,
                                  std::chrono::milliseconds timeout)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() >= timeout.count())
            return false;
        if (!jumpTheProgramsClock(step))
            return false;
        if (waitUntil(condition, realWaitBetweenJumps))
            return true;
    }
    return true;
}

} // namespace plumora::testing
