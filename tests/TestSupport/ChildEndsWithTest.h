#pragma once

class QProcess;

namespace plumora::testing {

// The process, once started, ends with this test program however the program ends (a crash
// included): a helper left running keeps what it inherited, such as the program's output, which
// ctest then waits on until the test's time-out. Call before start(), on the thread that starts
// it and outlives it.
void endWithThisProgram(QProcess& process);

} // namespace plumora::testing
