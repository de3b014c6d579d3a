#include "PlumoraPlatformKit/Applications/WatchedProgramStart.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <qcoro/qcoroprocess.h>

#include <memory>

#include <unistd.h>

namespace plumora {

namespace {

// Its arguments: the seconds to watch, then the program and its arguments. The program runs in
// the background; a timer subshell signals the script once the watch is over. Whichever comes
// first decides: the signal (still running: 0), or the program's own end (its exit status). The
// trap is dropped before the timer goes, so a late signal changes nothing. Once the script
// ends, the program carries on without it.
const QString watchScript = QStringLiteral("seconds=$1\n"
                                           "shift\n"
                                           "trap 'exit 0' USR1\n"
                                           "\"$@\" </dev/null &\n"
                                           "child=$!\n"
                                           "( sleep \"$seconds\"; kill -USR1 $$ ) &\n"
                                           "timer=$!\n"
                                           "wait \"$child\"\n"
                                           "status=$?\n"
                                           "trap '' USR1\n"
                                           "kill \"$timer\" 2>/dev/null\n"
                                           "exit \"$status\"\n");

// What the script's status says of the program.
std::optional<QString> failureOf(int status)
{
    if (status == 0)
        return std::nullopt;
    // The shell's own codes for a program it could not run.
    if (status == 126 || status == 127)
        return QStringLiteral("its program could not be run");
    if (status > 128)
        return QStringLiteral("it stopped as soon as it started (signal %1)").arg(status - 128);
    return QStringLiteral("it stopped as soon as it started (exit code %1)").arg(status);
}

} // namespace

QCoro::Task<std::optional<QString>> WatchedProgramStart::start(QString program, QStringList arguments,
                                                               std::chrono::milliseconds watchFor)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sh"));
    if (shell.isEmpty()) {
        // No shell to watch with: the program is only started.
        if (!QProcess::startDetached(program, arguments))
            co_return QStringLiteral("%1 could not be started").arg(program);
        co_return std::nullopt;
    }
    auto process = std::make_unique<QProcess>();
    process->setProgram(shell);
    process->setArguments(QStringList{QStringLiteral("-c"), watchScript, QStringLiteral("sh"),
                                      QString::number(double(watchFor.count()) / 1000.0), program} +
                          arguments);
    // A session of its own, as a detached start gives it: a terminal closing on this program
    // does not take the application with it.
    process->setChildProcessModifier([] { ::setsid(); });
    // The application writes where this program writes, as a detached start lets it.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    const bool started = co_await qCoro(*process).start();
    if (!started)
        co_return QStringLiteral("%1 could not be started").arg(program);
    // Bounded by the script's own watch.
    co_await qCoro(*process).waitForFinished(-1);
    if (process->exitStatus() != QProcess::NormalExit)
        co_return std::nullopt;
    co_return failureOf(process->exitCode());
}

} // namespace plumora
