#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace plumora {

// What one run of a program came to.
struct ProgramRunResult
{
    bool succeeded = false;
    // Standard output, trimmed; empty unless the run succeeded.
    QString output;
    // Why it failed: the program's error stream trimmed, or "<program> exited with code N", or
    // why it could not be started.
    QString errorMessage;

    bool operator==(const ProgramRunResult&) const = default;
};

// Runs another program to its end without blocking the main thread: the arguments go to it
// directly, never through a shell, so no text in them needs quoting or can become a command.
class ProgramRunner
{
public:
    static QCoro::Task<ProgramRunResult> run(QString program, QStringList arguments);
};

} // namespace plumora
