#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace plumora {

// Starts an application's program for good: it outlives this program, and its output goes where
// this program's goes. A program that fails within the first moments (a browser refusing to run
// as root, a missing library) would otherwise count as opened: one that ends with a failure
// within `watchFor` is reported. One still running then has started, and so has one that ended
// cleanly (it handed the address to a copy of itself that already runs).
//
// The program is started by a small shell script that receives it and its arguments as its own
// arguments ("$@"): none of them is ever read as shell text.
namespace WatchedProgramStart {

inline constexpr std::chrono::milliseconds defaultWatch{1500};

// None once started, else why not ("it stopped as soon as it started (exit code 1)").
QCoro::Task<std::optional<QString>> start(QString program, QStringList arguments,
                                          std::chrono::milliseconds watchFor = defaultWatch);

} // namespace WatchedProgramStart

} // namespace plumora
