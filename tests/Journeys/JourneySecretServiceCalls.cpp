#include "Journeys/JourneySecretServiceCalls.h"

#include "TestSupport/EventLoopWait.h"

#include <QRegularExpression>

#include <algorithm>

namespace plumora::testing {
namespace {

// libsecret addresses the service by its well-known name at first and by the keyring's own
// connection later, so calls are known by their object path.
const QRegularExpression
    callLine(QStringLiteral(R"(^method call .* path=/org/freedesktop/secrets[/;].*member=(\w+))"));
const QRegularExpression stringLine(QStringLiteral(R"re(^\s*string "(.*)"$)re"));

} // namespace

JourneySecretServiceCalls::JourneySecretServiceCalls(const QString& busAddress)
{
    m_monitor.start(QStringLiteral("dbus-monitor"),
                    {QStringLiteral("--address"), busAddress, QStringLiteral("type='method_call'")});
    m_monitor.waitForStarted();
    // The monitor takes its place on the bus before it prints anything; its first lines are the
    // bus's greeting.
    waitUntil([&] { return m_monitor.bytesAvailable() > 0 || m_monitor.state() != QProcess::Running; },
              std::chrono::seconds(10));
}

JourneySecretServiceCalls::~JourneySecretServiceCalls()
{
    m_monitor.kill();
    m_monitor.waitForFinished();
}

bool JourneySecretServiceCalls::listening(QString* error) const
{
    if (m_monitor.state() == QProcess::Running)
        return true;
    *error = QStringLiteral("the bus monitor is not running: ") + m_monitor.errorString();
    return false;
}

void JourneySecretServiceCalls::readMonitor()
{
    m_unread += m_monitor.readAllStandardOutput();
    qsizetype end = 0;
    while ((end = m_unread.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_unread.left(end));
        m_unread.remove(0, end + 1);
        if (const auto call = callLine.match(line); call.hasMatch()) {
            m_calls.push_back({call.captured(1), {}, std::chrono::steady_clock::now()});
            m_nextStringIsAccount = false;
            continue;
        }
        const auto text = stringLine.match(line);
        if (!text.hasMatch() || m_calls.empty())
            continue;
        if (m_nextStringIsAccount && m_calls.back().account.isEmpty())
            m_calls.back().account = text.captured(1);
        m_nextStringIsAccount = text.captured(1) == QStringLiteral("user");
    }
}

const std::vector<JourneySecretServiceCalls::Call>& JourneySecretServiceCalls::calls()
{
    readMonitor();
    return m_calls;
}

bool JourneySecretServiceCalls::waitForQuiet(std::chrono::milliseconds quiet,
                                             std::chrono::milliseconds timeout)
{
    const auto started = std::chrono::steady_clock::now();
    return waitUntil(
        [&] {
            const auto& seen = calls();
            const auto last = seen.empty() ? started : std::max(started, seen.back().seen);
            return std::chrono::steady_clock::now() - last >= quiet;
        },
        timeout);
}

bool JourneySecretServiceCalls::waitForWrite(const QString& account, std::size_t since,
                                             std::chrono::milliseconds timeout)
{
    return waitUntil(
        [&] {
            const auto& seen = calls();
            return std::any_of(seen.begin() + std::ptrdiff_t(std::min(since, seen.size())), seen.end(),
                               [&](const Call& call) {
                                   return call.member == QStringLiteral("CreateItem") &&
                                          call.account == account;
                               });
        },
        timeout);
}

} // namespace plumora::testing
