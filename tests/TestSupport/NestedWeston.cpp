#include "TestSupport/NestedWeston.h"

#include "TestSupport/EventLoopWait.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace plumora::testing {

namespace {

const QString socketName = QStringLiteral("wayland-test");

} // namespace

bool NestedWeston::isInstalled()
{
    return XvfbServer::isInstalled() && !QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("Xwayland")).isEmpty();
}

NestedWeston::NestedWeston() = default;

NestedWeston::~NestedWeston()
{
    if (m_weston.state() == QProcess::NotRunning)
        return;
    m_weston.terminate();
    if (!m_weston.waitForFinished(10000)) {
        m_weston.kill();
        m_weston.waitForFinished();
    }
}

bool NestedWeston::start(QString* error)
{
    using namespace std::chrono_literals;
    if (!m_outer.start(error))
        return false;
    if (!m_runtime.isValid() ||
        !QFile::setPermissions(m_runtime.path(),
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        *error = QStringLiteral("cannot make weston's runtime folder");
        return false;
    }
    const QString logPath = m_runtime.filePath(QStringLiteral("weston.log"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), m_outer.displayName());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    m_weston.setProcessEnvironment(environment);
    m_weston.setStandardOutputFile(QProcess::nullDevice());
    m_weston.setStandardErrorFile(QProcess::nullDevice());
    m_weston.start(QStringLiteral("weston"),
                   {QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--use-pixman"),
                    QStringLiteral("--xwayland"), QStringLiteral("--socket=") + socketName,
                    QStringLiteral("--width=1280"), QStringLiteral("--height=800"),
                    QStringLiteral("--idle-time=0"), QStringLiteral("--log=") + logPath});
    if (!m_weston.waitForStarted()) {
        *error = QStringLiteral("weston did not start: ") + m_weston.errorString();
        return false;
    }
    // weston names its X display in its log once Xwayland listens.
    const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
    waitUntil(
        [&] {
            QFile log(logPath);
            if (!log.open(QIODevice::ReadOnly))
                return false;
            const QRegularExpressionMatch match = listening.match(QString::fromUtf8(log.readAll()));
            if (match.hasMatch())
                m_display = match.captured(1);
            return match.hasMatch() || m_weston.state() != QProcess::Running;
        },
        20s);
    if (m_display.isEmpty()) {
        *error = QStringLiteral("weston brought up no X display");
        return false;
    }
    return true;
}

QProcessEnvironment NestedWeston::clientEnvironment() const
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socketName);
    return environment;
}

} // namespace plumora::testing
