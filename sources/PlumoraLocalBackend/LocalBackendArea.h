#pragma once

#include "PlumoraLocalBackend/LocalCaller.h"
#include "PlumoraLocalBackend/LocalHttp.h"

#include <qcoro/qcorotask.h>

namespace plumora {

// One part of the wire protocol under its path prefix ("/auth/v1", "/rest/v1", ...). The
// backend has checked the per-install key and identified the caller before it asks; an area
// answers every request under its prefix, with the service's own error bodies. The backend's thread.
class LocalBackendArea
{
public:
    virtual ~LocalBackendArea() = default;
    virtual QCoro::Task<LocalReply> handle(LocalRequest request, LocalCaller caller) = 0;
};

} // namespace plumora
