#include "PlumoraPlatformKit/ProcessExit.h"

#include <cstdio>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLUMORA_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PLUMORA_LEAK_CHECK 1
#endif

#ifdef PLUMORA_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace plumora {

void exitSkippingLibraryTeardown(int status)
{
    std::fflush(nullptr);
#ifdef PLUMORA_LEAK_CHECK
    __lsan_do_leak_check();
#endif
    ::_exit(status);
}

} // namespace plumora
