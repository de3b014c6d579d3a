#include "TestSupport/ChildEndsWithTest.h"

#include <QProcess>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace plumora::testing {

void endWithThisProgram(QProcess& process)
{
    const pid_t program = ::getpid();
    process.setChildProcessModifier([program] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The program may have ended before the signal was asked for.
        if (::getppid() != program)
            ::raise(SIGTERM);
    });
}

} // namespace plumora::testing
