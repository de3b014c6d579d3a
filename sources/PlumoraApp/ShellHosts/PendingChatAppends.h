#pragma once

#include <qcoro/qcorotask.h>

namespace plumora {

// The companion chat's writes still on their way, as the shell waits for them before the
// program quits, when it is left and before the computer sleeps. The chat session controller
// implements it.
class PendingChatAppends
{
public:
    virtual ~PendingChatAppends();

    // Finishes once the appends already in flight have been written; at once when there are none.
    virtual QCoro::Task<> flushPendingAppends() = 0;
};

} // namespace plumora
