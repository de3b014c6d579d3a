#include "PlumoraPlatformKit/Applications/ProgramRunner.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <qcoro/qcoroprocess.h>

#include <memory>

namespace plumora {

QCoro::Task<ProgramRunResult> ProgramRunner::run(QString program, QStringList arguments)
{
    // A program that is not there fails at once; QCoro's start would wait out its time-out.
    const QString executable = program.contains(u'/')
                                   ? (QFileInfo(program).isExecutable() ? program : QString())
                                   : QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        co_return ProgramRunResult{
            false,
            {},
            QStringLiteral("%1 could not be started: no such program").arg(QFileInfo(program).fileName())};
    auto process = std::make_unique<QProcess>();
    process->setProgram(executable);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    const bool started = co_await qCoro(*process).start();
    if (!started)
        co_return ProgramRunResult{false,
                                   {},
                                   QStringLiteral("%1 could not be started: %2")
                                       .arg(QFileInfo(program).fileName(), process->errorString())};
    // No bound of its own: a caller that needs one gives the program its own time-out.
    co_await qCoro(*process).waitForFinished(-1);
    const QString output = QString::fromUtf8(process->readAllStandardOutput()).trimmed();
    const QString errors = QString::fromUtf8(process->readAllStandardError()).trimmed();
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) {
        const int code = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        co_return ProgramRunResult{
            false,
            {},
            errors.isEmpty()
                ? QStringLiteral("%1 exited with code %2").arg(QFileInfo(program).fileName()).arg(code)
                : errors};
    }
    co_return ProgramRunResult{true, output, {}};
}

} // namespace plumora
