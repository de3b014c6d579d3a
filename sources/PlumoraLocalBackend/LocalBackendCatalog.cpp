#include "PlumoraLocalBackend/LocalBackendCatalog.h"

#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Storage/LocalStorageService.h"

namespace plumora {

namespace {

// The buckets the profile (avatars) and feedback (attachments) clients write to.
void installBuckets(LocalBackend& backend)
{
    backend.storage().addBucket(QStringLiteral("avatars"), true);
    backend.storage().addBucket(QStringLiteral("feedback-attachments"), false, true);
}

} // namespace

void installLocalBackendCatalog(LocalBackend& backend)
{
    installBuckets(backend);
}

} // namespace plumora
