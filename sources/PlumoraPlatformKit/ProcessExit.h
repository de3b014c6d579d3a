#pragma once

namespace plumora {

// Ends the process once main has torn down everything it made, without running the shared
// libraries' own static teardown. The multimedia library's sound-server connection tears down
// its context while its thread may still be dispatching a reply, which aborts the process
// now and then at exit (seen after a sound was played). Nothing of ours is left to flush at
// that point: stdio is flushed here, and under the address sanitiser the leak check still runs.
[[noreturn]] void exitSkippingLibraryTeardown(int status);

} // namespace plumora
