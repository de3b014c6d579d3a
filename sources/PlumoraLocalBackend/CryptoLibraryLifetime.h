#pragma once

namespace plumora {

// Leaves OpenSSL's state standing until the process ends, for the system to reclaim. OpenSSL's
// own exit handler frees the per-thread state of every thread that used it, without the lock
// those threads take when they free it themselves. Qt's threads cannot be joined: a pool worker
// that hashed a password reports finished before its thread-local destructors run, and may still
// be running them when main returns; then both free the same state and the process aborts at
// exit. Called first in main, before anything touches OpenSSL (its first use installs the
// handler); false if OpenSSL could not start.
bool keepCryptoLibraryUntilProcessEnd();

} // namespace plumora
