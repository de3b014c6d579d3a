#pragma once

#include <QUrl>

#include <qcoro/qcorotask.h>

namespace plumora {

// Where the program's own links end up ("fablewisp://auth-callback…", "fablewisp://shop-callback…"):
// sign-in, wallet and checkout callbacks, told apart inside. The account part implements it;
// the shell hands it one link at a time, each after the previous one has finished.
class IncomingLinkConsumer
{
public:
    virtual ~IncomingLinkConsumer();

    // Failures are shown and reported inside; nothing comes back to the caller.
    virtual QCoro::Task<> handleIncomingAuthCallback(const QUrl& url) = 0;
};

} // namespace plumora
