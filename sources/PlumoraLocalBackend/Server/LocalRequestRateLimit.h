#pragma once

#include "PlumoraAppSupport/Clock.h"

namespace plumora {

// A token bucket on the clock: up to `burst` requests at once, refilled at `burst` per
// `window` (a second unless told). Worked out when a request arrives, so an idle server keeps
// no timer.
class LocalRequestRateLimit
{
public:
    LocalRequestRateLimit(Clock& clock, int burst, Duration window = std::chrono::seconds(1));

    // Whether one more request may go ahead now; takes its token when it may.
    bool admit();

private:
    Clock& m_clock;
    double m_capacity;
    double m_perSecond;
    double m_tokens;
    Duration m_refilledAt;
};

} // namespace plumora
