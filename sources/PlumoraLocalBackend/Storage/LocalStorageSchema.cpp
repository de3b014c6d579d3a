#include "PlumoraLocalBackend/LocalBackendSchema.h"

namespace plumora {

QStringList localStorageSchemaV1()
{
    return {};
}

} // namespace plumora
