#pragma once

#include <QString>

namespace plumora::FatalSignalNote {

// Makes the process leave a short note, "<folder>/<executableName>-<pid>.crash", when a fatal
// signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) ends it: the signal's number and name, the
// process and the time, nothing of its memory. The journal's recovery copies the note beside
// the record of the unclean exit; the system's core dumps are never read. After writing, the
// signal ends the process as it would have without the handler.
//
// Creates `folder` (0700) and returns the note's path. Install once, early, from the main
// thread. Throws IoError when the folder cannot be made.
QString install(const QString& folder, const QString& executableName);

} // namespace plumora::FatalSignalNote
