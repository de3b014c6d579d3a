#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraLocalBackend/LocalBackendArea.h"

namespace plumora {

class LocalBackendStore;
class LocalJwt;

// "/storage/v1": buckets of objects; uploads by their owner, public reads of public buckets,
// signed reads of private ones.
class LocalStorageService : public LocalBackendArea
{
public:
    LocalStorageService(LocalBackendStore& store, LocalJwt& jwt, Clock& clock);
    ~LocalStorageService() override;

    QCoro::Task<LocalReply> handle(LocalRequest request, LocalCaller caller) override;

    void addBucket(const QString& name, bool isPublic);

private:
    LocalBackendStore& m_store;
    LocalJwt& m_jwt;
    Clock& m_clock;
};

} // namespace plumora
