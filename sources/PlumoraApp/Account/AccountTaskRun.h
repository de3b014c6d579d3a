#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QString>

#include <qcoro/qcorotask.h>

class QObject;

namespace plumora {

class Clock;

// Runs `body` as a task owned by `owner` and resumes the caller when the task ends, rethrowing
// what escaped it: a caller outside any task (a shell's queue, an interface without a context)
// gets a context for the services and the owner's cancellation.
QCoro::Task<> awaitOwnedTask(Clock& clock, QObject* owner, QString name, TaskBody body);

} // namespace plumora
