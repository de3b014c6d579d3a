#pragma once

#include "PlumoraAppSupport/Clock.h"

namespace plumora {

// A token bucket on the clock: up to `perSecond` requests in a burst, refilled at `perSecond`
// a second. Worked out when a request arrives, so an idle server keeps no timer.
class LocalRequestRateLimit
{
public:
    LocalRequestRateLimit(Clock& clock, int perSecond);

    // Whether one more request may go ahead now; takes its token when it may.
    bool admit();

private:
    Clock& m_clock;
    double m_capacity;
    double m_tokens;
    Duration m_refilledAt;
};

} // namespace plumora
