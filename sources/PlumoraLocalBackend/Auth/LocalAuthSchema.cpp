#include "PlumoraLocalBackend/LocalBackendSchema.h"

namespace plumora {

QStringList localAuthSchemaV1()
{
    return {};
}

} // namespace plumora
