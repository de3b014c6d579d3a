#include "PlumoraLocalBackend/LocalBackendCatalog.h"

#include "PlumoraLocalBackend/LocalBackend.h"

namespace plumora {

void installLocalBackendCatalog(LocalBackend&) {}

} // namespace plumora
